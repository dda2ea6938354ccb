// Detached frames: MDI children torn out of their frame into top-level MDI
// frames of their own and moved back, the options a detached frame takes
// from the main frame, the activation bookkeeping that lets commands and
// menus follow the detached frame the user works in, and the guard that
// swallows commands while children move between frames.
#include <vector>

#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/afxwin/RoutingFrame.h"
#include "platform/user/Accelerator.h"
#include "toolkit/core/KTWindowClass.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonFrameCaptionBar.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

// CreateDetachedFrame and AttachChildFrom both take a child out of its client area, give it
// another MDI client as parent and then see to the frame it left; when no new frame comes up, the
// child returns to its old tab group. Activation runs beside this: OnNcActivateDetached and
// NoteActivation record window handles in two statics, and GetCurrentDetachedFrame,
// RouteToDetachedFrame and ActiveDetachedTemplateMenu read them to pick the target. The handles
// may outlive their windows, so they are resolved through LiveMDIFrame at each use. Frames talk to
// each other by the registered messages, which OnDetachedFrameMessage dispatches.
KTRegisteredMessage VIVI_ON_ACTIVATE_MDI_TEAR_OFF_FRAME{"VIVI_ON_ACTIVATE_MDI_TEAR_OFF_FRAME"};
KTRegisteredMessage VIVI_POST_ACTIVATE_MDI_TEAR_OFF_FRAME{"VIVI_POST_ACTIVATE_MDI_TEAR_OFF_FRAME"};
KTRegisteredMessage VIVI_REACTIVATE_DETACHED_FRAME{"VIVI_REACTIVATE_DETACHED_FRAME"};
KTRegisteredMessage VIVI_RESET_DETACHED_FRAME{"VIVI_RESET_DETACHED_FRAME"};
KTRegisteredMessage VIVI_SYNC_FRAME_OPTIONS{"VIVI_SYNC_FRAME_OPTIONS"};

// Set while the main frame was activated from a detached frame for its bars or by a system key. It
// wins over s_hActiveDetachedFrame, which is already null by the time the main frame is active.
HWND CKTMDIFrameWnd::s_hSavedWindow = nullptr;
// The detached frame activated last. Deactivation leaves it set; activating a frame that is not
// detached clears it.
HWND CKTMDIFrameWnd::s_hActiveDetachedFrame = nullptr;
int CKTMDIFrameWnd::s_nMovingChildren = 0;
// The frame this code last put into the toolkit's top-level frame record. It is a plain pointer,
// so ForgetRecordedFrame has to run before that frame is deleted.
CKTMDIFrameWnd* CKTMDIFrameWnd::s_pRecordedFrame = nullptr;

