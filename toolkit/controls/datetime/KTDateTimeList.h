// The date-time drop-down list: side-by-side columns of values (day, month,
// year, whole date, hour, minute, AM/PM, whole time) that scroll like
// wheels around a centre band holding the current value. Mode 0 shows the
// date, 1 the time, 2 both on one page, 3 both on two pages with a header
// to switch them. Columns, separators, month names and designators come
// from the user locale's tables. Inside its popup it has a row of OK,
// Cancel (and Today) buttons and sends nothing to its owner; as a child
// control it tells its parent of every change with WM_COMMAND.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/GdiObject.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

class CKTDateTimeList : public CKTPopupMenuBar, public CKTAnimationManager {
    DECLARE_DYNAMIC(CKTDateTimeList)

public:
    enum ColumnKind {
        kDay = 0,
        kMonth = 1,
        kYear = 2,
        kWholeDate = 3,
        kHour = 4,
        kMinute = 5,
        kAmPm = 6,
        kWholeTime = 7,
    };
    enum Button { kButtonOk = 0, kButtonCancel = 1, kButtonToday = 2 };
    static constexpr int kMaxColumns = 6;

    CKTDateTimeList();
    ~CKTDateTimeList() override;

    // ---- overridable behaviour, in slot order ----
    virtual BOOL CreateList(CWnd* host, const CRect& rect, UINT id);
    virtual void NotifyOwner();
    virtual void DrawBorder(CDC* dc);
    virtual CString FormatDate(const COleDateTime& date);
    virtual CString FormatTime(const COleDateTime& date);
    virtual CString GetMonthName(int month);
    // Stores the value as the list popup's result.
    virtual void CommitValue();
    virtual int GetRowHeight(CDC* dc);

    CSize CalcSize() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- settings ----
    void SetMode(int mode, BOOL redraw = TRUE, BOOL timePage = FALSE);
    int GetMode() const { return m_nMode; }
    void SetMonthFormat(int format, BOOL redraw = TRUE);
    void SetDateOrder(int order, BOOL redraw = TRUE);
    void Set12HourClock(int setting, BOOL redraw = TRUE);
    void SetSingleDateColumn(BOOL on, BOOL redraw = TRUE);
    void SetSingleTimeColumn(BOOL on, BOOL redraw = TRUE);
    void SetYearRange(int first, int last);
    void SetCaptions(const CString& ok, const CString& cancel, const CString& today, BOOL todayButton);
    void SetVisualManagerStyle(BOOL on) { m_bVisualManagerStyle = on; }

    // ---- the value ----
    void SetDate(const COleDateTime& date, BOOL redraw = TRUE);
    DATE GetDate() const;
    const COleDateTime& GetValue() const { return m_Date; }
    int GetColumnValue(int kind, int rowOffset) const;
    BOOL ScrollColumn(int column, int rows);

    // ---- columns and pages ----
    int GetColumnCount();
    int GetColumnKind(int column);
    int GetFocusedColumn() const { return m_nFocusedColumn; }
    int GetPage() const { return m_nPage; }
    BOOL IsDatePageShown() const;
    BOOL IsTimePageShown() const;
    BOOL IsDateColumn(int column);
    BOOL IsTimeColumn(int column);
    BOOL IsInPopup() const;
    int GetColumnWidth(int column);
    int HitTestColumn(int x, CRect* rect);
    int GetRowHeightNow();
    CRect GetRowsRect();
    CRect GetButtonRect(int button);
    const CString& GetAmDesignator() const { return m_strAM; }
    const CString& GetPmDesignator() const { return m_strPM; }
    // The result the popup returns (0: none); set by CommitValue.
    static COleDateTime& PopupResult();

    // ---- input (KTDateTimeListInput.cpp) ----
    BOOL OnListMouseDown(CPoint point);
    BOOL OnListKey(UINT key);
    BOOL IsDragging() const { return m_bDragging; }
    int GetDraggedColumn() const { return m_nDraggedColumn; }
    double GetDragOffset() const { return m_dblDragOffset; }

    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accHelp(VARIANT child, BSTR* help) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DoPaint(CDC* dc) override;
    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override;

    // ---- model (KTDateTimeList.cpp) ----
    void BuildColumns();
    void Rebuild(BOOL redraw);
    void ApplyValue(const COleDateTime& date);

    // ---- painting (KTDateTimeListPaint.cpp) ----
    HFONT GetListFont(BOOL bold);
    COLORREF GetValueTextColor(BOOL centre);
    COLORREF GetLineColor() const;
    void CalcMonthColumnWidth(CDC& dc);
    int DrawCell(CDC& dc, int column, int rowOffset, const CRect& cell, const CRect& clip, BOOL measure);
    void DrawHeader(CDC& dc, const CRect& client);
    void DrawColumns(CDC& dc, const CRect& client);
    void DrawColumn(CDC& dc, int column, const CRect& columnRect, const CRect& band, const CRect& rows);
    void DrawButtons(CDC& dc, const CRect& client);
    CString CellText(int column, int rowOffset);

    // ---- input (KTDateTimeListInput.cpp) ----
    void OnListMouseMove(CPoint point);
    void OnListMouseUp(CPoint point);
    BOOL OnListWheel(short delta, CPoint screen);
    void OnListCancelMode();
    void SwitchPage(int page);
    void EndColumnPress();
    void RedrawColumn(int column);
    int RoundedRows(double offset) const;

    // Settings and resolved settings.
    int m_nFirstYear = 100;
    int m_nLastYear = 9998;
    int m_nMode = 2;
    BOOL m_bSingleDateColumn = FALSE;
    BOOL m_bSingleTimeColumn = FALSE;
    int m_nMonthFormatSetting = 0;
    int m_nMonthFormat = 0;
    int m_nDateOrderSetting = -1;
    int m_nDateOrder = -1;
    int m_n12HourSetting = -1;
    int m_n12Hour = -1;
    CString m_strAM;
    CString m_strPM;
    HFONT m_hFont = nullptr;
    CFont m_fontBold;

    // The value and the columns.
    COleDateTime m_Date;
    int m_arColumns[kMaxColumns] = {kDay, kMonth, kYear, kDay, kDay, kDay};
    int m_nColumns = -1;
    int m_nDraggedColumn = -1;
    int m_nFocusedColumn = 0;
    double m_dblDragOffset = 0;
    CKTWheelAccumulator m_wheel;  // fine wheel steps add up to whole rows
    int m_nDragStart = -1;
    CRect m_rectDragged;
    BOOL m_bDragging = FALSE;
    int m_nRowHeight = -1;
    BOOL m_bCentreDrawn = FALSE;
    BOOL m_bAfternoon = FALSE;
    CString m_strDateSeparator;
    CString m_strTimeSeparator;
    COLORREF m_clrValueText = COLORREF(-1);
    int m_nPage = 0;
    BOOL m_bKeyboardFocusShown = FALSE;
    int m_nUnderlineOffset = -1;
    int m_nPressedButton = -1;
    int m_nHotButton = -1;
    CString m_strOk;
    CString m_strCancel;
    CString m_strToday;
    BOOL m_bTodayButton = FALSE;
    int m_nMonthColumnWidth = -1;
    CStringArray m_arMonthNames;
    BOOL m_bClickAnimation = FALSE;  // the running animation glides a clicked value in
    BOOL m_bVisualManagerStyle = FALSE;
};
