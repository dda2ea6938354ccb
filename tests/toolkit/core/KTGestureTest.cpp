// Touch gestures: configuration arithmetic and the decoding of WM_GESTURE,
// with the system's gesture calls scripted.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/base/SystemProfile.h"
#include "platform/base/VirtualModules.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Window.h"
#include "toolkit/core/KTGesture.h"

namespace {

// The scripted system: the gesture the next GetGestureInfo reports, and
// what was called.
struct System {
    // Static, because the stubs are plain functions with no object to reach; Send rewrites it
    // before each message.
    static inline GESTUREINFO next{};
    static inline int closed = 0;
    static inline int feedbackUpdates = 0;
    static inline BOOL lastInertia = FALSE;
    static inline SIZE lastOvershoot{};
    static inline int configsApplied = 0;

    static BOOL GetInfo(HGESTUREINFO, PGESTUREINFO info)
    {
        *info = next;
        // Send clears the scripted gesture, so the copy above leaves cbSize at 0 and the size has
        // to be filled in again.
        info->cbSize = sizeof(GESTUREINFO);
        return TRUE;
    }
    static BOOL Close(HGESTUREINFO)
    {
        ++closed;
        return TRUE;
    }
    static BOOL SetConfig(HWND, DWORD, UINT, PGESTURECONFIG, UINT)
    {
        ++configsApplied;
        return TRUE;
    }
    static BOOL Update(HWND, LONG x, LONG y, BOOL inertia)
    {
        ++feedbackUpdates;
        lastOvershoot = SIZE{x, y};
        lastInertia = inertia;
        return TRUE;
    }
    // Turns a typed stub into the untyped pointer that the export table takes. The cast does not
    // adapt the call, so every stub must keep the parameter list and result of the export it
    // stands in for.
    template <typename F>
    static FARPROC Export(F function)
    {
        return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
    }
    static void Install()
    {
        RegisterVirtualExport("user32.dll", "GetGestureInfo", Export(&GetInfo));
        RegisterVirtualExport("user32.dll", "CloseGestureInfoHandle", Export(&Close));
        RegisterVirtualExport("user32.dll", "SetGestureConfig", Export(&SetConfig));
        RegisterVirtualExport("UxTheme.dll", "UpdatePanningFeedback", Export(&Update));
        // Binding looks the exports up and keeps the pointers, so it has to follow the
        // registrations; a stub registered later would not be called until the next binding.
        KTGetGestureManager().BindGestureFunctions();
        KTGetGestureManager().BindPanningFeedbackFunctions();
        // The counters are static and outlive a test, so each test's SetUp starts them again from
        // zero.
        closed = feedbackUpdates = configsApplied = 0;
    }
};

// Records what the hooks saw; each hook answers `handles`.
class Recorder : public CKTGestureBase {
public:
    BOOL handles = TRUE;
    int zooms = 0, begins = 0, ends = 0;
    // 99 is an angle none of the tests produces, so a hook that was not called cannot be mistaken
    // for one that reported 0.
    double lastFactor = 0, lastAngle = 99;
    SIZE panOvershoot{0, 0};

protected:
    void OnGestureBegin() override { ++begins; }
    void OnGestureEnd() override { ++ends; }
    BOOL OnGestureZoom(POINT, double factor) override
    {
        ++zooms;
        lastFactor = factor;
        return handles;
    }
    BOOL OnGesturePan(POINT, POINT, SIZE& overshoot) override
    {
        // The overshoot goes back through the reference; ProcessGestureMessage reads it after the
        // hook returns and decides from it whether to update the panning feedback.
        overshoot = panOvershoot;
        return handles;
    }
    BOOL OnGestureRotate(POINT, double angle) override
    {
        lastAngle = angle;
        return handles;
    }
};

class KTGestureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        System::Install();
        window = spy.Create("touch", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        ResetSystemProfile();
    }
    // Scripts one gesture and runs it through the decoder. The result follows the message's own
    // convention: TRUE means pass it on to the default processing, FALSE means it was handled
    // here. State such as the previous zoom distance stays in the recorder between calls, so the
    // order of the Sends within a test matters.
    BOOL Send(DWORD id, ULONGLONG argument, DWORD flags = 0)
    {
        System::next = GESTUREINFO{};
        System::next.dwID = id;
        System::next.ullArguments = argument;
        System::next.dwFlags = flags;
        System::next.ptsLocation = POINTS{10, 20};
        // The 1 takes the place of the gesture info handle in lParam; the stubs ignore its value
        // and answer from the scripted gesture.
        return recorder.ProcessGestureMessage(window, 0, 1);
    }
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND window = nullptr;
    Recorder recorder;
};

