// A popup's self-drawn shadow shades a saved copy of the screen; after the
// window beneath repaints, refreshing the shadow shades the new screen. Each
// case compares screen pixels under the shadow with those of another popup
// refreshed over the same screen: exact, as both run the same shading.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::HeadlessDesktop;

namespace {

// Opens popups over a canvas of one flat colour and reads screen pixels inside their side and
// bottom shadow strips. The refresh tests first record how the strips look over red, then open a
// popup over blue, repaint the canvas red and check whether the strips catch up. This works only
// if both popups lie at the same place, so the sample points are compared before the colours. The
// remaining tests check when a shadow exists, what colour it takes and what it leaves uncovered.
constexpr COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0);

// A child filling its parent with one colour.
class CShadowCanvas : public CWnd {
public:
    // A new value shows only after the next WM_PAINT, which is why the tests change it through
    // Paint.
    COLORREF color = kBlue;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // TRUE reports the background as erased, so WM_PAINT is the only source of the canvas's
        // pixels.
        if (message == WM_ERASEBKGND) return TRUE;
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        // CPaintDC validates the update region when it is destroyed. Returning 0 without it would
        // make WM_PAINT come again and again.
        CPaintDC dc(this);
        CRect client;
        GetClientRect(client);
        dc.FillSolidRect(client, color);
        return 0;
    }
};

// Despite the name the menu gets two rows: an id of 100 yields commands 100 and 101.
HMENU OneItemMenu(UINT id, const char* text)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, id, text);
    ::AppendMenuA(menu, MF_STRING, id + 1, "Second item");
    return menu;
}

// A menu whose first item opens a sub-menu.
HMENU TwoLevelMenu()
{
    // The inner menu belongs to the outer one once appended with MF_POPUP, so destroying the outer
    // menu destroys both. It must stay the first row, because OpenChain opens button 0.
    HMENU outer = ::CreatePopupMenu();
    ::AppendMenuA(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(OneItemMenu(300, "Inner")), "Middle");
    ::AppendMenuA(outer, MF_STRING, 200, "Outer item");
    return outer;
}

// Points inside the side and the bottom shadow strips of a popup (screen).
std::vector<CPoint> ShadowPoints(CKTPopupMenu* popup)
{
    CRect window;
    popup->GetWindowRect(window);
    // The strips are part of the window rectangle, whose right and bottom are exclusive. With
    // right 200 and depth 4 the side strip covers columns 196 to 199, and 200 - 2 - 1 gives 197,
    // inside it. The side point comes first and the bottom point second, an order that callers
    // index by.
    const int depth = popup->GetShadowDepth();
    return {CPoint(window.right - depth / 2 - 1, window.CenterPoint().y),
            CPoint(window.CenterPoint().x, window.bottom - depth / 2 - 1)};
}

std::vector<COLORREF> Pixels(const std::vector<CPoint>& points)
{
    std::vector<COLORREF> colors;
    // Reads the screen and not a window, so the result is whatever lies on top. Colours keep the
    // order of the points, which lets two results be compared as whole vectors.
    for (const CPoint& point : points) colors.push_back(HeadlessDesktop::Pixel(point.x, point.y));
    return colors;
}

class KTPopupMenuShadowsTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        frame = new CFrameWnd;
        // The frame ends at 600 by 230 on a 640 by 240 screen. The tests near the frame's right
        // edge and near the bottom of the screen depend on these sizes.
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 230)));
        CRect client;
        frame->GetClientRect(client);
        // The canvas object belongs to the fixture, while its window goes with the frame in
        // TearDown, before the object is destroyed.
        ASSERT_TRUE(canvas.CreateEx(0, AfxRegisterWndClass(0), "Canvas", WS_CHILD | WS_VISIBLE, client, frame, 1));
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        frame->DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    void Paint(COLORREF color)
    {
        canvas.color = color;
        // RDW_UPDATENOW has the canvas painted before the call returns, so pixels can be read at
        // once without pumping messages.
        canvas.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    CKTPopupMenu* Open(HMENU menu, int x = 40)
    {
        auto* popup = new CKTPopupMenu;
        // The fixed height and the default x put popups with the same menu at the same place, as
        // comparing their pixels requires.
        if (!popup->CreatePopup(frame, x, 40, menu)) {
            delete popup;
            return nullptr;
        }
        marlevo::testkit::PumpUntilIdle();
        return popup;
    }
    // The popup with its sub-menu open: {outer, inner}.
    std::vector<CKTPopupMenu*> OpenChain()
    {
        CKTPopupMenu* outer = Open(TwoLevelMenu());
        if (outer == nullptr) return {};
        // The cast is unchecked and relies on the first row of TwoLevelMenu having a sub-menu.
        auto* item = static_cast<CKTToolbarMenuButton*>(outer->GetMenuBar()->GetButton(0));
        if (!item->OpenPopupMenu()) return {};
        marlevo::testkit::PumpUntilIdle();
        return {outer, item->GetPopupMenu()};
    }
    static std::vector<CPoint> ChainPoints(const std::vector<CKTPopupMenu*>& chain)
    {
        // Two popups give four points: side and bottom of the outer one, then side and bottom of
        // the inner one. The popups are dereferenced, so a chain must be checked for null first.
        std::vector<CPoint> points;
        for (CKTPopupMenu* popup : chain)
            for (const CPoint& point : ShadowPoints(popup)) points.push_back(point);
        return points;
    }

    HeadlessDesktop desktop{640, 240};
    CFrameWnd* frame = nullptr;
    CShadowCanvas canvas;
};

}  // namespace

TEST_F(KTPopupMenuShadowsTest, RedrawShadowShadesTheScreenAsItIsNowWhereTheRectangleMeetsAStrip)
{
    struct Case {
        const char* name;
        // Also the index into the areas built below, except that 0 passes a null pointer instead
        // of an entry.
        int rectangle;  // 0: null, 1: over the bottom strip, 2: over the side strip, 3: away from both
        bool refreshed;
    };
    const Case cases[] = {
        {"null", 0, true}, {"bottom strip", 1, true}, {"side strip", 2, true}, {"away", 3, false}};
    Paint(kRed);
    CKTPopupMenu* reference = Open(OneItemMenu(100, "Item"));
    ASSERT_NE(reference, nullptr);
    ASSERT_GT(reference->GetShadowDepth(), 0);
    const std::vector<CPoint> points = ShadowPoints(reference);
    reference->RedrawShadow(nullptr);
    const std::vector<COLORREF> overRed = Pixels(points);
    reference->DestroyWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(kBlue);
        CKTPopupMenu* popup = Open(OneItemMenu(100, "Item"));
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(ShadowPoints(popup), points);
        popup->RedrawShadow(nullptr);
        const std::vector<COLORREF> overBlue = Pixels(points);
        // If both colours shaded alike, the comparisons below could not tell a refreshed shadow
        // from a stale one.
        ASSERT_NE(overBlue, overRed);
        Paint(kRed);
        EXPECT_EQ(Pixels(points), overBlue) << "the canvas repaints around the popup, not under it";
        CRect window;
        popup->GetWindowRect(window);
        // Entries 1 and 2 are single pixels, in the bottom and the side strip, and entry 3 is the
        // popup's top left corner. Both sample points are expected to change even then, so
        // touching one strip refreshes the two together.
        const CRect areas[] = {CRect(), CRect(points[1], CSize(1, 1)), CRect(points[0], CSize(1, 1)),
                               CRect(window.left, window.top, window.left + 4, window.top + 4)};
        popup->RedrawShadow(c.rectangle == 0 ? nullptr : &areas[c.rectangle]);
        EXPECT_EQ(Pixels(points), c.refreshed ? overRed : overBlue);
        // Just outside the popup the canvas must still be red: refreshing may not put the old blue
        // screen back there.
        EXPECT_EQ(HeadlessDesktop::Pixel(window.right + 5, window.bottom + 5), kRed);
        popup->DestroyWindow();
    }
}

