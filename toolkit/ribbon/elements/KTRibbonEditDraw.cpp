// The ribbon edit's drawing: the label, the box through the look, the text
// in place of a window not made yet, the search glyph, and the form the
// commands lists show.
#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr UINT kTextFlags = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
constexpr int kListInset = 3, kListBeam = 7, kListEditGap = 15;  // scaled, of the commands list's sample box

}  // namespace

// An element without a parent menu bar is not on a floating toolbar, so a null pointer answers
// FALSE.
BOOL CKTRibbonEdit::IsOnFloaty() const { return m_pParentMenuBar != nullptr && m_pParentMenuBar->IsFloaty(); }

void CKTRibbonEdit::DrawSearchImage(CDC* dc, CRect rect)
{
    globalUtils.DrawSearchIcon(dc, rect, !IsDisabled(), GetHostHwnd(), FALSE);
}

// Draws the image and the text beside the box. Nothing is drawn on the quick access toolbar, on a
// floating toolbar or for a collapsed search, where only the box or the glyph appears.
void CKTRibbonEdit::DrawLabel(CDC* dc)
{
    if (dc == nullptr || IsOnQAT() || IsOnFloaty() || IsCollapsedSearch()) return;
    int x = m_rect.left + m_szMargin.cx;
    const CSize image = GetImageSize(TRUE);
    if (!KTIsEmptySize(image)) {
        // Centres the image vertically; x then moves past it by one margin, so the text starts
        // there, or at the first margin when there is no image.
        const int top = m_rect.top + (m_rect.Height() - image.cy) / 2;
        DrawImage(dc, TRUE, CRect(CPoint(x, top), image));
        x += image.cx + m_szMargin.cx;
    }
    if (m_szTextSize.cx <= 0 || m_bCompactMode) return;
    CRect text(x, m_rect.top, m_rect.right, m_rect.bottom);
    UINT format = kTextFlags;
    if (!m_bMenuItemMode) {
        // The width kept free at the right for the box, so that centred or right-aligned text does
        // not run under it.
        const int box = GetScaledEditWidth() + 2 * int(m_szMargin.cx) + GetDropButtonWidth();
        const bool noImage = KTIsEmptySize(image);
        if (m_nAlign == kAlignCenter) {
            format |= DT_CENTER;
            text.right -= box;
            if (noImage) text.left -= m_szMargin.cx / 2;
        } else if (m_nAlign == kAlignRight) {
            format |= DT_RIGHT;
            // A known edit position (zero or more) ends the text one margin before it; a negative
            // one falls back to the reserved box width.
            text.right = m_nEditLeft >= 0 ? m_nEditLeft - m_szMargin.cx : text.right - box - m_szMargin.cx;
            if (noImage) text.left -= m_szMargin.cx;
        }
    }
    const COLORREF color =
        IsDisabled() ? CKTVisualManager::Current()->GetRibbonDisabledTextColor(TRUE) : COLORREF(-1);
    DrawElementText(dc, m_strText, text, format, color);
}

void CKTRibbonEdit::DrawTextInPlace(CDC* dc)
{
    CRect area = m_rectEdit;
    area.DeflateRect(m_szMargin.cx, m_szMargin.cy);
    UINT format = kTextFlags;
    if (!m_bMenuItemMode && m_nAlign == kAlignCenter) format |= DT_CENTER;
    if (!m_bMenuItemMode && m_nAlign == kAlignRight) format |= DT_RIGHT;
    const COLORREF color = CKTVisualManager::Current()->GetRibbonComboTextColor(nullptr, IsDisabled(), FALSE);
    DrawElementText(dc, m_strEdit, area, format, color);
}

// The look is given only the element, so the state it should paint is put into the members for the
// duration of the call. Every changed member has to be restored before returning, or layout and
// hit testing would work with the drawing's values.
void CKTRibbonEdit::DrawBox(CDC* dc)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const CRect savedRect = m_rect, savedEdit = m_rectEdit;
    const BOOL savedHighlight = m_bIsHighlighted;
    // Focus is painted like a highlight, while a disabled element shows neither.
    m_bIsHighlighted = (m_bIsHighlighted || m_bIsFocused) && !IsDisabled();
    if (IsOnQAT() || m_bTabElement) {
        m_rect.bottom--;
        m_rectEdit.bottom--;
    }
    // An empty edit area borrows the element's rectangle for its top, right and bottom. The left
    // edge is then counted back from the right: with right 200, an edit width of 80 and a drop
    // button of 15 it becomes 105.
    if (m_rectEdit.IsRectEmpty()) m_rectEdit = m_rect;
    m_rectEdit.left = m_rect.right - GetScaledEditWidth() - GetDropButtonWidth();
    look->FillRibbonButton(dc, this);
    // Once the edit window exists it shows the text itself.
    if (m_pWndEdit == nullptr) DrawTextInPlace(dc);
    // The glyph gets a square as high as the element. With right 200, height 22 and an image 16
    // wide, the search mode's glyph spans 170 to 192.
    const int side = m_rect.Height();
    const int half = GetEditImageSize().cx / 2;
    if (m_bSearchMode && m_strEdit.IsEmpty())
        DrawSearchImage(dc, CRect(m_rect.right - half - side, m_rect.top, m_rect.right - half, m_rect.bottom));
    if (IsSearchBox())
        DrawSearchImage(dc, CRect(m_rectEdit.left + half, m_rect.top, m_rectEdit.left + half + side, m_rect.bottom));
    look->DrawRibbonButtonBorder(dc, this);
    m_rect = savedRect;
    m_rectEdit = savedEdit;
    m_bIsHighlighted = savedHighlight;
}

