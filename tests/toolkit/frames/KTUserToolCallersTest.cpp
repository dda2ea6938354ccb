// Every caller that may run a user tool: a toolbar click, a popup-menu row,
// the frame's accelerator command, a view's double click and a ribbon
// button. With the workspace's tools manager the tool runs once (the shell's
// launch recorder) and the frame sees no command; without one the command
// reaches the frame as before. Also the popup's tools rows, and the
// workspace's whole-state save and load of the tools.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/registry/RegistryStore.h"
#include "platform/shell/ShellExecute.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/toolbars/KTMouseManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

// The module with the test's resources; the icon test makes it the resource handle while it loads
// a toolbar.
HINSTANCE MarlevoResources_frametests();

namespace {

// The tools own the 16 commands 0x8210 to 0x821F. The placeholder and the other command lie
// outside, so the frame's range handler does not count them.
constexpr UINT kPlaceholder = 0x8200, kFirstTool = 0x8210, kLastTool = 0x821F, kOther = 0x8300;
constexpr int kViewId = 7;
// The application's inputs toolbar and its images (the test's resources).
constexpr UINT kInputsToolbar = 165, kPaneToolbarImages = 187;

// Counts the tool commands that reach it.
class ToolFrame : public CKTFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    void OnToolCommand(UINT id) { commands.push_back(id); }
    // Empty on purpose: it gives the other command a handler without adding to the recorded
    // commands.
    void OnOther() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ToolFrame, CKTFrameWnd)
    ON_COMMAND_RANGE(kFirstTool, kLastTool, OnToolCommand)
    ON_COMMAND(kOther, OnOther)
END_MESSAGE_MAP()

class UserToolCallersTest : public FramePopupsTest {
protected:
    void SetUp() override
    {
        FramePopupsTest::SetUp();
        marlevo::shell::RecordShellLaunches(true);
        // Taking the launches also empties the recorder, so a test starts from none.
        marlevo::shell::TakeShellLaunches();
        frame = new ToolFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Tools", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        ASSERT_TRUE(bar.CreateToolBar(frame));
        // The button has the first tool's command and no image (-1), so it shows its text.
        auto* button = new CKTToolbarButton(kFirstTool, -1, "Tool", FALSE, TRUE);
        button->m_bText = TRUE;
        bar.InsertButtonObject(button);
        bar.MoveWindow(0, 0, 300, 40);
        // The layout gives the button the rectangle that ClickToolbarButton aims at.
        bar.LayoutButtons();
        // The view starts at 120, below the bar's 40 pixels, so the two do not overlap.
        view = spy.Create("view", WS_CHILD | WS_VISIBLE, 0, 120, 400, 100, frame->GetSafeHwnd());
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The bar is a member of the fixture but its window is a child of the frame, so it goes
        // while the frame still stands.
        bar.DestroyWindow();
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        marlevo::shell::RecordShellLaunches(false);
        // A second passes so that a click at the end of this test cannot form a double click with
        // the first one of the next.
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        FramePopupsTest::TearDown();
    }
    // A manager with one tool of the first command, run by the shell.
    void EnableTools()
    {
        // This call brings the tools manager into being; the tests that skip it run as a workspace
        // without tools.
        workspace.EnableUserTools(kPlaceholder, kFirstTool, kLastTool);
        // The first new tool takes the first command of the range, the one the toolbar button and
        // the menus use.
        CKTUserTool* tool = g_pUserToolsManager->CreateNewTool();
        tool->m_strLabel = "&Shell";
        tool->SetCommand("/bin/sh");
        // The arguments are split into words for the launch, which the recorder shows as /bin/sh,
        // -c and true. The shell would only run true and end.
        tool->m_strArguments = "-c true";
    }
    HMENU ToolsMenu()
    {
        // The menu holds the first tool's command as a plain row too, so there is one to choose
        // even without a manager. The popup made from the menu destroys it.
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, kOther, "&Other");
        ::AppendMenuA(menu, MF_STRING, kPlaceholder, "Tools");
        ::AppendMenuA(menu, MF_STRING, kFirstTool, "&Shell");
        return menu;
    }
    // Opens the frame's popup of the menu and chooses its row with the id.
    void ChooseFromPopup(UINT id)
    {
        HMENU menu = ToolsMenu();
        auto* popup = new CKTPopupMenu;
        ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, menu));
        marlevo::testkit::PumpUntilIdle();
        CKTPopupMenuBar* rows = popup->GetMenuBar();
        for (int row = 0; row < rows->GetCount(); ++row) {
            // With tools the placeholder is replaced by a row of the same id, so two rows can
            // match. The loop stops at the first, and a single command is sent.
            if (rows->GetButton(row)->m_nID != id) continue;
            rows->SetHot(row);
            // Enter chooses the hot row and may close the popup, so neither it nor its rows are
            // touched after this.
            popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
            break;
        }
        marlevo::testkit::PumpUntilIdle();
    }
    void ClickToolbarButton()
    {
        // The button's rectangle is in the bar's own coordinates, while the click is given in
        // screen coordinates.
        CPoint point = bar.GetButton(0)->Rect().CenterPoint();
        bar.ClientToScreen(&point);
        marlevo::testkit::ClickAt(point);
        marlevo::testkit::PumpUntilIdle();
    }

    // Declared first, so it is built before the bar and the spy and destroyed after them.
    workspacetest::RecordingWorkspace workspace;
    // Not owned here: the frame deletes itself when its window is destroyed.
    ToolFrame* frame = nullptr;
    CKTToolBar bar;
    marlevo::testkit::MessageSpy spy;
    HWND view = nullptr;
};

