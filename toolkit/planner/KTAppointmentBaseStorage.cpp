/*
 * Registers run-time class information for the abstract storage, directly below CObject.
 */
#include "toolkit/planner/KTAppointmentBaseStorage.h"

IMPLEMENT_DYNAMIC(CKTAppointmentBaseStorage, CObject)