namespace {

constexpr DWORD kDetachedFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | FWS_ADDTOTITLE;

// Turns a stored or received handle into a frame, or null when the window is gone or is not a
// toolkit MDI frame. The permanent map is used so that no temporary wrapper is made, which would
// fail the cast anyway.
CKTMDIFrameWnd* LiveMDIFrame(HWND window)
{
    if (window == nullptr || !::IsWindow(window)) return nullptr;
    return dynamic_cast<CKTMDIFrameWnd*>(CWnd::FromHandlePermanent(window));
}

// Sets the moving-children flag for a scope and restores it on every way out.
class MovingChildren {
public:
    // The old value is saved rather than assumed to be 0, so scopes can nest: an inner scope saves
    // 1 and puts 1 back, and only the outer one returns the flag to 0.
    explicit MovingChildren(int& flag) : m_flag(flag), m_saved(flag) { m_flag = 1; }
    ~MovingChildren() { m_flag = m_saved; }
    MovingChildren(const MovingChildren&) = delete;
    MovingChildren& operator=(const MovingChildren&) = delete;

private:
    int& m_flag;
    int m_saved;
};

// The work area of the monitor nearest the rectangle.
CRect WorkAreaNear(const CRect& rect)
{
    MONITORINFO info{};
    // GetMonitorInfo fails unless the structure's size is filled in first; on failure the primary
    // monitor's work area is used.
    info.cbSize = sizeof(info);
    CRect area;
    if (::GetMonitorInfoA(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info))
        area = info.rcWork;
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace

// Falls back to the main window itself when it has no top-level frame. The result is null when the
// main window is no toolkit MDI frame or has no window yet, so callers test for null, and also for
// themselves where they would otherwise act on or send to their own frame.
CKTMDIFrameWnd* CKTMDIFrameWnd::GetMainMDIFrame()
{
    // The application's own main window, not a frame acting for it for the moment.
    CWinThread* thread = AfxGetThread();
    CWnd* main = thread != nullptr ? thread->GetMainWnd() : nullptr;
    CFrameWnd* top = main != nullptr ? main->GetTopLevelFrame() : nullptr;
    if (top == nullptr) top = dynamic_cast<CFrameWnd*>(main);
    auto* frame = dynamic_cast<CKTMDIFrameWnd*>(top);
    return frame != nullptr && frame->GetSafeHwnd() != nullptr ? frame : nullptr;
}

// The saved window comes first: after a click on the main frame's toolbar the active record is
// empty, but the command still belongs to the detached frame the user came from.
CKTMDIFrameWnd* CKTMDIFrameWnd::GetCurrentDetachedFrame()
{
    if (CKTMDIFrameWnd* saved = LiveMDIFrame(s_hSavedWindow)) return saved;
    return LiveMDIFrame(s_hActiveDetachedFrame);
}

BOOL CKTMDIFrameWnd::HasTabsToDetach()
{
    return m_wndClientArea.IsMDITabbedGroup() || m_wndClientArea.GetCaptionTabs() != nullptr;
}

// The first half of every move, undone by PutBackChild or completed by MoveChildInto. Both
// register the taskbar tab again, so a path that ends without either leaves the child without one.
void CKTMDIFrameWnd::TakeOutChild(CKTMDIChildWnd& child)
{
    m_wndClientArea.TakeOutChild(child);
    child.UnregisterTaskbarTab(FALSE);
    child.SetTabRemoved(FALSE);
}

// ---- tearing off and moving children ------------------------------------------------------------

CRect CKTMDIFrameWnd::PlaceDetachedRect(CRect rect) const
{
    const CRect work = WorkAreaNear(rect);
    const int caption = globalUtils.GetSystemMetricsForWindow(m_hWnd, SM_CYCAPTION);
    if (rect.top < work.top)
        rect.OffsetRect(0, work.top - rect.top);
    else if (work.bottom - caption < rect.top)
        rect.OffsetRect(0, -caption);
    return rect;
}

// The caller owns the result. An object of the configured class that is not a toolkit MDI frame is
// deleted and null returned, which CreateDetachedFrame treats like a window that could not be
// created.
CKTMDIFrameWnd* CKTMDIFrameWnd::NewDetachedFrameObject() const
{
    if (m_pDetachedFrameClass == nullptr) return new CKTMDIFrameWnd;
    CObject* object = m_pDetachedFrameClass->CreateObject();
    auto* frame = dynamic_cast<CKTMDIFrameWnd*>(object);
    if (frame == nullptr) delete object;
    return frame;
}

// Returns the new frame, or null with the child back in its tab group. The child may be null or
// have no window, in which case a frame without a child is made. The order matters: take out,
// create, reparent, copy the options, show, then tidy the frame that was left.
CKTMDIFrameWnd* CKTMDIFrameWnd::CreateDetachedFrame(CKTMDIChildWnd* child, CRect rect)
{
    MovingChildren moving(s_nMovingChildren);
    if (!HasTabsToDetach()) return nullptr;
    rect = PlaceDetachedRect(rect);
    CCreateContext context;
    context.m_pCurrentFrame = this;
    // A child object without a window has no tab to take out and nothing to reparent, so every
    // child step below depends on this flag.
    const BOOL withChild = child != nullptr && child->GetSafeHwnd() != nullptr;
    BOOL highlighted = FALSE;
    CKTTabWnd* group = nullptr;
    // Document, view, highlight and tab group are read while the child is still in this frame; the
    // group and the highlight are what the way back needs after a failure.
    if (withChild) {
        context.m_pCurrentDoc = child->GetActiveDocument();
        context.m_pLastView = child->GetActiveView();
        highlighted = child->IsTabHighlighted();
        group = child->GetTabGroup();
        TakeOutChild(*child);
    }
    CKTMDIFrameWnd* frame = NewDetachedFrameObject();
    if (frame != nullptr) {
        // Set before Create, because messages already arrive while the window is being made and
        // the activation code decides by this flag.
        frame->m_bDetached = TRUE;
        frame->Impl().m_bEmbedded = TRUE;
        // An empty rectangle is still empty here, since PlaceDetachedRect only offsets it. The new
        // frame then takes the child's own window rectangle.
        if (rect.IsRectEmpty() && withChild) child->GetWindowRect(rect);
        if (!frame->Create(RegisterToolkitWindowClass("DAVIDetachedMDIFrame"), GetTitle(), kDetachedFrameStyle, rect,
                           nullptr, nullptr, 0, &context)) {
            // A frame whose window failed deleted itself with it.
            frame = nullptr;
        }
    }
    if (frame == nullptr) {
        // Nothing is left half-moved: the child goes back to its tab.
        if (withChild) PutBackChild(*child, group, highlighted);
        return nullptr;
    }
    // The icon set on the window wins; without one the small icon of the window class is used.
    HICON icon = reinterpret_cast<HICON>(SendMessage(WM_GETICON, ICON_SMALL, 0));
    if (icon == nullptr) icon = reinterpret_cast<HICON>(::GetClassLongPtrA(m_hWnd, GCLP_HICONSM));
    frame->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    CopyAcceleratorsTo(*frame);
    if (withChild) MoveChildInto(*child, *frame);
    // Sent, not posted, so that caption bar, tab settings and images are in place before the frame
    // is first shown.
    frame->SendMessage(VIVI_SYNC_FRAME_OPTIONS, 0, reinterpret_cast<LPARAM>(m_hWnd));
    frame->ShowWindow(SW_SHOW);
    // Shown, the frame's child is visible and gets its tab.
    frame->GetClientArea().UpdateTabs(TRUE);
    // Activating an MDI child lets the class library put the child's menu on the frame, so the
    // menu is removed after the move and not before it.
    frame->SetMenu(nullptr);
    // Acts on this frame, which may just have lost its last tab, not on the new one.
    HandleEmptyFrame();
    if (withChild && highlighted) child->HighlightTab(child->m_nTabHighlightInterval);
    return frame;
}

// The target gets a table of its own, so neither frame depends on how long the other's handle
// lives. The first call, without a buffer, returns the number of entries; with 12 entries the
// vector holds 12 and the second call fills it. No table or an empty one leaves the target
// unchanged.
void CKTMDIFrameWnd::CopyAcceleratorsTo(CKTMDIFrameWnd& frame) const
{
    if (m_hAccelTable == nullptr) return;
    const int count = ::CopyAcceleratorTableA(m_hAccelTable, nullptr, 0);
    if (count < 1) return;
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    ::CopyAcceleratorTableA(m_hAccelTable, entries.data(), count);
    frame.m_hAccelTable = ::CreateAcceleratorTableA(entries.data(), count);
}

// The way back when no detached frame came up: the client area takes the child into its former
// group first, then the taskbar tab is registered, and the child is activated again.
void CKTMDIFrameWnd::PutBackChild(CKTMDIChildWnd& child, CKTTabWnd* group, BOOL highlighted)
{
    m_wndClientArea.PutBackChild(child, group);
    child.RegisterTaskbarTab();
    ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child.GetSafeHwnd()), 0);
    if (highlighted) child.HighlightTab(child.m_nTabHighlightInterval);
}

