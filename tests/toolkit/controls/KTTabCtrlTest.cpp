// The themed tab control: with styling off it paints as the system tab
// control; the hot tab repaints exactly the two tabs it moves between and
// goes on leaving, cancel mode and a right press; the scroll arrows are
// themed after the first paint, count as no tab around them and make the
// strip repaint after a scroll; owner-drawn tabs get one record each; a
// printed control stops at the first tab that does not fit; its picture.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpUntilIdle;

// Text is antialiased; frames and fills are exact.
constexpr int kTabTolerance = 16;

// A look that paints tabs in flat colours and records which tab it filled how.
class TabTestLook : public CKTVisualManager {
public:
    // One record per FillTabCtrlBackground call, in call order, so a test can check the order of
    // the tabs as well as their states.
    struct Fill {
        int tab;
        BOOL active, hot;
    };
    std::vector<Fill> fills;
    int frames = 0;
    // The colours are all different from each other, so a pixel read from the screen can be told
    // apart as border, fill or text.
    COLORREF GetTabCtrlBorderColor(CWnd*) override { return RGB(0x20, 0x30, 0x90); }
    COLORREF GetTabCtrlBackColor(CWnd*) override { return RGB(0xF0, 0xF6, 0xFF); }
    COLORREF GetTabCtrlTextColor(CWnd*, BOOL selected, BOOL) override
    {
        return selected ? RGB(0x90, 0x10, 0x10) : RGB(0x10, 0x10, 0x40);
    }
    // The call is recorded before it paints. Active is tested before hot, so a selected tab under
    // the pointer keeps the selected fill and only its record shows that it was hot too.
    void FillTabCtrlBackground(CDC* dc, CWnd*, CRect rect, int tab, BOOL active, BOOL hot, BOOL) override
    {
        fills.push_back({tab, active, hot});
        dc->FillSolidRect(rect, active ? RGB(0xF0, 0xF6, 0xFF) : hot ? RGB(0xFF, 0xE0, 0x90) : RGB(0xD8, 0xD8, 0xE8));
    }
    // Counts the call and then leaves the drawing to the base look, so the pictures show real
    // frames in this look's border colour.
    void DrawTabCtrlFrame(CDC* dc, CWnd* tabs, CRect rect, int tab, BOOL active, BOOL hot, BOOL pressed,
                          BOOL multiRow) override
    {
        ++frames;
        CKTVisualManager::DrawTabCtrlFrame(dc, tabs, rect, tab, active, hot, pressed, multiRow);
    }
};

// A tab control that records what each paint updates and the owner-drawn tabs.
class RecordingTabs : public CKTTabCtrl {
public:
    // One region per WM_PAINT, oldest first. The pointers are owned here: Forget and the
    // destructor delete them, so a test must not keep one past either.
    std::vector<CRgn*> updates;
    // Plain copies of the structures. The device context in them belonged to the paint that made
    // them, so only the scalar fields mean anything afterwards.
    std::vector<DRAWITEMSTRUCT> drawn;
    ~RecordingTabs() override
    {
        for (CRgn* region : updates) delete region;
    }
    void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(*item); }
    // Starts a new observation: the tests call it after the setup steps, so that what they count
    // next comes from the one action under test.
    void Forget()
    {
        for (CRgn* region : updates) delete region;
        updates.clear();
        drawn.clear();
    }

protected:
    // The update region is read before the base class sees the message, because painting validates
    // the window and the region would then be empty. The FALSE asks for no erase, so reading it
    // does not disturb the paint being observed.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            auto* region = new CRgn;
            // GetUpdateRgn copies into a region that must already exist, hence the empty one made
            // first.
            region->CreateRectRgn(0, 0, 0, 0);
            ::GetUpdateRgn(GetSafeHwnd(), static_cast<HRGN>(region->GetSafeHandle()), FALSE);
            updates.push_back(region);
        }
        return CKTTabCtrl::WindowProc(message, wParam, lParam);
    }
};

// The labels count from one while the tab indexes count from zero: tab 0 reads "Stream 1".
void AddTabs(CTabCtrl& tabs, int count)
{
    for (int i = 0; i < count; ++i) {
        CString text;
        text.Format("Stream %d", i + 1);
        tabs.InsertItem(i, text);
    }
}

