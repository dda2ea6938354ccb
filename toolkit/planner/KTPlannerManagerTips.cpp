// The planner window's tooltips (a tool for every appointment piece whose
// text was cut, or for every one with the always option; texts asked for
// when shown) and its accessibility: the window is a list whose items are
// the shown appointments.
#include <algorithm>

#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerView.h"

namespace {

constexpr UINT kPlannerTooltipType = 0x100;
constexpr int kTipWidth = 150;
constexpr long kRoleList = 0x21;
constexpr long kRoleListItem = 0x22;
constexpr long kStateControl = 0x00300044;
constexpr long kStateItem = 0x03300000;
// Differs from kStateItem only in the bits 0x2 and 0x4.
constexpr long kStateItemSelected = 0x03300006;

// The child id of an accessibility call: FALSE when it is not a 32-bit integer.
BOOL ChildId(const VARIANT& child, long& id)
{
    if (child.vt != VT_I4) return FALSE;
    id = child.lVal;
    return TRUE;
}

// The output is cleared first, so it holds no stale pointer should the conversion return without
// setting it.
HRESULT SpokenText(const CString& text, BSTR* out)
{
    if (out != nullptr) *out = nullptr;
    return KTAccessibleText(text, out);
}

// One buffer shared by all planner windows. It is static because the tooltip reads the text
// through a pointer after AnswerToolTip has returned; the next answer overwrites it.
CString& TipText()
{
    static CString text;
    return text;
}

}  // namespace

// ---- tooltips ----

void CKTPlannerManagerCtrl::CreateToolTip()
{
    if (!CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, kPlannerTooltipType) || m_pToolTip == nullptr) return;
    m_pToolTip->Activate(TRUE);
    // The width limit is scaled for the window; setting one also lets the tooltip control break
    // long text into several lines.
    m_pToolTip->SetMaxTipWidth(globalUtils.ScaleIntForWindow(kTipWidth, GetSafeHwnd()));
    m_pToolTip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CKTPlannerManagerCtrl::DestroyToolTip()
{
    // The tools are removed first, while the tooltip window they belong to still exists.
    ClearToolTipInfo();
    if (m_pToolTip != nullptr) CKTTooltipManager::DeleteTooltip(m_pToolTip);
}

// types is a set of bits; nothing happens unless it holds the planner's bit and a tooltip already
// exists. The old tools are cleared beforehand so that numbering starts again at 1 in the new
// window, which UpdateToolTips then fills.
void CKTPlannerManagerCtrl::RecreateToolTip(WPARAM types)
{
    if (m_pToolTip == nullptr || (types & kPlannerTooltipType) == 0) return;
    ClearToolTipInfo();
    CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, kPlannerTooltipType);
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) UpdateToolTips();
}

void CKTPlannerManagerCtrl::AddToolTipInfo(const CRect& rect)
{
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr || rect.IsRectEmpty()) return;
    // Counting up before the call numbers the tools 1, 2, 3 and so on without gaps, which
    // ClearToolTipInfo relies on to find them again. Id 0 is not used, as a tool with a rectangle
    // needs a nonzero id.
    ++m_nTipCount;
    // No text is stored with the tool: the control asks for it when the tip is about to show, and
    // AnswerToolTip replies.
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, rect, static_cast<UINT_PTR>(m_nTipCount));
}

void CKTPlannerManagerCtrl::ClearToolTipInfo()
{
    if (m_nTipCount == 0 || m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) return;
    for (int id = 1; id <= m_nTipCount; ++id) m_pToolTip->DelTool(this, static_cast<UINT_PTR>(id));
    m_nTipCount = 0;
}

void CKTPlannerManagerCtrl::UpdateToolTips()
{
    // Clearing comes before the test of m_bToolTips, so switching tips off and updating removes
    // the tools already there.
    ClearToolTipInfo();
    if (!m_bToolTips || m_pCurrentView == nullptr) return;
    m_pCurrentView->AddToolTips();
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) UpdateToolTipInfo(m_arQueryApps[i]);
}

