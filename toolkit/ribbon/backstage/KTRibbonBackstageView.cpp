// The backstage view window: its making and placement over the frame, the
// frame's children it hides while it is open, its keys, the wheel, its two
// scroll bars and its self-deletion.
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"

#include <algorithm>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_DYNAMIC(CKTRibbonBackstageView, CKTRibbonPanelMenuBar)

CKTRibbonBackstageView* CKTRibbonBackstageView::s_pOpen = nullptr;

namespace {

constexpr UINT kViewId = 0xFFFF;
// WindowProc tells the two bars apart by window handle, not by these ids.
constexpr int kScrollBarVertId = 1, kScrollBarHorzId = 2;

// The first window up the parent chain that is no child window.
CWnd* TopLevelOf(CWnd* window)
{
    // The walk also stops at a window object without a handle, and the result is then null.
    while (window != nullptr && window->GetSafeHwnd() != nullptr && (window->GetStyle() & WS_CHILD) != 0)
        window = window->GetParent();
    return window != nullptr && window->GetSafeHwnd() != nullptr ? window : nullptr;
}

void RelayoutHost(CWnd* host)
{
    // A host that is no CFrameWnd has no RecalcLayout and is left as it is.
    if (auto* frame = dynamic_cast<CFrameWnd*>(host)) frame->RecalcLayout();
}

}  // namespace

CKTRibbonBackstageView::CKTRibbonBackstageView(CKTRibbonBar* ribbon, CKTRibbonBackstageViewPanel* panel)
    : CKTRibbonPanelMenuBar(panel)
{
    m_pRibbonBar = ribbon;
}

CKTRibbonBackstageView::~CKTRibbonBackstageView()
{
    // The test keeps a view that goes late from wiping the entry of a newer open one.
    if (s_pOpen == this) s_pOpen = nullptr;
}

CKTRibbonBackstageViewPanel* CKTRibbonBackstageView::GetBackstagePanel() const
{
    // Null when the panel is missing or of another type, so callers have to check it.
    return dynamic_cast<CKTRibbonBackstageViewPanel*>(m_pPanel);
}

CWnd* CKTRibbonBackstageView::GetHost() const
{
    return m_pRibbonBar != nullptr && m_pRibbonBar->GetSafeHwnd() != nullptr ? TopLevelOf(m_pRibbonBar) : nullptr;
}

BOOL CKTRibbonBackstageView::GetPlacementRect(CRect& rect) const
{
    CWnd* host = GetHost();
    if (host == nullptr) return FALSE;
    host->GetClientRect(rect);
    CRect bar;
    m_pRibbonBar->GetWindowRect(bar);
    host->ScreenToClient(bar);
    // In client coordinates of the host. Only the top moves: with the ribbon at 0 and a caption 30
    // high, the view starts at 30 and leaves the caption uncovered.
    rect.top = bar.top + m_pRibbonBar->GetRibbonCaptionHeight();
    return TRUE;
}

BOOL CKTRibbonBackstageView::Create()
{
    CWnd* host = GetHost();
    if (host == nullptr || m_pPanel == nullptr) return FALSE;
    // An older view goes first: two never hide the frame's windows from each other.
    if (s_pOpen != nullptr && s_pOpen != this && ::IsWindow(s_pOpen->GetSafeHwnd())) s_pOpen->SendMessage(WM_CLOSE);
    CRect rect;
    GetPlacementRect(rect);
    LPCSTR windowClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                             reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    // WM_CREATE is handled inside this call, so on success the scroll bars already exist and the
    // frame's children are already hidden when it returns.
    if (!CreateBar(windowClass, WS_CHILD | WS_VISIBLE, rect, host, kViewId, 0)) return FALSE;
    // Over the ribbon's lower part (its tabs and category) and the frame's other children.
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Set only now: the view's own creation closes older views, never itself.
    s_pOpen = this;
    // PreTranslateMessage hands keys to the panel only while the focus is on the view itself or
    // nowhere, so the view takes it at once.
    SetFocus();
    return TRUE;
}