// Joins the rectangles into one region and compares areas, so neither their order nor an overlap
// matters. Equality is exact: one extra repainted pixel makes it false, and an empty list matches
// only an empty region.
bool RegionIs(CRgn& region, std::vector<CRect> rects)
{
    CRgn expected;
    expected.CreateRectRgn(0, 0, 0, 0);
    for (const CRect& rect : rects) {
        CRgn part;
        part.CreateRectRgnIndirect(rect);
        expected.CombineRgn(&expected, &part, RGN_OR);
    }
    return region.EqualRgn(&expected) != FALSE;
}

class TabCtrlTest : public ::testing::Test {
protected:
    // Creates the control, lets its first paints run and throws their records away, so a test
    // starts from a settled window with empty lists. The reference stays valid when more controls
    // are made, because the vector moves only the owning pointers and not the controls.
    RecordingTabs& Make(Stage& stage, CRect rect, DWORD style, int count, BOOL themed = TRUE)
    {
        auto tabs = std::make_unique<RecordingTabs>();
        // Set before Create, so the window is themed or plain from its very first message.
        tabs->m_bVisualManagerStyle = themed;
        EXPECT_TRUE(tabs->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                                 stage.ScaledRect(rect.left, rect.top, rect.right, rect.bottom), &stage.Parent(),
                                 UINT(300 + made.size())));
        tabs->SetFont(&globalUtils.GetDefaultGuiFont(tabs->GetSafeHwnd()));
        AddTabs(*tabs, count);
        made.push_back(std::move(tabs));
        // The pump has to come before Forget; the other way round the creation paints would arrive
        // later and be counted as the test's own.
        PumpUntilIdle();
        made.back()->Forget();
        return *made.back();
    }
    // Owns the controls until the fixture goes, which is after the test body. The tests that loop
    // over several stages clear it themselves, so the controls go before the Stage they sit on.
    std::vector<std::unique_ptr<RecordingTabs>> made;
};

TEST_F(TabCtrlTest, StylingOffPaintsAsTheSystemControlUntilSwitchedOn)
{
    Stage stage(96, 420, 200);
    CTabCtrl system;
    // The same size as the themed control below, 190 by 110, with the same font, labels and
    // selection, so any differing pixel can come only from the way the control paints.
    ASSERT_TRUE(system.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 120), &stage.Parent(), 200));
    system.SetFont(&globalUtils.GetDefaultGuiFont(system.GetSafeHwnd()));
    AddTabs(system, 3);
    RecordingTabs& themed = Make(stage, CRect(210, 10, 400, 120), 0, 3, FALSE);
    system.SetCurSel(1);
    themed.SetCurSel(1);
    PumpUntilIdle();
    EXPECT_EQ(controls_test::DifferingPixels(*controls_test::ScreenOf(system), *controls_test::ScreenOf(themed)), 0);
    // Switches styling on in the live window. The second comparison also shows that the first one
    // could have failed: the same two windows now differ.
    themed.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    EXPECT_GT(controls_test::DifferingPixels(*controls_test::ScreenOf(system), *controls_test::ScreenOf(themed)), 0);
    system.DestroyWindow();
}

TEST_F(TabCtrlTest, HotTabRepaintsTheTwoTabsAndClearsOnLeaveCancelAndRightPress)
{
    Stage stage(96, 420, 200);
    RecordingTabs& tabs = Make(stage, CRect(10, 10, 400, 120), 0, 3);
    CRect first, second;
    tabs.GetItemRect(0, first);
    tabs.GetItemRect(1, second);
    // This move only sets the scene. Forget then drops its paint, so the next move is the one that
    // is measured.
    tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y));
    EXPECT_EQ(tabs.GetHotTab(), 0);
    tabs.Forget();
    tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
    EXPECT_EQ(tabs.GetHotTab(), 1);
    // The test runs no pump after the move, so the paint has to happen inside the message itself,
    // and as one paint covering both tabs rather than one for each.
    ASSERT_EQ(tabs.updates.size(), 1u);
    EXPECT_TRUE(RegionIs(*tabs.updates[0], {first, second}));

    // Each of these must leave no hot tab. The loop makes the first tab hot again every round,
    // since the round before has just cleared it.
    const UINT clearing[] = {WM_MOUSELEAVE, WM_CANCELMODE, WM_RBUTTONDOWN};
    for (UINT message : clearing) {
        SCOPED_TRACE(marlevo::testkit::MessageName(message));
        tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y));
        ASSERT_EQ(tabs.GetHotTab(), 0);
        // Drops the paint that made the tab hot, so the first region recorded next belongs to the
        // clearing message.
        tabs.Forget();
        tabs.SendMessage(message, 0, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y));
        EXPECT_EQ(tabs.GetHotTab(), -1);
        ASSERT_FALSE(tabs.updates.empty());
        EXPECT_TRUE(RegionIs(*tabs.updates[0], {first}));
    }
}

