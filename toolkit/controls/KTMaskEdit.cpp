/*
 * Implements an edit box that, with a mask set, takes characters only at the template's input
 * positions, checked against a mask character and an optional valid set. m_str holds the accepted
 * text, literals included, and the window shows a copy. Keys, typing, paste, cut and WM_SETTEXT
 * enter through WindowProc, change m_str directly or through SetValue, and ShowStoredText writes
 * it back. Caret moves and deletions work on groups, which are unbroken stretches of input
 * positions. While m_bPasteProcessing is set, text messages go straight to the base edit, so
 * handlers can reach the real window text.
 */
#include "toolkit/controls/KTMaskEdit.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/base/Sound.h"
#include "toolkit/core/KTWindowText.h"

IMPLEMENT_DYNAMIC(CKTMaskEdit, CKTEdit)

namespace {

constexpr UINT kBeep = UINT(-1);

bool Pressed(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// One byte classified as the unsigned value it is.
int Byte(char character) { return static_cast<unsigned char>(character); }

}  // namespace

// ---------------------------------------------------------------- set-up

void CKTMaskEdit::EnableMask(LPCSTR mask, LPCSTR inputTemplate, char placeholder, LPCSTR validChars)
{
    m_strMask = mask != nullptr ? mask : "";
    m_strInputTemplate = inputTemplate != nullptr ? inputTemplate : "";
    m_chMaskInputTemplate = placeholder;
    // The value restarts from the template, so earlier input is lost. The window is not touched
    // here; it shows the new text on WM_CREATE or at the next ShowStoredText.
    m_str = m_strInputTemplate;
    m_strValid = validChars != nullptr ? validChars : "";
}

// m_str and the valid set stay, so the formatted text, literals included, becomes the plain value.
void CKTMaskEdit::DisableMask()
{
    m_strMask.Empty();
    m_strInputTemplate.Empty();
}

void CKTMaskEdit::SetValidChars(LPCSTR validChars) { m_strValid = validChars != nullptr ? validChars : ""; }

// ---------------------------------------------------------------- positions and groups

BOOL CKTMaskEdit::IsInputPosition(int position) const
{
    // Without a template there are no literals, and no upper bound is checked either.
    if (m_strInputTemplate.IsEmpty()) return position >= 0;
    return position >= 0 && position < m_strInputTemplate.GetLength() && m_strInputTemplate[position] == kInputPosition;
}

char CKTMaskEdit::MaskAt(int position) const
{
    // A mask shorter than its template covers nothing beyond its end.
    return position >= 0 && position < m_strMask.GetLength() ? m_strMask[position] : '\0';
}

BOOL CKTMaskEdit::HasGroups() const
{
    return m_strInputTemplate.IsEmpty() || m_strInputTemplate.Find(kInputPosition) >= 0;
}

// Gives the group as [start, end), or -1 for both when none is found. With input positions 0, 1, 3
// and 4 and a literal at 2, position 2 yields [0, 2) in either direction, because forward also
// accepts a group that ends right at the position. Only after that does forward search to the
// right; backward searches to the left alone.
void CKTMaskEdit::GetGroupBounds(int& start, int& end, int position, BOOL forward) const
{
    if (m_strInputTemplate.IsEmpty()) {
        start = 0;
        end = m_str.GetLength();
        return;
    }
    const int length = m_strInputTemplate.GetLength();
    start = end = -1;
    auto groupAround = [&](int at) {
        int s = at, e = at;
        while (s > 0 && IsInputPosition(s - 1)) --s;
        while (e < length && IsInputPosition(e)) ++e;
        start = s;
        end = e;
    };
    // Clamping turns -1 into 0, so a caller that asks for the group left of the first one gets the
    // first group again and has to check for that.
    position = std::clamp(position, 0, length);
    if (forward) {
        if (IsInputPosition(position)) return groupAround(position);
        if (position > 0 && IsInputPosition(position - 1)) return groupAround(position - 1);
        for (int i = position; i < length; ++i)
            if (IsInputPosition(i)) return groupAround(i);
        return;
    }
    if (IsInputPosition(position)) return groupAround(position);
    for (int i = std::min(position, length) - 1; i >= 0; --i)
        if (IsInputPosition(i)) return groupAround(i);
}

// A run is the part of a group that shares one mask character; characters may shift within it
// because the same rule holds throughout. For the mask DDCC in the group [0, 4), position 1 gives
// the run end 2. Without a mask the whole group is one run.
int CKTMaskEdit::RunEnd(int position, int groupEnd) const
{
    if (m_strMask.IsEmpty()) return groupEnd;
    const char mask = MaskAt(position);
    int end = position;
    while (end < groupEnd && MaskAt(end) == mask) ++end;
    return end;
}

// ---------------------------------------------------------------- checks

BOOL CKTMaskEdit::IsMaskedChar(char character, char maskChar) const
{
    const int c = Byte(character);
    switch (maskChar) {
    case 'D': return std::isdigit(c) != 0;
    case 'd': return std::isdigit(c) || std::isspace(c);
    case 'C': return std::isalpha(c) != 0;
    case 'c': return std::isalpha(c) || std::isspace(c);
    case 'A': return std::isalnum(c) != 0;
    case 'a': return std::isalnum(c) || std::isspace(c);
    case '+': return c == '+' || c == '-' || std::isspace(c);
    case '*': return std::isprint(c) != 0;
    // The '\0' that MaskAt returns beyond the mask's end lands here too, so such positions accept
    // nothing.
    default: return FALSE;
    }
}

// Without a mask the position plays no part and only the valid set decides; an empty valid set
// admits any character.
BOOL CKTMaskEdit::CheckChar(char character, int position)
{
    if (!m_strMask.IsEmpty()) {
        if (!IsInputPosition(position) || !IsMaskedChar(character, MaskAt(position))) return FALSE;
    }
    return m_strValid.IsEmpty() || m_strValid.Find(character) >= 0;
}

// Placeholders are left out of the value here, so under a mask an untouched field counts as empty
// although the window shows its template.
BOOL CKTMaskEdit::IsPromptVisible() const
{
    return !GetPromptText().IsEmpty() && ::GetFocus() != GetSafeHwnd() && GetValue(FALSE).IsEmpty();
}

// ---------------------------------------------------------------- value

CString CKTMaskEdit::GetValue(BOOL withPlaceholders) const
{
    if (m_strMask.IsEmpty()) return m_str;
    CString value;
    for (int i = 0; i < m_str.GetLength(); ++i) {
        if (!IsInputPosition(i)) continue;
        // A typed character equal to the placeholder cannot be told from an unfilled position and
        // is dropped as well.
        if (!withPlaceholders && m_str[i] == m_chMaskInputTemplate) continue;
        value += m_str[i];
    }
    return value;
}

// Builds the new value in a local copy and stores it last, so a refused text leaves m_str as it
// was. Take input positions 0, 1, 3 and 4 with '/' at 2: "12/3" with literals and "123" without
// them both give 12/3 followed by one placeholder. A short or empty source is accepted, and the
// rest stays unfilled.
BOOL CKTMaskEdit::SetValue(LPCSTR text, BOOL withLiterals)
{
    const CString source = text != nullptr ? text : "";
    if (m_strMask.IsEmpty()) {
        for (int i = 0; i < source.GetLength(); ++i)
            if (!m_strValid.IsEmpty() && m_strValid.Find(source[i]) < 0) return FALSE;
        m_str = source;
        return TRUE;
    }
    int inputs = 0;
    for (int i = 0; i < m_strInputTemplate.GetLength(); ++i) inputs += IsInputPosition(i) ? 1 : 0;
    // With literals the source is measured against the mask's length, without them against the
    // number of input positions.
    if (withLiterals ? source.GetLength() > m_strMask.GetLength() : source.GetLength() > inputs) return FALSE;
    CString result = m_strInputTemplate;
    for (int i = 0; i < result.GetLength(); ++i)
        if (IsInputPosition(i)) result.SetAt(i, m_chMaskInputTemplate);
    int next = 0;
    for (int i = 0; i < result.GetLength() && next < source.GetLength(); ++i) {
        if (!IsInputPosition(i)) {
            if (!withLiterals) continue;
            if (source[next] != m_strInputTemplate[i]) return FALSE;
            ++next;
            continue;
        }
        const char character = source[next++];
        // A placeholder in the source means unfilled, so it skips the mask check and the position
        // keeps its placeholder.
        if (character == m_chMaskInputTemplate) continue;
        // Every placed character meets the mask and the valid set.
        if (!CheckChar(character, i)) return FALSE;
        result.SetAt(i, character);
    }
    m_str = result;
    return TRUE;
}

// ---------------------------------------------------------------- the window

void CKTMaskEdit::Beep() const { ::MessageBeep(kBeep); }

// Reads what the edit itself holds. Without the flag, WM_GETTEXT would be answered from m_str, and
// a change just made by the base edit would go unseen. Restoring the saved flag instead of
// clearing it lets this run inside a caller that has already set it.
CString CKTMaskEdit::WindowTextByDefault()
{
    const BOOL saved = m_bPasteProcessing;
    m_bPasteProcessing = TRUE;
    CString text;
    GetWindowText(text);
    m_bPasteProcessing = saved;
    return text;
}

// The flag sends WM_SETTEXT past OnSetText, so the stored text reaches the window without being
// checked again.
void CKTMaskEdit::ShowStoredText()
{
    const BOOL saved = m_bPasteProcessing;
    m_bPasteProcessing = TRUE;
    SetWindowText(m_str);
    m_bPasteProcessing = saved;
}

// Takes the window's text, literals included, as the new value. When it does not fit, m_str is
// still the old value, and with restore set both the text and the given selection come back. A
// nested call returns TRUE at once without checking anything.
BOOL CKTMaskEdit::ValidateWindowText(BOOL restore, int selStart, int selEnd)
{
    if (m_bMaskKeyInProgress) return TRUE;
    m_bMaskKeyInProgress = TRUE;
    const BOOL ok = SetValue(WindowTextByDefault(), TRUE);
    if (!ok) {
        Beep();
        if (restore) {
            ShowStoredText();
            SetSel(selStart, selEnd);
        }
    }
    m_bMaskKeyInProgress = FALSE;
    return ok;
}

LRESULT CKTMaskEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This test has to come before the switch: it is how the helpers and the base edit's own
    // processing get around the masked handling of text.
    if (m_bPasteProcessing && (message == WM_GETTEXT || message == WM_GETTEXTLENGTH || message == WM_SETTEXT))
        return CKTEdit::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CKTEdit::WindowProc(message, wParam, lParam);
        if (result != -1) ShowStoredText();
        return result;
    }
    case WM_SETTEXT: return OnSetText(wParam, lParam);
    case WM_GETTEXT: return OnGetText(wParam, lParam);
    // The length has to describe the same string OnGetText copies, or callers would size their
    // buffers wrongly.
    case WM_GETTEXTLENGTH: return (m_bGetMaskedCharsOnly ? GetValue(TRUE) : m_str).GetLength();
    case WM_CUT:
    case WM_CLEAR: return OnCutOrClear(message, wParam, lParam);
    case WM_PASTE: return OnPaste(wParam, lParam);
    case WM_LBUTTONUP:
        if (!m_strMask.IsEmpty()) ClampSelectionToGroup();
        break;
    case WM_KEYDOWN:
        if (OnKey(UINT(wParam))) return 0;
        break;
    case WM_CHAR:
        if (OnChar(UINT(wParam), wParam, lParam)) return 0;
        break;
    default:
        break;
    }
    return CKTEdit::WindowProc(message, wParam, lParam);
}

