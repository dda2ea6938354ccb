// The planner view's data, activation, dates and the owner's state it reads.
#include "toolkit/planner/KTPlannerView.h"

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTPlannerClockIcons.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerTimeIntervalInfo.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTPlannerView, CObject)

namespace {

const CKTAppointmentArray& NoAppointments()
{
    // The accessors return references, so the empty result must outlive the call. One const static
    // serves all views that have no owner.
    static const CKTAppointmentArray none;
    return none;
}

const CKTAppointmentList& NoSelection()
{
    static const CKTAppointmentList none;
    return none;
}

}  // namespace

// Both cursors are shared system cursors, loaded with a null module, so the destructor has nothing
// to free for them.
CKTPlannerView::CKTPlannerView()
    : m_hCursorSizeWE(::LoadCursorA(nullptr, IDC_SIZEWE)), m_hCursorSizeNS(::LoadCursorA(nullptr, IDC_SIZENS))
{
    const double scale = globalUtils.GetDpiScaleForWindow(nullptr);
    // Four pixels at normal scale, with the fraction cut off: a scale of 1.5 gives 6, and 1.3
    // gives 5.2 and so 5.
    m_szPanStep = CSize(static_cast<int>(4 * scale), static_cast<int>(4 * scale));
}

CKTPlannerView::~CKTPlannerView()
{
    // The derived part of the view is already destroyed here, so a virtual call made during this
    // clean-up reaches the base version and not an override.
    ClearDragFeedback();
    m_CapturedProps.RemoveAll();
    // The regular font is the sender's: only the derived ones are ours.
    m_Font.Detach();
}

BOOL CKTPlannerView::SetCurrentResourceID(UINT, BOOL, BOOL) { return FALSE; }


// ---- the owner ----

CWnd* CKTPlannerView::GetPlannerWnd() const
{
    // The owner object can exist before its window does. Members that need a real window go
    // through this test, while those that only read the owner's state check m_pPlanner alone.
    if (m_pPlanner == nullptr || m_pPlanner->GetSafeHwnd() == nullptr) return nullptr;
    return m_pPlanner;
}

void CKTPlannerView::RedrawPlanner() const
{
    // RDW_UPDATENOW paints before the call returns, so the state to be shown must be complete
    // before calling this.
    if (CWnd* window = GetPlannerWnd()) window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

DWORD CKTPlannerView::GetDrawFlags() const { return m_pPlanner != nullptr ? m_pPlanner->GetDrawFlags() : 0; }

COLORREF CKTPlannerView::GetPlannerDurationColor(const CKTAppointment& appointment) const
{
    return GetPlannerDurationColor(appointment,
                                   CKTVisualManager::Current()->GetPlannerAppointmentDurationColor(m_pPlanner));
}

COLORREF CKTPlannerView::GetPlannerDurationColor(const CKTAppointment& appointment, COLORREF defaultColor)
{
    const COLORREF own = appointment.GetDurationColor();
    // kDefaultColor marks an appointment without a colour of its own, so it is never returned as
    // if it were chosen for that appointment.
    return own != CKTAppointment::kDefaultColor ? own : defaultColor;
}

BOOL CKTPlannerView::IsReadOnly() const { return m_pPlanner != nullptr && m_pPlanner->IsReadOnly(); }

BOOL CKTPlannerView::IsCaptured() const { return m_pPlanner != nullptr && m_pPlanner->IsCaptured(); }

BOOL CKTPlannerView::IsDragDrop() const { return m_pPlanner != nullptr && m_pPlanner->IsDragDrop(); }

DROPEFFECT CKTPlannerView::GetDragDropEffect() const
{
    return m_pPlanner != nullptr ? m_pPlanner->GetDragEffect() : DROPEFFECT_NONE;
}

const CKTAppointmentArray& CKTPlannerView::GetQueryAppointments() const
{
    return m_pPlanner != nullptr ? m_pPlanner->GetQueryAppointments() : NoAppointments();
}

const CKTAppointmentList& CKTPlannerView::GetSelectedAppointments() const
{
    return m_pPlanner != nullptr ? m_pPlanner->GetSelectedAppointments() : NoSelection();
}

void CKTPlannerView::ClearAppointmentSelection(BOOL redraw)
{
    if (m_pPlanner != nullptr) m_pPlanner->ClearAppointmentSelection(redraw);
}

void CKTPlannerView::SelectAppointment(CKTAppointment* appointment, BOOL select, BOOL redraw)
{
    if (m_pPlanner != nullptr) m_pPlanner->SelectAppointment(appointment, select, redraw);
}

void CKTPlannerView::ScreenToClient(CPoint& point) const
{
    if (CWnd* window = GetPlannerWnd()) window->ScreenToClient(&point);
}

CSize CKTPlannerView::GetClockIconSize() const
{
    if (m_pPlanner == nullptr || m_pPlanner->GetClockIcons() == nullptr) return CSize(0, 0);
    return m_pPlanner->GetClockIcons()->GetImageSize();
}

void CKTPlannerView::DrawClockIcon(CDC* dc, CPoint point, const COleDateTime& time) const
{
    if (m_pPlanner != nullptr && m_pPlanner->GetClockIcons() != nullptr) {
        m_pPlanner->GetClockIcons()->DrawIcon(dc, point, time);
    }
}

BOOL CKTPlannerView::IsAppointmentLong(const CKTAppointment* appointment) const
{
    // The view's own midnight setting takes part in the answer, so the same appointment can be
    // long in one view and short in another.
    return appointment != nullptr && appointment->IsLong(IsMultiDayAcrossMidnight());
}

void CKTPlannerView::FormatCaptionText(const COleDateTime& date, CString& text, const CString& picture) const
{
    FormatDate(text, date, picture);
}

void CKTPlannerView::UpdateToolTips()
{
    // AdjustAppointments raises the flag, so the owner rebuilds its tool tips once after a layout
    // and not at every call. The flag is cleared even when there is no owner to tell.
    if (!m_bUpdateToolTips) return;
    if (m_pPlanner != nullptr) m_pPlanner->UpdateToolTips();
    m_bUpdateToolTips = FALSE;
}

void CKTPlannerView::AddToolTipRect(const CRect& rect)
{
    if (m_pPlanner != nullptr) m_pPlanner->AddToolTipInfo(rect);
}

void CKTPlannerView::OnGetWeekBarText(CString& text, const COleDateTime& date, CWnd* window)
{
    if (m_pPlanner != nullptr) m_pPlanner->OnGetWeekBarText(text, date, window);
}

COLORREF CKTPlannerView::GetWorkingColor(BOOL working, BOOL hourLine)
{
    return CKTVisualManager::Current()->GetPlannerWorkingColor(m_pPlanner, working, hourLine);
}

void CKTPlannerView::FillTimeBar(CDC* dc, const CRect& rect, BOOL working)
{
    const int kind = m_pPlanner != nullptr ? m_pPlanner->GetType() : 0;
    CKTVisualManager::Current()->FillPlannerTimeBar(m_pPlanner, dc, rect, working, kind, COLORREF(-1));
}

COLORREF CKTPlannerView::DrawCaptionFrame(CDC* dc, CRect& rect, BOOL selected, BOOL hot, BOOL noLine)
{
    return CKTVisualManager::Current()->DrawPlannerAppointmentFrame(dc, m_pPlanner, rect, selected, hot, noLine, TRUE);
}

CString CKTPlannerView::GetAccessibleValue() const { return FormatTimeRange(m_SelStart, m_SelEnd); }

// ---- activation and dates ----

void CKTPlannerView::OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView*)
{
    // An active view ignores a further activation, even by another planner; OnDeactivate has to
    // come first.
    if (m_bActive) return;
    // The owner must be set before QueryAppointments below, which reaches it through this pointer.
    m_pPlanner = planner;
    m_nHeaderScrollPos = m_nHeaderScrollTotal = m_nHeaderScrollPage = 0;
    m_nScrollPos = m_nScrollTotal = m_nScrollPage = 0;
    m_bActive = TRUE;
    QueryAppointments();
    // A view activated before the window exists gets its appointments but no resources or layout,
    // so a later layout call has to supply these.
    if (GetPlannerWnd() != nullptr) {
        UpdateResources();
        AdjustLayout(TRUE);
    }
}

