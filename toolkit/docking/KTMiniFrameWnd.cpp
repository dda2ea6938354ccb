/*
 * Floats a single control bar in a popup window and looks after its creation, sizing, maximising,
 * rolling up, closing and teardown. The bar is kept as a window handle that GetControlBar resolves
 * again when asked, so a destroyed bar reads as an empty frame. Two process-wide tables run
 * alongside: live frames, kept by OnCreate and OnDestroy, and floating bars by id, updated as bars
 * are added, removed or replaced. Bars enter through AddControlBar and leave through
 * RemoveControlBar, which destroys an emptied frame or posts it a later check. Destroying the
 * window also deletes the object, so no member may be touched afterwards.
 */
#include "toolkit/docking/KTMiniFrameWnd.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr UINT kQuietMove = SWP_NOZORDER | SWP_NOACTIVATE;
constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME;

// Holds handles rather than pointers, so an entry can be tested with IsWindow before use. The
// function-local static is built on first call, which keeps it independent of static
// initialisation order in other translation units.
std::vector<HWND>& FrameList()
{
    static std::vector<HWND> frames;
    return frames;
}

// Keyed by control id, so two floating bars with the same id share one entry and the later
// registration wins.
std::map<UINT, HWND>& FloatingBars()
{
    static std::map<UINT, HWND> bars;
    return bars;
}

}  // namespace

IMPLEMENT_SERIAL(CKTMiniFrameWnd, CWnd, 1)

BEGIN_MESSAGE_MAP(CKTMiniFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCACTIVATE()
    ON_WM_NCHITTEST()
    ON_WM_NCMOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_SIZING()
    ON_WM_MOVING()
    ON_WM_EXITSIZEMOVE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_CHAR()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_WM_SETTINGCHANGE()
    ON_WM_SHOWWINDOW()
    ON_WM_WINDOWPOSCHANGED()
    ON_REGISTERED_MESSAGE(KTMSG_CHECKEMPTYMINIFRAME, OnCheckEmptyState)
    ON_REGISTERED_MESSAGE(VIVI_CHANGEVISUALMANAGER, OnChangeVisualManager)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CKTMiniFrameWnd::CKTMiniFrameWnd() = default;

LRESULT CKTMiniFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // A hidden frame skips the update. Otherwise the message goes to the whole depth of children,
    // but only to windows that have a permanent CWnd object.
    if (IsWindowVisible()) SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, 0, TRUE, TRUE);
    return 0;
}

CKTMiniFrameWnd::~CKTMiniFrameWnd()
{
    // The buttons are owned raw pointers and have to be freed here. The shadow normally goes in
    // OnDestroy already; deleting it again covers an object whose window never reached that
    // handler.
    DeleteCaptionButtons();
    DeleteShadow();
}

// ---- Creation ---------------------------------------------------------------------------------

BOOL CKTMiniFrameWnd::CreateFrame(LPCSTR title, DWORD style, const RECT& rect, CWnd* parent)
{
    return CreateFrameEx(0, title, style, rect, parent);
}

// Works in two modes: with no parent the frame is made without requiring a dock manager, while a
// given parent must be a CFrameWnd with a manager, unless one was already set on this object. The
// owner handle is stored before CreateEx, so handlers that run during creation can already reach
// the owner frame.
BOOL CKTMiniFrameWnd::CreateFrameEx(DWORD exStyle, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent)
{
    auto* frame = dynamic_cast<CFrameWnd*>(parent);
    if (parent != nullptr) {
        if (frame == nullptr) return FALSE;
        if (m_pDockManager == nullptr) m_pDockManager = KTDocking::DockManagerOf(frame);
        if (m_pDockManager == nullptr) return FALSE;
        exStyle |= parent->GetExStyle() & WS_EX_LAYOUTRTL;
        m_hOwnerFrame = parent->GetSafeHwnd();
    }
    // A floating frame is always a popup, never a child.
    style = (style & ~WS_CHILD) | WS_POPUP;
    if (!CWnd::CreateEx(exStyle, KTDocking::WindowClass("DAVIMiniFrame"), title, style, rect, parent, 0))
        return FALSE;
    // Registered only once the window exists, so a failed creation leaves no entry behind in the
    // manager.
    if (m_pDockManager != nullptr) m_pDockManager->AddMiniFrame(this);
    m_dragFrame.Init(this, m_pDockManager);
    return TRUE;
}

int CKTMiniFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    CalcCaptionHeight();
    FrameList().push_back(GetSafeHwnd());
    CreateTooltip();
    return 0;
}

void CKTMiniFrameWnd::OnDestroy()
{
    // A drag still in progress is ended first, while the window and its dock manager can still be
    // reached. The handle is also still valid at this point, which the erase from the frame list
    // below depends on.
    if (m_bCaptured) EndDragMode();
    KillTimer(kDockTimerId);
    KillTimer(kRollUpTimerId);
    if (CKTDockManager* manager = GetDockManager()) manager->RemoveMiniFrame(this);
    auto& frames = FrameList();
    frames.erase(std::remove(frames.begin(), frames.end(), GetSafeHwnd()), frames.end());
    m_dragFrame.EndDrawDragFrame(TRUE);
    DestroyTooltip();
    DeleteShadow();
    CWnd::OnDestroy();
}

void CKTMiniFrameWnd::OnNcDestroy()
{
    if (m_bCaptured) EndDragMode();
    CWnd::OnNcDestroy();
}

CKTDockManager* CKTMiniFrameWnd::GetDockManager() const
{
    // Without a cached manager the owner frame is asked on each call, so the result may be null
    // and callers have to check it.
    if (m_pDockManager != nullptr) return m_pDockManager;
    return KTDocking::DockManagerOf(dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_hOwnerFrame)));
}

const std::vector<HWND>& CKTMiniFrameWnd::AllFrames() { return FrameList(); }

void CKTMiniFrameWnd::RedrawAll(BOOL descendants)
{
    // Iterates over a copy because the redraw is immediate and its handlers could create or
    // destroy frames, which would invalidate iterators into the shared list. The IsWindow test
    // then skips frames that went away during the loop.
    const std::vector<HWND> frames = FrameList();
    for (HWND frame : frames) {
        if (::IsWindow(frame)) CKTGlobalUtils::RedrawWindowTree(frame, kRedrawAll, descendants);
    }
}

LRESULT CKTMiniFrameWnd::OnChangeVisualManager(WPARAM, LPARAM)
{
    // The order matters: the frame leaves the maximised state first, then the caption height is
    // computed for the new look, and the buttons are laid out after that. SWP_FRAMECHANGED then
    // makes Windows recalculate the non-client area although neither size nor position changes.
    RestoreSize();
    CalcCaptionHeight();
    ArrangeCaptionButtons();
    // The new look's shadow, if it wants one.
    DeleteShadow();
    if (IsWindowVisible()) UpdateShadow(FALSE);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(nullptr, nullptr, kRedrawAll);
    return 0;
}

// ---- The held bar --------------------------------------------------------------------------------

CKTBaseControlBar* CKTMiniFrameWnd::GetControlBar() const
{
    // FromHandlePermanent creates no temporary wrapper, so a window without its own CWnd object
    // yields null, as does one that is not a control bar.
    if (m_hHeldBar == nullptr || !::IsWindow(m_hHeldBar)) return nullptr;
    return dynamic_cast<CKTBaseControlBar*>(CWnd::FromHandlePermanent(m_hHeldBar));
}

