/*
 * Runs the life of the floating toolbar from creation to closing. Construction replaces the
 * toolbar that was open, and a repeating timer then compares the cursor with the window, turning
 * the distance into an opacity or a close request. Focus, open drop-downs and active edits suspend
 * the fading. In context menu mode neither the timer nor the layered style is set up until that
 * mode is left.
 */
#include "toolkit/ribbon/elements/KTRibbonFloaty.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"

IMPLEMENT_DYNAMIC(CKTRibbonFloaty, CKTRibbonPanelMenu)

BEGIN_MESSAGE_MAP(CKTRibbonFloaty, CKTRibbonPanelMenu)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKTRibbonFloaty* CKTRibbonFloaty::s_pCurrent = nullptr;

namespace {

constexpr BYTE kOpaque = 255;
// Distances from the toolbar at which its opacity steps down, before and
// after the mouse first came in; beyond the last one it closes.
constexpr int kLimitsNotEntered[] = {11, 22, 33, 44};
constexpr int kLimitsEntered[] = {22, 44, 66, 176};
constexpr BYTE kStepOpacity[] = {200, 100, 50, 0};

// The larger of the distances from the point to the rectangle on each axis.
int DistanceOutside(const CRect& rect, CPoint point)
{
    // The right and bottom edges lie outside the rectangle, hence the added 1: with right 100, a
    // point at x 100 is at distance 1, and one at 99 is at 0.
    const int dx = point.x < rect.left ? rect.left - point.x : point.x >= rect.right ? point.x - rect.right + 1 : 0;
    const int dy = point.y < rect.top ? rect.top - point.y : point.y >= rect.bottom ? point.y - rect.bottom + 1 : 0;
    return std::max(dx, dy);
}

}  // namespace

CKTRibbonFloaty::CKTRibbonFloaty(CKTRibbonBar* ribbon, const CKTRibbonElementArray& elements, BOOL contextMenuMode)
    : CKTRibbonPanelMenu(ribbon, elements), m_bContextMenuMode(contextMenuMode)
{
    // Sent rather than posted, so the old toolbar handles the close before this one registers
    // itself as current.
    if (s_pCurrent != nullptr && s_pCurrent->GetSafeHwnd() != nullptr) s_pCurrent->SendMessage(WM_CLOSE);
    s_pCurrent = this;
    SetMiniToolbar(this);
    m_bOpenedForMiniToolbar = TRUE;
    GetPanelMenuBar().SetFloaty(TRUE);
}

CKTRibbonFloaty::~CKTRibbonFloaty()
{
    // Cleared only when still pointing here, since a newer toolbar may already have taken the
    // place.
    if (s_pCurrent == this) s_pCurrent = nullptr;
    if (GetMiniToolbar() == this) SetMiniToolbar(nullptr);
}

BOOL CKTRibbonFloaty::PreCreateWindow(CREATESTRUCT& cs)
{
    // Fading needs a layered window from the start; with a context menu it
    // becomes one when the mode ends.
    if (!m_bContextMenuMode && globalData.bLayeredWindows) cs.dwExStyle |= WS_EX_LAYERED;
    return CKTRibbonPanelMenu::PreCreateWindow(cs);
}

int CKTRibbonFloaty::OnCreate(LPCREATESTRUCT create)
{
    if (CKTPopupMenu::OnCreate(create) == -1) return -1;
    if (!m_bContextMenuMode) {
        SetTimer(kFadeTimer, kFadePeriod, nullptr);
        m_nOpacity = kOpaque;
        ApplyOpacity();
    }
    return 0;
}

void CKTRibbonFloaty::OnDestroy()
{
    if (s_pCurrent == this) s_pCurrent = nullptr;
    if (GetMiniToolbar() == this) SetMiniToolbar(nullptr);
    CKTRibbonPanelMenu::OnDestroy();
}

