// The themed tree control: colours, custom draw, the look's check boxes,
// the themed border and the in-place tooltips.
#include "toolkit/controls/KTTreeCtrl.h"

#include <vector>

#include "platform/afxwin/WindowEnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/controls/KTControlBorder.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_DYNAMIC(CKTTreeCtrl, CTreeCtrl)

namespace {

// The look's answer when it has no colour of its own. Sent to the tree as background or text
// colour, it brings back the system's colour.
constexpr COLORREF kTreeNoColor = COLORREF(-1);
constexpr COLORREF kTreeDefaultColor = 0xFF000000;
constexpr int kTreeStateImages = 2;

}  // namespace

CKTTreeCtrl::CKTTreeCtrl() : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode) {}

CKTTreeCtrl::~CKTTreeCtrl()
{
    AfxDestroyWindowInDestructor(this);
    // A tooltip that already went with the tree in WM_DESTROY has no handle left and is skipped.
    if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.DestroyWindow();
}

BOOL CKTTreeCtrl::IsThemedScrollBarsEnabled() const
{
    return (globalData.nThemedScrollBarMask & 1) != 0 && m_bVisualManagerStyle;
}

BOOL CKTTreeCtrl::FillSizeBox(CDC* dc, CRect rect)
{
    if (!m_bVisualManagerStyle || dc == nullptr) return FALSE;
    const COLORREF background = CKTVisualManager::Current()->GetTreeItemBackgroundColor(this, FALSE, FALSE, FALSE);
    if (background == kTreeNoColor) return FALSE;
    dc->FillSolidRect(rect, background);
    return TRUE;
}

// Called from both PreSubclassWindow and WM_CREATE, so it may run twice for one window. A second
// run sets the colours again and keeps the existing tooltip.
void CKTTreeCtrl::OnCreated()
{
    if (m_bVisualManagerStyle) ApplyColors();
    if (m_bInplaceToolTips) EnableInplaceToolTips();
}

void CKTTreeCtrl::PreSubclassWindow()
{
    TKTInternalScrollBarWrapperWnd<CTreeCtrl>::PreSubclassWindow();
    OnCreated();
}

// With the themed mode off, the starting values go out unchanged and give the tree back its system
// colours, so the same method serves switching the look on, off or to another.
void CKTTreeCtrl::ApplyColors()
{
    if (GetSafeHwnd() == nullptr) return;
    COLORREF background = kTreeNoColor, text = kTreeNoColor, line = kTreeDefaultColor;
    if (m_bVisualManagerStyle) {
        CKTVisualManager* look = CKTVisualManager::Current();
        background = look->GetTreeItemBackgroundColor(this, FALSE, FALSE, FALSE);
        text = look->GetTreeItemTextColor(this, FALSE, FALSE, FALSE);
        line = look->GetTreeLineColor(this, FALSE, FALSE, FALSE);
        RebuildStateImages();
    }
    SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
    SendMessage(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
    SendMessage(TVM_SETLINECOLOR, 0, static_cast<LPARAM>(line));
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

// Repaints the check boxes in the look's style for the tree's enabled or disabled state. It acts
// only while the tree uses m_StateImages, so a list the program set is left alone.
void CKTTreeCtrl::RebuildStateImages()
{
    if (GetSafeHwnd() == nullptr || (GetStyle() & TVS_CHECKBOXES) == 0 || m_StateImages.GetSafeHandle() == nullptr)
        return;
    const auto current = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, TVSIL_STATE));
    if (current != m_StateImages.GetSafeHandle()) return;
    const BOOL disabled = !IsWindowEnabled();
    COLORREF background = CKTVisualManager::Current()->GetTreeItemBackgroundColor(this, FALSE, FALSE, disabled);
    if (background == kTreeNoColor) background = kTreeDefaultColor;
    const BOOL pushed = globalData.PushPaintingWindow(GetSafeHwnd());
    // Image 0 stands for no state: the tree shows 1 unchecked and 2 checked.
    CKTVisualManager::Current()->FillCheckBoxImageList(&m_StateImages, background, std::vector<int>{2, 0, 1},
                                                          disabled);
    if (pushed) globalData.PopPaintingWindow(GetSafeHwnd());
    Invalidate();
}

