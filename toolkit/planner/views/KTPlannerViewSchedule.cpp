// The schedule view's resources (read from a split storage), its areas
// (resource column, caption row, time-scale band, timeline), the day
// columns and resource rows, and the scroll ranges in pixels.
#include "toolkit/planner/views/KTPlannerViewSchedule.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTAppointmentBaseMultiStorage.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerMessages.h"
#include "toolkit/planner/KTPlannerResourceDescription.h"

// Lays the days side by side along a horizontal time axis and stacks the resources as rows, with
// one cell per resource and day. AdjustLayout carves the areas out of the client rectangle and
// sets the slot width, AdjustRects builds day columns and cells from them, and AdjustScrollSizes
// derives the scroll ranges from the result, so they depend on each other in that order. An empty
// resource list is a valid state: the resource column disappears and GetRows supplies a single row
// over the whole days.
IMPLEMENT_DYNCREATE(CKTPlannerViewSchedule, CKTPlannerViewDay)

namespace {

CKTAppointmentBaseMultiStorage* SchedMultiStorageOf(const CKTPlannerManagerCtrl* planner)
{
    return planner != nullptr ? dynamic_cast<CKTAppointmentBaseMultiStorage*>(planner->GetStorage()) : nullptr;
}

}  // namespace

CKTPlannerViewSchedule::CKTPlannerViewSchedule() = default;

CKTPlannerViewSchedule::~CKTPlannerViewSchedule() { m_Resources.clear(); }

BOOL CKTPlannerViewSchedule::IsCompact() const
{
    return m_pPlanner != nullptr && m_pPlanner->IsScheduleHourly();
}

// ---- resources ----

UINT CKTPlannerViewSchedule::GetCurrentResourceID() const
{
    // While the list is empty the answer is 0, but the stored id is kept and shows again once
    // resources are there.
    return m_Resources.empty() ? 0 : m_nCurrentResourceID;
}

int CKTPlannerViewSchedule::FindResourceIndex(UINT id) const
{
    for (size_t i = 0; i < m_Resources.size(); ++i) {
        if (m_Resources[i].m_ResourceID == id) return static_cast<int>(i);
    }
    return -1;
}

BOOL CKTPlannerViewSchedule::SetCurrentResourceID(UINT id, BOOL redraw, BOOL notify)
{
    if (m_bAutoResources && m_Resources.empty()) {
        if (CKTAppointmentBaseMultiStorage* storage = SchedMultiStorageOf(m_pPlanner)) {
            CArray<UINT, UINT> ids;
            storage->GetResourceIDs(ids);
            // This only gives the list its size, so that the empty test below passes; the new rows
            // hold default values until UpdateResources reads them.
            if (ids.GetSize() > 0) m_Resources.resize(static_cast<size_t>(ids.GetSize()));
        }
    }
    // With no resources the call fails and the id is not stored.
    if (m_Resources.empty()) return FALSE;
    if (id == m_nCurrentResourceID) return TRUE;
    m_nCurrentResourceID = id;
    CWnd* window = m_pPlanner != nullptr && m_pPlanner->GetSafeHwnd() != nullptr ? m_pPlanner : nullptr;
    if (redraw && window != nullptr) {
        window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    if (notify && m_pPlanner != nullptr && m_pPlanner->IsNotifyParent()) {
        m_pPlanner->NotifyParent(DAVI_PLANNER_RESOURCEID_CHANGED, 0, 0);
    }
    return TRUE;
}

BOOL CKTPlannerViewSchedule::UpdateResources()
{
    if (m_pPlanner == nullptr) return FALSE;
    CKTAppointmentBaseMultiStorage* storage = SchedMultiStorageOf(m_pPlanner);
    if (storage == nullptr || !m_bAutoResources) {
        // The result tells whether the list changed: clearing a filled list gives TRUE, while an
        // already empty one gives FALSE.
        if (m_Resources.empty()) return FALSE;
        m_Resources.clear();
        return TRUE;
    }
    return PlannerReadResources(m_Resources, *storage);
}

void CKTPlannerViewSchedule::OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView)
{
    CKTPlannerViewDay::OnActivate(planner, oldView);
    CKTAppointmentBaseMultiStorage* storage = SchedMultiStorageOf(planner);
    // The view takes over the storage's current resource after the base activation, without redraw
    // or notification. An id of 0 leaves the planner's choice alone. A non-null storage implies a
    // non-null planner.
    if (storage != nullptr && storage->GetCurrentResourceID() != 0) {
        planner->SetCurrentResourceID(storage->GetCurrentResourceID(), FALSE, FALSE);
    }
}

