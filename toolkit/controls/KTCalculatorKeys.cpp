// The calculator's keys: building them in their order, and pressing them
// from the keyboard.
#include <cctype>

#include "toolkit/controls/KTCalculator.h"
#include "toolkit/controls/KTCalculatorButton.h"
#include "toolkit/controls/KTCalculatorDisplay.h"

namespace {

using Flags = CCalculatorButton;

// The 25 standard keys row by row; a command of 0 is the digit.
struct StandardKey {
    UINT command;
    // -1 marks a command key; Rebuild tests this field, not the command, to choose the
    // constructor.
    int digit;
    // Used for command rows only, as a digit key derives its character from the digit; 0 means no
    // code.
    int key1, key2, flags;
    BOOL ctrl;
};
// The order fixes the button indexes, which start at 2 after the display and backspace. The flags
// keep equal codes apart: VK_DELETE and '.' are both 46, but the first matches only a key-down and
// the second only a character.
constexpr StandardKey kStandardKeys[] = {
    {CKTCalculator::kMemoryClear, -1, 'L', 108, Flags::kKey1Down | Flags::kKey2Down, TRUE},
    {CKTCalculator::kMemoryRecall, -1, 'R', 114, Flags::kKey1Down | Flags::kKey2Down, TRUE},
    {CKTCalculator::kMemoryAdd, -1, 'P', 112, Flags::kKey1Down | Flags::kKey2Down, TRUE},
    {CKTCalculator::kClear, -1, VK_ESCAPE, 0, Flags::kKey1Down, FALSE},
    {CKTCalculator::kClearEntry, -1, VK_DELETE, 0, Flags::kKey1Down, FALSE},
    {0, 7, 0, 0, 0, FALSE},
    {0, 8, 0, 0, 0, FALSE},
    {0, 9, 0, 0, 0, FALSE},
    {CKTCalculator::kDivide, -1, '/', 0, 0, FALSE},
    {CKTCalculator::kMultiply, -1, '*', 0, 0, FALSE},
    {0, 4, 0, 0, 0, FALSE},
    {0, 5, 0, 0, 0, FALSE},
    {0, 6, 0, 0, 0, FALSE},
    {CKTCalculator::kSign, -1, VK_F9, 0, Flags::kKey1Down, FALSE},
    {CKTCalculator::kSubtract, -1, '-', 0, 0, FALSE},
    {0, 1, 0, 0, 0, FALSE},
    {0, 2, 0, 0, 0, FALSE},
    {0, 3, 0, 0, 0, FALSE},
    {CKTCalculator::kSqrt, -1, '@', 0, 0, FALSE},
    {CKTCalculator::kAdd, -1, '+', 0, 0, FALSE},
    {0, 0, 0, 0, 0, FALSE},
    {CKTCalculator::kPoint, -1, '.', ',', 0, FALSE},
    {CKTCalculator::kPercent, -1, '%', 0, 0, FALSE},
    {CKTCalculator::kReciprocal, -1, 'R', 'r', 0, FALSE},
    {CKTCalculator::kEquals, -1, VK_RETURN, '=', Flags::kKey1Down, FALSE},
};

// The additional keys 50 to 59.
struct AdditionalKey {
    UINT command;
    int key1, key2, flags;
    BOOL ctrl;
};
// Typed characters are compared exactly, so letters are listed in both cases.
constexpr AdditionalKey kAdditionalKeys[] = {
    {CKTCalculator::kSin, 's', 'S', 0, FALSE},
    {CKTCalculator::kCos, 'o', 'O', 0, FALSE},
    {CKTCalculator::kTan, 't', 'T', 0, FALSE},
    {CKTCalculator::kSquare, 'q', 'Q', 0, FALSE},
    {CKTCalculator::kCube, '#', 0, 0, FALSE},
    {CKTCalculator::kExp, 'x', 'X', 0, FALSE},
    {CKTCalculator::kTenPower, 103, 'G', Flags::kKey1Down | Flags::kKey2Down, TRUE},
    {CKTCalculator::kLn, 'n', 'N', 0, FALSE},
    {CKTCalculator::kLog, 'l', 'L', 0, FALSE},
    {CKTCalculator::kPi, 'p', 'P', 0, FALSE},
};

constexpr int kGridButtonsPerRow = 5;

}  // namespace

CCalculatorButton* CKTCalculator::KeyAt(int index) const
{
    return dynamic_cast<CCalculatorButton*>(GetButton(index));
}

CCalculatorDisplay* CKTCalculator::Display() const
{
    // Relies on Rebuild inserting the display before any key.
    return dynamic_cast<CCalculatorDisplay*>(GetButton(0));
}

int CKTCalculator::FindKey(UINT command, int digit) const
{
    for (int index = 0; index < GetCount(); ++index) {
        const CCalculatorButton* key = KeyAt(index);
        // All digits share command 0, so the digit decides there: FindKey(0, 7) gives index 7,
        // after the display, backspace and the five keys of the first row.
        if (key != nullptr && key->keyCommand == command && (command != 0 || key->digit == digit)) return index;
    }
    return -1;
}

void CKTCalculator::AddCommandKey(UINT command)
{
    for (const AdditionalKey& key : kAdditionalKeys) {
        if (key.command != command) continue;
        InsertButtonObject(new CCalculatorButton(command, "", key.key1, key.key2, key.flags, key.ctrl));
        return;
    }
    // A command outside the additional table gets no keyboard code, and clearing the image makes
    // it show its name even where a face exists, as for kSqrt.
    auto* key = new CCalculatorButton(command, "");
    key->imageIndex = -1;
    InsertButtonObject(key);
}

