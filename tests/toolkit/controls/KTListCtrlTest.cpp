// The themed list control: header clicks sorting through CompareItems
// (the direction cycle, Shift adding a column only with multiple sort, the
// base comparison still moving the mark, INT_MIN answers in descending
// order), the themed selection across the row only with full-row select,
// the sorted-column band, an owner's state images kept, the check boxes
// rebuilt after a DPI change, a cell font restored after its cell, the
// in-place tooltip over cut-off labels only, and a golden report list.
#include <gtest/gtest.h>

#include <afx.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/RecordingCanvas.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTListCtrl.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace listctrltest {
namespace {

using controls_test::Stage;
using marlevo::testkit::PumpUntilIdle;

constexpr COLORREF kSelectedBack = RGB(0x30, 0x60, 0xC0);
constexpr COLORREF kSelectedText = RGB(0xFF, 0xFF, 0xF0);
// Leeway for the golden picture alone; the tests that read single pixels compare exact colours.
constexpr int kListGoldenTolerance = 2;

// A look that answers the list's themed selection colours (the base look has none).
class SelectionLook : public CKTVisualManager {
public:
    COLORREF GetShellItemTextColor(CWnd*) override { return kSelectedBack; }
    COLORREF GetShellItemBackColor(CWnd*) override { return kSelectedText; }
};

// A COLORREF holds red in its lowest byte, while the pictures' pixels hold it in the highest of
// the three. RGB(0x30, 0x60, 0xC0) becomes 0x3060C0, which can be compared with a pixel directly.
uint32_t Rgb(COLORREF color) { return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color); }

// A list of numbered rows that sorts by its item data, optionally answering
// only the extremes of int, and gives row 1's second cell a font of its own.
class NumberList : public CKTListCtrl {
public:
    // Ignores the column, so a sort by any column orders the rows by their item data. With
    // `ordered` off it answers 0 for each pair, which leaves a sort nothing to move. Equal values
    // are settled before the extremes, as INT_MAX for two equal rows would contradict itself. The
    // plain difference is enough for the small values used here.
    int CompareItems(LPARAM data1, LPARAM data2, int) override
    {
        if (!ordered) return 0;
        if (data1 == data2) return 0;
        if (extremes) return data1 < data2 ? INT_MIN : INT_MAX;
        return static_cast<int>(data1 - data2);
    }
    HFONT OnGetCellFont(int item, int subItem, DWORD_PTR) override
    {
        // A null answer means that the cell has no font of its own. The font belongs to the test,
        // which must keep it alive while the list paints.
        if (item == 1 && subItem == 1 && cellFont != nullptr) return cellFont;
        return nullptr;
    }
    std::vector<LPARAM> Order()
    {
        // The item data travels with its row, so reading it from top to bottom shows the present
        // order whatever the cells say.
        std::vector<LPARAM> order;
        for (int i = 0; i < GetItemCount(); ++i) order.push_back(static_cast<LPARAM>(GetItemData(i)));
        return order;
    }
    bool ordered = true;
    bool extremes = false;
    HFONT cellFont = nullptr;
};

