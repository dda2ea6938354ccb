// The caption bar's layout (with its clipping and overlap rules) and painting.
#include <algorithm>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/panes/KTCaptionBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Works out where the caption bar's image, button, text and close box go, then paints them from
// the stored rects. RecalcLayout places the parts in turn, PlaceCentred sets the centred ones as a
// group, and RemoveOverlaps settles collisions. DoPaint does no layout, so a change of text, font,
// image or size needs RecalcLayout before the next paint. m_rectText keeps the full size of the
// text and m_rectDrawText the part that is shown. Link rects are the exception: RecalcLayout
// clears them and OnDrawText records them while drawing.
constexpr int kCloseInset = 4;      // around the close glyph, and the close box's distance
constexpr int kButtonPadding = 10;  // a message button's sides, and the drop-down arrow's room
constexpr int kTextExtra = 2;       // added to the font's height
constexpr double kLightLink = 0.85;

// Keeps the rect inside bounds less the margin; with keepWidth the opposite
// edge follows so that the width stays.
void ClipInto(CRect& rect, const CRect& bounds, int margin, BOOL keepWidth)
{
    // With keepWidth, a rect wider than the room cannot satisfy both edges, and the right one
    // wins. Bounds 0..100 with margin 5 turn -10..110 into 5..125 and then -25..95, so the caller
    // has to check the left edge afterwards. Without keepWidth the same rect becomes 5..95, and
    // one lying wholly outside ends up inverted, which IsRectEmpty reports as empty.
    const int width = rect.Width();
    if (rect.left < bounds.left + margin) {
        rect.left = bounds.left + margin;
        if (keepWidth) rect.right = rect.left + width;
    }
    if (rect.right > bounds.right - margin) {
        rect.right = bounds.right - margin;
        if (keepWidth) rect.left = rect.right - width;
    }
}

// Takes the obstacle (widened by the spacing) out of the rect across.
void AvoidOverlap(CRect& rect, CRect obstacle, int spacing, BOOL keepLeft)
{
    // An empty obstacle has to leave here, because the inflation below would give it a width and
    // it would cut rects that nothing covers.
    if (obstacle.IsRectEmpty() || rect.IsRectEmpty()) return;
    obstacle.InflateRect(spacing, 0);
    if (rect.right <= obstacle.left || rect.left >= obstacle.right) return;
    if (rect.left >= obstacle.left && rect.right <= obstacle.right) {
        rect.SetRectEmpty();
        return;
    }
    // The obstacle lies inside the rect, so only one side of it can be kept. An obstacle of 40..60
    // with spacing 5 counts as 35..65, and a rect of 0..100 becomes 0..35 with keepLeft or 65..100
    // without.
    if (rect.left < obstacle.left && rect.right > obstacle.right) {
        if (keepLeft)
            rect.right = obstacle.left;
        else
            rect.left = obstacle.right;
        return;
    }
    // Only one of these two lines takes effect, since the contained and the covering cases have
    // returned. Against 35..65, a rect of 50..100 becomes 65..100 and one of 0..50 becomes 0..35.
    if (rect.left >= obstacle.left) rect.left = obstacle.right;
    if (rect.right <= obstacle.right) rect.right = obstacle.left;
}

}  // namespace

CSize CKTCaptionBar::GetImageSize() const
{
    // A size of zero makes RecalcLayout leave m_rectImage empty, and DoPaint then draws no image.
    if (m_Bitmap.GetCount() > 0) return m_Bitmap.GetImageSize();
    return m_hIcon != nullptr ? CKTGlobalUtils::GetIconSize(m_hIcon) : CSize(0, 0);
}

BOOL CKTCaptionBar::CloseBoxAtTop()
{
    return CKTVisualManager::Current()->IsCaptionBarMessageFlat(this);
}

// Parts stand side by side, so their widths add up and the tallest sets the height: 50 by 13 and
// 30 by 15 give 80 by 15. Parts that are neither link nor bold are measured in the font already
// selected, so the caller must select the bar's font first.
CSize CKTCaptionBar::GetTextSize(CDC* dc, const CString& text)
{
    if (m_arTextParts.GetSize() <= 1) return dc->GetTextExtent(PlainText(text));
    CSize total(0, 0);
    for (int part = 0; part < m_arTextParts.GetSize(); ++part) {
        if (m_arTextParts[part].IsEmpty()) continue;
        CFont* font = m_arTextPartTypes[part] == PART_LINK   ? &KTGetGlobalUtils().GetUnderlineFont(GetSafeHwnd())
                      : m_arTextPartTypes[part] == PART_BOLD ? &KTGetGlobalUtils().GetBoldFont(GetSafeHwnd())
                                                             : nullptr;
        CGdiObject* previous = font != nullptr ? dc->SelectObject(font) : nullptr;
        const CSize size = dc->GetTextExtent(m_arTextParts[part]);
        if (previous != nullptr) dc->SelectObject(previous);
        total.cx += size.cx;
        total.cy = std::max(total.cy, size.cy);
    }
    return total;
}