CString CKTPlannerViewSchedule::GetViewName() const
{
    const CString name = "Schedule View";
    CKTAppointmentBaseMultiStorage* storage = SchedMultiStorageOf(m_pPlanner);
    if (storage == nullptr) return name;
    const auto* description = dynamic_cast<const CKTPlannerResourceDescription*>(
        storage->GetResourceDescription(m_pPlanner->GetCurrentResourceID()));
    if (description == nullptr) return name;
    CString caption;
    description->GetDescription(caption);
    // A resource captioned "Room 1" gives "Room 1. Schedule View".
    return caption.IsEmpty() ? name : caption + ". " + name;
}

// ---- areas ----

void CKTPlannerViewSchedule::AdjustLayout(CDC*, const CRect& client)
{
    if (IsCurrentTimeVisible()) {
        StartTimeLine(FALSE);
    } else {
        StopTimeLine(FALSE);
    }
    const int h = m_nRowHeight;
    // Emptying the rectangle first matters, because the left edge of the view is chosen below by
    // testing whether it is empty.
    m_rectResources.SetRectEmpty();
    if (!m_Resources.empty()) {
        m_rectResources = client;
        // The resource column takes a seventh of the client width: 100 of 700 pixels.
        m_rectResources.right = client.left + client.Width() / 7;
    }
    m_rectView.left = m_rectResources.IsRectEmpty() ? client.left : m_rectResources.right;

    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    const int scrollBar = globalUtils.GetSystemMetricsForWindow(window, SM_CXVSCROLL);
    const int slots = std::max(1, GetViewDayCount() * GetRowsPerDay());
    // The slots share the width left beside a scroll bar, but never get narrower than the minimum.
    // With 1000 pixels, a 17-pixel scroll bar, 48 slots and rows of 20, the share is 20: compact
    // mode keeps it, as its minimum is 10, while the normal mode raises it to 60 and the days then
    // need horizontal scrolling.
    m_nSlotWidth = std::max((m_rectView.Width() - scrollBar) / slots, IsCompact() ? h / 2 : 3 * h);

    const DWORD flags = GetDrawFlags();
    const int large = 5 * h / 4;
    int caption = (flags & kFlagTallCaptions) != 0 ? large : h;
    // Numbers above the caption add a second line, whose height has its own flag. With rows of 20,
    // a normal first line and a large second one give 20 + 25 = 45.
    if ((flags & kFlagCaptionNumbersOver) != 0) caption += (flags & kFlagLargeSecondCaption) != 0 ? large : h;
    m_nHeaderHeight = caption;
    // This layout reserves no all-day band.
    m_nHeaderAllDayHeight = 0;

    const int band = m_bDurationBand ? 3 * h : 3 * h / 2;
    m_rectView.top = client.top + caption;
    m_rectTimeBar = m_rectView;
    m_rectTimeBar.bottom = m_rectTimeBar.top + band;
    // The time band lies between the captions and the rows. With the client top at 0, a caption of
    // 20 and a band of 30, the time bar covers 20 to 50 and the rows start at 50.
    m_rectView.top = m_rectTimeBar.bottom;
    SetSelection(m_SelStart, m_SelEnd, FALSE);
}

void CKTPlannerViewSchedule::AdjustRects()
{
    m_rectTimeBar.right = m_rectView.right;
    CKTPlannerViewDay::AdjustRects();
    const int days = GetViewDayCount();
    if (days <= 0) return;
    const int dayWidth = GetDayWidth();
    for (int j = 0; j < days; ++j) {
        const int left = m_rectView.left + j * dayWidth;
        // These columns replace the rectangles of the day view, whose AdjustRects must already
        // have sized the array to the day count. They leave the horizontal scroll position out and
        // may reach past the right edge of the view.
        m_ViewRects[j] = CRect(left, m_rectView.top, left + dayWidth, m_rectView.bottom);
    }
    if (m_bAutoResources && m_Resources.empty()) UpdateResources();
    // When the days end before the view does, the time bar ends with the last day.
    m_rectTimeBar.right = std::min<int>(m_rectTimeBar.right, m_ViewRects[days - 1].right);

    const int count = static_cast<int>(m_Resources.size());
    if (count > 0) {
        const int h = std::max(1, m_nRowHeight);
        for (XResource& row : m_Resources) row.m_Cells.assign(static_cast<size_t>(days), CRect());
        for (int j = 0; j < days; ++j) {
            const CRect& column = m_ViewRects[j];
            const int rowHeight = static_cast<int>(std::floor(static_cast<double>(column.Height()) / count + 0.5));
            // Rows share the height unless that leaves less than four text rows each. With a
            // height of 600 and text rows of 20, five resources get 120 pixels each; ten would get
            // 60, so they are fixed at 80 and reach 800, beyond the view.
            const BOOL fixed = rowHeight / h < 4;
            const int step = fixed ? 4 * h : rowHeight;
            for (int k = 0; k < count; ++k) {
                CRect cell(column.left, column.top + k * step, column.right, column.top + (k + 1) * step);
                // The last stretched row takes up the rounding remainder. It must end exactly at
                // the column bottom, because AdjustScrollSizes reads any difference there as a
                // need to scroll.
                if (!fixed && k == count - 1) cell.bottom = column.bottom;
                m_Resources[static_cast<size_t>(k)].m_Cells[static_cast<size_t>(j)] = cell;
            }
        }
    }
    m_szPanStep = globalUtils.ScaleSizeForWindow(CSize(16, 16), m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr);
    AdjustScrollSizes();
}

