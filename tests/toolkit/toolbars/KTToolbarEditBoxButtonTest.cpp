// The toolbar button that hosts an edit: its contents with and without a
// window, the buttons of one command kept in step, and its archive.
#include <gtest/gtest.h>

#include <afx.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/controls/CommCtrl.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/WorkspaceLoadSpy.h"
#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarEditBoxButton.h"
#include "toolkit/toolbars/KTToolbarEditCtrl.h"

// A look that keeps hosted controls 8 x 5 pixels inside their buttons.
class CControlMarginLook : public CKTVisualManager {
    // The macro pair provides the runtime class that SetDefaultManager takes to create the look by
    // itself, which requires a default constructor.
    DECLARE_DYNCREATE(CControlMarginLook)

public:
    // The same margin for whichever control asks. The placement test expects its width of 8 on the
    // left and right of the edit.
    CSize GetToolbarControlMargin(CWnd*) override { return CSize(8, 5); }
};
IMPLEMENT_DYNCREATE(CControlMarginLook, CKTVisualManager)

// A look with edit colours of its own; one kind colours hosted controls
// always, the other only while a bar is customised.
class CEditColorsLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CEditColorsLook)

public:
    // Fills in both colours and returns the brush, which stays the property of this look. A caller
    // must not delete it or use it after the look is gone.
    HBRUSH GetEditColors(CWnd*, COLORREF& text, COLORREF& back) override
    {
        text = RGB(1, 2, 3);
        back = RGB(200, 210, 220);
        return Brush();
    }
    // Gives the tests the handle itself, so they can tell this look's brush from another brush of
    // the same colour.
    HBRUSH Brush() { return static_cast<HBRUSH>(m_brush.GetSafeHandle()); }

private:
    // The same colour as the background set in GetEditColors; the two must change together, or
    // text would stand on patches of another colour.
    CBrush m_brush{RGB(200, 210, 220)};
};
IMPLEMENT_DYNCREATE(CEditColorsLook, CKTVisualManager)

class CColouringLook : public CEditColorsLook {
    DECLARE_DYNCREATE(CColouringLook)

public:
    // Being derived from CEditColorsLook, this look has the same colours and differs in this
    // answer alone, so a test that swaps the two looks sees its effect alone.
    BOOL PaintsControlColors() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CColouringLook, CEditColorsLook)

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;
using toolbartest::Bytes;

