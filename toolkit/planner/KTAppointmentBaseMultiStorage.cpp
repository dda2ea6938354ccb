/*
 * Registers run-time class information linking the resource-split storage to
 * CKTAppointmentBaseStorage.
 */
#include "toolkit/planner/KTAppointmentBaseMultiStorage.h"

IMPLEMENT_DYNAMIC(CKTAppointmentBaseMultiStorage, CKTAppointmentBaseStorage)