TEST_F(KTPopupMenuShadowsTest, RedrawAllShadowsRefreshesTheChainFromTheActivePopupUp)
{
    Paint(kRed);
    std::vector<CKTPopupMenu*> chain = OpenChain();
    ASSERT_EQ(chain.size(), 2u);
    ASSERT_NE(chain[1], nullptr);
    const std::vector<CPoint> points = ChainPoints(chain);
    // Inner first, then outer, in this round and the next, so that both recordings are shaded in
    // the same order wherever the popups overlap.
    chain[1]->RedrawShadow(nullptr);
    chain[0]->RedrawShadow(nullptr);
    const std::vector<COLORREF> overRed = Pixels(points);
    chain[0]->DestroyWindow();
    marlevo::testkit::PumpUntilIdle();

    Paint(kBlue);
    chain = OpenChain();
    ASSERT_EQ(chain.size(), 2u);
    ASSERT_EQ(ChainPoints(chain), points);
    chain[1]->RedrawShadow(nullptr);
    chain[0]->RedrawShadow(nullptr);
    const std::vector<COLORREF> overBlue = Pixels(points);
    ASSERT_NE(overBlue, overRed);
    Paint(kRed);
    ASSERT_EQ(Pixels(points), overBlue);
    // A plain frame's popups do not become the toolkit's active popup by themselves.
    CKTPopupMenu* const savedActive = CKTPopupMenu::GetActiveMenu();
    CKTPopupMenu::SetActiveMenu(chain[1]);
    CKTPopupMenu::RedrawAllShadows(nullptr);
    // Put back before the chain is destroyed, so the static is not left pointing at a deleted
    // popup.
    CKTPopupMenu::SetActiveMenu(savedActive);
    EXPECT_EQ(Pixels(points), overRed) << "both popups of the chain";
    chain[0]->DestroyWindow();
}

TEST_F(KTPopupMenuShadowsTest, APopupThatUnfoldsUpwardsShadesTheScreenAsItIsWhenTheAnimationEnds)
{
    // Near the bottom of the screen the popup opens above the point and
    // grows from its bottom edge.
    const auto openAbove = [this](int animation) {
        CKTPopupMenu::SetAnimationType(animation);
        auto* popup = new CKTPopupMenu;
        // At y 232 only 8 of the screen's 240 rows remain below the point, too few for the menu.
        if (!popup->CreatePopup(frame, 40, 232, OneItemMenu(100, "Item"))) {
            delete popup;
            // The cast gives both return statements the same type, which the deduced return type
            // of the lambda needs.
            return static_cast<CKTPopupMenu*>(nullptr);
        }
        return popup;
    };
    Paint(kRed);
    CKTPopupMenu* reference = openAbove(CKTPopupMenu::kNoAnimation);
    ASSERT_NE(reference, nullptr);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_GT(reference->GetShadowDepth(), 0);
    CRect window;
    reference->GetWindowRect(window);
    ASSERT_LT(window.bottom, 232 + 1) << "opened above the point";
    const std::vector<CPoint> points = ShadowPoints(reference);
    reference->RedrawShadow(nullptr);
    const std::vector<COLORREF> overRed = Pixels(points);
    reference->DestroyWindow();
    marlevo::testkit::PumpUntilIdle();

    Paint(kBlue);
    CKTPopupMenu* popup = openAbove(CKTPopupMenu::kUnfold);
    ASSERT_NE(popup, nullptr);
    marlevo::testkit::PumpUntilIdle();
    // Pumping does not advance the clock, so the popup must still be growing here. Otherwise the
    // repaint would come after the moment under test.
    ASSERT_FALSE(popup->IsAnimationDone());
    // The window beneath changes while the popup still grows.
    Paint(kRed);
    // Gives the animation up to 100 steps of 20 ms, 2000 ms of desktop time.
    for (int tick = 0; tick < 100 && !popup->IsAnimationDone(); ++tick) {
        HeadlessDesktop::AdvanceTime(20);
        marlevo::testkit::PumpUntilIdle();
    }
    ASSERT_TRUE(popup->IsAnimationDone());
    ASSERT_EQ(ShadowPoints(popup), points);
    // No refresh is asked for in this half of the test: the popup has to pick up the red screen by
    // itself.
    EXPECT_EQ(Pixels(points), overRed);
    popup->DestroyWindow();
}