namespace {

constexpr UINT kCommand = 0x8200;

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

// A frame that records the commands its toolbars post.
class CommandFrame : public CFrameWnd {
public:
    // Each entry holds the id in its low word and the notification code in its high word, so a
    // test can check which event was reported.
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The base class still gets the message after it is recorded, so the frame behaves as it
        // would without the record.
        if (message == WM_COMMAND && LOWORD(wParam) == kCommand) commands.push_back(UINT(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

CString EditText(const CKTToolbarEditBoxButton& button)
{
    CString text;
    // Reads the window and not the contents the button keeps, so a test can check both and notice
    // when they drift apart. Without an edit the result is empty.
    if (button.GetEditBox() != nullptr) button.GetEditBox()->GetWindowText(text);
    return text;
}

class KTToolbarEditBoxButtonTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        // Not deleted anywhere in the fixture: a CFrameWnd deletes itself when its window is
        // destroyed in TearDown.
        frame = new CommandFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
        for (CKTToolBar* bar : {&first, &second}) {
            // A fatal failure in SetUp makes the test framework skip the test body, so the tests
            // can rely on the bars being there.
            ASSERT_TRUE(bar->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, bar == &first ? 101 : 102));
            bar->SetOwner(frame);
            // The button passes to the bar, which keeps it at index 0. Both bars use the same
            // command, and that ties the two buttons together.
            bar->InsertButtonObject(new CKTToolbarEditBoxButton(kCommand, -1, CKTToolbarEditBoxButton::kDefaultStyle,
                                                                120));
            bar->MoveWindow(0, bar == &first ? 0 : 40, 300, 30);
            bar->RecalcLayout();
        }
    }
    void TearDown() override
    {
        // The bars go before their parent frame, and the base class comes last because it was set
        // up first.
        first.DestroyWindow();
        second.DestroyWindow();
        frame->DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    static CKTToolbarEditBoxButton& EditButton(CKTToolBar& bar)
    {
        // The cast is unchecked and holds because the buttons placed here are edit buttons. A test
        // that inserts another button at index 0 gets that one from this call.
        return *static_cast<CKTToolbarEditBoxButton*>(bar.GetButton(0));
    }

    // The first member, so it is made before the bars and destroyed after them.
    HeadlessDesktop desktop{640, 480};
    CommandFrame* frame = nullptr;
    CKTToolBar first, second;
};

Bytes Archived(CKTToolbarButton& button)
{
    // The virtual call writes the whole edit button. The tests that build an archive by hand call
    // the base class's version by name instead and get the plain part alone.
    return toolbartest::Store([&button](CArchive& archive) { button.SerializeButton(archive); });
}

}  // namespace

TEST_F(KTToolbarEditBoxButtonTest, SetContentsTable)
{
    // The rows build on each other. In the fourth the first button changes to "xyz" without
    // spreading, so the second keeps the "ABC" of the third row; the fifth repeats the text and
    // posts nothing.
    const struct Case {
        const char* why;
        const char* text;
        BOOL spread;
        const char* firstAfter;
        const char* secondAfter;
        size_t commands;
    } cases[] = {
        {"new text spread: every button, no command", "abc", TRUE, "abc", "abc", 0},
        {"the same text: nothing at all", "abc", TRUE, "abc", "abc", 0},
        {"another case is another text", "ABC", TRUE, "ABC", "ABC", 0},
        {"not spread: the owner hears it once, the other button not", "xyz", FALSE, "xyz", "ABC", 1},
        {"the same text unspread: nothing", "xyz", FALSE, "xyz", "ABC", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        frame->commands.clear();
        EditButton(first).SetContents(c.text, c.spread);
        // The command is posted, so the queue has to run before the commands are counted.
        PumpUntilIdle();
        EXPECT_STREQ(EditButton(first).GetContents(), c.firstAfter);
        EXPECT_STREQ(EditText(EditButton(first)), c.firstAfter);
        EXPECT_STREQ(EditButton(second).GetContents(), c.secondAfter);
        EXPECT_STREQ(EditText(EditButton(second)), c.secondAfter);
        EXPECT_EQ(frame->commands.size(), c.commands);
    }
    // Without a window only the kept contents change.
    CKTToolbarEditBoxButton windowless(kCommand, -1);
    // There is no bar and no window to update, so the text is just kept; asking for the contents
    // must not depend on an edit.
    windowless.SetContents("kept");
    EXPECT_STREQ(windowless.GetContents(), "kept");
    EXPECT_EQ(windowless.GetHwnd(), nullptr);
}

TEST_F(KTToolbarEditBoxButtonTest, TypingInOneButtonUpdatesEveryButtonOnceAndPostsOneCommand)
{
    CKTToolbarEditBoxButton& typed = EditButton(first);
    ASSERT_NE(typed.GetEditBox(), nullptr);
    // The focus has to be in the edit before typing, since the typed text goes to the focused
    // window.
    typed.GetEditBox()->SetFocus();
    EXPECT_TRUE(typed.IsHot()) << "the focus makes the button hot";
    frame->commands.clear();
    marlevo::testkit::TypeText("q");
    PumpUntilIdle();
    EXPECT_STREQ(typed.GetContents(), "q");
    EXPECT_STREQ(EditButton(second).GetContents(), "q");
    EXPECT_STREQ(EditText(EditButton(second)), "q");
    // Updating the second bar's edit must not be reported as typing in its turn, so one key gives
    // one command with the update code in its high word.
    EXPECT_EQ(frame->commands, std::vector<UINT>{MAKEWPARAM(kCommand, CKTToolbarEditBoxButton::kEditUpdate)});
}

TEST_F(KTToolbarEditBoxButtonTest, CopyFromTakesTheSettingsAndContents)
{
    CKTToolbarEditBoxButton source(kCommand, 3, WS_CHILD | ES_NUMBER, 99);
    source.SetContents("copied");
    source.m_uiMenuResID = 910;
    source.m_bCalculatorMode = TRUE;
    source.m_strPrompt = "Search";
    source.m_clrPrompt = RGB(1, 2, 3);
    source.m_nVertAlign = 0;
    // Starts from default settings, so the values expected below can come only from the copy.
    CKTToolbarEditBoxButton copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_nID, kCommand);
    EXPECT_EQ(copy.GetEditStyle(), DWORD(WS_CHILD | ES_NUMBER));
    EXPECT_EQ(copy.GetWidth(), 99);
    EXPECT_STREQ(copy.GetContents(), "copied");
    EXPECT_EQ(copy.m_uiMenuResID, 910u);
    EXPECT_TRUE(copy.m_bCalculatorMode);
    EXPECT_STREQ(copy.m_strPrompt, "Search");
    EXPECT_EQ(copy.m_clrPrompt, RGB(1, 2, 3));
    EXPECT_EQ(copy.m_nVertAlign, 0);
    EXPECT_EQ(copy.GetHwnd(), nullptr) << "no window comes with a copy";
}

TEST_F(KTToolbarEditBoxButtonTest, SavedWithoutAnEditItStoresAndKeepsItsContents)
{
    CKTToolbarEditBoxButton button(kCommand, -1, CKTToolbarEditBoxButton::kDefaultStyle, 80);
    button.SetContents("kept");
    const Bytes bytes = Archived(button);
    // Storing must not fetch the text from an edit that does not exist, or the kept contents would
    // be lost by saving.
    EXPECT_STREQ(button.GetContents(), "kept");
    CKTToolbarEditBoxButton read;
    ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { read.SerializeButton(archive); }));
    EXPECT_STREQ(read.GetContents(), "kept");
    EXPECT_EQ(read.GetWidth(), 80);
}

