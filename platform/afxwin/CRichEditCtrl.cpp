/*
 * Wraps a rich edit window by sending EM_ and WM_ messages for formatting, selection, undo and
 * clipboard work. Text, selection and undo history live in the control, so each query asks it
 * afresh. The rich edit library must be loaded before Create or CreateEx, because loading it
 * registers the window class. The overloads taking two longs build a CHARRANGE and pass it to the
 * CHARRANGE versions.
 */
#include "platform/afxwin/CRichEditCtrl.h"

#include <string>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(RICHEDIT_CLASSA, nullptr, style, rect, parent, id);
}

BOOL CRichEditCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(exStyle, RICHEDIT_CLASSA, nullptr, style, rect, parent, id);
}

DWORD CRichEditCtrl::GetEventMask() const { return DWORD(SendMessage(EM_GETEVENTMASK)); }
// Returns the old mask and replaces it whole; to add one event, combine it with GetEventMask
// first. Without ENM_CHANGE, for example, the parent gets no EN_CHANGE.
DWORD CRichEditCtrl::SetEventMask(DWORD mask) { return DWORD(SendMessage(EM_SETEVENTMASK, 0, LPARAM(mask))); }

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL useSystem, COLORREF colour)
{
    // When useSystem is nonzero, the control uses the system window colour and ignores colour.
    return COLORREF(SendMessage(EM_SETBKGNDCOLOR, WPARAM(useSystem), LPARAM(colour)));
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMATA& format)
{
    // The control recognises the structure's version by its size. The caller must still set dwMask
    // to say which fields count.
    format.cbSize = sizeof format;
    return BOOL(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMATA& format)
{
    format.cbSize = sizeof format;
    return BOOL(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMATA& format) const
{
    format.cbSize = sizeof format;
    // Zero asks for the default format, not the selection's; the result is the mask of the valid
    // fields.
    return DWORD(SendMessage(EM_GETCHARFORMAT, 0, reinterpret_cast<LPARAM>(&format)));
}

// Zero, the default argument, selects the control's own default maximum, not an unlimited length.
void CRichEditCtrl::LimitText(long limit) { SendMessage(EM_EXLIMITTEXT, 0, LPARAM(limit)); }
void CRichEditCtrl::GetSel(CHARRANGE& range) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range)); }

void CRichEditCtrl::GetSel(long& start, long& end) const
{
    CHARRANGE range{};
    GetSel(range);
    start = range.cpMin;
    end = range.cpMax;
}

void CRichEditCtrl::SetSel(CHARRANGE& range) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)); }

void CRichEditCtrl::SetSel(long start, long end)
{
    CHARRANGE range{LONG(start), LONG(end)};
    // Passing 0 and -1 selects the whole text.
    SetSel(range);
}

void CRichEditCtrl::ReplaceSel(LPCSTR text, BOOL canUndo)
{
    // An empty selection makes this an insertion at the caret. canUndo decides whether the change
    // can be undone.
    SendMessage(EM_REPLACESEL, WPARAM(canUndo), reinterpret_cast<LPARAM>(text));
}

CString CRichEditCtrl::GetSelText() const
{
    long start = 0, end = 0;
    GetSel(start, end);
    CString text;
    GetWindowText(text);
    return text.Mid(int(start), int(end - start));
}

BOOL CRichEditCtrl::CanUndo() const { return BOOL(SendMessage(EM_CANUNDO)); }
BOOL CRichEditCtrl::CanRedo() const { return BOOL(SendMessage(EM_CANREDO)); }
BOOL CRichEditCtrl::Undo() { return BOOL(SendMessage(EM_UNDO)); }
BOOL CRichEditCtrl::Redo() { return BOOL(SendMessage(EM_REDO)); }
void CRichEditCtrl::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
// Returns the limit the control actually adopted, which can be lower than requested.
UINT CRichEditCtrl::SetUndoLimit(UINT limit) { return UINT(SendMessage(EM_SETUNDOLIMIT, limit)); }
// The message answers zero on success, hence the comparison. The control must hold no text when
// the mode changes.
BOOL CRichEditCtrl::SetTextMode(UINT mode) { return SendMessage(EM_SETTEXTMODE, mode) == 0; }
UINT CRichEditCtrl::GetTextMode() const { return UINT(SendMessage(EM_GETTEXTMODE)); }
void CRichEditCtrl::Copy() { SendMessage(WM_COPY); }
void CRichEditCtrl::Cut() { SendMessage(WM_CUT); }
void CRichEditCtrl::Paste() { SendMessage(WM_PASTE); }
void CRichEditCtrl::Clear() { SendMessage(WM_CLEAR); }
long CRichEditCtrl::GetTextLength() const { return long(SendMessage(WM_GETTEXTLENGTH)); }
BOOL CRichEditCtrl::GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
void CRichEditCtrl::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, WPARAM(modified)); }
BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(readOnly))); }
