/*
 * Checks touch gestures from injection to delivery: which window receives them, with what values,
 * who closes the gesture handle, and how configuration filters them. The fixture's handler turns
 * each WM_GESTURE into a record in seen, then either closes the handle and reports the message
 * handled or leaves it to default processing, as the handling string says. Run empties the
 * records, injects a script and pumps, so a test compares seen directly afterwards. Further tests
 * cover wrong handles and sizes, panning feedback, and exports that can be withheld.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/base/VirtualModules.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Gesture.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::GestureStep;
using marlevo::user::InjectGesture;

namespace {

// One WM_GESTURE as the window's handler read it, in a form that can be compared and printed.
struct Seen {
    std::string window;
    DWORD id;
    DWORD flags;
    POINT location;
    ULONGLONG arguments;
    // POINT has no comparison of its own, so its coordinates are compared one by one. Comparing
    // whole vectors of records relies on this operator.
    bool operator==(const Seen& other) const
    {
        return window == other.window && id == other.id && flags == other.flags && location.x == other.location.x &&
               location.y == other.location.y && arguments == other.arguments;
    }
};

// Lets GoogleTest print the records of a failed comparison readably. It has to stand in the
// namespace of Seen to be found.
std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << s.window << ":" << s.id << " flags " << s.flags << " at " << s.location.x << "," << s.location.y
               << " args " << s.arguments;
}

// A top-level window with a child panel; the windows named in `handling`
// handle (and close) their gestures, the others pass them on.
class Gestures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The top window stands at the screen's origin and the panel covers 10 to 109 in both
        // directions, so the gesture locations in the scripts can be read as screen or window
        // positions alike.
        top = spy.Create("top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150);
        panel = spy.Create("panel", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top);
        // Reads and records first and decides about handling afterwards, so a gesture that is
        // passed on still leaves a record for every window it visits.
        spy.SetHandler([this](HWND window, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            if (message != WM_GESTURE) return false;
            GESTUREINFO info{};
            info.cbSize = sizeof info;
            const std::string name = window == top ? "top" : "panel";
            // An unreadable gesture is recorded under a name of its own, so it shows up in the
            // comparison instead of going missing.
            if (!GetGestureInfo(reinterpret_cast<HGESTUREINFO>(lParam), &info)) {
                seen.push_back({name + " (no info)", 0, 0, {}, 0});
                return false;
            }
            seen.push_back({name, info.dwID, info.dwFlags, {info.ptsLocation.x, info.ptsLocation.y},
                            info.ullArguments});
            // The window's name is looked for within the string: "panel" or "top" selects that
            // window, and an empty string selects neither.
            if (handling.find(name) == std::string::npos) return false;  // DefWindowProc takes it
            // Whoever handles the message must close the handle; for the others default processing
            // does it. Without this call the checks for open handles would fail.
            CloseGestureInfoHandle(reinterpret_cast<HGESTUREINFO>(lParam));
            result = 0;
            return true;
        });
    }
    // Destroying the top window destroys the panel with it, while the spy and the desktop still
    // exist.
    void TearDown() override { DestroyWindow(top); }
    // Plays a script from a clean record. The pump at the end makes sure that seen is complete
    // when the call returns.
    void Run(const std::vector<GestureStep>& steps)
    {
        seen.clear();
        for (const GestureStep& step : steps) InjectGesture(step);
        PumpUntilIdle();
    }

    // The order matters: the spy is built on a running desktop and is gone before the desktop
    // ends.
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND top = nullptr, panel = nullptr;
    std::string handling = "panel";
    std::vector<Seen> seen;
};

// Lies inside the panel, well away from its borders.
constexpr POINT kOnPanel{50, 60};

TEST_F(Gestures, ScriptsReachTheWindowUnderTheirStartWithTheirValues)
{
    const ULONGLONG twoFingers = 120;
    // With 5 in the high word and 7 in the low one the value is 327687. The two halves differ, so
    // swapping them would be noticed.
    const ULONGLONG tapOffset = (ULONGLONG(5) << 16) | 7;  // the second touch's offset: dx in the low word
    // The steps to inject and the records they must leave. The two lists match step for step,
    // except for rotation, where the GID_ROTATE step must be missing from the records.
    struct Script {
        const char* why;
        std::vector<GestureStep> steps;
        std::vector<Seen> expected;
    } scripts[] = {
        {"begin, two zooms, end",
         {{GID_BEGIN, GF_BEGIN, kOnPanel, 0},
          {GID_ZOOM, GF_BEGIN, kOnPanel, 100},
          {GID_ZOOM, 0, {52, 61}, 150},
          {GID_END, GF_END, {52, 61}, 0}},
         {{"panel", GID_BEGIN, GF_BEGIN, kOnPanel, 0},
          {"panel", GID_ZOOM, GF_BEGIN, kOnPanel, 100},
          {"panel", GID_ZOOM, 0, {52, 61}, 150},
          {"panel", GID_END, GF_END, {52, 61}, 0}}},
        {"pan with inertia",
         {{GID_BEGIN, GF_BEGIN, kOnPanel, 0},
          {GID_PAN, GF_BEGIN, kOnPanel, 0},
          {GID_PAN, 0, {50, 40}, 0},
          {GID_PAN, GF_INERTIA, {50, 20}, 0},
          {GID_PAN, GF_END | GF_INERTIA, {50, 10}, 0},
          {GID_END, GF_END, {50, 10}, 0}},
         {{"panel", GID_BEGIN, GF_BEGIN, kOnPanel, 0},
          {"panel", GID_PAN, GF_BEGIN, kOnPanel, 0},
          {"panel", GID_PAN, 0, {50, 40}, 0},
          {"panel", GID_PAN, GF_INERTIA, {50, 20}, 0},
          {"panel", GID_PAN, GF_END | GF_INERTIA, {50, 10}, 0},
          {"panel", GID_END, GF_END, {50, 10}, 0}}},
        {"rotation is blocked by default",
         {{GID_BEGIN, GF_BEGIN, kOnPanel, 0}, {GID_ROTATE, GF_BEGIN, kOnPanel, 0}, {GID_END, GF_END, kOnPanel, 0}},
         {{"panel", GID_BEGIN, GF_BEGIN, kOnPanel, 0}, {"panel", GID_END, GF_END, kOnPanel, 0}}},
        {"two-finger tap with the distance",
         {{GID_BEGIN, GF_BEGIN, kOnPanel, 0},
          {GID_TWOFINGERTAP, GF_BEGIN | GF_END, kOnPanel, twoFingers},
          {GID_END, GF_END, kOnPanel, 0}},
         {{"panel", GID_BEGIN, GF_BEGIN, kOnPanel, 0},
          {"panel", GID_TWOFINGERTAP, GF_BEGIN | GF_END, kOnPanel, twoFingers},
          {"panel", GID_END, GF_END, kOnPanel, 0}}},
        {"press and tap with the offset",
         {{GID_BEGIN, GF_BEGIN, kOnPanel, 0},
          {GID_PRESSANDTAP, GF_BEGIN, kOnPanel, tapOffset},
          {GID_END, GF_END, kOnPanel, 0}},
         {{"panel", GID_BEGIN, GF_BEGIN, kOnPanel, 0},
          {"panel", GID_PRESSANDTAP, GF_BEGIN, kOnPanel, tapOffset},
          {"panel", GID_END, GF_END, kOnPanel, 0}}},
        {"outside the panel: the top window",
         {{GID_BEGIN, GF_BEGIN, {150, 120}, 0}, {GID_ZOOM, GF_BEGIN, {150, 120}, 80}, {GID_END, GF_END, {10, 5}, 0}},
         {{"top", GID_BEGIN, GF_BEGIN, {150, 120}, 0},
          {"top", GID_ZOOM, GF_BEGIN, {150, 120}, 80},
          {"top", GID_END, GF_END, {10, 5}, 0}}},
    };
    for (const Script& script : scripts) {
        Run(script.steps);
        EXPECT_EQ(seen, script.expected) << script.why;
        // Checked after each script, so that a handle left open is reported with the script that
        // caused it.
        EXPECT_EQ(marlevo::user::OpenGestureHandles(), 0u) << script.why << ": every handle closed";
    }
}

TEST_F(Gestures, UnhandledGesturesReachTheParentAndDefaultProcessingClosesTheirHandle)
{
    // Now neither window handles its gestures, so each step is seen twice, first by the panel and
    // then by its parent: 3 steps make 6 records.
    handling = "";
    Run({{GID_BEGIN, GF_BEGIN, kOnPanel, 0}, {GID_ZOOM, GF_BEGIN, kOnPanel, 100}, {GID_END, GF_END, kOnPanel, 0}});
    const std::vector<Seen> expected = {
        {"panel", GID_BEGIN, GF_BEGIN, kOnPanel, 0}, {"top", GID_BEGIN, GF_BEGIN, kOnPanel, 0},
        {"panel", GID_ZOOM, GF_BEGIN, kOnPanel, 100}, {"top", GID_ZOOM, GF_BEGIN, kOnPanel, 100},
        {"panel", GID_END, GF_END, kOnPanel, 0},     {"top", GID_END, GF_END, kOnPanel, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(marlevo::user::OpenGestureHandles(), 0u);
    // The panel still passes everything on, but the parent now closes the handle itself: 2 steps
    // at 2 windows make 4 records, and no handle may remain open.
    handling = "top";
    Run({{GID_BEGIN, GF_BEGIN, kOnPanel, 0}, {GID_END, GF_END, kOnPanel, 0}});
    EXPECT_EQ(seen.size(), 4u) << "the parent handles what the child passed on";
    EXPECT_EQ(marlevo::user::OpenGestureHandles(), 0u);
}

TEST_F(Gestures, ConfigurationWantsAndBlocksGestures)
{
    // The fields are the gesture, what is wanted and what is blocked. Rotation has to be asked
    // for, as it is blocked by default.
    GESTURECONFIG rotate{GID_ROTATE, GC_ALLGESTURES, 0};
    ASSERT_TRUE(SetGestureConfig(panel, 0, 1, &rotate, sizeof rotate));
    // The macro spreads the angles from -2 pi to 2 pi over 0 to 65535, so a quarter turn becomes
    // 0.625 * 65535, cut to 40959. One unit is about 0.0002 radians, which the tolerance of 1e-3
    // below covers.
    const USHORT quarter = GID_ROTATE_ANGLE_TO_ARGUMENT(3.14159265 / 2);
    Run({{GID_BEGIN, GF_BEGIN, kOnPanel, 0}, {GID_ROTATE, 0, kOnPanel, quarter}, {GID_END, GF_END, kOnPanel, 0}});
    // The three records confirm that the rotation came through, and guard the index used next.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].id, DWORD(GID_ROTATE));
    EXPECT_NEAR(GID_ROTATE_ANGLE_FROM_ARGUMENT(seen[1].arguments), 3.14159265 / 2, 1e-3);

    // Wants nothing and blocks everything for zoom, which leaves only the begin and end records of
    // the next script.
    GESTURECONFIG noZoom{GID_ZOOM, 0, GC_ALLGESTURES};
    ASSERT_TRUE(SetGestureConfig(panel, 0, 1, &noZoom, sizeof noZoom));
    Run({{GID_BEGIN, GF_BEGIN, kOnPanel, 0}, {GID_ZOOM, 0, kOnPanel, 100}, {GID_END, GF_END, kOnPanel, 0}});
    EXPECT_EQ(seen.size(), 2u) << "a blocked zoom is not delivered";
    // The ids say which settings are asked for; the call fills in the other two fields. Rotation
    // must still be wanted, which shows that setting zoom left it alone.
    GESTURECONFIG asked[2] = {{GID_ZOOM, 0, 0}, {GID_ROTATE, 0, 0}};
    UINT count = 2;
    ASSERT_TRUE(GetGestureConfig(panel, 0, 0, &count, asked, sizeof(GESTURECONFIG)));
    EXPECT_EQ(asked[0].dwWant, 0u);
    EXPECT_EQ(asked[0].dwBlock, GC_ALLGESTURES);
    EXPECT_EQ(asked[1].dwWant, GC_ALLGESTURES);
    // The size given must match the structure exactly; 1 byte more is refused.
    EXPECT_FALSE(SetGestureConfig(panel, 0, 1, &noZoom, sizeof noZoom + 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Gestures, BadHandlesAndSizesGetAClearError)
{
    handling = "";
    GESTUREINFO info{};
    // The size is correct here, so the failures further down can come only from the handle.
    info.cbSize = sizeof info;
    HGESTUREINFO kept = nullptr;
    // Replaces the fixture's handler, so seen stays empty in this test. The handle is kept beyond
    // the message in order to try it after it was closed.
    spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message != WM_GESTURE) return false;
        kept = reinterpret_cast<HGESTUREINFO>(lParam);
        GESTUREINFO small{};
        small.cbSize = sizeof small - 4;
        EXPECT_FALSE(GetGestureInfo(kept, &small)) << "a wrong size";
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        // The failed read above must not have used up the handle: closing it still succeeds.
        EXPECT_TRUE(CloseGestureInfoHandle(kept));
        result = 0;
        return true;
    });
    Run({{GID_BEGIN, GF_BEGIN, kOnPanel, 0}});
    // Confirms that the handler ran; otherwise the checks inside it would have been skipped
    // unnoticed.
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(GetGestureInfo(kept, &info)) << "a closed handle";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseGestureInfoHandle(kept)) << "closed once only";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(GetGestureInfo(reinterpret_cast<HGESTUREINFO>(uintptr_t(0xBAD)), &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Gestures, PanningFeedbackShiftsThePictureButNotTheWindow)
{
    PumpUntilIdle();  // painted
    RECT before;
    GetWindowRect(top, &before);
    // The point (5, 5) belongs to the top window itself, as the panel starts at 10.
    const COLORREF atCorner = HeadlessDesktop::Pixel(5, 5);
    // Feedback is requested for the child, but it is the top-level window whose picture moves.
    ASSERT_TRUE(BeginPanningFeedback(panel));
    // The offset is 0 across and 40 down, so what was at (5, 5) is now looked for at (5, 45).
    ASSERT_TRUE(UpdatePanningFeedback(panel, 0, 40, TRUE));
    EXPECT_EQ(marlevo::user::PanningOffset(top).y, 40) << "the top-level window's picture moves";
    EXPECT_EQ(HeadlessDesktop::Pixel(5, 45), atCorner) << "the picture shows 40 pixels lower";
    // This needs the desktop's colour to differ from that of the window.
    EXPECT_NE(HeadlessDesktop::Pixel(5, 5), atCorner) << "the desktop shows where it was";
    RECT during;
    GetWindowRect(top, &during);
    EXPECT_TRUE(EqualRect(&before, &during)) << "its rectangle stays";
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), top) << "and so does hit testing";
    // The offset and the picture must be back as soon as the call returns, since nothing is pumped
    // before the checks.
    ASSERT_TRUE(EndPanningFeedback(panel, TRUE));
    EXPECT_EQ(marlevo::user::PanningOffset(top).y, 0);
    EXPECT_EQ(HeadlessDesktop::Pixel(5, 5), atCorner);
}

TEST(GestureExports, EachCanBeWithheld)
{
    // Programs look these functions up at run time to cope with systems that lack them, so each
    // must be findable and also removable.
    const struct {
        const char* module;
        const char* name;
    } exports[] = {{"user32.dll", "GetGestureInfo"},       {"user32.dll", "CloseGestureInfoHandle"},
                   {"user32.dll", "SetGestureConfig"},     {"user32.dll", "GetGestureConfig"},
                   {"UxTheme.dll", "BeginPanningFeedback"}, {"UxTheme.dll", "EndPanningFeedback"},
                   {"UxTheme.dll", "UpdatePanningFeedback"}};
    for (const auto& e : exports) {
        HMODULE module = LoadLibraryA(e.module);
        ASSERT_NE(module, nullptr) << e.module;
        // Found first, so that the null below is known to come from withholding.
        EXPECT_NE(GetProcAddress(module, e.name), nullptr) << e.name << " is offered";
        WithholdExport(e.module, e.name);
        EXPECT_EQ(GetProcAddress(module, e.name), nullptr) << e.name << " withheld";
        // Inside the loop, so that only one export is withheld at a time.
        ResetSystemProfile();
    }
}

}  // namespace
