// The gallery's drawing and item texts: the frame and the icons inline, the
// button look with the selected image, one item's picture and menu-row text.
#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonStrings.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Paints a gallery and supplies the texts of its items. OnDraw takes one of two paths: in button
// look the base button paints, with the selected item's text swapped in if asked for; inline, the
// frame is drawn and each element then paints itself within one shared image pass. DrawItem joins
// that pass through m_bInDrawingPass or opens its own. Item texts are lines cut from one string
// per item. GetItemTextSize and DrawItemText choose text and fonts by the same rules, so a change
// to one needs the same change in the other.
CString Line(const CString& text, int line)
{
    int start = 0;
    for (int i = 0; i < line; ++i) {
        const int feed = text.Find('\n', start);
        if (feed < 0) return CString();
        start = feed + 1;
    }
    const int end = text.Find('\n', start);
    return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

}  // namespace

CString CKTRibbonPaletteButton::ItemStringLine(int index, int line) const
{
    // The texts are set separately from the items, so an item without a string yields an empty
    // line.
    if (index < 0 || index >= int(m_itemStrings.size())) return CString();
    return Line(m_itemStrings[size_t(index)], line);
}

CString CKTRibbonPaletteButton::GetItemToolTip(const CKTRibbonPaletteIcon* icon) const
{
    if (icon == nullptr) return CString();
    const int index = icon->GetIndex();
    if (index == CKTRibbonPaletteIcon::kMenuIndex) return KTLoadToolkitString(ktribbon_strings::kGalleryMore);
    if (index >= 0) return ItemStringLine(index, 0);
    CString text;
    // Any other negative index gets the scroll position, counted from 1. With 3 rows shown, a last
    // scroll row of 4 and scroll row 2, this reads rows 3 to 5 of 7.
    const int total = m_nRows + m_nLastScrollRow;
    if (m_nRows == 1)
        text.Format(KTLoadToolkitString(ktribbon_strings::kGalleryRow), m_nScrollRow + 1, total);
    else
        text.Format(KTLoadToolkitString(ktribbon_strings::kGalleryRows), m_nScrollRow + 1, m_nScrollRow + m_nRows,
                    total);
    return text;
}

CString CKTRibbonPaletteButton::GetItemDescription(const CKTRibbonPaletteIcon* icon) const
{
    if (icon == nullptr) return CString();
    return icon->IsNavigation() ? GetDescription() : ItemStringLine(icon->GetIndex(), 1);
}

CString CKTRibbonPaletteButton::GetItemLabel(const CKTRibbonPaletteIcon* icon) const
{
    if (icon == nullptr || icon->IsNavigation()) return CString();
    const CString label = ItemStringLine(icon->GetIndex(), 2);
    // An item string without a third line uses its tooltip as label, so a one-line string serves
    // for both.
    return label.IsEmpty() ? GetItemToolTip(icon) : label;
}

CString CKTRibbonPaletteButton::GetItemName(const CKTRibbonPaletteIcon* icon) const
{
    if (icon == nullptr) return CString();
    if (m_bMenuListMode && !icon->GetText().IsEmpty()) return icon->GetText();
    return GetItemToolTip(icon);
}

// ---- drawing ----------------------------------------------------------------------------------------------

CKTToolBarImages& CKTRibbonPaletteButton::GetDrawingImages()
{
    return m_bSimplifiedMode && m_simplifiedImages.GetCount() > 0 ? m_simplifiedImages : m_images;
}

CKTToolBarImages& CKTRibbonPaletteButton::ImagesForState()
{
    CKTToolBarImages& images = GetDrawingImages();
    const CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (!IsDisabled() || bar == nullptr || !bar->IsGrayscaleDisabledImages()) return images;
    // The grey list must belong to the list chosen above, which is told apart by its address.
    CKTToolBarImages& grey = &images == &m_images ? m_greyImages : m_greySimplifiedImages;
    // The grey copy is made at the first disabled drawing and then reused while it holds images.
    // Code that replaces the source images must also empty the grey list, or the old pictures
    // stay.
    if (grey.GetCount() == 0 && images.GetCount() > 0) {
        images.CopyTo(grey);
        grey.MakeGrayscale();
    }
    return grey;
}

