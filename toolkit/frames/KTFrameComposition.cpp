// The frame and the system's composition: the non-client rendering policy
// and the rounded corners a look asks for, the activation of the
// application, and a change of composition while the frame lives.
#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "platform/afxframe/CMDIChildWnd.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTFrameCaptionPainter.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// The corner preference that asks the system not to round.
constexpr int kSquareCorners = 1;

BOOL IsLiveFrameWindow(const CWnd* window) { return window != nullptr && ::IsWindow(window->GetSafeHwnd()); }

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

void CKTFrameImpl::ShowShadowOnActivate(BOOL active)
{
    if (!IsLiveFrameWindow(m_pFrame)) return;
    EnableShadow((active || (m_pFrame->m_nFlags & WF_STAYACTIVE) != 0) && m_pFrame->IsWindowEnabled());
    CKTVisualManager::Current()->UpdateFrameBorderColor(m_pFrame, -1);
}

BOOL CKTFrameImpl::WantsFrameShadow(BOOL stylesRemoved) const
{
    const DWORD style = m_pFrame->GetStyle();
    if (m_bRoundedCorners || !CKTVisualManager::Current()->IsFrameShadowAllowed()) return FALSE;
    if (m_pFrame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) || (style & WS_CHILD) != 0) return FALSE;
    if (m_bHasStandardMenu || m_bNcDrawingDisabled || IsPlainFullScreen()) return FALSE;
    if (!stylesRemoved) return TRUE;
    // Full screen took styles away: only a frame that still has a border casts one.
    const BOOL border = KeepsStandardCaption() ? (style & WS_BORDER) != 0 : m_bHadBorder;
    return border || (style & WS_THICKFRAME) != 0;
}

void CKTFrameImpl::UpdateShadowManager(BOOL stylesRemoved)
{
    if (!IsLiveFrameWindow(m_pFrame)) return;
    const BOOL wanted = WantsFrameShadow(stylesRemoved);
    const HWND window = m_pFrame->GetSafeHwnd();
    m_pShadowManager.reset();
    // Without the shadow windows the system draws the class's drop shadow;
    // with them, never both.
    CKTGlobalUtils::SetDropShadowClassStyle(window, wanted && !globalData.bShadowsAllowed);
    if (!wanted || !globalData.bShadowsAllowed) return;
    m_pShadowManager = std::make_unique<CKTShadowManager>(m_pFrame, (m_pFrame->GetStyle() & WS_THICKFRAME) != 0);
    m_pShadowManager->Create(CSize(0, 0), -1, -1, 0.0, 0.0);
    // A new shadow starts enabled: an active frame shows it at once.
    ShowShadowOnActivate(::GetActiveWindow() == window);
    UpdateShadowWindows();
}

void CKTFrameImpl::EnableShadow(BOOL on)
{
    if (m_pShadowManager != nullptr) m_pShadowManager->Enable(on);
}

void CKTFrameImpl::UpdateShadowWindows()
{
    if (m_pShadowManager != nullptr) m_pShadowManager->UpdateShadows();
}

void CKTFrameImpl::OnSysCommand(UINT command)
{
    if ((command & 0xFFF0) == SC_MINIMIZE && m_pShadowManager != nullptr) m_pShadowManager->ShowOrHide(FALSE);
}

void CKTFrameImpl::OnActivateApp(BOOL active)
{
    if (m_bNcDrawingDisabled || !IsLiveFrameWindow(m_pFrame)) return;
    if (auto* painter = dynamic_cast<CKTFrameCaptionPainter*>(CKTVisualManager::Current()))
        painter->OnFrameActivateApp(m_pFrame, active);
    // Underlines the Alt key showed go with the application's activation.
    if (!active && globalData.bShowKeyboardCues && !globalData.bSysKeyboardCues) {
        globalData.bShowKeyboardCues = FALSE;
        CKTToolBar::RefreshMnemonicUnderlines();
    }
    EnableShadow(active && m_pFrame->IsWindowEnabled());
    if (!active) DestroyNavigator();
    CKTVisualManager::Current()->UpdateFrameBorderColor(m_pFrame, -1);
}

void CKTFrameImpl::OnDwmCompositionChanged()
{
    if (!IsLiveFrameWindow(m_pFrame)) return;
    UpdateNonClientLook();
    // A ribbon that draws the caption takes the caption styles that go with it.
    if (CKTRibbonBar* ribbon = LiveRibbonBar()) ribbon->OnChangeDwmComposition();
}