// Without a workspace the archive holds no version-dependent fields, so what
// follows the button in it loads as it was stored.
TEST_F(KTToolbarEditBoxButtonTest, ArchivedWithoutAWorkspaceTheNextObjectStillLoads)
{
    CKTToolbarEditBoxButton button(kCommand, -1, CKTToolbarEditBoxButton::kDefaultStyle, 80);
    button.SetContents("kept");
    // Set to show that it does not matter here: without a workspace this field is not written, so
    // the reader must not look for it either.
    button.m_uiMenuResID = 910;
    const Bytes bytes = toolbartest::Store([&](CArchive& archive) {
        button.SerializeButton(archive);
        // Stands directly behind the button. One field more or less on either side would shift the
        // reading, and this string would come back wrong.
        archive << CString("next");
    });
    CKTToolbarEditBoxButton read;
    CString next;
    ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) {
        read.SerializeButton(archive);
        archive >> next;
    }));
    EXPECT_STREQ(read.GetContents(), "kept");
    EXPECT_STREQ(next, "next");
}

// A saved width outside 1 .. 32,767 pixels is damage: the button keeps its
// own and the rest of it loads.
TEST_F(KTToolbarEditBoxButtonTest, ADamagedWidthKeepsTheButtonsOwn)
{
    CKTToolbarEditBoxButton base(kCommand, -1, CKTToolbarEditBoxButton::kDefaultStyle, 80);
    // Calls the base class's version by name, so the bytes hold the plain button's fields and a
    // width of any value can follow them.
    const Bytes head = toolbartest::Store([&](CArchive& archive) { base.CKTToolbarButton::SerializeButton(archive); });
    // The rows sit on both sides of the limits: 0x7FFF is 32,767 and is taken, 0x8000 is 32,768
    // and is refused, and so are zero and negative widths.
    const struct Row {
        int width;
        bool kept;
    } rows[] = {{120, false}, {0x7FFF, false}, {0, true}, {-7, true}, {0x8000, true}, {INT_MAX, true}, {INT_MIN, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        const Bytes tail = toolbartest::Store([&](CArchive& archive) {
            archive << row.width << DWORD(CKTToolbarEditBoxButton::kDefaultStyle) << CString("kept");
        });
        Bytes bytes = head;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        // A width of 95 appears in no row, so a kept width cannot be confused with a loaded one.
        CKTToolbarEditBoxButton read(kCommand, -1, CKTToolbarEditBoxButton::kDefaultStyle, 95);
        ASSERT_TRUE(toolbartest::Load(bytes, [&](CArchive& archive) { read.SerializeButton(archive); }));
        EXPECT_EQ(read.GetWidth(), row.kept ? 95 : row.width);
        // The rectangle must agree with the width in both outcomes, or the layout would work with
        // another width than the button reports.
        EXPECT_EQ(read.Rect().Width(), read.GetWidth());
        // The contents stand behind the width in the archive, so a refused width still has to be
        // read past.
        EXPECT_STREQ(read.GetContents(), "kept");
    }
}

TEST_F(KTToolbarEditBoxButtonTest, TheArchiveFollowsTheStoredVersion)
{
    TestApp app;
    CKTWorkspace workspace;
    workspace.SetRegistryBase("EditBoxTest");
    const CString path = workspace.GetSectionPath();
    CKTToolbarEditBoxButton base(kCommand, -1);
    // The plain button's fields as written now, the visible flag last.
    const Bytes head = toolbartest::Store([&](CArchive& archive) { base.CKTToolbarButton::SerializeButton(archive); });
    // The fields do not simply grow with the version: 6.72 has the menu and the calculator, 7.0
    // has neither, and 21.0 has them again together with the prompt.
    const struct Case {
        const char* why;
        int major, minor;
        bool menu, calculator, prompt;
    } cases[] = {
        {"below 6.41: width, style and contents", 6, 3, false, false, false},
        {"6.72: the context menu and the calculator", 6, 72, true, true, false},
        {"exactly 7.0: neither", 7, 0, false, false, false},
        {"major above 20: all", 21, 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        {
            // The registry object ends with its block, before LoadState reads the version.
            CKTRegistry registry(FALSE, FALSE);
            ASSERT_TRUE(registry.CreateKey(path + "RUDControlBarVersion"));
            registry.Write("Major", c.major);
            registry.Write("Minor", c.minor);
        }
        // The fields of that version, then a marker that must come next.
        const Bytes tail = toolbartest::Store([&](CArchive& archive) {
            // Width, style and contents come first in every version; the optional fields follow in
            // a fixed order.
            archive << int(77) << DWORD(0x50000080) << CString("text");
            if (c.menu) archive << int(910);
            if (c.calculator) archive << int(1);
            if (c.prompt) archive << CString("Find") << DWORD(RGB(4, 5, 6));
            archive << int(0x5A5A);
        });
        Bytes bytes = head;
        // Before 6.41 the plain button has no visible field either.
        if (c.major == 6 && c.minor < 41) bytes.resize(bytes.size() - 4);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        // Static, so that the capture-free inner lambda can reach them. The values last from case
        // to case, hence the new pointer and the resets below.
        static CKTToolbarEditBoxButton* read;
        static int marker;
        static BOOL complete;
        CKTToolbarEditBoxButton button;
        read = &button;
        marker = 0;
        complete = FALSE;
        {
            // The callback runs inside LoadState, where the version from the registry applies. The
            // bytes are captured by copy, so the spy does not depend on the local vector.
            workspacespy::LoadStepSpy spy([bytes] {
                complete = toolbartest::Load(bytes, [](CArchive& archive) {
                    read->SerializeButton(archive);
                    archive >> marker;
                });
            });
            workspace.LoadState();
        }
        EXPECT_TRUE(complete);
        EXPECT_EQ(marker, 0x5A5A) << "exactly the fields of the version were read";
        EXPECT_EQ(button.GetWidth(), 77);
        EXPECT_STREQ(button.GetContents(), "text");
        // Where the version has no such field, the value of a newly made button stays, so a
        // missing field must not be filled from the bytes after it.
        EXPECT_EQ(button.m_uiMenuResID, c.menu ? 910u : 0u);
        EXPECT_EQ(button.m_bCalculatorMode, c.calculator ? TRUE : FALSE);
        EXPECT_STREQ(button.m_strPrompt, c.prompt ? "Find" : "");
    }
}

// A button with a prompt gives it to its edit: it shows while the edit is
// empty and has no focus.
TEST_F(KTToolbarEditBoxButtonTest, ThePromptShowsInTheEmptyUnfocusedEdit)
{
    auto* button = new CKTToolbarEditBoxButton(kCommand, -1, CKTToolbarEditBoxButton::kDefaultStyle, 120);
    // Prompt and colour are set before the button joins the bar, so they are there when the edit
    // is made.
    button->m_strPrompt = "Search";
    button->m_clrPrompt = RGB(1, 2, 3);
    first.InsertButtonObject(button);
    first.RecalcLayout();
    CKTToolbarEditCtrl* edit = button->GetEditBox();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(std::string(edit->GetPromptText()), "Search");
    EXPECT_EQ(edit->GetPromptColor(), RGB(1, 2, 3));
    frame->SetFocus();
    EXPECT_TRUE(edit->IsPromptVisible());
    edit->SetFocus();
    EXPECT_FALSE(edit->IsPromptVisible()) << "focused";
    frame->SetFocus();
    // Filled while the edit is without focus, so the text alone is what hides the prompt.
    button->SetContents("x");
    EXPECT_FALSE(edit->IsPromptVisible()) << "not empty";
    // The button from SetUp is still at index 0, as the new one went in behind it. Its edit must
    // not have picked up its neighbour's prompt.
    EXPECT_EQ(EditButton(first).GetEditBox()->GetPromptText().IsEmpty(), TRUE) << "a button without a prompt";
}

// Assistive clients see a text field whose value is the contents; the
// customisation list row ends in a small field.
TEST_F(KTToolbarEditBoxButtonTest, AccessibleTextAndListRow)
{
    CKTToolbarEditBoxButton& button = EditButton(first);
    button.SetContents("Hello");
    // Takes the focus away from the edit, so that the first state holds the focusable bit alone.
    frame->SetFocus();
    CKTAccessibilityData data;
    ASSERT_TRUE(button.FillAccData(&first, data));
    EXPECT_EQ(data.m_nAccRole, 42);
    EXPECT_EQ(data.m_bAccState, 0x100000);
    EXPECT_EQ(std::string(data.m_strAccValue), "Hello");
    EXPECT_EQ(std::string(data.m_strAccDefAction), "Edit");
    button.GetEditBox()->SetFocus();
    button.FillAccData(&first, data);
    // The data object is filled a second time, and the focus adds just the bit 0x4 to the state.
    EXPECT_EQ(data.m_bAccState, 0x100000 | 0x4) << "focused";

    marlevo::testkit::PixelCanvas canvas(200, -24, 0xFFFFFFFFu);
    CDC dc;
    dc.Attach(canvas.dc());
    CKTToolbarEditBoxButton row(kCommand, -1);
    row.m_strText = "Go";
    // The result is the full width of the row. This button has no window, so the field is painted
    // and no edit is shown.
    EXPECT_EQ(row.PaintInList(&dc, CRect(0, 0, 200, 24), FALSE), 200);
    // The device context belongs to the canvas; left attached, it would be deleted along with the
    // CDC.
    dc.Detach();
    const DWORD hilite = marlevo::testkit::PixelOf(KTGetGlobalData().clrBarHilite) & 0xFFFFFF;
    const DWORD shadow = marlevo::testkit::PixelOf(KTGetGlobalData().clrBarShadow) & 0xFFFFFF;
    // The two samples share a column: y 2 lies on the frame's top line, y 12 at half the row's
    // height inside the field.
    EXPECT_EQ(canvas.rgb(190, 2), shadow) << "the field's frame";
    EXPECT_EQ(canvas.rgb(190, 12), hilite) << "the field";
}

// The edit is a tool of its own under the command's short text.
TEST_F(KTToolbarEditBoxButtonTest, TheEditIsATooltipToolOfItsOwn)
{
    constexpr UINT kMoveUp = 32911;  // "Move Input Up\nInput Up"
    auto* button = new CKTToolbarEditBoxButton(kMoveUp, -1, CKTToolbarEditBoxButton::kDefaultStyle, 120);
    // Goes in front of the button from SetUp, which stays on the bar and accounts for the second
    // tool in the count below.
    second.InsertButtonObject(button, 0);
    second.RecalcLayout();
    second.RebuildTooltips(TRUE);
    CToolTipCtrl* tooltip = second.GetToolTip();
    ASSERT_NE(tooltip, nullptr);
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // A tool is found by the pair of owner window and id. Here the id is the edit's window handle,
    // because the edit is a tool of its own.
    tool.hwnd = second.GetSafeHwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(button->GetEditBox()->GetSafeHwnd());
    // Zeroed, so that an unknown tool leaves an empty text and the comparison fails cleanly.
    char text[64] = {};
    tool.lpszText = text;
    tooltip->SendMessage(TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::string(text), "Input Up");
    EXPECT_EQ(second.GetToolTipCount(), 2) << "both edits";
}

// The look frames the edit: the base look a shadow frame at rest, the
// flat look only a hot edit, the 2010 studio look its own edit colours by
// state while the toolbars' edit-border option is on, else the flat
// look's frame.
TEST_F(KTToolbarEditBoxButtonTest, TheLookDrawsTheEditsBorderByState)
{
    // Painted under the button first, so an edit without a frame shows this colour where the frame
    // would be.
    const COLORREF background = RGB(0x12, 0x34, 0x56);
    enum LookKind { kBase, kFlat, kStudio };
    struct Case {
        const char* why;
        LookKind look;
        BOOL border, hot, disabled;
    } cases[] = {
        {"base look at rest", kBase, TRUE, FALSE, FALSE},
        {"flat look at rest: no frame", kFlat, TRUE, FALSE, FALSE},
        {"flat look hot", kFlat, TRUE, TRUE, FALSE},
        {"studio look at rest", kStudio, TRUE, FALSE, FALSE},
        {"studio look hot", kStudio, TRUE, TRUE, FALSE},
        {"studio look disabled", kStudio, TRUE, FALSE, TRUE},
        {"studio look without the option: the flat look's", kStudio, FALSE, FALSE, FALSE},
        {"studio look hot without the option", kStudio, FALSE, TRUE, FALSE},
    };
    CKTToolbarEditBoxButton& button = EditButton(first);
    // Every case starts from this saved style, so the disabled bit of one case does not reach the
    // next.
    const UINT style = button.GetStyle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A null class selects the base look. The look has to be in place before the button is
        // painted, and it is the one asked for the expected colours below.
        CKTVisualManager::SetDefaultManager(c.look == kBase   ? nullptr
                                            : c.look == kFlat ? RUNTIME_CLASS(CKTVisualManagerXP)
                                                              : RUNTIME_CLASS(CKTVisualManagerVS2010));
        KTToolBarClass::SetEditBoxBorder(c.border);
        button.SetHot(c.hot);
        button.SetStyle(c.disabled ? style | CKTToolbarButton::kDisabled : style);
        // A new canvas for each case, so no frame drawn by an earlier look remains.
        marlevo::testkit::PixelCanvas canvas(300, -30, marlevo::testkit::PixelOf(background));
        {
            CDC dc;
            dc.Attach(canvas.dc());
            button.Paint(&dc, button.Rect(), nullptr, TRUE, FALSE, FALSE);
            // Detached before the CDC ends, since the canvas still owns the device context and is
            // read afterwards.
            dc.Detach();
        }
        const CRect edge = button.GetEditBorderRect();
        ASSERT_FALSE(edge.IsRectEmpty());
        // One pixel on the frame's left line at half height, away from the corners.
        const DWORD frame = canvas.rgb(edge.left, (edge.top + edge.bottom) / 2);
        CKTVisualManager* look = CKTVisualManager::Current();
        // The background stands for no frame and is what remains when neither branch below sets a
        // colour, as for the flat look at rest.
        COLORREF expected = background;
        if (c.look == kBase) expected = KTGetGlobalData().clrBarShadow;
        // The studio look without the option counts as the flat look here. The cast works for both
        // because the studio look is derived from the flat one.
        if (c.look == kFlat || (c.look == kStudio && !c.border)) {
            if (c.hot) expected = static_cast<CKTVisualManagerXP*>(look)->m_clrHighlightBorder;
        } else if (c.look == kStudio) {
            const auto* studio = static_cast<CKTVisualManagerVS2010*>(look);
            // Disabled is asked before hot; no case of the table sets both.
            expected = c.disabled ? studio->m_clrEditBorderDisabled
                                  : c.hot ? studio->m_clrHighlightBorder : studio->m_clrEditBorder;
        }
        EXPECT_EQ(frame, marlevo::testkit::PixelOf(expected) & 0xFFFFFF);
    }
    // Style, border option and look are put back; the last two are shared settings that would
    // change how later tests paint.
    button.SetStyle(style);
    KTToolBarClass::SetEditBoxBorder(TRUE);
    CKTVisualManager::SetDefaultManager(nullptr);
}

// The look's control margin keeps the edit further inside its button, and
// its frame then stands a little off the edit; without one the frame hugs
// the edit.
TEST_F(KTToolbarEditBoxButtonTest, TheLooksControlMarginPlacesTheEditAndItsFrame)
{
    struct Case {
        const char* why;
        CRuntimeClass* look;
        int inset;    // edit left from the button's left
        CSize frame;  // the frame's growth around the edit
    };
    const Case cases[] = {
        {"base look: 3 pixels in, the frame one pixel out", nullptr, 3, CSize(1, 1)},
        {"a look with a margin: its width in, the frame (2, 1) out", RUNTIME_CLASS(CControlMarginLook), 8, CSize(2, 1)},
    };
    CKTToolbarEditBoxButton& button = EditButton(first);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTVisualManager::SetDefaultManager(c.look);
        // Places the edit again, which is needed after a change of look because the margin comes
        // from the look.
        button.OnMove();
        CRect edit;
        button.GetEditBox()->GetWindowRect(edit);
        // The window rectangle is in screen coordinates while the button's is in those of the bar,
        // so it is converted before the two are compared.
        first.ScreenToClient(edit);
        EXPECT_EQ(edit.left - button.Rect().left, c.inset);
        // The inset applies on both sides: a button 120 pixels wide with an inset of 8 leaves 104
        // for the edit.
        EXPECT_EQ(edit.Width(), button.Rect().Width() - 2 * c.inset);
        CRect framed = edit;
        // Grows the edit by cx on the left and right and by cy above and below, so (2, 1) makes
        // the frame four pixels wider and two taller.
        framed.InflateRect(c.frame);
        EXPECT_EQ(button.GetEditBorderRect(), framed);
    }
    CKTVisualManager::SetDefaultManager(nullptr);
}

