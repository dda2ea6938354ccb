/*
 * Implements what bars share: finding their place, showing, moving, painting and keeping state.
 * Layout requests go through DockSiteManager, which starts from the dock site CreateEx recorded;
 * without a manager they do nothing or give a default answer. Visibility is saved from IsVisible
 * but read back into m_bRecentVisibleState, which IsVisible reports for an untabbed bar only while
 * a layout is being restored. WindowProc sees messages first and forwards control notifications to
 * the owner when the bar's own handlers leave them.
 */
#include "toolkit/docking/KTBaseControlBar.h"

#include "platform/afxdlg/CDialog.h"
#include "platform/controls/CommCtrl.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/TemporaryWrappers.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/mfc/Archive.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTAppBarWnd.h"
#include "toolkit/docking/KTBarAsTab.h"
#include "toolkit/docking/KTBarsMenuRule.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTOleCntrFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// The one bit of m_dwInternalFlags that survives CreateEx, which clears the others.
constexpr DWORD kKeptInternalFlag = 0x10000000;
constexpr int kStretchedExtent = 32767;

bool IsDialog(CWnd* window) { return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CDialog)); }

}  // namespace

// Compares whole values instead of testing bits, so 0x2000 passes while 0, 0xA000 (top and bottom)
// and a side mixed with another style bit fail.
bool IsSingleAlignment(DWORD alignment)
{
    return alignment == kBarAlignLeft || alignment == kBarAlignTop || alignment == kBarAlignRight ||
           alignment == kBarAlignBottom;
}

IMPLEMENT_DYNAMIC(CKTBaseControlBar, CKTWnd)

BEGIN_MESSAGE_MAP(CKTBaseControlBar, CKTWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_PRINT, OnPrintMessage)
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMessage)
    ON_MESSAGE(WM_SETICON, OnSetIcon)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
END_MESSAGE_MAP()

CKTBaseControlBar::CKTBaseControlBar() = default;

// The message loop's idle pass: a shown bar (in a shown dock bar) brings its
// elements up to date against its owner frame, or the frame it sits in.
LRESULT CKTBaseControlBar::OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM)
{
    if ((GetStyle() & WS_VISIBLE) == 0) return 0;
    CWnd* parent = GetParent();
    // A child keeps its own WS_VISIBLE when its parent is hidden, so the dock bar's style needs a
    // test of its own.
    if (dynamic_cast<CKTDockBar*>(parent) != nullptr && (parent->GetStyle() & WS_VISIBLE) == 0) return 0;
    CWnd* owner = GetOwner();
    // The IsFrameWnd test is what makes the static_cast valid; an owner that is no frame is passed
    // over for the parent frame.
    CFrameWnd* target = owner != nullptr && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
    if (target != nullptr) OnUpdateCmdUI(target, BOOL(wParam));
    return 0;
}
CKTBaseControlBar::~CKTBaseControlBar() { DestroyGreyIcons(); }

// ---- Queries ------------------------------------------------------------------------------

BOOL CKTBaseControlBar::IsHorizontal() const { return (m_dwStyle & kBarAlignHorizontal) != 0; }

BOOL CKTBaseControlBar::IsDocked() const
{
    // Floating frames come with their own library part; until then a bar
    // floats exactly when its style says so.
    return (m_dwStyle & kBarFloating) == 0;
}

// A tab of a tabbed pane (or of another tab window's owner), directly or
// through a docking wrapper.
BOOL CKTBaseControlBar::IsTabbed() const { return KTDocking::TabWindowOf(*this) != nullptr; }

// The order decides: a tab is judged by its tab window even during a restore, and the remembered
// state comes before the window style. That style is the bar's own, so a bar inside a hidden
// parent still counts as visible.
BOOL CKTBaseControlBar::IsVisible() const
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    if (IsTabbed()) return KTDocking::IsTabVisible(*this);
    if (KTDocking::Global().restoringLayout) return m_bRecentVisibleState;
    return (GetStyle() & WS_VISIBLE) != 0;
}

BOOL CKTBaseControlBar::CanFloat() const
{
    // A tab floats when its tab may leave; a tab not found answers as any bar.
    const int detachable = IsTabbed() ? KTDocking::IsTabDetachable(*this) : -1;
    if (detachable >= 0) return detachable != 0;
    return (m_dwControlBarStyle & kBarCanFloat) != 0;
}

