/*
 * Routes an MDI child's window messages and keeps its tab, taskbar tab, docked bars and content in
 * step with its state. WindowProc offers each message to the non-client handler first, then to the
 * handlers here, and passes what remains to the base class. A child without WS_SYSMENU is treated
 * as tab-managed: it covers the MDI client, while its former rectangle is kept in m_rectNormal.
 * Layout runs through the dock manager first, and the content window then takes the area left
 * over. Creation registers the child and its taskbar tab, and destruction undoes this before the
 * base class sees WM_DESTROY.
 */
#include "toolkit/frames/mdi/KTMDIChildWnd.h"

#include <vector>

#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFormView.h"
#include "platform/afxframe/CSplitterWnd.h"
#include "platform/afxwin/RoutingFrame.h"
#include "platform/user/MdiClient.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/mdi/KTMDIChildHostedPane.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/mdi/KTMainClientAreaWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_DYNCREATE(CKTMDIChildWnd, CMDIChildWnd)

namespace {

constexpr UINT kKeyMessageFirst = WM_KEYDOWN;
constexpr UINT kKeyMessageLast = 0x0109;  // WM_UNICHAR
constexpr UINT kNoMoveNoZ = SWP_NOZORDER | SWP_NOACTIVATE;

// Guards the activation handling against the activations it causes itself.
BOOL g_inChildActivation = FALSE;

}  // namespace

CKTMDIChildWnd::CKTMDIChildWnd() = default;

CKTMDIChildWnd::~CKTMDIChildWnd() = default;

CWnd* CKTMDIChildWnd::MDIClient() const
{
    return GetSafeHwnd() != nullptr ? GetParent() : nullptr;
}

BOOL CKTMDIChildWnd::HasTabGroups() const
{
    return m_pMDIFrame != nullptr && m_pMDIFrame->GetClientArea().IsMDITabbedGroup();
}

BOOL CKTMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The dock manager is tied to the child and its frame implementation before the window exists,
    // so messages sent during creation already find it in place.
    m_dockManager.Create(this);
    m_Impl.SetDockManager(&m_dockManager);
    return CMDIChildWnd::PreCreateWindow(cs);
}

// The window rectangle whose client area covers the MDI client's client area.
CRect CKTMDIChildWnd::CoveringRect() const
{
    CWnd* client = MDIClient();
    if (client == nullptr) return CRect();
    CRect area;
    client->GetClientRect(area);
    CRect window;
    CRect inner;
    GetWindowRect(window);
    GetClientRect(inner);
    ClientToScreen(inner);
    // Each side grows by the child's own border there. For a client of 800 by 600 and borders of
    // 8, with 30 at the top, the result is (-8, -30, 808, 608), which puts the borders outside the
    // visible area.
    area.left -= inner.left - window.left;
    area.top -= inner.top - window.top;
    area.right += window.right - inner.right;
    area.bottom += window.bottom - inner.bottom;
    return area;
}

// ---- messages --------------------------------------------------------------------------------------

