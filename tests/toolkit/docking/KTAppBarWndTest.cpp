// The desktop application bar on the platform's application bars: docking
// at each edge reserves the stored thickness of the work area and floating
// gives it back; a second auto-hide bar on an edge keeps a normal docked
// place; dragging with Ctrl never docks; a press without a docking move
// leaves a floating bar where it was; an auto-hidden bar slides out on the
// virtual clock; the saved state round-trips and damaged values are kept
// within the screen.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/AppBar.h"
#include "platform/user/Inject.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/docking/KTAppBarWnd.h"

namespace appbartest {
namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

// SaveState and LoadState take this path, and the Write helpers build their key from it with the
// number 7, so a test that loads must pass the same pair.
constexpr const char* kProfile = "Software\\Korvadel\\Marlevo\\Test\\";
constexpr int kWidth = 800, kHeight = 600;

// The bottom of the work area the desktop starts with (its task bar's top),
// taken when each test starts.
int g_workBottom = 0;
// Keeps the value from the start of the test even after a docked bar has shrunk the work area.
// WorkArea, in contrast, asks the system afresh on each call.
int WorkBottom()
{
    return g_workBottom;
}

// Rectangles are compared as text so that a failed check prints their coordinates.
std::string S(const CRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

CRect WorkArea()
{
    CRect work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

CRect WindowRect(const CWnd& window)
{
    CRect rect;
    window.GetWindowRect(&rect);
    return rect;
}

// Application bars, registry and input state are shared by the whole process, so the fixture
// clears bars and registry on both sides of a test, and input after it.
class AppBarTest : public ::testing::Test {
protected:
    AppBarTest() : desktop(kWidth, kHeight) {}
    void SetUp() override
    {
        // Must come before the work area is read: a bar still registered would make g_workBottom
        // too small if it held the bottom edge.
        marlevo::user::ResetAppBars();
        CRegistryStore::Instance().Reset();
        CRect work;
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        g_workBottom = work.bottom;
    }
    void TearDown() override
    {
        // The windows go first, while their objects still exist. Some tests destroy a bar
        // themselves, hence the check of the handle.
        for (auto& bar : bars) {
            if (bar->GetSafeHwnd() != nullptr) bar->DestroyWindow();
        }
        bars.clear();
        marlevo::user::ResetInputState();
        marlevo::user::ResetAppBars();
        CRegistryStore::Instance().Reset();
    }
    CKTAppBarWnd* MakeBar(const CRect& floatRect = CRect(200, 150, 400, 350))
    {
        // The vector owns the bar until TearDown, even if the test destroys its window earlier.
        // The returned pointer stays good when more bars are added, since the vector moves the
        // owners and not the bars.
        bars.push_back(std::make_unique<CKTAppBarWnd>());
        CKTAppBarWnd* bar = bars.back().get();
        EXPECT_TRUE(bar->CreateBar("Side", floatRect));
        bar->ShowWindow(SW_SHOWNOACTIVATE);
        // Without the animation a bar is in its final place as soon as a call returns, so tests
        // can check rectangles without running the clock.
        bar->SetNoSlideAnimation(TRUE);
        return bar;
    }
    // A point in the bar's caption, in screen coordinates.
    static CPoint CaptionPoint(CKTAppBarWnd* bar)
    {
        CRect caption;
        bar->GetCaptionRect(caption);
        // The caption rectangle counts from the window's corner, so adding that corner gives the
        // point on the screen.
        return WindowRect(*bar).TopLeft() + caption.CenterPoint();
    }
    // An empty path makes a press and release on the spot. The thread is pumped after each move,
    // so the bar sees every point of the path.
    static void Drag(CPoint from, const std::vector<CPoint>& path)
    {
        marlevo::user::InjectMouseMove(from);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpUntilIdle();
        for (CPoint point : path) {
            marlevo::user::InjectMouseMove(point);
            PumpUntilIdle();
        }
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpUntilIdle();
    }
    // Stores raw bytes under the key that LoadState reads for number 7, so a test can plant a
    // value of the wrong size. A failed assertion leaves just this helper; the calling test runs
    // on.
    static void WriteValue(const char* name, const std::vector<BYTE>& bytes)
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(MakeRegistryPath("DAVIAppBars", kProfile) + "DAVIAppBar-7"));
        ASSERT_TRUE(registry.Write(name, bytes.data(), static_cast<UINT>(bytes.size())));
    }
    static void WriteInt(const char* name, int value)
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(MakeRegistryPath("DAVIAppBars", kProfile) + "DAVIAppBar-7"));
        ASSERT_TRUE(registry.Write(name, value));
    }
    static void WriteRect(const char* name, const CRect& rect)
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(MakeRegistryPath("DAVIAppBars", kProfile) + "DAVIAppBar-7"));
        ASSERT_TRUE(registry.Write(name, rect));
    }

    HeadlessDesktop desktop;
    std::vector<std::unique_ptr<CKTAppBarWnd>> bars;
};