// The second half of a move, for a child already taken out of its old frame. The frame pointer
// changes before SetParent, so code that runs during the reparenting finds the new frame; the
// taskbar tab comes last, since it is a tab of the frame the child now belongs to.
void CKTMDIFrameWnd::MoveChildInto(CKTMDIChildWnd& child, CKTMDIFrameWnd& frame)
{
    child.SetToolkitMDIFrame(&frame);
    child.SetParent(CWnd::FromHandle(frame.m_hWndMDIClient));
    ::SendMessageA(frame.m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child.GetSafeHwnd()), 0);
    child.RegisterTaskbarTab();
}

// Moves the child into this frame from whichever toolkit MDI frame holds it. FALSE means nothing
// was changed: all conditions are tested before the child is taken out, including that source and
// target differ.
BOOL CKTMDIFrameWnd::AttachChildFrom(CKTMDIChildWnd* child)
{
    if (!HasTabsToDetach() || child == nullptr || child->GetSafeHwnd() == nullptr) return FALSE;
    CKTMDIFrameWnd* source = dynamic_cast<CKTMDIFrameWnd*>(child->GetMDIFrame());
    if (source == nullptr || source->GetSafeHwnd() == nullptr || source == this) return FALSE;
    MovingChildren moving(s_nMovingChildren);
    const BOOL highlighted = child->IsTabHighlighted();
    source->TakeOutChild(*child);
    MoveChildInto(*child, *this);
    // The caption tabs, when the client uses them, are refreshed by the same update.
    m_wndClientArea.UpdateTabs(TRUE);
    if (m_bDetached) SetMenu(nullptr);
    // Comes after the child has left; before that, the source would still count its tab.
    source->HandleEmptyFrame();
    if (highlighted) child->HighlightTab(child->m_nTabHighlightInterval);
    return TRUE;
}