class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKTVisualManager::DestroyCurrent();
        new SelectionLook;
    }
    void TearDown() override
    {
        // The list goes first, while the look it draws with still exists. Resetting the input
        // afterwards keeps injected keys and buttons from reaching into the next test.
        list.reset();
        marlevo::user::ResetInputState();
        CKTVisualManager::DestroyCurrent();
    }
    // Makes the list that the tests share and replaces the one before it, so an earlier reference
    // is no longer valid. The default style keeps the selection visible without the focus, which
    // the pixel checks rely on.
    NumberList& Make(Stage& stage, DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS, DWORD exStyle = 0)
    {
        list = std::make_unique<NumberList>();
        list->m_bVisualManagerStyle = TRUE;
        EXPECT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | style, stage.ScaledRect(10, 10, 330, 170), &stage.Parent(), 5));
        if (exStyle != 0) list->SetExtendedStyle(exStyle);
        list->InsertColumn(0, "Service", LVCFMT_LEFT, stage.Scaled(110));
        list->InsertColumn(1, "Bitrate", LVCFMT_RIGHT, stage.Scaled(90));
        list->InsertColumn(2, "PID", LVCFMT_LEFT, stage.Scaled(70));
        const char* names[] = {"Channel three", "Channel one", "Channel four", "Channel two"};
        // The values differ from the row order, so sorting in either direction moves rows. They
        // also make the cell texts: row 1 has the value 1, which gives "1500" in the second column
        // and 256 + 1 = 257 in the third.
        const int data[] = {3, 1, 4, 2};
        for (int i = 0; i < 4; ++i) {
            list->InsertItem(i, names[i]);
            list->SetItemData(i, data[i]);
            list->SetItemText(i, 1, std::to_string(data[i] * 1500).c_str());
            list->SetItemText(i, 2, std::to_string(0x100 + data[i]).c_str());
        }
        PumpUntilIdle();
        return *list;
    }
    // Clicks a column's header, a little off the last click so that two
    // clicks in a row stay two clicks.
    void ClickHeader(int column, bool shift = false)
    {
        CRect item;
        list->GetHeaderCtrl().GetItemRect(column, item);
        list->GetHeaderCtrl().ClientToScreen(item);
        m_nudge = m_nudge == 0 ? 12 : 0;
        // Shift is released only after the click has been handled, because the header's handler
        // has to find the key still down.
        if (shift) marlevo::user::InjectKey(VK_SHIFT, true);
        marlevo::testkit::ClickAt(CPoint(item.left + 10 + m_nudge, item.CenterPoint().y));
        PumpUntilIdle();
        if (shift) marlevo::user::InjectKey(VK_SHIFT, false);
        PumpUntilIdle();
    }
    // Moves the pointer off the item's label and back onto it, as the
    // list's pre-translation sees mouse moves.
    void HoverOverLabel(int item)
    {
        CRect label;
        list->GetSubItemRect(item, 0, LVIR_LABEL, label);
        // A point 40 pixels below the label. Leaving first makes the next move count as a new
        // arrival; without it a repeated hover over the same label could pass as no change.
        const CPoint away(label.left + 60, label.bottom + 40);
        MSG leave{list->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(away.x, away.y), 0, {}};
        list->PreTranslateMessage(&leave);
        const CPoint at(label.left + 20, label.CenterPoint().y);
        MSG move{list->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y), 0, {}};
        list->PreTranslateMessage(&move);
    }
    uint32_t CellPixel(int item, int subItem)
    {
        // Repaints at once, so the picture shows the state just set and not an older one. The
        // pixel is taken close to the cell's corner, where the background shows and not the text.
        list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        CRect cell;
        list->GetSubItemRect(item, subItem, LVIR_LABEL, cell);
        return controls_test::ScreenOf(*list, true)->rgb(cell.left + 3, cell.top + 2);
    }
    std::unique_ptr<NumberList> list;
    int m_nudge = 0;
};

TEST_F(ListCtrlTest, HeaderClicksCycleUnsortedAscendingDescendingAscending)
{
    Stage stage(96, 360, 200);
    NumberList& made = Make(stage);
    EXPECT_EQ(made.GetHeaderCtrl().GetSortDirection(0), 0);
    struct Step {
        int direction;
        std::vector<LPARAM> order;
    };
    // Three clicks on the same header: ascending, descending, ascending again. After the first
    // click the column does not return to the unsorted state.
    const Step steps[] = {{1, {1, 2, 3, 4}}, {-1, {4, 3, 2, 1}}, {1, {1, 2, 3, 4}}};
    for (const Step& step : steps) {
        ClickHeader(0);
        EXPECT_EQ(made.GetHeaderCtrl().GetSortDirection(0), step.direction);
        EXPECT_EQ(made.Order(), step.order);
    }
}

TEST_F(ListCtrlTest, ShiftAddsAColumnOnlyWithMultipleSort)
{
    for (BOOL multiple : {FALSE, TRUE}) {
        SCOPED_TRACE(multiple);
        Stage stage(96, 360, 200);
        NumberList& made = Make(stage);
        made.GetHeaderCtrl().EnableMultipleSort(multiple);
        ClickHeader(0);
        // Without multiple sort, Shift makes no difference: column 2 takes over the mark and
        // column 0 loses it. With it, both columns are marked as ascending.
        ClickHeader(2, true);
        EXPECT_EQ(made.GetHeaderCtrl().GetSortDirection(2), 1);
        EXPECT_EQ(made.GetHeaderCtrl().GetSortDirection(0), multiple ? 1 : 0);
    }
}

