// The day view's painting: the time rows of every day, the time bar, the
// day captions, the all-day area and the appointments.
#include "platform/afxwin/CWnd.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"
#include "toolkit/themes/KTVisualManager.h"

void CKTPlannerViewDay::OnPaint(CDC* dc, const CRect& client)
{
    if (dc == nullptr) return;
    OnDrawClient(dc, client);
    const CKTAppointmentArray& shown = GetQueryAppointments();
    for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
        if (shown[i] != nullptr) shown[i]->OnDraw(dc, this);
    }
    UpdateToolTips();
}

void CKTPlannerViewDay::OnDrawClient(CDC* dc, const CRect& client)
{
    if (dc == nullptr) return;
    dc->FillSolidRect(client, CKTVisualManager::Current()->GetPlannerBackColor(GetPlanner()));
}

BOOL CKTPlannerViewDay::OnKeyDown(UINT, UINT, UINT) { return FALSE; }
