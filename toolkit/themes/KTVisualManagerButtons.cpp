// The base look's toolbar and menu buttons as the toolbars describe them
// (CKTLookButtonState), docking caption buttons, the caption bar's fill,
// the customisation list and the image column of rarely used menu items.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTMenuButtonLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"

using namespace ktlook;

namespace {

// Turns the toolbars' button descriptions into fills, frames and text colours. The overloads that
// take a CKTLookButtonState look at its kind, style bits and flags, then pass on to simpler
// drawing such as the plain DrawButtonBorder. Caption buttons are painted whole in one call: face,
// glyph, then frame. Checked and indeterminate are treated alike throughout, and state 2 means
// highlighted.
constexpr int kHighlighted = 2;
constexpr int kGlyphRightArrow = 14;
constexpr UINT kCheckedOrIndeterminate = CKTLookButtonState::kChecked | CKTLookButtonState::kIndeterminate;


}  // namespace

// kNoColor means no special colour: highlighted buttons then keep the ordinary bar text colour.
COLORREF CKTVisualManager::s_clrToolbarHighlightText = kNoColor;

void CKTVisualManager::DrawCaptionButton(CDC* dc, const CKTLookCaptionButtonState& button, BOOL, BOOL disabled,
                                         int glyph)
{
    if (dc == nullptr) return;
    // A glyph of -1 asks for the button's own, which may be -1 as well; then only the face and
    // frame are drawn.
    if (glyph == -1) glyph = button.glyph;
    CRect rect = button.rect;
    CRect face = rect;
    // The outermost pixel is left unfilled, as the frame's place.
    face.DeflateRect(1, 1);
    ::FillRect(dc->GetSafeHdc(), &face, BrushOf(globalData.brBarFace));
    // A held button looks pushed only while it is also highlighted or has its menu dropped, so it
    // springs back when the highlight goes.
    const bool pushed = button.pushed && (button.highlighted || button.dropped);
    CRect glyphRect = rect;
    if (pushed) glyphRect.OffsetRect(1, 1);
    // A disabled button ends here with a grey glyph and no frame, whatever the look.
    if (disabled) {
        if (glyph != -1) CMenuGlyphs::DrawCentered(dc, glyph, glyphRect, CMenuGlyphs::kGray);
        return;
    }
    if (glyph != -1)
        CMenuGlyphs::DrawCentered(dc, glyph, glyphRect, CMenuGlyphs::VariantForBackground(globalData.clrBarFace, TRUE));
    if (pushed) {
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarLight);
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarHilite);
    } else if (!m_bLook2000) {
        // Outside the 2000 look an idle button still has a raised double frame; in the 2000 look
        // it stays flat until it is highlighted or held, and then gets a single frame one pixel
        // in.
        dc->Draw3dRect(rect, globalData.clrBarLight, globalData.clrBarDkShadow);
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    } else if (button.highlighted || button.pushed) {
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    }
}

void CKTVisualManager::DrawDockingBarScrollButton(CDC* dc, const CKTLookCaptionButtonState& button)
{
    // Passing -1 selects the glyph stored in the button description.
    DrawCaptionButton(dc, button, FALSE, FALSE, -1);
}

void CKTVisualManager::FillMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    FillButtonInterior(dc, button, rect, state);
}

void CKTVisualManager::FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    if (dc == nullptr) return;
    // Unless button borders are always on, only menu items are filled.
    if (!m_bButtonBorderAlways && button.kind != CKTLookButtonState::kMenuItem) return;
    // The light fill marks a checked or indeterminate button at rest. While it is highlighted, or
    // while the toolbar is being customised, it is left out.
    if (state == kHighlighted || (button.style & kCheckedOrIndeterminate) == 0 || button.customizing) return;
    if (button.kind == CKTLookButtonState::kOutlookButton) return;
    ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brLight));
}

void CKTVisualManager::DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    DrawButtonBorder(dc, rect, state, button.kind == CKTLookButtonState::kOutlookButton);
}

void CKTVisualManager::DrawMenuButtonSplitLine(CDC* dc, CKTMenuButtonLookQueries* button, CRect strip, int state,
                                               BOOL vertical)
{
    // The button is asked only in the flat look, and a true result means it has drawn the line
    // itself. Otherwise the strip gets an ordinary button border.
    if (m_bFlatLook && button != nullptr && button->DrawOwnSplitLine(dc, strip, state, vertical)) return;
    DrawButtonBorder(dc, strip, state);
}

