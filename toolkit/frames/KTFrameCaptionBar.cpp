// The frame's automatic caption bar: a ribbon bar that only draws the
// caption, made by the frame when asked and replaced by a real ribbon that
// registers with it.
#include "toolkit/frames/KTFrameImpl.h"

#include <utility>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/ribbon/KTRibbonFrameCaptionBar.h"

namespace {

// Creates, attaches and deletes the automatic bar. The object may exist before the frame has a
// window: EnableCaptionBar then only stores it, and CreatePendingCaptionBar gives it a window
// later. From then on m_pRibbonBar points to the same object as m_pCaptionBar, so DropCaptionBar
// has to clear both.
constexpr DWORD kCaptionBarStyle = 0x50002800;  // child, visible, clip siblings, top
constexpr UINT kCaptionBarId = 0xE807;

// The bar of the options' class; null for a class that is not a caption bar.
CKTRibbonFrameCaptionBar* MakeCaptionBar(const CKTCaptionBarOptions& options)
{
    CRuntimeClass* barClass = options.barClass;
    if (barClass == nullptr) return new CKTRibbonFrameCaptionBar;
    if (!barClass->IsDerivedFrom(RUNTIME_CLASS(CKTRibbonFrameCaptionBar))) return nullptr;
    return dynamic_cast<CKTRibbonFrameCaptionBar*>(barClass->CreateObject());
}

bool HasWindow(const CWnd* window) { return window != nullptr && ::IsWindow(window->GetSafeHwnd()); }

void RecomputeNonClientArea(CFrameWnd& frame)
{
    // SWP_FRAMECHANGED makes the system compute the client area again although neither size nor
    // position changes.
    frame.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

}  // namespace

BOOL CKTFrameImpl::EnableCaptionBar(BOOL on, const CKTCaptionBarOptions* options)
{
    if (!on) {
        if (m_pCaptionBar == nullptr) return FALSE;
        DropCaptionBar();
        if (HasWindow(m_pFrame)) {
            if (!KeepsStandardCaption()) {
                DWORD restore = m_bHadCaption ? WS_CAPTION : 0;
                if (m_bHadBorder && !IsCustomLookActive()) restore |= WS_BORDER;
                m_pFrame->ModifyStyle(0, restore);
            }
            // WS_CAPTION contains WS_BORDER, so the styles just restored can include a border that
            // a custom look does without. This call removes it again.
            UpdateNonClientLook();
            RecomputeNonClientArea(*m_pFrame);
        }
        return TRUE;
    }
    if (m_pCaptionBar != nullptr || m_pRibbonBar != nullptr) return FALSE;
    m_captionBarOptions = options != nullptr ? *options : CKTCaptionBarOptions{};
    m_pCaptionBar = MakeCaptionBar(m_captionBarOptions);
    if (m_pCaptionBar == nullptr) return FALSE;
    m_pCaptionBar->m_nCaptionTabsOption = m_captionBarOptions.captionTabs;
    m_pCaptionBar->m_bShowCaptionIcon = m_captionBarOptions.showCaptionIcon;
    if (HasWindow(m_pFrame)) {
        CreatePendingCaptionBar();
        UpdateNonClientLook();
        RecomputeNonClientArea(*m_pFrame);
    }
    return TRUE;
}

void CKTFrameImpl::CreatePendingCaptionBar()
{
    if (m_pRibbonBar != nullptr || m_pCaptionBar == nullptr || m_pCaptionBar->GetSafeHwnd() != nullptr) return;
    // Registered as the ribbon only once its window exists. After a failure the bar stays pending
    // and a later call can try again.
    if (m_pCaptionBar->CreateBar(m_pFrame, kCaptionBarStyle, kCaptionBarId)) m_pRibbonBar = m_pCaptionBar;
}

void CKTFrameImpl::SetRibbonBar(CKTRibbonBar* bar)
{
    // A null bar also drops the automatic one.
    if (m_pCaptionBar != nullptr && bar != m_pCaptionBar) DropCaptionBar();
    m_pRibbonBar = bar;
}

void CKTFrameImpl::DropCaptionBar()
{
    // Cleared before the teardown, so code reached from DestroyWindow no longer finds the bar
    // through the frame.
    CKTRibbonFrameCaptionBar* bar = std::exchange(m_pCaptionBar, nullptr);
    if (bar == nullptr) return;
    if (m_pRibbonBar == bar) m_pRibbonBar = nullptr;
    // The dock manager must let go of the bar before it is deleted, or it would hold a dangling
    // pointer.
    if (m_pDockManager != nullptr) m_pDockManager->RemoveBar(bar, TRUE);
    if (::IsWindow(bar->GetSafeHwnd())) bar->DestroyWindow();
    delete bar;
}