// ---- scroll ranges ----

void CKTPlannerViewSchedule::AdjustScrollSizes()
{
    const int total = GetRowsPerDay() * m_nSlotWidth * GetViewDayCount();
    m_nHScrollPage = m_rectView.Width();
    m_nHScrollTotal = total - 1;
    m_nHScrollPos = std::max(0, std::min(m_nHScrollPos, total - m_nHScrollPage));
    // Content that fits the page sets all three values to zero: 960 pixels of slots in a
    // 1000-pixel view need no horizontal range.
    if (total - 2 < m_nHScrollPage) m_nHScrollPos = m_nHScrollTotal = m_nHScrollPage = 0;

    BOOL vertical = FALSE;
    m_nScrollTotal = 0;
    if (m_Resources.size() >= 2) {
        const std::vector<CRect>& cells = m_Resources.back().m_Cells;
        // With two or more resources the row geometry alone decides: only rows that do not end at
        // the view bottom need a range.
        if (!cells.empty() && cells.front().bottom != m_rectView.bottom) {
            m_nScrollTotal = cells.front().bottom - m_rectView.top - 1;
            vertical = TRUE;
        }
    } else {
        // With one resource or none, the row geometry gives no range, so the range comes from the
        // rectangles the entries already hold. A single resource counts only its own entries.
        const BOOL one = m_Resources.size() == 1;
        const UINT id = one ? m_Resources.front().m_ResourceID : 0;
        int top = INT_MAX, bottom = INT_MIN;
        auto measure = [&](const CKTAppointmentArray& appointments) {
            BOOL started = FALSE;
            for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
                const CKTAppointment* appointment = appointments[i];
                if (appointment == nullptr) continue;
                if (one && appointment->GetResourceID() != id) {
                    // As in any search for a resource's run, stopping at the first foreign id
                    // relies on the entries being sorted by resource.
                    if (started) break;
                    continue;
                }
                started = TRUE;
                const CRect rect = appointment->GetDrawRectForDate(COleDateTime(0.0));
                if (rect.Height() <= 0) continue;
                top = std::min<int>(top, rect.top);
                bottom = std::max<int>(bottom, rect.bottom);
            }
        };
        measure(GetQueryAppointments());
        if (AreDragCopiesShown()) measure(m_arDragApps);
        const int h = std::max(1, m_nRowHeight);
        // The start values leave top above bottom when no entry has a height, and then there is no
        // vertical range.
        if (top <= bottom) {
            // The height is rounded up to whole text rows: 130 pixels with rows of 20 become 140.
            const int content = h * ((bottom - top + h - 1) / h);
            if (content > m_rectView.Height()) {
                m_nScrollTotal = content - 1;
                vertical = TRUE;
            }
        }
    }
    if (vertical) {
        m_nScrollPage = m_rectView.Height();
        // The total is stored as the last pixel index, hence the + 1: a total of 799 with a page
        // of 600 allows positions 0 to 200.
        m_nScrollPos = std::max(0, std::min(m_nScrollPos, m_nScrollTotal - m_nScrollPage + 1));
        if (m_nScrollPage > m_nScrollTotal - 1) vertical = FALSE;
    }
    if (!vertical) m_nScrollPos = m_nScrollTotal = m_nScrollPage = 0;
    // The base view is called directly, passing over the day view, and comes last so that it finds
    // the final values.
    CKTPlannerView::AdjustScrollSizes();
}

void CKTPlannerViewSchedule::GetCaptionFormatStrings(CStringArray& pictures)
{
    const DWORD flags = GetDrawFlags();
    if ((flags & kFlagWideCaptions) != 0 && (flags & kFlagCaptionNumbersOver) == 0) {
        pictures.RemoveAll();
        // The pictures run from the longest to the shortest. They apply only to wide captions
        // without numbers above them; other cases use the day view's set.
        pictures.Add("d dddd");
        pictures.Add("d ddd");
        pictures.Add("d");
        return;
    }
    CKTPlannerViewDay::GetCaptionFormatStrings(pictures);
}

std::vector<CKTPlannerViewSchedule::XResource> CKTPlannerViewSchedule::GetRows() const
{
    if (!m_Resources.empty()) return m_Resources;
    XResource row;
    row.m_ResourceID = m_pPlanner != nullptr ? m_pPlanner->GetCurrentResourceID() : 0;
    row.m_Cells.assign(m_ViewRects.GetData(), m_ViewRects.GetData() + m_ViewRects.GetSize());
    return {row};
}
