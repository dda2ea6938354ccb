// The day view: one or more consecutive days as columns of time rows under
// their captions, with an all-day area between the captions and the rows
// and a time bar on the left. The work-week, week-days, multi-resource and
// schedule views derive from it.
// Files: KTPlannerViewDay.cpp (settings, time grid, areas, columns, scroll
// ranges, caption pictures, activation, the time-line timer),
// KTPlannerViewDayLayout.cpp (appointment boxes, overlap columns, all-day
// bars, visibility and the more icons), KTPlannerViewDayScroll.cpp (points
// and dates, bringing items into sight, vertical scrolling, drag feedback),
// KTPlannerViewDayPaint.cpp (the passes, rows, time bar, captions),
// KTPlannerViewDayAppointment.cpp (the appointment boxes),
// KTPlannerViewDayInput.cpp (keys, caption clicks, wheel and pan).
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/planner/KTPlannerView.h"

class CKTPlannerViewDay : public CKTPlannerView {
    DECLARE_DYNCREATE(CKTPlannerViewDay)
public:
    // Areas of the day view besides the base's.
    static constexpr int kHitDayTimeBar = 1;
    static constexpr int kHitDayCaptions = 3;
    static constexpr int kHitAllDay = 4;
    static constexpr UINT_PTR kTimeLineTimerId = 1974;
    static constexpr UINT kTimeLineElapse = 60000;
    // Drawing flags the day view reads for its layout.
    static constexpr DWORD kFlagShiftColumns = 0x100;
    static constexpr DWORD kFlagIconPerDay = 0x2000;
    static constexpr DWORD kFlagIconCentred = 0x4000;
    static constexpr DWORD kFlagNarrowTimeBar = 0x40000000;
    static constexpr DWORD kFlagCaptionNumbersOver = 0x800000;
    static constexpr DWORD kFlagLargeSecondCaption = 0x4000000;

    CKTPlannerViewDay();
    ~CKTPlannerViewDay() override;

