#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"

#include "toolkit/graphics/KTToolBarImages.h"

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
    const CPoint at(rect.left + (rect.Width() - side) / 2, rect.top + (rect.Height() - side) / 2);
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

void CKTRibbonDefaultPanelButton::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    if (const auto* button = dynamic_cast<const CKTRibbonDefaultPanelButton*>(&other)) {
        m_pPanel = button->m_pPanel;
        m_pImages = button->m_pImages;
    }
}