TEST_F(AppBarTest, DockingAtEachEdgeReservesItsThicknessAndFloatingGivesItBack)
{
    const CRect full = WorkArea();
    const int B = full.bottom;
    // The expected strip covers its edge in full, and the work area loses just that strip. On the
    // right, a thickness of 70 gives a strip from 730 to 800 and a work area that ends at 730.
    const struct {
        int side;
        int thickness;
        CRect strip, work;
    } cases[] = {
        {CKTAppBarWnd::kSideLeft, 90, CRect(0, 0, 90, B), CRect(90, 0, kWidth, B)},
        {CKTAppBarWnd::kSideTop, 50, CRect(0, 0, kWidth, 50), CRect(0, 50, kWidth, B)},
        {CKTAppBarWnd::kSideRight, 70, CRect(kWidth - 70, 0, kWidth, B), CRect(0, 0, kWidth - 70, B)},
        {CKTAppBarWnd::kSideBottom, 40, CRect(0, B - 40, kWidth, B), CRect(0, 0, kWidth, B - 40)},
    };
    // The table takes for granted that the work area starts at the corner and spans the full
    // width, with just the bottom cut off, so that is checked first.
    ASSERT_EQ(S(full), S(CRect(0, 0, kWidth, B)));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side);
        CKTAppBarWnd* bar = MakeBar();
        bar->SetDockThickness(c.side, c.thickness);
        ASSERT_TRUE(bar->Dock(c.side));
        EXPECT_TRUE(bar->IsRegistered());
        EXPECT_EQ(S(WindowRect(*bar)), S(c.strip));
        EXPECT_EQ(S(WorkArea()), S(c.work));
        EXPECT_EQ(bar->GetDockThickness(c.side), c.thickness);

        ASSERT_TRUE(bar->Float());
        EXPECT_FALSE(bar->IsRegistered());
        EXPECT_EQ(S(WorkArea()), S(full)) << "floating gives the strip back";
        // Docking must not overwrite the floating rectangle: the bar returns to the one MakeBar
        // gave it.
        EXPECT_EQ(S(WindowRect(*bar)), S(CRect(200, 150, 400, 350)));
        bar->DestroyWindow();
    }
}

TEST_F(AppBarTest, DockingFollowsThePermissions)
{
    CKTAppBarWnd* bar = MakeBar();
    // The vertical permission covers the bottom edge but not the left one, as the next checks
    // show.
    bar->SetPermissions(CKTAppBarWnd::kAllowDockVertical | CKTAppBarWnd::kAllowFloat);
    EXPECT_FALSE(bar->Dock(CKTAppBarWnd::kSideLeft));
    // A number that names no side is refused and leaves the bar unregistered.
    EXPECT_FALSE(bar->Dock(7));
    EXPECT_FALSE(bar->IsRegistered());
    EXPECT_TRUE(bar->Dock(CKTAppBarWnd::kSideBottom));
    // Taking the floating permission away from a docked bar does not move it. The request to float
    // then fails, and the bar keeps its place on the edge.
    bar->SetPermissions(CKTAppBarWnd::kAllowDockVertical);
    EXPECT_FALSE(bar->Dock(CKTAppBarWnd::kSideFloat));
    EXPECT_TRUE(bar->IsRegistered());
}

