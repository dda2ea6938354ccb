/*
 * Relays between an MFC view and the planner window that fills it. OnCreate settles which planner
 * is used; after that, sizes, focus, edit commands and printing steps go down through
 * GetPlannerWindow, which gives null while there is no window, so that those calls do nothing. In
 * the other direction the planner's registered messages arrive through the message map at the
 * OnNotify handlers, which unpack the two parameters, call a virtual hook and turn its answer into
 * the message result. The default hooks let each step go ahead. Printing has to run in order:
 * preparing makes the print object, beginning fills it, and ending deletes it.
 */
#include "toolkit/planner/KTPlannerManagerView.h"

#include "platform/afxwin/CCmdUI.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTPlannerMessages.h"
#include "toolkit/planner/KTPlannerTimeIntervalInfo.h"

IMPLEMENT_DYNCREATE(CKTPlannerManagerView, CView)

namespace {

constexpr UINT kHostTimeChange = 0x001E;
// The message result that stands for a FALSE answer from a hook.
constexpr LRESULT kHostRefuses = -1;

// The notifications about one appointment carry its pointer in lParam. It is passed on unchecked,
// so a zero lParam reaches the hook as null, and nothing here takes ownership of it.
CKTAppointment* HostedAppointment(LPARAM lParam)
{
    return reinterpret_cast<CKTAppointment*>(lParam);
}

}  // namespace

// The planner's messages use ON_REGISTERED_MESSAGE because their numbers are assigned at run time
// and held in variables, unlike the constant used for the time change.
BEGIN_MESSAGE_MAP(CKTPlannerManagerView, CView)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_MESSAGE(kHostTimeChange, OnTimeChange)
    ON_COMMAND(kEditCopy, OnEditCopy)
    ON_UPDATE_COMMAND_UI(kEditCopy, OnUpdateEditCopy)
    ON_COMMAND(kEditCut, OnEditCut)
    ON_UPDATE_COMMAND_UI(kEditCut, OnUpdateEditCut)
    ON_COMMAND(kEditPaste, OnEditPaste)
    ON_UPDATE_COMMAND_UI(kEditPaste, OnUpdateEditPaste)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_ADD_APPOINTMENT, OnNotifyAddAppointment)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_BEFORE_UPDATE_APPOINTMENT, OnNotifyBeforeUpdateAppointment)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_UPDATE_APPOINTMENT, OnNotifyUpdateAppointment)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_UPDATED_ALL_APPOINTMENTS, OnNotifyUpdatedAllAppointments)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_REMOVE_APPOINTMENT, OnNotifyRemoveAppointment)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_REMOVE_ALL_APPOINTMENTS, OnNotifyRemoveAllAppointments)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_BEFORE_SELECT_APPOINTMENT, OnNotifyBeforeSelectAppointment)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_SELECT_APPOINTMENT, OnNotifySelectAppointment)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_DROP_APPOINTMENTS, OnNotifyDropAppointments)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_DRAG_APPOINTMENTS, OnNotifyDragAppointments)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_BEGIN_CHANGE_OPERATION, OnNotifyBeginChangeOperation)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_END_CHANGE_OPERATION, OnNotifyEndChangeOperation)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_LBUTTONDBLCLK, OnNotifyDblClk)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_KEYDOWN, OnNotifyKeyDown)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_ICONUPDOWN_CLICK, OnNotifyIconUpDownClick)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_DAYCAPTION_CLICK, OnNotifyDayCaptionClick)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_WEEKCAPTION_CLICK, OnNotifyWeekCaptionClick)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_TYPE_CHANGED, OnNotifyTypeChanged)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_DATE_CHANGED, OnNotifyDateChanged)
    ON_REGISTERED_MESSAGE(DAVI_PLANNER_RESOURCEID_CHANGED, OnNotifyResourceIDChanged)
END_MESSAGE_MAP()

CKTPlannerManagerView::CKTPlannerManagerView() = default;

CKTPlannerManagerView::~CKTPlannerManagerView()
{
    // Deleting null does nothing, which covers a view that used the built-in planner.
    delete m_pWndPlanner;
    // The built-in planner is a member, so only its window is destroyed here, and only if it still
    // has one.
    if (m_wndPlanner.GetSafeHwnd() != nullptr) m_wndPlanner.DestroyWindow();
}

// Never null: until OnCreate has made a planner of the given class, or when none was given, this
// is the built-in one, which may not have a window yet. The const_cast lets const callers such as
// HitTest share it.
CKTPlannerManagerCtrl* CKTPlannerManagerView::GetManagerCtrl() const
{
    return m_pWndPlanner != nullptr ? m_pWndPlanner : const_cast<CKTPlannerManagerCtrl*>(&m_wndPlanner);
}