// Registers a tool for each visible piece of one appointment. The always option admits pieces
// whose text fits; the whole-rectangle option decides between the piece's full area and its text
// area with the edges taken off.
void CKTPlannerManagerCtrl::UpdateToolTipInfo(CKTAppointment* appointment)
{
    if (appointment == nullptr) return;
    const BOOL allDay = IsInAllDayArea(appointment);
    const BOOL vertical = m_Type == kDay || m_Type == kWorkWeek || m_Type == kMulti;
    auto add = [&](CRect whole, CRect text, BOOL cut) {
        if (!m_bToolTipsAlways && !cut) return;
        if (!m_bToolTipsWholeRect) {
            whole = text;
            // The first flag is TRUE only for an appointment outside the all-day area in a day,
            // work week or multi view; an all-day one in the same view passes FALSE.
            appointment->DeflateEdges(whole, vertical && !allDay, IsCrossMidnight());
        }
        AddToolTipInfo(whole);
    };
    const CKTAppointmentDSMap& pieces = appointment->GetDrawMap();
    // An appointment without pieces keeps its single rectangle under the zero date, so that date
    // is used for all the lookups.
    if (pieces.IsEmpty()) {
        const COleDateTime none(0.0);
        if (appointment->IsVisibleDraw(none)) {
            add(appointment->GetDrawRectForDate(none), appointment->GetTextRectForDate(none),
                appointment->IsToolTipNeeded(none));
        }
        return;
    }
    for (INT_PTR i = 0; i < pieces.GetCount(); ++i) {
        const auto* piece = dynamic_cast<const CKTAppointmentDrawStructEx*>(pieces.GetAt(i).piece.get());
        // Each visible piece is judged by its own cut flag, so one appointment can have tips on
        // some pieces and none on others.
        if (piece != nullptr && piece->m_bVisible) add(piece->m_rect, piece->m_rectText, piece->m_bToolTipNeeded);
    }
}

// Supplies the text for a tip about to show. Requests from other tooltip windows are turned down
// with FALSE, as is an empty text.
BOOL CKTPlannerManagerCtrl::AnswerToolTip(NMTTDISPINFOA* info)
{
    if (!m_bToolTips || m_nTipCount == 0 || m_pToolTip == nullptr || m_pCurrentView == nullptr ||
        info->hdr.hwndFrom != m_pToolTip->GetSafeHwnd()) {
        return FALSE;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The text depends on what lies under the cursor now, not on the id of the tool that asked.
    const CString text = m_pCurrentView->GetToolTipText(cursor);
    if (text.IsEmpty()) return FALSE;
    TipText() = text;
    info->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(TipText()));
    // The tip takes the planner's own font each time it is shown, so a later font change is
    // followed.
    m_pToolTip->SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    return TRUE;
}

// ---- accessibility ----

CKTAppointment* CKTPlannerManagerCtrl::GetAccessibleAppointment(long child) const
{
    // Child ids start at 1 because 0 is CHILDID_SELF, the window itself. With three appointments,
    // ids 1 to 3 give indexes 0 to 2, and 4 gives null.
    if (child < 1 || child > m_arQueryApps.GetSize()) return nullptr;
    return m_arQueryApps[child - 1];
}

HRESULT CKTPlannerManagerCtrl::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    CKTAppointmentArray shown;
    GetShownAppointments(shown);
    *count = static_cast<long>(shown.GetSize());
    return S_OK;
}

HRESULT CKTPlannerManagerCtrl::get_accChild(VARIANT, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    // The items have no accessible object of their own; S_FALSE with a null object tells the
    // client to keep asking this window with the child id.
    return S_FALSE;
}

HRESULT CKTPlannerManagerCtrl::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    if (m_pCurrentView == nullptr) return S_FALSE;
    if (child.lVal == CHILDID_SELF) {
        CString text = "Calendar";
        const CString view = m_pCurrentView->GetAccessibleName();
        // A view named "Week" makes the window "Calendar - Week"; a view without a name leaves
        // just "Calendar".
        if (!view.IsEmpty()) text += " - " + view;
        return SpokenText(text, name);
    }
    const CKTAppointment* appointment = GetAccessibleAppointment(child.lVal);
    // An id that matches no appointment gets an empty text, not an error.
    return appointment != nullptr ? SpokenText(appointment->GetAccessibleDescription(), name) : SpokenText(CString(), name);
}

HRESULT CKTPlannerManagerCtrl::get_accValue(VARIANT child, BSTR* value)
{
    if (value == nullptr) return E_INVALIDARG;
    if (m_pCurrentView == nullptr) return S_FALSE;
    if (child.lVal == CHILDID_SELF) return SpokenText(m_pCurrentView->GetAccessibleValue(), value);
    return SpokenText(GetAccessibleAppointment(child.lVal) != nullptr ? CString("Appointment") : CString(), value);
}

