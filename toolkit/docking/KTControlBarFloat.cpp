// A dockable bar floating in a frame of its own: floating at a rectangle,
// finding where a floating bar would dock, docking by the mouse and going
// back to the recent docked place.
#include "toolkit/docking/KTControlBar.h"

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"

namespace {

constexpr int kWorkAreaMargin = 16;
// Passed as the flags of the WM_LBUTTONUP that FloatBar sends to the bar itself when a mouse drag
// turns it into a floating one.
constexpr WPARAM kEndTakenOverDrag = 0xFFFF;

}  // namespace

// Walks up the parents and tests each for a floating frame before looking at its style, so a popup
// frame is still recognised. The walk ends at the first window that is not a child, because
// GetParent would go on from there to the window's owner.
CKTMiniFrameWnd* CKTControlBar::GetParentMiniFrame() const
{
    if (GetSafeHwnd() == nullptr) return nullptr;
    for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (auto* frame = dynamic_cast<CKTMiniFrameWnd*>(parent)) return frame;
        if ((parent->GetStyle() & WS_CHILD) == 0) break;
    }
    return nullptr;
}

CKTMiniFrameWnd* CKTControlBar::FloatAt(CRect rect)
{
    CRuntimeClass* type = m_pMiniFrameRTC != nullptr ? m_pMiniFrameRTC : RUNTIME_CLASS(CKTMiniFrameWnd);
    auto* frame = dynamic_cast<CKTMiniFrameWnd*>(type->CreateObject());
    if (frame == nullptr) return nullptr;
    CFrameWnd* site = GetDockSite();
    if (site == nullptr) site = GetParentFrame();
    if (site == nullptr || !frame->CreateFrame(nullptr, WS_POPUP, rect, site)) {
        // Only a frame that never got a window is deleted here; one that still has its window is
        // left alone.
        if (frame->GetSafeHwnd() == nullptr) delete frame;
        return nullptr;
    }
    return frame;
}