// Messages such as WM_SIZE can reach the view while the planner has no window, so callers test the
// result for null before using it.
CKTPlannerManagerCtrl* CKTPlannerManagerView::GetPlannerWindow() const
{
    CKTPlannerManagerCtrl* planner = GetManagerCtrl();
    return planner->GetSafeHwnd() != nullptr ? planner : nullptr;
}

// Empty because the planner window covers the client area and paints itself; CView still demands
// an override.
void CKTPlannerManagerView::OnDraw(CDC*) {}

// ---- window ----

int CKTPlannerManagerView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1) return -1;
    // A class that is not a planner is passed over silently and the built-in planner is used.
    if (m_pPlannerRTC != nullptr && m_pPlannerRTC->IsDerivedFrom(RUNTIME_CLASS(CKTPlannerManagerCtrl))) {
        CObject* made = m_pPlannerRTC->CreateObject();
        m_pWndPlanner = dynamic_cast<CKTPlannerManagerCtrl*>(made);
        if (m_pWndPlanner == nullptr) {
            // Reached when the class could not make an object, where deleting null does nothing,
            // or made one of another type, which is freed here. Returning -1 makes the creation of
            // the view fail.
            delete made;
            return -1;
        }
    }
    // The planner starts with an empty rectangle and gets its real size from OnSize. If its window
    // cannot be made, an object in m_pWndPlanner stays for the destructor to delete.
    return GetManagerCtrl()->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0) ? 0 : -1;
}

BOOL CKTPlannerManagerView::OnEraseBkgnd(CDC*)
{
    // The planner covers the whole area, so erasing underneath it would only flicker.
    return TRUE;
}

void CKTPlannerManagerView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (CKTPlannerManagerCtrl* planner = GetPlannerWindow()) planner->MoveWindow(0, 0, cx, cy, TRUE);
}

void CKTPlannerManagerView::OnSetFocus(CWnd* oldWindow)
{
    CView::OnSetFocus(oldWindow);
    // The focus moves on to the planner, so that key presses reach it and not the view.
    if (CKTPlannerManagerCtrl* planner = GetPlannerWindow()) planner->SetFocus();
}

LRESULT CKTPlannerManagerView::OnTimeChange(WPARAM wParam, LPARAM lParam)
{
    // Windows sends the time change to top-level windows only, so a child window such as the
    // planner learns of it only when it is passed on.
    if (CKTPlannerManagerCtrl* planner = GetPlannerWindow()) planner->SendMessage(kHostTimeChange, wParam, lParam);
    return 0;
}

// ---- the Edit commands ----

void CKTPlannerManagerView::OnEditCopy()
{
    CKTPlannerManagerCtrl* planner = GetPlannerWindow();
    // The planner is asked again when the command runs, as its state may have changed since the
    // menu item was last updated.
    if (planner != nullptr && planner->IsCopyEnabled()) planner->Copy();
}

void CKTPlannerManagerView::OnUpdateEditCopy(CCmdUI* cmdUI)
{
    CKTPlannerManagerCtrl* planner = GetPlannerWindow();
    // Without a planner window the item is disabled.
    cmdUI->Enable(planner != nullptr && planner->IsCopyEnabled());
}

void CKTPlannerManagerView::OnEditCut()
{
    CKTPlannerManagerCtrl* planner = GetPlannerWindow();
    if (planner != nullptr && planner->IsCutEnabled()) planner->Cut();
}

void CKTPlannerManagerView::OnUpdateEditCut(CCmdUI* cmdUI)
{
    CKTPlannerManagerCtrl* planner = GetPlannerWindow();
    cmdUI->Enable(planner != nullptr && planner->IsCutEnabled());
}

void CKTPlannerManagerView::OnEditPaste()
{
    CKTPlannerManagerCtrl* planner = GetPlannerWindow();
    if (planner != nullptr && planner->IsPasteEnabled()) planner->Paste(COleDateTime(0.0));
}

void CKTPlannerManagerView::OnUpdateEditPaste(CCmdUI* cmdUI)
{
    CKTPlannerManagerCtrl* planner = GetPlannerWindow();
    cmdUI->Enable(planner != nullptr && planner->IsPasteEnabled());
}

// ---- printing ----

BOOL CKTPlannerManagerView::OnPreparePrinting(CPrintInfo* info)
{
    // The print object limits the job (one page, no selection) before the dialog.
    if (CKTPlannerManagerCtrl* planner = GetPlannerWindow()) planner->CreatePrinter(info, nullptr);
    // If the dialog is cancelled, MFC does not call OnEndPrinting, so the print object stays with
    // the planner until the next CreatePrinter replaces it or EndPrinting deletes it.
    return DoPreparePrinting(info);
}