    // ---- overrides of the base ----
    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    void SetDate(const COleDateTime& date) override;
    void SetDateInterval(const COleDateTime& first, const COleDateTime& last) override;
    // Snaps both anchors to whole rows (an anchor with seconds 59 stands
    // for the end of its row) and marks the wholly selected days.
    void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL redraw = TRUE) override;
    BOOL CanDrawShadow() const override { return TRUE; }
    // Starts every question from the record's defaults, so that an owner's
    // text or colours for one span never carry into the next.
    int GetIntervalType(UINT resourceId, const COleDateTime& start, const COleDateTime& finish,
                        CKTPlannerTimeIntervalInfo& info) override;
    void GetCaptionFormatStrings(CStringArray& pictures) override;
    using CKTPlannerView::AdjustLayout;
    BOOL IsDaySelected(int day) const { return day >= 0 && day < m_DaySelection.GetSize() && m_DaySelection[day] != 0; }
    void AdjustLayout(CDC* dc, const CRect& client) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void AdjustScrollSizes() override;
    int HitTest(CPoint point) const override;
    int HitTestArea(CPoint point) const override;
    // The start of the row under the point (the day alone above the rows;
    // the current day's date over the time bar).
    COleDateTime GetDateFromPoint(CPoint point) const override;
    // The row of a moment in its day's column; empty when the day is not shown.
    CRect GetDayRect(const COleDateTime& date) const override;
    BOOL IsDateInSelection(const COleDateTime& date) const override;
    BOOL EnsureVisible(const CKTAppointment* appointment, BOOL partialOK) override;
    // 0 first view hour, 1 last, 2 working start, 3 working end, 4 and 5
    // the first and last timed appointment, 6 and 7 the earliest and latest
    // of their times, 8 the current time.
    BOOL EnsureVisibleTime(int kind, BOOL partialOK) override;
    BOOL EnsureVisible(const COleDateTime& date, BOOL partialOK) override;
    void GetDragScrollArea(CRect& rect) const override;
    int GetDragScrollInset(CRect& inset) const override;
    DROPEFFECT OnDragScroll(DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) override;
    // Captions and the all-day area select whole days (Shift: from the
    // anchor's day); elsewhere the base's clicks.
    BOOL OnLButtonDown(UINT flags, CPoint point) override;
    BOOL OnMouseMove(UINT flags, CPoint point) override;
    // Over a scrollable all-day area the wheel and a pan scroll it.
    BOOL OnMouseWheel(UINT flags, short delta) override;
    BOOL OnGesturePan(CPoint from, CPoint to) override;
    void EditAppointment(CKTAppointment* appointment) override;
    void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL full) override;
    void ClearOverflowIcons() override;
    void AdjustOverflowIcons(BOOL full) override;
    void AddOverflowIcons(BYTE flags, const CRect& rect) override;
    void OnPaint(CDC* dc, const CRect& client) override;
    void OnDrawClient(CDC* dc, const CRect& rect) override;
    // Unselected appointments first, the selected ones over them.
    BYTE DrawAppointments(CDC* dc, const CRect& rect, const COleDateTime& date) override;
    void DrawAppointment(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece) override;
    // The all-day area's icons, then the rows' (none when the all-day area
    // is lower than an icon).
    void DrawOverflowIcons(CDC* dc) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnTimer(UINT_PTR id) override;
    BOOL IsScrollBarVisible(BOOL vertical) const override { return vertical; }
    void OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView) override;
    void OnDeactivate(CKTPlannerManagerCtrl* planner) override;
    BOOL IsHeaderScrollBarVisible() const override { return TRUE; }
    COleDateTimeSpan GetMinimumSpan() const override { return GetTimeDelta(); }

    // ---- own operations ----
    virtual CString GetViewName() const { return "Day View"; }
    CString GetAccessibleName() const override { return GetViewName(); }
    // The date the next or previous range starts at (the date passed is not read).
    virtual COleDateTime GetFirstViewDate(const COleDateTime& date) const;
    virtual COleDateTimeSpan GetTimeDelta() const;
    // Rows counted from midnight.
    virtual int GetFirstVisibleRow() const;
    virtual BOOL IsCurrentTimeVisible() const;
    virtual void AddAllDayOverflowIcons(BYTE flags, const CRect& rect);
    virtual COleDateTime GetNextDate() const;
    virtual COleDateTime GetPrevDate() const;
    // The strips of all-day and multi-day appointments left of the rows.
    virtual void OnDrawDurationBars(CDC* dc);
    virtual void OnDrawAllDayArea(CDC* dc, const CRect& rect);
    // The hour labels and, with showTime, the current-time marker.
    virtual void OnDrawTimeBar(CDC* dc, const CRect& rect, BOOL showTime);
    virtual void OnDrawTimeLine(CDC* dc, const CRect& rect);
    virtual void OnDrawDayCaptions(CDC* dc, const CRect& rect);
    // One day's caption in its cell, in the fonts of the drawing flags
    // (the regular caption font selected again afterwards).
    void DrawDayCaption(CDC* dc, const CRect& cell, const COleDateTime& date, BOOL selected);

    // ---- the control's settings ----
    int GetFirstViewHour() const;
    int GetLastViewHour() const;
    int GetFirstWorkingHour(BOOL ignoreResource = FALSE) const;
    int GetFirstWorkingMinute(BOOL ignoreResource = FALSE) const;
    int GetLastWorkingHour(BOOL ignoreResource = FALSE) const;
    int GetLastWorkingMinute(BOOL ignoreResource = FALSE) const;
    // The first and last working time the view hours show.
    int GetWorkingHourStart(BOOL ignoreResource = FALSE) const;
    int GetWorkingMinuteStart(BOOL ignoreResource = FALSE) const;
    int GetWorkingHourEnd(BOOL ignoreResource = FALSE) const;
    int GetWorkingMinuteEnd(BOOL ignoreResource = FALSE) const;
    int GetTimeScaleMinutes() const;
    int GetViewHourCount() const { return GetLastViewHour() - GetFirstViewHour() + 1; }
    int GetViewDayCount() const;
    int GetRowsPerDay() const { return GetViewHourCount() * 60 / GetTimeScaleMinutes(); }

    // ---- the layout ----
    const CRect& GetTimeBarRect() const { return m_rectTimeBar; }
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    int GetAllDayHeight() const { return m_nHeaderAllDayHeight; }
    int GetScrollMax() const { return m_nScrollTotal; }
    int GetScrollPage() const { return m_nScrollPage; }
    int GetHeaderScrollMax() const { return m_nHeaderScrollTotal; }
    int GetHeaderScrollPage() const { return m_nHeaderScrollPage; }
    const CArray<CRect, CRect>& GetAllDayUpRects() const { return m_AllDayUpRects; }
    const CArray<CRect, CRect>& GetAllDayDownRects() const { return m_AllDayDownRects; }
    BOOL IsTimeLineRunning() const { return m_nTimerID != 0; }
    const COleDateTime& GetTimeLine() const { return m_dtTimeLine; }
    // One anchor at 00:00:00 and the other at 23:59:59.
    BOOL IsWholeDaySelection() const;

