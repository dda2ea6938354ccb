// Modal dialogs: the owner disabled for the run, then enabled and active
// before the dialog goes; showing at the first idle; WM_ENTERIDLE unless
// DS_NOIDLEMSG; EndDialog during WM_INITDIALOG; nesting; WM_QUIT.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <windows.h>

#include "tests/platform/dialog/DialogFixture.h"

using namespace dialogtest;
using marlevo::testkit::MessageSpy;

namespace {

// Tests send this to a dialog to make it act from inside its own message loop; WM_APP keeps it
// clear of system messages.
constexpr UINT kFinish = WM_APP + 9;

class ModalTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        owner = spy.Create("owner", WS_POPUP | WS_VISIBLE, 20, 20, 200, 150);
        SetActiveWindow(owner);
        // Creating and activating the owner sends it messages, so the record is emptied last and
        // the counts cover only the run.
        spy.Clear();
    }
    void TearDown() override
    {
        DestroyWindow(owner);
        DialogTest::TearDown();
    }
    // Blocks until the dialog ends and returns the value given to EndDialog. Something must
    // therefore end the dialog from within: a handler, a posted message or WM_QUIT.
    INT_PTR Run(DWORD style, HWND ownerWindow)
    {
        TemplateBuilder builder(true, WS_POPUP | WS_CAPTION | style, RECT{0, 0, 100, 60}, "Modal");
        builder.Item(Control("SpyButton", IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON));
        m_bytes.push_back(builder.Bytes());
        return DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.back().data()), ownerWindow,
                                       RecordingDialogProc, 0);
    }

    MessageSpy spy;
    HWND owner = nullptr;
};

TEST_F(ModalTest, TheOwnerIsDisabledMeanwhileThenEnabledAndActiveBeforeTheDialogGoes)
{
    // Each field starts at the opposite of what is expected, so a hook that is never reached fails
    // the test.
    struct Seen {
        bool ownerEnabledAtIdle = true;
        bool dialogVisibleAtIdle = false;
        bool ownerEnabledAtDestroy = false;
        bool ownerActiveAtDestroy = false;
    } seen;
    // The spy sees what reaches the owner, the recorder's handler what reaches the dialog. The
    // dialog is ended only here, so without a WM_ENTERIDLE Run would not return.
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message != WM_ENTERIDLE)
            return false;
        EXPECT_EQ(wParam, WPARAM(MSGF_DIALOGBOX));
        HWND dialog = reinterpret_cast<HWND>(lParam);
        seen.ownerEnabledAtIdle = IsWindowEnabled(owner);
        seen.dialogVisibleAtIdle = IsWindowVisible(dialog);
        EndDialog(dialog, 42);
        result = 0;
        return true;
    });
    Recorder().handler = [&](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
        // The dialog still exists at this point. An owner enabled only after the destruction could
        // not take the activation, and another window might get it.
        if (message == WM_DESTROY) {
            seen.ownerEnabledAtDestroy = IsWindowEnabled(owner);
            seen.ownerActiveAtDestroy = GetActiveWindow() == owner;
        }
        return FALSE;
    };
    // The style has no WS_VISIBLE, so it is the modal loop that shows the dialog.
    EXPECT_EQ(Run(0, owner), 42);
    EXPECT_FALSE(seen.ownerEnabledAtIdle);
    EXPECT_TRUE(seen.dialogVisibleAtIdle);  // shown at the first idle
    EXPECT_TRUE(seen.ownerEnabledAtDestroy);
    EXPECT_TRUE(seen.ownerActiveAtDestroy);
    EXPECT_GE(spy.Count("owner", WM_CANCELMODE), 1);  // disabling ends the owner's modes
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalTest, EndDialogDuringInitDialogEndsBeforeAnythingIsShown)
{
    Recorder().handler = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            EndDialog(dialog, 7);
        return FALSE;
    };
    // WS_VISIBLE is given, yet no WM_SHOWWINDOW may arrive, since the dialog has ended before the
    // point where it would be shown.
    EXPECT_EQ(Run(WS_VISIBLE, owner), 7);
    EXPECT_EQ(spy.Count("owner", WM_ENTERIDLE), 0);
    EXPECT_EQ(std::count(Recorder().messages.begin(), Recorder().messages.end(), UINT(WM_SHOWWINDOW)), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalTest, NoIdleMessageStyleKeepsTheOwnerFromBeingToldOfIdleness)
{
    // The pass with style 0 is the control: it shows that the same run does produce WM_ENTERIDLE,
    // which gives the zero count under DS_NOIDLEMSG its meaning.
    for (DWORD style : {DWORD(0), DWORD(DS_NOIDLEMSG)}) {
        spy.Clear();
        HWND dialogSeen = nullptr;
        Recorder().handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG)
                dialogSeen = dialog;
            if (message == kFinish)
                EndDialog(dialog, 3);
            return FALSE;
        };
        // Something must arrive while the loop waits: another thread posts it.
        std::thread poster([&] {
            for (int n = 0; n < 200 && !dialogSeen; ++n)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Gives the modal loop time to empty its queue and start waiting before the finishing
            // message arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            PostMessageA(dialogSeen, kFinish, 0, 0);
        });
        EXPECT_EQ(Run(style, owner), 3);
        // The thread uses variables of this pass by reference, so it must finish before they go;
        // destroying an unjoined std::thread would also terminate the program.
        poster.join();
        if (style & DS_NOIDLEMSG) {
            EXPECT_EQ(spy.Count("owner", WM_ENTERIDLE), 0);
        } else {
            EXPECT_GE(spy.Count("owner", WM_ENTERIDLE), 1);
        }
    }
}

