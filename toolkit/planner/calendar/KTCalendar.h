// The month calendar window: one or more month grids in which the user
// picks one day, several days or whole weeks, steps between months with the
// arrows, the keys and the wheel, and jumps to today. It runs as a child
// control (also in place of a dialog place-holder), as a pop-up, and inside
// the calendar bar. The selected and marked days key on day numbers; the
// selected ones are kept in date order, so GetDate answers the earliest.
// It tells its owner (else its parent) about selection and month changes
// with the registered messages of KTCalendarMessages.h.
// Thread contract: user-interface thread only.
#pragma once

#include <map>
#include <set>
#include <vector>

#include <afx.h>

#include "platform/afxgdi/GdiObject.h"
#include "platform/mfc/COleDateTime.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/planner/calendar/KTCalendarLayout.h"
#include "toolkit/planner/KTPlannerDropTarget.h"
#include "toolkit/planner/calendar/KTCalendarSelection.h"

class CKTShadowWnd;
class CKTCalendarBar;
class CKTPlannerManagerCtrl;
class CKTDateTimeCtrl;
template <class TYPE, class ARG_TYPE>
class CList;

class CKTCalendar : public CKTWnd, public CKTControlCreator {
    DECLARE_SERIAL(CKTCalendar)
public:
    static constexpr UINT kTodayButtonId = 101;
    static constexpr UINT_PTR kRepeatTimerId = 1;
    // ExtendSelection's codes for Home and End.
    static constexpr int kExtendHome = INT_MIN;
    static constexpr int kExtendEnd = INT_MAX;
    // How a plain click in single selection commits: at the release.
    static BOOL s_bSelectOnRelease;

    CKTCalendar();
    ~CKTCalendar() override;

    // ---- creation (KTCalendarWindow.cpp) ----
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    CWnd* Create(CWnd* parent, UINT id, DWORD style, const CRect& rect, LPVOID param) override;
    // Made in place of a dialog place-holder; null when creation failed.
    CKTCalendar* CreateOnPlaceHolder(CWnd* parent, UINT id, DWORD style, const CRect& rect);

    // ---- dates and selection ----
    void SetDate(const COleDateTime& date);
    // The earliest selected day, else the empty date.
    COleDateTime GetDate() const;
    BOOL SelectDate(const COleDateTime& date, BOOL add = FALSE, BOOL notify = TRUE, BOOL redraw = TRUE);
    BOOL UnselectDate(const COleDateTime& date, BOOL notify = TRUE, BOOL redraw = TRUE);
    void ClearSelection(BOOL notify = TRUE, BOOL redraw = TRUE);
    BOOL SetSelectedDates(const std::vector<COleDateTime>& dates, BOOL notify = TRUE, BOOL redraw = TRUE);
    BOOL SelectRange(const COleDateTime& first, const COleDateTime& second, BOOL notify = TRUE,
                     BOOL redraw = TRUE);
    // The selected days in date order.
    std::vector<COleDateTime> GetSelectedDates() const { return m_selection.SortedDates(); }
    // Appends every selected day; sorted inserts each before the first entry
    // at or after it, so a list that was ascending stays ascending.
    void CopySelectedDatesSorted(CList<double, double&>& list, BOOL sorted) const;
    BOOL IsDateSelected(const COleDateTime& date) const { return m_selection.IsSelected(date); }
    size_t GetSelectedCount() const { return m_selection.Count(); }
    void SetMultipleSelection(BOOL multiple, int maximumDays = -1, BOOL wholeWeeks = FALSE);
    BOOL IsMultipleSelection() const { return m_bMultipleSelection; }
    // Marked days are drawn bold; days outside the shown months are dropped.
    void SetMarkedDates(const std::vector<COleDateTime>& dates, BOOL redraw = TRUE);
    virtual BOOL IsDateMarked(const COleDateTime& date) const;
    virtual BOOL IsDayMarked(int year, int month, int day) const;
    // A text colour for one day (embedding code fills the table), -1 when none.
    virtual COLORREF GetDateTextColor(const COleDateTime& date) const;
    void SetDateTextColor(const COleDateTime& date, COLORREF color);

    const COleDateTime& GetMinDate() const { return m_selection.MinDate(); }
    const COleDateTime& GetMaxDate() const { return m_selection.MaxDate(); }
    void SetMinDate(const COleDateTime& date);
    void SetMaxDate(const COleDateTime& date);
    const COleDateTime& GetFocusDate() const { return m_selection.FocusDate(); }

