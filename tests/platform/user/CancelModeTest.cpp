// Ending modes: disabling a window (as a modal dialog does to its owner)
// cancels what it was doing, and the default handling frees the capture.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using Sequence = std::vector<std::string>;

namespace {
// The filter for Take: other messages, such as painting, stay out of the compared sequence.
const std::vector<UINT> kModeMessages = {WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS, WM_ENABLE};
}

TEST(CancelMode, DisablingAWindowCancelsItsModeBeforeTellingItAndFreesTheCapture)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PumpUntilIdle();
    SetCapture(frame);
    // Drops the messages of creation and focus, so that the sequence holds just what disabling
    // causes.
    spy.Clear();
    EnableWindow(frame, FALSE);
    // WM_CANCELMODE comes first, and its default handling releases the capture, which brings
    // WM_CAPTURECHANGED; then the focus goes, and WM_ENABLE closes the sequence.
    EXPECT_EQ(spy.Take(kModeMessages), (Sequence{"frame:WM_CANCELMODE", "frame:WM_CAPTURECHANGED",
                                                 "frame:WM_KILLFOCUS", "frame:WM_ENABLE"}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    spy.Clear();
    EnableWindow(frame, FALSE);
    EXPECT_EQ(spy.Take(kModeMessages), Sequence{}) << "already disabled: nothing to cancel";
    EnableWindow(frame, TRUE);
    EXPECT_EQ(spy.Take(kModeMessages), Sequence{"frame:WM_ENABLE"});
    DestroyWindow(frame);
}

TEST(CancelMode, ACaptureKeptThroughAnOwnCancelHandlerIsStillFreedOnDisable)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    int cancels = 0;
    spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_CANCELMODE)
            return false;
        ++cancels;  // handled without the default: the capture stays for now
        result = 0;
        return true;
    });
    SetCapture(frame);
    SendMessageA(frame, WM_CANCELMODE, 0, 0);
    // The handler returned true, so the default that would release the capture did not run.
    EXPECT_EQ(GetCapture(), frame);
    EnableWindow(frame, FALSE);
    // One from the direct send and one from EnableWindow, which frees the capture even when the
    // handler does not.
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(GetCapture(), nullptr) << "a disabled window never keeps the mouse";
    DestroyWindow(frame);
}

TEST(CancelMode, AMessageBoxEndsTheModeOfItsOwnerOrOfTheActiveWindow)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND other = spy.Create("other", WS_POPUP | WS_VISIBLE, 120, 0, 50, 50);
    // With no owner given, the message box turns to the active window, so frame has to be active
    // first.
    SetActiveWindow(frame);
    PumpUntilIdle();
    SetCapture(frame);  // a drag in progress
    spy.Clear();
    MessageBoxA(nullptr, "Disk full", "Recorder", MB_OK);
    EXPECT_EQ(spy.Take({WM_CANCELMODE, WM_CAPTURECHANGED}),
              (Sequence{"frame:WM_CANCELMODE", "frame:WM_CAPTURECHANGED"}));
    EXPECT_EQ(GetCapture(), nullptr);
    MessageBoxA(other, "Disk full", "Recorder", MB_OK);
    // Take removes what it returns, so the earlier message to frame does not show up here again.
    EXPECT_EQ(spy.Take({WM_CANCELMODE}), Sequence{"other:WM_CANCELMODE"}) << "the owner, when there is one";

    // A worker thread's box tells nobody: it must not wait for this thread.
    std::thread worker([] { MessageBoxA(nullptr, "Lost input", "Worker", MB_OK); });
    // This thread blocks in join without pumping, so a message sent to its windows would never be
    // answered and the test would hang. The pump afterwards would bring out a posted one.
    worker.join();
    PumpUntilIdle();
    EXPECT_EQ(spy.Take({WM_CANCELMODE}), Sequence{});
    DestroyWindow(other);
    DestroyWindow(frame);
}