TEST_F(ListCtrlTest, TheBaseComparisonLeavesTheOrderButMovesTheMark)
{
    Stage stage(96, 360, 200);
    NumberList& made = Make(stage);
    // Each comparison now answers 0. The header mark must still turn from ascending to descending
    // with the clicks, while the rows keep their first order.
    made.ordered = false;
    const auto before = made.Order();
    ClickHeader(1);
    EXPECT_EQ(made.GetHeaderCtrl().GetSortDirection(1), 1);
    ClickHeader(1);
    EXPECT_EQ(made.GetHeaderCtrl().GetSortDirection(1), -1);
    EXPECT_EQ(made.Order(), before);
}

TEST_F(ListCtrlTest, DescendingTurnsTheSignOfAnIntMinAnswer)
{
    Stage stage(96, 360, 200);
    NumberList& made = Make(stage);
    // INT_MIN has no positive counterpart, so negating it overflows and cannot be relied on to
    // reverse a comparison. A descending sort has to go by the sign of the answer. The rows start
    // as 3, 1, 4, 2, and the descending sort comes first, so it cannot profit from an earlier one.
    made.extremes = true;
    made.Sort(0, FALSE);
    EXPECT_EQ(made.Order(), (std::vector<LPARAM>{4, 3, 2, 1}));
    made.Sort(0, TRUE);
    EXPECT_EQ(made.Order(), (std::vector<LPARAM>{1, 2, 3, 4}));
}

TEST_F(ListCtrlTest, ThemedSelectionSpansTheRowOnlyWithFullRowSelect)
{
    struct Case {
        const char* why;
        DWORD exStyle;
        bool secondCellThemed;
    };
    const Case cases[] = {
        {"plain report: the first cell only", 0, false},
        {"full-row select: every cell", LVS_EX_FULLROWSELECT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Stage stage(96, 360, 200);
        NumberList& made = Make(stage, LVS_REPORT | LVS_SHOWSELALWAYS, c.exStyle);
        made.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(CellPixel(1, 0), Rgb(kSelectedBack));
        // Compares a comparison: the second cell must have the themed colour exactly when the case
        // says so. The unselected row below serves as a check that the colour does not spread.
        EXPECT_EQ(CellPixel(1, 1) == Rgb(kSelectedBack), c.secondCellThemed);
        EXPECT_EQ(CellPixel(2, 0), Rgb(made.GetBkColor()));
    }
}

TEST_F(ListCtrlTest, TheSortedColumnGetsItsBandWhenMarked)
{
    Stage stage(96, 360, 200);
    NumberList& made = Make(stage);
    made.Sort(1, TRUE);
    // Sorting alone paints no band; it appears once marking is switched on. The later check that
    // the two colours differ keeps this one from passing by accident.
    EXPECT_EQ(CellPixel(0, 1), Rgb(made.GetBkColor()));
    made.EnableMarkSortedColumn(TRUE);
    EXPECT_EQ(CellPixel(0, 1), Rgb(made.GetSortColor()));
    EXPECT_NE(made.GetSortColor(), made.GetBkColor());
    EXPECT_EQ(CellPixel(0, 2), Rgb(made.GetBkColor()));
}

// Erasing lays the band down the sorted column over the background,
// whether the look or the list view erased it.
TEST_F(ListCtrlTest, ErasingLaysTheBandOverTheBackgroundInAndOutsideTheLookMode)
{
    for (const BOOL lookMode : {TRUE, FALSE}) {
        SCOPED_TRACE(lookMode ? "look mode" : "plain");
        Stage stage(96, 360, 200);
        NumberList& made = Make(stage);
        made.SendMessage(VIVI_ONSETCONTROLVMMODE, lookMode);
        made.Sort(1, TRUE);
        made.EnableMarkSortedColumn(TRUE);
        CRect client, sorted, other;
        made.GetClientRect(client);
        made.GetSubItemRect(0, 1, LVIR_LABEL, sorted);
        made.GetSubItemRect(0, 2, LVIR_LABEL, other);
        CBitmap bitmap;
        CDC dc;
        // The bitmap is filled with a colour that stands apart from the list's own, so a place
        // that the erasing missed could not pass for the band.
        ASSERT_TRUE(bitmap.Attach(controls_test::MakeSolidBitmap(client.Width(), client.Height(), 0x00FF00FFu)));
        dc.CreateCompatibleDC(nullptr);
        CBitmap* previous = dc.SelectObject(&bitmap);
        EXPECT_NE(made.SendMessage(WM_ERASEBKGND, WPARAM(dc.GetSafeHdc())), 0);
        // A row of pixels near the bottom, below the four entries. The band must run down the
        // whole client area there, and not just behind the cells.
        const int y = client.bottom - 2;
        EXPECT_EQ(Rgb(dc.GetPixel(sorted.CenterPoint().x, y)), Rgb(made.GetSortColor()));
        EXPECT_EQ(Rgb(dc.GetPixel(sorted.CenterPoint().x, client.top + 1)), Rgb(made.GetSortColor()));
        EXPECT_NE(Rgb(dc.GetPixel(other.CenterPoint().x, y)), Rgb(made.GetSortColor()));
        // The bitmap is taken out of the device context before both are destroyed, since a
        // selected bitmap cannot be deleted properly.
        dc.SelectObject(previous);
    }
}

TEST_F(ListCtrlTest, OwnersStateImagesAreNeverReplacedAndOwnCheckBoxesFollowTheDpi)
{
    {
    Stage stage(96, 360, 200);
    NumberList& made = Make(stage, LVS_REPORT, LVS_EX_CHECKBOXES);
    CImageList own;
    ASSERT_TRUE(own.Create(12, 12, ILC_COLOR32, 3, 0));
    // The owner's images are set before the first painting. The repaint then gives the control its
    // chance to put in its own check boxes, and it must leave these in place.
    made.SetImageList(&own, LVSIL_STATE);
    made.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(made.HasCustomStateImages());
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(made.SendMessage(LVM_GETIMAGELIST, LVSIL_STATE)), own.GetSafeHandle());
    // The list belongs to the fixture and would outlive this block, while the image list and the
    // stage end with it. It is therefore destroyed first.
    list.reset();
    }
    Stage second(96, 360, 200);
    NumberList& themed = Make(second, LVS_REPORT, LVS_EX_CHECKBOXES);
    themed.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The handle from before the DPI change is kept only for comparison: afterwards there must be
    // another list of images, and the list view must be using exactly that one.
    const HIMAGELIST first = themed.GetCheckBoxImages();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(themed.SendMessage(LVM_GETIMAGELIST, LVSIL_STATE)), first);
    themed.SendMessage(WM_DPICHANGED_AFTERPARENT);
    // the list view made its own boxes again: the control's are made anew for them
    EXPECT_NE(themed.GetCheckBoxImages(), nullptr);
    EXPECT_NE(themed.GetCheckBoxImages(), first);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(themed.SendMessage(LVM_GETIMAGELIST, LVSIL_STATE)),
              themed.GetCheckBoxImages());
}