TEST_F(TabCtrlTest, OverflowArrowsAreThemedKeepTabsAwayAndRepaintTheStripAfterAScroll)
{
    Stage stage(96, 420, 200);
    // Twelve tabs in a strip 220 wide cannot all fit, which is what brings up the system's scroll
    // arrows.
    RecordingTabs& tabs = Make(stage, CRect(10, 10, 230, 120), 0, 12);
    tabs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CWnd* arrows = tabs.GetDlgItem(CKTTabCtrl::kSpinId);
    ASSERT_NE(arrows, nullptr);
    // FromHandlePermanent finds only windows attached to a lasting CWnd object, so this shows that
    // the control's own spin member has taken over the arrows and not that a temporary wrapper was
    // handed out.
    EXPECT_EQ(CWnd::FromHandlePermanent(arrows->GetSafeHwnd()), &tabs.GetSpin());
    EXPECT_TRUE(tabs.GetSpin().m_bVisualManagerStyle);
    const CRect spin = tabs.GetSpinRect();
    // With an empty rectangle the positions worked out from spin.left below would prove nothing,
    // so the test stops here.
    ASSERT_FALSE(spin.IsRectEmpty());

    // Within 4 pixels of the arrows no tab is hot, whatever the height.
    CRect tab;
    tabs.GetItemRect(0, tab);
    // Shows first that this height can make a tab hot. The next move keeps the same y and changes
    // only x, so the lost hot tab is due to the arrows alone.
    tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
    EXPECT_EQ(tabs.GetHotTab(), 0);
    tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(spin.left - 3, tab.CenterPoint().y));
    EXPECT_EQ(tabs.GetHotTab(), -1);

    // No tab's frame shows in the gap before the arrows.
    const auto picture = controls_test::ScreenOf(tabs, true);
    const COLORREF frame = CKTVisualManager::Current()->GetTabCtrlBorderColor(&tabs);
    // A COLORREF keeps red in its low byte while the canvas returns red in the high one, so the
    // bytes are swapped: RGB(255, 0, 0) is 0x0000FF as a COLORREF and becomes 0xFF0000 here.
    const uint32_t frameRgb = (GetRValue(frame) << 16) | (GetGValue(frame) << 8) | GetBValue(frame);
    for (int y = tabs.GetStripRect().top; y < tabs.GetStripRect().bottom; ++y) {
        // Checks the four columns just left of the arrows over the full height of the strip, and
        // names the pixel on failure.
        for (int x = spin.left - 4; x < spin.left; ++x) EXPECT_NE(picture->rgb(x, y), frameRgb) << x << "," << y;
    }

    // A scroll step: the strip repaints once the system has moved the tabs.
    tabs.Forget();
    // Built by hand in the form the arrows send to their parent before the position changes. The
    // control must answer 0, because any other answer to UDN_DELTAPOS forbids the step.
    NMUPDOWN step{};
    step.hdr.hwndFrom = arrows->GetSafeHwnd();
    step.hdr.idFrom = CKTTabCtrl::kSpinId;
    step.hdr.code = UDN_DELTAPOS;
    step.iDelta = 1;
    EXPECT_EQ(tabs.SendMessage(WM_NOTIFY, CKTTabCtrl::kSpinId, reinterpret_cast<LPARAM>(&step)), 0);
    // The notification comes before the scroll, so the repaint can only be looked for after the
    // pump has let later work run.
    PumpUntilIdle();
    ASSERT_FALSE(tabs.updates.empty());
    CRect box;
    // Only the bounding box of the last paint is compared, so earlier paints, or a region that is
    // not a plain rectangle, do not fail the check.
    tabs.updates.back()->GetRgnBox(box);
    EXPECT_EQ(box, tabs.GetStripRect());
}