TEST_F(AppBarTest, ASecondAutoHideBarOnAnEdgeKeepsANormalDockedPlace)
{
    const CRect full = WorkArea();
    CKTAppBarWnd* first = MakeBar();
    first->SetAutoHide(TRUE);
    // Auto-hide is set before docking, so the bar goes straight to its hidden strip and never
    // takes space from the work area.
    ASSERT_TRUE(first->Dock(CKTAppBarWnd::kSideLeft));
    EXPECT_TRUE(first->IsAutoHideRegistered());
    EXPECT_EQ(S(WindowRect(*first)), S(CRect(0, 0, 2, WorkBottom()))) << "hidden: two pixels show";
    EXPECT_EQ(S(WorkArea()), S(full)) << "an auto-hidden bar reserves nothing";

    CKTAppBarWnd* second = MakeBar();
    second->SetAutoHide(TRUE);
    ASSERT_TRUE(second->Dock(CKTAppBarWnd::kSideLeft));
    EXPECT_FALSE(second->IsAutoHideRegistered());
    // The second bar starts at x = 0 because the hidden first one reserves nothing. Its width of
    // 80 is the default for the left edge, as no thickness was set.
    EXPECT_EQ(S(WindowRect(*second)), S(CRect(0, 0, 80, WorkBottom()))) << "a normal docked strip";
    EXPECT_EQ(S(WorkArea()), S(CRect(80, 0, kWidth, WorkBottom())));
}

TEST_F(AppBarTest, DraggingToAnEdgeDocksUnlessCtrlIsHeld)
{
    for (bool control : {false, true}) {
        SCOPED_TRACE(control ? "with Ctrl" : "without Ctrl");
        CKTAppBarWnd* bar = MakeBar();
        const CPoint start = CaptionPoint(bar);
        if (control) marlevo::user::InjectKey(VK_CONTROL, true);
        // The first point moves the bar while it is well away from the edges; the second brings
        // the cursor within 3 pixels of the left one. Ctrl is let go after the button, so the drop
        // still happens with the key down.
        Drag(start, {CPoint(start.x - 50, start.y), CPoint(3, 300)});
        if (control) marlevo::user::InjectKey(VK_CONTROL, false);
        PumpUntilIdle();
        if (control) {
            EXPECT_FALSE(bar->IsRegistered());
            EXPECT_EQ(bar->GetSide(), CKTAppBarWnd::kSideFloat);
            // The corner moves by as much as the cursor did. If the press were at (300, 160), the
            // corner would end at (200 + 3 - 300, 150 + 300 - 160) = (-97, 290).
            EXPECT_EQ(WindowRect(*bar).TopLeft(), CPoint(200 + 3 - start.x, 150 + 300 - start.y))
                << "the floating bar followed the cursor";
        } else {
            EXPECT_TRUE(bar->IsRegistered());
            EXPECT_EQ(bar->GetSide(), CKTAppBarWnd::kSideLeft);
            EXPECT_EQ(S(WindowRect(*bar)), S(CRect(0, 0, 80, WorkBottom())));
            EXPECT_EQ(S(WorkArea()), S(CRect(80, 0, kWidth, WorkBottom())));
        }
        bar->DestroyWindow();
        // The fixture resets the bars once per test, so the loop does it here to give the next
        // pass an unreserved edge.
        marlevo::user::ResetAppBars();
    }
}

TEST_F(AppBarTest, APressWithoutADockingMoveLeavesAFloatingBarAtItsRectangle)
{
    CKTAppBarWnd* bar = MakeBar();
    const CPoint start = CaptionPoint(bar);
    Drag(start, {});
    EXPECT_FALSE(bar->IsRegistered());
    EXPECT_EQ(S(WindowRect(*bar)), S(CRect(200, 150, 400, 350)));
    // The stored rectangle is checked besides the window, because a press could leave the window
    // alone and still change where the bar floats next time.
    EXPECT_EQ(S(bar->GetFloatRect()), S(CRect(200, 150, 400, 350)));
}