TEST_F(ListCtrlTest, ACellFontIsSelectedForItsCellAndRestoredAfter)
{
    Stage stage(96, 360, 200);
    NumberList& made = Make(stage);
    CFont bold;
    // The height of -20 serves as a mark: the recorded drawing calls are searched for it below, so
    // the list's own font must have another height.
    ASSERT_TRUE(bold.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    made.cellFont = static_cast<HFONT>(bold.GetSafeHandle());
    marlevo::testkit::RecordingCanvas canvas(400, 200);
    // Has the list draw into a canvas that records each call with its text and font height, so
    // that the order of the fonts can be checked and not just the picture.
    made.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    const auto texts = canvas.named("DrawText");
    int bigCells = 0;
    for (const auto& call : texts) {
        if (call.fontHeight == -20) {
            ++bigCells;
            EXPECT_EQ(call.text, "1500");
        }
    }
    EXPECT_EQ(bigCells, 1);
    // the cell after it draws in the list's own font again
    bool afterIsPlain = false;
    // Looks at the call that follows the marked one, so the loop stops one short of the end. If
    // the marked call were the last, the flag would stay false and the test would fail.
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i].fontHeight == -20) afterIsPlain = texts[i + 1].fontHeight != -20;
    EXPECT_TRUE(afterIsPlain);
}

