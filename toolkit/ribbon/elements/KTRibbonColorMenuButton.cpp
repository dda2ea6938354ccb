/*
 * Draws one of two special rows in a colour gallery's drop-down, with a picture column on the left
 * and the text beside it. The kind picks the picture: the colour dialog's icon, or a swatch that
 * the owning gallery paints itself. The row holds only a pointer to that gallery, which must live
 * as long as the row is drawn.
 */
#include "toolkit/ribbon/elements/KTRibbonColorMenuButton.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/ribbon/elements/KTRibbonColorButton.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"

IMPLEMENT_DYNCREATE(CKTRibbonColorMenuButton, CKTRibbonButton)

namespace {

constexpr UINT kColorDialogIconId = 17105;

// The colour dialog's icon, loaded once at the first size asked for.
HICON ColorDialogIcon(int size)
{
    static HICON icon = static_cast<HICON>(
        ::LoadImageA(KTGetResourceModule(), MAKEINTRESOURCE(kColorDialogIconId), IMAGE_ICON, size, size, 0));
    return icon;
}

}  // namespace

CKTRibbonColorMenuButton::CKTRibbonColorMenuButton(int kind, CKTRibbonColorButton* owner, LPCSTR text, BOOL checked)
    : CKTRibbonButton(0, text), m_nKind(kind), m_pOwner(owner)
{
    m_bIsChecked = checked;
}

void CKTRibbonColorMenuButton::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    const auto* source = dynamic_cast<const CKTRibbonColorMenuButton*>(&other);
    if (source == nullptr) return;
    m_bIsChecked = source->IsChecked();
    // The copy shares the source's gallery, so its swatch shows the same automatic colour.
    m_pOwner = source->m_pOwner;
    m_nKind = source->m_nKind;
}

void CKTRibbonColorMenuButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    const int margin = CKTVisualManager::Current()->GetMenuImageMargin();
    // Image width, a margin on both sides and 2 pixels: an image of 16 with margin 3 makes a
    // column of 24.
    const int column = Scale(CKTToolBar::MenuImageSize().cx) + 2 * margin + 2;
    COLORREF color = FillBackground(dc);
    COLORREF old = COLORREF(-1);
    // A background colour of -1 means no special text colour, so the device context's own is kept
    // unless the row is disabled.
    if (IsDisabled() || color != COLORREF(-1)) {
        if (color == COLORREF(-1)) color = CKTVisualManager::Current()->GetMenuItemTextColor(TRUE);
        old = dc->SetTextColor(color);
    }
    CRect text = m_rect;
    text.left += Scale(3) + column;
    text.DeflateRect(m_szMargin.cx, 0);
    dc->DrawText(m_strText, text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (old != COLORREF(-1)) dc->SetTextColor(old);

    CRect image(m_rect.left, m_rect.top, m_rect.left + column, m_rect.bottom);
    if (m_nKind == kMoreColorsItem) {
        const int size = Scale(16);
        if (HICON icon = ColorDialogIcon(size))
            ::DrawIconEx(dc->GetSafeHdc(), image.CenterPoint().x - size / 2, image.CenterPoint().y - size / 2, icon,
                         size, size, 0, nullptr, DI_NORMAL);
    } else if (m_nKind == kAutomaticItem && m_pOwner != nullptr) {
        CRect inner = image;
        inner.DeflateRect(2, 2);
        const int side = std::min(inner.Width(), inner.Height());
        const CPoint centre = inner.CenterPoint();
        // Right and bottom are counted from left and top, so an odd side keeps its length: side 17
        // around centre 12 runs from 4 to 21.
        CRect swatch(centre.x - side / 2, centre.y - side / 2, centre.x - side / 2 + side, centre.y - side / 2 + side);
        // The null icon makes DrawItem paint the automatic colour, checked while the gallery's
        // colour is kAutomatic.
        m_pOwner->DrawItem(dc, swatch, -1, nullptr, COLORREF(-1));
    }
}