TEST_F(UserToolCallersTest, EveryCallerRunsTheToolOnceOrFallsThroughToTheFrame)
{
    // The callers share one command and one check. The accelerator's 1 in the high word of wParam
    // is how Windows marks a command that came from an accelerator.
    const struct {
        const char* caller;
        std::function<void()> act;
    } callers[] = {
        {"a toolbar click", [this] { ClickToolbarButton(); }},
        {"a popup-menu row", [this] { ChooseFromPopup(kFirstTool); }},
        {"the frame's accelerator command",
         [this] { frame->SendMessage(WM_COMMAND, MAKEWPARAM(kFirstTool, 1), 0); }},
        {"a view double click",
         [this] {
             // The mouse manager is not handed to the workspace, which finds it by itself, so it
             // has to live through the double click. The double click counts as handled with or
             // without tools.
             CKTMouseManager mouse;
             mouse.SetCommandForView(kViewId, kFirstTool);
             EXPECT_TRUE(workspace.OnViewDoubleClick(CWnd::FromHandle(view), kViewId));
         }},
        {"a ribbon button",
         [this] {
             CKTRibbonButton button(kFirstTool, "Shell");
             // The button stands in no ribbon that could lead it to a frame, so its target is set
             // by hand.
             button.m_pCommandTarget = frame;
             EXPECT_TRUE(button.ExecuteCommand(FALSE));
             marlevo::testkit::PumpUntilIdle();
         }},
    };
    // The run without tools comes first, because EnableTools is not undone within the test.
    for (const bool withTools : {false, true}) {
        if (withTools) EnableTools();
        for (const auto& caller : callers) {
            SCOPED_TRACE(std::string(caller.caller) + (withTools ? " with tools" : " without tools"));
            frame->commands.clear();
            caller.act();
            // Taken after each caller, so a launch cannot be counted for the next one.
            const auto launches = marlevo::shell::TakeShellLaunches();
            if (withTools) {
                // Asserted, not just expected, because the next line reads the first launch.
                ASSERT_EQ(launches.size(), 1u);
                EXPECT_EQ(launches[0].arguments, (std::vector<std::string>{"/bin/sh", "-c", "true"}));
                EXPECT_TRUE(frame->commands.empty());
            } else {
                EXPECT_TRUE(launches.empty());
                // The whole list is compared, so a command that arrived twice would fail as well
                // as one that did not arrive.
                EXPECT_EQ(frame->commands, std::vector<UINT>{kFirstTool});
            }
            marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // no click pairs with the next
        }
    }
}