TEST_F(ListCtrlTest, InplaceToolTipShowsOnlyOverCutLabelsAndHidesOnKeysButtonsAndWheel)
{
    Stage stage(96, 360, 200);
    NumberList& made = Make(stage);
    made.SetItemText(0, 0, "A service name much too long for its narrow column");
    ASSERT_TRUE(made.EnableInplaceToolTips());
    // The list view's own info and label tips must be off, or they could appear beside the
    // control's tooltip.
    EXPECT_EQ(made.GetExtendedStyle() & (LVS_EX_INFOTIP | LVS_EX_LABELTIP), 0u);
    auto hoverOver = [&](int item) { HoverOverLabel(item); };
    hoverOver(1);
    EXPECT_FALSE(made.GetToolTip().IsWindowVisible()) << "a label that fits shows no tooltip";
    hoverOver(0);
    EXPECT_TRUE(made.GetToolTip().IsWindowVisible());
    EXPECT_STREQ(made.GetToolTip().GetText(), "A service name much too long for its narrow column");

    struct Hider {
        const char* why;
        std::function<void()> act;
    };
    const Hider hiders[] = {
        {"a key", [&] {
             // Keys and buttons are seen before they are dispatched, so these messages go to
             // PreTranslateMessage, while the wheel message below goes to the window itself.
             MSG key{made.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0, 0, {}};
             made.PreTranslateMessage(&key);
         }},
        {"a button", [&] {
             MSG press{made.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), 0, {}};
             made.PreTranslateMessage(&press);
         }},
        {"the wheel", [&] { made.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0); }},
    };
    for (const Hider& hider : hiders) {
        SCOPED_TRACE(hider.why);
        // The tooltip was hidden by the case before. Passing over a label that fits and then back
        // to the cut one brings it up again for this case.
        hoverOver(1);
        hoverOver(0);
        ASSERT_TRUE(made.GetToolTip().IsWindowVisible());
        hider.act();
        EXPECT_FALSE(made.GetToolTip().IsWindowVisible());
    }
    // A capture left behind would draw the mouse input that follows to this list.
    if (CWnd::GetCapture() == &made) ::ReleaseCapture();
}

TEST_F(ListCtrlTest, TheTileViewShowsNoInplaceToolTip)
{
    Stage stage(96, 360, 200);
    NumberList& made = Make(stage);
    // Has no spaces, so the icon view cannot break it into lines, and the label is cut there as
    // well as in the narrow column.
    made.SetItemText(0, 0, "AServiceNameMuchTooLongForItsNarrowColumnAndForAnIconCell");
    ASSERT_TRUE(made.EnableInplaceToolTips());
    auto hoverOverFirst = [&] {
        HoverOverLabel(0);
        return made.GetToolTip().IsWindowVisible() != FALSE;
    };
    ASSERT_TRUE(hoverOverFirst()) << "the cut-off label shows its tooltip in the report view";
    made.ModifyStyle(0, LVS_NOLABELWRAP);
    made.SetView(LV_VIEW_ICON);
    PumpUntilIdle();
    ASSERT_TRUE(hoverOverFirst()) << "and in the large-icon layout that the tile view uses here";
    made.SetView(LV_VIEW_TILE);
    PumpUntilIdle();
    // Confirms that the switch really took place. Otherwise a missing tooltip would say nothing
    // about the tile view.
    ASSERT_EQ(made.GetView(), LV_VIEW_TILE);
    EXPECT_FALSE(made.GetToolTip().IsWindowVisible()) << "the tooltip shown before goes with the switch";
    EXPECT_FALSE(hoverOverFirst()) << "hovering the label in the tile view";
    made.SetView(LV_VIEW_DETAILS);
    PumpUntilIdle();
    EXPECT_TRUE(hoverOverFirst()) << "back in the report view the tooltip shows again";
    if (CWnd::GetCapture() == &made) ::ReleaseCapture();
}

TEST_F(ListCtrlTest, GoldenReportListWithTheSortedBandAndAThemedSelection)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 360, 200);
        NumberList& made = Make(stage, LVS_REPORT | LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT);
        made.EnableMarkSortedColumn(TRUE, FALSE);
        made.Sort(1, FALSE);
        // Selected after the sort, as the index counts rows in their new order. Descending gives
        // 4, 3, 2, 1, so row 2 is "Channel two".
        made.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        made.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
        PumpUntilIdle();
        const std::string name = dpi == 96 ? "list_report_sorted" : "list_report_sorted_144";
        auto screen = controls_test::ScreenOf(made);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kListGoldenTolerance,
                                                          name));
        // The stage ends with each pass of the loop while the list belongs to the fixture, so the
        // list is destroyed before its parent.
        list.reset();
    }
}

}  // namespace
}  // namespace listctrltest