BOOL CKTMaskEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_SETFOCUS) {
        // On focus the first group is selected, or the whole text without a mask. When no group
        // exists both bounds are -1 and are raised to 0, since -1 has a special meaning to SetSel.
        int start = 0, end = 0;
        if (!m_strMask.IsEmpty()) GetGroupBounds(start, end, 0, TRUE);
        else end = m_str.GetLength();
        SetSel(std::max(start, 0), std::max(end, 0));
    }
    return CKTEdit::OnChildNotify(message, wParam, lParam, result);
}

// A refused text returns FALSE and changes neither m_str nor the window.
LRESULT CKTMaskEdit::OnSetText(WPARAM wParam, LPARAM lParam)
{
    if (m_bSetTextProcessing) return CKTEdit::WindowProc(WM_SETTEXT, wParam, lParam);
    m_bSetTextProcessing = TRUE;
    const LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
    LRESULT result = FALSE;
    if (SetValue(text, !m_bSetMaskedCharsOnly)) {
        // The stored value can differ from the given text, for example when a short text was
        // padded with placeholders; then the stored form has to be shown instead.
        if (m_str != CString(text != nullptr ? text : "")) {
            ShowStoredText();
            result = TRUE;
        } else {
            result = CKTEdit::WindowProc(WM_SETTEXT, wParam, lParam);
        }
    }
    m_bSetTextProcessing = FALSE;
    return result;
}

