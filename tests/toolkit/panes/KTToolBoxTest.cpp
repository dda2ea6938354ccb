// Toolbox pages and the tasks-pane toolbox: the page layout in rows, clicks
// and selection, the filter with its nothing-found text, and the keys that
// move the selection across pages.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/AccessibleVariants.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "tests/toolkit/panes/TasksPaneFixture.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/controls/CommCtrl.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/panes/KTToolBox.h"
#include "toolkit/panes/KTToolBoxEx.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_tool_box_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpAppUntilIdle;
using taskspanetest::Click;
using taskspanetest::Key;
using taskspanetest::TasksPaneTest;

namespace {

// The tool command is checked against this as a whole WPARAM, so the high word, which holds the
// notification code, has to be 0 as well.
constexpr UINT kToolBoxId = 0xE900;

// A 32-bit strip: on a transparent ground, one opaque square per image.
HBITMAP MakeStrip(CSize image, int count)
{
    // The index is the image number modulo 4, so a fifth image would start again with the first
    // colour.
    static const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 160, 0)};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.cx * count;
    // A negative height makes the bitmap top-down, so that y = 0 in the loop below is the top row.
    info.bmiHeader.biHeight = -image.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // The section belongs to whoever receives the strip; AddPage deletes it once the page has been
    // given its images.
    HBITMAP strip = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < image.cy; ++y)
        for (int x = 0; x < image.cx * count; ++x) {
            // The column within the image that x falls in. For a 16 by 16 image, 3 to 12 passes in
            // both directions, which gives a 10 by 10 square with a transparent border of 3
            // pixels.
            const int inner = x % image.cx;
            const bool inside = inner >= 3 && inner < image.cx - 3 && y >= 3 && y < image.cy - 3;
            const COLORREF c = colours[(x / image.cx) % 4];
            // Rows need no padding, as 32-bit pixels are DWORD aligned already. COLORREF keeps red
            // in the low byte and the bitmap keeps blue there, so the channels change places:
            // RGB(200, 160, 0) is 0x0000A0C8 as a COLORREF and becomes 0xFFC8A000 with full alpha.
            pixels[y * image.cx * count + x] =
                inside ? 0xFF000000u | (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c) : 0;
        }
    return strip;
}

// Presses a key with Ctrl held. Ctrl goes up only after Key has returned, so that the key press
// falls between the two; the release also keeps Ctrl from sticking to the keys that follow.
void CtrlKey(UINT key)
{
    marlevo::user::InjectKey(VK_CONTROL, true);
    Key(key);
    marlevo::user::InjectKey(VK_CONTROL, false);
    PumpAppUntilIdle();
}

// A toolbox that records the context menus it is offered and takes them.
class MenuToolBox : public CKTToolBox {
public:
    struct Offer {
        // Kept just as it was passed in; the test compares it with a point in screen coordinates.
        CPoint point;
        CKTToolBoxPage* page;
        // The index of the tool within the page, or -1 when the menu is offered without one.
        int tool;
    };
    std::vector<Offer> offers;
    BOOL OnShowToolContextMenu(CPoint point, CKTToolBoxPage* page, int tool) override
    {
        offers.push_back({point, page, tool});
        return TRUE;
    }
};

// A tasks-pane toolbox that records the context menus it is offered.
class MenuToolBoxEx : public CKTToolBoxEx {
public:
    struct Offer {
        CKTToolBoxPage* page;
        // An index within the page, -1 for a caption. The point is not kept, as the tests of this
        // class check the page and the tool.
        int tool;
    };
    std::vector<Offer> offers;
    BOOL OnShowToolContextMenu(CPoint, CKTToolBoxPage* page, int tool) override
    {
        offers.push_back({page, tool});
        return TRUE;
    }
};

}  // namespace

// Fixture for a toolbox within the tasks-pane fixture. MakeToolBox comes first, then AddPage, and
// ToolPoint once the page is laid out. The two test bodies for the Outlook-style toolbox use the
// frame alone and build their own CKTToolBox.
class KTToolBoxTest : public TasksPaneTest {
protected:
    // May be called again within one test, as the loops over DPI and visual style do; they destroy
    // the pane's window first, because the reset below replaces the previous toolbox object.
    void MakeToolBox(int width = 200, int height = 400)
    {
        // The pointer is held twice: owned has the ownership, and toolbox is a plain pointer that
        // gives the tests the derived type.
        toolbox = new CKTToolBoxEx;
        owned.reset(toolbox);
        MakePane(width, height, toolbox);
    }
    // A page of tools "<name> <n>", every image of a four-image strip.
    CKTToolBoxPage* AddPage(LPCSTR name, int tools, int mode = CKTToolBoxPage::kList)
    {
        CKTToolBoxPage* page = toolbox->AddToolsPage(name, mode);
        HBITMAP strip = MakeStrip(CSize(16, 16), 4);
        // The strip is deleted right after this call, so the page's later drawing must not depend
        // on that handle.
        page->SetImages(strip, CSize(16, 16));
        ::DeleteObject(strip);
        // Names count from 1 while tool indexes count from 0: seven tools named "Icons" run from
        // "Icons 1" to "Icons 7" with images 0, 1, 2, 3, 0, 1, 2.
        for (int n = 0; n < tools; ++n) page->AddTool((std::string(name) + " " + std::to_string(n + 1)).c_str(), n % 4);
        // Done after the last tool is in, so that the rectangles read by ToolPoint and by the
        // height checks cover the whole page.
        toolbox->AdjustToolboxLayout();
        return page;
    }
    // The middle of a tool in screen coordinates, which Click and WM_CONTEXTMENU need. The tool's
    // rectangle is in the page's client coordinates and is only as fresh as the last layout, so
    // lay out again after showing, hiding or adding tools.
    CPoint ToolPoint(CKTToolBoxPage* page, int tool)
    {
        CPoint point = page->GetTool(tool)->m_rect.CenterPoint();
        page->ClientToScreen(&point);
        return point;
    }
    // The spacing unit of the layout formulas, scaled for the pane's window so that the
    // expectations hold at another DPI too. The worked numbers in these tests take it as 4.
    int Unit() { return globalUtils.ScaleIntForWindow(4, pane->GetSafeHwnd()); }
    CKTToolBoxEx* toolbox = nullptr;
};