TEST(KTGestureConfig, DefaultsAndFlagArithmetic)
{
    CKTGestureConfig config;
    const struct {
        DWORD id, want, block;
    } defaults[] = {{3, 1, 0}, {4, 26, 4}, {5, 0, 1}, {6, 1, 0}, {7, 1, 0}};
    for (const auto& d : defaults) {
        ASSERT_NE(config.Find(d.id), nullptr);
        EXPECT_EQ(config.Find(d.id)->dwWant, d.want) << d.id;
        EXPECT_EQ(config.Find(d.id)->dwBlock, d.block) << d.id;
    }
    // For pan, want and block never overlap and together make 30: 26 and 4 by default. Passing 1
    // asks for the whole set, which gives 30 and 0, not a want of 1.
    config.EnablePan(TRUE, 1);
    EXPECT_EQ(config.Find(GID_PAN)->dwWant, 30u);
    EXPECT_EQ(config.Find(GID_PAN)->dwBlock, 0u);
    CKTGestureConfig other;
    // The flags replace the earlier ones instead of joining them: from 26 and 4, asking for 8
    // leaves want 8 and block 30 - 8 = 22.
    other.EnablePan(TRUE, 8);
    EXPECT_EQ(other.Find(GID_PAN)->dwWant, 8u);
    EXPECT_EQ(other.Find(GID_PAN)->dwBlock, 22u);
    other.EnablePan(FALSE, 0);
    EXPECT_EQ(other.Find(GID_PAN)->dwWant, 0u);
    EXPECT_EQ(other.Find(GID_PAN)->dwBlock, 30u);
    other.EnableRotate(TRUE);
    EXPECT_EQ(other.Find(GID_ROTATE)->dwWant, 1u);
    EXPECT_EQ(other.Find(GID_ROTATE)->dwBlock, 0u);
    // Only ids already in the table can be changed; 8 is not among the defaults 3 to 7, so the
    // call is refused.
    EXPECT_FALSE(other.SetGestureFlags(8, 1, 0));
}

TEST_F(KTGestureTest, ZoomIsRelativeToThePreviousMessageAndNeedsOne)
{
    // The argument of the begin message becomes the first reference distance, so the zoom to 150
    // reports 150 / 100 = 1.5. The end message drops the reference, and the next zoom has nothing
    // to be compared with.
    EXPECT_TRUE(Send(GID_BEGIN, 100));
    EXPECT_EQ(recorder.begins, 1);
    EXPECT_FALSE(Send(GID_ZOOM, 150)) << "handled: not passed on";
    EXPECT_DOUBLE_EQ(recorder.lastFactor, 1.5);
    EXPECT_TRUE(Send(GID_END, 0));
    EXPECT_TRUE(Send(GID_ZOOM, 200)) << "right after the end: passed on";
    EXPECT_EQ(recorder.zooms, 1);
}

TEST_F(KTGestureTest, RotationIsTheDifferenceOfTheTwoAngles)
{
    EXPECT_TRUE(Send(GID_ROTATE, 30000, GF_BEGIN)) << "the first message is passed on";
    EXPECT_FALSE(Send(GID_ROTATE, 30000));
    EXPECT_DOUBLE_EQ(recorder.lastAngle, 0.0) << "no rotation is 0, not -2 pi";
    // The argument range of 65535 covers 4 pi, so an eighth of it is pi / 2. A smaller argument
    // gives a positive angle, the previous value minus the new one. Integer division cuts 8191.875
    // to 8191, hence the tolerance.
    EXPECT_FALSE(Send(GID_ROTATE, 30000 - 65535 / 8));
    EXPECT_NEAR(recorder.lastAngle, std::numbers::pi / 2, 1e-3) << "an eighth of the range is a quarter turn";
}

// A handler that consumes WM_GESTURE must close the info handle itself, while DefWindowProc closes
// it for messages passed on. Closing in both places would close it twice, closing in neither would
// leak it.
TEST_F(KTGestureTest, TheInfoHandleIsClosedOnlyForHandledGesturesAndOnce)
{
    Send(GID_BEGIN, 100);
    EXPECT_EQ(System::closed, 0) << "begin is left open for the default processing";
    Send(GID_ZOOM, 120);
    EXPECT_EQ(System::closed, 1);
    recorder.handles = FALSE;
    EXPECT_TRUE(Send(GID_ZOOM, 140));
    EXPECT_EQ(System::closed, 1) << "not handled: the default processing closes it";
    EXPECT_TRUE(Send(GID_TWOFINGERTAP, 0));
    EXPECT_TRUE(Send(99, 0)) << "an unknown gesture is passed on";
    Send(GID_END, 0);
    EXPECT_EQ(System::closed, 1);
}