LRESULT CKTMaskEdit::OnGetText(WPARAM size, LPARAM buffer)
{
    auto* target = reinterpret_cast<LPSTR>(buffer);
    if (size == 0 || target == nullptr) return 0;
    return KTAnswerGetText(m_bGetMaskedCharsOnly ? GetValue(TRUE) : m_str, size, target);
}

// The base edit does the clipboard work and the deletion, and what remains in the window is then
// tried as the new value. If it is refused, m_str still has the old value and ShowStoredText
// brings it back.
LRESULT CKTMaskEdit::OnCutOrClear(UINT message, WPARAM wParam, LPARAM lParam)
{
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    m_bPasteProcessing = TRUE;
    const LRESULT result = CKTEdit::WindowProc(message, wParam, lParam);
    m_bPasteProcessing = FALSE;
    if (!SetValue(WindowTextByDefault(), TRUE)) Beep();
    ShowStoredText();
    if (!m_strMask.IsEmpty()) {
        int start = 0, end = 0;
        GetGroupBounds(start, end, selStart, TRUE);
        SetSel(std::max(start, 0), std::max(start, 0));
    } else {
        SetSel(selStart, selEnd);
    }
    return result;
}

// Lets the base edit paste, learns the inserted text from how far the caret moved, then rebuilds
// the value from the old one. With 12/34, the caret at 3 and "56" pasted, the window briefly holds
// 12/5634 and the caret is at 5, so "56" is cut out and the new value is 12/56.
LRESULT CKTMaskEdit::OnPaste(WPARAM wParam, LPARAM lParam)
{
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    m_bPasteProcessing = TRUE;
    const LRESULT result = CKTEdit::WindowProc(WM_PASTE, wParam, lParam);
    m_bPasteProcessing = FALSE;
    int caret = 0, caretEnd = 0;
    GetSel(caret, caretEnd);
    const CString window = WindowTextByDefault();
    const CString pasted = caret > selStart ? window.Mid(selStart, caret - selStart) : CString();
    CString old = m_bSetMaskedCharsOnly ? GetValue(TRUE) : m_str;
    int at = selStart;
    if (m_bSetMaskedCharsOnly) {
        at = 0;
        // Without literals the insertion point is counted in input positions: with a literal at 2,
        // window position 3 becomes index 2 in 1234.
        for (int i = 0; i < selStart; ++i) at += IsInputPosition(i) ? 1 : 0;
    }
    at = std::min(at, old.GetLength());
    CString fresh = old.Left(at) + pasted;
    // Under a mask the pasted text overwrites as many characters as it brings, so the length
    // holds; without one it replaces the selection.
    if (!m_strMask.IsEmpty()) fresh += old.Mid(std::min(old.GetLength(), at + pasted.GetLength()));
    else fresh += old.Mid(std::min(old.GetLength(), selEnd));
    if (SetValue(fresh, !m_bSetMaskedCharsOnly)) {
        ShowStoredText();
        int position = std::min(caret, m_str.GetLength());
        if (!m_strMask.IsEmpty()) {
            int start = 0, end = 0;
            GetGroupBounds(start, end, position, TRUE);
            // The caret goes to the start of the group it landed in, not behind the pasted text.
            if (start >= 0) position = start;
        }
        SetSel(position, position);
    } else {
        Beep();
        ShowStoredText();
        SetSel(selStart, selEnd);
    }
    return result;
}