// Besides setting m_rectClose, this shrinks the caller's area to what is left for the other parts,
// so it has to run before anything else is placed. With an inset of 4, a glyph 9 wide gives a box
// 17 wide. In an area ending at 300 the box starts at 279 when it sits at the top and at 275
// otherwise.
void CKTCaptionBar::LayoutCloseBox(CRect& area)
{
    m_rectClose.SetRectEmpty();
    if (!m_bIsMessageBarMode) return;
    const int inset4 = Scaled(kCloseInset);
    const CSize glyph = KTGetGlobalUtils().ScaleSizeForWindow(CSize(CMenuGlyphs::kGlyphSize, CMenuGlyphs::kGlyphSize),
                                                              GetSafeHwnd());
    const CSize box(glyph.cx + 2 * inset4, glyph.cy + 2 * inset4);
    const BOOL top = CloseBoxAtTop();
    const int inset = top ? 0 : inset4;
    const int left = area.right - inset - box.cx - inset4;
    // The lower bound matters when the area is shorter than the box. A box 17 high in an area of
    // 0..10 would start at 5 - 8 = -3 and is held at 0.
    const int y = top ? area.top + inset4 : std::max<int>(area.top, area.CenterPoint().y - box.cy / 2);
    m_rectClose = CRect(CPoint(left, y), box);
    area.right = m_rectClose.left;
    // The inset comes off all four sides, so the remaining parts also move in from the left, top
    // and bottom.
    area.DeflateRect(inset4, inset4);
}