// With shadows kept inside the frame, a popup whose shadow would reach past
// the frame's edge goes without one (and without the room it took); inside
// the frame, or with shadows allowed outside, it keeps it.
TEST_F(KTPopupMenuShadowsTest, AShadowThatWouldLeaveTheFrameIsDroppedWhenShadowsStayInside)
{
    struct Case {
        BOOL outsideAllowed;
        int x;
        bool shadowed;
    };
    // The frame's right edge is at 600, so a popup opened at 560 has 40 pixels left and its shadow
    // would cross the edge, while one at 40 stays well inside.
    const Case cases[] = {{TRUE, 40, true}, {TRUE, 560, true}, {FALSE, 40, true}, {FALSE, 560, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "outside allowed " << c.outsideAllowed << ", x " << c.x);
        CKTPopupMenu::m_bShadowsOutsideFrame = c.outsideAllowed;
        auto* popup = new CKTPopupMenu;
        ASSERT_TRUE(popup->CreatePopup(frame, c.x, 40, OneItemMenu(100, "Item")));
        marlevo::testkit::PumpUntilIdle();
        CRect window;
        popup->GetWindowRect(window);
        EXPECT_EQ(popup->GetShadowDepth() > 0, c.shadowed);
        const int depth = c.shadowed ? popup->GetShadowDepth() : 0;
        // The final size leaves the shadow out. A depth of 4 makes the window 4 wider and 4
        // higher, and without a shadow the two sizes are equal.
        EXPECT_EQ(window.Size(), popup->GetFinalSize() + CSize(depth, depth));
        popup->DestroyWindow();
    }
    CKTPopupMenu::m_bShadowsOutsideFrame = TRUE;
}

// The shadow falls on the window beneath the popup: its strips hold that
// window's colour, darkened, and nothing of the menu's own face.
TEST_F(KTPopupMenuShadowsTest, ASelfDrawnShadowDarkensTheWindowBeneath)
{
    struct Case {
        COLORREF beneath;
        int channel;  // 0 red, 1 green, 2 blue: the one that stays strongest
        bool rtl;     // the side strip on the left
    } cases[] = {{kRed, 0, false}, {kBlue, 2, false}, {RGB(0, 160, 0), 1, false}, {kRed, 0, true}};
    const auto channel = [](COLORREF color, int which) {
        return which == 0 ? GetRValue(color) : which == 1 ? GetGValue(color) : GetBValue(color);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << (c.rtl ? " right-to-left" : ""));
        Paint(c.beneath);
        if (c.rtl) frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        // A right-to-left popup opens to the left of the point.
        CKTPopupMenu* popup = Open(OneItemMenu(100, "Item"), c.rtl ? 400 : 40);
        // The frame is mirrored only while the popup opens, so the popup has to settle its
        // direction by then. For the other cases this changes nothing.
        frame->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
        ASSERT_NE(popup, nullptr);
        ASSERT_GT(popup->GetShadowDepth(), 0);
        CRect window;
        popup->GetWindowRect(window);
        const int depth = popup->GetShadowDepth();
        // The middle of each strip, and its outermost column and row.
        const int sideMiddle = c.rtl ? window.left + depth / 2 : window.right - depth / 2 - 1;
        // The outermost column is window.left when mirrored, and right - 1 otherwise because right
        // is exclusive.
        const int sideOuter = c.rtl ? window.left : window.right - 1;
        const CPoint points[] = {CPoint(sideMiddle, window.CenterPoint().y),
                                 CPoint(window.CenterPoint().x, window.bottom - depth / 2 - 1),
                                 CPoint(sideOuter, window.CenterPoint().y),
                                 CPoint(window.CenterPoint().x, window.bottom - 1)};
        for (const CPoint& point : points) {
            const COLORREF shaded = HeadlessDesktop::Pixel(point.x, point.y);
            SCOPED_TRACE(testing::Message() << "at " << point.x << "," << point.y << " 0x" << std::hex << shaded);
            const int strongest = channel(shaded, c.channel);
            // A lead of more than 60 rules out greys, whose channels are equal. Over green 160 the
            // shaded green must therefore lie between 61 and 159.
            for (int other = 0; other < 3; ++other)
                if (other != c.channel) EXPECT_GT(strongest, channel(shaded, other) + 60) << "keeps the colour beneath";
            EXPECT_LT(strongest, channel(c.beneath, c.channel)) << "darker than the window beneath";
        }
        EXPECT_EQ(HeadlessDesktop::Pixel(c.rtl ? window.left - 3 : window.right + 3, window.CenterPoint().y), c.beneath);
        popup->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}