// The query has a side effect: asked without a recorded site, a bar directly under a main window
// that is a dialog or application bar raises the global barsInMainDialog, and DockSiteManager then
// answers null for other bars too.
CFrameWnd* CKTBaseControlBar::GetDockSite() const
{
    if (m_pDockSite != nullptr) return m_pDockSite;
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    // A main window that is a dialog or a desktop application bar hosts its
    // bars without any docking.
    const bool host = IsDialog(parent) || dynamic_cast<CKTAppBarWnd*>(parent) != nullptr;
    // Handles are compared because different wrapper objects can stand for the same window.
    if (host && AfxGetMainWnd() != nullptr && parent->GetSafeHwnd() == AfxGetMainWnd()->GetSafeHwnd())
        KTDocking::Global().barsInMainDialog = TRUE;
    return nullptr;
}

DWORD CKTBaseControlBar::GetDockingMode() const
{
    // Zero means the bar has no mode of its own and follows the dock manager's.
    return m_dockingMode != 0 ? m_dockingMode : CKTDockManager::GetDockingMode();
}

void CKTBaseControlBar::SetBarAlignment(DWORD alignment)
{
    // Both masks are needed to keep the other style bits apart: style 0x402000 with alignment
    // 0x1000 gives 0x401000, so the gripper bit stays, and stray bits in the argument are dropped.
    m_dwStyle = (m_dwStyle & ~kBarAlignAny) | (alignment & kBarAlignAny);
}

// The base measures no content: it answers an empty size, or when stretched 32767 along the bar
// and 0 across it.
CSize CKTBaseControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    if (!stretch) return CSize(0, 0);
    return horizontal ? CSize(kStretchedExtent, 0) : CSize(0, kStretchedExtent);
}

// ---- Requests to the frame -------------------------------------------------------------------

CKTDockManager* CKTBaseControlBar::DockSiteManager() const
{
    // Tested before the dock site, so once the flag is up even a bar with a recorded site gets no
    // manager.
    if (KTDocking::Global().barsInMainDialog) return nullptr;
    return KTDocking::DockManagerOf(GetDockSite());
}

void CKTBaseControlBar::RegisterWithFrame(CKTBaseControlBar* bar)
{
    if (CKTDockManager* manager = DockSiteManager()) manager->RegisterBar(bar, TRUE);
}

BOOL CKTBaseControlBar::InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* relative, BOOL after)
{
    CKTDockManager* manager = DockSiteManager();
    // TRUE also comes back without a manager, so it does not prove that the bar was inserted.
    return manager == nullptr ? TRUE : manager->InsertBarRelative(bar, relative, after);
}

BOOL CKTBaseControlBar::DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge)
{
    CKTDockManager* manager = DockSiteManager();
    // Without a manager the answer is TRUE and both reference arguments stay untouched, so the
    // caller must give them values beforehand.
    return manager == nullptr ? TRUE : manager->DockSideAtPoint(point, alignment, outerEdge);
}

void CKTBaseControlBar::RemoveBarFromFrame(CKTBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL autoHide,
                                           CKTBaseControlBar* replacement)
{
    if (CKTDockManager* manager = DockSiteManager())
        manager->RemoveBar(bar, destroy, adjustLayout, autoHide, replacement);
}

// The first frame type that matches lays itself out and ends the call; the manager is asked
// directly only for other sites. The batch is handed on as received.
void CKTBaseControlBar::AdjustDockingLayout(HDWP batch)
{
    CKTDockManager* manager = DockSiteManager();
    if (manager == nullptr) return;
    // A toolkit frame lays out its client area with its bars.
    if (CKTFrameWnd* frame = CKTFrameWnd::FromWindow(manager->GetDockSite())) {
        frame->AdjustDockingLayout(batch);
        return;
    }
    if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(manager->GetDockSite())) {
        mdi->AdjustDockingLayout(batch);
        return;
    }
    if (auto* child = dynamic_cast<CKTMDIChildWnd*>(manager->GetDockSite())) {
        child->AdjustDockingLayout(batch);
        return;
    }
    manager->AdjustDockingLayout(batch);
    // A server's container frame then lays out the in-place user interface.
    if (auto* container = dynamic_cast<CKTOleCntrFrameWnd*>(manager->GetDockSite())) container->RecalcLayout();
}

// The frame is asked first by a synchronous message, and a zero answer vetoes the menu. The menu
// itself comes from the manager of the bar's parent frame, which need not be the frame that was
// asked.
BOOL CKTBaseControlBar::ShowBarsContextMenu(CWnd* frame, CPoint point)
{
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return FALSE;
    // Each coordinate is cut to 16 bits, so the receiver must read them as signed: x = -5 travels
    // as 0xFFFB.
    const LPARAM packed = MAKELPARAM(point.x, point.y);
    if (frame->SendMessage(REVODUVEVE_POPUPMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()), packed) == 0)
        return FALSE;
    CFrameWnd* parentFrame = GetParentFrame();
    CKTDockManager* manager = KTDocking::DockManagerOf(parentFrame);
    return manager != nullptr && manager->ShowBarsMenu(point);
}

