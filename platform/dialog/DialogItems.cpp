// The item helpers: text, numbers and check states of a dialog's controls by id.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include <windows.h>

#include "platform/dialog/Dialog.h"

namespace {

// Reads and writes a dialog's controls through their ids. Apart from CheckRadioButton, which walks
// the dialog's children, the helpers look the control up with ItemOrFail, so an unknown id leaves
// ERROR_INVALID_WINDOW_HANDLE as the last error and gives FALSE or 0. Nothing is kept between
// calls: text and check states live in the controls.
HWND ItemOrFail(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return item;
}

std::string ItemText(HWND item)
{
    // The length is only an upper bound, so the string is cut afterwards to the count really
    // copied; the extra character holds the terminator.
    const int length = GetWindowTextLengthA(item);
    std::string text(size_t(length) + 1, '\0');
    text.resize(size_t(GetWindowTextA(item, text.data(), length + 1)));
    return text;
}

}  // namespace

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text)
{
    HWND item = ItemOrFail(dialog, id);
    return item && SetWindowTextA(item, text ? text : "");
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferMax)
{
    HWND item = ItemOrFail(dialog, id);
    if (!item) {
        if (buffer && bufferMax > 0)
            buffer[0] = '\0';
        return 0;
    }
    return UINT(GetWindowTextA(item, buffer, bufferMax));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The same bits print in two ways: 0xFFFFFFFF gives "-1" when signed and "4294967295" when
    // not.
    const std::string text = isSigned ? std::to_string(int(value)) : std::to_string(value);
    return SetDlgItemTextA(dialog, id, text.c_str());
}

// Leading and trailing blanks are allowed; anything else that is not a
// number, or a number out of range, leaves *translated FALSE and answers 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    HWND item = ItemOrFail(dialog, id);
    if (!item)
        return 0;
    const std::string text = ItemText(item);
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    // Blank text has to be refused here, since strtoll would turn it into a valid-looking 0.
    if (*begin == '\0' || (!isSigned && *begin == '-'))
        return 0;
    char* end = nullptr;
    errno = 0;
    // Parsing stops at the first character that is no digit: "12 " ends at the terminator once
    // blanks are skipped, "12a" ends at the a and is refused.
    const long long value = std::strtoll(begin, &end, 10);
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0' || errno == ERANGE)
        return 0;
    if (isSigned ? (value < INT_MIN || value > INT_MAX) : (value < 0 || value > UINT_MAX))
        return 0;
    if (translated)
        *translated = TRUE;
    // A negative value comes back as its bit pattern, so -5 is 4294967291 until the caller casts
    // it to int.
    return UINT(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = ItemOrFail(dialog, id);
    if (!item)
        return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

// Checks `checkId` and clears the other buttons with ids in [firstId, lastId].
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    if (firstId > lastId || checkId < firstId || checkId > lastId) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        // With ids 10 to 12 and checkId 11, buttons 10 and 12 are cleared and 11 is checked.
        if (id >= firstId && id <= lastId)
            SendMessageA(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND item = ItemOrFail(dialog, id);
    return item ? UINT(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = ItemOrFail(dialog, id);
    return item ? SendMessageA(item, message, wParam, lParam) : 0;
}
