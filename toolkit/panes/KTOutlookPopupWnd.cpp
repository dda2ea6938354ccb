// The collapsed Outlook bar's page popup.
#include "toolkit/panes/KTOutlookPopupWnd.h"

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTShadowWnd.h"

BEGIN_MESSAGE_MAP(CKTOutlookPopupWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_NCPAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CANCELMODE()
    ON_WM_NCDESTROY()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

namespace {

// Registered once for the process, when the name is still empty.
CString& PopupClassName()
{
    static CString name;
    return name;
}

}  // namespace

CKTOutlookPopupWnd::~CKTOutlookPopupWnd() = default;

BOOL CKTOutlookPopupWnd::Create(const CRect& rect)
{
    // OnCreate uses the page without testing it, so a page with no window is refused before
    // anything is created.
    if (m_pPage == nullptr || m_pPage->GetSafeHwnd() == nullptr) return FALSE;
    CString& name = PopupClassName();
    if (name.IsEmpty())
        name = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                   reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    CWnd* main = AfxGetMainWnd();
    // For a WS_POPUP window this parent becomes the owner, so the popup stays above that frame and
    // is destroyed with it.
    CWnd* parent = main != nullptr ? main->GetTopLevelFrame() : nullptr;
    if (parent == nullptr) parent = main;
    return CreateEx(WS_EX_DLGMODALFRAME, name, "", WS_POPUP | WS_VISIBLE | WS_BORDER, rect, parent, 0);
}

int CKTOutlookPopupWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Read before SetParent, after which GetParent would answer this popup. A non-null value also
    // marks the page as borrowed.
    m_pPreviousParent = m_pPage->GetParent();
    m_pPage->SetParent(this);
    m_pPage->ShowWindow(SW_SHOWNOACTIVATE);
    m_pPage->SetFocus();
    m_pShadow = new CKTShadowWnd(this, kShadowDepth);
    // The shadow is optional: if it cannot be created, the popup carries on without one.
    if (!m_pShadow->Create()) {
        delete m_pShadow;
        m_pShadow = nullptr;
    } else {
        m_pShadow->UpdatePosition();
    }
    return 0;
}

void CKTOutlookPopupWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // With no previous parent the page is not borrowed, or no longer, and its size must be left
    // alone.
    if (m_pPreviousParent != nullptr && m_pPage->GetSafeHwnd() != nullptr)
        m_pPage->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pShadow != nullptr && m_pShadow->GetSafeHwnd() != nullptr) m_pShadow->UpdatePosition();
}

void CKTOutlookPopupWnd::OnNcPaint()
{
    CWindowDC dc(this);
    CRect rect;
    GetWindowRect(rect);
    // A window DC has its origin at the window's corner: a window at (300, 200) to (500, 600) is
    // framed as (0, 0) to (200, 400).
    rect.OffsetRect(-rect.left, -rect.top);
    CBrush border(KTGetGlobalData().clrBarShadow);
    dc.FrameRect(rect, &border);
}

// Both pointers are cleared before the calls that use them, because hiding or moving the page can
// change the activation and lead back here through Close. A second pass then finds nothing to do,
// and the owner is told only once.
void CKTOutlookPopupWnd::ReturnPage()
{
    if (CWnd* parent = m_pPreviousParent) {
        m_pPreviousParent = nullptr;
        if (m_pPage->GetSafeHwnd() != nullptr) {
            m_pPage->ShowWindow(SW_HIDE);
            if (parent->GetSafeHwnd() != nullptr) m_pPage->SetParent(parent);
        }
    }
    CKTOutlookWnd* owner = m_pOwner;
    m_pOwner = nullptr;
    if (owner != nullptr) owner->OnPopupClosed(this);
}

void CKTOutlookPopupWnd::Close()
{
    // Opening a menu can itself bring on deactivation or cancel mode, which would otherwise close
    // the popup beneath it.
    if (CKTPopupMenu::GetActiveMenu() != nullptr) return;
    ReturnPage();
    // Posted because Close is called from this window's own message handlers; destroying the
    // window at once would delete the object while they are still running.
    if (GetSafeHwnd() != nullptr) PostMessage(WM_CLOSE);
}

BOOL CKTOutlookPopupWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        Close();
        // Esc is consumed even when an open menu kept Close from doing anything.
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

void CKTOutlookPopupWnd::OnCancelMode()
{
    CWnd::OnCancelMode();
    Close();
}

void CKTOutlookPopupWnd::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CWnd::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE) Close();
}

void CKTOutlookPopupWnd::OnActivateApp(BOOL active, DWORD thread)
{
    CWnd::OnActivateApp(active, thread);
    if (!active) Close();
}

void CKTOutlookPopupWnd::OnNcDestroy()
{
    if (m_pShadow != nullptr) {
        if (m_pShadow->GetSafeHwnd() != nullptr) {
            m_pShadow->ShowWindow(SW_HIDE);
            m_pShadow->DestroyWindow();
        }
        delete m_pShadow;
        m_pShadow = nullptr;
    }
    // A popup that goes away without closing (its owner frame is destroyed) still gives the page back.
    ReturnPage();
    // Has to come last: the base call leads to PostNcDestroy, which deletes this object.
    CWnd::OnNcDestroy();
}

void CKTOutlookPopupWnd::PostNcDestroy()
{
    // Instances must therefore be allocated with new and not be used after their window is gone.
    delete this;
}