// Returns at once while any tab group or the caption tabs still hold a tab. Otherwise a temporary
// child is created, activated and closed, which takes the empty frame through the ordinary closing
// of a child before its menu is removed.
void CKTMDIFrameWnd::HandleEmptyFrame()
{
    for (CKTTabWnd* group : m_wndClientArea.TabGroups())
        if (group->GetTabsNum() > 0) return;
    if (CKTRibbonCaptionMDITabs* caption = m_wndClientArea.GetCaptionTabs(); caption != nullptr && caption->GetTabsNum() > 0)
        return;
    auto* dummy = new CKTMDIChildWnd;
    if (!dummy->Create(RegisterToolkitWindowClass("KTMDIDummy"), "", WS_CHILD | WS_VISIBLE, CFrameWnd::rectDefault,
                       this)) {
        return;
    }
    ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(dummy->GetSafeHwnd()), 0);
    dummy->SendMessage(WM_CLOSE);
    SetMenu(nullptr);
}

// Brings the children of all detached frames back into the main frame; a detached frame calling it
// does nothing.
void CKTMDIFrameWnd::SyncDetachedFrames()
{
    if (m_hWnd == nullptr || !m_wndClientArea.m_bDetachingAllowed || m_bDetached) return;
    // The children are collected first and moved afterwards, because each move takes a window out
    // of the sibling chain that GW_HWNDNEXT follows.
    std::vector<CKTMDIChildWnd*> children;
    for (CFrameWnd* each : ToolkitFrameList()) {
        auto* frame = dynamic_cast<CKTMDIFrameWnd*>(each);
        if (frame == nullptr || !frame->m_bDetached || frame->GetSafeHwnd() == nullptr) continue;
        frame->SendMessage(WM_SETREDRAW, FALSE);
        for (HWND w = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT))
            if (auto* child = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(w))) children.push_back(child);
    }
    // Redrawing is switched only for a visible frame: WM_SETREDRAW with TRUE would make a hidden
    // window visible.
    const BOOL visible = IsWindowVisible();
    if (visible) SendMessage(WM_SETREDRAW, FALSE);
    for (CKTMDIChildWnd* child : children) AttachChildFrom(child);
    if (visible) {
        SendMessage(WM_SETREDRAW, TRUE);
        m_wndClientArea.UpdateTabs(TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // Run on the main frame, this clears the active detached frame and the top-level record that
    // went with it.
    OnNcActivateDetached(TRUE);
}

// Posted, so each detached frame takes the options when it gets to its queue. The message carries
// a handle, and OnSyncFrameOptions returns without a change if the main frame is gone by then.
void CKTMDIFrameWnd::BroadcastToDetachedFrames()
{
    if (!m_wndClientArea.m_bDetachingAllowed || m_bDetached) return;
    for (CFrameWnd* each : ToolkitFrameList()) {
        auto* frame = dynamic_cast<CKTMDIFrameWnd*>(each);
        if (frame != nullptr && frame->m_bDetached && frame->GetSafeHwnd() != nullptr)
            frame->PostMessage(VIVI_SYNC_FRAME_OPTIONS, 0, reinterpret_cast<LPARAM>(m_hWnd));
    }
}

void CKTMDIFrameWnd::ReactivateSavedWindow()
{
    const HWND saved = s_hSavedWindow;
    // Cleared before the activation below, whose messages can come back into this code, and
    // cleared even if the window no longer exists.
    s_hSavedWindow = nullptr;
    if (saved == nullptr || !::IsWindow(saved)) return;
    ::BringWindowToTop(saved);
    ::SetActiveWindow(saved);
}

LRESULT CKTMDIFrameWnd::OnSyncFrameOptions(HWND mainWindow)
{
    CKTMDIFrameWnd* main = LiveMDIFrame(mainWindow);
    if (main == nullptr) return 0;
    // The caption bar as the main frame has it, with its categories and
    // search box when the options say so, and its document tabs.
    CKTRibbonFrameCaptionBar* mainBar = main->m_Impl.GetCaptionBar();
    if (mainBar != nullptr) {
        m_Impl.EnableCaptionBar(TRUE, &main->m_Impl.GetCaptionBarOptions());
        CKTRibbonFrameCaptionBar* bar = m_Impl.GetCaptionBar();
        if (bar != nullptr && main->m_Impl.GetCaptionBarOptions().reserved != 0 &&
            bar->CopyCaptionElementsFrom(*mainBar) > 0 && bar->GetSafeHwnd() != nullptr)
            bar->RecalcLayout();
        if (bar != nullptr && mainBar->GetCaptionMDITabs() != nullptr)
            bar->UpdateCaptionMDITabs(TRUE, mainBar->GetCaptionMDITabsParams());
    } else {
        m_Impl.EnableCaptionBar(FALSE);
    }
    m_Impl.CopyWindowsNavigatorSettings(main->m_Impl);
    // A frame torn off from this detached frame is then made of the same class as one torn off
    // from the main frame.
    m_pDetachedFrameClass = main->m_pDetachedFrameClass;
    m_wndClientArea.m_bDetachingAllowed = main->m_wndClientArea.m_bDetachingAllowed;
    // Tab groups are turned on only if the client area has no caption tabs, so this test has to
    // follow the caption bar work above.
    if (m_wndClientArea.GetCaptionTabs() == nullptr) EnableMDITabbedGroups(TRUE, main->m_wndClientArea.TabParams());
    m_wndClientArea.UpdateTabs(TRUE);
    main->m_MDITabImages.CopyTo(m_MDITabImages);
    return 0;
}

// ---- activation and commands ---------------------------------------------------------------------

void CKTMDIFrameWnd::OnNcActivateDetached(BOOL active)
{
    if (!active) {
        if (s_hActiveDetachedFrame == m_hWnd) {
            if (CKTMDIFrameWnd* main = GetMainMDIFrame())
                main->SendMessage(VIVI_ON_ACTIVATE_MDI_TEAR_OFF_FRAME, 0, reinterpret_cast<LPARAM>(this));
        }
        return;
    }
    const HWND previous = s_hActiveDetachedFrame;
    s_hActiveDetachedFrame = m_bDetached ? m_hWnd : nullptr;
    // The top-level frame of the toolkit's windows follows the detached frame.
    if (m_bDetached) {
        KTSetTopLevelFrameRecord(this);
        s_pRecordedFrame = this;
    } else {
        ForgetRecordedFrame(nullptr);
    }
    // Posted only on a change to another detached frame; repeated activation of the same one stays
    // quiet.
    if (s_hActiveDetachedFrame != previous && s_hActiveDetachedFrame != nullptr)
        PostMessage(VIVI_POST_ACTIVATE_MDI_TEAR_OFF_FRAME, 1, 0);
    CKTMDIFrameWnd* old = previous != m_hWnd ? LiveMDIFrame(previous) : nullptr;
    if (old != nullptr) old->Impl().AskCloseHandler(1);
}

// The record a detached frame set goes with it (or with any, for null).
void CKTMDIFrameWnd::ForgetRecordedFrame(CKTMDIFrameWnd* going)
{
    if (s_pRecordedFrame == nullptr || (going != nullptr && going != s_pRecordedFrame)) return;
    // Another window may have taken the toolkit's record in the meantime, so it is cleared only if
    // it still names the frame set here.
    if (KTGetTopLevelFrameRecord() == s_pRecordedFrame) KTSetTopLevelFrameRecord(nullptr);
    s_pRecordedFrame = nullptr;
}

// Before the class library's activation: the saved window of a click on the
// main frame's bars, which keeps the command target in the detached frame.
void CKTMDIFrameWnd::NoteActivation(UINT state, HWND other)
{
    // Every activation change of the main frame drops the saved window first, so a saved one lasts
    // until the next change at most.
    if (!m_bDetached) s_hSavedWindow = nullptr;
    CKTMDIFrameWnd* detached = LiveMDIFrame(other);
    if (m_bDetached || detached == nullptr || !detached->m_bDetached) return;
    if (state == WA_CLICKACTIVE) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        CWnd* under = CWnd::WindowFromPoint(cursor);
        // Walks from the window under the cursor up to this frame, since a click may land on a
        // child of a toolbar or ribbon. A click elsewhere in the main frame saves nothing, and
        // commands then stay with the main frame.
        for (CWnd* w = under; w != nullptr && w != this; w = w->GetParent()) {
            if (dynamic_cast<CKTToolBar*>(w) != nullptr || dynamic_cast<CKTRibbonBar*>(w) != nullptr) {
                s_hSavedWindow = other;
                break;
            }
        }
    } else if (state == WA_ACTIVE && m_bInSysKey) {
        s_hSavedWindow = other;
    }
}