// The edit a button hosts takes the look's edit colours through its bar
// while the bar is customised, or always where the look colours controls.
TEST_F(KTToolbarEditBoxButtonTest, TheHostedEditTakesTheLooksColoursWhenTheBarLetsTheButtonAnswer)
{
    struct Case {
        const char* why;
        CRuntimeClass* look;
        BOOL customizing;
        bool coloured;
    };
    const Case cases[] = {
        {"the bar at work, a look that leaves controls alone", RUNTIME_CLASS(CEditColorsLook), FALSE, false},
        {"the bar customised", RUNTIME_CLASS(CEditColorsLook), TRUE, true},
        {"a look that colours hosted controls", RUNTIME_CLASS(CColouringLook), FALSE, true},
    };
    CKTToolbarEditBoxButton& button = EditButton(first);
    const HWND edit = button.GetEditBox()->GetSafeHwnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTVisualManager::SetDefaultManager(c.look);
        // Customising is one switch for all toolbars, so it is set in every case and turned off
        // after the loop.
        KTToolBarClass::SetCustomizeMode(c.customizing);
        marlevo::testkit::PixelCanvas canvas(4, -4, 0xFFFFFFFFu);
        // Sent by hand in place of a real repaint: the device context goes in wParam, the edit's
        // handle in lParam, and the answer is the brush for the background.
        const LRESULT brush = first.SendMessage(WM_CTLCOLOREDIT, WPARAM(canvas.dc()), LPARAM(edit));
        // Fetched anew for each case, as a change of look makes a new object with a new brush. The
        // cast holds because both looks of the table are of this class or derived from it.
        const HBRUSH own = static_cast<CEditColorsLook*>(CKTVisualManager::Current())->Brush();
        EXPECT_EQ(brush == LRESULT(own), c.coloured);
        // The text colour is set in the device context and not returned, so it is read back from
        // there.
        if (c.coloured) EXPECT_EQ(::GetTextColor(canvas.dc()), RGB(1, 2, 3));
    }
    KTToolBarClass::SetCustomizeMode(FALSE);
    CKTVisualManager::SetDefaultManager(nullptr);
}

