/*
 * Carries a toolkit frame from creation to closing. The stored placement goes into the
 * CREATESTRUCT, the saved state is loaded once the frame has loaded, and closing writes state and
 * placement back through the current workspace. In between, it makes, restores, stores and deletes
 * user toolbars, whose control ids come from a range set for the frame, and it keeps a list of
 * torn-off bars. Bars in either list belong to this object, and its destructor deletes those still
 * there. The process-wide frame list is kept by separate static calls, not by constructing or
 * destroying this object.
 */
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTShadowManager.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/user/MessageBox.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/workspace/KTPlacementRect.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonFrameCaptionBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// IDS_KT_TOO_MANY_USER_TOOLBARS of the toolkit's string table.
constexpr UINT kTooManyUserToolbarsString = 16243;

// Takes the monitor nearest to the point, so a point off every screen still gets a usable area. If
// the monitor query fails, the primary monitor's work area is used.
RECT WorkAreaNear(POINT point)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Show commands the command line gave (minimised or maximised variants).
bool IsCommandLineShow(int show)
{
    return show == SW_SHOWMINIMIZED || show == SW_SHOWMAXIMIZED || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE;
}

}  // namespace

// The list is built on the first call, so code that runs during static initialisation can use it
// too.
std::vector<CFrameWnd*>& ToolkitFrameList()
{
    static std::vector<CFrameWnd*> frames;
    return frames;
}

CKTFrameImpl::CKTFrameImpl(CFrameWnd* frame) : m_pFrame(frame) {}

CKTFrameImpl::~CKTFrameImpl()
{
    DestroyPaneIcons();
    DestroyNavigator();
    if (m_pCaptionBar != nullptr) {
        // The dock manager may be gone before its frame implementation: only the bar goes.
        if (::IsWindow(m_pCaptionBar->GetSafeHwnd())) m_pCaptionBar->DestroyWindow();
        delete m_pCaptionBar;
    }
    // The bars' windows went with the frame's; the objects are this list's.
    for (auto* list : {&m_userToolbars, &m_tearOffBars}) {
        for (CKTToolBar* bar : *list) {
            if (::IsWindow(bar->GetSafeHwnd())) bar->DestroyWindow();
            delete bar;
        }
        list->clear();
    }
    // A menu bar this object does not own is left alone; its owner deletes it.
    if (m_bOwnsMenuBar) {
        if (m_pMenuBar != nullptr && ::IsWindow(m_pMenuBar->GetSafeHwnd())) m_pMenuBar->DestroyWindow();
        delete m_pMenuBar;
        m_pMenuBar = nullptr;
    }
    // The menu the bar took over is no longer the frame's window's to destroy.
    if (m_hDefaultMenu != nullptr && ::IsMenu(m_hDefaultMenu) &&
        (m_pFrame == nullptr || !::IsWindow(m_pFrame->GetSafeHwnd()) || ::GetMenu(m_pFrame->GetSafeHwnd()) != m_hDefaultMenu))
        ::DestroyMenu(m_hDefaultMenu);
}

BOOL CKTFrameImpl::OnBeforeLoadFrame()
{
    CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace == nullptr) return FALSE;
    return workspace->ReadSectionInt("RUDToolbarParameters", "LargeIcons", 0) != 0;
}

void CKTFrameImpl::OnAfterLoadFrame()
{
    if (HDC dc = GetDC(nullptr)) {
        // Read first because the end of this method compares the frame's own DPI with it.
        m_nSystemDpi = GetDeviceCaps(dc, LOGPIXELSX);
        ReleaseDC(nullptr, dc);
    }
    CKTWorkspace* workspace = CurrentWorkspace();
    // The state is loaded before the ribbon is refreshed, since the ribbon's layout depends on it.
    // This happens even if the frame has no window yet; the steps after the next check need one.
    if (IsStatePersistent() && workspace != nullptr) workspace->LoadState(nullptr, this);
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr) return;
    RefreshRibbonAfterLoad();
    // The toolkit draws right to left as the main frame lays out.
    globalData.bIsRTL = (m_pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // A frame that keeps a standard menu keeps the system's caption too.
    if (::IsMenu(::GetMenu(m_pFrame->GetSafeHwnd()))) {
        m_bHasStandardMenu = TRUE;
        if (m_bCustomLookCached) UpdateNonClientLook();
    }
    // With a system DPI of 96 and the frame on a monitor at 144, OnDpiChanged(144) runs with an
    // empty rectangle, which stands for no suggested place. With equal values only the panes are
    // told.
    const int frameDpi = globalData.GetWindowDpi(m_pFrame->GetSafeHwnd());
    if (frameDpi == m_nSystemDpi)
        NotifyPanesDpiChanged();
    else
        OnDpiChanged(frameDpi, CRect(0, 0, 0, 0));
}

