#include "toolkit/planner/KTPlannerView.h"

void CKTPlannerView::DrawAppointment(CDC*, CKTAppointment*, CKTAppointmentDrawStruct*) {}