BOOL CKTRibbonBackstageView::HideFrameChildren(BOOL hide)
{
    // WM_CREATE calls this with TRUE and WM_DESTROY with FALSE; m_hiddenWindows carries the list
    // from one call to the other.
    CWnd* host = GetHost();
    if (host == nullptr) return FALSE;
    auto* frame = dynamic_cast<CKTFrameWnd*>(host);
    auto* mdiFrame = dynamic_cast<CKTMDIFrameWnd*>(host);
    CKTDockManager* docks = frame != nullptr ? frame->Impl().DockManager()
                                             : (mdiFrame != nullptr ? mdiFrame->Impl().DockManager() : nullptr);
    if (hide) {
        m_hiddenWindows.clear();
        for (HWND child = ::GetWindow(host->GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            // Windows already invisible are not recorded, so a bar that was closed before the view
            // opened stays closed after it.
            if (child == GetSafeHwnd() || child == m_pRibbonBar->GetSafeHwnd() || !::IsWindowVisible(child)) continue;
            m_hiddenWindows.push_back(child);
            // The flag is up only around ShowWindow, whose messages arrive before it returns, so
            // the status bar can tell this hiding from any other. FromHandlePermanent gives null
            // for windows without a lasting CWnd object.
            auto* status = dynamic_cast<CKTRibbonStatusBar*>(CWnd::FromHandlePermanent(child));
            if (status != nullptr) status->m_bBackstageHiding = TRUE;
            ::ShowWindow(child, SW_HIDE);
            if (status != nullptr) status->m_bBackstageHiding = FALSE;
        }
        // The floating panes of the frame go with its children.
        if (docks != nullptr)
            for (CKTMiniFrameWnd* floating : docks->MiniFrames())
                if (floating->GetSafeHwnd() != nullptr && floating->IsWindowVisible()) {
                    m_hiddenWindows.push_back(floating->GetSafeHwnd());
                    floating->ShowWindow(SW_HIDE);
                }
        RelayoutHost(host);
    }
    // The frame knows its open view (a main MDI frame keeps its detached frames out of reach meanwhile).
    if (frame != nullptr) frame->Impl().SetBackstageView(hide ? this : nullptr);
    if (mdiFrame != nullptr) mdiFrame->SetBackstageView(hide ? this : nullptr);
    m_pRibbonBar->OnBackstageShown(hide);
    if (!hide)
        if (CKTBaseRibbonElement* button = m_pRibbonBar->GetApplicationButton()) {
            // The button leaves its dropped-down state before the ribbon is recalculated and
            // redrawn below, so that redraw already shows it released.
            button->SetDroppedDownMenu(nullptr);
            button->m_bIsDroppedDown = FALSE;
        }
    // Nothing moves or resizes here; SWP_FRAMECHANGED makes Windows work out the host's non-client
    // area again.
    host->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_pRibbonBar->RecalcAll();
    m_pRibbonBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    if (!hide) {
        // The windows return after the ribbon has its normal layout back, and the host is laid out
        // once they are visible. Handles destroyed in the meantime are skipped, and
        // SW_SHOWNOACTIVATE keeps a floating pane from taking the activation.
        for (HWND window : m_hiddenWindows)
            if (::IsWindow(window)) ::ShowWindow(window, SW_SHOWNOACTIVATE);
        m_hiddenWindows.clear();
        RelayoutHost(host);
    }
    return TRUE;
}

void CKTRibbonBackstageView::Deactivate()
{
    if (m_pRibbonBar != nullptr) m_pRibbonBar->SuppressKeyTipsOnFocus();
}

BOOL CKTRibbonBackstageView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_ESCAPE) {
            // Closing can delete this object before SendMessage returns, so no member may be
            // touched afterwards.
            SendMessage(WM_CLOSE);
            return TRUE;
        }
        // Keys for a page's own controls stay theirs.
        const HWND focus = ::GetFocus();
        // A key the panel does not take goes on to the base class.
        if ((focus == GetSafeHwnd() || focus == nullptr) && ProcessKey(UINT(msg->wParam))) return TRUE;
    }
    return CKTRibbonPanelMenuBar::PreTranslateMessage(msg);
}

BOOL CKTRibbonBackstageView::ProcessKey(UINT key)
{
    CKTRibbonBackstageViewPanel* panel = GetBackstagePanel();
    return panel != nullptr && panel->OnKey(key);
}

void CKTRibbonBackstageView::LayoutButtons()
{
    CKTRibbonBackstageViewPanel* panel = GetBackstagePanel();
    if (panel == nullptr || GetSafeHwnd() == nullptr) return;
    CClientDC dc(this);
    CFont* font = m_pRibbonBar != nullptr && m_pRibbonBar->GetSafeHwnd() != nullptr ? m_pRibbonBar->GetFont() : nullptr;
    // The panel gets this device context for its layout, so the font has to be selected before
    // Reposition. The toolkit's regular font stands in when the ribbon has no window or no font.
    CFont* old = dc.SelectObject(font != nullptr ? font : &globalUtils.GetRegularFont(GetSafeHwnd()));
    CRect client;
    GetClientRect(&client);
    panel->Reposition(&dc, client);
    dc.SelectObject(old);
}

CSize CKTRibbonBackstageView::CalcSize()
{
    CKTRibbonBackstageViewPanel* panel = GetBackstagePanel();
    if (panel == nullptr) return CKTRibbonPanelMenuBar::CalcSize();
    // The earlier value is restored instead of FALSE, so a nested call does not end the measuring
    // of an outer one.
    const BOOL was = panel->IsMeasuring();
    panel->SetMeasuring(TRUE);
    const CSize size = CKTRibbonPanelMenuBar::CalcSize();
    panel->SetMeasuring(was);
    return size;
}

