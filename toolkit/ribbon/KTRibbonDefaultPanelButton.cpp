/*
 * Stands in for a collapsed panel and opens that panel in a popup. Mouse and key tip both end in
 * ShowPopupMenu, which leaves the work to the panel and reports whether a popup came up. The panel
 * and image pointers are borrowed, and copies of the button share them.
 */
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"

#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_DYNCREATE(CKTRibbonDefaultPanelButton, CKTRibbonButton)

CSize CKTRibbonDefaultPanelButton::GetImageSize(BOOL small) const
{
    // The collapsed panel always keeps the well of a large image above its arrow.
    const int side = Scale(small ? 16 : 32);
    return CSize(side, side);
}

void CKTRibbonDefaultPanelButton::DrawImage(CDC* dc, BOOL small, CRect rect)
{
    if (dc == nullptr) return;
    const int side = Scale(16);
    // Centres the small image in the well whatever size was asked for: in a 32 pixel well a 16
    // pixel image starts 8 pixels in.
    const CPoint at(rect.left + (rect.Width() - side) / 2, rect.top + (rect.Height() - side) / 2);
    // An icon wins over the image list; with neither, nothing is drawn.
    if (m_hSmallIcon != nullptr) {
        ::DrawIconEx(dc->GetSafeHdc(), at.x, at.y, m_hSmallIcon, side, side, 0, nullptr, DI_NORMAL);
        return;
    }
    if (m_pImages != nullptr && m_nSmallImageIndex >= 0) {
        m_pImages->DrawInRect(dc->GetSafeHdc(), CRect(at.x, at.y, at.x + side, at.y + side), m_nSmallImageIndex,
                              CKTToolBarImages::kStretch, CKTToolBarImages::kStretch);
        return;
    }
    (void)small;
}

void CKTRibbonDefaultPanelButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    if (UsesMenuItemLook(dc)) {
        CKTRibbonButton::OnDraw(dc);
        return;
    }
    CKTVisualManager::Current()->DrawRibbonDefaultPanelButton(dc, this);
}

void CKTRibbonDefaultPanelButton::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    // The source may be another kind of element; then only the base part is copied.
    if (const auto* button = dynamic_cast<const CKTRibbonDefaultPanelButton*>(&other)) {
        m_pPanel = button->m_pPanel;
        m_pImages = button->m_pImages;
    }
}

LRESULT CKTRibbonDefaultPanelButton::ShowPopupMenu()
{
    // A backstage view is not opened as a popup; the 0 tells OnKeyTip that there is nothing to
    // send keys to.
    if (m_pPanel == nullptr || m_pPanel->IsBackstageView()) return 0;
    return m_pPanel->ShowPopup(this) != nullptr ? 1 : 0;
}

void CKTRibbonDefaultPanelButton::OnLButtonDown(CPoint point)
{
    // Calls the element base directly, passing over any handling in CKTRibbonButton, because the
    // popup is opened below.
    CKTBaseRibbonElement::OnLButtonDown(point);
    if (IsDroppedDown()) return;
    ShowPopupMenu();
}

BOOL CKTRibbonDefaultPanelButton::OnKeyTip(BOOL)
{
    if (IsDisabled() || m_pPanel == nullptr) return FALSE;
    // While the panel is shown in full, the key tip works only for a button that itself sits on a
    // popup.
    if (!m_pPanel->IsCollapsed() && !IsOnPopup()) return FALSE;
    // The Down key moves the focus into the new popup. It is sent, not posted, so it has been
    // handled before this method returns.
    if (ShowPopupMenu() && m_pPopupMenu != nullptr && m_pPopupMenu->GetSafeHwnd() != nullptr)
        m_pPopupMenu->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    return FALSE;
}

void CKTRibbonDefaultPanelButton::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButton::FillAccessibilityData(host, data);
    // An empty rectangle means the button is not laid out, so the panel is described as a group
    // and the base's state and default action are wiped.
    if (m_rect.IsRectEmpty()) {
        data.m_nAccRole = ROLE_SYSTEM_TOOLBAR;
        data.m_strAccValue = "group";
        data.m_bAccState = 0;
        data.m_strAccDefAction.Empty();
        if (m_pPanel != nullptr) {
            data.m_rectAccLocation = m_pPanel->GetRect();
            // The panel's rectangle is in the host's client coordinates, while accessibility
            // locations are in screen coordinates.
            if (host != nullptr && host->GetSafeHwnd() != nullptr) host->ClientToScreen(&data.m_rectAccLocation);
        }
        return;
    }
    data.m_bAccState |= STATE_SYSTEM_HASPOPUP;
    data.m_nAccRole = ROLE_SYSTEM_BUTTONDROPDOWNGRID;
    data.m_strAccDefAction = "Open";
    if (IsDroppedDown()) {
        data.m_bAccState |= STATE_SYSTEM_PRESSED;
        data.m_strAccDefAction = "Close";
    }
}
