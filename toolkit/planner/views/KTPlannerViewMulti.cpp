// The multi-resource view's resources, layout (a second caption line for
// the resources, all-day rows counted per resource), resource columns,
// placement per column, hit tests, caption tooltips and name.
#include "toolkit/planner/views/KTPlannerViewMulti.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/planner/KTAppointmentBaseMultiStorage.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerMessages.h"
#include "toolkit/planner/KTPlannerResourceDescription.h"

// Splits every day rectangle of the day view into side-by-side columns and stores them as one cell
// per day in each resource, so that placement, hit tests and tooltips work from the same geometry.
// AdjustRects builds the cells, CalculateCaptionFormat then measures the names against them, and
// AdjustAppointments places entries in them, so both need cells that match the current day count.
// Lookups by id answer -1 for a resource the list does not hold, and callers test for that before
// indexing.
IMPLEMENT_DYNCREATE(CKTPlannerViewMulti, CKTPlannerViewDay)

namespace {

CKTAppointmentBaseMultiStorage* MultiStorageOfPlanner(const CKTPlannerManagerCtrl* planner)
{
    // A null planner, a null storage and a storage that is not split by resource all end up as
    // null, so callers need one check only. A non-null result also proves that the planner pointer
    // can be used.
    return planner != nullptr ? dynamic_cast<CKTAppointmentBaseMultiStorage*>(planner->GetStorage()) : nullptr;
}

// The contiguous run of a resource's entries (the window's list is sorted by resource).
void ResourceRun(const CKTAppointmentArray& appointments, UINT id, CKTAppointmentArray& run)
{
    run.RemoveAll();
    BOOL started = FALSE;
    for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
        CKTAppointment* appointment = appointments[i];
        if (appointment == nullptr) continue;
        if (appointment->GetResourceID() != id) {
            // The first foreign id after the run ends the search, which is why the input must be
            // sorted: with ids 1, 1, 2, 1 a search for 1 returns two entries and misses the last.
            // Null entries are skipped without ending the run.
            if (started) break;
            continue;
        }
        started = TRUE;
        run.Add(appointment);
    }
}

}  // namespace

CKTPlannerViewMulti::CKTPlannerViewMulti() = default;

CKTPlannerViewMulti::~CKTPlannerViewMulti() { StopTimeLine(FALSE); }

// ---- resources ----

int CKTPlannerViewMulti::FindResourceIndex(UINT id) const
{
    for (size_t i = 0; i < m_Resources.size(); ++i) {
        if (m_Resources[i].m_ResourceID == id) return static_cast<int>(i);
    }
    return -1;
}

BOOL CKTPlannerViewMulti::SetCurrentResourceID(UINT id, BOOL redraw, BOOL notify)
{
    // Setting the same id again succeeds without a redraw or a notification. A new id is stored
    // without looking it up in m_Resources.
    if (id == m_nCurrentResourceID) return TRUE;
    m_nCurrentResourceID = id;
    CWnd* window = GetPlannerWnd();
    if (redraw && window != nullptr) window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (notify && m_pPlanner != nullptr && m_pPlanner->IsNotifyParent()) {
        m_pPlanner->NotifyParent(DAVI_PLANNER_RESOURCEID_CHANGED, 0, 0);
    }
    return TRUE;
}

BOOL CKTPlannerViewMulti::UpdateResources()
{
    const CKTAppointmentBaseMultiStorage* storage = MultiStorageOfPlanner(m_pPlanner);
    // Without a split storage the present list stays as it is, and FALSE is returned.
    if (storage == nullptr) return FALSE;
    return PlannerReadResources(m_Resources, *storage);
}

CString CKTPlannerViewMulti::GetAccessibleName() const
{
    const CString name = GetViewName();
    const CKTAppointmentBaseMultiStorage* storage = MultiStorageOfPlanner(m_pPlanner);
    if (storage == nullptr) return name;
    const auto* description = dynamic_cast<const CKTPlannerResourceDescription*>(
        storage->GetResourceDescription(m_pPlanner->GetCurrentResourceID()));
    if (description == nullptr) return name;
    CString caption;
    description->GetDescription(caption);
    // The resource caption goes in front of the view name, separated by a full stop. A missing
    // description, one of another type or an empty caption leaves the view name alone.
    return caption.IsEmpty() ? name : caption + ". " + name;
}

// ---- layout ----

void CKTPlannerViewMulti::AdjustLayout(CDC*, const CRect& client)
{
    int allDayRows = 1;
    for (const XResource& resource : m_Resources) {
        // All resources share one all-day band, so the neediest one sets its height: needs of 1, 3
        // and 2 rows give 3. Starting from 1 keeps a row even when there are no resources.
        allDayRows = std::max(allDayRows, CountAllDayRows(TRUE, resource.m_ResourceID));
    }
    LayOutAreas(client, allDayRows, 1);
}

