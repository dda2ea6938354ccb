// CmEdit: a single-line edit whose text follows a mask of literal
// characters and input positions ("[0-9][0-9]:[0-9][0-9]"). Each input
// position takes one character of its own set and shows the prompt "_"
// while empty; typing fills the input positions one by one and jumps over
// the literals, which never change. The text always holds one character per
// position; the window text is the value.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "platform/afxwin/CEdit.h"
#include "platform/mfc/CString.h"

class CmEdit : public CEdit {
    DECLARE_DYNAMIC(CmEdit)

public:
    static constexpr int kMaxPositions = 256;

    CmEdit() = default;
    ~CmEdit() override;

    // Call once the window exists; the control is usable only after it succeeded.
    BOOL SetValidCharacters(LPCSTR mask, LPCSTR initialText);
    BOOL ParseMask(LPCSTR mask);
    // Rebuilds the text from `text`, given with or without the mask's literals.
    void SetText(LPCSTR text);
    static CString ExpandRange(const CString& first, const CString& last);

    int GetCurrentPosition() const { return m_current; }
    int GetPositionCount() const { return static_cast<int>(m_positions.size()); }
    BOOL IsShiftHeld() const { return m_shift; }
    void SetShiftHeld(BOOL held) { m_shift = held; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* oldWindow);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Position {
        CString characters;  // a literal's own character, or an input position's valid set
        CString second;      // always empty
        int literal = 0;     // 1 literal, 0 input
    };
    static bool BracketsBalanced(const char* mask);
    bool IsInput(int index) const;
    int FirstInputAtOrAfter(int index) const;
    int NextInputAfter(int index) const;
    int PreviousInputBefore(int index) const;
    int EndPosition() const;
    int LastInput() const;
    void Fail(const char* text);
    void MoveCaret(int position);
    void ReplaceAt(int index, char character);
    // Puts the mask's own characters back over [start, end) and makes the first input position in it current.
    void RestoreMask(int start, int end);
    bool HasSelection(int& start, int& end) const;

    std::vector<Position> m_positions;
    CString m_prompt = "_";
    int m_current = -1;   // where the next typed character goes; -1 none
    BOOL m_shift = FALSE;  // set while Shift is held
};