TEST_F(ModalTest, ANestedDialogDisablesTheOuterOneForItsRun)
{
    constexpr UINT kInnerFinish = WM_APP + 10;
    int depth = 0;
    bool outerEnabledDuringInner = true;
    INT_PTR innerResult = 0;
    Recorder().handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        switch (message) {
        // Both dialogs share this handler, and depth tells them apart: at 0 the outer one posts
        // kFinish to itself, at 1 the inner one posts kInnerFinish. Posting leaves the work until
        // WM_INITDIALOG is done and the dialog's own loop is running.
        case WM_INITDIALOG: PostMessageA(dialog, depth++ == 0 ? kFinish : kInnerFinish, 0, 0); return FALSE;
        case kInnerFinish:
            // The inner dialog's owner is the outer dialog, which has to be disabled at this
            // moment.
            outerEnabledDuringInner = IsWindowEnabled(GetWindow(dialog, GW_OWNER));
            EndDialog(dialog, 5);
            return TRUE;
        case kFinish: {
            // The outer dialog runs an inner one and ends when that is done.
            m_bytes.push_back(TemplateBuilder(true, WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 20}).Bytes());
            // Does not return until kInnerFinish has ended the inner dialog with 5, so the next
            // check sees the outer one enabled again before it ends itself with 6.
            innerResult = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.back().data()),
                                                  dialog, RecordingDialogProc, 0);
            EXPECT_TRUE(IsWindowEnabled(dialog));
            EndDialog(dialog, 6);
            return TRUE;
        }
        default: return FALSE;
        }
    };
    EXPECT_EQ(Run(0, owner), 6);
    EXPECT_EQ(innerResult, 5);
    EXPECT_FALSE(outerEnabledDuringInner);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalTest, QuitEndsTheLoopAndIsPostedAgain)
{
    // The quit is pending before the dialog starts, so its loop meets it without any EndDialog,
    // and Run answers 0.
    PostQuitMessage(3);
    EXPECT_EQ(Run(0, owner), 0);
    MSG quit{};
    // The quit must be back in the queue with its exit code 3, for an outer loop to find. Removing
    // it here also keeps it from ending loops in later tests.
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalTest, AMissingTemplateAnswersMinusOne)
{
    // A failure to create answers -1, distinct from the 0 of a run ended by WM_QUIT, and the owner
    // must not stay disabled after it.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(31999), owner, RecordingDialogProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