void CKTCaptionBar::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr) return;
    CClientDC dc(this);
    CGdiObject* previousFont = dc.SelectObject(GetFont());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const CSize imageSize = GetImageSize();
    const int m = CKTVisualManager::Current()->GetCaptionBarMargin(this);
    const int border = m_bIsMessageBarMode ? 0 : m_nBorderSize;
    int textHeight = metrics.tmHeight + Scaled(kTextExtra);
    if (!m_strBtnText.IsEmpty() && m_bIsMessageBarMode) textHeight += 2 * m;
    // A fixed default height replaces the measured one, but message bar mode adds its own margins
    // to either. In that mode, a font 13 high, an unscaled extra of 2, a button label and m = 2
    // give a text height of 19. With a 16 high image and m_nMargin 3 the bar becomes 19 + 6 + 4 =
    // 29 high.
    m_nCurrentHeight = m_nDefaultHeight != -1 ? m_nDefaultHeight
                                              : border + std::max<int>(imageSize.cy, textHeight) + 2 * m_nMargin;
    if (m_bIsMessageBarMode) m_nCurrentHeight += 2 * m;

    m_rectImage.SetRectEmpty();
    m_rectText.SetRectEmpty();
    m_rectDrawText.SetRectEmpty();
    m_rectButton.SetRectEmpty();
    m_arLinkRects.RemoveAll();
    CRect area;
    GetClientRect(area);
    // The height is already set at this point, so a bar whose client area is still empty can
    // report the height it needs.
    if (area.IsRectEmpty()) {
        dc.SelectObject(previousFont);
        return;
    }
    LayoutCloseBox(area);
    // left and right bound the room still free, and each part placed at an edge moves its bound
    // inwards. With left at 3, an image 16 wide and a spacing of 4, the image takes 3..19 and left
    // becomes 23.
    int left = area.left + m_nMargin, right = area.right - m_nMargin;
    const int middle = area.CenterPoint().y;
    const int spacing = m_nHorzElementOffset;

    if (imageSize.cx > 0 && imageSize.cy > 0) {
        // An image as high as the area or higher starts at the top margin instead of being
        // centred, except in message bar mode.
        const int top = imageSize.cy < area.Height() || m_bIsMessageBarMode ? middle - imageSize.cy / 2 : area.top + m_nMargin;
        const int bottom = m_bStretchImage ? area.bottom - m_nMargin : top + imageSize.cy;
        if (m_nBmpAlignStyle == ALIGN_LEFT) {
            m_rectImage = CRect(left, top, left + imageSize.cx, bottom);
            left += imageSize.cx + spacing;
        } else if (m_nBmpAlignStyle == ALIGN_RIGHT) {
            m_rectImage = CRect(right - imageSize.cx, top, right, bottom);
            right -= imageSize.cx + spacing;
        } else {
            m_rectImage = CRect(0, top, imageSize.cx, bottom);  // placed with the centred ones
        }
    }
    // This button stands behind the text, whose width is not known yet. It gets only its width for
    // now and is moved into place after PlaceCentred.
    const BOOL buttonFollowsText = m_bIsMessageBarMode && m_nTextAlignStyle == ALIGN_LEFT && m_nBtnAlignStyle == ALIGN_LEFT;
    if (!m_strBtnText.IsEmpty()) {
        // These additions have to match what OnDrawButton takes off again, or the label is cut
        // short. A label 40 wide with spacing 5 needs 50, message bar mode makes it 70 and the
        // arrow 80, at unscaled padding.
        int width = dc.GetTextExtent(m_strBtnText).cx + 2 * spacing;
        if (m_bIsMessageBarMode) width += 2 * Scaled(kButtonPadding);
        if (m_bBtnHasDropDownArrow && m_bBtnEnabled && m_uiBtnID != 0) width += Scaled(kButtonPadding);
        CRect span = area;
        if (m_bIsMessageBarMode) span.DeflateRect(0, m);
        if (m_nBtnAlignStyle == ALIGN_LEFT && !buttonFollowsText) {
            m_rectButton = CRect(left, span.top, left + width, span.bottom);
            left += width + spacing;
        } else if (m_nBtnAlignStyle == ALIGN_RIGHT) {
            m_rectButton = CRect(right - width, span.top, right, span.bottom);
            right -= width + spacing;
        } else if (m_nBtnAlignStyle == ALIGN_CENTER || buttonFollowsText) {
            m_rectButton = CRect(0, span.top, width, span.bottom);
        } else {
            // An alignment value outside the three known ones ends the layout. The bar's font has
            // to leave the device context first, as on the other exits after its selection.
            dc.SelectObject(previousFont);
            return;
        }
    }
    if (!m_strText.IsEmpty()) {
        const CSize size = GetTextSize(&dc, m_strText);
        const int top = middle - size.cy / 2;
        if (m_nTextAlignStyle == ALIGN_LEFT) {
            m_rectText = CRect(left, top, left + size.cx, top + size.cy);
            left += size.cx + 2 * m_nMargin;
        } else if (m_nTextAlignStyle == ALIGN_RIGHT) {
            m_rectText = CRect(right - size.cx, top, right, top + size.cy);
        } else if (m_nTextAlignStyle == ALIGN_CENTER) {
            m_rectText = CRect(0, top, size.cx, top + size.cy);
        } else {
            dc.SelectObject(previousFont);
            return;
        }
    }
    PlaceCentred(area, spacing);
    if (buttonFollowsText && !m_rectButton.IsRectEmpty()) {
        const int width = m_rectButton.Width();
        // Without text the button takes the next free place on the left.
        const int at = m_rectText.IsRectEmpty() ? left : m_rectText.right + spacing;
        m_rectButton.left = at;
        m_rectButton.right = at + width;
        // A button running over the right margin is pushed back whole, possibly onto the text,
        // which RemoveOverlaps then shortens. With the limit at 197, a button at 180..230 moves by
        // -33 to 147..197.
        if (m_rectButton.right > area.right - m_nMargin) m_rectButton.OffsetRect(area.right - m_nMargin - m_rectButton.right, 0);
    }
    RemoveOverlaps(area);
    dc.SelectObject(previousFont);
    // m_rectText still has the measured width, so a narrower m_rectDrawText means that clipping or
    // an obstacle took some of it.
    m_bTextIsTruncated = !m_rectText.IsRectEmpty() && m_rectDrawText.Width() < m_rectText.Width();
    // Both are indexes into the link rects cleared above, so they must not outlive them.
    m_nHoverLink = m_nPressedLink = -1;
    UpdateToolRects();
}