void CKTRibbonPaletteButton::OnDraw(CDC* dc)
{
    if (dc == nullptr) return;
    if (IsButtonLook()) {
        // The base class draws m_strText, so the member is replaced for the call and put back
        // afterwards. A return added between the two would leave the item's text as the button's
        // own.
        const CString saved = m_strText;
        if (m_bShowSelectedText) {
            if (CKTRibbonPaletteIcon* selected = GetItemIcon(m_nSelected)) {
                CString text = selected->GetText();
                if (text.IsEmpty()) text = GetItemLabel(selected);
                m_strText = text.IsEmpty() ? CString(" ") : text;
            }
        }
        CKTRibbonButton::OnDraw(dc);
        m_strText = saved;
        return;
    }
    CKTVisualManager::Current()->DrawRibbonPaletteButtonBorder(dc, this, GetFrameRect());
    CKTToolBarImages& images = GetDrawingImages();
    ImageDrawContext context;
    BOOL drawing = FALSE;
    if (images.GetCount() > 0) {
        if (images.GetTransparentColor() != globalData.clrBtnFace) images.TakeFaceColor(globalData.clrBtnFace);
        drawing = images.BeginDraw(context, GetItemImageSize());
    }
    // Set only if the pass really began; otherwise DrawItem tries a pass for each picture. It is
    // cleared after the loop so that an icon drawn later on its own does not rely on a pass that
    // has ended.
    m_bInDrawingPass = drawing;
    for (CKTBaseRibbonElement* element : m_elements) element->OnDraw(dc);
    m_bInDrawingPass = FALSE;
    if (drawing) images.EndDraw(context);
}

