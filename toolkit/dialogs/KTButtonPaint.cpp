// How the themed button paints itself and measures its content.
#include <algorithm>

#include "platform/afxgdi/TemporaryWrappers.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr DWORD kMultiLine = 0x2000;
constexpr DWORD kVertMask = 0xC00;
constexpr DWORD kBottom = 0x800;
constexpr UINT kBoxLeft = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
constexpr UINT kNoteFormat = DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int kGlassGlowSize = 6;
constexpr DWORD kLayoutRtl = 0x400000;
constexpr int kBorder = 2;      // the look's frame and the pressed frames
constexpr int kBoxGap = 2;      // between a box and its text
constexpr int kExpandoGap = 4;  // between an expando button and its text

int Scale(int value, HWND window)
{
    return KTGetGlobalUtils().ScaleIntForWindow(value, window);
}

// Places a block of the given height in the rectangle by the vertical style bits.
void PlaceVertically(CRect& rect, int height, DWORD style)
{
    // The style bits count only for multi-line buttons; others are centred, as is a style with
    // neither or both bits. In a rectangle from 0 to 50 a block of 20 lands at 15 to 35 when
    // centred, at 30 to 50 at the bottom and at 0 to 20 at the top. A block taller than the
    // rectangle sticks out of it, so a centred one of 60 spans -5 to 55.
    const DWORD vert = style & kVertMask;
    if (!(style & kMultiLine) || vert == kVertMask || vert == 0) {
        rect.top = (rect.top + rect.bottom) / 2 - height / 2;
    } else if (vert == kBottom) {
        rect.top = rect.bottom - height;
    }
    rect.bottom = rect.top + height;
}

}  // namespace

int CKTButton::GetImageHorzMargin() const
{
    // SizeToContent uses this margin whole at the sides, while DrawContent puts half of it beside
    // an image or aligned text.
    return Scale(10, GetSafeHwnd());
}

int CKTButton::GetVertMargin() const
{
    return Scale(5, GetSafeHwnd());
}

void CKTButton::DrawParentBackground(CDC* dc, CRect rect)
{
    // An empty rectangle stands for the whole client area; OnDraw relies on this for boxes.
    if (rect.IsRectEmpty()) GetClientRect(rect);
    globalData.DrawParentBackground(GetSafeHwnd(), dc, rect);
}

CFont* CKTButton::SelectFont(CDC* dc)
{
    // The font handle may have been deleted elsewhere, so its type is checked before use. A dead
    // handle is forgotten, and the toolkit's regular font takes over. The result is the font that
    // was selected before, which the caller must select back.
    if (m_hFont != nullptr && ::GetObjectType(m_hFont) != OBJ_FONT) {
        m_hFont = nullptr;
        OnFontChanged();
    }
    if (m_hFont != nullptr) return marlevo::afxgdi::Temporary<CFont>(dc->SelectObject(HGDIOBJ(m_hFont)));
    return dc->SelectObject(&KTGetGlobalUtils().GetRegularFont(GetSafeHwnd()));
}

CString CKTButton::DrawnText() const
{
    CString text;
    if (m_bShowText) GetWindowText(text);
    // A note without a caption gets a single space, so that the caption still has a line height
    // and DrawContent reserves room for the image.
    if (!m_note.IsEmpty() && text.IsEmpty()) text = " ";
    // Removing the markers keeps DrawText from underlining letters and keeps them out of the
    // measured width.
    if (!m_bShowUnderlines) KTGetGlobalUtils().RemoveMnemonicAmpersands(text, FALSE);
    return text;
}

CSize CKTButton::BoxSize() const
{
    CSize size(0, 0);
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_bVisualManagerStyle) {
        if (m_bExpando) look->GetExpandoButtonSize(size);
        else look->GetCheckBoxSize(size);
    } else {
        // The qualified calls bypass virtual dispatch, so outside visual-manager mode the sizes
        // are those of the base look, even when the current look overrides them.
        if (m_bExpando) look->CKTVisualManager::GetExpandoButtonSize(size);
        else look->CKTVisualManager::GetCheckBoxSize(size);
    }
    return size;
}

// ---------------------------------------------------------------- painting