// ---------------------------------------------------------------- keys

BOOL CKTMaskEdit::OnKey(UINT key)
{
    // A template without a single input position has nowhere for the caret to go, so its keys are
    // refused here, before any of the moves below.
    if (!m_strInputTemplate.IsEmpty() && !HasGroups()) {
        Beep();
        return TRUE;
    }
    const BOOL readOnly = (GetStyle() & ES_READONLY) != 0;
    const BOOL shift = Pressed(VK_SHIFT), control = Pressed(VK_CONTROL);
    switch (key) {
    case VK_BACK:
        if (readOnly) return FALSE;
        DeleteBackwards();
        return TRUE;
    case VK_DELETE:
        // Shift+Delete is the edit's cut shortcut and is left to it.
        if (readOnly || shift) return FALSE;
        DeleteForwards();
        return TRUE;
    case VK_INSERT:
        // Ctrl+Insert and Shift+Insert are copy and paste and stay with the edit. Plain Insert is
        // swallowed under a mask.
        if (readOnly || control || shift) return FALSE;
        return !m_strMask.IsEmpty();
    case VK_HOME:
        if (m_strInputTemplate.IsEmpty()) return FALSE;
        MoveHome(shift);
        return TRUE;
    case VK_END:
        if (m_strInputTemplate.IsEmpty()) return FALSE;
        MoveEnd(shift);
        return TRUE;
    case VK_LEFT:
    case VK_UP:
        if (m_strInputTemplate.IsEmpty()) return FALSE;
        MoveLeft(shift, control);
        return TRUE;
    case VK_RIGHT:
    case VK_DOWN:
        if (m_strInputTemplate.IsEmpty()) return FALSE;
        MoveRight(shift, control);
        return TRUE;
    default:
        return FALSE;
    }
}