// A ribbon status bar takes part in the frame's borders, which are computed again; otherwise
// the ribbon lays itself out for the state just loaded.
void CKTFrameImpl::RefreshRibbonAfterLoad()
{
    // Only a CKTFrameWnd is asked for a ribbon status bar; any other frame class goes straight to
    // the ribbon's layout.
    auto* sdi = dynamic_cast<CKTFrameWnd*>(m_pFrame);
    CKTRibbonBar* statusBar = sdi != nullptr ? sdi->GetRibbonStatusBar() : nullptr;
    if (statusBar != nullptr && ::IsWindow(statusBar->GetSafeHwnd())) {
        // Neither size nor place changes here; SWP_FRAMECHANGED alone makes the system send
        // WM_NCCALCSIZE again.
        m_pFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else if (m_pRibbonBar != nullptr && ::IsWindow(m_pRibbonBar->GetSafeHwnd())) {
        m_pRibbonBar->RecalcLayout();
    }
}

void CKTFrameImpl::RegisterFrame(CFrameWnd* frame)
{
    if (frame == nullptr) return;
    auto& frames = ToolkitFrameList();
    const HWND window = frame->GetSafeHwnd();
    // Compared by handle as well as by object, so two objects for one window give one entry. The
    // frame must have its window by now: frames without one all have a null handle and would count
    // as the same.
    const bool listed = std::any_of(frames.begin(), frames.end(),
                                    [&](CFrameWnd* each) { return each == frame || each->GetSafeHwnd() == window; });
    if (!listed) frames.push_back(frame);
}

void CKTFrameImpl::UnregisterFrame(CFrameWnd* frame)
{
    if (frame == nullptr) return;
    // The look keeps no active state of a frame that goes.
    if (CKTVisualManager* look = CKTVisualManager::CurrentOrNull()) look->OnFrameDestroyed(frame);
    auto& frames = ToolkitFrameList();
    const HWND window = frame->GetSafeHwnd();
    // Matches as RegisterFrame does, so the entry is found even when it was registered through
    // another object for the same window.
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [&](CFrameWnd* each) { return each == frame || each->GetSafeHwnd() == window; }),
                 frames.end());
}

void CKTFrameImpl::RestorePlacementOnCreate(CREATESTRUCT& cs)
{
    CKTWorkspace* workspace = CurrentWorkspace();
    // A structure without an instance handle is left as it is, such as the zero-filled one MFC
    // passes when it only asks for the window class.
    if (!IsStatePersistent() || workspace == nullptr || cs.hInstance == nullptr) return;
    CRect stored;
    int flags = 0;
    int show = SW_SHOWNORMAL;
    if (!workspace->ReadWindowPlacement(stored, flags, show)) return;
    if (const char* damage = PlacementRectDamage(stored)) {
        CString line;
        line.Format("toolkit frame: the stored window rectangle of \"%s\" is damaged (%s); it is ignored\n",
                    workspace->GetSectionPath("WindowPlacement").GetString(), damage);
        OutputDebugStringA(line);
        return;
    }
    // Anything but maximised becomes normal, so a frame never comes back minimised from its stored
    // state.
    show = show == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // A minimised or maximised start asked for on the command line wins over the stored show
    // command. The rectangle is still set below in either case.
    if (CWinApp* app = AfxGetApp(); app != nullptr && !IsCommandLineShow(app->m_nCmdShow)) app->m_nCmdShow = show;

    const CRect work(WorkAreaNear(stored.TopLeft()));
    // A maximised frame gets the whole work area of the monitor its stored corner lies on or
    // nearest to, so it opens on that monitor.
    if (show == SW_SHOWMAXIMIZED) {
        cs.x = work.left;
        cs.y = work.top;
        cs.cx = work.Width();
        cs.cy = work.Height();
        return;
    }
    CRect visible;
    // A rectangle wholly outside the work area, for example from a monitor since unplugged, leaves
    // the requested position and size unchanged.
    if (!visible.IntersectRect(&stored, &work)) return;
    // The corner comes from the visible part but the size from the stored one. With a work area of
    // 0,0 to 1920,1040, a stored -100,50 to 700,650 opens at 0,50 and is still 800 by 600.
    cs.x = visible.left;
    cs.y = visible.top;
    cs.cx = stored.Width();
    cs.cy = stored.Height();
}