// Treats the centred parts as one row in the order image, button, text, and changes only their
// horizontal position. An image 16 wide and a text 60 wide with spacing 4 make 80. Around a centre
// of 100 the image takes 60..76 and the text 80..140. Parts held at the edges are ignored here, so
// RemoveOverlaps has to follow.
void CKTCaptionBar::PlaceCentred(const CRect& area, int spacing)
{
    const BOOL image = m_nBmpAlignStyle == ALIGN_CENTER && !m_rectImage.IsRectEmpty();
    const BOOL button = m_nBtnAlignStyle == ALIGN_CENTER && !m_rectButton.IsRectEmpty();
    const BOOL text = m_nTextAlignStyle == ALIGN_CENTER && !m_rectText.IsRectEmpty();
    int total = 0, count = 0;
    for (const auto& [centred, rect] : {std::pair<BOOL, CRect*>{image, &m_rectImage}, {button, &m_rectButton}, {text, &m_rectText}}) {
        if (!centred) continue;
        total += rect->Width();
        ++count;
    }
    if (count == 0) return;
    total += (count - 1) * spacing;
    int x = area.CenterPoint().x - total / 2;
    for (const auto& [centred, rect] : {std::pair<BOOL, CRect*>{image, &m_rectImage}, {button, &m_rectButton}, {text, &m_rectText}}) {
        if (!centred) continue;
        const int width = rect->Width();
        rect->left = x;
        rect->right = x + width;
        x += width + spacing;
    }
}

// The image is settled first, and the text last, because the text gives way to both the image and
// the button. Cutting m_rectDrawText rather than m_rectText keeps the full size for the truncation
// test in RecalcLayout.
void CKTCaptionBar::RemoveOverlaps(const CRect& area)
{
    if (!m_rectImage.IsRectEmpty()) {
        ClipInto(m_rectImage, area, m_nMargin, !m_bStretchImage);
        // ClipInto may have pushed an image that is too wide back over the left margin. Such an
        // image is left out rather than shown in part.
        if (m_rectImage.left < area.left + m_nMargin || m_rectImage.right > area.right - m_nMargin)
            m_rectImage.SetRectEmpty();
    }
    const int spacing = m_nHorzElementOffset;
    CRect button = m_rectButton;
    if (!button.IsRectEmpty()) {
        AvoidOverlap(button, m_rectImage, spacing, button.CenterPoint().x < m_rectImage.CenterPoint().x);
        ClipInto(button, area, m_nMargin, FALSE);
    }
    m_rectDrawText = m_rectText;
    if (!m_rectDrawText.IsRectEmpty()) {
        ClipInto(m_rectDrawText, area, m_nMargin, FALSE);
        // The text keeps the side on which its centre lies, judged by its uncut rect so that
        // earlier clipping does not change the choice.
        AvoidOverlap(m_rectDrawText, m_rectImage, spacing, m_rectText.CenterPoint().x < m_rectImage.CenterPoint().x);
        AvoidOverlap(m_rectDrawText, button, spacing, m_rectText.CenterPoint().x < button.CenterPoint().x);
    }
    // The button goes as a whole when the bar cannot hold it beside the image. An image of 16, a
    // button of 80 and two margins of 3 need 102, so an area 100 wide drops it.
    if (area.Width() < m_rectImage.Width() + m_rectButton.Width() + 2 * m_nMargin) m_rectButton.SetRectEmpty();
}

// ---- painting ----

void CKTCaptionBar::OnDrawBackground(CDC* dc, CRect rect)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    look->FillBarBackground(dc, this, rect, rect);
    if (!m_bIsMessageBarMode) return;
    const int m = look->GetCaptionBarMargin(this);
    CRect message = rect;
    message.DeflateRect(m, m);
    // With the close box at the top, the message fill stops short of it, and the box stands on the
    // plain bar background.
    if (CloseBoxAtTop() && !m_rectClose.IsRectEmpty()) message.right = m_rectClose.left - Scaled(kCloseInset);
    look->FillCaptionBar(dc, m_clrBarBackground, message);
}

void CKTCaptionBar::OnDrawBorder(CDC* dc, CRect rect)
{
    // The strips from OnNcPaint span the whole window, so the two extra pixels at each end, with
    // any end lines drawn there, fall outside it.
    rect.InflateRect(2, 0);
    CKTVisualManager::Current()->DrawCaptionBarBorder(dc, this, rect, m_clrBarBorder, m_bFlatBorder);
}

void CKTCaptionBar::OnDrawImage(CDC* dc, CRect rect)
{
    if (m_hIcon != nullptr) {
        ::DrawIconEx(dc->GetSafeHdc(), rect.left, rect.top, m_hIcon, rect.Width(), rect.Height(), 0, nullptr, DI_NORMAL);
        return;
    }
    if (m_Bitmap.GetCount() == 0) return;
    const CRect target = m_bStretchImage ? rect : CRect(rect.TopLeft(), GetImageSize());
    m_Bitmap.DrawInRect(dc->GetSafeHdc(), target, 0, 3, 3);
}