void CKTRibbonFloaty::OnTimer(UINT_PTR id)
{
    if (id != kFadeTimer) {
        CKTPopupMenu::OnTimer(id);
        return;
    }
    if (m_bContextMenuMode) {
        KillTimer(kFadeTimer);
        return;
    }
    if (HasFocusedElement()) {
        // Keeps the toolbar from fading after the focus has gone, until the cursor comes inside
        // once.
        m_bHold = TRUE;
        return;
    }
    if (UpdateOpacity()) ApplyOpacity();
}

BOOL CKTRibbonFloaty::HasFocusedElement()
{
    // The popup's panel counts as collapsed: its elements are asked themselves.
    CKTRibbonPanel* panel = GetPanelMenuBar().GetPanel();
    if (panel == nullptr) return FALSE;
    for (int i = 0; i < panel->GetElementCount(); ++i)
        if (panel->GetElement(i)->GetFocusedElement() != nullptr) return TRUE;
    return FALSE;
}

BOOL CKTRibbonFloaty::IsInUse()
{
    CKTRibbonPanel* panel = GetPanelMenuBar().GetPanel();
    if (panel == nullptr) return FALSE;
    if (HasFocusedElement()) return TRUE;
    CKTRibbonElementArray elements;
    // Gathers nested elements too, so a drop-down or edit inside a group also counts as use.
    for (int i = 0; i < panel->GetElementCount(); ++i) panel->GetElement(i)->CollectAll(elements);
    for (CKTBaseRibbonElement* element : elements) {
        if (element->IsDroppedDown()) return TRUE;
        auto* edit = dynamic_cast<CKTRibbonEdit*>(element);
        if (edit != nullptr && edit->IsEditing()) return TRUE;
    }
    return FALSE;
}

BOOL CKTRibbonFloaty::UpdateOpacity()
{
    CRect window;
    GetWindowRect(&window);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const BOOL inside = window.PtInRect(cursor);
    BYTE opacity = kOpaque;
    if (IsInUse()) {
        if (inside) m_bHold = FALSE;
    } else if (CKTPopupMenu::GetActiveMenu() != this) {
        PostMessage(WM_CLOSE);
        return FALSE;
    } else if (inside) {
        // From now on the wider limits apply, even after the cursor leaves again.
        m_bEntered = TRUE;
        m_bHold = FALSE;
    } else if (!m_bHold) {
        const int* limits = m_bEntered ? kLimitsEntered : kLimitsNotEntered;
        // At distance 25 a toolbar not yet entered gets opacity 50 (below 33), an entered one 100
        // (below 44). From 33 up to and including 44 the first is fully transparent but still
        // open; at 45 it closes.
        const int distance = DistanceOutside(window, cursor);
        if (distance > limits[3]) {
            PostMessage(WM_CLOSE);
            return FALSE;
        }
        opacity = kStepOpacity[3];
        for (int step = 0; step < 3; ++step) {
            if (distance < limits[step]) {
                opacity = kStepOpacity[step];
                break;
            }
        }
    }
    const BOOL changed = opacity != m_nOpacity;
    m_nOpacity = opacity;
    return changed;
}

void CKTRibbonFloaty::ApplyOpacity()
{
    // Without the layered style there is no opacity to set, so the call does nothing.
    if (GetSafeHwnd() == nullptr || (GetExStyle() & WS_EX_LAYERED) == 0) return;
    globalData.SetLayeredWindowAttributes(GetSafeHwnd(), 0, m_nOpacity, LWA_ALPHA);
    SetShadowActive(m_nOpacity);  // the shadow takes the same opacity
}

void CKTRibbonFloaty::LeaveContextMenuMode()
{
    if (!m_bContextMenuMode) return;
    m_bContextMenuMode = FALSE;
    SetTimer(kFadeTimer, kFadePeriod, nullptr);
    // The style has to be in place before ApplyOpacity, which returns early without it.
    ModifyStyleEx(0, WS_EX_LAYERED);
    m_nOpacity = kOpaque;
    UpdateOpacity();
    // Applied whether or not the value changed, because a window that has just become layered is
    // not shown until its attributes are set.
    ApplyOpacity();
}
