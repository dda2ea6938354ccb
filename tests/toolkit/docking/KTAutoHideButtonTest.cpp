// Strip buttons: their sizes on the four edges, the icon-only size, and
// what they draw (borders away from the frame edge, icon, labels).
#include <gtest/gtest.h>

#include <vector>

#include "FloatingFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTAutoHideButton.h"
#include "toolkit/docking/KTAutoHideDockBar.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace dockingtest {
namespace {

using marlevo::testkit::PumpUntilIdle;

// A pane that answers its icons itself (none through WM_GETICON): a small
// one and a big one of different colours.
class OwnIconPane : public Pane {
public:
    HICON small = nullptr;
    HICON big = nullptr;
    HICON GetBarIcon(BOOL wantBig) override { return wantBig ? big : small; }
};

class AutoHideButtonTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        ASSERT_TRUE(frame->dockManager.EnableAutoHideSides(0xF000));
        icon = MakeIcon(16, RGB(200, 40, 40));
    }
    void TearDown() override
    {
        FloatingTest::TearDown();
        if (icon != nullptr) ::DestroyIcon(icon);
    }
    IconPane* AutoHidden(const char* caption, UINT id, DWORD side, BOOL withIcon)
    {
        auto* pane = new IconPane;
        pane->icon = withIcon ? icon : nullptr;
        DockCaptionedPane(pane, frame, caption, id, CSize(160, 120), side, 0x0F);
        EXPECT_NE(pane->SetAutoHideMode(TRUE, side, nullptr, FALSE), nullptr);
        PumpUntilIdle();
        return pane;
    }

    HICON icon = nullptr;
};

TEST_F(AutoHideButtonTest, AnIconWithoutALabelMeasuresAsTheLooksRulesSay)
{
    IconPane* pane = AutoHidden("", 700, kBarAlignLeft, TRUE);
    CKTAutoHideButton* button = pane->GetAutoHideButton();
    ASSERT_NE(button, nullptr);
    // Border and margin 4, the icon 16 across; along: 4, a gap of 3, the icon.
    EXPECT_EQ(button->GetSize(TRUE), CSize(20, 23));
    CRect strip;
    pane->GetAutoHideToolBar()->GetWindowRect(strip);
    EXPECT_EQ(strip.Size(), CSize(20, 23));
    CRect dockBar;
    frame->dockManager.FindAutoHideDockBar(kBarAlignLeft)->GetWindowRect(dockBar);
    EXPECT_EQ(dockBar.Width(), 20 + CKTAutoHideDockBar::RowSpacing);
}

TEST_F(AutoHideButtonTest, ButtonsTurnWithTheirEdge)
{
    const DWORD sides[] = {kBarAlignLeft, kBarAlignRight, kBarAlignTop, kBarAlignBottom};
    std::vector<CSize> sizes;
    UINT id = 710;
    for (DWORD side : sides) {
        IconPane* pane = AutoHidden("Inputs", id++, side, TRUE);
        sizes.push_back(pane->GetAutoHideButton()->GetSize(TRUE));
    }
    EXPECT_EQ(sizes[0], sizes[1]) << "left and right alike";
    EXPECT_EQ(sizes[2], sizes[3]) << "top and bottom alike";
    EXPECT_EQ(sizes[0].cx, sizes[2].cy) << "a side button is a top button turned";
    EXPECT_EQ(sizes[0].cy, sizes[2].cx);
    EXPECT_GT(sizes[2].cx, 20 + 10) << "the label adds to the length";
}

TEST_F(AutoHideButtonTest, AnInactiveStripShowsTheIconOnly)
{
    IconPane* pane = AutoHidden("Inputs", 720, kBarAlignTop, TRUE);
    CKTAutoHideButton* button = pane->GetAutoHideButton();
    const CSize active = button->GetSize(TRUE);
    pane->GetAutoHideToolBar()->SetActiveInGroup(FALSE);
    const CSize inactive = button->GetSize(TRUE);
    EXPECT_EQ(inactive.cy, active.cy);
    EXPECT_EQ(inactive.cx, 23) << "4, the gap after the icon, the icon";
    EXPECT_GT(active.cx, inactive.cx);
}