LRESULT CKTMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A message answered here never reaches the switch below. A handler that returns FALSE may
    // still have changed its parameters, as the one for WM_NCCALCSIZE does.
    if (LRESULT result = 0; OnNonClientMessage(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_CREATE: return OnCreateChild(reinterpret_cast<LPCREATESTRUCT>(lParam));
    // OnDestroyChild passes WM_DESTROY to the base class itself, at its end, so it must not be
    // passed on here as well. OnSizeChild does the same with WM_SIZE.
    case WM_DESTROY: OnDestroyChild(); return 0;
    case WM_MDIACTIVATE: {
        // Both children of a switch get this message: lParam names the one activated and wParam
        // the one deactivated, so comparing lParam with this window tells which side we are on.
        const BOOL activate = reinterpret_cast<HWND>(lParam) == m_hWnd;
        m_dockManager.OnActivateFrame(activate);
        m_bActive = activate;
        // The dock manager and m_bActive are updated even in a nested activation. Only the tab and
        // taskbar work is skipped, and as the guard is shared by all children, that also holds
        // when the nested activation concerns another child.
        if (g_inChildActivation) return CMDIChildWnd::WindowProc(message, wParam, lParam);
        g_inChildActivation = TRUE;
        const LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        OnMDIActivateChild(activate, reinterpret_cast<HWND>(wParam));
        g_inChildActivation = FALSE;
        return result;
    }
    case WM_SIZE: OnSizeChild(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SIZING: {
        const LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        const auto* rect = reinterpret_cast<const RECT*>(lParam);
        CRect window;
        GetWindowRect(window);
        // The proposed rectangle is compared with the window's present size, so a message that
        // changes nothing starts no layout.
        if (rect != nullptr && (rect->right - rect->left != window.Width() || rect->bottom - rect->top != window.Height()))
            AdjustDockingLayout();
        return result;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (position != nullptr && (position->flags & SWP_FRAMECHANGED) != 0) {
            // Outside tab groups the frame implementation handles the region for the new position.
            // In a group, or without a toolkit frame, the region is removed so that no old outline
            // cuts off the child.
            if (m_pMDIFrame != nullptr && !HasTabGroups()) m_Impl.OnSize(*position);
            else ::SetWindowRgn(m_hWnd, nullptr, TRUE);
        }
        const LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        // A child shown or hidden gets or loses its tab.
        if (position != nullptr && (position->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0) RefreshTabs(FALSE);
        return result;
    }
    // Claiming the background as erased stops the default erase, which would flicker behind the
    // content window.
    case WM_ERASEBKGND: return 1;
    case WM_CLOSE:
        if (m_pMDIFrame != nullptr && m_pMDIFrame->IsDetached()) {
            // The detached frame acts for the main window while the child closes (its prompts).
            CPushRoutingFrame routing(m_pMDIFrame);
            return CMDIChildWnd::WindowProc(message, wParam, lParam);
        }
        break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam itself, so they are masked off before the
        // comparison. A child without a system menu swallows the command, as there is no menu to
        // open.
        if ((wParam & 0xFFF0) == SC_KEYMENU && ((GetStyle() & WS_SYSMENU) == 0 || ::GetSystemMenu(m_hWnd, FALSE) == nullptr))
            return 0;
        break;
    case WM_SETTEXT: {
        // The base class stores the new text first, because OnSetTextChild reads it back from the
        // window.
        const LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        OnSetTextChild();
        return result;
    }
    case WM_SETICON: {
        const LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        RefreshTabs(FALSE);
        // The taskbar tab shows the child's small icon.
        if (wParam == ICON_SMALL) SetTaskbarTabIcon(reinterpret_cast<HICON>(lParam));
        return result;
    }
    case WM_IDLEUPDATECMDUI:
        m_dockManager.BroadcastToMiniFrames(WM_IDLEUPDATECMDUI, wParam, 0);
        break;
    case WM_DPICHANGED_AFTERPARENT: {
        // The child's frame takes its new DPI as a frame does.
        const LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        m_Impl.OnDpiChanged(KTGetGlobalUtils().GetWindowDpi(m_hWnd), CRect());
        return result;
    }
    case WM_STYLECHANGED: {
        m_Impl.OnStyleChanged(static_cast<int>(wParam), reinterpret_cast<const STYLESTRUCT*>(lParam));
        const LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        OnStyleChangedChild(static_cast<int>(wParam), reinterpret_cast<const STYLESTRUCT*>(lParam));
        return result;
    }
    default: break;
    }
    if (message == VIVI_CHANGEVISUALMANAGER) {
        OnChangeVisualManagerChild(wParam, lParam);
        return 0;
    }
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

BOOL CKTMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    // A parent given by the caller wins. The detached frame is used only when none was given, and
    // only while its window still exists.
    if (m_bOpenInActiveDetachedFrame && parent == nullptr) {
        if (const HWND detached = CKTMDIFrameWnd::GetActiveDetachedFrame(); ::IsWindow(detached))
            parent = CWnd::FromHandlePermanent(detached);
    }
    return CMDIChildWnd::LoadFrame(resourceId, style, parent, context);
}

int CKTMDIChildWnd::OnCreateChild(LPCREATESTRUCT cs)
{
    m_pMDIFrame = dynamic_cast<CKTMDIFrameWnd*>(GetMDIFrame());
    // The creation styles are recorded because the window's style can change later; the non-client
    // size calculation still needs to know whether there was a caption.
    m_Impl.m_bHadBorder = (cs->style & WS_BORDER) != 0;
    m_Impl.m_bHadCaption = (cs->style & WS_CAPTION) != 0;
    if ((cs->style & WS_SYSMENU) == 0) {
        CWnd* client = MDIClient();
        // Redrawing is held back on the MDI client so that the child does not show at its creation
        // size before it is moved over the whole client.
        client->SendMessage(WM_SETREDRAW, FALSE);
        // The rectangle asked for at creation is kept, so the child has a size to return to if it
        // later regains its system menu.
        m_rectNormal.SetRect(cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy);
        if (!HasTabGroups()) {
            const CRect covering = CoveringRect();
            SetWindowPos(nullptr, covering.left, covering.top, covering.Width(), covering.Height(), kNoMoveNoZ);
        }
        client->SendMessage(WM_SETREDRAW, TRUE);
    }
    // A failed base creation returns before the child is registered, so the frame list and the
    // taskbar never hold a child that was not made.
    if (CMDIChildWnd::OnCreate(cs) == -1) return -1;
    if (m_pMDIFrame != nullptr && m_pMDIFrame->DockManager().IsPrintPreviewMode()) m_pMDIFrame->SendMessage(WM_CLOSE);
    CKTFrameImpl::RegisterFrame(this);
    // This is posted, so the look is applied after creation has finished.
    PostMessage(VIVI_CHANGEVISUALMANAGER);
    // The tab comes first: InvalidateTaskbarPreview does nothing until the proxy window exists.
    RegisterTaskbarTab();
    InvalidateTaskbarPreview();
    return 0;
}

void CKTMDIChildWnd::CloseFrameBackstage(CKTMDIFrameWnd* frame)
{
    // The argument asks for a delayed close. While the child is being destroyed it is FALSE, so
    // the backstage view closes at once and not after the child has gone.
    if (frame != nullptr) frame->CloseBackstage(!m_bDestroying);
}

void CKTMDIChildWnd::OnDestroyChild()
{
    // The flag is set first because CloseFrameBackstage reads it further down.
    m_bDestroying = TRUE;
    UnregisterTaskbarTab(TRUE);
    if (m_pMDIFrame != nullptr) {
        if (CKTMDIChildWnd* preview = m_pMDIFrame->m_pChildInPrintPreview) {
            // The field is cleared before the message is sent, because ending the preview runs
            // OnSetPreviewMode, which writes the same field. The child in preview need not be this
            // one.
            m_pMDIFrame->m_pChildInPrintPreview = nullptr;
            preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        }
        if (m_pMDIFrame->DockManager().IsPrintPreviewMode()) m_pMDIFrame->SendMessage(WM_CLOSE);
        if (m_pMDIFrame->Impl().GetBackstageView() != nullptr) CloseFrameBackstage(m_pMDIFrame);
    }
    // The pane is looked up among the live child windows before the field is cleared. It must go
    // back to the frame's dock manager before the loop below, which destroys every window still
    // parented here; when the frame itself is closing, the pane is left to that loop.
    CKTDockingControlBar* pane = KTLiveHostedPane(*this, m_pHostedPane);
    m_pHostedPane = nullptr;
    if (pane != nullptr && ::IsWindow(pane->GetSafeHwnd()) && pane->GetParent() == this && m_pMDIFrame != nullptr &&
        !m_pMDIFrame->IsClosing())
        pane->ReturnFromTabbedDocument(&m_pMDIFrame->DockManager());
    CKTFrameImpl::UnregisterFrame(this);
    // The loop runs over a copy, since destroying a mini frame may change the dock manager's list.
    for (CKTMiniFrameWnd* frame : std::vector<CKTMiniFrameWnd*>(m_dockManager.MiniFrames()))
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    // The handles are collected first, as destroying a window breaks the sibling chain being
    // walked. Each is checked again before use, because destroying one window can take others with
    // it or move them to a new parent.
    std::vector<HWND> children;
    for (HWND w = ::GetWindow(m_hWnd, GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) children.push_back(w);
    for (HWND w : children)
        if (::IsWindow(w) && ::GetParent(w) == m_hWnd) ::DestroyWindow(w);
    // The client area drops its references while this object is still whole; the base class gets
    // WM_DESTROY only after that.
    if (m_pMDIFrame != nullptr) m_pMDIFrame->GetClientArea().ForgetChild(this);
    m_pTabGroup = nullptr;
    CMDIChildWnd::WindowProc(WM_DESTROY, 0, 0);
    m_bDestroying = FALSE;
}

void CKTMDIChildWnd::OnMDIActivateChild(BOOL activate, HWND deactivated)
{
    if (activate && m_pMDIFrame != nullptr) m_pMDIFrame->GetClientArea().ActivateTabOfChild(m_hWnd);
    if (CanUseTaskbarTab() && m_tabProxy.GetSafeHwnd() != nullptr) {
        InvalidateTaskbarPreview();
        // Both previews are refreshed, the new child's and the old one's. The lookup gives null
        // when the deactivated window is absent or of another class.
        auto* previous = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(deactivated));
        if (previous != nullptr && previous != this) previous->InvalidateTaskbarPreview();
        if (activate) SetTaskbarTabActive();
    } else {
        // Without a tab of its own the frame's thumbnail shows the whole frame.
        SetTaskbarThumbnailClip(CRect(0, 0, 0, 0));
    }
    // A child in print preview leaves it when it loses activation. The command is posted so that
    // the switch can finish first.
    if (!activate && m_dockManager.IsPrintPreviewMode()) PostMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    // A child activated in the detached frame the user works in tells the main frame.
    if (activate && m_pMDIFrame != nullptr && CKTMDIFrameWnd::GetCurrentDetachedFrame() == m_pMDIFrame) {
        CKTMDIFrameWnd* main = CKTMDIFrameWnd::GetMainMDIFrame();
        if (main != nullptr && main != m_pMDIFrame)
            main->PostMessage(VIVI_ON_ACTIVATE_MDI_TEAR_OFF_FRAME, 1, reinterpret_cast<LPARAM>(m_pMDIFrame));
    }
}

void CKTMDIChildWnd::OnSizeChild(UINT type, int cx, int cy)
{
    if (m_bTabRemoved) return;
    InvalidateTaskbarPreview();
    m_bIsMinimized = type == SIZE_MINIMIZED;
    UpdateRegionForSize();
    // A plain resize adjusts the docked bars. Entering or leaving the maximised state takes the
    // other branch and does a full layout: maximising sets m_bWasMaximized, the restore that
    // follows lays out and clears it, and the next resize comes back here. Minimising does no
    // layout in either case.
    if (!m_bIsMinimized && type != SIZE_MAXIMIZED && !m_bWasMaximized) {
        CMDIChildWnd::WindowProc(WM_SIZE, type, MAKELPARAM(cx, cy));
        // A tab group may shrink a child to nothing in one direction; the docked bars then keep
        // the layout they had.
        if (!(HasTabGroups() && (cx == 0 || cy == 0))) AdjustDockingLayout();
    } else {
        CMDIChildWnd::WindowProc(WM_SIZE, type, MAKELPARAM(cx, cy));
        if (type == SIZE_MAXIMIZED || (type == SIZE_RESTORED && m_bWasMaximized)) RecalcLayout();
        m_bWasMaximized = type == SIZE_MAXIMIZED;
    }
    m_Impl.UpdateCaptionButtons();
}

void CKTMDIChildWnd::OnStyleChangedChild(int kind, const STYLESTRUCT* styles)
{
    if (kind != GWL_STYLE || styles == nullptr) return;
    // The exclusive or leaves just the bits that differ, so style changes that do not touch
    // WS_SYSMENU end here.
    const DWORD changed = styles->styleOld ^ styles->styleNew;
    if ((changed & WS_SYSMENU) == 0) return;
    CWnd* client = MDIClient();
    if (client == nullptr) return;
    // Only a tab-managed child has a taskbar tab of its own.
    if ((styles->styleNew & WS_SYSMENU) == 0)
        RegisterTaskbarTab();
    else
        UnregisterTaskbarTab(TRUE);
    if ((styles->styleNew & WS_SYSMENU) == 0) {
        // Tab-managed from now on: the rectangle it had is kept for later.
        if ((styles->styleOld & (WS_MINIMIZE | WS_MAXIMIZE)) == 0) {
            // A minimised or maximised rectangle is not worth returning to, so the earlier one
            // stays. The stored rectangle is in the MDI client's coordinates, which is what
            // SetWindowPos expects for a child.
            GetWindowRect(m_rectNormal);
            client->ScreenToClient(m_rectNormal);
        }
        // The edge is removed before CoveringRect measures the client, because the client area
        // grows when the edge goes.
        if ((client->GetExStyle() & WS_EX_CLIENTEDGE) != 0) client->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        if (HasTabGroups()) return;
        const CRect covering = CoveringRect();
        if (!covering.IsRectNull())
            SetWindowPos(nullptr, covering.left, covering.top, covering.Width(), covering.Height(), kNoMoveNoZ);
        return;
    }
    // Inside a tab group the group places the child, so the stored rectangle is not applied.
    if (HasTabGroups()) return;
    if ((client->GetExStyle() & WS_EX_CLIENTEDGE) == 0) client->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    if (!m_rectNormal.IsRectNull())
        SetWindowPos(nullptr, m_rectNormal.left, m_rectNormal.top, m_rectNormal.Width(), m_rectNormal.Height(),
                     kNoMoveNoZ);
}

void CKTMDIChildWnd::RefreshTabs(BOOL activate)
{
    // The client area's window is checked because children can send text and icon changes before
    // it has been created.
    if (m_pMDIFrame != nullptr && m_pMDIFrame->GetClientArea().GetSafeHwnd() != nullptr)
        m_pMDIFrame->GetClientArea().UpdateTabs(activate);
}

void CKTMDIChildWnd::OnSetTextChild()
{
    RefreshTabs(TRUE);
    m_Impl.OnSetText();
    // The taskbar tab's title is the child's.
    if (m_tabProxy.GetSafeHwnd() != nullptr) {
        CString text;
        GetWindowText(text);
        m_tabProxy.SetWindowText(text);
    }
}

// ---- overrides -------------------------------------------------------------------------------------

void CKTMDIChildWnd::ActivateFrame(int showCommand)
{
    if (!CKTMainClientAreaWnd::s_noRedrawLock && GetParent() != nullptr) {
        CWnd* parent = GetParent();
        parent->SendMessage(WM_SETREDRAW, FALSE);
        CMDIChildWnd::ActivateFrame(showCommand);
        parent->SendMessage(WM_SETREDRAW, TRUE);
        // Turning redrawing back on repaints nothing by itself, so the whole MDI client is redrawn
        // explicitly once the activation is complete.
        parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return;
    }
    // A tab-managed child shows maximised, inside a tab group normal.
    if (IsTabManaged()) showCommand = HasTabGroups() ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED;
    CMDIChildWnd::ActivateFrame(showCommand);
}

void CKTMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CString before;
    GetWindowText(before);
    CMDIChildWnd::OnUpdateFrameTitle(addToTitle);
    CString after;
    GetWindowText(after);
    // Title updates can arrive without any change, so the caption is repainted only when the text
    // differs.
    if (before != after) RepaintCaption();
    RefreshTabs(FALSE);
}

// A child that is not zoomed paints its own caption; a zoomed one's title
// shows in a ribbon that draws the frame's caption (outside tab groups).
void CKTMDIChildWnd::RepaintCaption()
{
    if (!IsZoomed()) {
        if (CKTVisualManager::Current()->IsFrameCaptionOwnerDrawn(this)) SendMessage(WM_NCPAINT);
        return;
    }
    CKTRibbonBar* ribbon = m_pMDIFrame != nullptr && !HasTabGroups() ? m_pMDIFrame->GetRibbonBar() : nullptr;
    if (ribbon != nullptr && ribbon->GetSafeHwnd() != nullptr && ribbon->IsWindowVisible() && ribbon->IsReplaceFrameCaption())
        ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTMDIChildWnd::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state)
{
    // The frame must know the child in preview, because a child being destroyed uses this field to
    // end the preview first.
    if (m_pMDIFrame != nullptr) m_pMDIFrame->m_pChildInPrintPreview = preview ? this : nullptr;
    m_dockManager.SetPrintPreviewMode(preview);
    CMDIChildWnd::OnSetPreviewMode(preview, state);
    // The bars and content are arranged after the base class has switched views, so they are laid
    // out for the mode now in force.
    AdjustDockingLayout();
    RecalcLayout();
}

BOOL CKTMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CKTMDIFrameWnd* current = CKTMDIFrameWnd::GetCurrentDetachedFrame();
    // The detached frame the user works in gets the command first, unless it is this child's own
    // frame. If it handles the command, the child's own routing is not tried.
    if (current != nullptr && current != m_pMDIFrame && current->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CKTMDIChildWnd::PreTranslateMessage(MSG* msg)
{
    // While a popup menu is open, keys are kept from the base class, whose accelerators could
    // otherwise take them. Returning FALSE lets the message be dispatched as usual.
    if (m_pMDIFrame != nullptr && msg->message >= kKeyMessageFirst && msg->message <= kKeyMessageLast &&
        CKTPopupMenu::GetActiveMenu() != nullptr)
        return FALSE;
    // Escape during a tab drag, when the tab group holds the mouse capture, cancels the drag. The
    // key is not consumed and goes on through the rest of the method.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && m_pTabGroup != nullptr &&
        ::GetCapture() == m_pTabGroup->GetSafeHwnd())
        m_pTabGroup->PostMessage(WM_CANCELMODE);
    if (msg->message == WM_NCLBUTTONDOWN || msg->message == WM_NCLBUTTONUP) {
        // The coordinates are read as signed values, because a monitor to the left of or above the
        // primary one has negative screen positions.
        const CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        if (m_Impl.OnNcButton(point, msg->message == WM_NCLBUTTONUP)) return TRUE;
    }
    return CMDIChildWnd::PreTranslateMessage(msg);
}

void CKTMDIChildWnd::RecalcLayout(BOOL)
{
    // The layout pass receives the content placement as a callback, so content is positioned by
    // the same code as in AdjustDockingLayout.
    KTFrameForward::RunLayoutPass(m_bInRecalcLayout, m_bIsMinimized, m_dockManager, [this] { AdjustClientArea(); });
}

void CKTMDIChildWnd::AdjustDockingLayout(HDWP batch)
{
    // Size messages caused by a running layout pass end here, so the pass does not start another
    // one inside itself.
    if (m_bInRecalcLayout) return;
    m_dockManager.AdjustDockingLayout(batch);
    AdjustClientArea();
}

CWnd* CKTMDIChildWnd::GetContentWindow()
{
    CWnd* content = nullptr;
    // A hosted pane that is visible takes precedence over the view. A pane that is hidden or has
    // gone falls back to the first pane's window, and the result is null when neither has one.
    CKTDockingControlBar* hosted = KTLiveHostedPane(*this, m_pHostedPane);
    if (hosted != nullptr && hosted->IsWindowVisible())
        content = hosted;
    else
        content = GetDlgItem(AFX_IDW_PANE_FIRST);
    return content != nullptr && content->GetSafeHwnd() != nullptr ? content : nullptr;
}

void CKTMDIChildWnd::AdjustClientArea()
{
    CWnd* content = GetContentWindow();
    if (content == nullptr) return;
    DWORD add = WS_CLIPSIBLINGS;
    // Splitters and form views get sibling clipping only; other content also stops painting over
    // its own child windows.
    if (!content->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) && !content->IsKindOf(RUNTIME_CLASS(CFormView))) add |= WS_CLIPCHILDREN;
    content->ModifyStyle(0, add);
    CRect rect;
    m_dockManager.GetClientAreaBounds(rect);
    // When the dock manager gives no bounds, the content gets the whole client area.
    if (rect.IsRectEmpty()) GetClientRect(rect);
    rect.DeflateRect(m_rectBorder.left, m_rectBorder.top, m_rectBorder.right, m_rectBorder.bottom);
    // The content goes to the bottom of the Z order, which keeps the docked bars above it where
    // they meet.
    content->SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
}