    // ---- shown months ----
    BOOL EnsureVisible(const COleDateTime& date, BOOL redraw = TRUE);
    void NextMonth();
    void PreviousMonth();
    // Wheel notches: negative shows later months.
    BOOL ScrollMonths(int notches);
    void ShiftSelection(long days);
    int GetFirstMonth() const { return m_first.month; }
    int GetFirstYear() const { return m_first.year; }
    int GetShownMonths() const { return m_grid.shownMonths; }
    int GetColumns() const { return m_grid.columns; }
    const COleDateTime& GetFirstShownDate() const { return m_dateFirst; }
    const COleDateTime& GetLastShownDate() const { return m_dateLast; }
    COleDateTime GetMonthFirstDate(int index) const;
    int GetMonthIndex(int year, int month) const;
    // Date helpers: a day key is its date at 00:00:00; a week starts on the
    // calendar's first day of week, the time of day kept.
    static COleDateTime TruncateToDate(const COleDateTime& date);
    static int GetDaysInMonth(int month, int year);
    static int GetDaysInMonthOfDate(const COleDateTime& date);
    COleDateTime GetWeekStart(const COleDateTime& date) const;

    // ---- options ----
    void ShowTodayButton(BOOL show = TRUE);
    BOOL IsTodayButtonShown() const { return m_bShowTodayButton; }
    void ShowWeekNumbers(BOOL show = TRUE);
    void SetFirstDayOfWeek(int day);
    int GetFirstDayOfWeek() const { return m_nFirstDayOfWeek; }
    void SetFirstWeekOfYear(int rule);
    int GetFirstWeekOfYear() const { return m_nFirstWeekOfYear; }
    void SetVisualManagerStyle(BOOL on);
    virtual CString GetDayName(int column) const;
    // Keeps the C run-time locale's names instead of the user locale's.
    void SetKeepRuntimeLocale(BOOL keep) { m_bKeepRuntimeLocale = keep; }
    BOOL IsKeepRuntimeLocale() const { return m_bKeepRuntimeLocale; }

    // ---- layout (KTCalendarPaint.cpp) ----
    void RecalcLayout(BOOL redraw = TRUE);
    BOOL GetMonthRect(int index, CRect& rect) const;
    int GetMonthRectByDate(int year, int month, CRect& rect) const;
    BOOL GetDayRect(int year, int month, int day, CRect& rect) const;
    void RedrawDate(const COleDateTime& date);
    CSize GetMonthSize() const { return m_grid.monthSize; }
    const KTCalendarMetrics& GetMetrics() const { return m_metrics; }
    CRect GetPreviousButtonRect() const { return CRect(m_grid.previousButton); }
    CRect GetNextButtonRect() const { return CRect(m_grid.nextButton); }
    CKTButton& GetTodayButton() { return m_btnToday; }
    const CKTCalendarColors& GetColors() const { return m_colors; }

    // ---- hit testing (KTCalendarInput.cpp) ----
    // The date of the cell under the point; `neighbour` tells -1/0/1 for a day
    // of the month before, the month itself or the month after. The empty
    // date outside any cell and for days outside the allowed range or beyond
    // the last date there is.
    COleDateTime HitTestDate(CPoint point, int* neighbour = nullptr, CRect* cell = nullptr) const;
    COleDateTime GetDateAtPoint(CPoint point) const { return HitTestDate(point); }
    int HitTestMonthCaption(CPoint point, CRect& caption) const;
    COleDateTime HitTestWeek(CPoint point, BOOL columnOnly) const;
    void ExtendSelection(int days);

    // ---- pop-up ----
    // Hands the chosen date (the empty date: cancelled) to the control that
    // dropped the calendar down; a pop-up without one closes itself.
    virtual void ClosePopup(const COleDateTime& date);
    virtual void OnToday();
    BOOL IsPopup() const { return m_bPopup; }
    // The date-time control that dropped this pop-up down, else null.
    CKTDateTimeCtrl* GetOwnerDateTimeCtrl() const { return m_pOwnerDateTime; }
    BOOL HasShadow() const { return m_pShadow != nullptr; }
    HWND GetMonthPicker() const { return m_hMonthPicker; }
    void SetMonthPicker(HWND picker) { m_hMonthPicker = picker; }
    // Moves the first shown month as the month picker chose it (no month-changed message).
    void ShowFirstMonth(int month, int year);

    // ---- the linked planner (KTCalendarDrop.cpp) ----
    // The planner links itself (CKTPlannerManagerCtrl::SetCalendar); while
    // linked, key presses and dropped appointments go to it.
    CKTPlannerManagerCtrl* GetPlanner() const { return m_pPlanner; }
    void LinkPlanner(CKTPlannerManagerCtrl* planner) { m_pPlanner = planner; }
    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave();
    virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    const CRect& GetDropMark() const { return m_rectDropMark; }
    // Drops also on the days of the neighbouring months a grid shows.
    BOOL m_bDropOnNeighbourDays = FALSE;

    // ---- accessibility ----
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accValue(VARIANT child, BSTR* value) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT get_accSelection(VARIANT* selection) override;

    BOOL PreTranslateMessage(MSG* msg) override;