TEST_F(TabCtrlTest, OwnerDrawnTabsGetOneRecordEachAndPrintingStopsAtTheEdge)
{
    Stage stage(96, 420, 200);
    RecordingTabs& tabs = Make(stage, CRect(10, 10, 400, 120), TCS_OWNERDRAWFIXED, 4);
    // Make has discarded the creation paint, so a full synchronous repaint is forced to get
    // exactly one round of records.
    tabs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(tabs.drawn.size(), 4u);
    // Record i must be tab i, so this checks the drawing order too, and that each record asks the
    // owner not to draw a focus rectangle.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs.drawn[i].CtlType, UINT(ODT_TAB));
        EXPECT_EQ(tabs.drawn[i].itemID, UINT(i));
        EXPECT_EQ(tabs.drawn[i].itemState & ODS_NOFOCUSRECT, UINT(ODS_NOFOCUSRECT));
    }

    RecordingTabs& wide = Make(stage, CRect(10, 130, 230, 190), TCS_OWNERDRAWFIXED, 12);
    CRect client;
    wide.GetClientRect(client);
    // Works out the expected count from the tab rectangles: it stops at the first tab whose right
    // edge passes the client area, and a tab ending exactly on the edge still counts as fitting.
    int fitting = 0;
    for (int i = 0; i < 12; ++i) {
        CRect tab;
        wide.GetItemRect(i, tab);
        if (tab.right > client.right) break;
        ++fitting;
    }
    // Some tabs must fit and some must not; with 0 or 12 fitting, the comparison at the end would
    // not show that printing stops anywhere.
    ASSERT_GT(fitting, 0);
    ASSERT_LT(fitting, 12);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    wide.Forget();
    // The canvas's device context travels in wParam and the control draws into it during the call,
    // so the records can be counted right away without a pump.
    wide.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    EXPECT_EQ(static_cast<int>(wide.drawn.size()), fitting);
}

TEST_F(TabCtrlTest, PictureOfThemedTabs)
{
    // Each resolution has its own stage, control and golden picture, because the layout is scaled
    // and not just the finished image.
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 300, 130);
        RecordingTabs& tabs = Make(stage, CRect(8, 8, 292, 122), 0, 3);
        tabs.SetCurSel(1);
        CRect third;
        tabs.GetItemRect(2, third);
        // With tab 1 selected and tab 2 hot, tab 0 is left plain, so one picture holds all three
        // states.
        tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(third.CenterPoint().x, third.CenterPoint().y));
        // The redraw starts at the parent, so RDW_ALLCHILDREN is needed to reach the tab control,
        // and RDW_UPDATENOW finishes it before the screen is read.
        stage.Parent().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        auto screen = controls_test::ScreenOf(stage.Parent());
        const std::string name = dpi == 96 ? "tab_control" : "tab_control_144";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kTabTolerance, name));
        // The controls must go while this round's stage still exists; the next round builds a new
        // one.
        made.clear();
    }
}

TEST_F(TabCtrlTest, PictureInARecordingLook)
{
    CKTVisualManager::DestroyCurrent();
    // Constructing the look is enough to make it the current one: it is handed to nothing, yet its
    // records fill up below. DestroyCurrent at the end takes it away again.
    auto* look = new TabTestLook;
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 300, 130);
        RecordingTabs& tabs = Make(stage, CRect(8, 8, 292, 122), 0, 3);
        tabs.SetCurSel(1);
        CRect third;
        tabs.GetItemRect(2, third);
        CPoint pointer = third.CenterPoint();
        // Injected input uses screen coordinates, unlike the client coordinates packed into the
        // mouse messages of the other tests.
        tabs.ClientToScreen(&pointer);
        marlevo::user::InjectMouseMove(pointer);
        PumpUntilIdle();
        // Creation, selection and the mouse move have all painted already. With the counters
        // cleared, the single redraw below must give one fill and one frame for each of the three
        // tabs.
        look->fills.clear();
        look->frames = 0;
        stage.Parent().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ASSERT_EQ(look->fills.size(), 3u);
        EXPECT_EQ(look->frames, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(look->fills[i].tab, i);
            EXPECT_EQ(look->fills[i].active, i == 1);
            EXPECT_EQ(look->fills[i].hot, i == 2);
        }
        auto screen = controls_test::ScreenOf(stage.Parent());
        const std::string name = dpi == 96 ? "tab_control_testlook" : "tab_control_testlook_144";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kTabTolerance, name));
        made.clear();
    }
    CKTVisualManager::DestroyCurrent();
}