// ---- tabs, titles and documents -------------------------------------------------------------------

CString CKTMDIChildWnd::GetTabLabel() const
{
    CString text;
    GetWindowText(text);
    return text;
}

HICON CKTMDIChildWnd::GetFrameIcon() const
{
    // The window's own small icon is tried first and the class icon second; both can be missing,
    // which gives null. The icon still belongs to the window or its class, so the caller must not
    // destroy it.
    HICON icon = reinterpret_cast<HICON>(const_cast<CKTMDIChildWnd*>(this)->SendMessage(WM_GETICON, ICON_SMALL, 0));
    if (icon == nullptr) icon = reinterpret_cast<HICON>(::GetClassLongPtrA(m_hWnd, GCLP_HICONSM));
    return icon;
}

LPCSTR CKTMDIChildWnd::GetDocumentName(CObject**)
{
    CDocument* document = GetActiveDocument();
    // The pointer leads into the document's own path string, so a caller that needs it for longer
    // must copy it. Without a document the result is null.
    return document != nullptr ? static_cast<LPCSTR>(document->GetPathName()) : nullptr;
}

void CKTMDIChildWnd::GetDocumentInfo(CString& title, CString& path, HICON& icon, int& flags)
{
    GetWindowText(title);
    path.Empty();
    if (CDocument* document = GetActiveDocument()) {
        path = document->GetPathName();
        // The later of the two separators counts: in "C:\docs\a.txt" it is at 7, so the name
        // starts at 8 and is "a.txt". Without a separator the result is -1 and the whole path is
        // the name. An unsaved document has an empty path and keeps the window text as its title.
        const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
        const CString name = path.Mid(slash + 1);
        if (!name.IsEmpty()) title = name;
    }
    icon = GetFrameIcon();
    flags = 0;
}

