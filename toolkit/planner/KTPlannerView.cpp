#include "toolkit/planner/KTPlannerView.h"

IMPLEMENT_DYNAMIC(CKTPlannerView, CObject)

void CKTPlannerView::DrawAppointment(CDC*, CKTAppointment*, CKTAppointmentDrawStruct*) {}
