// The week view: one week as two columns of three day cells, Saturday and
// Sunday sharing the last cell; each cell a caption line over a stack of
// one-line appointment bars, with a down icon when some do not fit. The
// vertical scroll bar moves by whole weeks.
// Files: KTPlannerViewWeek.cpp (range, layout, painting),
// KTPlannerViewWeekInput.cpp (keys, scrolling, selection, activation).
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/planner/KTPlannerView.h"

class CKTPlannerViewWeek : public CKTPlannerView {
    DECLARE_DYNCREATE(CKTPlannerViewWeek)
public:
    // The day caption inside a cell.
    static constexpr int kHitDayCaption = 7;
    // The virtual scroll bar: one step a week, the thumb resting in the middle.
    static constexpr int kScrollMax = 50;
    static constexpr int kScrollMiddle = 25;

    CKTPlannerViewWeek();
    ~CKTPlannerViewWeek() override;

    // The week's first day by the window's first day of the week, Monday for Sunday.
    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    // Whole days.
    void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL redraw = TRUE) override;
    void SetDate(const COleDateTime& date) override;
    void SetDrawTimeFinish(BOOL draw) override;
    BOOL IsDrawTimeFinish() const override { return m_bDrawTimeFinish; }
    void SetDrawTimeAsIcons(BOOL draw) override;
    BOOL IsDrawTimeAsIcons() const override { return m_bDrawTimeAsIcons; }
    void GetCaptionFormatStrings(CStringArray& pictures) override;
    using CKTPlannerView::AdjustLayout;
    void AdjustLayout(CDC* dc, const CRect& client) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void AdjustScrollSizes() override;
    int HitTestArea(CPoint point) const override;
    void OnPaint(CDC* dc, const CRect& client) override;
    void OnDrawClient(CDC* dc, const CRect& client) override;
    BOOL OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // The week takes no part in scrolling while dragging.
    BOOL OnScroll(UINT, UINT, BOOL) override { return FALSE; }
    void OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView) override;
    // Only by the left and right edges.
    BOOL CanResizeAppointment(int hit) const override;
    void AddOverflowIcons(BYTE flags, const CRect& day) override;
    CString GetAccessibleName() const override { return "Week View"; }

private:
    // The arrows' target day from the selection's moving end.
    COleDateTime GetArrowTarget(UINT key) const;

    BOOL m_bDrawTimeFinish = TRUE;
    BOOL m_bDrawTimeAsIcons = FALSE;
};