// Tried at each custom draw, because the system's check-box list may not exist yet when the tree
// is made; its icon size decides the size of the list made here. Once that list exists, or the
// program has set its own, nothing more happens.
void CKTTreeCtrl::EnsureStateImages()
{
    if (!m_bVisualManagerStyle || m_bCustomStateImages || (GetStyle() & TVS_CHECKBOXES) == 0) return;
    if (m_StateImages.GetSafeHandle() != nullptr) return;
    const auto system = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, TVSIL_STATE));
    int width = 0, height = 0;
    if (system == nullptr || !::ImageList_GetIconSize(system, &width, &height) || width <= 0) return;
    if (!m_StateImages.Create(width, height, ILC_COLOR32, kTreeStateImages, 0)) return;
    // The list must exist before this message: WindowProc compares the handle with m_StateImages
    // and would otherwise take it for the program's own. It must also be set before
    // RebuildStateImages, which does nothing for a list the tree is not using.
    SendMessage(TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(m_StateImages.GetSafeHandle()));
    RebuildStateImages();
}

LRESULT CKTTreeCtrl::OnCustomDraw(NMHDR* header)
{
    EnsureStateImages();
    if (header == nullptr) return -1;
    if (!m_bVisualManagerStyle) return CDRF_DODEFAULT;
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
    // Without this answer to the first stage the tree would send no notice per item, and the
    // colours below would not be set.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    BOOL selected = FALSE, active = FALSE, disabled = FALSE;
    if (!IsWindowEnabled()) {
        disabled = TRUE;
    } else {
        const auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
        const UINT state = GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED);
        const BOOL dropped = (state & TVIS_DROPHILITED) != 0;
        if ((state & TVIS_SELECTED) != 0 || dropped) {
            // A focused tree shows its selection as selected and active, and a drop target looks
            // the same even without focus. An unfocused selection is selected but inactive with
            // TVS_SHOWSELALWAYS, and looks like a plain item without it.
            if (GetFocus() == this || dropped) {
                selected = TRUE;
                active = TRUE;
            } else if ((GetStyle() & TVS_SHOWSELALWAYS) != 0) {
                selected = TRUE;
            }
        }
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    const COLORREF background = look->GetTreeItemBackgroundColor(this, selected, active, disabled);
    const COLORREF text = look->GetTreeItemTextColor(this, selected, active, disabled);
    // Where the look has no colour, the one the system put into the structure stays.
    if (background != kTreeNoColor) draw->clrTextBk = background;
    if (text != kTreeNoColor) draw->clrText = text;
    return CDRF_DODEFAULT;
}

// Answers the tree's own custom draw here and reports it as handled, so it does not go on to the
// parent; other notices go to the base.
BOOL CKTTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (message == WM_NOTIFY && header != nullptr && header->code == NM_CUSTOMDRAW && header->hwndFrom == GetSafeHwnd()) {
        const LRESULT answer = OnCustomDraw(header);
        if (result != nullptr) *result = answer;
        return TRUE;
    }
    return TKTInternalScrollBarWrapperWnd<CTreeCtrl>::OnChildNotify(message, wParam, lParam, result);
}

// ---------------------------------------------------------------- in-place tooltips

BOOL CKTTreeCtrl::EnableInplaceToolTips()
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    const auto own = reinterpret_cast<HWND>(SendMessage(TVM_GETTOOLTIPS));
    // The tree's built-in tooltip is switched off so that two tips do not show for one label.
    if (own != nullptr) ::SendMessage(own, TTM_ACTIVATE, FALSE, 0);
    if (m_ToolTip.GetSafeHwnd() != nullptr) return TRUE;
    return m_ToolTip.Create(this);
}