void CKTFrameImpl::SaveWindowPlacement()
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr) return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(m_pFrame->GetSafeHwnd(), &placement)) return;
    // A minimised frame is stored as normal, with the normal position it would be restored to.
    const int show = placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // The platform's normal position is already in screen coordinates: its
    // work-area coordinates coincide with them, so nothing is added.
    CRect rect(placement.rcNormalPosition);
    CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace == nullptr) return;
    // The actual window rectangle is used only for a frame in its normal state; for a maximised or
    // minimised one it would overwrite the normal position with the wrong place.
    if (!m_pFrame->IsZoomed() && !m_pFrame->IsIconic() && workspace->m_useWindowRectForPlacement)
        m_pFrame->GetWindowRect(rect);
    workspace->WriteWindowPlacement(rect, static_cast<int>(placement.flags), show);
}

void CKTFrameImpl::ExitFullScreenCommand()
{
    const int command = m_FullScreenMgr.GetRestoreCommand();
    if (command != -1 && m_pFrame != nullptr) m_pFrame->SendMessage(WM_COMMAND, WPARAM(command));
}

void CKTFrameImpl::OnClosingFrame()
{
    // The close handler goes even when the frame keeps no state, so this comes before the early
    // return.
    DestroyCloseHandler();
    CKTWorkspace* workspace = CurrentWorkspace();
    if (!IsStatePersistent() || workspace == nullptr) return;
    // Full-screen mode is left before anything is written, so that the stored state and placement
    // are those of the ordinary frame.
    if (m_FullScreenMgr.IsActive() && ::IsWindow(m_pFrame->GetSafeHwnd())) m_FullScreenMgr.RestoreState(m_pFrame);
    workspace->SaveState(nullptr, this);
    SaveWindowPlacement();
}

// Gives the lowest id of the inclusive range that no listed bar uses, or 0 when there is none.
// With 100 to 109 and bars at 100 and 102 the answer is 101.
UINT CKTFrameImpl::FindFreeUserToolbarId(int first, int last, const std::vector<CKTToolBar*>& list)
{
    if (first == -1 || last == -1 || last < first) return 0;
    // Counted in 64 bits because the size of the range can exceed an int: 0 to 2147483647 holds
    // 2147483648 ids.
    if (static_cast<long long>(list.size()) >= static_cast<long long>(last) - first + 1) return 0;
    for (int id = first; id <= last; ++id) {
        const bool used = std::any_of(list.begin(), list.end(), [&](CKTToolBar* bar) {
            return bar != nullptr && static_cast<int>(bar->GetDlgCtrlID()) == id;
        });
        if (!used) return static_cast<UINT>(id);
    }
    return 0;
}

BOOL CKTFrameImpl::IsUserToolbarId(const CWnd* window) const
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return FALSE;
    const int id = window->GetDlgCtrlID();
    // The test against -1 matters when no range is set: both bounds are then -1, and a window
    // whose control id is -1 would otherwise match.
    return id >= m_nFirstUserToolbarId && id <= m_nLastUserToolbarId && m_nFirstUserToolbarId != -1;
}

CKTToolBar* CKTFrameImpl::CreateUserToolbar(LPCSTR name)
{
    const UINT id = FindFreeUserToolbarId(m_nFirstUserToolbarId, m_nLastUserToolbarId, m_userToolbars);
    if (id == 0) {
        char format[256] = {};
        LoadStringA(KTGetResourceModule(), kTooManyUserToolbarsString, format, sizeof format);
        CString text;
        // Both ends count: a range of 100 to 109 is reported as 10.
        text.Format(format, m_nLastUserToolbarId - m_nFirstUserToolbarId + 1);
        MessageBoxA(m_pFrame != nullptr ? m_pFrame->GetSafeHwnd() : nullptr, text, nullptr, MB_ICONINFORMATION);
        return nullptr;
    }
    CObject* object = UserToolbarClass()->CreateObject();
    // An object of a class not derived from CKTToolBar gives null here and is deleted through the
    // CObject pointer.
    auto* bar = dynamic_cast<CKTToolBar*>(object);
    if (bar == nullptr || !bar->CreateToolBar(m_pFrame, kFrameBarStyle, id)) {
        delete object;
        return nullptr;
    }
    PrepareFrameBar(bar, name != nullptr ? name : "");
    CRect window;
    bar->GetWindowRect(window);
    // It floats from the centre of the work area of the frame's monitor.
    CRect frameRect(0, 0, 0, 0);
    if (m_pFrame != nullptr) m_pFrame->GetWindowRect(frameRect);
    const CRect work(WorkAreaNear(frameRect.CenterPoint()));
    const CPoint centre = work.CenterPoint();
    bar->FloatBar(CRect(centre, window.Size()), 0);
    // A new bar lays its buttons out in one row until the user sizes it.
    bar->SetMRULength(32767);
    if (m_pFrame != nullptr) m_pFrame->RecalcLayout();
    // Listed only once it is fully set up, so a failed creation leaves no entry. The caller gets
    // the pointer, but the list keeps the ownership.
    m_userToolbars.push_back(bar);
    return bar;
}

