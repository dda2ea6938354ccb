/*
 * Wraps the edit control by sending it EM and clipboard messages; text, selection and undo state
 * stay in the control. Most methods are a single message, while the line, selection and position
 * methods also pack or unpack values that share one message argument or result. Line numbers and
 * character indexes are different units here, and LineIndex and LineFromChar convert between them.
 */
#include "platform/afxwin/CEdit.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("Edit", nullptr, style, rect, parent, id);
}

BOOL CEdit::CanUndo() const { return BOOL(SendMessage(EM_CANUNDO)); }
int CEdit::GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
BOOL CEdit::GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, WPARAM(modified)); }
void CEdit::GetRect(LPRECT rect) const { SendMessage(EM_GETRECT, 0, LPARAM(rect)); }

DWORD CEdit::GetSel() const
{
    // Start and end share one DWORD, 16 bits each; the overload below receives both in full.
    return DWORD(SendMessage(EM_GETSEL));
}

void CEdit::GetSel(int& start, int& end) const
{
    DWORD first = 0, last = 0;
    SendMessage(EM_GETSEL, WPARAM(&first), LPARAM(&last));
    start = int(first);
    end = int(last);
}

int CEdit::GetLine(int index, LPSTR buffer, int maxLength) const
{
    if (!buffer || maxLength < int(sizeof(WORD)))
        return 0;
    // EM_GETLINE reads the buffer's capacity from its first WORD, which is why less than two bytes
    // of room is refused and the size is capped at 0xFFFF. The control adds no terminating zero,
    // so only the returned count tells where the text ends.
    const WORD size = WORD(std::min(maxLength, 0xFFFF));
    std::memcpy(buffer, &size, sizeof size);
    return int(SendMessage(EM_GETLINE, WPARAM(index), LPARAM(buffer)));
}

int CEdit::GetLine(int index, CString& text) const
{
    const int start = LineIndex(index);
    if (start < 0) {
        text.Empty();
        return 0;
    }
    // LineLength takes a character index, hence start and not the line number. Room for the size
    // WORD is needed even on short lines: an empty line gives max(0, 2) + 1 = 3, a line of 10
    // gives 11.
    const int room = std::max(LineLength(start), int(sizeof(WORD))) + 1;
    LPSTR buffer = text.GetBuffer(room);
    const int copied = GetLine(index, buffer, room);
    // The length is set from the count because the copied line is not zero-terminated.
    text.ReleaseBufferSetLength(copied);
    return copied;
}

UINT CEdit::GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
void CEdit::LimitText(int maxBytes) { SendMessage(EM_LIMITTEXT, WPARAM(maxBytes)); }
void CEdit::SetLimitText(UINT maxBytes) { SendMessage(EM_SETLIMITTEXT, WPARAM(maxBytes)); }
int CEdit::LineFromChar(int index) const { return int(SendMessage(EM_LINEFROMCHAR, WPARAM(index))); }
int CEdit::LineIndex(int line) const { return int(SendMessage(EM_LINEINDEX, WPARAM(line))); }
int CEdit::LineLength(int index) const { return int(SendMessage(EM_LINELENGTH, WPARAM(index))); }
// The message takes characters first and lines second, the reverse of this method's parameters.
void CEdit::LineScroll(int lines, int chars) { SendMessage(EM_LINESCROLL, WPARAM(chars), LPARAM(lines)); }
void CEdit::ReplaceSel(LPCSTR text, BOOL canUndo) { SendMessage(EM_REPLACESEL, WPARAM(canUndo), LPARAM(text)); }
// Going through unsigned char prevents sign extension: 0xB7 stays 0xB7 instead of becoming a huge
// WPARAM.
void CEdit::SetPasswordChar(char character) { SendMessage(EM_SETPASSWORDCHAR, WPARAM(static_cast<unsigned char>(character))); }
char CEdit::GetPasswordChar() const { return char(SendMessage(EM_GETPASSWORDCHAR)); }
void CEdit::SetRect(LPCRECT rect) { SendMessage(EM_SETRECT, 0, LPARAM(rect)); }
// Same as SetRect, but the control is not redrawn.
void CEdit::SetRectNP(LPCRECT rect) { SendMessage(EM_SETRECTNP, 0, LPARAM(rect)); }

void CEdit::SetSel(DWORD selection, BOOL noScroll)
{
    // The sign extension turns a word of 0xFFFF back into -1, so a low word of 0 with a high word
    // of 0xFFFF becomes (0, -1), which selects everything.
    SetSel(int(SHORT(LOWORD(selection))), int(SHORT(HIWORD(selection))), noScroll);
}

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end));
    // EM_SETSEL does not scroll by itself; the caret is brought into view by a separate message.
    if (!noScroll)
        SendMessage(EM_SCROLLCARET);
}

BOOL CEdit::SetTabStops(int count, LPINT tabStops) { return BOOL(SendMessage(EM_SETTABSTOPS, WPARAM(count), LPARAM(tabStops))); }
void CEdit::SetTabStops() { SendMessage(EM_SETTABSTOPS); }
// A single stop is taken as the distance between all stops; the version without arguments restores
// the default spacing.
BOOL CEdit::SetTabStops(const int& eachStop) { return BOOL(SendMessage(EM_SETTABSTOPS, 1, LPARAM(&eachStop))); }
BOOL CEdit::Undo() { return BOOL(SendMessage(EM_UNDO)); }
void CEdit::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
void CEdit::Clear() { SendMessage(WM_CLEAR); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(readOnly))); }
int CEdit::GetFirstVisibleLine() const { return int(SendMessage(EM_GETFIRSTVISIBLELINE)); }

void CEdit::SetMargins(UINT left, UINT right)
{
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(WORD(left), WORD(right)));
}

DWORD CEdit::GetMargins() const { return DWORD(SendMessage(EM_GETMARGINS)); }

CPoint CEdit::PosFromChar(UINT index) const
{
    const LRESULT point = SendMessage(EM_POSFROMCHAR, WPARAM(index));
    // Coordinates are signed, since a character scrolled out of view can lie left of or above the
    // client area: 0xFFFB must read as -5.
    return CPoint(SHORT(LOWORD(point)), SHORT(HIWORD(point)));
}

int CEdit::CharFromPos(CPoint point) const
{
    // The result is packed: the character index in the low word, the line in the high word.
    return int(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y)));
}

BOOL CEdit::SetCueBanner(LPCWSTR text, BOOL showWhenFocused)
{
    return BOOL(SendMessage(EM_SETCUEBANNER, WPARAM(showWhenFocused), LPARAM(text)));
}

BOOL CEdit::GetCueBanner(LPWSTR text, int size) const
{
    return BOOL(SendMessage(EM_GETCUEBANNER, WPARAM(text), LPARAM(size)));
}

BOOL CEdit::ShowBalloonTip(LPCWSTR title, LPCWSTR text, INT icon)
{
    // The structure can be a local because SendMessage returns only after the control has handled
    // it.
    EDITBALLOONTIP tip{sizeof(EDITBALLOONTIP), title, text, icon};
    return BOOL(SendMessage(EM_SHOWBALLOONTIP, 0, LPARAM(&tip)));
}

BOOL CEdit::HideBalloonTip() { return BOOL(SendMessage(EM_HIDEBALLOONTIP)); }