HRESULT CKTPlannerManagerCtrl::get_accDescription(VARIANT child, BSTR* description)
{
    if (description == nullptr) return E_INVALIDARG;
    if (m_pCurrentView == nullptr) return S_FALSE;
    if (child.lVal == CHILDID_SELF) return SpokenText(m_pCurrentView->GetAccessibleDescription(), description);
    const CKTAppointment* appointment = GetAccessibleAppointment(child.lVal);
    return SpokenText(appointment != nullptr ? appointment->GetAccessibleName() : CString(), description);
}

HRESULT CKTPlannerManagerCtrl::get_accRole(VARIANT child, VARIANT* role)
{
    long id = 0;
    if (role == nullptr || !ChildId(child, id)) return E_INVALIDARG;
    role->vt = VT_I4;
    // The id is not checked against the list: anything but the window itself is reported as an
    // item.
    role->lVal = id == CHILDID_SELF ? kRoleList : kRoleListItem;
    return S_OK;
}

HRESULT CKTPlannerManagerCtrl::get_accState(VARIANT child, VARIANT* state)
{
    long id = 0;
    if (state == nullptr || !ChildId(child, id)) return E_INVALIDARG;
    state->vt = VT_I4;
    if (id == CHILDID_SELF) {
        state->lVal = kStateControl;
    } else {
        const CKTAppointment* appointment = GetAccessibleAppointment(id);
        // An id that matches no appointment gets the unselected state.
        state->lVal = appointment != nullptr && appointment->IsSelected() ? kStateItemSelected : kStateItem;
    }
    return S_OK;
}

HRESULT CKTPlannerManagerCtrl::get_accDefaultAction(VARIANT child, BSTR* action)
{
    long id = 0;
    if (action == nullptr || !ChildId(child, id)) return E_INVALIDARG;
    return SpokenText(id == CHILDID_SELF ? CString() : CString("Double Click"), action);
}

HRESULT CKTPlannerManagerCtrl::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    CRect rect;
    if (child.lVal == CHILDID_SELF) {
        // Accessibility clients expect screen coordinates. The window rectangle has them already,
        // while an appointment's is in client coordinates and is converted below.
        GetWindowRect(rect);
    } else {
        const CKTAppointment* appointment = GetAccessibleAppointment(child.lVal);
        if (appointment == nullptr || m_pCurrentView == nullptr) return S_FALSE;
        rect = AccessibleRect(*appointment);
        ClientToScreen(rect);
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CKTPlannerManagerCtrl::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    if (m_pCurrentView == nullptr) return S_FALSE;
    CPoint point(left, top);
    ScreenToClient(&point);
    const CKTAppointment* appointment = m_pCurrentView->GetAppointmentFromPoint(point);
    child->vt = VT_I4;
    // The window itself is the answer when no appointment lies under the point, or when the one
    // found is not in m_arQueryApps.
    child->lVal = CHILDID_SELF;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize() && appointment != nullptr; ++i) {
        // The id is the index plus one, the reverse of GetAccessibleAppointment.
        if (m_arQueryApps[i] == appointment) child->lVal = static_cast<long>(i + 1);
    }
    return S_OK;
}

// Performs the double click that get_accDefaultAction names. The window has no default action, so
// its own id is refused.
HRESULT CKTPlannerManagerCtrl::accDoDefaultAction(VARIANT child)
{
    long id = 0;
    if (!ChildId(child, id) || id == CHILDID_SELF) return E_INVALIDARG;
    const CKTAppointment* appointment = GetAccessibleAppointment(id);
    if (appointment == nullptr) return S_FALSE;
    const CRect rect = AccessibleRect(*appointment);
    if (!rect.IsRectEmpty()) {
        const CPoint centre = rect.CenterPoint();
        // The message is posted, so the call returns before the planner handles it. Its point is
        // in client coordinates: a rectangle from 100, 40 to 200, 80 is clicked at 150, 60. An
        // empty rectangle posts nothing and still returns S_OK.
        PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    }
    return S_OK;
}

// Gives the appointment's place in client coordinates. An empty bounding rectangle falls back to
// the one kept under the zero date, as UpdateToolTipInfo does for an appointment without pieces.
CRect CKTPlannerManagerCtrl::AccessibleRect(const CKTAppointment& appointment)
{
    const CRect first = appointment.GetBoundRect(TRUE);
    return first.IsRectEmpty() ? appointment.GetDrawRectForDate(COleDateTime(0.0)) : first;
}