// Text rows and image rows of one vertical tab, from the screen.
struct VerticalTabRows {
    // The bottoms are exclusive: an image on rows 10 to 21 gives 10 and 22. If nothing is found
    // the top stays above the bottom value, so the callers' ASSERT_LT fails instead of comparing
    // nonsense.
    int imageTop = INT_MAX, imageBottom = INT_MIN, textTop = INT_MAX, textBottom = INT_MIN;
};

// Sorts pixels by colour. The image is matched first and exactly, because its own channel sum,
// 192, would also pass as text. The text colours sum to 96 and 176 and the tab fills to 664 or
// more, so 360 divides them. The border sums to 224 and would count as text, which is why the
// rectangle is shrunk first.
VerticalTabRows RowsOfTab(const marlevo::testkit::PixelCanvas& screen, CRect tab, uint32_t image)
{
    VerticalTabRows rows;
    tab.DeflateRect(3, 3);  // clear of the frame lines
    for (int y = tab.top; y < tab.bottom; ++y) {
        for (int x = tab.left; x < tab.right; ++x) {
            const uint32_t rgb = screen.rgb(x, y);
            if (rgb == image) {
                rows.imageTop = std::min(rows.imageTop, y);
                rows.imageBottom = std::max(rows.imageBottom, y + 1);
            } else if (((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 360) {
                rows.textTop = std::min(rows.textTop, y);
                rows.textBottom = std::max(rows.textBottom, y + 1);
            }
        }
    }
    return rows;
}

TEST_F(TabCtrlTest, VerticalTabsPlaceTheirTextClearOfTheImageOrCentred)
{
    CKTVisualManager::DestroyCurrent();
    new TabTestLook;
    // Must differ from every colour of the look, since RowsOfTab recognises the image by an exact
    // match.
    constexpr uint32_t kImage = 0x00C000;
    constexpr int kGap = 6;
    Stage stage(96, 300, 320);
    CImageList images;
    images.Create(12, 12, ILC_COLOR32, 1, 0);
    HBITMAP bitmap = controls_test::MakeSolidBitmap(12, 12, kImage);
    ImageList_Add(images.GetSafeHandle(), bitmap, nullptr);
    // TCS_RIGHT together with TCS_VERTICAL moves the tabs to the other side, where the image is
    // expected at the top of the tab instead of at the bottom.
    for (const DWORD farSide : {DWORD(0), DWORD(TCS_RIGHT)}) {
        SCOPED_TRACE(farSide != 0 ? "far side" : "near side");
        RecordingTabs& tabs = Make(stage, CRect(8, 8, 200, 300), TCS_VERTICAL | TCS_MULTILINE | farSide, 3);
        tabs.SetImageList(&images);
        TCITEMA item{};
        // Only the image is in the mask, so the label set by AddTabs stays. Tab 2 is left without
        // an image for the centring check.
        item.mask = TCIF_IMAGE;
        item.iImage = 0;
        tabs.SetItem(1, reinterpret_cast<TCITEM*>(&item));
        stage.Parent().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        auto screen = controls_test::ScreenOf(tabs, true);
        CRect withImage, without;
        tabs.GetItemRect(1, withImage);
        tabs.GetItemRect(2, without);

        const VerticalTabRows imaged = RowsOfTab(*screen, withImage, kImage);
        ASSERT_LT(imaged.imageTop, imaged.imageBottom) << "the image shows";
        ASSERT_LT(imaged.textTop, imaged.textBottom) << "the text shows";
        // The image is 12 high with a gap of 6 on both sides, so the text keeps at least 6 + 12 +
        // 6 = 24 pixels from the end of the tab that holds the image.
        if (farSide != 0) {
            EXPECT_EQ(imaged.imageTop, withImage.top + kGap);
            EXPECT_GE(imaged.textTop, imaged.imageBottom + kGap) << "the text below the image";
        } else {
            EXPECT_EQ(imaged.imageBottom, withImage.bottom - kGap);
            EXPECT_LE(imaged.textBottom, imaged.imageTop - kGap) << "the text above the image";
        }
        const VerticalTabRows plain = RowsOfTab(*screen, without, kImage);
        ASSERT_LT(plain.textTop, plain.textBottom);
        // Compares the middle of the inked rows with the middle of the tab and allows 4 pixels
        // either way, since the ink need not fill the text's box evenly.
        EXPECT_NEAR((plain.textTop + plain.textBottom) / 2.0, without.CenterPoint().y, 4.0) << "centred";
        made.clear();
    }
    ::DeleteObject(bitmap);
    CKTVisualManager::DestroyCurrent();
}

}  // namespace