void CKTRibbonPaletteButton::DrawImage(CDC* dc, BOOL small, CRect rect)
{
    if (!m_bShowSelectedImage) {
        CKTRibbonButton::DrawImage(dc, small, rect);
        return;
    }
    if (m_bOwnerDrawn || dc == nullptr) return;
    CKTToolBarImages& images = ImagesForState();
    // With no selection (a negative index) or one beyond the list, the image area stays empty.
    if (m_nSelected < 0 || m_nSelected >= images.GetCount()) return;
    const CSize size = images.GetImageSize();
    if (size.cx <= 0 || size.cy <= 0) return;
    if (GetAlternateImageLook()) {
        // The selected image once as an icon of the list's size, kept until the selection changes.
        if (m_hSelectedIcon == nullptr) m_hSelectedIcon = images.ExtractIcon(m_nSelected);
        if (m_hSelectedIcon != nullptr) {
            const CPoint at(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2);
            ::DrawIconEx(dc->GetSafeHdc(), at.x, at.y, m_hSelectedIcon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        }
        return;
    }
    // The smaller ratio keeps the proportions. A 64 x 48 image in a 32 x 32 rectangle scales by
    // 0.5 to 32 x 24 and is moved down 4 pixels to the centre.
    const double scale = std::min(double(rect.Width()) / size.cx, double(rect.Height()) / size.cy);
    const CSize drawn(int(size.cx * scale), int(size.cy * scale));
    const CRect target(CPoint(rect.left + (rect.Width() - drawn.cx) / 2, rect.top + (rect.Height() - drawn.cy) / 2),
                       drawn);
    images.DrawInRect(dc->GetSafeHdc(), target, m_nSelected, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch,
                      CRect(), IsDisabled() ? 127 : 255);
}

void CKTRibbonPaletteButton::DropSelectedIcon()
{
    // The gallery owns this icon. Resetting the handle makes DrawImage extract a new one, so this
    // must run whenever the selected picture changes.
    if (m_hSelectedIcon != nullptr) ::DestroyIcon(m_hSelectedIcon);
    m_hSelectedIcon = nullptr;
}

void CKTRibbonPaletteButton::DrawItem(CDC* dc, CRect rect, int imageIndex, CKTRibbonPaletteIcon* icon,
                                      COLORREF textColor)
{
    if (dc == nullptr || icon == nullptr) return;
    // Owner-drawn items have no picture here, but in menu-list mode their text is still drawn
    // below.
    if (m_bOwnerDrawn && !m_bMenuListMode) return;
    // Kept before the margin is taken off, for the description's text rectangle further down.
    const int rowBottom = rect.bottom;
    if (!m_bSmallIcons) rect.DeflateRect(S4(), S4());
    CKTToolBarImages& images = GetDrawingImages();
    CSize imageSize(0, 0);
    if (imageIndex >= 0 && imageIndex < images.GetCount()) {
        imageSize = GetItemImageSize();
        CPoint at = rect.TopLeft();
        if (m_bMenuListMode) {
            at.x += Scale(kTextMarginX) / 2;
            // A picture taller than the row stays at the top; centring it would move it above the
            // row.
            if (rect.Height() >= imageSize.cy) at.y += (rect.Height() - imageSize.cy) / 2;
        }
        ImageDrawContext context;
        const BOOL ownPass = !m_bInDrawingPass && images.BeginDraw(context, imageSize);
        images.DrawAt(dc->GetSafeHdc(), at.x, at.y, imageIndex, FALSE, IsDisabled());
        if (ownPass) images.EndDraw(context);
    }
    if (!m_bMenuListMode) return;
    CRect text = rect;
    // At 96 DPI a 16 pixel picture starts at 2 and the text at 16 + 12 = 28; without a picture the
    // text starts at 12.
    text.left += imageSize.cx + 3 * Scale(kTextMarginX);
    // A description under the first line may reach into the row's own margin
    // (the row is measured with smaller text margins than the image margin
    // taken off here); it is not cut at the image's bottom.
    if (!icon->GetDescription().IsEmpty()) text.bottom = rowBottom;
    const COLORREF previous = dc->GetTextColor();
    // COLORREF(-1) keeps the context's current text colour.
    if (textColor != COLORREF(-1)) dc->SetTextColor(textColor);
    DrawItemText(dc, text, icon);
    dc->SetTextColor(previous);
}

CSize CKTRibbonPaletteButton::GetItemTextSize(CDC* dc, CKTRibbonPaletteIcon* icon)
{
    if (dc == nullptr || icon == nullptr) return CSize(0, 0);
    CString text = icon->GetText();
    if (text.IsEmpty()) text = GetItemLabel(icon);
    const CString description = icon->GetDescription();
    const int margin = Scale(kTextMarginY);
    if (description.IsEmpty()) {
        const CSize first = dc->GetTextExtent(text);
        // Margins are added to the height only; the caller gets the bare text width.
        return CSize(first.cx, first.cy + 2 * margin);
    }
    // The first line in bold, the description in the regular font under it.
    CFont* old = dc->SelectObject(&globalUtils.GetBoldFont(GetHostHwnd()));
    const CSize first = dc->GetTextExtent(text);
    // A hosted gallery uses its host's regular font, any other the font the context came with.
    // Either way the old font is selected again before returning.
    if (m_pHostWnd != nullptr) dc->SelectObject(&globalUtils.GetRegularFont(m_pHostWnd->GetSafeHwnd()));
    else dc->SelectObject(old);
    const CSize second = dc->GetTextExtent(description);
    dc->SelectObject(old);
    return CSize(std::max(first.cx, second.cx), first.cy + second.cy + 2 * margin);
}

void CKTRibbonPaletteButton::DrawItemText(CDC* dc, CRect rect, CKTRibbonPaletteIcon* icon)
{
    if (dc == nullptr || icon == nullptr) return;
    CString text = icon->GetText();
    if (text.IsEmpty()) text = GetItemLabel(icon);
    const CString description = icon->GetDescription();
    if (description.IsEmpty()) {
        dc->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return;
    }
    CFont* old = dc->SelectObject(&globalUtils.GetBoldFont(GetHostHwnd()));
    // Without DT_VCENTER, DrawText returns the height of the text itself, which places the
    // description below it.
    const int height = dc->DrawText(text, rect, DT_SINGLELINE | DT_NOPREFIX);
    rect.top += height + Scale(kTextMarginY);
    if (m_pHostWnd != nullptr) dc->SelectObject(&globalUtils.GetRegularFont(m_pHostWnd->GetSafeHwnd()));
    else dc->SelectObject(old);
    dc->DrawText(description, rect, DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectObject(old);
}