    // Plain members embedding code writes.
    int m_nDayNameLength = 2;
    BOOL m_bGradientCaption = FALSE;
    BOOL m_bFixedColors = FALSE;
    BOOL m_bControlMode = FALSE;
    CKTCalendarColors m_colors;

protected:
    virtual void OnDraw(CDC* dc);
    virtual void DrawMonth(CDC* dc, CRect month, int index);
    virtual void OnSelectionChanged();

    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnClose();
    void OnDestroy();
    void OnNcDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnEnable(BOOL enable);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnCancelMode();
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void OnNcPaint();
    LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    UINT OnGetDlgCode();
    void OnLButtonDown(UINT flags, CPoint point);
    // The class asks for double clicks: a second quick press is a press too.
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnTodayCommand();
    DECLARE_MESSAGE_MAP()

private:
    // The day under a point that takes a drop, else the empty date.
    COleDateTime DropDateAt(CPoint point, CRect* cell) const;
    void DrawDropMark(const CRect& mark);

    CKTPlannerManagerCtrl* m_pPlanner = nullptr;
    CKTPlannerDropTarget m_DropTarget;
    CRect m_rectDropMark;

    // Model helpers (KTCalendar.cpp).
    void SetFirstShown(const COleDateTime& date);
    void SendToOwner(UINT message);
    CWnd* NotifyTarget() const;
    void RedrawArea(const CRect* area, BOOL erase);  // null: the whole window
    void RedrawMonthsArea();
    void FollowShownMonths();
    void StepMonth(bool next);
    void ReadLocaleWeekSettings();
    bool IsEmpty(const COleDateTime& date) const;

    // Layout and painting helpers (KTCalendarPaint.cpp).
    HGDIOBJ SelectFont(CDC* dc, BOOL bold);  // the font it replaced
    void MeasureCells(CDC& dc, const CRect& area);
    void PlaceTodayButton(CDC& dc, CRect& area);
    void RefreshColors();
    COLORREF ColorOr(COLORREF value, COLORREF fallback) const;
    COLORREF CaptionTextColor() const;
    KTCalendarMonthDays LayoutMonthDays(int index, const CRect& month) const;
    void DrawCaption(CDC* dc, const CRect& month, const COleDateTime& first);
    int DrawDayNames(CDC* dc, const CRect& month);
    void DrawDays(CDC* dc, const CRect& month, int index, int& lastRowBottom);
    void DrawWeekNumbers(CDC* dc, const CRect& month, int index, int lineY, int dayAreaTop, int lastRowBottom);
    void DrawArrows(CDC* dc);
    void DrawBorder(CDC* dc, const CRect& rect);
    bool DragRange(long& low, long& high) const;

    // Input helpers (KTCalendarInput.cpp).
    // The drag end follows the pointer (multiple selection, button held).
    void TrackDrag(UINT flags, CPoint point);
    void CommitDrag(UINT flags);
    bool KeyFocusTarget(UINT key, const COleDateTime& focus, COleDateTime& target);
    void MoveKeyFocus(const COleDateTime& target);
    void OpenMonthPicker(int index, const CRect& caption);
    void ExtendStep(int direction, int& count, COleDateTime& focus);

    // Pop-up helpers (KTCalendarWindow.cpp).
    void PlacePopup();

    KTCalendarSelection m_selection;
    std::set<long> m_marked;             // day numbers
    std::map<long, COLORREF> m_dateColors;
    CFont m_fontBold;
    KTCalendarMetrics m_metrics;
    KTCalendarGrid m_grid;
    KTCalendarMonth m_first;
    BOOL m_bShowWeekNumbers = FALSE;
    int m_nFirstDayOfWeek = 1;
    int m_nFirstWeekOfYear = 0;
    CString m_dayNames[kCalendarDaysPerWeek];
    // Arrow auto-repeat.
    BOOL m_bAccelerating = FALSE;
    int m_nRepeatCount = 0;
    BOOL m_bRepeatNext = FALSE;
    CRect m_rectPressed;
    BOOL m_bShowTodayButton = FALSE;
    CKTButton m_btnToday;
    COleDateTime m_dateFirst;
    COleDateTime m_dateLast;
    BOOL m_bMultipleSelection = FALSE;
    BOOL m_bWholeWeeks = FALSE;
    // Mouse selection in progress.
    COleDateTime m_dragEnd;
    COleDateTime m_dragAnchor;
    BOOL m_bWeekDrag = FALSE;
    BOOL m_bWeekAligned = FALSE;
    BOOL m_bSelectionChanged = FALSE;
    CRect m_rectMonths;
    HWND m_hMonthPicker = nullptr;
    BOOL m_bMonthChanging = FALSE;
    BOOL m_bPopup = FALSE;
    CKTDateTimeCtrl* m_pOwnerDateTime = nullptr;  // set by a pop-up creation
    BOOL m_bKeepRuntimeLocale = FALSE;
    BOOL m_bClosing = FALSE;  // a pop-up on its way out
    CKTShadowWnd* m_pShadow = nullptr;
};

// Makes the calendar and the calendar bar known by name (the program never
// makes one itself); defined with the bar.
void RegisterCalendarRuntimeClasses();
