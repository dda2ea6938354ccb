// Page transitions: runs on the clock, refused starts, the ranges each effect travels, and the
// pixels of frames drawn from the page snapshots.
#include <gtest/gtest.h>

#include <map>

#include "platform/base/SystemProfile.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTPageTransitionManager.h"

namespace kt_page_transition_manager_test {

namespace {

using marlevo::testkit::PixelCanvas;

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kBlack = 0;
constexpr int kPageWidth = 100, kPageHeight = 60;

// Exposes the host's options; manual paging by default, with the effect
// under test kept (manual paging alone would read as a slide).
class Transition : public CKTPageTransitionManager {
public:
    explicit Transition(int effect, BOOL automatic = FALSE)
    {
        m_effect = effect;
        m_automatic = automatic;
    }
    int GetPageTransitionEffect() const override { return m_effect; }
    void OnPageTransitionFinished() override { ++finished; }
    // Calls the animation handler directly, with the current value as the old one, so that a test
    // can put a frame at any value without the clock.
    void Drive(int value) { OnAnimationValueChanged(m_value, value); }
    void SetDuration(int milliseconds) { m_duration = milliseconds; }
    void SetKind(int kind) { m_animationKind = kind; }
    void SetFirstShow(BOOL firstShow, BOOL allowed)
    {
        m_firstShowMode = firstShow;
        m_animateFirstPage = allowed;
    }
    BOOL IsFirstShow() const { return m_firstShowMode; }
    int finished = 0;
};

// A host window with pages that print themselves in one colour each (their
// left half only when halfOnly is set, the right half black).
class PageTransitionTest : public ::testing::Test {
protected:
    HWND CreateHost(DWORD exStyle = 0)
    {
        host = spy.Create("host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 120, nullptr, exStyle);
        // The handler looks up colours and halfOnly when a page prints, so pages added later are
        // covered too. The host has no entry in the map, so its own WM_PRINT is not handled here.
        spy.SetHandler([this](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            if (message != WM_PRINT || colours.count(window) == 0) return false;
            const HDC dc = reinterpret_cast<HDC>(wParam);
            const RECT all{0, 0, kPageWidth, kPageHeight};
            const HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
            // The whole page is painted black first, which leaves the right half black when only
            // the left half is coloured.
            FillRect(dc, &all, black);
            DeleteObject(black);
            const COLORREF rgb = colours[window];
            // The map holds 0xRRGGBB, while a COLORREF has red in the low byte, so the channels
            // are taken apart and put together again.
            const HBRUSH brush = CreateSolidBrush(RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
            const RECT painted{0, 0, halfOnly ? kPageWidth / 2 : kPageWidth, kPageHeight};
            FillRect(dc, &painted, brush);
            DeleteObject(brush);
            result = 0;
            return true;
        });
        return host;
    }
    std::vector<HWND> CreatePages(const std::vector<uint32_t>& pageColours)
    {
        std::vector<HWND> pages;
        for (const uint32_t colour : pageColours) {
            // The pages all lie at the same place in the host, at 20, 10. The tests that paint in
            // host coordinates rely on this offset.
            const HWND page = spy.Create("page", WS_CHILD | WS_VISIBLE, 20, 10, kPageWidth, kPageHeight, host);
            colours[page] = colour;
            pages.push_back(page);
        }
        // The messages from creating the windows are delivered and then dropped, so the tests
        // count only what a transition causes.
        marlevo::testkit::PumpUntilIdle();
        spy.Clear();
        return pages;
    }

    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND host = nullptr;
    std::map<HWND, uint32_t> colours;
    bool halfOnly = false;
};

TEST_F(PageTransitionTest, RefusedStartsTakeNothing)
{
    CreateHost();
    const std::vector<HWND> two = CreatePages({kRed, kBlue});
    const std::vector<HWND> one{two.front()};
    // Each row breaks one condition of a start. Outside first-show mode there must be at least two
    // pages; in that mode there must be exactly one, and the option must be set. Margins must
    // leave some of the page: a margin of 100 on a width of 100 leaves 0, and 65 on a height of 60
    // is already too much.
    const struct {
        int effect;
        HWND host;
        int duration;
        BOOL firstShow, allowed;
        std::vector<HWND> pages;
        CSize margins;
        const char* why;
    } cases[] = {
        {0, host, 300, FALSE, FALSE, two, CSize(), "effect 0 is no transition"},
        {4, nullptr, 300, FALSE, FALSE, two, CSize(), "no host"},
        {4, host, 0, FALSE, FALSE, two, CSize(), "a duration of 0"},
        {1, host, 300, FALSE, FALSE, one, CSize(), "one page outside first-show mode"},
        {4, host, 300, TRUE, FALSE, one, CSize(), "first-show mode without the option"},
        {4, host, 300, TRUE, TRUE, two, CSize(), "first-show mode with two pages"},
        {1, host, 300, FALSE, FALSE, {two.front(), nullptr}, CSize(), "a page that is no window"},
        {1, host, 300, FALSE, FALSE, two, CSize(kPageWidth, 0), "margins as wide as the page"},
        {1, host, 300, FALSE, FALSE, two, CSize(0, kPageHeight + 5), "margins taller than the page"},
    };
    for (const auto& c : cases) {
        Transition transition(c.effect);
        transition.SetDuration(c.duration);
        transition.SetFirstShow(c.firstShow, c.allowed);
        spy.Clear();
        EXPECT_FALSE(transition.StartTransition(c.host, c.pages, FALSE, c.margins, CSize())) << c.why;
        // A refused start must leave no half-finished state behind: no snapshots, no redraw
        // switched off and no hidden page.
        EXPECT_EQ(transition.GetSnapshots().GetCount(), 0) << c.why;
        EXPECT_FALSE(transition.IsTransitionRunning()) << c.why;
        // The first-show flag is cleared even when the start is refused.
        EXPECT_FALSE(transition.IsFirstShow()) << c.why;
        EXPECT_EQ(spy.Count("host", WM_SETREDRAW), 0) << c.why << ": redrawing never switched off";
        EXPECT_TRUE(IsWindowVisible(two.front())) << c.why << ": the old page stays";
    }
}

TEST_F(PageTransitionTest, EachEffectTravelsItsRange)
{
    CreateHost();
    // Effects 1 and 5 slide through all pages, so the range is (pages - 1) * side: three pages
    // give 2 * 100 across or 2 * 60 down. Effects 2 and 6 keep only the first and last page and
    // travel one side. In these slides a reverse run starts at the full range and goes down to 0.
    // Effect 7 differs: it starts a tenth of the width away, at -10 or at 10 in reverse, and needs
    // just one snapshot.
    const struct {
        int effect;
        int pages;
        BOOL reverse;
        int range, start, snapshots;
        const char* why;
    } cases[] = {
        {1, 3, FALSE, 2 * kPageWidth, 0, 3, "every page is snapshotted"},
        {1, 3, TRUE, 2 * kPageWidth, 2 * kPageWidth, 3, "reverse runs down to 0: the first page ends in place"},
        {2, 5, FALSE, kPageWidth, 0, 2, "first and last only: one snapshot width, so the last ends in place"},
        {5, 3, FALSE, 2 * kPageHeight, 0, 3, "vertical slide"},
        {6, 4, TRUE, kPageHeight, kPageHeight, 2, "vertical, first and last only"},
        {3, 2, FALSE, kPageHeight, 0, 2, "zoom: the page's smaller side"},
        {4, 2, FALSE, 255, 0, 2, "fade"},
        {7, 2, FALSE, kPageWidth / 10, -kPageWidth / 10, 1, "slide-and-fade comes from the left"},
        {7, 2, TRUE, kPageWidth / 10, kPageWidth / 10, 1, "and from the right in reverse"},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> pageColours(c.pages, kRed);
        const std::vector<HWND> pages = CreatePages(pageColours);
        // Paging is manual here, so the value stays at its start until the test reads it.
        Transition transition(c.effect);
        ASSERT_TRUE(transition.StartTransition(host, pages, c.reverse, CSize(), CSize())) << c.why;
        EXPECT_EQ(transition.GetRange(), c.range) << c.why;
        EXPECT_EQ(transition.GetValue(), c.start) << c.why;
        EXPECT_EQ(transition.GetSnapshots().GetCount(), c.snapshots) << c.why;
        EXPECT_EQ(transition.GetSnapshots().GetImageSize(), CSize(kPageWidth, kPageHeight)) << c.why;
        // The page rectangle is in host coordinates, while the snapshots are only as large as the
        // page.
        EXPECT_EQ(transition.GetPageRect(), CRect(20, 10, 20 + kPageWidth, 10 + kPageHeight)) << c.why;
        EXPECT_FALSE(IsWindowVisible(pages.front())) << c.why << ": the first page is hidden";
        EXPECT_EQ(spy.Take({WM_SETREDRAW}), (std::vector<std::string>{"host:WM_SETREDRAW", "host:WM_SETREDRAW"}))
            << c.why << ": redrawing off while printing, then on again";
        transition.StopTransition(TRUE);
        EXPECT_FALSE(transition.IsTransitionRunning());
        EXPECT_EQ(transition.GetSnapshots().GetCount(), 0);
        // The pages are removed after each row, so the next row starts with only its own pages in
        // the host.
        for (const HWND page : pages) DestroyWindow(page);
    }
}

TEST_F(PageTransitionTest, AnAutomaticStartRunsOnTheClockToItsEnd)
{
    CreateHost();
    const std::vector<HWND> pages = CreatePages({kRed, kBlue});
    Transition transition(4, TRUE);
    transition.SetKind(2);  // without the platform's manager: the own 75 ms steps
    ASSERT_TRUE(transition.StartTransition(host, pages, FALSE, CSize(), CSize()));
    std::vector<int> values;
    for (int tick = 0; tick < 3; ++tick) {
        // This is checked before each step, so a run that finishes too early fails here and not
        // only in the final count.
        EXPECT_EQ(transition.finished, 0) << tick;
        marlevo::testkit::HeadlessDesktop::AdvanceTime(CKTAnimationManager::kStepMs);
        marlevo::testkit::PumpUntilIdle();
        values.push_back(transition.GetValue());
    }
    // One step covers 255 / 3 = 85. The third step reaches the end, and finishing resets the
    // value, so 0 is read instead of 255.
    EXPECT_EQ(values, (std::vector<int>{85, 170, 0})) << "a third of the fade a step; the end clears the value";
    EXPECT_EQ(transition.finished, 1);
    EXPECT_EQ(transition.GetSnapshots().GetCount(), 0);
    const auto& request = transition.GetLastRequest();
    EXPECT_EQ(request.end, 255);
    // The test sets no duration, so this is the default of the transition itself, given in
    // seconds.
    EXPECT_DOUBLE_EQ(request.seconds, 0.3);
    EXPECT_EQ(request.kind, 2);
    EXPECT_EQ(request.parameters[0], 0.3);
    EXPECT_EQ(request.parameters[1], 0.7);
}

TEST_F(PageTransitionTest, AnAutomaticStartEndsWhenTheAnimationCannotRun)
{
    CreateHost();
    const std::vector<HWND> pages = CreatePages({kRed, kBlue});
    SetProfileAnimationManager(true);
    // The availability is reset after each change of the profile, here and at the end, so that an
    // answer found under one profile is not used under another.
    CKTAnimationManager::ResetWindowsAnimationAvailability();
    Transition transition(4, TRUE);
    transition.SetKind(6);  // no such transition on the platform's manager
    EXPECT_FALSE(transition.StartTransition(host, pages, FALSE, CSize(), CSize()));
    // Unlike the refused starts above, this one gets as far as asking for an animation. It must
    // therefore undo its work and notify the host, although StartTransition returns FALSE.
    EXPECT_EQ(transition.finished, 1) << "stopped with notification";
    EXPECT_EQ(transition.GetSnapshots().GetCount(), 0);
    EXPECT_EQ(transition.GetStartRequestCount(), 1);
    // The profile is shared state, so it is restored for the tests that follow.
    ResetSystemProfile();
    CKTAnimationManager::ResetWindowsAnimationAvailability();
}

TEST_F(PageTransitionTest, FramePixelsPerEffect)
{
    CreateHost();
    const RECT all{0, 0, kPageWidth, kPageHeight};
    // The slides show a window onto a strip of pages. With three pages at 150, columns 150 to 250
    // are visible; the second page ends at 200, so blue fills the first 50 columns and green the
    // rest. The zoom has a range of 60, so 30 is half way: the new page is 50 by 30, placed at
    // (100 - 50) / 2 = 25 and (60 - 30) / 2 = 15.
    const struct {
        int effect;
        std::vector<uint32_t> pages;
        int value;
        std::vector<std::pair<RECT, uint32_t>> areas;
        const char* why;
    } cases[] = {
        {1, {kRed, kBlue}, 40, {{{0, 0, 60, 60}, kRed}, {{60, 0, 100, 60}, kBlue}}, "slid 40 to the left"},
        {1, {kRed, kBlue, kGreen}, 150, {{{0, 0, 50, 60}, kBlue}, {{50, 0, 100, 60}, kGreen}}, "between 2 and 3"},
        {2, {kRed, kBlue, kGreen}, 100, {{all, kGreen}}, "first-last slide ends on the last page"},
        {5, {kRed, kBlue}, 20, {{{0, 0, 100, 40}, kRed}, {{0, 40, 100, 60}, kBlue}}, "slid 20 upwards"},
        {4, {kRed, kBlue}, 0, {{all, kRed}}, "fade at 0: the old page"},
        {4, {kRed, kBlue}, 300, {{all, kBlue}}, "fade beyond 255: the new page alone"},
        {3, {kRed, kBlue}, 30, {{{25, 15, 75, 45}, kBlue}, {{0, 0, 100, 15}, kRed}, {{0, 45, 100, 60}, kRed}},
         "zoom half way: the new page centred at half size"},
        {3, {kRed, kBlue}, 60, {{all, kBlue}}, "zoom at the end"},
        {7, {kRed, kBlue}, -10, {{all, kWhite}}, "slide-and-fade starts invisible"},
        {7, {kRed, kBlue}, 0, {{all, kBlue}}, "and ends in place, opaque"},
    };
    for (const auto& c : cases) {
        const std::vector<HWND> pages = CreatePages(c.pages);
        Transition transition(c.effect);
        ASSERT_TRUE(transition.StartTransition(host, pages, FALSE, CSize(), CSize())) << c.why;
        transition.Drive(c.value);
        ASSERT_EQ(transition.GetValue(), c.value) << c.why;
        // The canvas starts white, a colour none of the pages has, so white in the result means
        // that nothing was drawn there.
        PixelCanvas canvas(kPageWidth, kPageHeight, 0xFF000000u | kWhite);
        CDC dc;
        dc.Attach(canvas.dc());
        // With TRUE the frame is drawn at the origin of the device context, which suits a canvas
        // of page size. With FALSE it goes to the page's place in the host.
        transition.PaintFrame(dc, TRUE);
        // The canvas owns the device context, so it is detached before the CDC destructor could
        // delete it.
        dc.Detach();
        for (const auto& [area, rgb] : c.areas) EXPECT_TRUE(canvas.rectIs(area, rgb)) << c.why;
        for (const HWND page : pages) DestroyWindow(page);
    }
}

TEST_F(PageTransitionTest, SlideAndFadeBlendsByItsDistance)
{
    CreateHost();
    const std::vector<HWND> pages = CreatePages({kRed, kBlue});
    Transition transition(7);
    ASSERT_TRUE(transition.StartTransition(host, pages, FALSE, CSize(), CSize()));
    transition.Drive(-5);  // half way: moved 5 to the right, alpha 255 - 127
    PixelCanvas canvas(kPageWidth, kPageHeight, 0xFF000000u | kWhite);
    CDC dc;
    dc.Attach(canvas.dc());
    transition.PaintFrame(dc, TRUE);
    dc.Detach();
    // The page has moved 5 pixels to the right, so the first five columns keep the white
    // background.
    EXPECT_TRUE(canvas.rectIs({0, 0, 5, 60}, kWhite));
    const uint32_t blended = canvas.rgb(50, 30);
    // Blue at alpha 128 lies over white, so red and green keep 255 - 128 = 127 of the background.
    // Blue is full in both colours and stays at 255. The tolerance of 2 allows for rounding in the
    // blend.
    EXPECT_NEAR(int(blended >> 16), 127, 2);
    EXPECT_NEAR(int((blended >> 8) & 0xFF), 127, 2);
    EXPECT_EQ(blended & 0xFF, 0xFFu);
}

TEST_F(PageTransitionTest, FirstShowFadesInTheOnlyPage)
{
    CreateHost();
    const std::vector<HWND> pages = CreatePages({kBlue});
    Transition transition(4);
    transition.SetFirstShow(TRUE, TRUE);
    ASSERT_TRUE(transition.StartTransition(host, pages, FALSE, CSize(), CSize()));
    EXPECT_EQ(transition.GetSnapshots().GetCount(), 2) << "an empty outgoing image and the page";
    // At 0 the empty outgoing image lets the white canvas show, and at 255 only the page is
    // visible.
    for (const auto& [value, rgb] : {std::pair{0, kWhite}, std::pair{255, kBlue}}) {
        transition.Drive(value);
        PixelCanvas canvas(kPageWidth, kPageHeight, 0xFF000000u | kWhite);
        CDC dc;
        dc.Attach(canvas.dc());
        transition.PaintFrame(dc, TRUE);
        dc.Detach();
        EXPECT_TRUE(canvas.rectIs({0, 0, kPageWidth, kPageHeight}, rgb)) << "value " << value;
    }
}

TEST_F(PageTransitionTest, FramesDrawInsideThePageAndKeepTheCallersClip)
{
    CreateHost();
    const std::vector<HWND> pages = CreatePages({kRed, kBlue});
    Transition transition(1);
    ASSERT_TRUE(transition.StartTransition(host, pages, FALSE, CSize(), CSize()));
    transition.Drive(50);
    PixelCanvas canvas(200, 120, 0xFF000000u | kWhite);
    // The clip ends at column 100, in the middle of the page, which covers columns 20 to 120. The
    // frame therefore has to be limited by both the page and this clip.
    const HRGN callerClip = CreateRectRgn(0, 0, 100, 120);
    SelectClipRgn(canvas.dc(), callerClip);
    CDC dc;
    dc.Attach(canvas.dc());
    transition.PaintFrame(dc, FALSE);
    dc.Detach();
    // At 50 the right half of the red page fills columns 20 to 70. The blue page would reach 120
    // but is cut off at 100 by the caller's clip.
    EXPECT_TRUE(canvas.rectIs({20, 10, 70, 70}, kRed));
    EXPECT_TRUE(canvas.rectIs({70, 10, 100, 70}, kBlue));
    EXPECT_TRUE(canvas.rectIs({100, 0, 200, 120}, kWhite)) << "the caller's clip held";
    // The part of the red page that has slid out would land in columns -30 to 20 if the frame were
    // not clipped to the page.
    EXPECT_TRUE(canvas.rectIs({0, 0, 20, 120}, kWhite)) << "nothing outside the page";
    const HRGN after = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn copies into a region that must already exist, and it returns 1 when a clip is
    // set. A result of 0 would mean that the caller's clip had been dropped.
    ASSERT_EQ(GetClipRgn(canvas.dc(), after), 1);
    EXPECT_TRUE(EqualRgn(after, callerClip));
    DeleteObject(after);
    DeleteObject(callerClip);
}

TEST_F(PageTransitionTest, RightToLeftHostsMirrorTheSnapshotsAndKeepTheMarginWidth)
{
    // The horizontal margin of 10 narrows the snapshot to 90 in a left-to-right host, while a
    // right-to-left host keeps the full 100. The pages paint only their left half, so mirroring
    // shows as red and black changing sides.
    const struct {
        DWORD exStyle;
        int snapshotWidth;
        uint32_t left, right;
    } cases[] = {
        {0, kPageWidth - 10, kRed, kBlack},
        {WS_EX_LAYOUTRTL, kPageWidth, kBlack, kRed},
    };
    halfOnly = true;
    for (const auto& c : cases) {
        CreateHost(c.exStyle);
        const std::vector<HWND> pages = CreatePages({kRed, kBlue});
        Transition transition(4);
        ASSERT_TRUE(transition.StartTransition(host, pages, FALSE, CSize(10, 0), CSize()));
        EXPECT_EQ(transition.GetSnapshots().GetImageSize(), CSize(c.snapshotWidth, kPageHeight));
        PixelCanvas canvas(kPageWidth, kPageHeight, 0xFF000000u | kWhite);
        CDC dc;
        dc.Attach(canvas.dc());
        transition.PaintFrame(dc, TRUE);  // value 0: the old page
        dc.Detach();
        EXPECT_EQ(canvas.rgb(5, 30), c.left) << c.exStyle;
        // The sample lies 5 pixels inside the right edge of the snapshot, at column 85 or 95, so
        // the narrower image is not read outside its own area.
        EXPECT_EQ(canvas.rgb(c.snapshotWidth - 5, 30), c.right) << c.exStyle;
        // The run is stopped while its host window still exists, because the next line destroys
        // the window together with its pages.
        transition.StopTransition(FALSE);
        DestroyWindow(host);
    }
}

}  // namespace

}  // namespace kt_page_transition_manager_test
