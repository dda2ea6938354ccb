// CEdit: the class library's wrapper of an "Edit" control. Positions are
// byte indexes of the UTF-8 text, as CString indexes are.
#pragma once

#include "platform/afxwin/CWnd.h"
#include "platform/controls/EditMessages.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    BOOL CanUndo() const;
    int GetLineCount() const;
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    void GetRect(LPRECT rect) const;
    DWORD GetSel() const;
    void GetSel(int& start, int& end) const;
    // Copies line `index` into `buffer` (at most maxLength bytes, never half a character; no terminator added).
    int GetLine(int index, LPSTR buffer, int maxLength) const;
    // The whole line, sized from its length.
    int GetLine(int index, CString& text) const;
    UINT GetLimitText() const;
    void LimitText(int maxBytes = 0);
    void SetLimitText(UINT maxBytes);
    int LineFromChar(int index = -1) const;
    int LineIndex(int line = -1) const;
    int LineLength(int index = -1) const;
    void LineScroll(int lines, int chars = 0);
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);
    void SetPasswordChar(char character);
    char GetPasswordChar() const;
    void SetRect(LPCRECT rect);
    void SetRectNP(LPCRECT rect);
    void SetSel(DWORD selection, BOOL noScroll = FALSE);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    BOOL SetTabStops(int count, LPINT tabStops);
    void SetTabStops();
    BOOL SetTabStops(const int& eachStop);
    BOOL Undo();
    void EmptyUndoBuffer();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    int GetFirstVisibleLine() const;
    void SetMargins(UINT left, UINT right);
    DWORD GetMargins() const;
    CPoint PosFromChar(UINT index) const;
    int CharFromPos(CPoint point) const;
    BOOL SetCueBanner(LPCWSTR text, BOOL showWhenFocused = FALSE);
    BOOL GetCueBanner(LPWSTR text, int size) const;
    BOOL ShowBalloonTip(LPCWSTR title, LPCWSTR text, INT icon = TTI_NONE);
    BOOL HideBalloonTip();
};
