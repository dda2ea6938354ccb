/*
 * Forwards calls to the button control as window messages, so check state, images and notes live
 * in the control and not in this object. Drawing runs the other way: a reflected WM_DRAWITEM
 * enters through OnChildNotify.
 */
#include "platform/afxwin/CButton.h"

#include "platform/afxwin/OwnerDrawnItems.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("Button", caption, style, rect, parent, id);
}

UINT CButton::GetState() const
{
    return UINT(SendMessage(BM_GETSTATE));
}

void CButton::SetState(BOOL highlight)
{
    SendMessage(BM_SETSTATE, WPARAM(highlight));
}

int CButton::GetCheck() const
{
    return int(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int check)
{
    SendMessage(BM_SETCHECK, WPARAM(check));
}

UINT CButton::GetButtonStyle() const
{
    // The low word holds the button's own styles, the high word the general window styles:
    // 0x50010003 gives 0x0003.
    return UINT(GetWindowLongPtrA(m_hWnd, GWL_STYLE) & 0xFFFF);
}

void CButton::SetButtonStyle(UINT style, BOOL redraw)
{
    SendMessage(BM_SETSTYLE, WPARAM(style), LPARAM(redraw));
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap)
{
    // Returns the bitmap set before, or null; the control does not delete it.
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap)));
}

HBITMAP CButton::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}

HICON CButton::SetIcon(HICON icon)
{
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, LPARAM(icon)));
}

HICON CButton::GetIcon() const
{
    return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON));
}

BOOL CButton::SetNote(LPCWSTR note)
{
    return BOOL(SendMessage(BCM_SETNOTE, 0, LPARAM(note)));
}

BOOL CButton::GetNote(LPWSTR note, UINT* length) const
{
    if (!length)
        return FALSE;
    // The message reads and updates the size through a DWORD pointer, so a local carries it and is
    // copied back even on failure.
    DWORD size = *length;
    const BOOL copied = BOOL(SendMessage(BCM_GETNOTE, WPARAM(&size), LPARAM(note)));
    *length = UINT(size);
    return copied;
}

UINT CButton::GetNoteLength() const
{
    return UINT(SendMessage(BCM_GETNOTELENGTH));
}

BOOL CButton::SetShield(BOOL shield)
{
    return BOOL(SendMessage(BCM_SETSHIELD, 0, LPARAM(shield)));
}

void CButton::Click()
{
    SendMessage(BM_CLICK);
}

// Does nothing by default, so an owner-drawn button needs an override to show anything.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A draw request the helper does not answer still goes on to the base class.
    if (message == WM_DRAWITEM && AnswerOwnerDrawRequest(*this, message, lParam, result))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}