int CKTMiniFrameWnd::GetVisibleBarCount() const
{
    CKTBaseControlBar* bar = GetControlBar();
    // Tests the bar's own WS_VISIBLE bit instead of IsWindowVisible, so a shown bar still counts
    // while the frame around it is hidden.
    return bar != nullptr && (bar->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0;
}

CKTBaseControlBar* CKTMiniFrameWnd::GetFirstVisibleBar() const
{
    return GetVisibleBarCount() == 1 ? GetControlBar() : nullptr;
}

DWORD CKTMiniFrameWnd::GetDockingMode() const
{
    CKTBaseControlBar* bar = GetControlBar();
    return bar != nullptr ? bar->GetDockingMode() : CKTDockManager::GetDockingMode();
}

BOOL CKTMiniFrameWnd::IsHeldBarResizable() const
{
    CKTBaseControlBar* bar = GetControlBar();
    return bar != nullptr && bar->IsResizable();
}

CString CKTMiniFrameWnd::GetCaptionText() const
{
    CString text;
    if (CKTBaseControlBar* bar = GetControlBar()) bar->GetWindowText(text);
    return text;
}

void CKTMiniFrameWnd::AddRemoveBarFromGlobalList(CKTBaseControlBar* bar, BOOL add)
{
    if (bar == nullptr) return;
    const UINT id = static_cast<UINT>(bar->GetDlgCtrlID());
    // Bars with id -1 cannot be told apart by id, so they are never entered in the map and
    // FindFloatingBarByID cannot return them.
    if (id == static_cast<UINT>(-1)) return;
    auto& bars = FloatingBars();
    if (add) {
        bars[id] = bar->GetSafeHwnd();
    } else {
        auto at = bars.find(id);
        // Erases only an entry that still refers to this bar. If another bar has since registered
        // under the same id, removing the older one leaves the newer entry in place.
        if (at != bars.end() && at->second == bar->GetSafeHwnd()) bars.erase(at);
    }
}

CKTBaseControlBar* CKTMiniFrameWnd::FindFloatingBarByID(UINT id)
{
    auto& bars = FloatingBars();
    auto at = bars.find(id);
    if (at == bars.end() || !::IsWindow(at->second)) return nullptr;
    return dynamic_cast<CKTBaseControlBar*>(CWnd::FromHandlePermanent(at->second));
}

// Matches the exact runtime class; a bar of a derived class is not found. Bars are visited in
// ascending id order and the first match is returned. With searchTabs a tabbed bar is represented
// by its panes alone, so its own class is not compared.
CKTBaseControlBar* CKTMiniFrameWnd::FindFloatingBarByClass(CRuntimeClass* barClass, BOOL searchTabs)
{
    if (barClass == nullptr) return nullptr;
    for (const auto& [id, window] : FloatingBars()) {
        auto* bar = ::IsWindow(window) ? dynamic_cast<CKTBaseControlBar*>(CWnd::FromHandlePermanent(window)) : nullptr;
        if (bar == nullptr) continue;
        if (auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(bar); searchTabs && tabbed != nullptr) {
            std::vector<CKTDockingControlBar*> panes;
            tabbed->GetPaneList(panes);
            for (CKTDockingControlBar* pane : panes) {
                if (pane->GetRuntimeClass() == barClass) return pane;
            }
        } else if (bar->GetRuntimeClass() == barClass) {
            return bar;
        }
    }
    return nullptr;
}

CKTBaseControlBar* CKTMiniFrameWnd::ControlBarFromPoint(CPoint point, int, BOOL onlyVisible) const
{
    CKTBaseControlBar* bar = GetControlBar();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr || (onlyVisible && !bar->IsWindowVisible())) return nullptr;
    CRect rect;
    bar->GetWindowRect(rect);
    return rect.PtInRect(point) ? bar : nullptr;
}

BOOL CKTMiniFrameWnd::CanBeAcceptedBy(const CKTBaseControlBar* bar) const
{
    CKTBaseControlBar* held = GetControlBar();
    return bar != nullptr && held != nullptr && bar->CanAcceptBar(held);
}

void CKTMiniFrameWnd::CalcExpectedDockedRect(CWnd* /*dragged*/, CPoint /*point*/, CRect& rect, BOOL& asTab,
                                             CKTDockingControlBar*& target)
{
    rect.SetRectEmpty();
    asTab = FALSE;
    target = nullptr;
}

void CKTMiniFrameWnd::RemoveNonValidBars()
{
    const CKTBaseControlBar* held = GetControlBar();
    if (held != nullptr && held->GetDlgCtrlID() != -1) return;
    const auto* tabbed = dynamic_cast<const CKTBaseTabbedBar*>(held);
    if (tabbed != nullptr && tabbed->GetTabCount() > 0) return;
    m_hHeldBar = nullptr;
}