TEST_F(AppBarTest, AnAutoHiddenBarSlidesInStepsOverTwoHundredMilliseconds)
{
    CKTAppBarWnd* bar = MakeBar();
    // MakeBar turned the animation off; this test needs it.
    bar->SetNoSlideAnimation(FALSE);
    bar->SetAutoHide(TRUE);
    ASSERT_TRUE(bar->Dock(CKTAppBarWnd::kSideTop));
    ASSERT_TRUE(bar->IsHidden());
    // The mouse over the two-pixel strip brings the bar in, step by step.
    marlevo::user::InjectMouseMove(CPoint(400, 0));
    PumpUntilIdle();
    ASSERT_TRUE(bar->IsSliding());
    std::vector<int> tops;
    // The limit of 12 ticks ends the loop if the slide never finishes; the check after it then
    // fails instead of the test hanging.
    for (int tick = 0; tick < 12 && bar->IsSliding(); ++tick) {
        HeadlessDesktop::AdvanceTime(CKTAppBarWnd::kSlideStep);
        PumpUntilIdle();
        tops.push_back(WindowRect(*bar).top);
    }
    EXPECT_FALSE(bar->IsSliding()) << "done after 200 ms";
    EXPECT_EQ(S(WindowRect(*bar)), S(CRect(0, 0, kWidth, 60)));
    // With five samples or more, the middle one is clearly apart from the first and the last, so
    // the checks below can tell a slide from a jump.
    ASSERT_GE(tops.size(), 5u);
    EXPECT_LT(tops.front(), 0) << "starts above the screen";
    EXPECT_GT(tops[tops.size() / 2], tops.front()) << "comes down on the way";
    EXPECT_LT(tops[tops.size() / 2], 0);
    // Equal neighbours are allowed, as a tick need not move the bar, but it may never go back up.
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_GE(tops[i], tops[i - 1]) << "step " << i;

    // Half a second after the mouse left, it slides out again.
    marlevo::user::InjectMouseMove(CPoint(400, 300));
    PumpUntilIdle();
    HeadlessDesktop::AdvanceTime(CKTAppBarWnd::kHideDelay);
    PumpUntilIdle();
    // The bar is expected to count as hidden before its slide has ended, so the loop below lets it
    // finish before the rectangle is compared.
    EXPECT_TRUE(bar->IsHidden());
    for (int tick = 0; tick < 12 && bar->IsSliding(); ++tick) {
        HeadlessDesktop::AdvanceTime(CKTAppBarWnd::kSlideStep);
        PumpUntilIdle();
    }
    EXPECT_EQ(S(WindowRect(*bar)), S(CRect(0, 0, kWidth, 2)));
}

TEST_F(AppBarTest, WithoutAnimationTheBarMovesAtOnce)
{
    CKTAppBarWnd* bar = MakeBar();
    // The clock is not advanced here, so the bar must reach the target within the call itself.
    bar->SlideTo(CRect(10, 20, 110, 70));
    EXPECT_FALSE(bar->IsSliding());
    EXPECT_EQ(S(WindowRect(*bar)), S(CRect(10, 20, 110, 70)));
}

TEST_F(AppBarTest, TheSavedStateRoundTrips)
{
    // This rectangle differs from MakeBar's default and from the one the copy is made with, so the
    // copy can have it from the registry alone.
    CKTAppBarWnd* bar = MakeBar(CRect(50, 60, 250, 260));
    // Left and bottom get their own values while top and right keep the defaults of 60 and 80, so
    // the load is checked for both kinds.
    bar->SetDockThickness(CKTAppBarWnd::kSideLeft, 120);
    bar->SetDockThickness(CKTAppBarWnd::kSideBottom, 45);
    bar->SetAlwaysOnTop(TRUE);
    ASSERT_TRUE(bar->Dock(CKTAppBarWnd::kSideBottom));
    ASSERT_TRUE(bar->SaveState(kProfile, 7));
    bar->DestroyWindow();
    // The first bar's claim on the bottom edge has to be gone, or the copy could not be expected
    // to dock in the same strip.
    marlevo::user::ResetAppBars();

    CKTAppBarWnd* copy = MakeBar(CRect(0, 0, 10, 10));
    ASSERT_TRUE(copy->LoadState(kProfile, 7));
    EXPECT_EQ(copy->GetSide(), CKTAppBarWnd::kSideBottom);
    EXPECT_TRUE(copy->IsAlwaysOnTop());
    EXPECT_FALSE(copy->IsAutoHide());
    EXPECT_EQ(S(copy->GetFloatRect()), S(CRect(50, 60, 250, 260)));
    EXPECT_EQ(copy->GetDockThickness(CKTAppBarWnd::kSideLeft), 120);
    EXPECT_EQ(copy->GetDockThickness(CKTAppBarWnd::kSideTop), 60);
    EXPECT_EQ(copy->GetDockThickness(CKTAppBarWnd::kSideRight), 80);
    EXPECT_EQ(copy->GetDockThickness(CKTAppBarWnd::kSideBottom), 45);
    EXPECT_EQ(S(WindowRect(*copy)), S(CRect(0, WorkBottom() - 45, kWidth, WorkBottom()))) << "docked again where it was";
    EXPECT_FALSE(copy->LoadState(kProfile, 8)) << "no such key";
}

