// The schedule view: the day view turned on its side. Time runs across
// (the shown days side by side, each cut into slot columns from the first
// to the last view hour), every resource of a split storage has a row
// across all days, the resource names stand in a column at the left, the
// day captions and a time-scale band (with the duration bars in its lower
// half) lie above the rows. Scrolling is in pixels both ways.
// Files: KTPlannerViewSchedule.cpp (resources, areas, rows, scroll ranges),
// KTPlannerViewScheduleLayout.cpp (bars, stacking, visibility, more icons,
// hit tests, points and dates), KTPlannerViewSchedulePaint.cpp (the passes),
// KTPlannerViewScheduleAppointment.cpp (one bar),
// KTPlannerViewScheduleInput.cpp (scrolling, keys, mouse, drag feedback).
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/planner/views/KTPlannerResourceRows.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"

class CKTPlannerViewSchedule : public CKTPlannerViewDay {
    DECLARE_DYNCREATE(CKTPlannerViewSchedule)
public:
    static constexpr int kHitBand = 1;
    static constexpr int kHitResources = 5;

    // One resource row; its cells are its part of every shown day column, unscrolled.
    using XResource = CKTPlannerResourceRow;

    CKTPlannerViewSchedule();
    ~CKTPlannerViewSchedule() override;

    // ---- resources ----
    UINT GetCurrentResourceID() const override;
    BOOL SetCurrentResourceID(UINT id, BOOL redraw, BOOL notify) override;
    BOOL UpdateResources() override;
    int FindResourceIndex(UINT id) const;
    // Takes over the window's current resource, which the window sets
    // before the view is active.
    void OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView) override;
    const std::vector<XResource>& GetResources() const { return m_Resources; }

    // ---- layout ----
    using CKTPlannerViewDay::AdjustLayout;
    void AdjustLayout(CDC* dc, const CRect& client) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void AdjustScrollSizes() override;
    void GetCaptionFormatStrings(CStringArray& pictures) override;
    void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL full) override;
    void AdjustOverflowIcons(BOOL full) override;
    void AddOverflowIcons(BYTE flags, const CRect& rect) override;
    BOOL IsScrollBarVisible(BOOL) const override { return TRUE; }
    BOOL IsHeaderScrollBarVisible() const override { return FALSE; }
    int GetAppointmentSortMode() const override { return 2; }
    CString GetViewName() const override;

    // ---- points, dates and hit tests ----
    int HitTest(CPoint point) const override;
    int HitTestArea(CPoint point) const override;
    int HitTestAppointment(CPoint point) const override;
    DROPEFFECT GetDropEffectAt(DWORD keyState, CPoint point) const override;
    COleDateTime GetDateFromPoint(CPoint point) const override;
    UINT GetResourceIDFromPoint(CPoint point) const override;
    // The slot of a moment over the whole height of its day column.
    CRect GetDayRect(const COleDateTime& date) const override;
    // A pixel offset here: the slots before the first view hour plus the
    // horizontal scroll position.
    int GetFirstVisibleRow() const override;

    // ---- painting ----
    void OnPaint(CDC* dc, const CRect& client) override;
    void OnDrawClient(CDC* dc, const CRect& rect) override;
    BYTE DrawAppointments(CDC* dc, const CRect& rect, const COleDateTime& date) override;
    void DrawAppointment(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece) override;
    void DrawOverflowIcons(CDC* dc) override;
    int DrawWeekDayCaption(CDC* dc, const CRect& rect, int step) override;
    void OnDrawDayCaptions(CDC* dc, const CRect& rect) override;
    void OnDrawTimeBar(CDC* dc, const CRect& rect, BOOL showTime) override;
    void OnDrawDurationBars(CDC* dc) override;
    virtual void OnDrawResourceCaptions(CDC* dc, const CRect& rect);
    BOOL IsCurrentTimeVisible() const override;
    BOOL OnTimer(UINT_PTR id) override;

    // ---- input ----
    BOOL OnHScroll(UINT code, UINT position, CScrollBar* scrollBar) override;
    BOOL OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) override;
    using CKTPlannerViewDay::EnsureVisible;
    BOOL EnsureVisible(const CKTAppointment* appointment, BOOL partialOK) override;
    BOOL OnLButtonDown(UINT flags, CPoint point) override;
    BOOL OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void GetDragScrollArea(CRect& rect) const override { rect = m_rectView; }
    int GetDragScrollInset(CRect& inset) const override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;

    // ---- the layout's parts ----
    BOOL HasDurationBand() const { return m_bDurationBand; }
    BOOL IsAutoResources() const { return m_bAutoResources; }
    int GetSlotWidth() const { return m_nSlotWidth; }
    const CRect& GetResourceRect() const { return m_rectResources; }
    int GetDayWidth() const { return GetRowsPerDay() * m_nSlotWidth; }
    int GetHScrollMax() const { return m_nHScrollTotal; }
    int GetHScrollPage() const { return m_nHScrollPage; }
    // The compact (one slot an hour) option of the window.
    BOOL IsCompact() const;

protected:
    // The rows the grid, placement and hit tests walk: the resources, or
    // one row of the day columns for the window's current resource.
    std::vector<XResource> GetRows() const;
    // Bars of one row's appointments of one list, stacked.
    void PlaceRow(const CKTAppointmentArray& appointments, const XResource& row, BOOL allRows);
    // Moves the horizontal (or vertical) position; FALSE when it stays.
    BOOL ScrollTo(BOOL horizontal, int position);
    int GetSlotIndex(const COleDateTime& date) const;
    BOOL MoveResource(int step);
    BOOL MoveSelectionEnd(UINT key, BOOL shift);
    // Only the start and end edges resize here, to whole slots.
    void ResizeCaptured(const COleDateTime& date) override;

    BOOL m_bDurationBand = TRUE;
    BOOL m_bAutoResources = TRUE;
    int m_nSlotWidth = 0;
    CRect m_rectResources;
    UINT m_nCurrentResourceID = 0;
    std::vector<XResource> m_Resources;
};