BOOL CKTFrameImpl::DeleteUserToolbar(CKTToolBar* toolbar)
{
    auto found = std::find(m_userToolbars.begin(), m_userToolbars.end(), toolbar);
    // A bar that is not in the list is refused and stays untouched, since this object does not own
    // it.
    if (toolbar == nullptr || found == m_userToolbars.end()) return FALSE;
    m_userToolbars.erase(found);
    // Without this, LoadUserToolbars would find the stored state at the next load and bring the
    // deleted bar back.
    toolbar->RemoveStateFromRegistry(m_strUserToolbarSection, -1, UINT(-1));
    toolbar->RemoveFromDockBar();
    toolbar->DestroyWindow();
    delete toolbar;
    if (m_pFrame != nullptr) m_pFrame->RecalcLayout();
    return TRUE;
}

CRuntimeClass* CKTFrameImpl::UserToolbarClass() const
{
    return m_pUserToolbarClass != nullptr ? m_pUserToolbarClass : RUNTIME_CLASS(CKTToolBar);
}

// What is stored is found by trial: each free id of the range gets a bar with a real window, which
// is destroyed again when RestoreState finds nothing. A wide range therefore costs that many
// windows at each load.
void CKTFrameImpl::LoadUserToolbars()
{
    const int first = m_nFirstUserToolbarId;
    const int last = m_nLastUserToolbarId;
    if (first == -1 || last == -1 || first > last) return;
    for (int id = first; id <= last; ++id) {
        // A bar of that id already made keeps its place.
        if (std::any_of(m_userToolbars.begin(), m_userToolbars.end(),
                        [id](CKTToolBar* bar) { return bar != nullptr && int(bar->GetDlgCtrlID()) == id; }))
            continue;
        CObject* object = UserToolbarClass()->CreateObject();
        auto* bar = dynamic_cast<CKTToolBar*>(object);
        if (bar == nullptr || !bar->CreateToolBar(m_pFrame, kFrameBarStyle, UINT(id))) {
            delete object;
            continue;
        }
        if (!bar->RestoreState(m_strUserToolbarSection, -1, UINT(-1))) {
            // Nothing stored for that id.
            bar->DestroyWindow();
            delete bar;
            continue;
        }
        // The same steps as PrepareFrameBar but without setting a name, so the bar keeps the title
        // it has after RestoreState.
        bar->SetBarStyle(bar->GetBarStyle() | kFrameBarExtraStyle);
        bar->EnableDocking(kAlignAny);
        DockAtItsSide(bar);
        m_userToolbars.push_back(bar);
    }
}

void CKTFrameImpl::SaveUserToolbars(BOOL frameBarsOnly)
{
    for (CKTToolBar* bar : m_userToolbars) {
        if (bar->GetSafeHwnd() == nullptr) continue;
        // A bar under another top-level frame is passed over, and whatever was stored for it
        // earlier stays.
        if (frameBarsOnly && bar->GetTopLevelFrame() != m_pFrame) continue;
        bar->StoreState(m_strUserToolbarSection, -1, UINT(-1));
    }
}

void CKTFrameImpl::PrepareFrameBar(CKTToolBar* bar, LPCSTR name)
{
    bar->SetWindowText(name);
    bar->SetBarStyle(bar->GetBarStyle() | kFrameBarExtraStyle);
    bar->EnableDocking(kAlignAny);
}

void CKTFrameImpl::AddToWindowList(CKTToolBar* bar)
{
    // The list now owns the bar, and the destructor deletes it if it is still there. Add a bar
    // only once, as duplicates are not checked for.
    if (bar != nullptr) m_tearOffBars.push_back(bar);
}

void CKTFrameImpl::RemoveFromWindowList(CKTToolBar* bar)
{
    auto found = std::find(m_tearOffBars.begin(), m_tearOffBars.end(), bar);
    // Only the entry goes; the bar itself is not destroyed, and from here on the destructor will
    // not delete it.
    if (found != m_tearOffBars.end()) m_tearOffBars.erase(found);
}