TEST_F(AppBarTest, DamagedValuesStayWithinTheScreen)
{
    // The caption height is the least thickness a load accepts, so it is measured on a real bar
    // instead of being written into the table.
    const int caption = MakeBar()->GetCaptionHeight();
    ASSERT_GT(caption, 0);
    // Half the screen is the upper limit: 100000 becomes 800 / 2 = 400. The rectangle at 5000
    // keeps its size of 100 by 80 and moves to (700, 520, 800, 600), against the screen's corner
    // and not the work area's. The oversized one is cut to 800 by 600.
    const struct {
        const char* why;
        int thickness;        // written as DimsDock0 (left); 0x7FFFFFFF: not written
        CRect floatRect;      // written as RectFloat; empty: not written
        int expectThickness;  // left
        CRect expectFloat;
    } cases[] = {
        {"a zero thickness takes the caption's", 0, CRect(), caption, CRect(200, 150, 400, 350)},
        {"a negative thickness takes the caption's", -5, CRect(), caption, CRect(200, 150, 400, 350)},
        {"a huge thickness takes half the screen", 100000, CRect(), kWidth / 2, CRect(200, 150, 400, 350)},
        {"an inverted rectangle is normalised", 0x7FFFFFFF, CRect(300, 250, 100, 50), 80, CRect(100, 50, 300, 250)},
        {"a rectangle off every screen comes back on", 0x7FFFFFFF, CRect(5000, 5000, 5100, 5080), 80,
         CRect(kWidth - 100, kHeight - 80, kWidth, kHeight)},
        {"a rectangle larger than the screen is cut to it", 0x7FFFFFFF, CRect(-100, -100, 2000, 2000), 80,
         CRect(0, 0, kWidth, kHeight)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Values planted for the row before must not reach this one, since a row may leave out the
        // thickness or the rectangle.
        CRegistryStore::Instance().Reset();
        WriteInt("Side", CKTAppBarWnd::kSideFloat);
        if (c.thickness != 0x7FFFFFFF) WriteInt("DimsDock0", c.thickness);
        // IsRectNull is true just when all four coordinates are zero. IsRectEmpty would also be
        // true for the inverted rectangle, and that row would then write nothing.
        if (!c.floatRect.IsRectNull()) WriteRect("RectFloat", c.floatRect);
        CKTAppBarWnd* bar = MakeBar();
        ASSERT_TRUE(bar->LoadState(kProfile, 7));
        EXPECT_EQ(bar->GetDockThickness(CKTAppBarWnd::kSideLeft), c.expectThickness);
        EXPECT_EQ(S(bar->GetFloatRect()), S(c.expectFloat));
        EXPECT_EQ(S(WindowRect(*bar)), S(c.expectFloat)) << "the bar floats there";
        bar->DestroyWindow();
    }
    // A side that is no side and a short rectangle are left out.
    CRegistryStore::Instance().Reset();
    WriteInt("Side", 9);
    // Three bytes cannot hold four coordinates. The load still succeeds: an unusable value is
    // passed over, and the bar keeps the rectangle it was created with.
    WriteValue("RectFloat", {1, 2, 3});
    CKTAppBarWnd* bar = MakeBar();
    ASSERT_TRUE(bar->LoadState(kProfile, 7));
    EXPECT_EQ(bar->GetSide(), CKTAppBarWnd::kSideFloat) << "it stays as it was made";
    EXPECT_EQ(S(bar->GetFloatRect()), S(CRect(200, 150, 400, 350)));
}

}  // namespace
}  // namespace appbartest