void CKTCalculator::AddOwnerKey(UINT command, const CString& text)
{
    const CString label = text.IsEmpty() ? GetCommandName(command) : text;
    int character = 0;
    const int amp = label.Find('&');
    // The character after the first ampersand becomes the key, so "&Tax" gives 'T'; with no
    // ampersand, or one at the very end, the key has no code. The cast matters because toupper is
    // undefined for negative char values.
    if (amp >= 0 && amp < label.GetLength() - 1) character = std::toupper(static_cast<unsigned char>(label[amp + 1]));
    InsertButtonObject(new CCalculatorButton(command, label, character, 0, 0, FALSE, TRUE));
}

void CKTCalculator::Rebuild()
{
    // Without a window nothing is built; the lists of additional and owner keys stay as they are
    // for a later call.
    if (GetSafeHwnd() == nullptr) return;
    RemoveAllButtons();
    // The old index would point at an unrelated new key, which the release would then act on.
    pressedButton = -1;
    auto* display = new CCalculatorDisplay;
    display->m_strText = displayText.IsEmpty() ? CString("0") : displayText;
    InsertButtonObject(display);
    InsertButtonObject(new CCalculatorButton(kBackspace, "", VK_BACK, 0, CCalculatorButton::kKey1Down));
    for (const StandardKey& key : kStandardKeys) {
        if (key.digit >= 0) InsertButtonObject(new CCalculatorButton(key.digit));
        else InsertButtonObject(new CCalculatorButton(key.command, "", key.key1, key.key2, key.flags, key.ctrl));
    }
    for (POSITION at = extraCommands.GetHeadPosition(); at != nullptr;) AddCommandKey(extraCommands.GetNext(at));
    // Owner ids follow list position: the first text gets 100, the second 101, so reordering the
    // texts changes their ids.
    UINT ownerCommand = kFirstOwnerCommand;
    for (POSITION at = extraTexts.GetHeadPosition(); at != nullptr;) AddOwnerKey(ownerCommand++, extraTexts.GetNext(at));
    // The count includes the display and backspace, and the rounding cancels these two out,
    // leaving full rows of five for the other keys. One additional key makes 28 buttons: 5.6 + 0.5
    // gives 6 rows for 26 keys; 32 buttons still give 6 and 33 give 7.
    rowCount = extraCommands.IsEmpty() && extraTexts.IsEmpty()
                   ? 5
                   : int(double(GetCount()) / double(kGridButtonsPerRow) + 0.5);
    columnCount = kGridButtonsPerRow;
    UpdateDisplay();
}

// ---- the keyboard ----

BOOL CKTCalculator::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_CHAR || msg->message == WM_KEYDOWN) {
        // An unmatched key-down goes on to be translated and can return as a character: typing 7
        // matches only at WM_CHAR. A matched one is consumed here, so it yields no character to
        // press a second key.
        if (ProcessKey(int(msg->wParam), msg->message == WM_KEYDOWN)) return TRUE;
    }
    if (HasOwner() && !IsInCommand()) {
        BOOL closes = msg->message == WM_CONTEXTMENU || msg->message == WM_SYSKEYDOWN;
        if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN || msg->message == WM_MBUTTONDOWN) {
            // The position is relative to the window that was clicked, so it goes through screen
            // coordinates before it is tested against the calculator's client area.
            CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
            ::ClientToScreen(msg->hwnd, &point);
            ScreenToClient(&point);
            CRect client;
            GetClientRect(client);
            closes = !client.PtInRect(point);
        }
        if (closes) {
            // The message that closes the popup is consumed and does not reach the window it was
            // meant for.
            ClosePopup();
            return TRUE;
        }
    }
    return CKTPopupMenuBar::PreTranslateMessage(msg);
}

BOOL CKTCalculator::ProcessKey(int code, BOOL keyDown)
{
    // This comes before the key search, so Escape presses the Clear key only in a calculator
    // without an owner.
    if (HasOwner() && code == VK_ESCAPE) {
        ClosePopup();
        return TRUE;
    }
    const BOOL ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Ctrl together with Alt or Shift presses no key and leaves the message to the caller.
    if (ctrl && ((::GetKeyState(VK_MENU) & 0x8000) != 0 || (::GetKeyState(VK_SHIFT) & 0x8000) != 0)) return FALSE;
    // The first match in insertion order wins, so a standard key takes precedence over an
    // additional or owner key with the same code.
    for (int index = 0; index < GetCount(); ++index) {
        CCalculatorButton* key = KeyAt(index);
        if (key == nullptr || !key->MatchesKey(code, keyDown, ctrl)) continue;
        // Releases the previous key first, so fast typing leaves one key pressed at a time; it
        // also kills the timer, so it must precede SetTimer.
        ReleasePressedButton();
        key->SetStyle(key->GetStyle() | CKTToolbarButton::kPressed);
        InvalidateButton(index);
        // Paints the pressed face at once, before the command runs.
        UpdateWindow();
        pressedButton = index;
        SetTimer(kReleaseTimer, kReleaseDelay, nullptr);
        // Return and '=' press the same key, so this flag, set only during the command, tells them
        // apart.
        typedEquals = code == '=';
        OnSendCommand(key);
        typedEquals = FALSE;
        return TRUE;
    }
    return FALSE;
}

void CKTCalculator::ReleasePressedButton()
{
    if (GetSafeHwnd() == nullptr) return;
    KillTimer(kReleaseTimer);
    // With nothing pressed the index is -1 and no button is found, so a repeated call does no
    // harm.
    CKTToolbarButton* button = GetButton(pressedButton);
    if (button != nullptr && (button->GetStyle() & CKTToolbarButton::kPressed) != 0) {
        button->SetStyle(button->GetStyle() & ~CKTToolbarButton::kPressed);
        InvalidateButton(pressedButton);
        UpdateWindow();
    }
    pressedButton = -1;
}