// Detached frames are disabled while a view is set and enabled again when null is passed.
void CKTMDIFrameWnd::SetBackstageView(CKTRibbonBackstageView* view)
{
    m_Impl.SetBackstageView(view);
    if (!IsDetachingAllowed() || m_bDetached) return;
    for (CFrameWnd* each : ToolkitFrameList()) {
        auto* frame = dynamic_cast<CKTMDIFrameWnd*>(each);
        if (frame == nullptr || frame == this || !frame->m_bDetached || frame->GetSafeHwnd() == nullptr) continue;
        // The guard is set on the frame being switched, not on this one: EnableWindow sends
        // WM_ENABLE before it returns, and that frame's OnEnableFrames would otherwise pass the
        // change on to all the others.
        frame->m_bEnablingGuard = TRUE;
        frame->EnableWindow(view == nullptr);
        frame->m_bEnablingGuard = FALSE;
    }
}

// A modal state of one MDI frame covers the main frame and every detached frame.
void CKTMDIFrameWnd::OnEnableFrames(BOOL enable)
{
    // While the backstage view is shown, SetBackstageView decides which frames are enabled, so
    // nothing is passed on.
    if (m_bEnablingGuard || (m_pRibbonBar != nullptr && m_pRibbonBar->IsBackstageViewShown())) return;
    for (CFrameWnd* each : ToolkitFrameList()) {
        auto* frame = dynamic_cast<CKTMDIFrameWnd*>(each);
        if (frame == nullptr || frame == this || frame->GetSafeHwnd() == nullptr) continue;
        if (frame->IsWindowEnabled() == enable) continue;
        frame->m_bEnablingGuard = TRUE;
        frame->EnableWindow(enable);
        frame->m_bEnablingGuard = FALSE;
    }
}