namespace {

// A context menu manager that notes the menus it is asked to show.
class NotingMenuManager : public CKTContextMenuManager {
public:
    // Notes the request and returns null without opening a menu, so the test does not stop in a
    // menu's message loop.
    CKTPopupMenu* ShowPopupMenuHandle(HMENU menu, int x, int y, CWnd* owner, BOOL, BOOL, BOOL) override
    {
        shown.push_back(menu);
        at = CPoint(x, y);
        ownerShown = owner;
        return nullptr;
    }
    std::vector<HMENU> shown;
    CPoint at{0, 0};
    CWnd* ownerShown = nullptr;
};

// A button with a tip of its own.
class OwnTipButton : public CKTToolbarEditBoxButton {
public:
    // Uses the next command id, so this button does not belong to the command that the buttons
    // from SetUp share.
    OwnTipButton() : CKTToolbarEditBoxButton(kCommand + 1, -1, kDefaultStyle, 120) {}
    // Returning TRUE says that the text was supplied; it is then used in place of the command's
    // short text.
    BOOL OnGetCustomToolTipText(CString& text) const override
    {
        text = "Own tip";
        return TRUE;
    }
};

std::string ToolText(CToolTipCtrl& tooltip, CWnd& bar, HWND tool)
{
    // The bar's window together with the edit's handle names the tool. The buffer starts zeroed,
    // so a tool that is not found gives an empty string.
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = bar.GetSafeHwnd();
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    char text[64] = {};
    info.lpszText = text;
    tooltip.SendMessage(TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return text;
}

}  // namespace

// The mouse over the edit makes its button hot until it leaves, unless the
// edit has the focus.
TEST_F(KTToolbarEditBoxButtonTest, TheMouseOverTheEditMakesTheButtonHot)
{
    CKTToolbarEditBoxButton& button = EditButton(first);
    CKTToolbarEditCtrl* edit = button.GetEditBox();
    ASSERT_NE(edit, nullptr);
    frame->SetFocus();
    // Checked first, because a button that is hot already would make the next step prove nothing.
    ASSERT_FALSE(button.IsHot());
    // Sent straight to the edit, so the result is there on return and no real pointer has to be
    // moved.
    edit->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.IsHot()) << "the mouse over it";
    edit->SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(button.IsHot()) << "the mouse gone";
    edit->SetFocus();
    edit->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    edit->SendMessage(WM_MOUSELEAVE);
    // The mouse has left here too, but the focus is a second reason to be hot. When the focus goes
    // as well, nothing keeps it hot.
    EXPECT_TRUE(button.IsHot()) << "the focus keeps it hot";
    frame->SetFocus();
    EXPECT_FALSE(button.IsHot());
}

