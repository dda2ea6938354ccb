// A floating frame in the layout archive: its style, place, visibility,
// bar, caption buttons and pin, written as they stand and checked when read.
#include "toolkit/docking/KTMiniFrameWnd.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/mfc/Archive.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingStatics.h"

namespace {

// What a floating frame's style may hold besides WS_POPUP.
constexpr DWORD kStateKeptStyle = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | 0x0100;
constexpr DWORD kAllButtons = kMiniFramePin | kMiniFrameClose | kMiniFramePinAlt | kMiniFrameMaximize | kMiniFrameMenu;

// A frame's rectangle read back: normalised, no larger than the virtual
// screen and starting on it (its size kept, so a frame far away can be
// brought into view whole).
CRect BoundedFrameRect(CRect rect)
{
    rect.NormalizeRect();
    // Differences are taken in 64 bits because a stored coordinate can be any int, and right minus
    // left could overflow. The floor of 1 keeps the clamp range valid if a metric comes back as 0.
    const long long cx = std::max(1, ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
    const long long cy = std::max(1, ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    const long long width = std::min(static_cast<long long>(rect.right) - rect.left, cx);
    const long long height = std::min(static_cast<long long>(rect.bottom) - rect.top, cy);
    // On a virtual screen 1920 wide, a stored 5000 to 5400 becomes 1920 to 2320: the width of 400
    // survives, and Serialize can then shift the frame into view.
    const long long left = std::clamp(static_cast<long long>(rect.left), -cx, cx);
    const long long top = std::clamp(static_cast<long long>(rect.top), -cy, cy);
    return CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                 static_cast<int>(top + height));
}

}  // namespace

// Parent for the frames Serialize creates on reading; Serialize takes no parameter for it, so it
// has to be set before loading.
CWnd* CKTMiniFrameWnd::s_pParentForLoading = nullptr;

// Nine ints in a fixed order, the same for writing and reading: a field added or moved on one side
// must change on the other too, or later values are misread. Reading also creates the window, and
// throws if the rectangle is empty or creation fails.
void CKTMiniFrameWnd::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        CRect rect;
        GetWindowRect(rect);
        // Neither the maximized nor the rolled-up state is stored, so the full, restored rectangle
        // is written: top 100 and an unrolled height of 300 give bottom 400.
        if (IsMaximized()) rect = m_rectMaximizedFrom;
        if (m_bRolledUp) rect.bottom = rect.top + m_nUnrolledHeight;
        const CKTBaseControlBar* bar = GetControlBar();
        archive << static_cast<int>(GetStyle() & ~WS_VISIBLE) << static_cast<int>(rect.left)
                << static_cast<int>(rect.top) << static_cast<int>(rect.right) << static_cast<int>(rect.bottom)
                << static_cast<int>(IsWindowVisible()) << (bar != nullptr ? bar->GetDlgCtrlID() : 0)
                << static_cast<int>(m_dwCaptionButtons) << static_cast<int>(m_bPinned);
        return;
    }
    int style = 0, left = 0, top = 0, right = 0, bottom = 0, visible = 0, barId = 0, bits = 0, pinned = 0;
    archive >> style >> left >> top >> right >> bottom >> visible >> barId >> bits >> pinned;
    CRect rect = BoundedFrameRect(CRect(left, top, right, bottom));
    if (rect.IsRectEmpty()) AfxThrowArchiveException(CArchiveException::badSchema);
    // A frame stored on no monitor comes back into view.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    CRect work;
    if (::GetMonitorInfo(::MonitorFromPoint(rect.TopLeft(), MONITOR_DEFAULTTONEAREST), &info)) work = info.rcWork;
    CRect common;
    if (!work.IsRectEmpty() && !common.IntersectRect(rect, work)) {
        // With a work area from 0 to 1920, a frame at 1920 to 2320 moves by -400 to start at 1520.
        // The inner max keeps the clamp valid for a frame larger than the work area, which then
        // starts at the area's left or top.
        rect.OffsetRect(std::clamp(static_cast<int>(rect.left), static_cast<int>(work.left),
                                   std::max(static_cast<int>(work.left), static_cast<int>(work.right - rect.Width()))) -
                            rect.left,
                        std::clamp(static_cast<int>(rect.top), static_cast<int>(work.top),
                                   std::max(static_cast<int>(work.top), static_cast<int>(work.bottom - rect.Height()))) -
                            rect.top);
    }
    m_nStoredBarId = barId;
    m_dwCaptionButtons = static_cast<DWORD>(bits) & kAllButtons;
    m_bPinned = pinned != 0;
    if (!CreateFrameEx(0, "", static_cast<DWORD>(style) & kStateKeptStyle, rect, s_pParentForLoading))
        AfxThrowArchiveException(CArchiveException::genericException);
    // WS_VISIBLE is masked from the style, so the frame is created hidden and shown here without
    // being activated.
    if (visible != 0) ShowWindow(SW_SHOWNA);
}

void CKTMiniFrameWnd::TakeStoredBar(CKTControlBar* bar)
{
    if (CKTMiniFrameWnd* previous = bar->GetParentMiniFrame(); previous != nullptr && previous != this)
        previous->RemoveControlBar(bar, FALSE, FALSE);
    else
        bar->RemoveFromDockBar();
    // Parent and dock site are read before SetParent: OnAfterChangeParent needs the old parent,
    // and the site is set again afterwards.
    CWnd* oldParent = bar->GetParent();
    CFrameWnd* site = bar->GetDockSite();
    bar->SetParent(this);
    if (site != nullptr) bar->SetDockSite(site);
    bar->SetParentDockBar(nullptr);
    bar->SetDockBarRow(nullptr);
    bar->OnAfterChangeParent(oldParent);
    bar->SetBarStyle(bar->GetBarStyle() | kBarFloating);
}

// Finds the bar by its stored ID, takes it in and lays the frame out. On FALSE the frame's window
// has been destroyed.
BOOL CKTMiniFrameWnd::SetDockState(CKTDockManager* manager)
{
    CKTBaseControlBar* found = nullptr;
    if (m_nStoredBarId != 0 && manager != nullptr) {
        found = manager->FindBarByID(static_cast<UINT>(m_nStoredBarId));
        if (found == nullptr) found = FindFloatingBarByID(static_cast<UINT>(m_nStoredBarId));
    }
    auto* bar = dynamic_cast<CKTControlBar*>(found);
    if (bar == nullptr || !bar->CanFloat() || bar->GetSafeHwnd() == nullptr) {
        DestroyWindow();
        return FALSE;
    }
    TakeStoredBar(bar);
    bar->AdjustDockingLayout();
    // Kept aside so that the archived buttons are applied last, whatever AddControlBar and
    // AdjustLayout do to the member.
    const DWORD bits = m_dwCaptionButtons;
    AddControlBar(bar);
    bar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    AdjustLayout();
    SetCaptionButtons(bits);
    bar->ShowWindow(bar->GetRecentVisibleState() || bar->IsWindowVisible() ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}