// A popup that opens above its menu button lets its bottom shadow strip run
// over the bar beside the button, but not over the button itself.
TEST_F(KTPopupMenuShadowsTest, TheShadowSparesTheMenuButtonThePopupDroppedFrom)
{
    // Chosen before the bar and the popup exist, and cleared at the end because the default
    // manager is shared with later tests.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerXP));
    Paint(kRed);
    CKTMenuBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81A));
    // The long item text makes the popup wide enough for its bottom strip to reach past the short
    // button.
    HMENU menu = ::CreateMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(OneItemMenu(100, "A rather long first item")), "&Tool");
    ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE));
    ::DestroyMenu(menu);
    // With the bar's lower edge at 174 in the frame, at most 66 screen rows remain below it, which
    // makes the popup open upwards.
    bar.SetWindowPos(nullptr, 0, 150, 580, 24, SWP_NOZORDER);
    bar.RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    auto* button = dynamic_cast<CKTToolbarMenuButton*>(bar.GetButton(0));
    ASSERT_NE(button, nullptr);
    CRect area = button->Rect();
    bar.ClientToScreen(area);
    // Both points lie one row below the button's top edge, where the strip of a popup above it
    // falls, and the second is 6 pixels to the right of the button.
    const CPoint onButton(area.CenterPoint().x, area.top + 1), besideButton(area.right + 6, area.top + 1);
    const COLORREF buttonBefore = HeadlessDesktop::Pixel(onButton.x, onButton.y);
    const COLORREF barBefore = HeadlessDesktop::Pixel(besideButton.x, besideButton.y);

    ASSERT_TRUE(button->OpenPopupMenu());
    marlevo::testkit::PumpUntilIdle();
    CKTPopupMenu* popup = button->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetDropDirection(), CKTPopupMenu::kDropUp);
    CRect window;
    popup->GetWindowRect(window);
    ASSERT_GT(popup->GetShadowDepth(), 0);
    // Both points must be under the popup's window, or an unchanged button pixel would prove
    // nothing.
    ASSERT_TRUE(window.PtInRect(onButton) && window.PtInRect(besideButton))
        << "the bottom strip lies over the bar: " << window.left << "," << window.top << "," << window.right << ","
        << window.bottom;
    // The bottom strip starts two depths in from the popup's left edge.
    ASSERT_GE(onButton.y, window.bottom - popup->GetShadowDepth());
    ASSERT_GE(onButton.x, window.left + 2 * popup->GetShadowDepth());
    EXPECT_EQ(HeadlessDesktop::Pixel(onButton.x, onButton.y), buttonBefore);
    EXPECT_NE(HeadlessDesktop::Pixel(besideButton.x, besideButton.y), barBefore);
    button->CloseDropDown();
    marlevo::testkit::PumpUntilIdle();
    bar.DestroyWindow();
    CKTVisualManager::SetDefaultManager(nullptr);
}