void CKTButton::OnDraw(CDC* target, const CRect& rect, UINT state)
{
    CKTMemDC memory(*target, rect);
    CKTWindowDpiState dpiState(GetSafeHwnd());
    CDC* dc = &memory.GetDC();
    CRect content = rect;
    // A disabled button may still be flagged as highlighted, but its box must not look hot.
    const bool hot = m_bHighlighted && IsWindowEnabled();

    // A command link shows the parent's background with a thin frame at most. While it is pressed
    // under the mouse it takes the other branch and is drawn like a push button.
    if (m_bCommandLink && !(m_bPushed && m_bHighlighted)) {
        DrawParentBackground(dc, rect);
        if (m_bHighlighted) {
            dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
        } else if (IsDefaultButton()) {
            const COLORREF frame = CKTVisualManager::Current()->GetButtonTextColor(this, TRUE);
            dc->Draw3dRect(rect, frame, frame);
        }
        content.DeflateRect(Scale(kBorder, GetSafeHwnd()), Scale(kBorder, GetSafeHwnd()));
        DrawContent(dc, content, state);
    } else {
        // Unset until DrawButtonBackground supplies a colour; DrawContent then prefers that colour
        // to its own choice, except for greyed text.
        m_clrLookText = COLORREF(-1);
        const bool box = IsBox();
        // Classic push buttons are filled and framed here. m_bDrawParentBackground sends every
        // kind this way, even a box or a button in visual-manager mode.
        if ((!m_bVisualManagerStyle && !box) || m_bDrawParentBackground) {
            OnFillBackground(dc, content);
            OnDrawBorder(dc, content, state);
        } else if (box) {
            DrawParentBackground(dc, CRect());
            const CSize size = BoxSize();
            const int gap = Scale(m_bExpando ? kExpandoGap : kBoxGap, GetSafeHwnd());
            CRect boxRect = rect;
            // With a box 13 wide, a gap of 2 and a rectangle from 0 to 100, the box takes 0 to 13
            // and the text starts at 15. With the text on the left, the box takes 87 to 100 and
            // the text 2 to 85.
            if (m_bTextLeft) boxRect.left = boxRect.right - size.cx;
            else boxRect.right = boxRect.left + size.cx;
            PlaceVertically(boxRect, size.cy, GetStyle());
            const bool pressed = m_bPushed && m_bHighlighted && hot;
            const BOOL enabled = IsWindowEnabled();
            CKTVisualManager* look = CKTVisualManager::Current();
            {
                CKTDrawOnGlass glass(m_bOnGlass);
                if (m_bRadio) {
                    // A radio button held down already looks checked, although its check state has
                    // not changed.
                    const BOOL checkedLook = m_bChecked || pressed;
                    // Classic mode tries the themed drawing first and falls back when it reports
                    // false. The two calls take their state arguments in a different order, so
                    // they must not be copied from one another. The check box below works the same
                    // way.
                    if (m_bVisualManagerStyle ||
                        !look->DrawThemedRadioButton(dc, boxRect, hot, checkedLook, enabled, pressed))
                        look->DrawRadioButton(dc, boxRect, checkedLook, hot, pressed, enabled);
                } else if (m_bExpando) {
                    look->DrawExpandoButton(dc, boxRect, m_bChecked, hot, m_bPushed && m_bHighlighted, enabled);
                } else {
                    // 0 is unchecked, 1 checked and 2 indeterminate. The last wins over checked,
                    // but counts only for a three-state button.
                    const int checkState = m_bThreeState && m_bIndeterminate ? 2 : (m_bChecked ? 1 : 0);
                    if (m_bVisualManagerStyle ||
                        !look->DrawThemedCheckBox(dc, boxRect, hot, checkState, enabled, pressed))
                        look->DrawCheckBox(dc, boxRect, checkState, hot, pressed, enabled);
                }
            }
            if (m_bTextLeft) {
                content.right = boxRect.left - gap;
                content.left += gap;
            } else {
                content.left = boxRect.right + gap;
            }
        } else {
            CKTVisualManager::Current()->DrawButtonBackground(dc, content, this, m_clrLookText);
            // Keeps the text, the image and the focus rectangle off the frame the look has drawn.
            content.DeflateRect(Scale(kBorder, GetSafeHwnd()), Scale(kBorder, GetSafeHwnd()));
        }
        DrawContent(dc, content, state);
    }
    // Comes last so that it lies over the content. The rectangle has been narrowed by the border
    // or the box, so the focus mark stays within the content area.
    if ((state & ODS_FOCUS) && !(state & ODS_NOFOCUSRECT) && m_bDrawFocus) OnDrawFocusRect(dc, content);
}

