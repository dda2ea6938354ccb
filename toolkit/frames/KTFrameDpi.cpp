// The frame after a change of DPI, and messages that go to its views.
#include <afx.h>

#include <vector>

#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "toolkit/core/KTFrameSwitches.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Windows sends this message and the one below, WM_DPICHANGED_BEFOREPARENT and
// WM_DPICHANGED_AFTERPARENT, to child windows in a per-monitor aware process.
constexpr UINT kDpiChangedBeforeParent = 0x02E2;
constexpr UINT kDpiChangedAfterParent = 0x02E3;

// Both messages are sent, not posted, so the window has dealt with the new DPI by the time this
// returns.
void NotifyDpiChanged(HWND window)
{
    ::SendMessageA(window, kDpiChangedBeforeParent, 0, 0);
    ::SendMessageA(window, kDpiChangedAfterParent, 0, 0);
}

BOOL CALLBACK NotifyDescendant(HWND window, LPARAM)
{
    NotifyDpiChanged(window);
    // TRUE keeps the enumeration going; FALSE would leave the remaining windows untold.
    return TRUE;
}

}  // namespace

void CKTFrameImpl::OnDpiChanged(int dpi, const CRect& suggested)
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr) return;
    // The fonts and measures of the new DPI exist before anything asks.
    globalData.EnsureDpiData(dpi);
    // TakeDpiChange passes an empty rectangle when the message brought none; the frame then keeps
    // its place and size.
    if (!suggested.IsRectEmpty())
        m_pFrame->SetWindowPos(nullptr, suggested.left, suggested.top, suggested.Width(), suggested.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_bLoading) {
        ::EnumChildWindows(m_pFrame->GetSafeHwnd(), NotifyDescendant, 0);
        NotifyPanesDpiChanged();
    }
    // The next application of the look makes the shadow again at the new DPI.
    m_pShadowManager.reset();
    KTGetFrameSwitches().bDpiChanged = TRUE;
    CKTVisualManager::Current()->OnDpiChanged();
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    // Posted, so the look is applied again only after the current message has been handled.
    m_pFrame->PostMessage(VIVI_CHANGEVISUALMANAGER);
}

// EnumChildWindows leaves out the window it is given, so each pane is told first and its
// descendants after it.
void CKTFrameImpl::NotifyPanesDpiChanged()
{
    if (m_pDockManager == nullptr) return;
    std::vector<CWnd*> panes;
    AppendDockingPanes(panes, FALSE);
    for (CWnd* pane : panes) {
        NotifyDpiChanged(pane->GetSafeHwnd());
        ::EnumChildWindows(pane->GetSafeHwnd(), NotifyDescendant, 0);
    }
}

// The other views of the active view's document come first and the active view last, so it gets
// the message once. Without an active view nothing is sent, and without a document only the active
// view gets it.
void CKTFrameImpl::SendMessageToViews(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pFrame == nullptr) return;
    CView* active = m_pFrame->GetActiveView();
    if (active == nullptr || active->GetSafeHwnd() == nullptr) return;
    if (CDocument* document = active->GetDocument()) {
        for (POSITION at = document->GetFirstViewPosition(); at != nullptr;) {
            CView* view = document->GetNextView(at);
            if (view != nullptr && view != active && ::IsWindow(view->GetSafeHwnd()))
                view->SendMessage(message, wParam, lParam);
        }
    }
    active->SendMessage(message, wParam, lParam);
}