// The documents of a detached frame are asked first, with the frame acting for the main
// window; a refusal keeps it open, on top and active. Agreed, the main frame's backstage
// view and print preview end.
BOOL CKTMDIFrameWnd::MayCloseDetachedFrame()
{
    {
        // The block ends the routing before the main frame is looked up and its windows are
        // closed. SaveModified also returns TRUE for an unchanged document; the first refusal ends
        // the loop, and documents saved before it stay saved.
        CPushRoutingFrame routing(this);
        for (HWND w = ::GetWindow(m_hWndMDIClient, GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
            auto* child = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(w));
            CDocument* document = child != nullptr ? child->GetActiveDocument() : nullptr;
            if (document == nullptr || document->SaveModified()) continue;
            BringWindowToTop();
            SetActiveWindow();
            return FALSE;
        }
    }
    CKTMDIFrameWnd* main = GetMainMDIFrame();
    if (main == nullptr || main == this) return TRUE;
    if (CWnd* backstage = main->Impl().GetBackstageView(); backstage != nullptr && ::IsWindow(backstage->GetSafeHwnd())) {
        backstage->SendMessage(WM_CLOSE);
        main->BringWindowToTop();
        main->SetActiveWindow();
    }
    if (CKTMDIChildWnd* preview = main->m_pChildInPrintPreview) {
        // Cleared before the command is sent, so code that runs while the preview closes no longer
        // finds the child recorded.
        main->m_pChildInPrintPreview = nullptr;
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    }
    return TRUE;
}