void CKTButton::OnFillBackground(CDC* dc, const CRect& rect)
{
    if (m_bDrawParentBackground) {
        DrawParentBackground(dc, rect);
        return;
    }
    dc->FillRect(rect, &globalData.brBtnFace);
    // A checked face is lightened to set it apart, but not while it is pressed under the mouse.
    if (m_bChecked && m_bHighlightChecked && !(m_bPushed && m_bHighlighted)) {
        CKTDrawManager draw(*dc);
        draw.LightenRectPixels(rect, 105);
    }
}

void CKTButton::OnDrawBorder(CDC* dc, CRect& rect, UINT state)
{
    // The rectangle is handed back reduced by the border, and OnDraw lays out the content in what
    // is left.
    const int d = Scale(kBorder, GetSafeHwnd());
    if (m_nFlatStyle == BUTTONSTYLE_NOBORDERS) {
        rect.DeflateRect(d, d);
        return;
    }
    const bool themeAllowed = s_bUseWinTheme && !m_bNoTheme;
    // The look is asked to draw only when themes are allowed. When it declines, the classic edges
    // below are drawn.
    const bool themed = themeAllowed && CKTVisualManager::Current()->DrawPushButtonForward(dc, rect, this, state);
    if ((m_bPushed && m_bHighlighted) || (state & ODS_SELECTED) || m_bChecked) {
        if (themed) {
            rect.DeflateRect(d, d);
        } else {
            dc->Draw3dRect(rect, globalData.clrBtnDkShadow, globalData.clrBtnHilite);
            rect.DeflateRect(1, 1);
            if (m_nFlatStyle != BUTTONSTYLE_FLAT) {
                dc->Draw3dRect(rect, globalData.clrBtnShadow, globalData.clrBtnLight);
                rect.DeflateRect(1, 1);
            }
        }
        // Only the left and top edges move, so centred content shifts by half the offset, one
        // pixel for the default of 2, and left-aligned content by all of it. Themed buttons show
        // the press without this shift, except in high contrast.
        if (!themeAllowed || globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast) {
            rect.left += m_sizePushOffset.cx;
            rect.top += m_sizePushOffset.cy;
        }
        return;
    }
    // A flat button that is not highlighted gets no frame, but its content still keeps the border
    // distance.
    if (themed || (m_nFlatStyle == BUTTONSTYLE_FLAT && !m_bHighlighted)) {
        rect.DeflateRect(d, d);
        return;
    }
    dc->Draw3dRect(rect, globalData.clrBtnHilite, globalData.clrBtnDkShadow);
    rect.DeflateRect(1, 1);
    // The outer ring is drawn for every style that gets here. The inner ring belongs to the 3D
    // style, and to the semi-flat one while it is highlighted.
    if (m_nFlatStyle == BUTTONSTYLE_3D || (m_nFlatStyle == BUTTONSTYLE_SEMIFLAT && m_bHighlighted)) {
        dc->Draw3dRect(rect, globalData.clrBtnLight, globalData.clrBtnShadow);
        rect.DeflateRect(1, 1);
    }
}