COLORREF CKTVisualManager::GetToolbarButtonTextColor(const CKTLookButtonState& button, int state)
{
    // Outlook buttons are settled first, with colours of their own: window colour when enabled and
    // button face when disabled, replaced in high contrast by the system's text and grey.
    if (button.kind == CKTLookButtonState::kOutlookButton) {
        if (IsHighContrast()) return button.IsDisabled() ? globalData.clrGrayText : globalData.clrWindowText;
        return button.IsDisabled() ? globalData.clrBtnFace : globalData.clrWindow;
    }
    // Disabled is tested before highlighted, so a disabled button stays grey under the pointer.
    if (button.IsDisabled()) return globalData.clrGrayText;
    if (state == kHighlighted && s_clrToolbarHighlightText != kNoColor) return s_clrToolbarHighlightText;
    return globalData.clrBarText;
}

BOOL CKTVisualManager::IsButtonImageBackgroundDrawn(UINT style, int) { return (style & kCheckedOrIndeterminate) == 0; }

BOOL CKTVisualManager::UseLightTextOnGlass(const CKTLookButtonState& button, int)
{
    return (button.style & kCheckedOrIndeterminate) == 0;
}

COLORREF CKTVisualManager::GetMenuItemTextColor(BOOL disabled)
{
    return disabled ? globalData.clrGrayText : globalData.clrTextHilite;
}

COLORREF CKTVisualManager::GetGridLineColor(BOOL barColors)
{
    // With few colours available a slight shade may not be displayable, so the plain shadow colour
    // stands in for it.
    if (IsLowColor()) return barColors ? globalData.clrBarShadow : globalData.clrBtnShadow;
    return CKTDrawManager::ScaleColorPercent(barColors ? globalData.clrBarFace : globalData.clrBtnFace, 94);
}

void CKTVisualManager::FillCaptionBar(CDC* dc, COLORREF ownColor, CRect rect)
{
    if (dc == nullptr) return;
    // A bar with its own colour gets a frame at 80 per cent of that colour and skips the system
    // colours, even in high contrast.
    if (ownColor != kNoColor) {
        dc->FillSolidRect(rect, ownColor);
        const COLORREF frame = CKTDrawManager::ScaleColorPercent(ownColor, 80);
        dc->Draw3dRect(rect, frame, frame);
        return;
    }
    if (IsHighContrast()) ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brWindow));
    else ::FillRect(dc->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_INFOBK));
    // A sunken frame with a raised one inside it gives an etched groove.
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
}

COLORREF CKTVisualManager::FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected)
{
    if (selected) {
        if (dc != nullptr) {
            ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brHilite));
            rect.DeflateRect(1, 1);
            // Inverts a one-pixel outline, one pixel in from the item's edge, with the brush
            // currently selected in the dc. The side strips start a row lower and are two rows
            // shorter, because inverting a corner twice would restore it.
            dc->PatBlt(rect.left, rect.top, rect.Width(), 1, PATINVERT);
            dc->PatBlt(rect.left, rect.bottom - 1, rect.Width(), 1, PATINVERT);
            dc->PatBlt(rect.left, rect.top + 1, 1, rect.Height() - 2, PATINVERT);
            dc->PatBlt(rect.right - 1, rect.top + 1, 1, rect.Height() - 2, PATINVERT);
        }
        return globalData.clrTextHilite;
    }
    const bool themed = globalData.bDialogsThemed != FALSE;
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(themed ? globalData.brBarFace : globalData.brWindow));
    return themed ? globalData.clrBarText : globalData.clrWindowText;
}

void CKTVisualManager::FillMenuImageColumn(CDC* dc, CRect& rect)
{
    if (dc == nullptr) return;
    // This lightens the pixels already in the dc, so the menu background has to be painted before
    // the call.
    CKTDrawManager(*dc).LightenRectPixels(rect, kLightenPercent);
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
}

void CKTVisualManager::DrawCustomizeMenuArrow(CDC* dc, CRect rect, BOOL highlighted)
{
    if (dc == nullptr) return;
    const CSize glyph = CMenuGlyphs::GlyphSize();
    const CRect cell(rect.right - glyph.cx, rect.top, rect.right, rect.bottom);
    CMenuGlyphs::DrawCentered(dc, kGlyphRightArrow, cell, highlighted ? CMenuGlyphs::kWhite : CMenuGlyphs::kBlack);
    // With the right edge at 100 and a glyph 9 wide, the arrow's cell starts at 91 and the
    // separator covers 88 to 90, leaving a gap of one pixel. At two pixels wide it shows as an
    // etched line.
    const CRect separator(cell.left - 3, rect.top + 2, cell.left - 1, rect.bottom - 2);
    dc->Draw3dRect(separator, globalData.clrBtnShadow, globalData.clrBtnHilite);
}
