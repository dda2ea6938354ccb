// The month view: whole weeks (2 to 6, 5 after activation) as rows of day
// cells under a row of week-day captions, with an optional week bar on
// the left that labels each week. Appointments are one-line bars stacked
// in the cells; those of a day or longer keep one line across a week row.
// The vertical scroll bar moves by whole weeks.
// Files: KTPlannerViewMonth.cpp (range, options, layout, placement),
// KTPlannerViewMonthPaint.cpp (week bar, cells, captions),
// KTPlannerViewMonthInput.cpp (activation, selection, keys, scrolling,
// areas under a point).
// Thread contract: user-interface thread only.
#pragma once

#include <climits>

#include "toolkit/planner/KTPlannerView.h"

class CKTPlannerViewMonth : public CKTPlannerView {
    DECLARE_DYNCREATE(CKTPlannerViewMonth)
public:
    // Areas besides the base's.
    static constexpr int kHitWeekBar = 2;
    static constexpr int kHitWeekDayCaptions = 3;
    static constexpr int kHitDayCaption = 7;
    static constexpr int kHitWeek = 8;
    // The virtual scroll bar: one step a week, the thumb resting in the middle.
    static constexpr int kScrollMax = 250;
    static constexpr int kScrollPage = 5;
    static constexpr int kScrollMiddle = 125;
    // Drawing flags the month view reads.
    static constexpr DWORD kFlagWeekBar = 0x200;
    static constexpr DWORD kFlagBoldSpecial = 0x100000;
    static constexpr DWORD kFlagBoldWeekDays = 0x1000000;
    static constexpr DWORD kFlagBoldTodayWeekDay = 0x2000000;
    static constexpr DWORD kFlagLargeWeekDays = 0x4000000;
    static constexpr DWORD kFlagUpperWeekDays = 0x8000000;
    static constexpr DWORD kFlagWeekBarOfCaptionWidth = 0x10000000;
    static constexpr DWORD kFlagWeekBarFromTop = 0x20000000;

    CKTPlannerViewMonth();
    ~CKTPlannerViewMonth() override;

    // ---- range and options ----
    COleDateTime CalculateDateStart(const COleDateTime& date) const override { return GetWeekStartDate(date); }
    // The week start of the first day of the date's month.
    virtual COleDateTime GetFirstViewDate(const COleDateTime& date) const;
    // The week start of a date: the window's first day of the week, Monday
    // for Sunday while weekends are compressed.
    COleDateTime GetWeekStartDate(const COleDateTime& date) const;
    int GetDaysShown() const { return m_nDaysShown; }
    void SetDate(const COleDateTime& date) override;
    // Whole weeks from the week start of the first day through the last
    // day, 14 to 42 days.
    void SetDateInterval(const COleDateTime& first, const COleDateTime& last) override;
    void SetCompressWeekend(BOOL compress) override;
    BOOL IsCompressWeekend() const override { return m_bCompressWeekend; }
    void SetDrawTimeFinish(BOOL draw) override;
    BOOL IsDrawTimeFinish() const override { return m_bDrawTimeFinish; }
    void SetDrawTimeAsIcons(BOOL draw) override;
    BOOL IsDrawTimeAsIcons() const override { return m_bDrawTimeAsIcons; }
    // 0 the look's, 1 date range, 2 week numbers, 3 the owner's text.
    void SetWeekBarType(int type) override;
    int GetWeekBarType() const override { return m_nWeekBarType; }
    // An appointment ending on a later day counts as long even when shorter than a day.
    void SetMultiDayAcrossMidnight(BOOL crossMidnight) override;
    BOOL IsMultiDayAcrossMidnight() const override { return m_bCrossMidnightAsLong; }
    void GetCaptionFormatStrings(CStringArray& pictures) override;

    // ---- layout ----
    using CKTPlannerView::AdjustLayout;
    void AdjustLayout(CDC* dc, const CRect& client) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void AdjustScrollSizes() override;
    void AddOverflowIcons(BYTE flags, const CRect& day) override;
    int GetWeekDayCaptionHeight() const { return m_nWeekDayCaptionHeight; }
    int GetWeekBarWidth() const { return m_nWeekBarWidth; }
    const CArray<CRect, CRect>& GetWeekBarRects() const { return m_WeekBarRects; }

    // ---- selection, input and areas ----
    // Whole days.
    void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL redraw = TRUE) override;
    int HitTestArea(CPoint point) const override;
    int GetWeekFromPoint(CPoint point) const override;
    // No effect over the week bar and the week-day captions.
    DROPEFFECT GetDropEffect(DWORD keyState, CPoint point) const override;
    BOOL OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView) override;
    // Only by the start and end edges.
    BOOL CanResizeAppointment(int hit) const override;
    CString GetAccessibleName() const override { return GetViewName(); }
    virtual CString GetViewName() const { return "Month View"; }

    // ---- painting ----
    void OnPaint(CDC* dc, const CRect& client) override;
    void OnDrawClient(CDC* dc, const CRect& client) override;
    // The band of week-day captions with a border per column; the right edge left for the text.
    virtual int OnDrawHeader(CDC* dc, const CRect& rect, int width);
    virtual void OnDrawWeekDayCaptions(CDC* dc, const CRect& rect);
    virtual void OnDrawWeekBar(CDC* dc, const CRect& rect);
    // The text of a day cell's caption ("d", or with the month, or the year
    // on 1 January) for a cell of the given width, measured in dc.
    CString GetDayCaptionText(CDC* dc, const COleDateTime& date, BOOL first, int width) const;
    // The week bar's text of the week from start to end for a type 1..3;
    // dates (type 1) and week numbers (type 2) keep to room pixels,
    // measured in dc: the week's first day or number alone when both ends
    // do not fit.
    CString GetWeekBarText(CDC* dc, int type, const COleDateTime& start, const COleDateTime& end,
                           int room = INT_MAX) const;
    // The week-day caption of a column.
    CString GetWeekDayCaptionText(const COleDateTime& date) const;

protected:
    int m_nWeekDayCaptionHeight = 0;
    int m_nWeekBarWidth = 0;
    int m_nDaysShown = 35;
    BOOL m_bDrawTimeFinish = TRUE;
    BOOL m_bDrawTimeAsIcons = FALSE;
    BOOL m_bCompressWeekend = TRUE;
    int m_nWeekBarType = 0;
    BOOL m_bCrossMidnightAsLong = FALSE;
    CArray<CRect, CRect> m_WeekBarRects;

private:
    struct XMonthLong;
    struct XMonthDay;
    // The indexes of the shown days the appointment is on; first > last for none.
    void GetShownDays(const CKTAppointment& appointment, int& first, int& last) const;
    // Places the appointments of shown day d in lines of its cell and marks
    // which fit; answers the cell's more-appointments icon bits.
    BYTE PlaceDay(int d, const XMonthDay& lists);
    // The length a week bar text may take in its cell.
    static int WeekBarRoom(const CRect& cell);
    // Whether the range (type 1 dates, type 2 week numbers) of every shown
    // week fits its cell, measured in dc.
    BOOL WeekBarRangesFit(CDC* dc, int type) const;
    // The first day a week row starts with.
    int GetLayoutFirstDay() const;
    // Shows the days from start; FALSE (nothing changes) when they would
    // run outside the dates a date-time holds.
    BOOL ShowDays(const COleDateTime& start, int days);
    // Restarts the range at the week of the date.
    void ShowWeeksFrom(const COleDateTime& start);
};