CString CKTMDIChildWnd::GetTaskbarTabText() const
{
    CString text;
    GetWindowText(text);
    // For a child "Report" in a frame "Editor", the text is "Report" without FWS_ADDTOTITLE,
    // "Report - Editor" when FWS_PREFIXTITLE is also set, and "Editor - Report" otherwise.
    if (m_pMDIFrame == nullptr || (m_pMDIFrame->GetStyle() & FWS_ADDTOTITLE) == 0) return text;
    const CString frameTitle = m_pMDIFrame->GetTitle();
    if ((m_pMDIFrame->GetStyle() & FWS_PREFIXTITLE) != 0) return text + " - " + frameTitle;
    return frameTitle + " - " + text;
}

CKTBaseTabImpl* CKTMDIChildWnd::GetTabHost() const
{
    const HWND self = m_hWnd;
    auto holds = [self](CKTBaseTabImpl* tabs) {
        for (int i = 0; tabs != nullptr && i < tabs->GetTabsNum(); ++i)
            if (tabs->GetTabWnd(i) != nullptr && tabs->GetTabWnd(i)->GetSafeHwnd() == self) return TRUE;
        return FALSE;
    };
    // The hosts are tried in order: the child's tab group, the tabs in the ribbon caption, then
    // the classic tab window. Each must be showing and must really hold this child, so a stale
    // group pointer to a hidden group is passed over.
    if (m_pTabGroup != nullptr && m_pTabGroup->IsWindowVisible() && holds(m_pTabGroup)) return m_pTabGroup;
    if (m_pMDIFrame == nullptr) return nullptr;
    CKTMainClientAreaWnd& area = m_pMDIFrame->GetClientArea();
    CKTRibbonCaptionMDITabs* caption = area.GetCaptionTabs();
    if (caption != nullptr && !caption->GetRect().IsRectEmpty() && holds(caption)) return caption;
    CKTTabWnd& classic = area.ClassicTabWnd();
    if (classic.GetSafeHwnd() != nullptr && classic.IsWindowVisible() && holds(&classic)) return &classic;
    return nullptr;
}

