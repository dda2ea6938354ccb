/*
 * Turns owner-draw messages into virtual calls, and reads an item's text with a length query
 * followed by a text query.
 */
#include "platform/afxwin/OwnerDrawnItems.h"

#include <algorithm>

BOOL AnswerOwnerDrawRequest(CWnd& control, UINT message, LPARAM lParam, LRESULT* result)
{
    LRESULT answer = TRUE;
    switch (message) {
    case WM_DRAWITEM: control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); break;
    case WM_MEASUREITEM: control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); break;
    case WM_COMPAREITEM: answer = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)); break;
    case WM_DELETEITEM: control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); break;
    default: return FALSE;
    }
    if (result)
        *result = answer;
    return TRUE;
}

void FetchItemText(const CWnd& control, UINT lengthMessage, UINT textMessage, int index, CString& text)
{
    const int length = int(control.SendMessage(lengthMessage, WPARAM(index)));
    if (length < 0) {
        text.Empty();
        return;
    }
    // In a 64-bit build a length of 2 still asks for 9 bytes: 8 for the item data and 1 for the
    // terminator.
    LPSTR buffer = text.GetBuffer(std::max(length, int(sizeof(ULONG_PTR))) + 1);
    const int copied = int(control.SendMessage(textMessage, WPARAM(index), LPARAM(buffer)));
    // A failed copy gives a negative count, which the clamp turns into empty text.
    text.ReleaseBufferSetLength(std::clamp(copied, 0, length));
}