BOOL KTDocking::ShowRightClickBarsMenu(CKTBaseControlBar& bar, CPoint point, BOOL dockSiteFirst)
{
    if (CKTPopupMenu::GetActiveMenu() != nullptr || CKTToolBar::IsCustomizeMode()) return FALSE;
    CWnd* frame = dockSiteFirst ? bar.GetDockSite() : nullptr;
    if (frame == nullptr && KTGetTopLevelFrame() != nullptr) frame = CWnd::FromHandle(KTGetTopLevelFrame());
    if (frame == nullptr) frame = bar.GetTopLevelFrame();
    return frame != nullptr && bar.ShowBarsContextMenu(frame, point);
}

// ---- Showing and placing ----------------------------------------------------------------------

void CKTBaseControlBar::RemoveFromDockBar()
{
    if (m_pParentDockBar != nullptr) m_pParentDockBar->RemoveControlBar(this);
}

// Must run once the new parent is in place, since GetParent is used without a null test. Under a
// parent other than a dock bar the dock bar and row pointers are stale and go; a move between dock
// bars leaves them alone.
void CKTBaseControlBar::OnAfterChangeParent(CWnd*)
{
    if (!GetParent()->IsKindOf(RUNTIME_CLASS(CKTDockBar))) {
        m_pParentDockBar = nullptr;
        m_pDockBarRow = nullptr;
    }
}

// The host decides who does the showing. A mini frame counts only when no dock bar is recorded and
// the bar is no tab; a bar without any of these hosts shows itself and, unless delayed, has the
// frame laid out at once.
void CKTBaseControlBar::ShowBar(BOOL show, BOOL delay, BOOL activate)
{
    if (GetSafeHwnd() == nullptr) return;
    auto* floatingFrame = dynamic_cast<CKTMiniFrameWnd*>(GetParent());
    if (m_pParentDockBar == nullptr && floatingFrame != nullptr && !IsTabbed()) {
        // A floating bar shows or hides with its frame; an emptied frame hides itself.
        const int command = show ? SW_SHOWNOACTIVATE : SW_HIDE;
        ShowWindow(command);
        floatingFrame->ShowWindow(command);
        // Posted and not sent, so the frame looks for remaining bars after this call has finished.
        floatingFrame->PostMessage(KTMSG_CHECKEMPTYMINIFRAME, 0, 0);
    } else if (m_pParentDockBar != nullptr) {
        m_pParentDockBar->ShowControlBar(this, show, delay, activate);
    } else if (IsTabbed()) {
        KTDocking::ShowTab(*this, show, delay, activate);
    } else {
        ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
        if (!delay) AdjustDockingLayout();
    }
    if (m_pDockBarRow != nullptr) m_pDockBarRow->UpdateVirtualRects(FALSE, nullptr);
}

HDWP CKTBaseControlBar::MoveWindowTo(CRect rect, BOOL repaint, HDWP batch)
{
    CRect current;
    GetWindowRect(current);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(current);
    // A bar already in place adds nothing to the batch, and the caller goes on with the same
    // handle.
    if (current == rect) return batch;
    if (batch != nullptr)
        return SetWindowPosDeferred(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE, batch);
    MoveWindow(rect, repaint);
    return nullptr;
}

HDWP CKTBaseControlBar::SetWindowPosDeferred(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags,
                                             HDWP batch)
{
    // A null handle here means the top of the Z order, so a caller that wants the order kept must
    // pass SWP_NOZORDER, as MoveWindowTo does.
    HWND after = insertAfter != nullptr ? insertAfter->GetSafeHwnd() : nullptr;
    if (batch != nullptr) {
        // The system may answer with a different handle than it was given, so only the returned
        // one may be used for the next window.
        HDWP next = ::DeferWindowPos(batch, GetSafeHwnd(), after, x, y, cx, cy, flags);
        if (next != nullptr) return next;
    }
    ::SetWindowPos(GetSafeHwnd(), after, x, y, cx, cy, flags);
    return nullptr;
}

// ---- State ---------------------------------------------------------------------------------