// A right click shows the first sub-menu of the button's menu resource
// through the context menu manager, at the point, for the edit's bar.
TEST_F(KTToolbarEditBoxButtonTest, ARightClickShowsTheButtonsMenuThroughTheManager)
{
    constexpr UINT kDocumentMenu = 910;  // a menu resource of the test module
    // Nothing registers the manager by hand: being made is enough for the button to find it, so it
    // must exist before the right click.
    NotingMenuManager manager;
    CKTToolbarEditBoxButton& button = EditButton(first);
    CKTToolbarEditCtrl* edit = button.GetEditBox();
    button.m_uiMenuResID = kDocumentMenu;
    // The point travels in lParam in screen coordinates and must reach the manager unchanged,
    // without conversion to the edit or the bar.
    edit->SendMessage(WM_CONTEXTMENU, WPARAM(edit->GetSafeHwnd()), MAKELPARAM(30, 40));
    // Stops the test unless exactly one menu was shown, since the lines below read the first
    // entry.
    ASSERT_EQ(manager.shown.size(), 1u);
    char first[32] = {};
    ::GetMenuStringA(manager.shown[0], 0, first, sizeof first, MF_BYPOSITION);
    EXPECT_STREQ(first, "&Open") << "the first sub-menu's first item";
    EXPECT_EQ(manager.at, CPoint(30, 40));
    // The local text buffer hides the fixture's bar of the same name, so the bar has to be reached
    // through this.
    EXPECT_EQ(manager.ownerShown, static_cast<CWnd*>(&this->first));
    button.m_uiMenuResID = 0;
}