TEST_F(UserToolCallersTest, APopupListsTheToolsInPlaceOfThePlaceholder)
{
    // A popup destroys the menu it was made of.
    const auto rowsOf = [this] {
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, kOther, "&Other");
        ::AppendMenuA(menu, MF_STRING, kPlaceholder, "Tools");
        ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(menu, MF_STRING, kOther + 1, "&Last");
        auto* popup = new CKTPopupMenu;
        std::vector<std::string> rows;
        if (!popup->CreatePopup(frame, 20, 20, menu)) {
            // Only a popup that failed to open is deleted by hand; an open one is closed with
            // Escape below.
            delete popup;
            return rows;
        }
        marlevo::testkit::PumpUntilIdle();
        for (int row = 0; row < popup->GetMenuBar()->GetCount(); ++row) {
            const CKTToolbarButton* button = popup->GetMenuBar()->GetButton(row);
            // A separator becomes "-", which lets the order of rows and separators be compared as
            // one list.
            rows.push_back(button->IsSeparator() ? std::string("-") : std::string(button->m_strText.GetString()));
        }
        popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        marlevo::testkit::PumpUntilIdle();
        return rows;
    };
    EXPECT_EQ(rowsOf(), (std::vector<std::string>{"&Other", "Tools", "-", "&Last"})) << "no manager";

    workspace.EnableUserTools(kPlaceholder, kFirstTool, kLastTool);
    // The placeholder row goes but its neighbours stay, so the menu's own separator now follows
    // "&Other".
    EXPECT_EQ(rowsOf(), (std::vector<std::string>{"&Other", "-", "&Last"})) << "no tools: the placeholder goes";
    // A static switch that holds for every popup, so it is put back right after the check.
    CKTPopupMenu::m_bKeepToolsPlaceholder = TRUE;
    EXPECT_EQ(rowsOf(), (std::vector<std::string>{"&Other", "Tools", "-", "&Last"})) << "kept while there are none";
    CKTPopupMenu::m_bKeepToolsPlaceholder = FALSE;

    for (const char* label : {"&Shell", "&Web"}) {
        CKTUserTool* tool = g_pUserToolsManager->CreateNewTool();
        tool->m_strLabel = label;
    }
    // The tools are set between separators. One is added before them, while the menu's own
    // separator already stands after them and is not doubled.
    EXPECT_EQ(rowsOf(), (std::vector<std::string>{"&Other", "-", "&Shell", "&Web", "-", "&Last"}));
    EXPECT_TRUE(IsStandardFrameCommand(kPlaceholder)) << "the placeholder counts as the framework's";
}

TEST_F(UserToolCallersTest, TheWholeStateCarriesTheTools)
{
    EnableTools();
    ASSERT_TRUE(workspace.SaveState("ToolsState", &frame->Impl()));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Korvadel\\Marlevo\\ToolsState", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // With no buffer given, the query returns only the size of the value, which is enough to see
    // that something was stored.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Tools", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_GT(size, 0u);

    // The tool is removed after the save, so the one found after loading can only come from the
    // stored state.
    g_pUserToolsManager->RemoveTool(static_cast<CKTUserTool*>(g_pUserToolsManager->GetUserTools().GetHead()));
    ASSERT_EQ(g_pUserToolsManager->GetToolsCount(), 0);
    workspace.LoadState("ToolsState", &frame->Impl());
    ASSERT_EQ(g_pUserToolsManager->GetToolsCount(), 1);
    EXPECT_EQ(static_cast<CKTUserTool*>(g_pUserToolsManager->GetUserTools().GetHead())->GetCommand(), "/bin/sh");
}

TEST_F(UserToolCallersTest, LoadingTheToolsLaysTheFramesRibbonOutAgain)
{
    EnableTools();
    CKTRibbonBar ribbon(TRUE);
    CKTRibbonCategory* home = ribbon.AddCategory("Home", 0, 0);
    CKTRibbonPanel* panel = home->AddPanel("Tools", nullptr);
    // The placeholder works in a panel as in a menu: elements for the tools appear in its place at
    // the layout.
    panel->Add(new CKTRibbonButton(kPlaceholder, "Tools"));
    ASSERT_TRUE(ribbon.CreateBar(frame, 0x50002800, 59398));
    frame->RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    // The shown tools: the panel's elements of tool commands with a place.
    const auto shownTools = [panel] {
        // An element may be in the panel without being shown, so its rectangle must not be empty
        // either.
        std::vector<UINT> ids;
        for (int index = 0; index < panel->GetElementCount(); ++index) {
            CKTBaseRibbonElement* element = panel->GetElement(index);
            if (element->GetID() >= kFirstTool && element->GetID() <= kLastTool && !element->GetRect().IsRectEmpty())
                ids.push_back(element->GetID());
        }
        return ids;
    };
    ASSERT_EQ(shownTools(), std::vector<UINT>({kFirstTool}));
    ASSERT_TRUE(workspace.SaveState("ToolsState", &frame->Impl()));

    // A second tool is stored; the manager then forgets both.
    CKTUserTool* second = g_pUserToolsManager->CreateNewTool();
    // The second tool takes the next command, 0x8211, and the save below replaces the state that
    // held only the first.
    second->m_strLabel = "&Second";
    ASSERT_TRUE(workspace.SaveState("ToolsState", &frame->Impl()));
    while (g_pUserToolsManager->GetToolsCount() > 0)
        g_pUserToolsManager->RemoveTool(static_cast<CKTUserTool*>(g_pUserToolsManager->GetUserTools().GetHead()));
    // The layout is run by hand here so that the panel is seen to be empty first. After the load
    // below no such call is made, since the load itself has to bring it about.
    ribbon.RecalcAll(TRUE, FALSE);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_TRUE(shownTools().empty());

    workspace.LoadState("ToolsState", &frame->Impl());
    // Checked before the messages are pumped: -1 marks a category without a valid layout, and the
    // pump would already lay it out again.
    EXPECT_EQ(home->m_nLastLayoutWidth, -1) << "the tools were read: the category is to be laid out anew";
    marlevo::testkit::PumpUntilIdle();  // the ribbon is drawn again
    EXPECT_EQ(shownTools(), std::vector<UINT>({kFirstTool, kFirstTool + 1})) << "the panel shows the tools read";
    EXPECT_NE(home->m_nLastLayoutWidth, -1) << "laid out again";
    // The ribbon is a local, while the frame lives on until TearDown, so the frame has to drop its
    // pointer before the ribbon goes.
    frame->ForgetRibbonBar(&ribbon);
    ribbon.DestroyWindow();
}

