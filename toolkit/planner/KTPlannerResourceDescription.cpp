/*
 * Gives the class the run-time information to be created by name, which leaves both times at 0.0,
 * and stores constructor arguments unchanged.
 */
#include "toolkit/planner/KTPlannerResourceDescription.h"

IMPLEMENT_DYNCREATE(CKTPlannerResourceDescription, CObject)

CKTPlannerResourceDescription::CKTPlannerResourceDescription(const CString& description,
                                                             const COleDateTime& workStart,
                                                             const COleDateTime& workEnd)
    : m_strDescription(description), m_dtWorkStart(workStart), m_dtWorkEnd(workEnd)
{
}
