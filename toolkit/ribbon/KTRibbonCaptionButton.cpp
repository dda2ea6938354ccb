/*
 * Sizes, draws and clicks one caption button. OnDraw refreshes the active state before handing the
 * button to the visual manager; a mouse release passes from OnLButtonUp to OnClick, which finds
 * the receiver through CommandWindow.
 */
#include "toolkit/ribbon/KTRibbonCaptionButton.h"

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonCaptionButton, CKTRibbonButton)

CKTRibbonCaptionButton::CKTRibbonCaptionButton(UINT command, HWND target) : m_hwndTarget(target)
{
    m_nID = command;
}

CSize CKTRibbonCaptionButton::GetRegularSize(CDC*)
{
    const HWND host = GetHostHwnd();
    return CSize(globalUtils.GetSystemMetricsForWindow(host, SM_CXMENUSIZE) + m_szPadding.cx,
                 globalUtils.GetSystemMetricsForWindow(host, SM_CYMENUSIZE) + m_szPadding.cy);
}

CWnd* CKTRibbonCaptionButton::CommandWindow() const
{
    if (m_hwndTarget != nullptr) return CWnd::FromHandle(m_hwndTarget);
    CWnd* host = GetParentWnd();
    return host != nullptr ? host->GetParentFrame() : nullptr;
}

void CKTRibbonCaptionButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    if (m_hwndTarget != nullptr) {
        // A button with its own target is drawn as active. Without a target, and with a parent
        // that is no ribbon bar, the flag keeps its last value.
        m_bFrameActive = TRUE;
    } else if (auto* bar = dynamic_cast<CKTRibbonBar*>(GetParentWnd())) {
        m_bFrameActive = bar->IsFrameActive();
    }
    CKTVisualManager::Current()->DrawRibbonCaptionButton(dc, this);
}

void CKTRibbonCaptionButton::OnLButtonUp(CPoint point)
{
    if (IsDisabled() || !m_bIsHighlighted || !m_bIsPressed) return;
    OnClick(point);
}

void CKTRibbonCaptionButton::OnClick(CPoint)
{
    if (!m_bIsHighlighted || !m_bIsPressed) return;
    CWnd* target = CommandWindow();
    // Cleared before posting, so another OnClick stops at the guard above until the button is
    // highlighted again.
    m_bIsHighlighted = FALSE;
    if (target != nullptr && ::IsWindow(target->GetSafeHwnd())) target->PostMessage(WM_SYSCOMMAND, m_nID, 0);
}