void CKTRibbonEdit::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    if (IsCollapsedSearch()) {
        CKTVisualManager* look = CKTVisualManager::Current();
        // The pressed state and the edit area are hidden from the look, so the collapsed form is
        // painted as a plain unpressed button; both come back before the glyph is drawn.
        const BOOL pressed = m_bIsPressed;
        m_bIsPressed = FALSE;
        const CRect savedEdit = m_rectEdit;
        m_rectEdit.SetRectEmpty();
        look->FillRibbonButton(dc, this);
        look->DrawRibbonButtonBorder(dc, this);
        m_rectEdit = savedEdit;
        m_bIsPressed = pressed;
        DrawSearchImage(dc, m_rect);
        return;
    }
    DrawLabel(dc);
    DrawBox(dc);
}

void CKTRibbonEdit::DrawInCommandsList(CDC* dc, const CString& label, int textOffset, CRect row)
{
    if (dc == nullptr) return;
    const CSize image = GetImageSize(TRUE);
    if (!KTIsEmptySize(image)) {
        CRect imageRect = row;
        imageRect.DeflateRect(1, 0);
        imageRect.right = imageRect.left + image.cx;
        imageRect.top = row.top + (row.Height() - image.cy) / 2;
        imageRect.bottom = imageRect.top + image.cy;
        DrawImage(dc, TRUE, imageRect);
    }
    // The sample box is twice as wide as the row is high: a row 20 high ending at 300 gives 260 to
    // 300, then one pixel less on each side. The label ends where the box begins.
    CRect box(row.right - 2 * row.Height(), row.top, row.right, row.bottom);
    box.DeflateRect(1, 1);
    CRect text(row.left + textOffset, row.top, box.left, row.bottom);
    text.DeflateRect(Scale(kListInset), 0);
    DrawElementText(dc, label, text, kTextFlags);

    CKTVisualManager* look = CKTVisualManager::Current();
    const CRect savedRect = m_rect, savedEdit = m_rectEdit;
    // The look paints from the element's own rectangles, so they stand at the sample box during
    // both calls and are put back afterwards.
    m_rect = box;
    m_rectEdit = box;
    m_rectEdit.right -= Scale(kListEditGap);
    look->FillRibbonButton(dc, this);
    look->DrawRibbonButtonBorder(dc, this);
    m_rect = savedRect;
    m_rectEdit = savedEdit;
    if (m_bHasDropDown) {
        CRect drop(box.right - Scale(kListEditGap), box.top, box.right, box.bottom);
        const CSize glyph = GetEditImageSize();
        // Trims the button to about the glyph's height: 20 high with a glyph of 8 loses 5 at top
        // and bottom, leaving 10. The lower bound of 0 stops a tall glyph from enlarging it.
        drop.DeflateRect(0, std::max(0, (drop.Height() - int(glyph.cy)) / 2 - 1));
        look->DrawComboDropButton(dc, drop, FALSE, FALSE, FALSE, nullptr);
        return;
    }
    // An I-beam: a top bar, the stem and a bottom bar.
    CRect beam = box;
    beam.DeflateRect(Scale(kListInset), Scale(kListInset));
    const int width = Scale(kListBeam);
    // At a width of 7 the stem stands 3 pixels from the left, with 3 on either side.
    const int left = beam.left, right = beam.left + width, middle = beam.left + width / 2;
    const COLORREF black = RGB(0, 0, 0);
    dc->FillSolidRect(left, beam.top, right - left, 1, black);
    dc->FillSolidRect(middle, beam.top, 1, beam.Height() - 1, black);
    dc->FillSolidRect(left, beam.bottom - 2, right - left, 1, black);
}
