// What a resource of a split storage tells the planner: its caption and
// its working time (times of day). The owner hands one to the storage
// with each resource; the planner window and the resource views read it.
#pragma once

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Object.h"

class CKTPlannerResourceDescription : public CObject {
    DECLARE_DYNCREATE(CKTPlannerResourceDescription)
public:
    CKTPlannerResourceDescription() = default;
    CKTPlannerResourceDescription(const CString& description, const COleDateTime& workStart,
                                  const COleDateTime& workEnd);

    virtual void GetDescription(CString& description) const { description = m_strDescription; }
    virtual void GetWorkStart(COleDateTime& start) const { start = m_dtWorkStart; }
    virtual void GetWorkEnd(COleDateTime& end) const { end = m_dtWorkEnd; }

    CString m_strDescription;
    COleDateTime m_dtWorkStart{0.0};
    COleDateTime m_dtWorkEnd{0.0};
};