LRESULT CKTRibbonBackstageView::OnWheel(WPARAM wParam)
{
    if (!m_wndScrollV.GetSafeHwnd() || !m_wndScrollV.IsWindowVisible()) return 0;
    // While a popup menu is open the wheel counts as handled, and the page beneath does not move.
    if (CKTPopupMenu::GetActiveMenu() != nullptr) return TRUE;
    const int delta = short(HIWORD(wParam));
    // The normalized value gives only the number of steps; the direction comes from the raw
    // delta's sign. A result of -3 scrolls three lines, and a 0 from a small delta still scrolls
    // one.
    const int notches = std::max(1, std::abs(CKTGlobalUtils::NormalizeWheelDelta(delta, TRUE)));
    for (int i = 0; i < notches; ++i) OnScroll(SB_VERT, delta < 0 ? SB_LINEDOWN : SB_LINEUP);
    return TRUE;
}

void CKTRibbonBackstageView::OnScroll(int bar, UINT code)
{
    CKTRibbonBackstageViewPanel* panel = GetBackstagePanel();
    CScrollBar& scroll = bar == SB_VERT ? m_wndScrollV : m_wndScrollHorz;
    if (panel == nullptr || scroll.GetSafeHwnd() == nullptr) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    scroll.GetScrollInfo(&info);
    // Too little lies outside the page to be worth scrolling: nMax 600 with nPage 599 leaves 1 and
    // stops here, while nPage 400 leaves 200 and goes on.
    if (info.nMax - int(info.nPage) < 2) return;
    const int line = std::max(1, globalUtils.GetTextHeight(GetSafeHwnd()));
    const int position = ScrollTarget(info, code, line);
    // A negative target means no move. A target equal to the panel's present position also ends
    // below, which saves a layout and a repaint at the ends of the range.
    if (position < 0) return;
    if (bar == SB_VERT) {
        if (position == panel->GetVertScrollPos()) return;
        panel->m_nScrollPos = position;
    } else {
        if (position == panel->GetHorzScrollPos()) return;
        panel->m_nHorzScrollPos = position;
    }
    // The panel's position is stored before this call because the layout depends on it; the thumb
    // and the repaint follow.
    LayoutButtons();
    scroll.SetScrollPos(position, TRUE);
    if (bar == SB_HORZ && m_pRibbonBar != nullptr) m_pRibbonBar->SetBackstageScrollOffset(position);
    Invalidate();
    // Paints at once instead of waiting for an idle queue, so the content keeps up with a dragged
    // thumb.
    UpdateWindow();
}

LRESULT CKTRibbonBackstageView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CKTRibbonPanelMenuBar::WindowProc(message, wParam, lParam);
        // Returning -1 cancels the window, and nothing of the frame has been hidden yet.
        if (result == -1) return -1;
        // Both bars start invisible and without size. The panel receives them before the frame's
        // children are hidden.
        m_wndScrollV.Create(WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollBarVertId);
        m_wndScrollHorz.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 0, 0), this, kScrollBarHorzId);
        if (CKTRibbonBackstageViewPanel* panel = GetBackstagePanel())
            panel->SetScrollBars(&m_wndScrollV, &m_wndScrollHorz);
        HideFrameChildren(TRUE);
        ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
        return 0;
    }
    case WM_DESTROY:
        // Cleared first, so code that runs during the restoring below no longer finds this view
        // through GetOpenView.
        if (s_pOpen == this) s_pOpen = nullptr;
        if (CKTRibbonBackstageViewPanel* panel = GetBackstagePanel()) {
            panel->StopTransition(FALSE);
            // The bars' windows still exist during WM_DESTROY; the panel drops its pointers here
            // because the bars are members of this view and go with it.
            panel->SetScrollBars(nullptr, nullptr);
        }
        HideFrameChildren(FALSE);
        break;
    case WM_ERASEBKGND:
        // Reports the background as erased without painting it, which avoids a flash before the
        // view draws itself.
        return TRUE;
    case WM_MOUSEWHEEL:
        return OnWheel(wParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
        // For a scroll bar control lParam holds its handle; scroll messages from other sources
        // fall through to the base class.
        if (reinterpret_cast<HWND>(lParam) == m_wndScrollV.GetSafeHwnd()) {
            OnScroll(SB_VERT, LOWORD(wParam));
            return 0;
        }
        if (reinterpret_cast<HWND>(lParam) == m_wndScrollHorz.GetSafeHwnd()) {
            OnScroll(SB_HORZ, LOWORD(wParam));
            return 0;
        }
        break;
    case WM_CANCELMODE: {
        const LRESULT result = CKTRibbonPanelMenuBar::WindowProc(message, wParam, lParam);
        if (m_pPanel != nullptr) m_pPanel->ClearHighlight();
        return result;
    }
    default:
        break;
    }
    return CKTRibbonPanelMenuBar::WindowProc(message, wParam, lParam);
}

void CKTRibbonBackstageView::PostNcDestroy()
{
    CKTRibbonPanelMenuBar::PostNcDestroy();
    // The view has to be allocated with new, and no pointer to it may be used once its window is
    // gone.
    delete this;
}
