// Reading the resources of a split storage into the resource views' entries.
#include "toolkit/planner/views/KTPlannerResourceRows.h"

#include "platform/mfc/Array.h"
#include "toolkit/planner/KTAppointmentBaseMultiStorage.h"
#include "toolkit/planner/KTPlannerResourceDescription.h"

namespace {

// The status is set by hand because a COleDateTime built from 0.0 is a valid date, 30 December
// 1899.
COleDateTime ResourceNullTime()
{
    COleDateTime time(0.0);
    time.SetStatus(COleDateTime::null);
    return time;
}

int SecondOfDay(const COleDateTime& time) { return time.GetHour() * 3600 + time.GetMinute() * 60 + time.GetSecond(); }

}  // namespace

CKTPlannerResourceRow::CKTPlannerResourceRow() : m_dtWorkStart(ResourceNullTime()), m_dtWorkEnd(ResourceNullTime()) {}

BOOL PlannerReadResources(std::vector<CKTPlannerResourceRow>& rows, const CKTAppointmentBaseMultiStorage& storage)
{
    CArray<UINT, UINT> ids;
    storage.GetResourceIDs(ids);
    BOOL changed = FALSE;
    // Resizing keeps the leading entries, so those whose id still matches are only compared below
    // and not rebuilt.
    if (static_cast<size_t>(ids.GetSize()) != rows.size()) {
        rows.resize(static_cast<size_t>(ids.GetSize()));
        changed = TRUE;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        CKTPlannerResourceRow& row = rows[i];
        const UINT id = ids[static_cast<INT_PTR>(i)];
        if (row.m_ResourceID != id) {
            // Replacing the whole entry also drops the cells and the cut-caption mark of the
            // former resource, not just its name and times.
            row = CKTPlannerResourceRow();
            row.m_ResourceID = id;
            changed = TRUE;
        }
        const auto* description = dynamic_cast<const CKTPlannerResourceDescription*>(storage.GetResourceDescription(id));
        // Without a description of the planner's type the entry stays as it is: empty if just
        // taken over, otherwise with the name and times read earlier.
        if (description == nullptr) continue;
        CString name;
        COleDateTime start, end;
        description->GetDescription(name);
        description->GetWorkStart(start);
        description->GetWorkEnd(end);
        if (name != row.m_strName) {
            row.m_strName = name;
            changed = TRUE;
        }
        if (start != row.m_dtWorkStart) {
            row.m_dtWorkStart = start;
            changed = TRUE;
        }
        if (end != row.m_dtWorkEnd) {
            row.m_dtWorkEnd = end;
            changed = TRUE;
        }
    }
    return changed;
}

BOOL PlannerHasOwnWorkingTime(const CKTPlannerResourceRow& row)
{
    // Only the time of day counts, so hours running past midnight do not hold: 22:00 to 06:00
    // compares 79200 with 21600. Equal times fail too.
    return row.m_dtWorkStart.GetStatus() == COleDateTime::valid && row.m_dtWorkEnd.GetStatus() == COleDateTime::valid &&
           SecondOfDay(row.m_dtWorkStart) < SecondOfDay(row.m_dtWorkEnd);
}
