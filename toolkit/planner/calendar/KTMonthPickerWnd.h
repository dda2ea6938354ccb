// The month calendar's month picker: a small top-most list of seven months
// that opens when a month caption is pressed, centred on the pressed month.
// It follows the pointer while the button is held, scrolls while the
// pointer is above or below it (faster the farther away), and on release
// makes the chosen month stand where the pressed one stood. It deletes
// itself when its window is gone.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxframe/CMiniFrameWnd.h"
#include "platform/mfc/CString.h"

class CKTCalendar;
class CKTShadowWnd;

class CKTMonthPickerWnd : public CMiniFrameWnd {
    DECLARE_DYNAMIC(CKTMonthPickerWnd)
public:
    static constexpr int kRows = 7;
    static constexpr UINT_PTR kScrollTimerId = 1;
    static constexpr int kScrollIntervalMs = 200;

    CKTMonthPickerWnd(CKTCalendar* calendar, int pressedIndex);
    ~CKTMonthPickerWnd() override;

    // Opens the picker centred on a screen point; FALSE when it could not.
    virtual BOOL Create(CPoint point);
    // Moves the top row by a month; with `limit` the rows stay within the
    // calendar's allowed months.
    void NextMonth(BOOL limit);
    void PreviousMonth(BOOL limit);

    int GetFirstRowMonth() const { return m_nFirstMonth; }
    int GetFirstRowYear() const { return m_nFirstYear; }
    int GetHighlightedRow() const { return m_nHighlighted; }
    int GetRowHeight() const { return m_nRowHeight; }
    // "January 2027" for a row 0..6.
    CString GetRowText(int row) const;
    // A row before the earliest or after the latest allowed month.
    bool IsRowDisabled(int row) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCancelMode();
    int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnNcDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CRect RowRect(int row) const;
    void RowMonth(int row, int& month, int& year) const;
    void Dismiss();
    void MeasureNames(CSize& widest);

    CKTCalendar* m_pCalendar;
    int m_nFirstMonth = 1;
    int m_nFirstYear = 1;
    int m_nRowHeight = 0;
    int m_nHighlighted = 3;
    int m_nPressedIndex;
    CString m_monthNames[12];
    CKTShadowWnd* m_pShadow = nullptr;
};