void CKTBaseControlBar::CopyState(CKTBaseControlBar* other)
{
    if (other == nullptr) return;
    // Takes over settings, not the place: the dock bar and row pointers stay as they are, while
    // the whole style word, including alignment and floating bits, is replaced.
    m_dwEnabledAlignment = other->GetEnabledAlignment();
    m_bRecentVisibleState = other->GetRecentVisibleState();
    m_bIsRestoredFromRegistry = other->IsRestoredFromRegistry();
    m_pDockSite = other->GetDockSite();
    m_rectLayout = other->m_rectLayout;
    m_bIsDlgControl = other->m_bIsDlgControl && !other->IsVisualManagerStyle();
    m_dwStyle = other->GetBarStyle();
    m_dwControlBarStyle = other->GetControlBarStyle();
}

CString CKTBaseControlBar::StateKey(LPCSTR profile, int index, UINT uid) const
{
    return KTDocking::BarStateKey("DAVIBaseControlBars", "DAVIBaseControlBar", profile, *this, index, uid);
}

BOOL CKTBaseControlBar::StoreState(LPCSTR profile, int index, UINT uid)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.CreateKey(StateKey(profile, index, uid))) return FALSE;
    return registry.Write("IsVisible", static_cast<int>(IsVisible()));
}

// A missing key changes nothing and answers FALSE. A key without the value keeps the remembered
// visibility but still marks the bar as restored. The window is neither shown nor hidden here.
BOOL CKTBaseControlBar::RestoreState(LPCSTR profile, int index, UINT uid)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    if (!registry.Open(StateKey(profile, index, uid))) return FALSE;
    int visible = 0;
    if (registry.Read("IsVisible", visible)) m_bRecentVisibleState = visible != 0;
    DestroyGreyIcons();
    m_bIsRestoredFromRegistry = TRUE;
    return TRUE;
}

// Two ints, alignment then visibility, form the archived layout, so both directions must change
// together. An archived alignment of 0x3000 leaves the current side in place, yet the visibility
// read with it is still taken.
void CKTBaseControlBar::SerializeState(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << static_cast<int>(m_dwStyle & kBarAlignAny) << static_cast<int>(IsVisible());
        return;
    }
    int alignment = 0;
    int visible = 0;
    archive >> alignment >> visible;
    // Only a single side replaces the current one; nothing else is taken.
    if (IsSingleAlignment(static_cast<DWORD>(alignment))) SetBarAlignment(static_cast<DWORD>(alignment));
    m_bRecentVisibleState = visible != 0;
}

// ---- Creation --------------------------------------------------------------------------------

BOOL CKTBaseControlBar::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                                 CWnd* parent, UINT id, DWORD controlBarStyle)
{
    // Set before the window exists because creation already sends messages whose handlers may ask
    // for it.
    m_bIsDlgControl = IsDialog(parent);
    m_dwInternalFlags &= kKeptInternalFlag;
    // Added to the style word, not assigned, so bits set before creation stay; the same value also
    // goes to the window as its style.
    m_dwStyle |= style;
    m_dwControlBarStyle = controlBarStyle;
    // The dock site is recorded only after this succeeds, so creation handlers may still find
    // none. On failure the style words set above remain changed.
    if (!CWnd::CreateEx(exStyle, className, windowName, style, rect, parent, id)) return FALSE;
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
        m_pDockSite = frame;
    } else if (parent != nullptr) {
        m_pDockSite = parent->GetParentFrame();
    }
    // Whatever handlers did to the flag during creation, it ends up matching the parent.
    m_bIsDlgControl = IsDialog(parent);
    return TRUE;
}

// ---- Painting and messages ---------------------------------------------------------------------

void CKTBaseControlBar::DoPaint(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    CKTVisualManager::Current()->FillBarBackground(dc, this, client, client);
}

void CKTBaseControlBar::OnPaint()
{
    // Made even for a hidden bar, since WM_PAINT keeps coming back until the update region is
    // validated.
    CKTPaintDC dc(this);
    if ((GetStyle() & WS_VISIBLE) != 0) DoPaint(&dc);
}

// Claims the erase as done: the base DoPaint fills the whole client area, and erasing before it
// would only flicker.
BOOL CKTBaseControlBar::OnEraseBkgnd(CDC*) { return TRUE; }

CFont* CKTBaseControlBar::SelectBarFont(CDC* dc)
{
    if (dc == nullptr) return nullptr;
    HFONT own = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // A control can outlive the font it was given, so the handle is checked before use. The
    // previous font comes back in a temporary wrapper, meant for selecting it back and not for
    // keeping.
    if (own != nullptr && CKTGlobalUtils::ValidateFontHandle(own))
        return marlevo::afxgdi::Temporary<CFont>(dc->SelectObject(HGDIOBJ(own)));
    // Without data for the window's DPI the global fonts serve instead.
    const DAVI_GLOBAL_DATA_DPI* dpi = globalData.GetDpiDataForWindow(GetSafeHwnd());
    const CFont& font = m_bIsDlgControl ? (dpi != nullptr ? dpi->fontDefaultGui : globalData.fontDefaultGui)
                                        : (dpi != nullptr ? dpi->fontRegular : globalData.fontRegular);
    return dc->SelectObject(const_cast<CFont*>(&font));
}