TEST_F(KTGestureTest, PanOvershootDuringInertiaUpdatesTheFeedback)
{
    recorder.panOvershoot = SIZE{0, 5};
    // No begin message comes first: unlike zoom, a pan reaches its hook without an earlier
    // reference.
    Send(GID_PAN, 0, GF_INERTIA);
    EXPECT_EQ(System::feedbackUpdates, 1);
    EXPECT_EQ(System::lastOvershoot.cy, 5);
    EXPECT_TRUE(System::lastInertia);
    recorder.panOvershoot = SIZE{0, 0};
    Send(GID_PAN, 0);
    EXPECT_EQ(System::feedbackUpdates, 1) << "no overshoot, no feedback";
}

TEST_F(KTGestureTest, LegacyWindowsAndConfigurations)
{
    CKTGestureConfig config;
    // The last argument marks the window as legacy or clears the mark; the configuration itself is
    // applied as well, as the counter shows.
    EXPECT_TRUE(KTGetGestureManager().ApplyGestureConfig(window, config, TRUE));
    EXPECT_EQ(System::configsApplied, 1);
    EXPECT_TRUE(IsGestureLegacy(window));
    EXPECT_TRUE(Send(GID_ZOOM, 100)) << "legacy: left to the system";
    EXPECT_EQ(recorder.zooms, 0);
    EXPECT_TRUE(KTGetGestureManager().ApplyGestureConfig(window, config, FALSE));
    EXPECT_FALSE(IsGestureLegacy(window));
    WithholdExport("user32", "SetGestureConfig");
    // Withholding alone does not touch a pointer that is already bound; only binding again turns
    // it null, and ApplyGestureConfig then reports FALSE.
    KTGetGestureManager().BindGestureFunctions();
    EXPECT_FALSE(KTGetGestureManager().ApplyGestureConfig(window, config, FALSE));
    ResetSystemProfile();
    // The manager is shared by the whole process, so the pointer is bound again before later tests
    // use it.
    KTGetGestureManager().BindGestureFunctions();
}

TEST(KTGestureManagerBinding, EachWithheldExportLeavesItsBindingNull)
{
    CKTGestureManager& manager = KTGetGestureManager();
    const struct {
        const char* module;
        const char* name;
        // A pointer to the data member lets one loop read a different binding of the manager in
        // each row.
        FARPROC CKTGestureManager::*binding;
    } exports[] = {{"user32", "GetGestureInfo", &CKTGestureManager::pfnGetGestureInfo},
                   {"user32", "CloseGestureInfoHandle", &CKTGestureManager::pfnCloseGestureInfoHandle},
                   {"user32", "SetGestureConfig", &CKTGestureManager::pfnSetGestureConfig},
                   {"user32", "GetGestureConfig", &CKTGestureManager::pfnGetGestureConfig},
                   {"UxTheme", "BeginPanningFeedback", &CKTGestureManager::pfnBeginPanningFeedback},
                   {"UxTheme", "EndPanningFeedback", &CKTGestureManager::pfnEndPanningFeedback},
                   {"UxTheme", "UpdatePanningFeedback", &CKTGestureManager::pfnUpdatePanningFeedback}};
    for (const auto& e : exports) {
        // Binding first proves the pointer is there at all, and that the second binding really
        // overwrites it with null instead of leaving the old value.
        manager.BindGestureFunctions();
        manager.BindPanningFeedbackFunctions();
        EXPECT_NE(manager.*e.binding, nullptr) << e.name << ": the system offers it";
        WithholdExport(e.module, e.name);
        manager.BindGestureFunctions();
        manager.BindPanningFeedbackFunctions();
        EXPECT_EQ(manager.*e.binding, nullptr) << e.name << " withheld";
        // Brings the export back, so that the next row runs with nothing but its own export
        // withheld.
        ResetSystemProfile();
    }
    // The last round ended with a null pointer; binding once more leaves the shared manager
    // usable.
    manager.BindGestureFunctions();
    manager.BindPanningFeedbackFunctions();
}

}  // namespace
