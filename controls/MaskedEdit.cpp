/*
 * Drives a single-line edit from a mask that ParseMask turns into a list of positions, one per
 * character of the window text. The key and mouse handlers move m_current across the input
 * positions, and ReplaceAt or RestoreMask rewrites characters in place. OnChar and OnKeyDown do
 * not hand their messages on to the edit control, so typing cannot insert or remove characters and
 * the text stays as long as the mask. SetValidCharacters has to succeed first, because SetText and
 * the handlers work from the parsed positions.
 */
#include "controls/MaskedEdit.h"

#include <cstring>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/WindowEnd.h"

namespace {

constexpr char kMaskedInitFailed[] = "Init failed.";
constexpr char kMaskedParseFailed[] = "SetValidChars failed.";
constexpr UINT kMaskedBackspace = 8;
constexpr UINT kMaskedTab = 9;

}  // namespace

IMPLEMENT_DYNAMIC(CmEdit, CEdit)

BEGIN_MESSAGE_MAP(CmEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CmEdit::~CmEdit()
{
    AfxDestroyWindowInDestructor(this);
}

BOOL CmEdit::PreCreateWindow(CREATESTRUCT& cs)
{
    // The window starts out disabled; SetValidCharacters enables it once a mask has been parsed.
    cs.style |= WS_VISIBLE | WS_DISABLED | WS_TABSTOP | ES_AUTOHSCROLL;
    cs.dwExStyle |= WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE;
    return CEdit::PreCreateWindow(cs);
}

// ---- Mask ----------------------------------------------------------------------------------------

bool CmEdit::BracketsBalanced(const char* mask)
{
    // Backslashes get no special treatment here, so a bracket cannot be a member of a set: "[\]]"
    // falls to depth -1 at its last bracket and is refused. Nested sets are refused at depth 2.
    int depth = 0;
    for (const char* p = mask; *p != '\0'; ++p) {
        if (*p == '[') ++depth;
        if (*p == ']') --depth;
        if (depth > 1 || depth < 0) return false;
    }
    return depth == 0;
}

CString CmEdit::ExpandRange(const CString& first, const CString& last)
{
    CString range;
    if (first.GetLength() != 1 || last.GetLength() != 1) return range;
    // The int counter can step past 255, so a range ending at the highest byte still terminates. A
    // reversed range such as 9 to 0 gives an empty string.
    for (int c = static_cast<unsigned char>(first[0]); c <= static_cast<unsigned char>(last[0]); ++c)
        range += static_cast<char>(c);
    return range;
}

BOOL CmEdit::ParseMask(LPCSTR mask)
{
    // Positions are collected locally, so a refused mask leaves m_positions as it was.
    std::vector<Position> positions;
    CString set;
    bool inSet = false;
    const size_t length = std::strlen(mask);
    for (size_t i = 0; i < length; ++i) {
        const char c = mask[i];
        if (!inSet) {
            if (c == '[') {
                inSet = true;
                set.Empty();
            } else {
                positions.push_back(Position{CString(c), CString(), 1});
            }
        } else if (c == ']') {
            positions.push_back(Position{set, CString(), 0});
            inSet = false;
        } else if (c == '\\' && i + 1 < length && (mask[i + 1] == '-' || mask[i + 1] == '\\')) {
            // Only a hyphen or a backslash can be escaped; before any other character the
            // backslash itself joins the set.
            set += mask[++i];
        } else if (c == '-' && i + 1 < length && mask[i + 1] != ']') {
            if (set.IsEmpty()) return FALSE;  // nothing before it to start a range
            char last = mask[++i];
            if (last == '\\' && i + 1 < length && (mask[i + 1] == '-' || mask[i + 1] == '\\')) last = mask[++i];
            // The start of the range is already in the set, so Mid(1) drops it from the expansion:
            // for "0-9" the set holds "0" and gains "123456789".
            set += ExpandRange(CString(set[set.GetLength() - 1]), CString(last)).Mid(1);
        } else if (c == '-' && set.IsEmpty()) {
            return FALSE;
        } else {
            // A hyphen right before the closing bracket ends up here as a plain member, so
            // "[0-9-]" accepts the digits and the hyphen.
            set += c;
        }
        if (positions.size() > size_t(kMaxPositions)) return FALSE;
    }
    m_positions = std::move(positions);
    LimitText(static_cast<int>(m_positions.size()));
    return TRUE;
}

void CmEdit::Fail(const char* text)
{
    SetWindowText(text);
    EnableWindow(FALSE);
}

BOOL CmEdit::SetValidCharacters(LPCSTR mask, LPCSTR initialText)
{
    if (mask == nullptr) mask = "";
    if (!BracketsBalanced(mask)) {
        Fail(kMaskedInitFailed);
        return FALSE;
    }
    if (!ParseMask(mask)) {
        Fail(kMaskedParseFailed);
        return FALSE;
    }
    SetText(initialText != nullptr ? initialText : "");
    m_current = FirstInputAtOrAfter(0);
    SetFocus();
    MoveCaret(m_current);
    EnableWindow(TRUE);
    return TRUE;
}

void CmEdit::SetText(LPCSTR text)
{
    if (text == nullptr) text = "";
    // With the mask "[0-9][0-9]:[0-9][0-9]" both "1230" and "12:30" become "12:30", because a
    // literal uses up a source character only when the two are equal.
    const char* next = text;
    CString result;
    for (const Position& position : m_positions) {
        if (position.literal) {
            result += position.characters;
            // A text that carries the literals gives them back here.
            if (*next != '\0' && *next == position.characters[0]) ++next;
            continue;
        }
        // The end of the text is tested first because strchr also finds the terminating null. A
        // character outside the set is used up and leaves a prompt: "1x30" becomes "1_:30".
        if (*next != '\0' && std::strchr(position.characters, *next) != nullptr)
            result += *next;
        else
            result += m_prompt[0];
        if (*next != '\0') ++next;
    }
    SetWindowText(result);
}

// ---- Positions -----------------------------------------------------------------------------------

bool CmEdit::IsInput(int index) const
{
    return index >= 0 && index < GetPositionCount() && !m_positions[size_t(index)].literal;
}

int CmEdit::FirstInputAtOrAfter(int index) const
{
    for (int i = std::max(index, 0); i < GetPositionCount(); ++i)
        if (IsInput(i)) return i;
    return -1;
}

int CmEdit::NextInputAfter(int index) const { return FirstInputAtOrAfter(index + 1); }

int CmEdit::PreviousInputBefore(int index) const
{
    // An index beyond the text is cut back to the position count, which is how LastInput searches
    // from the end.
    for (int i = std::min(index, GetPositionCount()) - 1; i >= 0; --i)
        if (IsInput(i)) return i;
    return -1;
}

int CmEdit::LastInput() const { return PreviousInputBefore(GetPositionCount()); }

// One past the last input position, so literals that close the mask lie behind it; 0 when the mask
// has no input position.
int CmEdit::EndPosition() const { return LastInput() + 1; }

void CmEdit::MoveCaret(int position)
{
    // The position searches return -1 when they find nothing; the caret then stays where it is.
    if (position < 0) return;
    SetSel(position, position);
    SendMessage(EM_SCROLLCARET);
}

void CmEdit::ReplaceAt(int index, char character)
{
    CString text;
    GetWindowText(text);
    if (index < 0 || index >= text.GetLength()) return;
    text.SetAt(index, character);
    // Setting the whole text resets the edit control's selection, so callers place the caret again
    // afterwards.
    SetWindowText(text);
}

bool CmEdit::HasSelection(int& start, int& end) const
{
    GetSel(start, end);
    return start != end;
}

void CmEdit::RestoreMask(int start, int end)
{
    // The end is exclusive. Restoring 1 to 4 in "12:30" under the mask "[0-9][0-9]:[0-9][0-9]"
    // gives "1_:_0" and makes position 1 current.
    CString text;
    GetWindowText(text);
    for (int i = std::max(start, 0); i < end && i < GetPositionCount() && i < text.GetLength(); ++i)
        text.SetAt(i, m_positions[size_t(i)].literal ? m_positions[size_t(i)].characters[0] : m_prompt[0]);
    SetWindowText(text);
    m_current = FirstInputAtOrAfter(start);
    MoveCaret(m_current);
}

// ---- Keys and mouse ------------------------------------------------------------------------------

void CmEdit::OnChar(UINT character, UINT, UINT)
{
    if (character == kMaskedBackspace) {
        // Backspace clears the nearest input position before the caret and skips literals; the
        // characters to the right do not move up.
        const int previous = m_current > 0 ? PreviousInputBefore(m_current) : -1;
        if (previous < 0) return;
        ReplaceAt(previous, m_prompt[0]);
        m_current = previous;
        MoveCaret(m_current);
        return;
    }
    if (character == kMaskedTab) return;
    int start = 0, end = 0;
    // RestoreMask also moves m_current to the first input position from the selection's start, so
    // the typed character lands there.
    if (HasSelection(start, end)) RestoreMask(start, end);
    // IsInput comes first because it guards the index into m_positions. The null character needs
    // its own test, since strchr would find it at the end of every set.
    if (!IsInput(m_current) || character > 0xFF ||
        std::strchr(m_positions[size_t(m_current)].characters, static_cast<char>(character)) == nullptr ||
        character == 0)
        return;
    ReplaceAt(m_current, static_cast<char>(character));
    const int next = NextInputAfter(m_current);
    // After the last input position m_current steps one past it, where IsInput fails and further
    // typing is ignored.
    m_current = next >= 0 ? next : m_current + 1;
    MoveCaret(m_current);
}

void CmEdit::OnKeyDown(UINT key, UINT, UINT)
{
    int start = 0, end = 0;
    switch (key) {
    case VK_TAB:
        if (CWnd* parent = GetParent()) {
            CWnd* next = parent->GetNextDlgTabItem(this, m_shift);
            if (next != nullptr) {
                next->SetFocus();
                // The release of Shift will go to the newly focused window, so a masked edit there
                // has to be told that the key is already down.
                if (next->IsKindOf(RUNTIME_CLASS(CmEdit))) static_cast<CmEdit*>(next)->SetShiftHeld(m_shift);
            }
        }
        return;
    case VK_SHIFT:
        m_shift = TRUE;
        return;
    case VK_END:
        if (m_shift) {
            // The selection runs from the current position to the end and leaves m_current alone.
            SetSel(std::max(m_current, 0), EndPosition());
        } else {
            m_current = EndPosition();
            MoveCaret(m_current);
        }
        return;
    case VK_HOME:
        if (m_shift) {
            SetSel(0, std::max(m_current, 0));
        } else {
            m_current = FirstInputAtOrAfter(0);
            MoveCaret(m_current);
        }
        return;
    case VK_LEFT: {
        const int previous = PreviousInputBefore(m_current);
        if (previous < 0) return;
        m_current = previous;
        MoveCaret(m_current);
        return;
    }
    case VK_RIGHT: {
        const int next = NextInputAfter(m_current);
        // With no input position to the right, the caret goes just behind the last one.
        m_current = next >= 0 ? next : EndPosition();
        MoveCaret(m_current);
        return;
    }
    case VK_DELETE:
        if (HasSelection(start, end)) {
            RestoreMask(start, end);
            return;
        }
        if (!IsInput(m_current) || m_current > LastInput()) return;
        // Delete puts the prompt back and moves on to the next input position, so repeated presses
        // clear one position after another.
        ReplaceAt(m_current, m_prompt[0]);
        {
            const int next = NextInputAfter(m_current);
            m_current = next >= 0 ? next : m_current + 1;
        }
        MoveCaret(m_current);
        return;
    default:
        return;
    }
}

void CmEdit::OnKeyUp(UINT key, UINT, UINT)
{
    if (key == VK_SHIFT) m_shift = FALSE;
    Default();
}

void CmEdit::OnSetFocus(CWnd*)
{
    Default();
    // With everything selected, the first typed character makes OnChar reset the whole mask and
    // start at the first input position.
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

void CmEdit::OnLButtonDblClk(UINT, CPoint)
{
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

void CmEdit::OnLButtonUp(UINT, CPoint)
{
    // The edit control must process the click first, because the selection read below is its
    // result.
    Default();
    int start = 0, end = 0;
    if (HasSelection(start, end)) return;
    // A click on a literal puts the caret on the input position after it.
    const int input = FirstInputAtOrAfter(start);
    m_current = input >= 0 ? input : EndPosition();
    if (m_current != start) MoveCaret(m_current);
}
