// Typed reads of a property list for the classes that take their values
// from one: FALSE when the id is absent, holds another kind of property, is
// empty, or its value does not convert (the failed conversion is swallowed
// here, so a bad value is skipped rather than raised on the UI thread).
#pragma once

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"
#include "toolkit/planner/KTAppointmentPropertyImages.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"

BOOL PlannerReadText(const CKTAppointmentPropertyList& list, DWORD id, CString& value);
BOOL PlannerReadInt(const CKTAppointmentPropertyList& list, DWORD id, int& value);
BOOL PlannerReadBool(const CKTAppointmentPropertyList& list, DWORD id, BOOL& value);
BOOL PlannerReadDate(const CKTAppointmentPropertyList& list, DWORD id, COleDateTime& value);
BOOL PlannerReadSpan(const CKTAppointmentPropertyList& list, DWORD id, COleDateTimeSpan& value);
BOOL PlannerReadImages(const CKTAppointmentPropertyList& list, DWORD id, CKTAppointmentImageList& value);