TEST_F(KTToolBoxTest, PagesLayOutInRows)
{
    MakeToolBox();
    CKTToolBoxPage* list = AddPage("List", 5);
    const int u = Unit();
    // One unit above and one below the rows: five rows of 20 pixels would make 108.
    EXPECT_EQ(list->GetHeightForWidth(180), 2 * u + 5 * list->GetRowHeight());
    CKTToolBoxPage* grid = AddPage("Grid", 7, CKTToolBoxPage::kGrid);
    // A 16 pixel image plus three units: 28 pixels with a unit of 4.
    const int cell = 3 * u + 16;
    struct Case {
        int width;
        int columns;
    };
    // The columns are (width - u) / cell rounded down, but at least 1. With u = 4 and a cell of 28
    // the widths are 5, 32, 88 and 115: 5 is too narrow for a cell and still gives one column, and
    // 115 is one pixel short of a fourth.
    for (const Case& c : {Case{5, 1}, Case{u + cell, 1}, Case{u + 3 * cell, 3}, Case{u + 3 * cell + cell - 1, 3}}) {
        SCOPED_TRACE(c.width);
        // Rounded up, so that a partly filled last row counts: 7 tools in 3 columns make (7 + 2) /
        // 3 = 3 rows, and the height is 8 + 3 * 28 = 92.
        const int rows = (7 + c.columns - 1) / c.columns;
        EXPECT_EQ(grid->GetHeightForWidth(c.width), 2 * u + rows * (3 * u + 16));
        // Read after the height on purpose: the column count follows the width that was last
        // measured.
        EXPECT_EQ(grid->GetColumns(), c.columns);
    }
    // Only disabled tools: counted when shown, else the page has no selectable tool.
    CKTToolBoxPage* disabled = AddPage("Off", 2);
    disabled->EnableTool(0, FALSE);
    disabled->EnableTool(1, FALSE);
    // With the tools hidden not even the two margin units remain, unlike the page without tools
    // further down, which keeps a line of text.
    EXPECT_EQ(disabled->GetHeightForWidth(180), 0);
    disabled->SetShowDisabledTools(TRUE);
    EXPECT_EQ(disabled->GetHeightForWidth(180), 2 * u + 2 * disabled->GetRowHeight());
    // An empty page: a text line, or its empty text's height.
    CKTToolBoxPage* empty = toolbox->AddToolsPage("Empty");
    EXPECT_EQ(empty->GetHeightForWidth(180), u + globalUtils.GetTextHeight(empty->GetSafeHwnd()));
    empty->SetEmptyText("Nothing here yet");
    // Only a lower bound, as the height of the text depends on the font.
    EXPECT_GT(empty->GetHeightForWidth(180), 2 * u);
}