TEST_F(AutoHideButtonTest, TheBorderLeavesOutTheSideTowardTheFrameEdge)
{
    struct Case {
        DWORD side;
        CPoint open;    // on the edge toward the frame edge (no border)
        CPoint closed;  // on the opposite edge
    };
    UINT id = 730;
    for (DWORD side : {kBarAlignLeft, kBarAlignRight, kBarAlignTop, kBarAlignBottom}) {
        IconPane* pane = AutoHidden("Inputs", id++, side, TRUE);
        CKTAutoHideToolBar* strip = pane->GetAutoHideToolBar();
        strip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpUntilIdle();
        CRect r;
        strip->GetWindowRect(r);
        const int midX = r.left + r.Width() / 2;
        const int midY = r.top + r.Height() / 2;
        Case c{side, {}, {}};
        switch (side) {
        case kBarAlignLeft: c = {side, {r.left, midY + 12}, {r.right - 1, midY + 12}}; break;
        case kBarAlignRight: c = {side, {r.right - 1, midY + 12}, {r.left, midY + 12}}; break;
        case kBarAlignTop: c = {side, {midX + 12, r.top}, {midX + 12, r.bottom - 1}}; break;
        default: c = {side, {midX + 12, r.bottom - 1}, {midX + 12, r.top}}; break;
        }
        const COLORREF border = globalData.clrBarShadow;
        EXPECT_EQ(marlevo::testkit::HeadlessDesktop::Pixel(c.closed.x, c.closed.y), border) << side;
        EXPECT_NE(marlevo::testkit::HeadlessDesktop::Pixel(c.open.x, c.open.y), border) << side;
        // The icon is drawn inside the button.
        bool iconSeen = false;
        for (int y = r.top; y < r.bottom && !iconSeen; ++y)
            for (int x = r.left; x < r.right && !iconSeen; ++x)
                iconSeen = marlevo::testkit::HeadlessDesktop::Pixel(x, y) == RGB(200, 40, 40);
        EXPECT_TRUE(iconSeen) << side;
    }
}

TEST_F(AutoHideButtonTest, StripsOfAllFourEdgesMatchTheirPicture)
{
    AutoHidden("Inputs", 740, kBarAlignLeft, TRUE);
    AutoHidden("Outputs", 741, kBarAlignTop, TRUE);
    AutoHidden("Log", 742, kBarAlignRight, FALSE);
    AutoHidden("Alarms", 743, kBarAlignBottom, FALSE);
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    marlevo::testkit::PixelCanvas canvas(640, 480);
    ASSERT_TRUE(PrintWindow(frame->GetSafeHwnd(), canvas.dc(), 0));
    EXPECT_TRUE(MatchesDockingGolden(canvas, "auto_hide_strips"));
}


// A look of its own auto-hide buttons: overlapped, 3 pixels thicker,
// labels in capitals.
class OverlappingLook : public CKTVisualManager {
public:
    explicit OverlappingLook(int extra) : extra(extra) {}
    BOOL HasOverlappedAutoHideButtons() override { return TRUE; }
    int GetAutoHideButtonExtraSize() override { return extra; }
    BOOL IsCaptionTextUppercase(CWnd*) override { return TRUE; }
    int extra;
};

// While it lives the look above is the current one; the buttons show their
// labels whether their strip is active or not, as such looks ask.
class LookScope {
public:
    explicit LookScope(int extra = 3)
    {
        CKTVisualManager::DestroyCurrent();
        look = new OverlappingLook(extra);
        CKTAutoHideButton::IconOnlyWhenInactive = 0;
    }
    ~LookScope()
    {
        CKTAutoHideButton::IconOnlyWhenInactive = 1;
        CKTVisualManager::DestroyCurrent();
    }
    OverlappingLook* look = nullptr;
};

// The look's extra thickness thickens buttons across their strip only, on
// all four edges.
TEST_F(AutoHideButtonTest, TheLooksExtraSizeThickensButtonsAcrossTheirStrip)
{
    const DWORD sides[] = {kBarAlignLeft, kBarAlignRight, kBarAlignTop, kBarAlignBottom};
    UINT id = 750;
    for (DWORD side : sides) {
        IconPane* pane = AutoHidden("LOG", id++, side, TRUE);
        const BOOL horizontal = (side & 0xA000) != 0;
        CSize plain, thick;
        {
            LookScope scope(0);
            plain = pane->GetAutoHideButton()->GetSize(TRUE);
        }
        {
            LookScope scope(3);
            thick = pane->GetAutoHideButton()->GetSize(TRUE);
        }
        EXPECT_EQ(horizontal ? thick.cy - plain.cy : thick.cx - plain.cx, 3) << side;
        EXPECT_EQ(horizontal ? thick.cx : thick.cy, horizontal ? plain.cx : plain.cy) << side;
    }
}