void CKTBaseControlBar::OnSize(UINT type, int cx, int cy)
{
    CKTWnd::OnSize(type, cx, cy);
    if (m_pDockBarRow != nullptr) m_pDockBarRow->OnResizeBar(this);
}

void CKTBaseControlBar::OnSettingChange(UINT flags, LPCSTR section)
{
    CKTWnd::OnSettingChange(flags, section);
    globalData.UpdateSysMetrics();
}

LRESULT CKTBaseControlBar::OnPrintMessage(WPARAM wParam, LPARAM lParam)
{
    if ((lParam & PRF_NONCLIENT) == 0) return Default();
    // A bar paints its own non-client part; the default handling does the rest.
    HDC dc = reinterpret_cast<HDC>(wParam);
    // Drawn first, while the DC's origin is still the window's corner. For the client part the
    // origin then moves to the client corner, by (3, 20) if the client area starts there, and is
    // put back afterwards because the DC belongs to the sender.
    DoNcPaint(CDC::FromHandle(dc));
    CRect window;
    GetWindowRect(window);
    CPoint client(0, 0);
    ClientToScreen(&client);
    POINT old{};
    ::OffsetViewportOrgEx(dc, client.x - window.left, client.y - window.top, &old);
    // The non-client flag is removed so the default handling does not draw that part again; for
    // the client part it sends WM_PRINTCLIENT, which arrives in OnPrintClientMessage.
    const LRESULT result = DefWindowProc(WM_PRINT, wParam, lParam & ~static_cast<LPARAM>(PRF_NONCLIENT));
    ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
    return result;
}

LRESULT CKTBaseControlBar::OnPrintClientMessage(WPARAM wParam, LPARAM lParam)
{
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    // Erasing precedes DoPaint, as it would otherwise cover what was painted.
    if ((lParam & PRF_ERASEBKGND) != 0) SendMessage(WM_ERASEBKGND, wParam);
    if ((lParam & PRF_CLIENT) != 0) DoPaint(dc);
    return Default();
}

namespace {

// Expects the lParam of a WM_NOTIFY. An answer may sit behind lpszText or in the szText buffer, so
// the request is unanswered only when both give nothing. Notifications other than TTN_NEEDTEXTA,
// the wide text request included, yield false.
bool IsUnansweredTextRequest(LPARAM lParam)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->code != TTN_NEEDTEXTA) return false;
    const auto* request = reinterpret_cast<const NMTTDISPINFOA*>(lParam);
    const LPSTR text = request->lpszText;
    if (text != nullptr && text != LPSTR_TEXTCALLBACKA) {
        // A string resource (its id in the pointer) is a text given too.
        if (reinterpret_cast<UINT_PTR>(text) <= 0xFFFF || text[0] != 0) return false;
    }
    return request->szText[0] == 0;
}

}  // namespace

LRESULT CKTBaseControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_NOTIFY:
    case WM_COMMAND: {
        LRESULT result = 0;
        // The bar's own handlers come first; the owner sees only what they leave.
        if (OnWndMsg(message, wParam, lParam, &result)) return result;
        CWnd* owner = GetOwner();
        if (owner == nullptr || owner->GetSafeHwnd() == nullptr) break;
        const LRESULT answer = owner->SendMessage(message, wParam, lParam);
        // A tip's text request counts as answered only when the owner gave a text.
        if (message == WM_NOTIFY && IsUnansweredTextRequest(lParam)) break;
        // The owner's answer stands even when it is zero, and the base handling is skipped.
        return answer;
    }
    case WM_CONTEXTMENU: {
        // A right click on a dock bar, outside its bars, while none of them is dragged.
        auto* dockBar = dynamic_cast<CKTDockBar*>(this);
        // Other bars leave the click to the base handling.
        if (dockBar == nullptr) break;
        if (!dockBar->IsAnyBarInDragMode())
            KTDocking::ShowRightClickBarsMenu(*this, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), FALSE);
        // Returned even when a drag or an open popup kept the menu away, because the default
        // handling would pass the message on to the parent window.
        return 0;
    }
    default:
        break;
    }
    return CKTWnd::WindowProc(message, wParam, lParam);
}
