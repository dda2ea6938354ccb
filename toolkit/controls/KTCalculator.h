// The calculator bar: a display over a grid of keys (digits, the four
// operations, equals, clear, sign and point) and the owner's extra keys.
// It lives in the calculator popup of an edit; the keys are clicked or
// typed. Each equals gives the value to the owning edit; an extra key tells
// the edit its command id.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/mfc/List.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

class CKTEdit;

class CKTCalculator : public CKTPopupMenuBar {
    DECLARE_DYNAMIC(CKTCalculator)
public:
    // Command ids of the keys (the ids the looks and descriptions know).
    enum Command : UINT {
        kClearEntry = 1,
        kClear = 2,
        kAdd = 6,
        kSubtract = 7,
        kMultiply = 8,
        kDivide = 9,
        kSign = 10,
        kPoint = 11,
        kEquals = 14,
        kBackspace = 16,
    };

    CKTCalculator(double value, UINT flags, CKTEdit* edit);
    ~CKTCalculator() override;

    // The name of a calculator command id; empty for an id not in the table.
    static CString GetCommandName(UINT id);
    // The id whose name equals the text, case ignored; 0 when none does.
    static UINT FindCommandByName(LPCSTR name);

    // Extra keys after the built-in ones: their captions and command ids,
    // paired in order (a key without a caption shows its id).
    void SetExtraCommandTexts(const CStringList& texts);
    void SetExtraCommands(const CList<UINT, UINT>& commands);
    // The printf format a value is shown with (one double argument); an
    // empty or unusable format keeps the default "%.12g".
    void SetDisplayFormat(LPCSTR format);

    // ---- the arithmetic, also without a window ----
    void PressDigit(int digit);
    // One of the command ids above; FALSE for an id that is no built-in key.
    BOOL PressCommand(UINT command);
    // A typed character: digits, '.' or ',', + - * /, '=', 'c' or 'C';
    // FALSE when the character is no key.
    BOOL PressChar(UINT character);
    double GetValue() const { return m_dblValue; }
    // The value does not exist (division by zero) until cleared.
    BOOL IsError() const { return m_bError; }
    CString GetDisplayText() const;

    // ---- layout ----
    struct Key {
        CString text;
        UINT command = 0;  // 0 for a digit
        int digit = 0;
        BOOL extra = FALSE;
        CRect rect;
    };
    const std::vector<Key>& Keys() const { return m_keys; }
    CRect GetDisplayRect() const { return m_rectDisplay; }
    CSize CalcSize() override;
    CSize GetEmptyMenuSize() const override { return CSize(0, 0); }
    void LayoutButtons() override;
    BOOL ProcessKey(UINT key) override;
    // Escape closes the popup, not only the bar's own tracking.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The key under a client point; -1 for none.
    int HitTest(CPoint point) const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT character, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    void BuildKeys();
    void PlaceKeys();
    void PressKey(const Key& key);
    void ApplyPending();
    void ShowValue(double value);
    void Equals();
    void Redraw();
    CString Format(double value) const;

    CKTEdit* m_pEdit = nullptr;  // not owned
    std::vector<Key> m_keys;
    CStringList m_lstExtraTexts;
    CList<UINT, UINT> m_lstExtraCommands;
    CString m_strFormat;
    CRect m_rectDisplay;
    double m_dblValue = 0;        // the accumulated value
    double m_dblOperand = 0;      // the value the pending operation took
    CString m_strEntry;           // the digits being typed; empty shows the value
    UINT m_nPending = 0;          // the pending operation, 0 for none
    BOOL m_bError = FALSE;
    int m_nPressed = -1;
    int m_nHot = -1;
};