// While the user works in this detached frame, the main frame's toolbars and ribbon show the
// command states of this frame, whose commands they run.
void CKTMDIFrameWnd::UpdateMainFrameBarsForDetached()
{
    const HWND focus = ::GetFocus();
    if (focus == nullptr || (focus != m_hWnd && !::IsChild(m_hWnd, focus))) return;
    CKTMDIFrameWnd* main = GetMainMDIFrame();
    if (main == nullptr || main == this) return;
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;) {
        auto* bar = static_cast<CKTToolBar*>(bars.GetNext(at));
        if (!::IsWindow(bar->GetSafeHwnd()) || !bar->IsWindowVisible()) continue;
        // A docked bar is matched by its dock site, one without a dock site by its parent; bars of
        // other frames are left alone.
        CWnd* owner = bar->GetDockSite();
        if (owner == nullptr) owner = bar->GetParent();
        if (owner == main) bar->OnUpdateCmdUI(this, FALSE);
    }
    CKTRibbonBar* ribbon = main->m_pRibbonBar;
    if (ribbon != nullptr && ::IsWindow(ribbon->GetSafeHwnd()) && ribbon->IsWindowVisible())
        ribbon->OnUpdateCmdUI(this, FALSE);
}

// Null as soon as one link is missing: frame, active child, document or a multi-document template.
// The menu belongs to the template, so the caller must not destroy it.
HMENU CKTMDIFrameWnd::ActiveDetachedTemplateMenu()
{
    CKTMDIFrameWnd* detached = LiveMDIFrame(s_hActiveDetachedFrame);
    CMDIChildWnd* child = detached != nullptr ? detached->MDIGetActive() : nullptr;
    CDocument* document = child != nullptr ? child->GetActiveDocument() : nullptr;
    auto* docTemplate = document != nullptr ? dynamic_cast<CMultiDocTemplate*>(document->GetDocTemplate()) : nullptr;
    return docTemplate != nullptr ? docTemplate->m_hMenuShared : nullptr;
}

// TRUE means the message is done and result holds the answer; FALSE leaves it to the caller.
// Registered messages get their numbers at run time, so they are compared one by one instead of in
// a switch.
BOOL CKTMDIFrameWnd::OnDetachedFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    if (message == VIVI_SYNC_FRAME_OPTIONS) {
        result = OnSyncFrameOptions(reinterpret_cast<HWND>(lParam));
        return TRUE;
    }
    if (message == VIVI_POST_ACTIVATE_MDI_TEAR_OFF_FRAME) {
        if (CKTMDIFrameWnd* main = GetMainMDIFrame())
            main->SendMessage(VIVI_ON_ACTIVATE_MDI_TEAR_OFF_FRAME, wParam, reinterpret_cast<LPARAM>(this));
        return TRUE;
    }
    if (message == VIVI_REACTIVATE_DETACHED_FRAME) {
        ReactivateSavedWindow();
        return TRUE;
    }
    if (message == VIVI_RESET_DETACHED_FRAME) {
        s_hSavedWindow = nullptr;
        return TRUE;
    }
    if (message == VIVI_ON_GET_TAB_TOOLTIP && m_bDetached) {
        // The main frame knows the tips of the documents' tabs.
        const auto* request = reinterpret_cast<const CKTTabToolTipInfo*>(lParam);
        CKTMDIFrameWnd* main = GetMainMDIFrame();
        if (request == nullptr || request->m_pTabWnd == nullptr || !request->m_pTabWnd->IsMDITabs() || main == nullptr ||
            main == this)
            return FALSE;
        result = main->SendMessage(message, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// The return value says whether a detached frame was asked, handled whether it ran the command;
// handled is untouched on FALSE. The test against this keeps the current detached frame from
// routing to itself without end.
BOOL CKTMDIFrameWnd::RouteToDetachedFrame(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, BOOL& handled)
{
    CKTMDIFrameWnd* current = GetCurrentDetachedFrame();
    if (current == nullptr || current == this) return FALSE;
    handled = current->OnCmdMsg(id, code, extra, info);
    return TRUE;
}