// Ctrl+C in the focused edit copies its selection before the frame's
// accelerators see the key; unfocused, the key is left alone.
TEST_F(KTToolbarEditBoxButtonTest, TheClipboardKeysWorkInTheFocusedEdit)
{
    CKTToolbarEditBoxButton& button = EditButton(first);
    // Not spread, so the other button keeps its text; the focused edit is the one place the copied
    // text can come from.
    button.SetContents("stream", FALSE);
    CKTToolbarEditCtrl* edit = button.GetEditBox();
    // Returns the clipboard's text, or an empty string when it cannot be opened or holds no text.
    // The block belongs to the clipboard, so it is unlocked but never freed.
    auto clipboard = [] {
        std::string text;
        if (!::OpenClipboard(nullptr)) return text;
        if (HANDLE block = ::GetClipboardData(CF_TEXT)) {
            if (const char* bytes = static_cast<const char*>(::GlobalLock(block))) {
                // The length is limited by the size of the block, so reading stops at its end even
                // if no terminating zero is found.
                text.assign(bytes, strnlen(bytes, ::GlobalSize(block)));
                ::GlobalUnlock(block);
            }
        }
        ::CloseClipboard();
        return text;
    };
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        // Emptied in each round, so that text left by an earlier copy cannot pass for the result
        // of this one.
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        if (focused) edit->SetFocus();
        else frame->SetFocus();
        // From 0 to -1 selects the whole text, so a copy has "stream" to take.
        edit->SetSel(0, -1);
        // The key message itself does not say that Ctrl is down, so the key state has to. The pump
        // lets the thread take in the press before the message is tried.
        marlevo::user::InjectKey(VK_CONTROL, true);
        PumpUntilIdle();
        MSG key{edit->GetSafeHwnd(), WM_KEYDOWN, 'C', 0, 0, {0, 0}};
        // Called directly, so its result shows whether the edit took the key. When it returns
        // FALSE the key is free to go on to the accelerators.
        EXPECT_EQ(edit->PreTranslateMessage(&key) != FALSE, focused);
        // Released within the round; otherwise Ctrl would still be down for the next round and the
        // tests after it.
        marlevo::user::InjectKey(VK_CONTROL, false);
        PumpUntilIdle();
        EXPECT_EQ(clipboard(), focused ? "stream" : "");
    }
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

