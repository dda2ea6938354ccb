// The multi-resource day view: the day view's days, each split into one
// column per resource of a split storage, under a line of resource
// captions; every resource works its own hours and only the current
// resource's columns show the time selection.
// Files: KTPlannerViewMulti.cpp (resources, layout, columns, placement,
// hit tests, tooltips, name), KTPlannerViewMultiPaint.cpp (the passes,
// all-day band, duration bars, resource captions).
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/planner/views/KTPlannerResourceRows.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"

class CKTPlannerViewMulti : public CKTPlannerViewDay {
    DECLARE_DYNCREATE(CKTPlannerViewMulti)
public:
    static constexpr int kHitResourceCaption = 5;
    using XResource = CKTPlannerResourceRow;

    CKTPlannerViewMulti();
    ~CKTPlannerViewMulti() override;

    UINT GetCurrentResourceID() const override { return m_nCurrentResourceID; }
    BOOL SetCurrentResourceID(UINT id, BOOL redraw, BOOL notify) override;
    BOOL UpdateResources() override;
    int FindResourceIndex(UINT id) const;
    const std::vector<XResource>& GetResources() const { return m_Resources; }

    UINT GetResourceIDFromPoint(CPoint point) const override;
    // The row of a moment in the current resource's column of its day.
    CRect GetDayRect(const COleDateTime& date) const override;
    using CKTPlannerViewDay::AdjustLayout;
    void AdjustLayout(CDC* dc, const CRect& client) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void CalculateCaptionFormat(CDC* dc) override;
    int HitTestArea(CPoint point) const override;
    void OnPaint(CDC* dc, const CRect& client) override;
    void OnDrawAllDayArea(CDC* dc, const CRect& rect) override;
    void OnDrawDurationBars(CDC* dc) override;
    virtual void DrawResourceCaptions(CDC* dc, const CRect& rect);
    void AddToolTips() override;
    CString GetToolTipText(CPoint point) const override;
    CString GetAccessibleName() const override;

protected:
    void GetPaintColumns(std::vector<PaintColumn>& columns) const override;
    // The bars of one column's long appointments on its all-day line, each
    // under the earlier ones it meets.
    void LayOutAllDayColumn(const CKTAppointmentArray& longs, const CRect& column, const COleDateTime& date);

    UINT m_nCurrentResourceID = 0;
    std::vector<XResource> m_Resources;
};