// With 1234 under the mask DDDD, deleting [1, 2) moves 3 and 4 one place left and leaves 134 and a
// placeholder. The text keeps its length, so the literals and later groups stay where they are.
void CKTMaskEdit::DeleteInRun(int from, int to, int caret)
{
    // The characters after [from, to) within the run move to `from`;
    // placeholders fill the freed positions at the run's end.
    int start = 0, end = 0;
    GetGroupBounds(start, end, from, TRUE);
    const int runEnd = RunEnd(from, end);
    // A range that crosses into another run is refused, since characters moved over the border
    // could break the mask there.
    if (to > runEnd) {
        Beep();
        return;
    }
    CString text = m_str;
    int write = from;
    for (int read = to; read < runEnd; ++read) text.SetAt(write++, m_str[read]);
    for (; write < runEnd; ++write) text.SetAt(write, m_chMaskInputTemplate);
    m_str = text;
    ShowStoredText();
    SetSel(caret, caret);
}

void CKTMaskEdit::PassDeletionToEdit(UINT key, int selStart, int selEnd)
{
    // Without a mask the plain edit deletes; the result is checked as typing is.
    m_bPasteProcessing = TRUE;
    CKTEdit::WindowProc(WM_KEYDOWN, key, 0);
    if (key == VK_BACK) CKTEdit::WindowProc(WM_CHAR, VK_BACK, 0);
    m_bPasteProcessing = FALSE;
    ValidateWindowText(TRUE, selStart, selEnd);
}