TEST_F(KTToolBoxTest, AResizedPageGoesBackToItsFirstRow)
{
    MakeToolBox();
    CKTToolBoxPage* page = AddPage("Rows", 3);
    page->SetPixelOffset(0);
    // The wheel delta travels in the high word as a signed 16-bit value; a negative one turns the
    // wheel towards the user, which scrolls to later rows.
    page->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
    // Three rows of at least 20 pixels and 8 of margin need 68, so they do not all fit into a
    // height of 60. The return to row 0 is therefore due to the resize and not to everything being
    // visible.
    page->SetWindowPos(nullptr, 0, 0, 150, 60, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(page->GetRowsScrolled(), 0);
}

TEST_F(KTToolBoxTest, AClickOnAnEnabledToolPostsOneCommandAndADisabledOneOnlySelects)
{
    MakeToolBox();
    CKTToolBoxPage* page = AddPage("Tools", 3);
    // A disabled tool takes up a row only while such tools are shown, and the second click needs a
    // row to land on.
    page->SetShowDisabledTools(TRUE);
    page->EnableTool(2, FALSE);
    // Showing and disabling tools changes the rows, and ToolPoint reads their rectangles.
    toolbox->AdjustToolboxLayout();
    Click(ToolPoint(page, 1));
    EXPECT_EQ(page->GetSelected(), 1);
    EXPECT_EQ(frame->allCommands.size(), 1u);
    Click(ToolPoint(page, 2));
    EXPECT_EQ(page->GetSelected(), 2);
    // The count covers the whole test: it is still the one command of the first click, so the
    // disabled tool has added none.
    EXPECT_EQ(frame->allCommands.size(), 1u);
}

TEST_F(KTToolBoxTest, AToolClickTellsTheOwnerTheToolboxIdAndWindow)
{
    MakeToolBox();
    CKTToolBoxPage* page = AddPage("Tools", 3);
    page->SetShowDisabledTools(TRUE);
    page->EnableTool(2, FALSE);
    toolbox->AdjustToolboxLayout();
    page->SetSelected(0);
    page->SetSelected(2);
    // The command is posted, so it reaches the frame only when messages are pumped.
    PumpAppUntilIdle();
    // One entry in all: tool 0 sent it and the disabled tool 2 sent nothing. The LPARAM is the
    // window of the toolbox and not that of the page.
    const std::vector<std::pair<WPARAM, LPARAM>> expected{{kToolBoxId, LPARAM(pane->GetSafeHwnd())}};
    EXPECT_EQ(frame->allCommands, expected);
    EXPECT_EQ(page->GetSelected(), 2);
}

TEST_F(KTToolBoxTest, NextAndPreviousRunOverSelectableTools)
{
    MakeToolBox();
    CKTToolBoxPage* page = AddPage("Tools", 4);
    // Disabled tools are not shown here, so tool 1 cannot be selected and the moves step over it:
    // 0, 2, 3 and back.
    page->EnableTool(1, FALSE);
    EXPECT_TRUE(page->SelectFirst());
    EXPECT_EQ(page->GetSelected(), 0);
    EXPECT_TRUE(page->SelectNext());
    EXPECT_EQ(page->GetSelected(), 2);
    EXPECT_TRUE(page->SelectNext());
    EXPECT_EQ(page->GetSelected(), 3);
    // At the end the call fails and leaves the selection alone; the step back below still starts
    // from tool 3 and reaches 2.
    EXPECT_FALSE(page->SelectNext());
    EXPECT_TRUE(page->SelectPrevious());
    EXPECT_EQ(page->GetSelected(), 2);
    EXPECT_TRUE(page->SelectPrevious());
    EXPECT_EQ(page->GetSelected(), 0);
    EXPECT_FALSE(page->SelectPrevious());
}

TEST_F(KTToolBoxTest, TheContextMenuSelectsWithoutActivatingAndTipsShowOneAmpersand)
{
    MakeToolBox();
    CKTToolBoxPage* page = AddPage("Tools", 2);
    // In a label a double ampersand stands for one literal ampersand, as a single one would mark a
    // mnemonic. This is the third tool, index 2.
    page->AddTool("Save && close", 0);
    toolbox->AdjustToolboxLayout();
    const CPoint point = ToolPoint(page, 1);
    page->SendMessage(WM_CONTEXTMENU, WPARAM(page->GetSafeHwnd()), MAKELPARAM(point.x, point.y));
    // A command would arrive by post, so the queue is emptied before the test claims that none
    // came.
    PumpAppUntilIdle();
    EXPECT_EQ(page->GetSelected(), 1);
    EXPECT_TRUE(frame->allCommands.empty());
    EXPECT_EQ(std::string(page->GetTooltipText(page->GetTool(2)->m_nID)), "Save & close");
    // With the global option off, the label's text is the tip's as it stands.
    globalUtils.bStripMnemonics = FALSE;
    // The text is copied while the option is off. The option is global, so it is put back before
    // the result is checked.
    const std::string literal(page->GetTooltipText(page->GetTool(2)->m_nID));
    globalUtils.bStripMnemonics = TRUE;
    EXPECT_EQ(literal, "Save && close");
}

TEST_F(KTToolBoxTest, TheFilterNarrowsThePagesAndShowsTheNothingFoundText)
{
    MakeToolBox();
    CKTToolBoxPage* shapes = AddPage("Shapes", 3);
    CKTToolBoxPage* lines = AddPage("Lines", 3);
    CKTToolBoxPage* more = AddPage("More", 2);
    // The first and the last group start collapsed, so that the cases can show that a match
    // expands them.
    toolbox->CollapseGroup(toolbox->GetGroup(0), TRUE);
    toolbox->CollapseGroup(toolbox->GetGroup(2), TRUE);
    toolbox->SetNothingFoundText("No tools match");
    struct Case {
        const char* filter;
        // One flag for each group, in the order in which the pages were added.
        std::vector<BOOL> shown;
        int selectedPage;  // the page with the selection (-1 none)
    };
    const Case cases[] = {
        {"  lines 2 ", {FALSE, TRUE, FALSE}, 1},
        {"S", {TRUE, TRUE, FALSE}, 0},
        {"e", {TRUE, TRUE, TRUE}, 0},
        {"zzz", {FALSE, FALSE, FALSE}, -1},
        {"", {TRUE, TRUE, TRUE}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Without this a selection left by the case before could pass for one made by the filter,
        // above all in the two cases that expect none.
        for (CKTToolBoxPage* page : {shapes, lines, more}) page->Select(-1, FALSE);
        toolbox->SetFilter(c.filter);
        for (int g = 0; g < 3; ++g) EXPECT_EQ(toolbox->GetGroup(g)->m_bIsShown, c.shown[size_t(g)]) << g;
        int tool = -1;
        CKTToolBoxPage* selected = toolbox->GetSelectedTool(tool);
        EXPECT_EQ(selected, c.selectedPage < 0 ? nullptr : toolbox->GetPage(c.selectedPage));
        if (c.selectedPage >= 0) EXPECT_FALSE(toolbox->GetGroup(c.selectedPage)->m_bIsCollapsed);
    }
    // Matching pages were expanded along the way.
    EXPECT_FALSE(toolbox->GetGroup(2)->m_bIsCollapsed);
    EXPECT_EQ(toolbox->GetPageCount(FALSE), 3);
}

TEST_F(KTToolBoxTest, EscapeInTheFilterBoxClearsItAndEnterGivesTheFocusBack)
{
    MakeToolBox();
    toolbox->ShowFilterBox(TRUE);
    AddPage("Shapes", 3);
    CKTEdit& box = toolbox->GetFilterBox();
    box.SetFocus();
    // Changing the text of the box is enough to set the filter; no key has to confirm it. The
    // filter is kept in upper case, which is how the match comes to ignore case.
    box.SetWindowText("shap");
    EXPECT_EQ(std::string(toolbox->GetFilter()), "SHAP");
    Key(VK_RETURN);
    EXPECT_EQ(::GetFocus(), pane->GetSafeHwnd());
    // Pressed while the pane has the focus that Enter gave back. It also puts the focus into the
    // box again, where Escape has to arrive to clear it.
    CtrlKey('F');
    EXPECT_EQ(::GetFocus(), box.GetSafeHwnd());
    Key(VK_ESCAPE);
    EXPECT_EQ(std::string(toolbox->GetFilter()), "");
    CString text;
    box.GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(::GetFocus(), pane->GetSafeHwnd());
}

TEST_F(KTToolBoxTest, TheFilterBoxFollowsTheDpi)
{
    // The frame that the fixture made belongs to the initial desktop. It goes first, because the
    // loop makes a frame of its own for each DPI.
    frame->DestroyWindow();
    int heights[2] = {0, 0};
    for (int n = 0; n < 2; ++n) {
        const int dpi = n == 0 ? 96 : 144;
        SCOPED_TRACE(dpi);
        // The desktop lasts for one round. It has to exist before the global data is rebuilt and
        // before SetUp makes the frame, so that both pick up its DPI; the windows are destroyed
        // again before it ends.
        marlevo::testkit::HeadlessDesktop scaled(640, 480, dpi);
        KTRebuildGlobalDataForTest();
        SetUp();
        MakeToolBox();
        toolbox->ShowFilterBox(TRUE);
        AddPage("Shapes", 2);
        CRect box;
        toolbox->GetFilterBox().GetWindowRect(box);
        // Group rectangles are in the pane's client coordinates, so the box is brought into the
        // same system before the two are compared.
        pane->ScreenToClient(box);
        heights[n] = box.Height();
        // The box heads the pane; the groups start below it.
        EXPECT_EQ(box.top, 0);
        EXPECT_GE(toolbox->GetGroup(0)->m_rect.top, box.bottom);
        // The minimum is 26 pixels scaled, less one for rounding: at 144 DPI 26 becomes 39, and 38
        // is still accepted.
        EXPECT_GE(box.Height(), globalUtils.ScaleIntForWindow(20 + 6, pane->GetSafeHwnd()) - 1);
        pane->DestroyWindow();
        frame->DestroyWindow();
    }
    EXPECT_GT(heights[1], heights[0]);
    // The scaled desktops are gone by now. The global data and the frame are made again, so that
    // the fixture ends in the state in which it began.
    KTRebuildGlobalDataForTest();
    SetUp();
}

TEST_F(KTToolBoxTest, KeysMoveTheSelectionOverToolsAndCaptions)
{
    MakeToolBox();
    CKTToolBoxPage* first = AddPage("First", 2);
    CKTToolBoxPage* second = AddPage("Second", 3);
    second->EnableTool(2, FALSE);
    // The disabled third tool is shown and can thus be selected, which the End step and the first
    // Enter rely on.
    second->SetShowDisabledTools(TRUE);
    toolbox->AdjustToolboxLayout();
    pane->SetFocus();
    // The expected state after one key. Either a tool is selected or a caption is focused, so one
    // of page and caption is always unset.
    struct Step {
        UINT key;
        bool ctrl;
        CKTToolBoxPage* page;  // the page with the selected tool, null: a caption
        int tool;
        int caption;  // the focused caption's group, -1 none
    };
    // The steps build on each other, so their order matters. Down passes through caption 0, both
    // tools of First, caption 1 and the first tool of Second, and Up goes back the same way.
    // Ctrl+Down leaps from the last tool of First to the first tool of Second, past the caption.
    // End and Home stay within the page, and End takes the disabled tool 2 as well; with Ctrl they
    // go to the last and the first caption.
    const Step steps[] = {
        {VK_DOWN, false, nullptr, -1, 0},  {VK_DOWN, false, first, 0, -1},  {VK_DOWN, false, first, 1, -1},
        {VK_DOWN, false, nullptr, -1, 1},  {VK_DOWN, false, second, 0, -1}, {VK_UP, false, nullptr, -1, 1},
        {VK_UP, false, first, 1, -1},      {VK_DOWN, true, second, 0, -1},  {VK_END, false, second, 2, -1},
        {VK_HOME, false, second, 0, -1},   {VK_HOME, true, nullptr, -1, 0}, {VK_END, true, nullptr, -1, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.key) + (s.ctrl ? " ctrl" : ""));
        if (s.ctrl) CtrlKey(s.key);
        else Key(s.key);
        int tool = -1;
        EXPECT_EQ(toolbox->GetSelectedTool(tool), s.page);
        EXPECT_EQ(tool, s.tool);
        int index = -1;
        // The lookup runs only when a caption has the focus; otherwise index keeps its -1, which
        // is what the steps on a tool expect.
        if (toolbox->GetFocusedCaption() != nullptr) toolbox->GetGroupIndex(toolbox->GetFocusedCaption(), index);
        EXPECT_EQ(index, s.caption);
    }
    // Enter activates an enabled tool only.
    frame->allCommands.clear();
    // Tool 2 is disabled, so Enter on it sends nothing; the single command comes from tool 1.
    second->Select(2, TRUE);
    Key(VK_RETURN);
    second->Select(1, TRUE);
    Key(VK_RETURN);
    PumpAppUntilIdle();
    EXPECT_EQ(frame->allCommands.size(), 1u);
}

TEST_F(KTToolBoxTest, ACaptionClickClearsTheToolSelection)
{
    MakeToolBox();
    CKTToolBoxPage* page = AddPage("Tools", 2);
    AddPage("Other", 2);
    // The tool is on the first page and the click goes to the caption of the second, so the
    // selection must be cleared across the whole toolbox and not just in the clicked group.
    page->Select(1, TRUE);
    CPoint caption = toolbox->GetGroup(1)->m_rect.CenterPoint();
    pane->ClientToScreen(&caption);
    Click(caption);
    int tool = -1;
    EXPECT_EQ(toolbox->GetSelectedTool(tool), nullptr);
    EXPECT_EQ(toolbox->GetFocusedCaption(), toolbox->GetGroup(1));
}

TEST_F(KTToolBoxTest, HundredGroupsComeAndGoWhileHotFocusedAndAnimated)
{
    MakeToolBox();
    toolbox->EnableAnimation(TRUE);
    for (int round = 0; round < 100; ++round) {
        // The group of the round before has been removed, so the new page is always group 0.
        AddPage("Page", 2);
        CKTTasksPaneGroup* group = toolbox->GetGroup(0);
        CPoint caption = group->m_rect.CenterPoint();
        pane->ClientToScreen(&caption);
        // The pointer over the caption makes the group hot, and the toggle below runs with
        // animation on, so the group is removed while the toolbox still has reasons to refer to
        // it.
        taskspanetest::MoveTo(caption);
        toolbox->ToggleGroup(group, FALSE);
        // A fatal check, as the next round would find the old group at index 0 if the removal
        // failed.
        ASSERT_TRUE(toolbox->RemoveGroup(0));
        // Neither the focus nor the hot state may keep a pointer to the group that has just been
        // removed.
        EXPECT_EQ(toolbox->GetFocusedCaption(), nullptr);
        EXPECT_EQ(toolbox->GetHotCaption(), nullptr);
        // Time moves on and messages run after the removal, so that an animation timer left over
        // would fire now, without its group.
        marlevo::testkit::HeadlessDesktop::AdvanceTime(50);
        PumpAppUntilIdle();
    }
}

TEST_F(KTToolBoxTest, APageIsAListOfToolItemsForAccessibility)
{
    using accessibletest::Child;
    MakeToolBox();
    CKTToolBoxPage* page = AddPage("Tools", 3);
    page->EnableTool(2, FALSE);
    page->SetShowDisabledTools(TRUE);
    toolbox->AdjustToolboxLayout();
    // Gives the first item the selected and focused bits that the table expects.
    page->Select(0, FALSE);
    long count = 0;
    ASSERT_EQ(page->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    struct Case {
        // Child 0 is the page itself and the tools count from 1, so child 2 is tool index 1.
        LONG child;
        long role;
        long state;
        const char* name;
    };
    // Role 33 is a list and 34 a list item. State 0x300000 is focusable (0x100000) with selectable
    // (0x200000), 0x6 is selected with focused, and 0x1 is unavailable, for the disabled tool.
    const Case cases[] = {{0, 33, 0, "Tools"},
                          {1, 34, 0x300000 | 0x6, "Tools 1"},
                          {2, 34, 0x300000, "Tools 2"},
                          {3, 34, 0x300000 | 0x1, "Tools 3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        VARIANT role{}, state{};
        ASSERT_EQ(page->get_accRole(Child(c.child), &role), S_OK);
        EXPECT_EQ(role.lVal, c.role);
        ASSERT_EQ(page->get_accState(Child(c.child), &state), S_OK);
        EXPECT_EQ(state.lVal, c.state);
        BSTR name = nullptr;
        page->get_accName(Child(c.child), &name);
        EXPECT_EQ(accessibletest::Text(name), c.name);
    }
    page->ShowPage(FALSE);
    VARIANT hidden{};
    page->get_accState(Child(0), &hidden);
    // Invisible (0x8000) together with offscreen (0x10000).
    EXPECT_EQ(hidden.lVal, 0x18000);
    // Shown again because the hit test below needs a visible page.
    page->ShowPage(TRUE);
    // Hit testing and the default action name and activate the tool.
    const CPoint point = ToolPoint(page, 1);
    VARIANT hit{};
    ASSERT_EQ(page->accHitTest(point.x, point.y, &hit), S_OK);
    EXPECT_EQ(hit.lVal, 2);
    EXPECT_EQ(page->accDoDefaultAction(Child(2)), S_OK);
    // The default action posts its command just as a click does, so it is pumped before it is
    // counted.
    PumpAppUntilIdle();
    EXPECT_EQ(page->GetSelected(), 1);
    EXPECT_EQ(frame->allCommands.size(), 1u);
}

TEST_F(KTToolBoxTest, GoldenListGridFilterAndNothingFound)
{
    MakeToolBox(180, 300);
    AddPage("Shapes", 4);
    AddPage("Icons", 7, CKTToolBoxPage::kGrid);
    PixelCanvas both(180, -300);
    CaptureFromScreen(both);
    EXPECT_TRUE(taskspanetest::MatchesTasksGolden(both, "toolbox_list_grid_96"));
    toolbox->ShowFilterBox(TRUE);
    // The text goes in through the box and not through SetFilter, so the picture has both the
    // typed text and the narrowed page.
    toolbox->GetFilterBox().SetWindowText("shapes 2");
    PixelCanvas filtered(180, -300);
    CaptureFromScreen(filtered);
    EXPECT_TRUE(taskspanetest::MatchesTasksGolden(filtered, "toolbox_filtered_96"));
    toolbox->SetNothingFoundText("No tools match the filter");
    toolbox->GetFilterBox().SetWindowText("zzz");
    PixelCanvas nothing(180, -300);
    CaptureFromScreen(nothing);
    EXPECT_TRUE(taskspanetest::MatchesTasksGolden(nothing, "toolbox_nothing_found_96"));
}

// The tool box in the three styles of the 2012 studio look, a tool of the
// second page selected: the labels take the look's text colour on the dark
// background too.
TEST_F(KTToolBoxTest, GoldenInThe2012StudioLook)
{
    struct Case {
        CKTVisualManagerVS2012::VS2012Style style;
        const char* name;
    };
    const Case cases[] = {{CKTVisualManagerVS2012::VS2012_Light, "toolbox_vs2012_light_96"},
                          {CKTVisualManagerVS2012::VS2012_Dark, "toolbox_vs2012_dark_96"},
                          {CKTVisualManagerVS2012::VS2012_Blue, "toolbox_vs2012_blue_96"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The style is static and shared by the whole process. It is set before the manager
        // becomes the default and before the pane is made, so that the first drawing has it.
        CKTVisualManagerVS2012::m_Style = c.style;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        MakeToolBox(180, 300);
        AddPage("Shapes", 4);
        CKTToolBoxPage* icons = AddPage("Icons", 7, CKTToolBoxPage::kGrid);
        Click(ToolPoint(icons, 2));
        PixelCanvas canvas(180, -300);
        CaptureFromScreen(canvas);
        EXPECT_TRUE(taskspanetest::MatchesTasksGolden(canvas, c.name));
        // The window goes before the next round replaces the toolbox object.
        pane->DestroyWindow();
    }
    // Both settings are global; left as they are, they would change how later tests are drawn.
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

// On the dark background the nothing-found text takes the look's text colour
// as the tool labels do, never the system's dark button text.
TEST_F(KTToolBoxTest, TheNothingFoundTextIsLightInTheDarkStyle)
{
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Dark;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
    MakeToolBox(180, 300);
    AddPage("Shapes", 4);
    toolbox->ShowFilterBox(TRUE);
    toolbox->SetNothingFoundText("No tools match the filter");
    toolbox->GetFilterBox().SetWindowText("zzz");
    PixelCanvas canvas(180, -300);
    CaptureFromScreen(canvas);
    // Checks the colour the look hands out; the pixel counts below check that the text is really
    // drawn in it.
    EXPECT_EQ(CKTVisualManager::Current()->GetTextColorForWindow(toolbox), RGB(241, 241, 241));
    // Below the filter box (an edit with its own colours).
    CRect filter;
    toolbox->GetFilterBox().GetWindowRect(filter);
    toolbox->ScreenToClient(filter);
    // The bottom of a rectangle is already the first row outside it; one row more keeps clear of
    // the edge of the box.
    const int below = filter.bottom + 1;
    auto countBelow = [&](COLORREF color) {
        int n = 0;
        for (int y = below; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) n += canvas.rgb(x, y) == marlevo::testkit::PixelOf(color);
        return n;
    };
    // A threshold and not an exact number, as the pixels in the pure text colour depend on how the
    // glyphs are drawn.
    EXPECT_GT(countBelow(RGB(241, 241, 241)), 20);
    EXPECT_EQ(countBelow(globalData.clrBtnText), 0);
    pane->DestroyWindow();
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

// A right click on a caption clears the tool selection, focuses the caption
// and offers the menu with its page; from the keyboard the selected page and
// tool are offered.
TEST_F(KTToolBoxTest, TheContextMenuOfThePaneOffersTheCaptionsPageOrTheSelectedTool)
{
    // Takes the place of MakeToolBox in order to use the recording class. With toolbox and owned
    // set, the fixture's helpers work as usual, while box gives access to the offers.
    auto* box = new MenuToolBoxEx;
    toolbox = box;
    owned.reset(toolbox);
    MakePane(200, 400, toolbox);
    CKTToolBoxPage* first = AddPage("First", 2);
    CKTToolBoxPage* second = AddPage("Second", 3);
    second->SetSelected(2);
    const auto send = [&](CPoint point) {
        toolbox->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(toolbox->GetSafeHwnd()),
                             MAKELPARAM(point.x, point.y));
    };
    // Windows sends the point (-1, -1) when the menu is asked for from the keyboard. MAKELPARAM
    // cuts each -1 to 0xFFFF, which reads as -1 again when taken as a signed word.
    send(CPoint(-1, -1));
    ASSERT_EQ(box->offers.size(), 1u);
    EXPECT_EQ(box->offers[0].page, second);
    EXPECT_EQ(box->offers[0].tool, 2);

    send(ScreenPoint(toolbox->GetGroup(0)->m_rect.CenterPoint()));
    ASSERT_EQ(box->offers.size(), 2u);
    EXPECT_EQ(box->offers[1].page, first);
    // The point is on a caption, so there is a page but no tool.
    EXPECT_EQ(box->offers[1].tool, -1);
    EXPECT_EQ(second->GetSelected(), -1) << "the tool selection is cleared";
    EXPECT_EQ(toolbox->GetFocusedCaption(), toolbox->GetGroup(0));
    send(CPoint(600, 470));
    EXPECT_EQ(box->offers.size(), 2u) << "a point outside the pane is not offered";
}

// A strip loaded from the resources is scaled to the page's DPI, at loading
// and again when the DPI changes.
TEST_F(KTToolBoxTest, ALoadedStripFollowsTheDpi)
{
    outlooktest::PaneResources resources;
    MakeToolBox();
    CKTToolBoxPage* page = AddPage("Shapes", 2);
    ASSERT_TRUE(page->LoadImages(IDB_PANES_BACK_BITMAP));
    EXPECT_EQ(page->GetImageSize(), CSize(16, 16));
    {
        // At 144 DPI the scale is 1.5, which turns the 16 pixel images into 24. The block ends the
        // scaled desktop again.
        marlevo::testkit::HeadlessDesktop bigger(640, 480, 144);
        KTRebuildGlobalDataForTest();
        // The global data is rebuilt first, because the page works out its new sizes while it
        // handles this message.
        page->SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
        EXPECT_EQ(page->GetImageSize(), CSize(24, 24));
        ASSERT_TRUE(page->LoadImages(IDB_PANES_BACK_BITMAP));
        EXPECT_EQ(page->GetImageSize(), CSize(24, 24)) << "loaded at 144 DPI";
        // A row is as high as the taller of image and text, plus one unit; Unit() is read inside
        // the block, so it is scaled as well.
        EXPECT_EQ(page->GetRowHeight(), std::max(24, globalUtils.GetTextHeight(page->GetSafeHwnd())) + Unit());
    }
    KTRebuildGlobalDataForTest();
    page->SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
    // Exactly 16 again: going up and back down must not leave a rounding error in the size.
    EXPECT_EQ(page->GetImageSize(), CSize(16, 16));
}

// A DPI change makes the filter font and box again for the new DPI.
TEST_F(KTToolBoxTest, ADpiChangeMakesTheFilterBoxAgain)
{
    MakeToolBox();
    toolbox->ShowFilterBox(TRUE);
    AddPage("Shapes", 2);
    const auto boxHeight = [&] {
        CRect box;
        toolbox->GetFilterBox().GetWindowRect(box);
        return box.Height();
    };
    const int before = boxHeight();
    {
        marlevo::testkit::HeadlessDesktop bigger(640, 480, 144);
        KTRebuildGlobalDataForTest();
        toolbox->SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
        EXPECT_GT(boxHeight(), before);
        // The box starts at the top of the pane, so its height is also its bottom edge; one pixel
        // is allowed for rounding.
        EXPECT_GE(toolbox->GetGroup(0)->m_rect.top, boxHeight() - 1) << "the groups start below the box";
    }
    KTRebuildGlobalDataForTest();
}

TEST_F(KTToolBoxTest, TheToolboxCountsItsGroupsFilterBoxAndScrollBarAsChildren)
{
    MakeToolBox();
    AddPage("Shapes", 3);
    AddPage("Lines", 2);
    long count = 0;
    ASSERT_EQ(toolbox->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3) << "two groups and the scroll bar";
    toolbox->ShowFilterBox(TRUE);
    ASSERT_EQ(toolbox->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 4) << "and the filter box";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT state{};
    ASSERT_EQ(toolbox->get_accState(self, &state), S_OK);
    // 0x100000 is the focusable state bit.
    EXPECT_EQ(state.lVal, 0x100000) << "focusable while visible";
    toolbox->ShowWindow(SW_HIDE);
    ASSERT_EQ(toolbox->get_accState(self, &state), S_OK);
    // 0x8000 is the invisible bit; the focusable bit is gone with it.
    EXPECT_EQ(state.lVal, 0x8000) << "invisible while hidden";
}


// The Outlook-style toolbox: pages as the inner bar's pages, rows scrolled by
// the wheel, pan and the bar's arrows, which follow the rows above and below.
// A right click on a page of the Outlook-style toolbox selects the tool
// under it without a command and offers the menu to the toolbox with the
// page and the tool; a keyboard menu on the bar is offered with no page.
TEST_F(KTToolBoxTest, TheOutlookStyleToolboxIsOfferedTheContextMenuOfItsPagesAndBar)
{
    auto box = std::make_unique<MenuToolBox>();
    ASSERT_TRUE(box->CreatePane("Toolbox", frame, CRect(0, 0, 180, 200), FALSE, 0xE910, WS_CHILD | WS_VISIBLE));
    box->SetWindowPos(nullptr, 0, 0, 180, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    CKTToolBoxPage* shapes = box->AddToolsPage("Shapes");
    ASSERT_NE(shapes, nullptr);
    for (int n = 0; n < 3; ++n) shapes->AddTool(("Shape " + std::to_string(n + 1)).c_str(), n);
    // The tools were added directly and not through AddPage, so the page has to be laid out here
    // before a tool's rectangle can be used.
    shapes->AdjustLayout();
    PumpAppUntilIdle();
    // Anything sent while the toolbox was being set up is dropped, so that the check for no
    // command speaks of the menu alone.
    frame->allCommands.clear();

    // The argument counts from 1 here: 2 gives the tool that is then offered and selected as index
    // 1.
    CRect tool = shapes->GetToolByIndex(2)->m_rect;
    shapes->ClientToScreen(tool);
    shapes->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(shapes->GetSafeHwnd()),
                        MAKELPARAM(tool.CenterPoint().x, tool.CenterPoint().y));
    ASSERT_EQ(box->offers.size(), 1u);
    EXPECT_EQ(box->offers[0].page, shapes);
    EXPECT_EQ(box->offers[0].tool, 1);
    EXPECT_EQ(box->offers[0].point, tool.CenterPoint());
    EXPECT_EQ(shapes->GetSelected(), 1);
    PumpAppUntilIdle();
    EXPECT_TRUE(frame->allCommands.empty()) << "the menu's tool is selected, not used";

    // Coordinates of -1 mean the keyboard, and the bar has no tool of its own to offer, so the
    // page is null and the tool -1.
    box->GetBar().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box->GetBar().GetSafeHwnd()), MAKELPARAM(-1, -1));
    ASSERT_EQ(box->offers.size(), 2u);
    EXPECT_EQ(box->offers[1].page, nullptr);
    EXPECT_EQ(box->offers[1].tool, -1);
    box->GetBar().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box->GetBar().GetSafeHwnd()),
                              MAKELPARAM(600, 450));
    EXPECT_EQ(box->offers.size(), 2u) << "a point outside the bar is not the toolbox's";
    // The window is destroyed while the object is still whole; the unique_ptr frees the object
    // only at the end of the scope.
    box->DestroyWindow();
}

TEST_F(KTToolBoxTest, TheOutlookStyleToolboxScrollsItsActivePageByRows)
{
    auto box = std::make_unique<CKTToolBox>();
    ASSERT_TRUE(box->CreatePane("Toolbox", frame, CRect(0, 0, 180, 200), FALSE, 0xE910, WS_CHILD | WS_VISIBLE));
    box->SetWindowPos(nullptr, 0, 0, 180, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    CKTToolBoxPage* shapes = box->AddToolsPage("Shapes");
    ASSERT_NE(shapes, nullptr);
    ASSERT_NE(box->AddToolsPage("Lines"), nullptr);
    // Thirty rows cannot fit into a height of 200, so there is something to scroll.
    for (int n = 0; n < 30; ++n) shapes->AddTool(("Shape " + std::to_string(n + 1)).c_str(), n % 4);
    shapes->AdjustLayout();
    PumpAppUntilIdle();
    ASSERT_EQ(box->GetActivePageIndex(), 0);
    CKTOutlookWnd& tabs = *box->GetBar().GetOutlookWnd();
    // Whether the up and the down arrow are enabled, in that order. They are read anew at each
    // call, as every scroll may change them.
    const auto arrows = [&] {
        return std::make_pair(BOOL(tabs.ScrollUpArrow().IsWindowEnabled()), BOOL(tabs.ScrollDownArrow().IsWindowEnabled()));
    };
    ASSERT_GT(shapes->GetRowsBelow(), 0);
    EXPECT_EQ(arrows(), std::make_pair(FALSE, TRUE)) << "rows below only";

    const int row = shapes->GetRowHeight();
    // The page takes the delta as pixels: a row's height moves it by one row, so twice that moves
    // it by two.
    shapes->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, short(-2 * row)), 0);
    EXPECT_EQ(shapes->GetRowsScrolled(), 2) << "two rows by the wheel";
    EXPECT_EQ(arrows(), std::make_pair(TRUE, TRUE));
    SIZE over{};
    // Only whole rows count. With a row of 20 the finger moves down by 30, which is one row back
    // and a remainder that does not scroll: from 2 to 1.
    shapes->OnGesturePan(POINT{10, 100}, POINT{10, 100 + row + row / 2}, over);
    EXPECT_EQ(shapes->GetRowsScrolled(), 1) << "a finger down by one and a half rows: one row back";
    // The argument is the arrow: 0 scrolls one row up and 1 one row down.
    box->GetBar().ScrollActivePage(0);
    EXPECT_EQ(shapes->GetRowsScrolled(), 0) << "the up arrow";
    EXPECT_EQ(arrows(), std::make_pair(FALSE, TRUE));
    box->GetBar().ScrollActivePage(0);
    EXPECT_EQ(shapes->GetRowsScrolled(), 0) << "nothing above the first row";
    // More steps than there are rows, so the end is certainly reached; the surplus ones must stop
    // there and not run past it.
    for (int n = 0; n < 40; ++n) box->GetBar().ScrollActivePage(1);
    EXPECT_EQ(shapes->GetRowsBelow(), 0);
    EXPECT_EQ(arrows(), std::make_pair(TRUE, FALSE)) << "rows above only at the end";

    // A click on an enabled tool tells the owner the toolbox's id and window.
    frame->allCommands.clear();
    // A list has one tool in each row, so the number of rows scrolled away is also the index of
    // the first visible tool.
    shapes->SetSelected(shapes->GetRowsScrolled());
    PumpAppUntilIdle();
    ASSERT_EQ(frame->allCommands.size(), 1u);
    EXPECT_EQ(LOWORD(frame->allCommands[0].first), 0xE910);
    EXPECT_EQ(frame->allCommands[0].second, reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
    long count = 0;
    ASSERT_EQ(box->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2) << "one child per page";
    CRect pageRect;
    shapes->GetWindowRect(pageRect);
    VARIANT hit{};
    ASSERT_EQ(box->accHitTest(pageRect.CenterPoint().x, pageRect.CenterPoint().y, &hit), S_OK);
    ASSERT_EQ(hit.vt, VT_DISPATCH) << "the page under the point answers for itself";
    // An interface pointer returned in a VARIANT carries a reference that the caller has to
    // release.
    hit.pdispVal->Release();
    EXPECT_EQ(box->SendMessage(VIVI_ONGETGESTURECONFIG, 0, 0), 1) << "the toolbox keeps its own gestures";
    // The page's tooltip: one tool per tool button, lying over the shown ones.
    CToolTipCtrl* tips = shapes->GetToolTip();
    ASSERT_NE(tips, nullptr);
    // All thirty are registered, including those scrolled out of view.
    EXPECT_EQ(tips->GetToolCount(), 30);
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = tips->GetSafeHwnd();
    // The tooltip ids count from 1, as the fifth tool's text for id 5 shows.
    info.hdr.idFrom = 5;
    info.hdr.code = TTN_GETDISPINFOA;
    shapes->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, "Shape 5");
    box->DestroyWindow();
}

}  // namespace kt_tool_box_test