// The part to repaint holds the label below the button, even one wider
// than the button; without a label it is the button.
TEST_F(KTToolbarEditBoxButtonTest, TheRepaintedPartHoldsTheLabelBelow)
{
    CKTToolbarEditBoxButton& button = EditButton(first);
    EXPECT_EQ(button.GetInvalidateRect(), button.Rect()) << "no label";
    // One long word, so the label cannot be wrapped to the button's width and has to stick out on
    // both sides.
    button.m_strText = "Averyveryverylongsinglewordlabelthatcannotbreak";
    first.SetTextLabels(TRUE);
    first.MoveWindow(0, 0, 600, 80);
    first.RecalcLayout();
    ASSERT_TRUE(button.m_bTextBelow);
    const CRect rect = button.Rect();
    const CRect repaint = button.GetInvalidateRect();
    // A precondition: with a narrower label the button's own rectangle would satisfy the left and
    // right checks.
    ASSERT_GT(button.m_sizeText.cx, rect.Width()) << "the label is wider than the button";
    // The label is centred under the button. For a button from 0 to 120 and a label 200 wide it
    // runs from -40 to 160, and the repainted part must cover that.
    EXPECT_LE(repaint.left, (rect.left + rect.right - button.m_sizeText.cx) / 2);
    EXPECT_GE(repaint.right, (rect.left + rect.right + button.m_sizeText.cx) / 2);
    EXPECT_GE(repaint.bottom, rect.bottom + button.m_sizeText.cy);
    EXPECT_TRUE(repaint.PtInRect(rect.TopLeft()));
    first.SetTextLabels(FALSE);
    button.m_strText.Empty();
}

// The edit's tool takes the button's own tip when it has one.
TEST_F(KTToolbarEditBoxButtonTest, TheEditsToolTakesTheButtonsOwnTip)
{
    auto* button = new OwnTipButton;
    second.InsertButtonObject(button, 0);
    // The edit is placed by the layout before the tools are rebuilt, so its window is there to
    // become a tool.
    second.RecalcLayout();
    second.RebuildTooltips(TRUE);
    ASSERT_NE(second.GetToolTip(), nullptr);
    EXPECT_EQ(ToolText(*second.GetToolTip(), second, button->GetEditBox()->GetSafeHwnd()), "Own tip");
}

// With a vertical alignment the rows above and below the text take the
// look's edit brush; without one the edit fills them as every themed edit.
TEST_F(KTToolbarEditBoxButtonTest, TheAlignedEditsRowsTakeTheLooksEditBrush)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CEditColorsLook));
    CKTToolbarEditBoxButton& button = EditButton(first);
    // An alignment of -1 means none. The value 6 is an alignment, and with it the button's look
    // supplies the brush.
    for (const int alignment : {6, -1}) {
        SCOPED_TRACE(alignment);
        button.m_nVertAlign = alignment;
        // Starts black, so the look's edit colour can appear in the middle only through the fill
        // under test.
        marlevo::testkit::PixelCanvas canvas(10, -10, 0xFF000000u);
        CDC dc;
        dc.Attach(canvas.dc());
        button.GetEditBox()->FillBackground(&dc, CRect(0, 0, 10, 10));
        dc.Detach();
        EXPECT_EQ(canvas.rgb(5, 5) == (marlevo::testkit::PixelOf(RGB(200, 210, 220)) & 0xFFFFFF), alignment != -1);
    }
    button.m_nVertAlign = 6;
    CKTVisualManager::SetDefaultManager(nullptr);
}

// The raised (not flat) look gives the edit 4 pixels more than its text.
TEST_F(KTToolbarEditBoxButtonTest, WithoutTheFlatLookTheEditIsFourPixelsTallerThanItsText)
{
    CKTToolbarEditBoxButton& button = EditButton(first);
    CKTToolbarEditCtrl* edit = button.GetEditBox();
    // Measured for the edit's own window, so the expected height follows the font in use and no
    // fixed number is needed.
    const int text = KTGetGlobalUtils().GetTextHeight(edit->GetSafeHwnd());
    for (const BOOL flat : {TRUE, FALSE}) {
        SCOPED_TRACE(flat ? "flat" : "raised");
        CKTToolbarEditBoxButton::s_bFlat = flat;
        // The flag alone moves nothing; the edit takes its new height when it is placed again.
        button.OnMove();
        CRect window;
        edit->GetWindowRect(window);
        // For a text 13 pixels high this gives 15 in the flat look and 17 in the raised one.
        EXPECT_EQ(window.Height(), text + (flat ? 2 : 4));
    }
    // The flag is static and shared by all edit buttons, so it is put back for later tests.
    CKTToolbarEditBoxButton::s_bFlat = TRUE;
}

// On a bar on glass the edit made again for a new DPI paints on glass too.
TEST_F(KTToolbarEditBoxButtonTest, ADpiChangeKeepsTheEditOnGlass)
{
    CKTToolbarEditBoxButton& button = EditButton(first);
    // Sent to the bar and not to the edit, so it also checks that the bar hands the setting on to
    // the controls its buttons host.
    first.SendMessage(VIVI_ONSETCONTROLAERO, TRUE);
    ASSERT_TRUE(button.GetEditBox()->m_bOnGlass);
    ASSERT_TRUE(button.OnDpiChanged(96, 144));
    // The edit is asked for again after the change, because the one from before was replaced and a
    // pointer to it would no longer be good.
    ASSERT_NE(button.GetEditBox(), nullptr);
    EXPECT_TRUE(button.GetEditBox()->m_bOnGlass);
    // Turning glass off must reach the new edit as well, which shows that the bar knows the
    // replacement.
    first.SendMessage(VIVI_ONSETCONTROLAERO, FALSE);
    EXPECT_FALSE(button.GetEditBox()->m_bOnGlass);
}
