// The bar's share of an MDI frame's document tabs in its caption: making,
// updating and deleting them, and handing them to the frame's client area.
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/mdi/KTMainClientAreaWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"

void CKTRibbonBar::UpdateCaptionMDITabs(BOOL show, const CKTCaptionMDITabParams* params)
{
    auto* frame = dynamic_cast<CKTMDIFrameWnd*>(GetParent());
    if (!show) {
        if (m_pCaptionMDITabs == nullptr) return;
        DeleteCaptionMDITabs();
    } else if (m_pCaptionMDITabs == nullptr) {
        m_pCaptionMDITabs = new CKTRibbonCaptionMDITabs(params);
        m_pCaptionMDITabs->SetParentWnd(this);
        if (frame != nullptr) frame->GetClientArea().SetCaptionTabs(m_pCaptionMDITabs);
    } else if (params != nullptr) {
        m_pCaptionMDITabs->SetParams(*params);
    }
    if (frame != nullptr) frame->BroadcastToDetachedFrames();
    m_pHighlighted = m_pPressed = nullptr;
    if (GetSafeHwnd() == nullptr) return;
    if (frame != nullptr) frame->RecalcLayout();
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTRibbonBar::DeleteCaptionMDITabs()
{
    CKTRibbonCaptionMDITabs* tabs = m_pCaptionMDITabs;
    if (tabs == nullptr) return;
    m_pCaptionMDITabs = nullptr;
    m_pHighlighted = m_pPressed = nullptr;
    // The destructor takes the tabs back from the client area that has them.
    delete tabs;
}

int CKTRibbonBar::GetCaptionMDITabCount() const
{
    return m_pCaptionMDITabs != nullptr ? m_pCaptionMDITabs->GetTabsNum() : 0;
}

const CKTCaptionMDITabParams* CKTRibbonBar::GetCaptionMDITabsParams() const
{
    return m_pCaptionMDITabs != nullptr ? &m_pCaptionMDITabs->GetParams() : nullptr;
}

BOOL CKTRibbonBar::HasCaptionMDITabs() const
{
    return m_pCaptionMDITabs != nullptr && !m_pCaptionMDITabs->GetRect().IsRectEmpty();
}