// Follows the mouse: shows the tip for a label under the pointer and closes it elsewhere. Small
// moves around the point where the last tip appeared are ignored.
void CKTTreeCtrl::UpdateToolTip(CPoint point)
{
    if (m_ToolTip.GetSafeHwnd() == nullptr) return;
    if (!CKTGlobalUtils::IsDragDistanceExceeded(point, m_ptLastToolTip)) return;
    m_ptLastToolTip = CPoint(-1, -1);
    CKTPopupMenu* menu = CKTPopupMenu::GetActiveMenu();
    // An open popup menu suppresses new tips, except for a tree that sits inside that menu.
    if (menu != nullptr && menu->GetSafeHwnd() != nullptr && !::IsChild(menu->GetSafeHwnd(), GetSafeHwnd())) return;
    CPoint screen = point;
    ClientToScreen(&screen);
    CRect tip;
    if (m_ToolTip.IsWindowVisible()) {
        m_ToolTip.GetWindowRect(tip);
        // The tip lies over the label, so a pointer on it counts as still on the item.
        if (tip.PtInRect(screen)) return;
    }
    if (GetCapture() == this) ::ReleaseCapture();
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    if (item != nullptr && (flags & TVHT_ONITEMLABEL) != 0) {
        CRect label;
        GetItemRect(item, label, TRUE);
        ClientToScreen(label);
        if (label != m_ToolTip.GetItemRect()) {
            m_ToolTip.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
            m_ToolTip.m_bUseLookColors = m_bVisualManagerStyle;
            if (m_ToolTip.ShowAt(label, GetItemText(item), TRUE)) {
                // With the capture, moves outside the tree still arrive here, where the hit test
                // finds no label and the tip is closed.
                SetCapture();
                m_ptLastToolTip = point;
            }
        }
        return;
    }
    m_ToolTip.Deactivate();
}

// Looks at messages before they are dispatched and then passes them on to the base. Clicks and
// keys hide the tip; a mouse move updates it when no button is held, so a drag opens none.
BOOL CKTTreeCtrl::PreTranslateMessage(MSG* msg)
{
    if (m_bInplaceToolTips && msg != nullptr && m_ToolTip.GetSafeHwnd() != nullptr) {
        switch (msg->message) {
        case WM_CANCELMODE: m_ToolTip.Deactivate(); break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONUP:
        case WM_NCMBUTTONUP:
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: m_ToolTip.ShowWindow(SW_HIDE); break;
        case WM_MOUSEMOVE:
            if ((msg->wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && msg->hwnd == GetSafeHwnd())
                UpdateToolTip(CPoint(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)));
            break;
        default: break;
        }
    }
    return TKTInternalScrollBarWrapperWnd<CTreeCtrl>::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- messages

BOOL CKTTreeCtrl::EraseWithLookColor(CDC* dc)
{
    // Only under the two drawing options that keep the system's list and
    // frame drawing; otherwise the tree erases as the system does.
    if (!m_bVisualManagerStyle || dc == nullptr ||
        (!globalData.bOwnerDrawnListControls && !CKTDlgImpl::s_bStandardFrameMetrics))
        return FALSE;
    const COLORREF color = CKTVisualManager::Current()->GetTreeItemBackgroundColor(this, FALSE, FALSE, FALSE);
    // On FALSE, WindowProc passes WM_ERASEBKGND on to the base.
    if (color == kTreeNoColor) return FALSE;
    CRect client;
    GetClientRect(client);
    dc->FillSolidRect(client, color);
    return TRUE;
}

LRESULT CKTTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    using Base = TKTInternalScrollBarWrapperWnd<CTreeCtrl>;
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        if (result != -1) OnCreated();
        return result;
    }
    case WM_ENABLE: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // The boxes are drawn for either the enabled or the disabled state, so a change means
        // filling them again.
        if (m_bVisualManagerStyle) RebuildStateImages();
        return result;
    }
    case TVM_SETIMAGELIST: {
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        // A state list other than m_StateImages marks the tree as having its own, and
        // EnsureStateImages then makes none.
        if (wParam == TVSIL_STATE && reinterpret_cast<HIMAGELIST>(lParam) != m_StateImages.GetSafeHandle())
            m_bCustomStateImages = TRUE;
        return result;
    }
    case WM_NCPAINT:
    case WM_PRINT: {
        // The look's border goes on after the base has painted, or the base would draw over it.
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        if (m_bVisualManagerStyle)
            DrawLookBorderAfter(this, message, wParam, lParam);
        return result;
    }
    case WM_ERASEBKGND:
        if (EraseWithLookColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)))) return TRUE;
        break;
    case WM_MOUSEWHEEL:
        // Scrolling moves the items away from under a tip that was placed at a label.
        if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.Deactivate();
        break;
    case WM_DESTROY:
        if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.DestroyWindow();
        break;
    default:
        if (message == VIVI_ONSETCONTROLVMMODE) {
            m_bVisualManagerStyle = static_cast<BOOL>(wParam);
            ApplyColors();
            return 0;
        }
        // A new look brings its own colours and check boxes, so both are fetched again.
        if (message == VIVI_CHANGEVISUALMANAGER) {
            ApplyColors();
            return 0;
        }
        break;
    }
    return Base::WindowProc(message, wParam, lParam);
}