void CKTCaptionBar::OnDrawButton(CDC* dc, CRect rect, const CString& text, BOOL enabled)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL pressed = m_bIsBtnPressed || m_bIsBtnForcePressed;
    // A result of -1 means the visual manager names no colour, and the label and arrow then keep
    // the text colour already set.
    const COLORREF colour = look->FillCaptionBarButton(dc, rect, m_bFlatBorder, !enabled, pressed, m_bIsBtnHighlighted,
                                                       m_bIsMessageBarMode, TRUE);
    CRect textRect = rect;
    textRect.DeflateRect(m_nHorzElementOffset, 0);
    if (m_bIsMessageBarMode) textRect.DeflateRect(Scaled(kButtonPadding), 0);
    // RecalcLayout reserves room for the arrow under the same three conditions, so a change here
    // has to be made there too.
    const BOOL arrow = m_bBtnHasDropDownArrow && enabled && m_uiBtnID != 0;
    if (arrow) textRect.right -= Scaled(kButtonPadding);
    const COLORREF previous = colour != COLORREF(-1) ? dc->SetTextColor(colour) : dc->GetTextColor();
    CString label = text;
    dc->DrawText(label, textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (arrow) {
        const KTGLOBAL_DATA& data = KTGetGlobalData();
        const COLORREF fill = data.bIsBlackHighContrast || data.bIsWhiteHighContrast ? data.clrBtnText
                              : colour != COLORREF(-1)                                ? colour
                                                                                      : dc->GetTextColor();
        // With an unscaled padding of 10 the size is 3, and the corners lie at (-3,-1), (3,-1) and
        // (0,2) from the centre.
        const int size = Scaled(kButtonPadding) / 3;
        const CPoint centre(textRect.right + Scaled(kButtonPadding) / 2, rect.CenterPoint().y);
        const POINT triangle[3] = {{centre.x - size, centre.y - size / 2}, {centre.x + size, centre.y - size / 2},
                                   {centre.x, centre.y + size / 2 + 1}};
        CBrush brush(fill);
        CPen pen(PS_SOLID, 1, fill);
        CGdiObject* oldBrush = dc->SelectObject(&brush);
        CGdiObject* oldPen = dc->SelectObject(&pen);
        dc->Polygon(triangle, 3);
        // The pen and brush are locals, and GDI cannot delete an object that is still selected, so
        // the old ones go back before the block ends.
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    dc->SetTextColor(previous);
    look->DrawCaptionBarButtonBorder(dc, rect, m_bIsMessageBarMode, pressed, m_bIsBtnHighlighted, FALSE);
}

void CKTCaptionBar::OnDrawText(CDC* dc, CRect rect, const CString& text)
{
    // The link rects are rebuilt on each drawing, since hit testing and the accessible children
    // rely on where the links were last drawn.
    m_arLinkRects.RemoveAll();
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (m_arTextParts.GetSize() <= 1) {
        CString plain = PlainText(text);
        dc->DrawText(plain, rect, format);
        return;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    int x = rect.left;
    for (int part = 0; part < m_arTextParts.GetSize(); ++part) {
        CString piece = m_arTextParts[part];
        if (piece.IsEmpty()) continue;
        const int type = m_arTextPartTypes[part];
        // The number of links recorded so far is this link's own index, which is what m_nHoverLink
        // is compared with.
        const int link = type == PART_LINK ? int(m_arLinkRects.GetSize()) : -1;
        CFont* font = type == PART_BOLD ? &KTGetGlobalUtils().GetBoldFont(GetSafeHwnd())
                      : type == PART_LINK && link != m_nHoverLink ? &KTGetGlobalUtils().GetUnderlineFont(GetSafeHwnd())
                                                                 : GetFont();
        CGdiObject* previousFont = dc->SelectObject(font);
        COLORREF previousColour = dc->GetTextColor();
        if (type == PART_LINK) {
            COLORREF colour = m_clrHyperlink == COLORREF(-1) ? previousColour : m_clrHyperlink;
            // This value takes the link colour from the visual manager, with a different state for
            // the hovered link. Where the surrounding text is very light, the link is raised to a
            // similar lightness.
            if (m_clrHyperlink == 0xFF000000) {
                CKTLookButtonState state;
                colour = look->GetToolbarButtonTextColor(state, link == m_nHoverLink ? 2 : 0);
                if (CKTDrawManager::IsVeryLightColor(previousColour)) colour = CKTDrawManager::ColorWithLightness(colour, kLightLink);
            }
            dc->SetTextColor(colour);
        }
        const int width = dc->GetTextExtent(piece).cx;
        CRect partRect(x, rect.top, rect.right, rect.bottom);
        dc->DrawText(piece, partRect, format);
        if (type == PART_LINK) {
            CRect linkRect(x, rect.top, x + width, rect.bottom);
            // A link starting beyond the right edge is not recorded. Since x never moves back, the
            // links after it are left out too, and the recorded indexes stay in step with the
            // drawing order.
            if (x < rect.right) m_arLinkRects.Add(linkRect);
        }
        dc->SetTextColor(previousColour);
        dc->SelectObject(previousFont);
        x += width;
    }
}

// Draws into a memory buffer, background first, because the parts are painted over it with
// transparent text. An empty rect means that the part is absent, and its drawing is skipped.
void CKTCaptionBar::DoPaint(CDC* target)
{
    CRect client;
    GetClientRect(client);
    CKTMemDC buffer(*target, client, 255);
    CDC* dc = &buffer.GetDC();
    OnDrawBackground(dc, client);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF text = m_clrBarText != COLORREF(-1) ? m_clrBarText
                                                      : CKTVisualManager::Current()->GetCaptionBarTextColor(m_bIsMessageBarMode);
    const COLORREF previousText = dc->SetTextColor(text);
    CGdiObject* previousFont = dc->SelectObject(GetFont());
    if (!m_rectButton.IsRectEmpty()) {
        CRect button = m_rectButton;
        button.top = std::max<int>(button.top, client.top + 1);
        button.bottom = std::min<int>(button.bottom, client.bottom - 1);
        OnDrawButton(dc, button, m_strBtnText, m_bBtnEnabled);
    }
    if (!m_rectDrawText.IsRectEmpty()) OnDrawText(dc, m_rectDrawText, m_strText);
    if (!m_rectImage.IsRectEmpty()) OnDrawImage(dc, m_rectImage);
    if (!m_rectClose.IsRectEmpty()) {
        CKTVisualManager* look = CKTVisualManager::Current();
        COLORREF colour = look->FillCaptionBarButton(dc, m_rectClose, m_bFlatBorder, FALSE, m_bIsCloseBtnPressed,
                                                     m_bIsCloseBtnHighlighted, m_bIsMessageBarMode, FALSE);
        // The device context still holds the bar's text colour here. The glyph takes it when the
        // visual manager names none, or when an idle close box sits beside the message instead of
        // at the top.
        if (colour == COLORREF(-1) ||
            (m_bIsMessageBarMode && !CloseBoxAtTop() && !m_bIsCloseBtnHighlighted && !m_bIsCloseBtnPressed))
            colour = dc->GetTextColor();
        look->DrawCaptionBarCloseButton(dc, m_rectClose, colour);
        look->DrawCaptionBarButtonBorder(dc, m_rectClose, m_bIsMessageBarMode, m_bIsCloseBtnPressed,
                                         m_bIsCloseBtnHighlighted, TRUE);
    }
    dc->SelectObject(previousFont);
    dc->SetTextColor(previousText);
    dc->SetBkMode(previousMode);
}

// ---- the border strips above and below the client area ----

void CKTCaptionBar::OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params)
{
    // The base class goes first, so the strips are cut from the client rect it leaves.
    CKTControlBar::OnNcCalcSize(calcValid, params);
    if (!m_bIsMessageBarMode) {
        params->rgrc[0].top += m_nBorderSize;
        params->rgrc[0].bottom -= m_nBorderSize;
    }
}

void CKTCaptionBar::OnNcPaint()
{
    if (m_bIsMessageBarMode || m_nBorderSize <= 0) return;
    CWindowDC dc(this);
    CRect window, client;
    GetWindowRect(window);
    GetClientRect(client);
    ClientToScreen(client);
    // A window device context starts at the window's corner, so both rects are moved there. The
    // client rect has to go first, because the next line sets window.left and window.top to zero.
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    // Keeps the strips from painting over the client area, which DoPaint looks after.
    dc.ExcludeClipRect(client);
    OnDrawBorder(&dc, CRect(window.left, window.bottom - m_nBorderSize, window.right, window.bottom));
    OnDrawBorder(&dc, CRect(window.left, window.top, window.right, window.top + m_nBorderSize));
}