void CKTPlannerView::OnDeactivate(CKTPlannerManagerCtrl*)
{
    if (!m_bActive) return;
    // Open edits are committed and the timer stopped while m_pPlanner is still set; once it is
    // null, the view can reach neither the owner nor its window.
    EndEditing();
    StopEditTimer();
    m_bActive = FALSE;
    m_pPlanner = nullptr;
}

void CKTPlannerView::QueryAppointments()
{
    // Committing first lets the query that follows work from the edited values.
    EndEditing();
    if (m_pPlanner != nullptr) m_pPlanner->QueryAppointments();
}

int CKTPlannerView::GetIntervalType(UINT resourceId, const COleDateTime& start, const COleDateTime& finish,
                                    CKTPlannerTimeIntervalInfo& info)
{
    // The record is prepared even when there is no window to ask, so a caller that gets 0 finds no
    // colours from an earlier cell.
    info.m_pView = this;
    info.m_clrWorking = CKTPlannerTimeIntervalInfo::kNoColor;
    info.m_clrNonWorking = CKTPlannerTimeIntervalInfo::kNoColor;
    if (GetPlannerWnd() == nullptr) return 0;
    // A window from GetPlannerWnd implies a non-null m_pPlanner, so the pointer needs no test of
    // its own.
    return m_pPlanner->GetIntervalType(resourceId, start, finish, info);
}

void CKTPlannerView::SetDate(const COleDateTime& date)
{
    // The time of day is dropped, so 14 May 15:30 becomes 14 May 00:00. This base version leaves
    // m_DateStart and m_DateEnd alone, so the query and the clamping in SetSelection work with the
    // range already in force.
    m_Date = PlannerMidnightOf(date);
    QueryAppointments();
    // No redraw is asked for here because AdjustLayout follows and is told to redraw.
    SetSelection(m_Date, m_Date, FALSE);
    AdjustLayout(TRUE);
}

void CKTPlannerView::SetCurrentDate(const COleDateTime& date) { m_Date = PlannerMidnightOf(date); }

// The added one counts the first day itself: a range from 3 June to 9 June is six days apart and
// gives 7. With both dates still at their initial 0.0 the result is 1, not 0.
int CKTPlannerView::GetViewDuration() const { return PlannerWholeDays((m_DateEnd - m_DateStart).GetTotalDays()) + 1; }