// Returns the group in start and end for the caller to use. A selection that leaves the group is
// refused with a beep and, if there is a group, replaced by it, so that repeating the key acts on
// that group.
BOOL CKTMaskEdit::SelectionWithinGroup(int selStart, int selEnd, int& start, int& end)
{
    GetGroupBounds(start, end, selStart, TRUE);
    if (start >= 0 && selStart >= start && selEnd <= end) return TRUE;
    Beep();
    if (start >= 0) SetSel(start, end);
    return FALSE;
}

void CKTMaskEdit::DeleteBackwards()
{
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    // With everything selected the value is reset, although the selection spans several groups and
    // would fail the group check below. An empty source gives placeholders under a mask and an
    // empty text without one.
    if (selStart == 0 && selEnd >= m_str.GetLength() && selEnd > 0) {
        SetValue("", TRUE);
        ShowStoredText();
        int start = 0, end = 0;
        GetGroupBounds(start, end, 0, TRUE);
        SetSel(std::max(start, 0), std::max(start, 0));
        return;
    }
    if (m_strMask.IsEmpty()) {
        PassDeletionToEdit(VK_BACK, selStart, selEnd);
        return;
    }
    int start = 0, end = 0;
    if (!SelectionWithinGroup(selStart, selEnd, start, end)) return;
    if (selStart == selEnd) {
        // At a group's start nothing is deleted; the caret only steps over the literals to the end
        // of the previous group. With a literal at 2 and the caret at 3 it moves to 2, and the
        // next Backspace clears position 1.
        if (selStart == start) {
            int previousStart = 0, previousEnd = 0;
            GetGroupBounds(previousStart, previousEnd, start - 1, FALSE);
            // For the first group the backward search can return that same group, which shows as
            // an end beyond start; both cases mean there is nothing to the left.
            if (start == 0 || previousStart < 0 || previousEnd > start) {
                Beep();
                return;
            }
            SetSel(previousEnd, previousEnd);
            return;
        }
        // The character before the caret leaves its run.
        DeleteInRun(selStart - 1, selStart, selStart - 1);
        return;
    }
    DeleteInRun(selStart, selEnd, selStart);
}

void CKTMaskEdit::DeleteForwards()
{
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    if (m_strMask.IsEmpty()) {
        PassDeletionToEdit(VK_DELETE, selStart, selEnd);
        return;
    }
    int start = 0, end = 0;
    if (!SelectionWithinGroup(selStart, selEnd, start, end)) return;
    if (selStart == selEnd) {
        // At the group's end there is no character to remove, and Delete does not reach over the
        // literals into the next group.
        if (selStart >= end) {
            Beep();
            return;
        }
        DeleteInRun(selStart, selStart + 1, selStart);
        return;
    }
    DeleteInRun(selStart, selEnd, selStart);
}

void CKTMaskEdit::MoveHome(BOOL shift)
{
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    int start = 0, end = 0;
    GetGroupBounds(start, end, selStart, FALSE);
    if (start < 0) GetGroupBounds(start, end, 0, TRUE);
    if (start < 0) return;
    // The first argument is the anchor and the second the moving end, so the caret ends up on the
    // left. Under a mask the anchor is pulled back to the group's end to keep the selection in one
    // group.
    if (shift) SetSel(selEnd > end && !m_strMask.IsEmpty() ? end : selEnd, start);
    else SetSel(start, start);
}

void CKTMaskEdit::MoveEnd(BOOL shift)
{
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    int start = 0, end = 0;
    GetGroupBounds(start, end, selEnd, TRUE);
    if (start < 0) GetGroupBounds(start, end, m_str.GetLength(), FALSE);
    if (start < 0) return;
    // Mirrors MoveHome: the anchor is kept from lying before the group, and the caret goes to its
    // end.
    if (shift) SetSel(!m_strMask.IsEmpty() ? std::max(selStart, start) : selStart, end);
    else SetSel(end, end);
}

