// The themed tab control: switching, the hot tab, the scroll arrows and
// the non-client border.
#include "toolkit/controls/KTTabCtrl.h"

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/controls/KTControlBorder.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTTabCtrl, CTabCtrl)

namespace {

constexpr int kTabSpinMargin = 4;

}  // namespace

CKTTabCtrl::CKTTabCtrl() : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode)
{
    // The arrows start unstyled and take over the control's setting when OnPaint subclasses them.
    m_wndSpin.m_bVisualManagerStyle = FALSE;
}

CKTTabCtrl::~CKTTabCtrl() = default;

int CKTTabCtrl::Scaled(int value) const
{
    return globalUtils.ScaleIntForWindow(value, GetSafeHwnd());
}

void CKTTabCtrl::RedrawAll()
{
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

// The system creates the arrows by itself, so each styled paint looks for them until they are
// subclassed; multiline controls are not searched. The rectangle is emptied first and refilled
// only while the arrows are visible, so DrawTabs and the hot tab test see an empty one when there
// is nothing to avoid.
void CKTTabCtrl::OnPaint()
{
    m_rectSpin.SetRectEmpty();
    if ((GetStyle() & TCS_MULTILINE) == 0 && m_wndSpin.GetSafeHwnd() == nullptr) {
        const HWND child = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(kSpinId));
        if (child != nullptr && m_wndSpin.SubclassWindow(child)) {
            m_wndSpin.m_bVisualManagerStyle = m_bVisualManagerStyle;
            m_wndSpin.RedrawWindow();
        }
    }
    CKTPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    CKTMemDC memory(paint, client);
    if (m_wndSpin.GetSafeHwnd() != nullptr && m_wndSpin.IsWindowVisible()) {
        m_wndSpin.GetWindowRect(m_rectSpin);
        ScreenToClient(m_rectSpin);
    }
    DrawTabs(&memory.GetDC(), client, FALSE);
}

// DrawTab calls this for owner-drawn tabs. The structure is passed by address, which works because
// SendMessage returns only after the parent has handled it.
void CKTTabCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CWnd* parent = GetParent();
    if (parent != nullptr && drawItem != nullptr)
        parent->SendMessage(WM_DRAWITEM, drawItem->CtlID, reinterpret_cast<LPARAM>(drawItem));
}

void CKTTabCtrl::OnHotMouseMove(CPoint point)
{
    TCHITTESTINFO hit{};
    hit.pt = point;
    int tab = HitTest(&hit);
    if (!m_rectSpin.IsRectEmpty()) {
        const int margin = Scaled(kTabSpinMargin);
        // Near the arrows no tab is hot, even if one lies beneath them. With arrows from 200 to
        // 236 and a scaled margin of 4, that covers x from 196 to 239.
        if (point.x >= m_rectSpin.left - margin && point.x < m_rectSpin.right + margin) tab = -1;
    }
    // Both the tab that loses the highlight and the one that gains it are invalidated. m_nHotTab
    // must change before UpdateWindow, because that paints at once and DrawTabs reads it.
    if (tab != m_nHotTab) {
        CRect rect;
        if (m_nHotTab >= 0 && GetItemRect(m_nHotTab, rect)) InvalidateRect(rect, TRUE);
        if (tab >= 0 && GetItemRect(tab, rect)) InvalidateRect(rect, TRUE);
        m_nHotTab = tab;
        UpdateWindow();
    }
    // A leave request is used up by one WM_MOUSELEAVE. The flag avoids repeated requests during
    // moves, and the leave handler resets it so that the next move asks again.
    if (!m_bTrackingMouse) {
        m_bTrackingMouse = TRUE;
        CKTGlobalUtils::TrackMouseEventForWindow(GetSafeHwnd(), TME_LEAVE, 0, TRUE);
    }
}

void CKTTabCtrl::ClearHotTab()
{
    if (m_nHotTab < 0) return;
    CRect rect;
    const int hot = m_nHotTab;
    // Cleared before the immediate redraw, which would otherwise paint the tab as hot again.
    m_nHotTab = -1;
    if (GetItemRect(hot, rect)) RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CKTTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (!m_bVisualManagerStyle) break;
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // DrawTabs fills the whole client through a memory DC, so a separate erase would only add
        // flicker.
        if (m_bVisualManagerStyle) return TRUE;
        break;
    case WM_MOUSEMOVE: {
        // The base handling may end with this window destroyed; the weak reference is tested
        // before any member is touched again.
        const CWeakWnd self(this);
        const LRESULT result = CTabCtrl::WindowProc(message, wParam, lParam);
        if (!self) return result;
        if (m_bVisualManagerStyle && (wParam & MK_RBUTTON) == 0)
            OnHotMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return result;
    }
    case WM_MOUSELEAVE:
        if (m_bVisualManagerStyle) {
            m_bTrackingMouse = FALSE;
            ClearHotTab();
        }
        break;
    case WM_CANCELMODE:
    case WM_RBUTTONDOWN: {
        const LRESULT result = CTabCtrl::WindowProc(message, wParam, lParam);
        ClearHotTab();
        return result;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The base class handles the arrow click first. The tabs may then lie elsewhere under the
        // mouse, so the hot tab is dropped, and the strip's repaint is posted to run after this
        // notification has returned. Returning 0 lets the up-down control go on with its change.
        if (header != nullptr && header->idFrom == kSpinId && header->code == UDN_DELTAPOS) {
            CTabCtrl::WindowProc(message, wParam, lParam);
            ClearHotTab();
            PostMessage(kRedrawStripMessage);
            return 0;
        }
        break;
    }
    case kRedrawStripMessage:
        // m_rectStrip comes from the last DrawTabs call, so only the tabs' part is repainted and
        // not the body.
        RedrawWindow(m_rectStrip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return 0;
    case WM_NCPAINT:
    case WM_PRINT: {
        // The system draws its border first, and the themed one then goes over it.
        const LRESULT result = CTabCtrl::WindowProc(message, wParam, lParam);
        if (m_bVisualManagerStyle)
            DrawLookBorderAfter(this, message, wParam, lParam);
        return result;
    }
    case WM_PRINTCLIENT:
        if (m_bVisualManagerStyle && (lParam & PRF_CLIENT) != 0) {
            CRect client;
            GetClientRect(client);
            DrawTabs(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), client, TRUE);
            return 0;
        }
        break;
    default:
        if (message == VIVI_ONSETCONTROLVMMODE) {
            // wParam carries the new styling flag. The control and its arrows must switch
            // together, and both are repainted, the control with its frame.
            m_bVisualManagerStyle = static_cast<BOOL>(wParam);
            m_wndSpin.m_bVisualManagerStyle = static_cast<BOOL>(wParam);
            RedrawAll();
            if (m_wndSpin.GetSafeHwnd() != nullptr) m_wndSpin.RedrawWindow();
            return 0;
        }
        if (message == VIVI_CHANGEVISUALMANAGER) {
            RedrawAll();
            return 0;
        }
        break;
    }
    return CTabCtrl::WindowProc(message, wParam, lParam);
}