void CKTPlannerManagerView::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    // The null class matters only if no print object was made while preparing; the planner then
    // chooses one by its type.
    if (CKTPlannerManagerCtrl* planner = GetPlannerWindow()) planner->BeginPrinting(dc, info, nullptr);
}

void CKTPlannerManagerView::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (CKTPlannerManagerCtrl* planner = GetPlannerWindow()) planner->OnPrint(dc, info);
}

void CKTPlannerManagerView::OnEndPrinting(CDC* dc, CPrintInfo* info)
{
    if (CKTPlannerManagerCtrl* planner = GetPlannerWindow()) planner->EndPrinting(dc, info);
}

// ---- the hooks' defaults ----

int CKTPlannerManagerView::HitTest(CPoint point) const
{
    CKTPlannerManagerCtrl* planner = GetPlannerWindow();
    // The point needs no conversion, since OnSize keeps the planner at the view's origin 0, 0.
    return planner != nullptr ? planner->HitTest(point) : CKTPlannerView::kHitNowhere;
}

void CKTPlannerManagerView::OnAppointmentAdd(CKTAppointment*) {}

int CKTPlannerManagerView::OnAddAppointment(CKTAppointment* appointment)
{
    // An override of OnAddAppointment that does not call this one also stops OnAppointmentAdd from
    // being called.
    OnAppointmentAdd(appointment);
    return 0;
}

int CKTPlannerManagerView::OnBeforeUpdateAppointment(CKTAppointment*)
{
    return 0;
}

void CKTPlannerManagerView::OnUpdateAppointment(CKTAppointment*) {}

void CKTPlannerManagerView::OnUpdatedAllAppointments(WPARAM, LPARAM) {}

int CKTPlannerManagerView::OnRemoveAppointment(CKTAppointment*)
{
    return 0;
}

void CKTPlannerManagerView::OnRemoveAllAppointments(WPARAM, LPARAM) {}

BOOL CKTPlannerManagerView::OnBeforeSelectAppointment(CKTAppointment*, BOOL)
{
    return TRUE;
}

void CKTPlannerManagerView::OnSelectAppointment(CKTAppointment*, BOOL) {}

void CKTPlannerManagerView::OnDropAppointments(WPARAM, LPARAM) {}

void CKTPlannerManagerView::OnDragAppointments(DROPEFFECT, LPARAM) {}

BOOL CKTPlannerManagerView::OnBeginChangeOperation(int, LPARAM)
{
    return TRUE;
}

void CKTPlannerManagerView::OnEndChangeOperation(int, BOOL) {}

void CKTPlannerManagerView::OnDblClkPlanner(UINT, CPoint) {}

void CKTPlannerManagerView::OnKeyDownPlanner(UINT, UINT, UINT) {}

void CKTPlannerManagerView::OnSelectTimeDelta(const COleDateTime&, const COleDateTime&) {}

BOOL CKTPlannerManagerView::OnIconUpDownClick(BOOL)
{
    return FALSE;
}

BOOL CKTPlannerManagerView::OnDayCaptionClick(WPARAM, LPARAM)
{
    return FALSE;
}

BOOL CKTPlannerManagerView::OnWeekCaptionClick(WPARAM, LPARAM)
{
    return FALSE;
}

void CKTPlannerManagerView::OnTypeChanged(int, int) {}

void CKTPlannerManagerView::OnDateChanged(WPARAM, LPARAM) {}

void CKTPlannerManagerView::OnResourceIDChanged(WPARAM, LPARAM) {}

int CKTPlannerManagerView::GetIntervalColors(UINT, const COleDateTime&, const COleDateTime&,
                                             CKTPlannerTimeIntervalInfo&)
{
    // info is left untouched.
    return 0;
}

// ---- the notifications ----
// The three answering hooks' results reach the planner with their sign,
// so that -1 refuses there.

LRESULT CKTPlannerManagerView::OnNotifyAddAppointment(WPARAM, LPARAM lParam)
{
    // An answer of -1 widens to an LRESULT of -1, not to a large positive number.
    return LRESULT(OnAddAppointment(HostedAppointment(lParam)));
}

LRESULT CKTPlannerManagerView::OnNotifyBeforeUpdateAppointment(WPARAM, LPARAM lParam)
{
    return LRESULT(OnBeforeUpdateAppointment(HostedAppointment(lParam)));
}

LRESULT CKTPlannerManagerView::OnNotifyUpdateAppointment(WPARAM, LPARAM lParam)
{
    OnUpdateAppointment(HostedAppointment(lParam));
    return 0;
}