void CKTPlannerViewMulti::AdjustRects()
{
    CKTPlannerViewDay::AdjustRects();
    // The storage is read here only while the list is empty; a filled list is kept, so changes in
    // the storage need their own call to UpdateResources.
    if (m_Resources.empty()) UpdateResources();
    const int count = static_cast<int>(m_Resources.size());
    const int days = static_cast<int>(m_ViewRects.GetSize());
    for (XResource& resource : m_Resources) {
        // The flag is cleared along with the old cells because it depends on their width;
        // CalculateCaptionFormat sets it again.
        resource.m_bToolTip = FALSE;
        resource.m_Cells.assign(static_cast<size_t>(days), CRect());
    }
    if (count == 0) return;
    for (int d = 0; d < days; ++d) {
        const CRect& day = m_ViewRects[d];
        const int width = CKTDrawManager::RoundHalfUp(static_cast<double>(day.Width()) / count);
        CRect column(day.left, day.top, day.left + width, day.bottom);
        for (int k = 0; k < count; ++k) {
            // The last column takes up the rounding remainder, so the columns fill the day
            // exactly. A day 100 pixels wide with three resources gives 0-33, 33-66 and 66-100.
            if (k == count - 1) column.right = day.right;
            m_Resources[static_cast<size_t>(k)].m_Cells[static_cast<size_t>(d)] = column;
            column.OffsetRect(width, 0);
        }
    }
}

void CKTPlannerViewMulti::CalculateCaptionFormat(CDC* dc)
{
    CKTPlannerViewDay::CalculateCaptionFormat(dc);
    if (dc == nullptr) return;
    for (XResource& resource : m_Resources) {
        if (resource.m_Cells.empty()) continue;
        // A name counts as cut when its width plus 2 reaches the cell width: in a 60-pixel cell,
        // 58 is cut and 57 is not. Only the first day's cell is measured, and its result stands
        // for all days.
        const BOOL cut = dc->GetTextExtent(resource.m_strName).cx + 2 >= resource.m_Cells.front().Width();
        if (cut != resource.m_bToolTip) m_bUpdateToolTips = TRUE;
        resource.m_bToolTip = cut;
    }
}

// ---- placement ----

void CKTPlannerViewMulti::AdjustAppointments()
{
    const CKTAppointmentArray& shown = GetQueryAppointments();
    const BOOL copies = AreDragCopiesShown();
    const int days = GetViewDayCount();
    // When there is nothing to place, or the rectangles do not match the day count, icons from an
    // earlier layout must not stay behind.
    if ((shown.IsEmpty() && !copies) || m_ViewRects.GetSize() != days) {
        ClearOverflowIcons();
        return;
    }
    auto reset = [](const CKTAppointmentArray& appointments) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            if (appointments[i] == nullptr) continue;
            appointments[i]->ResetDraw();
            appointments[i]->GetDrawMap().m_bConcatenate = FALSE;
        }
    };
    // Drawing data is reset once, before the loops. An entry can receive a rectangle for each of
    // several days, so a reset inside the day loop would wipe out those of the days before.
    reset(shown);
    if (copies) reset(m_arDragApps);
    const int firstLine = GetFirstVisibleRow() * m_nRowHeight;
    const BOOL shift = (GetDrawFlags() & kFlagShiftColumns) != 0;
    CKTAppointmentArray run;
    for (const XResource& resource : m_Resources) {
        if (static_cast<int>(resource.m_Cells.size()) != days) continue;
        for (int d = 0; d < days; ++d) {
            const COleDateTime date = m_DateStart + COleDateTimeSpan(d, 0, 0, 0);
            const CRect& whole = resource.m_Cells[static_cast<size_t>(d)];
            CRect column = whole;
            // The one-pixel shift narrows the column for LayOutDay only; the all-day bars below
            // still get the whole cell.
            if (shift && d > 0) column.left += 1;
            CKTAppointmentArray longs;
            ResourceRun(shown, resource.m_ResourceID, run);
            LayOutDay(run, date, column, firstLine, longs);
            if (copies) {
                ResourceRun(m_arDragApps, resource.m_ResourceID, run);
                // Drag copies add to the same list of long entries as the stored ones, so
                // LayOutAllDayColumn stacks both together instead of drawing one over the other.
                LayOutDay(run, date, column, firstLine, longs);
            }
            LayOutAllDayColumn(longs, whole, date);
        }
    }
    for (int d = 0; d < days; ++d) CheckVisibleAppointments(m_DateStart + COleDateTimeSpan(d, 0, 0, 0), m_rectView, FALSE);
    AdjustOverflowIcons(FALSE);
    m_bUpdateToolTips = TRUE;
}