BOOL CKTMDIChildWnd::IsTabHighlighted() const
{
    auto* host = dynamic_cast<CKTTabWnd*>(GetTabHost());
    const int tab = host != nullptr ? host->GetTabFromHwnd(m_hWnd) : -1;
    // With no host, or one that is not a CKTTabWnd, the index stays -1 and the answer is FALSE
    // before the host is used.
    return tab >= 0 && host->IsTabBlinking(tab);
}

void CKTMDIChildWnd::HighlightTab(UINT interval)
{
    auto* host = dynamic_cast<CKTTabWnd*>(GetTabHost());
    if (m_pMDIFrame == nullptr || m_pMDIFrame->m_MDITabImages.GetCount() == 0 || host == nullptr) return;
    // An interval of 0 keeps the last one set. Nothing is highlighted at all unless the frame has
    // tab images.
    if (interval != 0) m_nTabHighlightInterval = interval;
    host->SetTabHighlightInterval(m_nTabHighlightInterval);
    host->StartTabHighlight(host->GetTabFromHwnd(m_hWnd), TRUE);
}

// ---- the dock manager's family ----------------------------------------------------------------------

BOOL CKTMDIChildWnd::RegisterBar(CKTBaseControlBar* bar, BOOL tail) { return m_dockManager.RegisterBar(bar, tail); }