BOOL CKTMiniFrameWnd::ReplaceControlBar(CKTBaseControlBar* old, CKTBaseControlBar* replacement)
{
    if (old == nullptr || replacement == nullptr) return FALSE;
    // The old bar is taken off the list before the new one goes on. When both have the same id,
    // the map entry therefore ends up with the replacement's handle.
    AddRemoveBarFromGlobalList(old, FALSE);
    if (m_hHeldBar == old->GetSafeHwnd()) m_hHeldBar = replacement->GetSafeHwnd();
    AddRemoveBarFromGlobalList(replacement, TRUE);
    OnSetRollUpTimer();
    return TRUE;
}

void CKTMiniFrameWnd::ConvertToTabbedDocument()
{
    auto* pane = dynamic_cast<CKTDockingControlBar*>(GetFirstVisibleBar());
    if (pane == nullptr) return;
    // The command may lead to this frame being destroyed, and with it the object. The weak
    // reference is a local, so it can be asked afterwards without touching a member.
    const CWeakWnd self(this);
    pane->OnTabbedDocumentCommand(TRUE);
    if (self.IsAlive()) PostMessage(KTMSG_CHECKEMPTYMINIFRAME);
}

void CKTMiniFrameWnd::AddControlBar(CKTBaseControlBar* bar)
{
    if (bar == nullptr) return;
    m_bHostsToolbar = !bar->IsResizable();
    // Adding the bar already held only refreshes the toolbar flag; title, list entry, buttons and
    // timer stay as they are.
    if (bar->GetSafeHwnd() == m_hHeldBar) return;
    m_hHeldBar = bar->GetSafeHwnd();
    CString text;
    bar->GetWindowText(text);
    SetWindowText(text);
    AddRemoveBarFromGlobalList(bar, TRUE);
    if (bar->CanBeClosed()) SetCaptionButtons(HasQuickCustomizeMenu() ? kMiniFrameClose | kMiniFrameMenu : kMiniFrameClose);
    // Runs after the close-button choice so that it replaces that set. OnSetRollUpTimer comes last
    // because it adds the pin bit to whatever buttons have been chosen by then.
    if (IsMenuBarWithCustomizeButton(bar)) SetCaptionButtons(kMiniFrameMenu);
    OnSetRollUpTimer();
}

void CKTMiniFrameWnd::RemoveControlBar(CKTBaseControlBar* bar, BOOL destroyIfEmpty, BOOL keepEmpty)
{
    m_bKeepEmpty = keepEmpty;
    AddRemoveBarFromGlobalList(bar, FALSE);
    // The bar is told while m_hHeldBar still names it, so GetControlBar continues to return it
    // during the callback. The handle is cleared next, and OnKillRollUpTimer then finds no bar and
    // stops the timer.
    if (bar != nullptr) bar->OnRemoveFromMiniFrame(this);
    if (bar != nullptr && bar->GetSafeHwnd() == m_hHeldBar) m_hHeldBar = nullptr;
    OnKillRollUpTimer();
    if (GetControlBarCount() != 0 || GetSafeHwnd() == nullptr) return;
    // DestroyWindow deletes this object through PostNcDestroy, so nothing may follow it. The
    // posted message instead defers the decision until the queue is processed, and a bar added in
    // the meantime keeps the frame alive.
    if (destroyIfEmpty)
        DestroyWindow();
    else
        PostMessage(KTMSG_CHECKEMPTYMINIFRAME);
}

LRESULT CKTMiniFrameWnd::OnCheckEmptyState(WPARAM, LPARAM)
{
    // Counts again because the message was posted: the frame may have received a bar since. With
    // m_bKeepEmpty the empty frame is only hidden and can be used again.
    if (GetControlBarCount() != 0) return 0;
    if (m_bKeepEmpty)
        ShowWindow(SW_HIDE);
    else
        DestroyWindow();
    return 0;
}