void CKTButton::DrawContent(CDC* dc, CRect rect, UINT state)
{
    const CString text = DrawnText();
    const int H = GetImageHorzMargin();
    const int V = GetVertMargin();
    const CSize image = GetImageSize();
    const bool box = IsBox();
    const DWORD style = GetStyle();
    CRect imageRect = rect;
    CRect textRect = rect;
    if (image.cx == 0) {
        // An image without text, except on a command link, keeps the whole rectangle and is
        // centred in it.
        imageRect.SetRectEmpty();
    } else if (!text.IsEmpty() || m_bCommandLink) {
        if (m_bTopImage) {
            // With V at 5 and an image 32 high in a rectangle from 0 to 100, the image area is 0
            // to 37 and the text area 37 to 95.
            imageRect.bottom = imageRect.top + V + image.cy;
            textRect.top = imageRect.bottom;
            textRect.bottom -= V;
        } else if (m_bRightImage) {
            textRect.right = rect.right - image.cx - H / 2;
            imageRect.left = textRect.right;
            imageRect.right = rect.right - H / 2;
        } else {
            // With H at 10, an image 16 wide and a left edge of 0, the image area is 5 to 21 and
            // the text starts at 21. The image on the right mirrors this.
            textRect.left = rect.left + image.cx + H / 2;
            imageRect.left = rect.left + H / 2;
            imageRect.right = textRect.left;
            if (m_bCommandLink && !text.IsEmpty()) {
                // The image stays beside the first lines of the caption and is not centred over
                // the whole height. With V at 5 and a height of 16, the area is 21 high and the
                // image starts 7 below the top.
                imageRect.top += V;
                imageRect.bottom = imageRect.top + image.cy + V;
            }
        }
    }
    if (!imageRect.IsRectEmpty()) {
        // Centres the image in its area. An image larger than the area gives a negative offset,
        // which would push it out on both sides: 16 in 10 gives -3. Clamping to 0 pins it to the
        // near edge, by default only at the top.
        int dy = (imageRect.Height() - image.cy) / 2;
        int dx = (imageRect.Width() - image.cx) / 2;
        if (dy < 0 && IsClampImageTopOffset()) dy = 0;
        if (dx < 0 && IsClampImageLeftOffset()) dx = 0;
        imageRect.DeflateRect(dx, dy);
    }

    CFont* oldFont = SelectFont(dc);
    dc->SetBkMode(TRANSPARENT);
    COLORREF color = box && m_bVisualManagerStyle
                         ? CKTVisualManager::Current()->GetDialogTextColor(GetParent())
                         : globalData.clrBtnText;

    UINT format = kBoxLeft;
    bool alignStep = true;
    if (box && !(style & kMultiLine)) {
        if (m_nAlignStyle == ALIGN_RIGHT) format |= DT_RIGHT;
        else if (m_nAlignStyle == ALIGN_CENTER) format |= DT_CENTER;
        // Alignment is complete for a single-line box, whose text gets no side margin, so the
        // common step below is skipped.
        alignStep = false;
    } else if ((style & kMultiLine) && m_note.IsEmpty()) {
        if (!box) textRect.DeflateRect(V / 2, V / 2);
        CRect measured = textRect;
        // DrawText centres vertically only for single lines, so wrapped text is measured first and
        // its rectangle is placed by the style bits.
        dc->DrawText(text, measured, DT_CALCRECT | DT_WORDBREAK);
        PlaceVertically(textRect, measured.Height(), style);
        format = DT_END_ELLIPSIS | DT_WORDBREAK;
    } else if (!text.IsEmpty() && text.Find('\n') >= 0 && m_note.IsEmpty()) {
        textRect.DeflateRect(0, V / 2);
        // Leaving out DT_SINGLELINE lets the line breaks in the text take effect.
        format = DT_END_ELLIPSIS;
    }
    if (alignStep) {
        if (m_nAlignStyle == ALIGN_RIGHT) {
            format |= DT_RIGHT;
            if (!box) textRect.right -= H / 2;
        } else if (m_nAlignStyle == ALIGN_CENTER) {
            format |= DT_CENTER;
        } else if (!box) {
            textRect.left += H / 2;
        }
    }
    if (GetExStyle() & kLayoutRtl) format |= DT_RTLREADING;

    // Greyed text comes first, then the colour set by the look, then the command link's own, and
    // last the default chosen above.
    if ((state & ODS_DISABLED) && m_bGrayDisabled) {
        CKTVisualManager* look = CKTVisualManager::Current();
        if (!m_bOnGlass && look->IsEmbossDisabledButtonText() && m_note.IsEmpty()) {
            // A highlight copy one pixel down and right is drawn first, and the grey text over it
            // makes it look engraved. A note rules this out.
            CRect emboss = textRect;
            emboss.OffsetRect(1, 1);
            dc->SetTextColor(globalData.clrBtnHilite);
            OnDrawText(dc, emboss, text, format);
        }
        color = m_bVisualManagerStyle ? look->GetDisabledTextColor() : globalData.clrGrayText;
    } else if (m_clrLookText != COLORREF(-1)) {
        color = m_clrLookText;
    } else if (m_bCommandLink) {
        color = CKTVisualManager::Current()->GetButtonTextColor(this, m_bHighlighted);
    }
    dc->SetTextColor(color);
    OnDrawText(dc, textRect, text, format);
    if (!imageRect.IsRectEmpty()) OnDrawImage(dc, imageRect, state);
    dc->SelectObject(oldFont);
}

