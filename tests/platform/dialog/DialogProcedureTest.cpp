// DefDlgProc: the dialog procedure's answers (DWLP_MSGRESULT, direct
// answers), closing as Cancel, the focus kept across deactivation,
// WM_NEXTDLGCTL, the dialog colour, and the item helpers.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/platform/dialog/DialogFixture.h"

using namespace dialogtest;

namespace {

// Sends messages straight to dialogs made from one small template and checks what the default
// dialog handling answers or does with the focus. Tests that need their own answers install a
// handler in the fixture's Recorder, and commands that reach the dialog are read back from it.
// Buttons supplies the template, and Pump delivers whatever was posted before a test looks at the
// outcome.
constexpr UINT kAsk = WM_APP + 5;

// Order matters: the items are 11, 12 and IDCANCEL in tab order, and the wrapping checks rely on
// 11 being first and IDCANCEL last.
TemplateBuilder Buttons()
{
    TemplateBuilder builder(true, WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{0, 0, 160, 80}, "Buttons");
    builder.Item(Control("SpyEdit", 11, "", WS_TABSTOP));
    builder.Item(Control("SpyButton", 12, "Two", WS_TABSTOP));
    builder.Item(Control("SpyButton", IDCANCEL, "Cancel", WS_TABSTOP));
    return builder;
}

// Leaves IsDialogMessageA out, so keys get no dialog treatment here; it serves posted messages and
// stops after 1000.
void Pump()
{
    MSG msg{};
    for (int n = 0; n < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TEST_F(DialogTest, TheProceduresAnswerComesThroughMsgResultOrDirectly)
{
    HBRUSH ownBrush = CreateSolidBrush(RGB(1, 2, 3));
    // The lambda holds ownBrush by reference and hands it out, so the dialog is destroyed before
    // the brush is deleted at the end.
    Recorder().handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == kAsk) {
            // TRUE only says that the message was handled; the sender gets the value stored here,
            // 77.
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 77);
            return TRUE;
        }
        if (message == WM_CTLCOLORBTN)
            return reinterpret_cast<INT_PTR>(ownBrush);  // a brush is the answer itself
        return FALSE;
    };
    HWND dialog = Make(Buttons());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SendMessageA(dialog, kAsk, 0, 0), 77);
    EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLORBTN, 0, 0), reinterpret_cast<LRESULT>(ownBrush));
    // Declined: the dialog's own colour.
    HDC dc = GetDC(dialog);
    EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLORDLG, WPARAM(dc), LPARAM(dialog)),
              reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE)));
    ReleaseDC(dialog, dc);
    SetWindowLongPtrA(dialog, DWLP_USER, 0x1234);
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), 0x1234);
    DestroyWindow(dialog);
    DeleteObject(ownBrush);
}

TEST_F(DialogTest, ClosingIsPressingCancelUnlessCancelIsDisabled)
{
    // The dialog must outlive the first Cancel, as the second half closes it again with the button
    // disabled.
    Recorder().endOnCommand = false;
    HWND dialog = Make(Buttons());
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    // The command may be posted rather than sent, so it is counted only after the queue has been
    // emptied.
    Pump();
    ASSERT_EQ(Recorder().commands.size(), 1u);
    EXPECT_EQ(Recorder().commands[0], std::make_pair(WORD(IDCANCEL), WORD(BN_CLICKED)));
    EXPECT_TRUE(IsWindow(dialog));  // the dialog decides what Cancel does

    Recorder().commands.clear();
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(Recorder().commands.empty());
}

TEST_F(DialogTest, TheFocusIsKeptWhileAnotherWindowIsActive)
{
    HWND dialog = Make(Buttons());
    HWND other = CreateWindowExA(0, WC_DIALOG, "other", WS_POPUP | WS_VISIBLE, 300, 300, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    m_made.push_back(other);
    SetActiveWindow(dialog);
    SetFocus(GetDlgItem(dialog, 12));
    SetActiveWindow(other);
    // Shows that the focus really left the control; otherwise finding it there afterwards would
    // prove nothing.
    EXPECT_NE(GetFocus(), GetDlgItem(dialog, 12));
    SetActiveWindow(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 12));
}

TEST_F(DialogTest, NextDialogControlMovesByHandleOrByDirection)
{
    HWND dialog = Make(Buttons());
    // With TRUE as lParam, wParam is the handle of the control to focus. With FALSE it is a
    // direction: 0 for the next tab stop, anything else for the previous one. From IDCANCEL, the
    // last, next wraps to 11, and previous wraps back.
    SendMessageA(dialog, WM_NEXTDLGCTL, WPARAM(GetDlgItem(dialog, IDCANCEL)), TRUE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);  // next, wrapping
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11));
    SendMessageA(dialog, WM_NEXTDLGCTL, 1, FALSE);  // previous
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
}

TEST_F(DialogTest, ItemHelpersReadAndWriteTextNumbersAndChecks)
{
    HWND dialog = Make(Buttons());
    // The limits are those of 32 bits: 4294967295 is the largest unsigned value and one more
    // fails, while 2147483648 is one past the largest signed value. Spaces around a number are
    // accepted, trailing letters are not, and a minus sign needs isSigned. A failed reading gives
    // 0.
    struct IntCase {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    } cases[] = {
        {"42", TRUE, 42, TRUE},          {" -7 ", TRUE, UINT(-7), TRUE},   {"-7", FALSE, 0, FALSE},
        {"12ab", TRUE, 0, FALSE},        {"", TRUE, 0, FALSE},             {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE}, {"2147483648", TRUE, 0, FALSE},
    };
    for (const IntCase& c : cases) {
        ASSERT_TRUE(SetDlgItemTextA(dialog, 11, c.text));
        // Starts as the opposite of the expected result, so a call that never writes the flag is
        // caught.
        BOOL translated = !c.translated;
        EXPECT_EQ(GetDlgItemInt(dialog, 11, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    SetDlgItemInt(dialog, 11, UINT(-15), TRUE);
    char text[16] = {};
    EXPECT_EQ(GetDlgItemTextA(dialog, 11, text, sizeof text), 3u);
    EXPECT_STREQ(text, "-15");
    // The buffer still holds "-15" here, so the empty string afterwards shows that a missing item
    // clears it.
    EXPECT_EQ(GetDlgItemTextA(dialog, 99, text, sizeof text), 0u);  // no such item
    EXPECT_STREQ(text, "");

    CheckDlgButton(dialog, 12, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 12), UINT(BST_CHECKED));
    // The range runs over ids, 2 to 12, so it takes in button 12, which loses its check as
    // IDCANCEL gains one.
    CheckRadioButton(dialog, IDCANCEL, 12, IDCANCEL);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 12), UINT(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDCANCEL), UINT(BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageA(dialog, 12, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

}  // namespace