void CKTMDIChildWnd::RemoveBar(CKTBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL autoHide,
                               CKTBaseControlBar* replacement)
{
    m_dockManager.RemoveBar(bar, destroy, adjustLayout, autoHide, replacement);
}

// Bars of a child never float.
void CKTMDIChildWnd::DockBarAt(CKTControlBar* bar, UINT alignment)
{
    if (bar == nullptr) return;
    // The floating style is removed before the test below, so a bar that could only float is
    // registered without being given a docked position.
    if (bar->CanFloat()) bar->SetControlBarStyle(bar->GetControlBarStyle() & ~kBarCanFloat);
    if (!bar->CanBeDocked(nullptr) && !bar->CanFloat()) {
        RegisterBar(bar, TRUE);
        return;
    }
    bar->EnableDocking(kBarAlignAny);
    m_dockManager.DockBarAt(bar, alignment, nullptr);
}

void CKTMDIChildWnd::HostPane(CKTDockingControlBar* pane)
{
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr) return;
    m_pHostedPane = pane;
    pane->BecomeTabbedDocument(this, m_pMDIFrame != nullptr ? &m_pMDIFrame->DockManager() : nullptr);
    // The content is placed last, because GetContentWindow finds the pane only once it is among
    // this child's windows.
    AdjustClientArea();
}