void CKTButton::OnDrawText(CDC* dc, const CRect& rect, const CString& text, UINT format)
{
    const HWND window = GetSafeHwnd();
    const bool large = !m_note.IsEmpty() || m_bCommandLink;
    CFont* oldFont = large ? dc->SelectObject(&KTGetGlobalUtils().GetLargeFont(window)) : nullptr;
    int captionHeight = 0;
    CRect caption = rect;
    if (large) {
        if (m_bCommandLink && !text.IsEmpty()) {
            // A command link's caption may wrap, so its height is measured over several lines for
            // the note to start below it.
            format = (format & ~(DT_SINGLELINE | DT_VCENTER)) | DT_WORDBREAK;
            CRect measured = rect;
            dc->DrawText(text, measured, format | DT_CALCRECT);
            captionHeight = measured.Height();
        } else {
            // Without vertical centring the caption sits at the top and leaves the space beneath
            // to the note.
            format &= ~DT_VCENTER;
            captionHeight = dc->GetTextExtent(text).cy;
        }
    }
    // On glass the text goes through the look with a glow, in the bar text
    // colour (grey when disabled).
    const COLORREF glassColor = IsWindowEnabled() ? globalData.clrBarText : globalData.clrGrayText;
    auto draw = [&](const CString& what, CRect where, UINT how) {
        if (m_bOnGlass)
            CKTVisualManager::Current()->DrawTextWithGlow(dc, what, where, how, kGlassGlowSize, glassColor);
        else
            dc->DrawText(what, where, how);
    };
    draw(text, caption, format);
    // The caption's large font is dropped here, so the note is drawn in the font DrawContent
    // selected.
    if (oldFont != nullptr) dc->SelectObject(oldFont);
    if (m_note.IsEmpty()) return;
    CRect note = rect;
    // A caption 20 high and a margin of 5 put the note 25 below the top.
    note.top += captionHeight + GetVertMargin();
    note.right -= Scale(2, window);
    note.bottom -= Scale(4, window);
    if (!m_bOnGlass && !m_bCommandLink && m_bVisualManagerStyle) {
        const COLORREF description = CKTVisualManager::Current()->GetDescriptionTextColor(this);
        // Both values mean that the look has no description colour, and the note then keeps the
        // text colour.
        if (description != COLORREF(-1) && description != COLORREF(0xFF000000)) dc->SetTextColor(description);
    }
    draw(m_note, note, (format & ~DT_SINGLELINE) | kNoteFormat);
}

void CKTButton::OnDrawBadge(CDC* dc, CRect rect, int number, COLORREF color)
{
    CKTVisualManager::Current()->DrawBadge(dc, rect, number, color);
}