// A look that shows labels in capitals measures them in capitals.
TEST_F(AutoHideButtonTest, ALookInCapitalsMeasuresTheLabelInCapitals)
{
    IconPane* lower = AutoHidden("inputs", 760, kBarAlignTop, TRUE);
    IconPane* upper = AutoHidden("INPUTS", 761, kBarAlignTop, TRUE);
    CKTAutoHideButton::IconOnlyWhenInactive = 0;
    const CSize asTyped = lower->GetAutoHideButton()->GetSize(TRUE);
    const CSize capitals = upper->GetAutoHideButton()->GetSize(TRUE);
    CKTAutoHideButton::IconOnlyWhenInactive = 1;
    ASSERT_LT(asTyped.cx, capitals.cx) << "capitals are wider in the tab font";
    LookScope scope;
    EXPECT_EQ(lower->GetAutoHideButton()->GetSize(TRUE).cx, upper->GetAutoHideButton()->GetSize(TRUE).cx);
}

// Without an icon an overlapped button shows the look's default image (the
// base look's indicator dot) where the icon would be.
TEST_F(AutoHideButtonTest, APaneWithoutAnIconShowsTheLooksDefaultImage)
{
    IconPane* pane = AutoHidden("Log", 770, kBarAlignTop, FALSE);
    CKTAutoHideToolBar* strip = pane->GetAutoHideToolBar();
    strip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpUntilIdle();
    CRect r;
    strip->GetWindowRect(r);
    // The dot is centred in the icon square after the border and margin.
    const CPoint centre(r.left + 1 + 2 + 8, r.top + r.Height() / 2);
    EXPECT_EQ(marlevo::testkit::HeadlessDesktop::Pixel(centre.x, centre.y), RGB(0xA0, 0xD0, 0x80)) << "the dot's fill";
}

// The strips of all four edges in a look of its own: overlapped buttons
// with their icons clear of the button before, thicker, labels in capitals
// also on inactive strips, the default image for panes without an icon.
TEST_F(AutoHideButtonTest, StripsInALookOfItsOwnMatchTheirPicture)
{
    LookScope scope;
    AutoHidden("Inputs", 780, kBarAlignLeft, TRUE);
    AutoHidden("Outputs", 781, kBarAlignTop, TRUE);
    AutoHidden("Log", 782, kBarAlignRight, FALSE);
    AutoHidden("Alarms", 783, kBarAlignBottom, FALSE);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    marlevo::testkit::PixelCanvas canvas(640, 480);
    ASSERT_TRUE(PrintWindow(frame->GetSafeHwnd(), canvas.dc(), 0));
    EXPECT_TRUE(MatchesDockingGolden(canvas, "auto_hide_strips_own_look"));
}

// The button shows the icon the pane gives as its small one, on every edge.
TEST_F(AutoHideButtonTest, TheButtonShowsThePanesOwnSmallIcon)
{
    constexpr COLORREF kSmall = RGB(30, 160, 60);
    constexpr COLORREF kBig = RGB(40, 60, 210);
    const HICON small = MakeIcon(16, kSmall);
    const HICON big = MakeIcon(32, kBig);
    UINT id = 790;
    for (DWORD side : {kBarAlignLeft, kBarAlignRight, kBarAlignTop, kBarAlignBottom}) {
        auto* pane = new OwnIconPane;
        pane->small = small;
        pane->big = big;
        DockCaptionedPane(pane, frame, "Scopes", id++, CSize(160, 120), side, 0x0F);
        ASSERT_NE(pane->SetAutoHideMode(TRUE, side, nullptr, FALSE), nullptr) << side;
        PumpUntilIdle();
        CKTAutoHideToolBar* strip = pane->GetAutoHideToolBar();
        ASSERT_NE(strip, nullptr);
        strip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpUntilIdle();
        CRect r;
        strip->GetWindowRect(r);
        int smallPixels = 0;
        int bigPixels = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF pixel = marlevo::testkit::HeadlessDesktop::Pixel(x, y);
                smallPixels += pixel == kSmall ? 1 : 0;
                bigPixels += pixel == kBig ? 1 : 0;
            }
        }
        EXPECT_EQ(smallPixels, 16 * 16) << side << ": the whole small icon";
        EXPECT_EQ(bigPixels, 0) << side << ": never the big one";
        pane->DestroyWindow();
        PumpUntilIdle();
    }
    ::DestroyIcon(small);
    ::DestroyIcon(big);
}

}  // namespace
}  // namespace dockingtest