void CKTMaskEdit::MoveLeft(BOOL shift, BOOL control)
{
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    int start = 0, end = 0;
    GetGroupBounds(start, end, selStart, FALSE);
    if (control) {
        // The group before the current one (before the selection outside a group).
        int previousStart = -1, previousEnd = -1;
        const int before = start >= 0 && selStart >= start ? start : selStart;
        if (before > 0) GetGroupBounds(previousStart, previousEnd, before - 1, FALSE);
        if (previousStart >= 0 && previousEnd > before) previousStart = -1;
        // Ctrl selects a whole group, so finding the one already selected means there is no
        // further group and earns a beep.
        if (previousStart < 0 || (previousStart == selStart && previousEnd == selEnd)) {
            Beep();
            return;
        }
        SetSel(previousStart, previousEnd);
        return;
    }
    if (shift) {
        const int limit = !m_strMask.IsEmpty() && start >= 0 ? start : 0;
        SetSel(selEnd, std::max(limit, selStart - 1));
        return;
    }
    if (selStart != selEnd) {
        const int position = std::max(start >= 0 ? start : 0, selStart - 1);
        SetSel(position, position);
        return;
    }
    if (start >= 0 && selStart > start) {
        SetSel(selStart - 1, selStart - 1);
        return;
    }
    int previousStart = -1, previousEnd = -1;
    // From a group's start the caret jumps to the end of the previous group: with a literal at 2,
    // from 3 to 2.
    if (start > 0) GetGroupBounds(previousStart, previousEnd, start - 1, FALSE);
    if (previousStart < 0 || previousEnd > start) {
        Beep();
        return;
    }
    SetSel(previousEnd, previousEnd);
}

void CKTMaskEdit::MoveRight(BOOL shift, BOOL control)
{
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    int start = 0, end = 0;
    GetGroupBounds(start, end, selEnd, TRUE);
    const int length = m_str.GetLength();
    // Scans from the given position to the text's end and leaves -1 in both bounds when no input
    // position follows.
    auto nextGroup = [&](int from, int& nextStart, int& nextEnd) {
        nextStart = nextEnd = -1;
        for (int i = from; i < length; ++i) {
            if (IsInputPosition(i)) {
                GetGroupBounds(nextStart, nextEnd, i, TRUE);
                return;
            }
        }
    };
    if (control) {
        // The group after the current one (after the selection outside a group).
        int nextStart = -1, nextEnd = -1;
        nextGroup(start >= 0 && selEnd <= end ? end : selEnd, nextStart, nextEnd);
        if (nextStart < 0 || (nextStart == selStart && nextEnd == selEnd)) {
            Beep();
            return;
        }
        SetSel(nextStart, nextEnd);
        return;
    }
    if (shift) {
        const int limit = !m_strMask.IsEmpty() && end >= 0 ? end : length;
        SetSel(selStart, std::min(limit, selEnd + 1));
        return;
    }
    if (selStart != selEnd) {
        const int position = std::min(selEnd + 1, end >= 0 ? end : length);
        SetSel(position, position);
        return;
    }
    if (start >= 0 && selEnd < end) {
        SetSel(selEnd + 1, selEnd + 1);
        return;
    }
    int nextStart = -1, nextEnd = -1;
    // The position at a group's end is not an input position, so the scan can start one further
    // on. With a literal at 2, the caret at 2 moves to 3.
    nextGroup(std::max(end, selEnd) + 1, nextStart, nextEnd);
    if (nextStart < 0) {
        Beep();
        return;
    }
    SetSel(nextStart, nextStart);
}

// The group at or near the selection's start wins and both ends are pulled into it: with the
// groups [0, 2) and [3, 5), a selection from 1 to 4 becomes 1 to 2. Without any group the
// selection is left alone.
void CKTMaskEdit::ClampSelectionToGroup()
{
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    int start = 0, end = 0;
    GetGroupBounds(start, end, selStart, TRUE);
    if (start < 0) GetGroupBounds(start, end, selStart, FALSE);
    if (start < 0) return;
    const int from = std::clamp(selStart, start, end), to = std::clamp(selEnd, start, end);
    if (from != selStart || to != selEnd) SetSel(from, to);
}

// ---------------------------------------------------------------- typing