void CKTMiniFrameWnd::AdjustLayout()
{
    CKTBaseControlBar* bar = GetControlBar();
    if (bar == nullptr) return;
    CRect client;
    GetClientRect(client);
    bar->SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTMiniFrameWnd::OnBarRecalcLayout()
{
    // The held bar is notified before SizeToContent asks it for its layout size.
    if (CKTBaseControlBar* bar = GetControlBar()) bar->OnAfterDock(bar, nullptr, kDockNone);
    SizeToContent();
}

void CKTMiniFrameWnd::SizeToContent()
{
    auto* bar = dynamic_cast<CKTControlBar*>(GetControlBar());
    if (bar == nullptr) return;
    const CSize content = bar->CalcFixedLayout(FALSE, TRUE);
    CalcCaptionHeight();
    CRect window;
    GetWindowRect(window);
    CRect client;
    GetClientRect(client);
    // The difference between window and client size is the room taken by caption and borders. For
    // a window of 210 by 50 with a client area of 204 by 26 that is 6 by 24, so content of 200 by
    // 30 gives a window of 206 by 54.
    const CSize frame(window.Width() - client.Width(), window.Height() - client.Height());
    SetWindowPos(nullptr, 0, 0, content.cx + frame.cx, content.cy + frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Sizing ----------------------------------------------------------------------------------------

void CKTMiniFrameWnd::GetMinTrackSize(CSize barMinimum, MINMAXINFO* info) const
{
    CRect border;
    GetBorderSize(border);
    int buttons = 0;
    const CSize button = CKTCaptionButton::CalcSize(const_cast<CKTMiniFrameWnd*>(this));
    for (CKTCaptionButton* each : m_buttons)
        if (!each->m_bHidden) buttons += button.cx;
    // The width must fit the borders plus the wider of the bar's minimum and the visible buttons.
    // With borders of 4 on each side, a bar minimum of 50 and three buttons of 18, that is 8 + 54
    // = 62, unless m_nMinTrackWidth is larger. The height adds caption, bar minimum and borders in
    // the same way.
    info->ptMinTrackSize.x =
        std::max(static_cast<int>(border.left + border.right + std::max(barMinimum.cx, static_cast<LONG>(buttons))),
                 m_nMinTrackWidth);
    info->ptMinTrackSize.y = std::max(
        static_cast<int>(m_nCaptionHeight + barMinimum.cy + border.top + border.bottom), m_nMinTrackHeight);
}

void CKTMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CSize minimum(0, 0);
    if (auto* bar = dynamic_cast<CKTControlBar*>(GetControlBar())) bar->GetMinSize(minimum);
    GetMinTrackSize(minimum, info);
    CWnd::OnGetMinMaxInfo(info);
}

void CKTMiniFrameWnd::OnWindowPosChanging(WINDOWPOS* pos)
{
    // Moving or sizing the frame never activates it, whatever flags the caller passed.
    pos->flags |= SWP_NOACTIVATE;
    // Pure resizes are left alone, and so is a frame whose caption height is still 0, as it is
    // before OnCreate has run CalcCaptionHeight.
    if ((pos->flags & SWP_NOMOVE) == 0 && m_nCaptionHeight > 0) {
        // At least a caption height of the frame stays on the work area.
        CRect window;
        GetWindowRect(window);
        // With SWP_NOSIZE the cx and cy fields carry no meaning, so the current window size stands
        // in for them.
        CRect rect(CPoint(pos->x, pos->y), (pos->flags & SWP_NOSIZE) != 0 ? window.Size() : CSize(pos->cx, pos->cy));
        const CRect margins(m_nCaptionHeight, m_nCaptionHeight, m_nCaptionHeight, m_nCaptionHeight);
        globalUtils.AdjustRectToWorkArea(rect, &margins);
        pos->x = rect.left;
        pos->y = rect.top;
    }
    CWnd::OnWindowPosChanging(pos);
}

void CKTMiniFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (CKTBaseControlBar* bar = GetControlBar()) bar->OnAfterDock(bar, nullptr, kDockNone);
    // The buttons are placed for the new width before the non-client area is painted, otherwise
    // they would be drawn at their old positions.
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
    if (GetControlBar() != nullptr) RedrawWindow(nullptr, nullptr, kRedrawAll);
}

void CKTMiniFrameWnd::MoveBy(CPoint offset)
{
    CRect window;
    GetWindowRect(window);
    window.OffsetRect(offset);
    MoveWindow(window, TRUE);
}

// ---- Maximise, roll-up, close ------------------------------------------------------------------

void CKTMiniFrameWnd::Maximize()
{
    CRect window;
    GetWindowRect(window);
    m_rectMaximizedFrom = window;
    CRect work;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // The monitor is chosen by the window's top-left corner, not by where most of the window lies.
    // If its data cannot be read, the primary monitor's work area is used.
    if (::GetMonitorInfo(::MonitorFromPoint(window.TopLeft(), MONITOR_DEFAULTTONEAREST), &info))
        work = info.rcWork;
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The button's code is itself the maximised state: IsMaximized looks for a button carrying
    // kCaptionRestore. It is switched before the window is resized, so handlers called by
    // SetWindowPos already see the new state.
    if (CKTCaptionButton* button = FindButton(kCaptionMaximize)) button->SetHit(kCaptionRestore);
    SetWindowPos(&CWnd::wndTop, work.left, work.top, work.Width(), work.Height(),
                 SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CKTMiniFrameWnd::RestoreSize()
{
    // An empty rectangle means there is nothing to restore, which makes the call harmless on a
    // frame that was not maximised. The rectangle is copied and cleared before the resize, so a
    // nested call from a size handler returns here.
    if (m_rectMaximizedFrom.IsRectEmpty()) return;
    if (CKTCaptionButton* button = FindButton(kCaptionRestore)) button->SetHit(kCaptionMaximize);
    const CRect rect = m_rectMaximizedFrom;
    m_rectMaximizedFrom.SetRectEmpty();
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CKTMiniFrameWnd::SetRollUpTimer()
{
    SetTimer(kRollUpTimerId, kRollUpPeriod, nullptr);
    SetCaptionButtons(m_dwCaptionButtons | kMiniFramePin);
}

void CKTMiniFrameWnd::KillRollUpTimer()
{
    KillTimer(kRollUpTimerId);
    SetCaptionButtons(m_dwCaptionButtons & ~kMiniFramePin);
}

void CKTMiniFrameWnd::OnSetRollUpTimer()
{
    CKTBaseControlBar* bar = GetControlBar();
    if (bar != nullptr && (bar->GetBarStyle() & kBarAutoRollUp) != 0) SetRollUpTimer();
}

void CKTMiniFrameWnd::OnKillRollUpTimer()
{
    CKTBaseControlBar* bar = GetControlBar();
    // The timer keeps running only while a held bar still asks for automatic roll-up.
    if (bar == nullptr || (bar->GetBarStyle() & kBarAutoRollUp) == 0) KillRollUpTimer();
}

BOOL CKTMiniFrameWnd::IsCursorOnFrame() const
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(window);
    if (!window.PtInRect(cursor)) return FALSE;
    const HWND under = ::WindowFromPoint(cursor);
    // Being inside the rectangle is not enough: the window under the cursor must be the frame or
    // one of its children, so a rolled-up frame covered by another window does not open.
    return under == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), under);
}

BOOL CKTMiniFrameWnd::ShouldRollUp() const
{
    if (m_bPinned) return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(window);
    const int margin = globalUtils.ScaleIntForWindow(2, GetSafeHwnd());
    // The margin keeps the frame from rolling up when the cursor barely leaves it. With an
    // unscaled margin of 2, a frame spanning x from 100 to 300 still counts the cursor at 301 as
    // inside and at 302 as outside.
    window.InflateRect(margin, margin);
    return !window.PtInRect(cursor);
}

// Called on each roll-up timer tick and makes at most one transition. A rolled-up frame opens to
// its stored height when the cursor is on it; an open one collapses when ShouldRollUp agrees.
// Pinning blocks only the collapse, so a pinned frame that is already rolled up can still open.
void CKTMiniFrameWnd::OnCheckRollState()
{
    CKTDockManager* manager = GetDockManager();
    if (manager == nullptr || manager->IsUpdateLocked()) return;
    CRect window;
    GetWindowRect(window);
    if (m_bRolledUp) {
        if (!IsCursorOnFrame()) return;
        SetWindowPos(nullptr, 0, 0, window.Width(), m_nUnrolledHeight, SWP_NOMOVE | kQuietMove);
        m_bRolledUp = FALSE;
        return;
    }
    if (!ShouldRollUp()) return;
    CRect client;
    GetClientRect(client);
    // The full height is saved before the window shrinks, since it cannot be recovered afterwards.
    // Taking the client height away leaves the caption and borders: a window 200 high with a
    // client area of 170 rolls up to 30.
    m_nUnrolledHeight = window.Height();
    m_bRolledUp = TRUE;
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - client.Height(), SWP_NOMOVE | kQuietMove);
}