void CKTPlannerViewMulti::LayOutAllDayColumn(const CKTAppointmentArray& longs, const CRect& column, const COleDateTime& date)
{
    const int h = m_nRowHeight;
    // Bars lie h + 2 pixels apart and each header scroll step moves them by one such distance.
    // With h 20, a header of 44 and scroll position 1, the first bar starts at 44 + 1 - 22 = 23.
    const int top = m_nHeaderHeight + 1 - (h + 2) * m_nHeaderScrollPos;
    std::vector<CRect> bars;
    for (INT_PTR i = 0; i < longs.GetSize(); ++i) {
        CRect bar(column.left, top, column.right, top + h);
        for (size_t k = 0; k < bars.size(); ++k) {
            CRect common;
            if (!common.IntersectRect(bar, bars[k])) continue;
            bar.OffsetRect(0, h + 2);
            // After the bar moves down, the scan starts again, because the new place may meet a
            // bar that was already checked. The unsigned maximum wraps to 0 at the next ++k. The
            // loop ends because the bar only moves down past a finite number of bars.
            k = static_cast<size_t>(-1);
        }
        bars.push_back(bar);
        longs[i]->SetDrawRect(bar, date);
    }
}

// ---- points ----

int CKTPlannerViewMulti::HitTestArea(CPoint point) const
{
    const int area = CKTPlannerViewDay::HitTestArea(point);
    // The lower half of the header belongs to the resources: with a height of 40, y from 20 to 39
    // is a resource caption. Other areas keep the day view's answer.
    if (area == kHitDayCaptions && point.y >= m_nHeaderHeight / 2 && point.y < m_nHeaderHeight) return kHitResourceCaption;
    return area;
}

UINT CKTPlannerViewMulti::GetResourceIDFromPoint(CPoint point) const
{
    UINT id = m_pPlanner != nullptr ? m_pPlanner->GetCurrentResourceID() : 0;
    // Points in the upper half of the header, like points outside every column, answer the current
    // resource.
    if (point.y < m_nHeaderHeight / 2) return id;
    for (const XResource& resource : m_Resources) {
        for (const CRect& cell : resource.m_Cells) {
            // Only x is compared, so points in the caption line or the all-day band also find
            // their column. The right edge is exclusive: with cells 0-33 and 33-66, x = 33 belongs
            // to the second.
            if (cell.left <= point.x && point.x < cell.right) id = resource.m_ResourceID;
        }
    }
    return id;
}

CRect CKTPlannerViewMulti::GetDayRect(const COleDateTime& date) const
{
    const int days = GetViewDayCount();
    if (date < m_DateStart || date > m_DateEnd || m_ViewRects.GetSize() != days || m_pPlanner == nullptr) return CRect();
    const int index = FindResourceIndex(m_pPlanner->GetCurrentResourceID());
    if (index < 0) return CRect();
    const long day = PlannerDayNumber(date) - PlannerDayNumber(m_DateStart);
    const std::vector<CRect>& cells = m_Resources[static_cast<size_t>(index)].m_Cells;
    if (day < 0 || day >= static_cast<long>(cells.size())) return CRect();
    CRect rect = cells[static_cast<size_t>(day)];
    // Rows count from the first view hour: 10:45 with a first hour of 8 and a 30-minute scale is
    // 165 / 30 = row 5. At scroll position 2 it lies three rows below the column top. The result
    // is not clipped to the view.
    const int row = ((date.GetHour() - GetFirstViewHour()) * 60 + date.GetMinute()) / GetTimeScaleMinutes();
    rect.top += (row - m_nScrollPos) * m_nRowHeight;
    rect.bottom = rect.top + m_nRowHeight;
    return rect;
}

// ---- tooltips ----

void CKTPlannerViewMulti::AddToolTips()
{
    for (const XResource& resource : m_Resources) {
        if (!resource.m_bToolTip) continue;
        for (const CRect& cell : resource.m_Cells) {
            // This must stay the same strip that HitTestArea reports as the resource caption,
            // since GetToolTipText gives the name only for that hit.
            AddToolTipRect(CRect(cell.left, m_nHeaderHeight / 2, cell.right, m_nHeaderHeight));
        }
    }
}

CString CKTPlannerViewMulti::GetToolTipText(CPoint point) const
{
    if (HitTest(point) == kHitResourceCaption) {
        const int index = FindResourceIndex(GetResourceIDFromPoint(point));
        // A resource with id 0 gets no name here and falls through to the day view's text.
        if (index >= 0 && m_Resources[static_cast<size_t>(index)].m_ResourceID != 0) {
            return m_Resources[static_cast<size_t>(index)].m_strName;
        }
    }
    return CKTPlannerViewDay::GetToolTipText(point);
}
