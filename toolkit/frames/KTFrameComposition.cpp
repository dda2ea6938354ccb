// The frame and the system's composition: the non-client rendering policy
// and the rounded corners a look asks for, the activation of the
// application, and a change of composition while the frame lives.
#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/themes/KTFrameCaptionPainter.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// The corner preference that asks the system not to round.
constexpr int kSquareCorners = 1;

BOOL HasWindow(const CWnd* window) { return window != nullptr && ::IsWindow(window->GetSafeHwnd()); }

}  // namespace

void CKTFrameImpl::ApplyCompositionPolicy()
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const HWND window = m_pFrame->GetSafeHwnd();
    // The system draws the non-client area only for a look that composes it.
    globalData.SetWindowNCRenderingPolicy(window, look->IsDwmCompositionUsed());
    m_bRoundedCorners = globalData.ApplyWindowCornerPreference(window, globalData.nCornerTypeFrame);
    if (m_bRoundedCorners && m_pFrame->IsZoomed()) globalData.ApplyWindowCornerPreference(window, kSquareCorners);
    look->UpdateFrameBorderColor(m_pFrame, -1);
}

void CKTFrameImpl::UpdateCornersOnZoom()
{
    const BOOL zoomed = m_pFrame->IsZoomed();
    if (!m_bRoundedCorners || zoomed == m_bLastZoomed || globalData.nCornerTypeFrame == kSquareCorners) return;
    globalData.ApplyWindowCornerPreference(m_pFrame->GetSafeHwnd(), zoomed ? kSquareCorners : globalData.nCornerTypeFrame);
}

void CKTFrameImpl::ShowShadowOnActivate(BOOL)
{
    // No shadow windows follow the frame yet: only its border shows the state.
    if (HasWindow(m_pFrame)) CKTVisualManager::Current()->UpdateFrameBorderColor(m_pFrame, -1);
}

void CKTFrameImpl::OnActivateApp(BOOL active)
{
    if (m_bNcDrawingDisabled || !HasWindow(m_pFrame)) return;
    if (auto* painter = dynamic_cast<CKTFrameCaptionPainter*>(CKTVisualManager::Current()))
        painter->OnFrameActivateApp(m_pFrame, active);
    // Underlines the Alt key showed go with the application's activation.
    if (!active && globalData.bShowKeyboardCues && !globalData.bSysKeyboardCues) {
        globalData.bShowKeyboardCues = FALSE;
        CKTToolBar::RefreshMnemonicUnderlines();
    }
    CKTVisualManager::Current()->UpdateFrameBorderColor(m_pFrame, -1);
}

void CKTFrameImpl::OnDwmCompositionChanged()
{
    if (HasWindow(m_pFrame)) UpdateNonClientLook();
}