void CKTMiniFrameWnd::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kDockTimerId:
        if (CKTDockManager* manager = GetDockManager()) manager->OnMoveMiniFrame(this);
        break;
    case kRollUpTimerId: OnCheckRollState(); break;
    default: CWnd::OnTimer(id); break;
    }
}

void CKTMiniFrameWnd::OnContextMenu(CWnd*, CPoint point)
{
    if (m_bCaptured) return;
    ResetCaptionButtons();
    auto* bar = dynamic_cast<CKTControlBar*>(GetFirstVisibleBar());
    // The bar gets the first chance to show a menu of its own, and a nonzero answer ends the
    // handling.
    if (bar == nullptr || bar->ShowPositionMenu(point)) return;
    CRect caption;
    GetCaptionRect(caption);
    CRect window;
    GetWindowRect(window);
    // GetCaptionRect answers in window coordinates while the point is in screen coordinates, so
    // the rectangle is shifted by the window's origin before the test.
    caption.OffsetRect(window.TopLeft());
    CWnd* owner = CWnd::FromHandlePermanent(m_hOwnerFrame);
    if (owner != nullptr && caption.PtInRect(point)) bar->ShowBarsContextMenu(owner, point);
}

void CKTMiniFrameWnd::OnSettingChange(UINT flags, LPCSTR section)
{
    CWnd::OnSettingChange(flags, section);
    CalcCaptionHeight();
    ArrangeCaptionButtons();
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Lets the application veto the close: a nonzero answer to the message keeps the frame open. With
// neither a top-level frame nor an owner to ask, closing is allowed. The bar passed along may be
// null.
BOOL CKTMiniFrameWnd::CanClose()
{
    CWnd* top = KTGetTopLevelFrameRecord();
    if (top == nullptr) top = CWnd::FromHandlePermanent(m_hOwnerFrame);
    if (top == nullptr) return TRUE;
    CKTBaseControlBar* bar = GetControlBar();
    return top->SendMessage(VIVI_ON_PRESS_CLOSE_BUTTON, 0, reinterpret_cast<LPARAM>(bar)) == 0;
}

// Closing hides the frame and its bar and destroys neither, so the bar stays held and the frame
// can be shown again.
void CKTMiniFrameWnd::CloseMiniFrame()
{
    ShowWindow(SW_HIDE);
    if (CKTBaseControlBar* bar = GetControlBar()) bar->ShowWindow(SW_HIDE);
}

void CKTMiniFrameWnd::OnClose()
{
    if (CanClose()) CloseMiniFrame();
}

void CKTMiniFrameWnd::StoreRecentFloatingRect()
{
    // A maximised frame records the rectangle it had before maximising, so the work-area size is
    // never remembered as its floating place. The bar receives a copy, which outlives this frame.
    if (IsMaximized())
        m_rectRecentFloatingRect = m_rectMaximizedFrom;
    else
        GetWindowRect(m_rectRecentFloatingRect);
    if (auto* bar = dynamic_cast<CKTControlBar*>(GetControlBar()))
        bar->RecentDockInfo().m_rectRecentFloatingRect = m_rectRecentFloatingRect;
}

BOOL CKTMiniFrameWnd::OnNcActivate(BOOL)
{
    // The state follows the keyboard focus, not the message's own flag, so the caption looks
    // active while the frame or a child window has the focus. Returning without the base handler
    // keeps Windows from drawing its standard caption.
    SetActive(::GetFocus() == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), ::GetFocus()));
    return TRUE;
}

void CKTMiniFrameWnd::SetActive(BOOL active)
{
    // Repeated calls with the same state stop here, which avoids needless repainting of the
    // caption. On a change the flag is set first, because the painting sent below happens at once.
    if (active == m_bActive) return;
    m_bActive = active;
    if (GetSafeHwnd() != nullptr && GetDockManager() != nullptr) SendMessage(WM_NCPAINT);
    OnActiveStateChanged();
}