protected:
    // The start of the first visible working slot of the first shown day:
    // the window's default selection start (9:00 without a window).
    COleDateTime GetFirstWorkingSlot(const CKTPlannerManagerCtrl* planner) const;
    // Moves the time rows (or the all-day area) to a new first row through
    // the base's scroll handling; FALSE when the position stays.
    BOOL ScrollRowsTo(int position, BOOL allDay);
    static BOOL IsCaptionArea(int area);
    // A whole-day selection of the day; extended, from the anchor's day
    // (backward when that day is the same or later).
    void WholeDayRange(const COleDateTime& day, BOOL extend, COleDateTime& start, COleDateTime& end) const;
    BOOL IsAllDayScrollable() const;
    BOOL IsInAllDayArea(CPoint point) const;
    // Lines down (positive) or up through the all-day scroll bar.
    void ScrollAllDay(int lines);
    BOOL FinishKeyMove(const COleDateTime& start, const COleDateTime& end);
    // The drag copies read anew for the current drop place; FALSE without
    // planner data in the drag.
    BOOL RebuildDragCopies(COleDataObject* data);
    void StartTimeLine(BOOL redraw);
    void StopTimeLine(BOOL redraw);
    // Whether the drag copies take part in the layout.
    BOOL AreDragCopiesShown() const;
    // The most all-day bars of a shown day (of one resource's appointments with byResource).
    int CountAllDayRows(BOOL byResource = FALSE, UINT resource = 0) const;
    // The caption row (and extra rows of captions below it), the time bar,
    // the all-day area of allDayRows and the rows.
    void LayOutAreas(const CRect& client, int allDayRows, int extraCaptionRows);
    // What the time rows of every column are painted with.
    struct RowPaint {
        CPen* hourPens[2];
        CPen* linePens[2];
        COLORREF selection;
        COLORREF defaultNonWorking;
        BOOL wholeDays;
    };
    // The rows of one column (its strip left out) of a date: working slots
    // from firstWorking to endWorking (slot numbers), the selection where selectable.
    void DrawColumnRows(CDC* dc, CRect cell, const COleDateTime& date, UINT resource, int firstWorking, int endWorking,
                        BOOL selectable, const RowPaint& paint);
    // A column of time rows the grid paints: one per shown day here.
    struct PaintColumn {
        CRect rect;
        COleDateTime date;
        UINT resource;
        int firstWorking, endWorking;  // slot numbers
        BOOL selectable;
    };
    virtual void GetPaintColumns(std::vector<PaintColumn>& columns) const;
    // The first and the last second of the row a moment lies in.
    COleDateTime GetSlotStart(const COleDateTime& date) const;
    COleDateTime GetSlotEnd(const COleDateTime& date) const;
    void UpdateDaySelection(const COleDateTime& first, const COleDateTime& last);
    // Start and finish in one minute of one day: a box of one row with a
    // mark for a strip.
    BOOL IsZeroLength(const CKTAppointment& appointment) const;
    // The part of a timed box's strip between its start and its finish.
    CRect GetDurationStrip(const CKTAppointment& appointment, const CRect& box, int pieceFlags, int width) const;
    // Boxes of one day's timed appointments of one list.
    void LayOutDay(const CKTAppointmentArray& appointments, const COleDateTime& date, const CRect& column,
                   int firstLine, CKTAppointmentArray& allDay);
    void SplitIntoColumns(const CKTAppointmentArray& day, const COleDateTime& date, const CRect& column);
    void LayOutAllDay(const CKTAppointmentArray& allDay);

    CRect m_rectTimeBar;
    int m_nHeaderHeight = 0;
    int m_nHeaderAllDayHeight = 0;
    CArray<CRect, CRect> m_AllDayUpRects;
    CArray<CRect, CRect> m_AllDayDownRects;
    COleDateTime m_dtTimeLine{0.0};
    UINT_PTR m_nTimerID = 0;
    CArray<int, int> m_DaySelection;
};
