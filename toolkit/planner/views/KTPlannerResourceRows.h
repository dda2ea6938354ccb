// A resource as the resource views keep it (the schedule's rows, the
// multi-resource view's columns): id, caption, working time, whether its
// caption is cut, and its rectangle on every shown day.
#pragma once

#include <vector>

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"

class CKTAppointmentBaseMultiStorage;

// A new entry has no id, no name and null working times.
struct CKTPlannerResourceRow {
    CKTPlannerResourceRow();
    UINT m_ResourceID = 0;
    CString m_strName;
    COleDateTime m_dtWorkStart;
    COleDateTime m_dtWorkEnd;
    BOOL m_bToolTip = FALSE;
    std::vector<CRect> m_Cells;
};

// Brings the entries in line with the storage's resources, in its order;
// TRUE when anything changed. An entry another resource takes over starts
// empty, so that a resource without a record never shows the name and
// working time of the one before it.
BOOL PlannerReadResources(std::vector<CKTPlannerResourceRow>& rows, const CKTAppointmentBaseMultiStorage& storage);

// Whether the entry's own working time holds (both valid, the start's time
// of day before the end's).
BOOL PlannerHasOwnWorkingTime(const CKTPlannerResourceRow& row);