LRESULT CKTPlannerManagerView::OnNotifyUpdatedAllAppointments(WPARAM wParam, LPARAM lParam)
{
    OnUpdatedAllAppointments(wParam, lParam);
    return 0;
}

LRESULT CKTPlannerManagerView::OnNotifyRemoveAppointment(WPARAM, LPARAM lParam)
{
    // The hook's number is passed through as it is, so 1 stays distinct from 0 and -1.
    return LRESULT(OnRemoveAppointment(HostedAppointment(lParam)));
}

LRESULT CKTPlannerManagerView::OnNotifyRemoveAllAppointments(WPARAM wParam, LPARAM lParam)
{
    OnRemoveAllAppointments(wParam, lParam);
    return 0;
}

LRESULT CKTPlannerManagerView::OnNotifyBeforeSelectAppointment(WPARAM wParam, LPARAM lParam)
{
    // The sense is reversed here: TRUE from the hook becomes 0, which lets the selection go on,
    // and FALSE becomes -1. wParam tells whether the appointment is being selected or deselected.
    return OnBeforeSelectAppointment(HostedAppointment(lParam), BOOL(wParam)) ? 0 : kHostRefuses;
}

LRESULT CKTPlannerManagerView::OnNotifySelectAppointment(WPARAM wParam, LPARAM lParam)
{
    OnSelectAppointment(HostedAppointment(lParam), BOOL(wParam));
    return 0;
}

LRESULT CKTPlannerManagerView::OnNotifyDropAppointments(WPARAM wParam, LPARAM lParam)
{
    OnDropAppointments(wParam, lParam);
    return 0;
}

LRESULT CKTPlannerManagerView::OnNotifyDragAppointments(WPARAM wParam, LPARAM lParam)
{
    OnDragAppointments(DROPEFFECT(wParam), lParam);
    return 0;
}

LRESULT CKTPlannerManagerView::OnNotifyBeginChangeOperation(WPARAM wParam, LPARAM lParam)
{
    // Reversed in the same way as for OnNotifyBeforeSelectAppointment: TRUE becomes 0, FALSE
    // becomes -1.
    return OnBeginChangeOperation(int(wParam), lParam) ? 0 : kHostRefuses;
}

LRESULT CKTPlannerManagerView::OnNotifyEndChangeOperation(WPARAM wParam, LPARAM lParam)
{
    OnEndChangeOperation(int(wParam), BOOL(lParam));
    return 0;
}

LRESULT CKTPlannerManagerView::OnNotifyDblClk(WPARAM wParam, LPARAM lParam)
{
    // These macros keep the sign, so a low word of 0xFFF6 is x = -10, where LOWORD would give
    // 65526. An lParam of 0x003C0096 is the point 150, 60.
    OnDblClkPlanner(UINT(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    return 0;
}

LRESULT CKTPlannerManagerView::OnNotifyKeyDown(WPARAM wParam, LPARAM lParam)
{
    // lParam is packed as in WM_KEYDOWN: 0x01480001 gives a repeat count of 1 and flags of 0x148.
    OnKeyDownPlanner(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

LRESULT CKTPlannerManagerView::OnNotifyIconUpDownClick(WPARAM wParam, LPARAM)
{
    // Anything other than the up icon's hit code is reported as the down icon. A result of 1 tells
    // the planner that the hook has taken the click over.
    return OnIconUpDownClick(wParam == WPARAM(CKTPlannerView::kHitUpIcon)) ? 1 : 0;
}

LRESULT CKTPlannerManagerView::OnNotifyDayCaptionClick(WPARAM wParam, LPARAM lParam)
{
    return OnDayCaptionClick(wParam, lParam) ? 1 : 0;
}

LRESULT CKTPlannerManagerView::OnNotifyWeekCaptionClick(WPARAM wParam, LPARAM lParam)
{
    return OnWeekCaptionClick(wParam, lParam) ? 1 : 0;
}

LRESULT CKTPlannerManagerView::OnNotifyTypeChanged(WPARAM wParam, LPARAM lParam)
{
    // wParam holds the old type and lParam the new one.
    OnTypeChanged(int(wParam), int(lParam));
    return 0;
}

LRESULT CKTPlannerManagerView::OnNotifyDateChanged(WPARAM wParam, LPARAM lParam)
{
    OnDateChanged(wParam, lParam);
    return 0;
}

LRESULT CKTPlannerManagerView::OnNotifyResourceIDChanged(WPARAM wParam, LPARAM lParam)
{
    OnResourceIDChanged(wParam, lParam);
    return 0;
}