TEST_F(UserToolCallersTest, AToolsMenuRowShowsTheToolsIcon)
{
    EnableTools();
    CKTUserTool* tool = g_pUserToolsManager->FindToolByCommand(kFirstTool);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->SmallIcon(), nullptr);
    // The menus draw images once a store of them exists.
    const HINSTANCE resources = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_frametests());
    CKTToolBar images;
    ASSERT_TRUE(images.CreateToolBar(frame));
    const BOOL loaded = images.LoadFromResource(kInputsToolbar, 0, 0, FALSE, 0, 0, kPaneToolbarImages);
    // The handle is put back before the result is asserted, so a failed load does not leave the
    // test's resources in place for later tests.
    AfxSetResourceHandle(resources);
    ASSERT_TRUE(loaded);
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, kOther, "&Other");
    ::AppendMenuA(menu, MF_STRING, kPlaceholder, "Tools");
    auto* popup = new CKTPopupMenu;
    ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, menu));
    marlevo::testkit::PumpUntilIdle();
    CKTPopupMenuBar* rows = popup->GetMenuBar();
    // This menu has no row with the tool's command, so a match can only be the row that replaced
    // the placeholder.
    int toolRow = -1;
    for (int row = 0; row < rows->GetCount(); ++row)
        if (rows->GetButton(row)->m_nID == kFirstTool) toolRow = row;
    ASSERT_GE(toolRow, 0);
    CRect window;
    rows->GetWindowRect(window);
    marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
    ASSERT_TRUE(PrintWindow(rows->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
    // The icon drawn alone, in the row's image box.
    const CRect row = rows->GetButton(toolRow)->Rect();
    const CSize small(16, 16);
    int iconPixels = 0, matching = 0;
    // The icon is drawn once on black and once on white. An opaque pixel comes out the same on
    // both, while one at half opacity takes in the background: grey 100 gives about 50 and about
    // 178.
    marlevo::testkit::PixelCanvas icon(small.cx, small.cy, 0xFF000000u);
    tool->DrawIcon(CDC::FromHandle(icon.dc()), CRect(CPoint(0, 0), small));
    marlevo::testkit::PixelCanvas iconOnWhite(small.cx, small.cy, 0xFFFFFFFFu);
    tool->DrawIcon(CDC::FromHandle(iconOnWhite.dc()), CRect(CPoint(0, 0), small));
    for (int y = 0; y < small.cy; ++y) {
        for (int x = 0; x < small.cx; ++x) {
            if (icon.rgb(x, y) != iconOnWhite.rgb(x, y)) continue;  // not opaque
            ++iconPixels;
            // Somewhere in the row's image column the opaque icon pixels show.
            for (int dx = 0; dx <= 8; ++dx) {
                // The icon is centred in height, so a row 22 high puts it (22 - 16) / 2 = 3 below
                // the top. Its distance from the left is not assumed: 0 to 8 pixels are tried.
                const int cx = row.left + dx + x, cy = row.top + (row.Height() - small.cy) / 2 + y;
                if (cx < canvas.width() && cy < canvas.height() && canvas.rgb(cx, cy) == icon.rgb(x, y)) {
                    ++matching;
                    // One hit is enough for a pixel, so the matches cannot outnumber the icon's
                    // opaque pixels.
                    break;
                }
            }
        }
    }
    // The popup and the toolbar are closed before the final checks, so a failure there leaves no
    // window open.
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    marlevo::testkit::PumpUntilIdle();
    images.DestroyWindow();
    // More than 20 opaque pixels are required so that the share below means something. Of 100 such
    // pixels more than 90 must be found in the row.
    ASSERT_GT(iconPixels, 20);
    EXPECT_GT(matching, iconPixels * 9 / 10) << "the row shows the tool's icon";
}

}  // namespace