void CKTButton::OnDrawFocusRect(CDC* dc, const CRect& given)
{
    CRect rect = given;
    // A box shows the focus around its text and not around the whole button, so the text is
    // measured again as DrawContent lays it out.
    if (IsBox()) {
        CString text = DrawnText();
        // The markers that DrawnText keeps when underlines are shown would widen the measured
        // text.
        text.Remove('&');
        const DWORD style = GetStyle();
        CFont* oldFont = SelectFont(dc);
        CRect frame = rect;
        if (style & kMultiLine) {
            CRect measured = rect;
            dc->DrawText(text, measured, DT_CALCRECT | DT_WORDBREAK);
            PlaceVertically(frame, measured.Height() + ((style & kVertMask) == kBottom ? 0 : 1), style);
            frame.left = rect.left - 1;
            frame.right = rect.left + measured.Width();
        } else {
            const CSize extent = dc->GetTextExtent(text);
            int width = extent.cx;
            if (m_sizeImage.cx > 0) width += GetImageHorzMargin() / 2 + m_sizeImage.cx;
            if (m_nAlignStyle == ALIGN_RIGHT) frame.left = rect.right - width;
            else if (m_nAlignStyle == ALIGN_CENTER) frame.left = rect.left + (rect.Width() - width) / 2;
            frame.right = frame.left + width;
            // A text of 60 x 14 at left 15 in a rectangle 20 high gives 15 to 75 by 3 to 17, and
            // the inflation below makes it 13 to 77 by 2 to 18.
            frame.top = (rect.top + rect.bottom) / 2 - extent.cy / 2;
            frame.bottom = frame.top + extent.cy;
            frame.InflateRect(2, 1);
        }
        dc->SelectObject(oldFont);
        // Tall text or the inflation could carry the frame above or below the content area, so it
        // is cut there.
        frame.top = std::max(frame.top, given.top);
        frame.bottom = std::min(frame.bottom, given.bottom);
        CKTDrawManager draw(*dc);
        draw.PaintDottedFrame(frame, m_bVisualManagerStyle ? globalData.clrBarText : globalData.clrBtnText);
        return;
    }
    // In visual-manager mode the look can suppress the focus rectangle, but command links and
    // buttons without borders still get one.
    if (m_bVisualManagerStyle && !CKTVisualManager::Current()->IsButtonFocusDrawn() && !m_bCommandLink &&
        m_nFlatStyle != BUTTONSTYLE_NOBORDERS)
        return;
    rect.DeflateRect(1, 1);
    if (m_bOnGlass) {
        CKTDrawManager draw(*dc);
        draw.PaintDottedFrame(rect, RGB(127, 127, 127));
        return;
    }
    if (!s_bUseWinTheme || m_bNoTheme) {
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBtnFace, globalData.clrBtnFace);
    }
    // The focus pattern depends on the text and background colours, so fixed black and white
    // replace whatever DrawContent left behind, and the old colours are put back afterwards.
    const COLORREF oldBack = dc->SetBkColor(RGB(255, 255, 255));
    const COLORREF oldText = dc->SetTextColor(RGB(0, 0, 0));
    dc->DrawFocusRect(rect);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

CSize CKTButton::SizeToContent(BOOL calculateOnly)
{
    const CString text = DrawnText();
    const int H = GetImageHorzMargin();
    const int V = GetVertMargin();
    CClientDC dc(this);
    CFont* oldFont = SelectFont(&dc);
    CRect client;
    GetClientRect(client);
    CSize textSize(0, 0);
    if (m_note.IsEmpty()) {
        // Text with line breaks needs DrawText to measure it, since GetTextExtent treats it as one
        // line. Neither way wraps the text, so the width fits the longest line.
        if (text.Find('\n') >= 0) {
            CRect measured = client;
            dc.DrawText(text, measured, DT_CALCRECT);
            textSize = measured.Size();
        } else {
            textSize = dc.GetTextExtent(text);
        }
    } else {
        // The caption is measured in the large font and the note in the button's own, matching
        // OnDrawText. The width is that of the wider one, and the height is their sum plus the
        // vertical margin.
        CFont* textFont = dc.SelectObject(&KTGetGlobalUtils().GetLargeFont(GetSafeHwnd()));
        const CSize caption = dc.GetTextExtent(text);
        dc.SelectObject(textFont);
        CRect note = client;
        dc.DrawText(m_note, note, DT_CALCRECT);
        textSize.cx = std::max(caption.cx, note.Width());
        textSize.cy = note.Height() + V + caption.cy;
    }
    dc.SelectObject(oldFont);

    const CSize image = GetImageSize();
    CSize size;
    if (m_bTopImage) {
        // With H at 10, V at 5, an image of 16 x 16 and text of 50 x 14, this gives 70 x 45. Empty
        // text drops the second H and the extra V.
        size.cx = H + std::max<int>(image.cx, textSize.cx) + (textSize.cx >= 1 ? H : 0);
        size.cy = textSize.cy + 2 * V + image.cy + (textSize.cy > 0 ? V : 0);
    } else {
        // The same image and text side by side give 86 x 26, and the image alone 26 x 26.
        size.cx = H + image.cx + textSize.cx + (textSize.cx > 0 ? H : 0);
        size.cy = std::max<int>(image.cy, textSize.cy) + 2 * V;
    }
    if (IsBox()) {
        const CSize box = BoxSize();
        // The box is added at the side with one more margin: a box 13 wide turns 86 into 109.
        size.cx += box.cx + H;
        size.cy = std::max<int>(size.cy, box.cy);
    }
    // Only the size changes; position, stacking order and activation stay. The returned size is
    // the same whether or not it is applied.
    if (!calculateOnly) SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
    return size;
}