BOOL CKTMaskEdit::OnChar(UINT code, WPARAM wParam, LPARAM lParam)
{
    if (GetStyle() & ES_READONLY) return FALSE;
    char character = char(code);
    const BOOL printable = std::isprint(Byte(character)) && !Pressed(VK_CONTROL);
    if (!printable) {
        if (code == VK_BACK && !m_strMask.IsEmpty()) return TRUE;  // taken by the key
        int selStart = 0, selEnd = 0;
        GetSel(selStart, selEnd);
        m_bPasteProcessing = TRUE;
        CKTEdit::WindowProc(WM_CHAR, wParam, lParam);
        m_bPasteProcessing = FALSE;
        ValidateWindowText(TRUE, selStart, selEnd);
        return TRUE;
    }
    // The case is changed before the checks because under a template the character is written
    // straight into m_str, where the edit's own conversion never sees it.
    if (GetStyle() & ES_UPPERCASE) character = char(std::toupper(Byte(character)));
    if (GetStyle() & ES_LOWERCASE) character = char(std::tolower(Byte(character)));
    if (m_strInputTemplate.IsEmpty()) {
        int selStart = 0, selEnd = 0;
        GetSel(selStart, selEnd);
        if (!CheckChar(character, selStart)) {
            Beep();
            return TRUE;
        }
        m_bPasteProcessing = TRUE;
        // The byte is widened as unsigned, so a character above 127 does not turn into a huge
        // sign-extended code.
        CKTEdit::WindowProc(WM_CHAR, WPARAM(Byte(character)), lParam);
        m_bPasteProcessing = FALSE;
        ValidateWindowText(TRUE, selStart, selEnd);
        return TRUE;
    }
    // A mouse drag or the owner may have left a selection across groups; the code below relies on
    // one that lies in a single group.
    ClampSelectionToGroup();
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    int start = 0, end = 0;
    if (selStart == selEnd) {
        int caret = selStart;
        // At a group's end the character goes to the next input position on the right: with a
        // literal at 2, typing at 2 fills position 3. After the last group there is none, and the
        // key is refused.
        if (!IsInputPosition(caret)) {
            int nextStart = -1;
            for (int i = caret; i < m_str.GetLength(); ++i)
                if (IsInputPosition(i)) {
                    nextStart = i;
                    break;
                }
            if (nextStart < 0) {
                Beep();
                return TRUE;
            }
            caret = nextStart;
        }
        if (!CheckChar(character, caret)) {
            Beep();
            return TRUE;
        }
        // Without a selection typing overwrites; nothing shifts, so the characters behind keep
        // their mask positions.
        m_str.SetAt(caret, character);
        ++caret;
        GetGroupBounds(start, end, caret - 1, TRUE);
        // A filled group sends the caret on to the next one. After the last group the loop finds
        // nothing and the caret stays at the end.
        if (caret >= end) {
            for (int i = caret; i < m_str.GetLength(); ++i)
                if (IsInputPosition(i)) {
                    caret = i;
                    break;
                }
        }
        ShowStoredText();
        SetSel(caret, caret);
        return TRUE;
    }
    if (!CheckChar(character, selStart)) {
        Beep();
        return TRUE;
    }
    GetGroupBounds(start, end, selStart, TRUE);
    const int runEnd = RunEnd(selStart, end);
    // The selection is cut down to the first run instead of being replaced, so typing the
    // character again succeeds.
    if (selEnd > runEnd) {
        Beep();
        SetSel(selStart, runEnd);
        return TRUE;
    }
    CString text = m_str;
    int write = selStart;
    text.SetAt(write++, character);
    // The new character takes the first selected place and the rest of the run closes up behind
    // it: in 1234 under DDDD, typing 9 over [0, 3) gives 94 and two placeholders.
    for (int read = selEnd; read < runEnd; ++read) text.SetAt(write++, m_str[read]);
    for (; write < runEnd; ++write) text.SetAt(write, m_chMaskInputTemplate);
    m_str = text;
    ShowStoredText();
    SetSel(selStart + 1, selStart + 1);
    return TRUE;
}