// TRUE does not prove that the bar floated: it is also the answer when the bar already floats
// untabbed, cannot float, is no child window, or OnBeforeFloat refuses. FALSE means that no frame
// could be made or that the bar was closed on the way.
BOOL CKTControlBar::FloatBar(CRect rect, int method, BOOL show)
{
    if ((IsFloating() && !IsTabbed()) || !CanFloat() || (GetStyle() & WS_CHILD) == 0) return TRUE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Turned into a screen position now, while the bar is still in its old place; after the change
    // of parent the same client point would lie elsewhere.
    CPoint hot = m_dragHotPoint;
    ClientToScreen(&hot);
    if (!OnBeforeFloat(rect, method)) return TRUE;
    rect.NormalizeRect();
    const CRect margins(kWorkAreaMargin, kWorkAreaMargin, kWorkAreaMargin, kWorkAreaMargin);
    globalUtils.AdjustRectToWorkArea(rect, &margins);
    CFrameWnd* site = GetDockSite();
    // Making the frame, leaving the dock bar and changing the parent tell the
    // frame and its manager, whose answer may close this bar: it floats no
    // more then, and the frame made for it goes.
    const CWeakWnd self(this);
    CKTMiniFrameWnd* frame = FloatAt(rect);
    if (frame == nullptr) return FALSE;
    const HWND frameWindow = frame->GetSafeHwnd();
    const auto closedMeanwhile = [&self, frameWindow] {
        if (self) return false;
        if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
        return true;
    };
    if (closedMeanwhile()) return FALSE;
    // This has to come before RemoveFromDockBar, while the bar still has its docked place. A mouse
    // drag skips it because OnLButtonDown stored the information when the drag began.
    if (method != kDockMouse && DockSiteManager() != nullptr && !KTDocking::Global().restoringLayout)
        StoreRecentDockInfo();
    frame->SetRecentFloatingRect(m_recentDockInfo.m_rectRecentFloatingRect);
    RemoveFromDockBar();
    if (closedMeanwhile()) return FALSE;
    if (method == kDockMouse) {
        CPoint local = cursor;
        ScreenToClient(&local);
        // With a drag running, OnLButtonUp calls EndDrag, which clears the drag flags and releases
        // the capture, so that the frame can take the drag over in EnterDragMode below.
        SendMessage(WM_LBUTTONUP, kEndTakenOverDrag, MAKELPARAM(local.x, local.y));
        if (closedMeanwhile()) return FALSE;
    }
    CWnd* oldParent = GetParent();
    CKTDockBar* oldDockBar = m_pParentDockBar;
    SetParent(frame);
    m_pDockSite = site;
    m_pParentDockBar = nullptr;
    m_pDockBarRow = nullptr;
    if (closedMeanwhile()) return FALSE;
    OnAfterChangeParent(oldDockBar != nullptr ? oldDockBar : oldParent);
    if (closedMeanwhile()) return FALSE;
    frame->AddControlBar(this);
    frame->OnShowControlBar();
    if (closedMeanwhile()) return FALSE;
    // SWP_NOMOVE is left out on purpose: the bar also moves to the origin of the frame's client
    // area.
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    if (method == kDockMouse && (GetDockingMode() & kDockModeImmediate) != 0) {
        frame->EnterDragMode();
        frame->SetActive(TRUE);
    }
    OnAfterFloat();
    // From here on IsGripperShown answers FALSE, as it tests this flag.
    m_dwStyle |= kBarFloating;
    OnAfterDock(this, nullptr, method);
    if (show) frame->OnBarRecalcLayout();
    if (method == kDockMouse) {
        // The cursor keeps its place on the bar.
        CRect window;
        frame->GetWindowRect(window);
        // A hot point outside the new frame is replaced by the frame's horizontal centre or the
        // middle of its caption, each axis on its own. With the frame at (100, 100), the hot point
        // at (150, 110) and the cursor at (500, 300), the frame shifts by (350, 190) to (450,
        // 290), and the cursor is again 50 and 10 pixels inside it.
        if (hot.x < window.left || hot.x >= window.right) hot.x = window.CenterPoint().x;
        if (hot.y < window.top || hot.y >= window.bottom) hot.y = window.top + frame->GetCaptionHeight() / 2;
        window.OffsetRect(cursor - hot);
        frame->SetWindowPos(nullptr, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->DragFrame().m_ptHot = cursor;
    }
    if (show) {
        // Shows the frame without activating it; the dock site is laid out again afterwards, now
        // without the bar.
        frame->ShowWindow(SW_SHOWNA);
        if (site != nullptr) site->RecalcLayout();
    }
    return TRUE;
}

// Relies on the bar already being a child of the new frame, since GetParentMiniFrame finds it
// through the parents. SWP_FRAMECHANGED makes the frame work out its non-client area again.
void CKTControlBar::OnAfterFloat()
{
    SetBarAlignment(kBarAlignTop);
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) {
        frame->SetPinned(m_nPinState != 0);
        frame->SetWindowPos(nullptr, 0, 0, 0, 0,
                            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

// Answers only 0 or 1 here. The dock bar is tested as well because IsChangeState can return TRUE
// for a docked bar being torn off with no dock bar under the cursor.
int CKTControlBar::FindDockingSite(CPoint, CKTBaseControlBar*& target)
{
    CKTDockBar* dockBar = nullptr;
    target = nullptr;
    if (!IsChangeState(CKTDockManager::GetDockSensitivity(), dockBar) || dockBar == nullptr) return 0;
    target = dockBar;
    return 1;
}

// A target that is null or no dock bar starts a fresh search at the cursor.
BOOL CKTControlBar::DockByMouse(CKTBaseControlBar* target)
{
    auto* dockBar = dynamic_cast<CKTDockBar*>(target);
    if (dockBar == nullptr) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        CKTBaseControlBar* found = nullptr;
        if (FindDockingSite(cursor, found) != 1) return FALSE;
        dockBar = dynamic_cast<CKTDockBar*>(found);
    }
    return dockBar != nullptr && DockControlBar(dockBar, nullptr, kDockMouse);
}

BOOL CKTControlBar::DockToRecentPlace()
{
    return DockControlBar(nullptr, nullptr, kDockDoubleClick);
}

void CKTControlBar::DockToFrame(BOOL useDockSite)
{
    CKTDockManager* manager = useDockSite ? DockSiteManager() : KTDocking::DockManagerOf(GetParentFrame());
    if (manager != nullptr) manager->DockBarAt(this, 0, nullptr);
}
