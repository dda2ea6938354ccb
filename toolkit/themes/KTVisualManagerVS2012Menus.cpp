// The 2012 studio look's popup menus and menu buttons: the tear-off caption
// with its dots, the resize bar, the scroll buttons, the image column of
// rarely used items, the frames and marks of checked items, the arrows of
// menu buttons on toolbars, the split line of a menu push button and the
// show-all button.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

constexpr int kVs12GlyphDown = 0, kVs12GlyphUp = 7, kVs12GlyphCheck = 2, kVs12GlyphRadio = 12, kVs12GlyphShowAll = 8;
// The caption loop runs from minus half to plus half of this count, with the half rounded down, so
// the count has to be odd: 6 would still draw seven dots.
constexpr int kVs12TearOffDots = 7;

// Scales for the window being painted, because the tear-off caption gets only a DC and no window
// to take the dpi from.
int Vs12Scaled(int value) { return globalUtils.ScaleIntForWindow(value, KTPaintingWindow()); }

}  // namespace

COLORREF CKTVisualManagerVS2012::GetMenuCheckFrameColor(const CKTLookButtonState& button, int flag)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetMenuCheckFrameColor(button, flag);
    const bool explorerNavigation = button.navigationButton && !button.glyphLook;
    // In the blue variant only explorer navigation buttons without the glyph look go on to the
    // colours below; other buttons keep the 2010 look's frame.
    if (IsBlue() && !explorerNavigation) return CKTVisualManagerVS2010::GetMenuCheckFrameColor(button, flag);
    const bool menu = button.kind == CKTLookButtonState::kMenuItem ||
                      button.kind == CKTLookButtonState::kToolbarMenuButton;
    // On a plain rebar, a button that is not a menu item gets the base class's toolbar text colour
    // as its frame, so frame and caption agree. The check applies to flag 0 alone.
    if (flag == 0 && !menu && IsOnPlainRebar(button.bar))
        return CKTVisualManagerVS2010::GetToolbarButtonTextColor(button, 0);
    if (IsDark()) return CKTDrawManager::DarkenColor(globalData.clrBarText, 0.3, FALSE);
    return CKTDrawManager::LightenColor(globalData.clrBarDkShadow, 0.1, FALSE);
}

void CKTVisualManagerVS2012::DrawTearOffCaption(CDC* dc, CRect rect, BOOL hot)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawTearOffCaption(dc, rect, hot);
        return;
    }
    ktlook::FillWithBrush(dc, rect, m_brMenuFace);
    const int c = Vs12Scaled(2), d = Vs12Scaled(3);
    // Unscaled, c is 2 and d is 3, so a strip 10 high gives cells 8 wide. Each cell loses 2 on
    // either side and 3 at top and bottom, which leaves a round dot of 4 by 4.
    const int cell = rect.Height() - c;
    // A strip no higher than c would give cells of zero or negative width. It is still filled, but
    // gets no dots.
    if (rect.Height() <= c) return;
    const int centre = rect.CenterPoint().x;
    const COLORREF color = hot ? m_clrAccent : globalData.clrBarText;
    CKTDrawManager draw(*dc);
    for (int k = -(kVs12TearOffDots / 2); k <= kVs12TearOffDots / 2; ++k) {
        CRect dot(centre + k * cell, rect.top, centre + (k + 1) * cell, rect.bottom);
        dot.DeflateRect(c, d);
        draw.PaintEllipse(dot, color, COLORREF(-1));
    }
}

void CKTVisualManagerVS2012::DrawMenuResizeBar(CDC* dc, CRect rect, int flags)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawMenuResizeBar(dc, rect, flags);
        return;
    }
    // The fill covers the whole bar, so the gripper has to be drawn after it.
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    DrawMenuResizeGripper(dc, rect, flags, IsDark() ? globalData.clrBarText : m_clrMenuBorder);
}

void CKTVisualManagerVS2012::DrawMenuScrollButton(CDC* dc, CRect rect, BOOL down, BOOL highlighted, BOOL pressed,
                                                  BOOL disabled)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawMenuScrollButton(dc, rect, down, highlighted, pressed, disabled);
        return;
    }
    // Moves the top up one pixel, so the fill also covers the row just above the button. The
    // pressed and disabled flags are used only by the base class.
    rect.top -= 1;
    ktlook::FillWithBrush(dc, rect, highlighted ? m_brHighlight : globalData.brBarFace);
    // This must name the colour of the brush just used, because the glyph variant is chosen to
    // suit it. If one of the pair changes alone, the arrow may no longer stand out.
    const COLORREF back = highlighted ? m_clrHighlight : globalData.clrBarFace;
    CMenuGlyphs::DrawCentered(dc, down ? kVs12GlyphDown : kVs12GlyphUp, rect,
                              CMenuGlyphs::VariantForBackground(back, TRUE));
}

void CKTVisualManagerVS2012::FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillMenuButtonInterior(dc, rect, disabled);
        return;
    }
    // A disabled button gets only an outline, with no fill and no change to the DC's text colour.
    if (disabled) {
        rect.DeflateRect(1, 0);
        dc->Draw3dRect(rect, m_clrSeparator, m_clrSeparator);
        return;
    }
    rect.DeflateRect(2, 0);
    FillWithBrushColor(dc, rect, &m_brHighlight, nullptr);
    // The text colour is left set on the DC on purpose of the drawing that follows; a caller that
    // needs its old colour has to save it first.
    dc->SetTextColor(GetMenuItemTextColor(FALSE));
}

COLORREF CKTVisualManagerVS2012::GetMenuItemTextColorByState(CWnd* button, BOOL highlighted, BOOL disabled)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetMenuItemTextColorByState(button, highlighted, disabled);
    // The highlighted flag has no effect here: the text is the same on a highlighted item, and
    // only the disabled state changes it.
    return disabled ? m_clrTextDisabled : globalData.clrBarText;
}

int CKTVisualManagerVS2012::GetMenuArrowGlyphVariant(const CKTLookButtonState& button, BOOL disabled)
{
    if (!IsNormalColorMode() || IsBlue() || KTIsBarOnGlass(button.bar))
        return CKTVisualManagerVS2010::GetMenuArrowGlyphVariant(button, disabled);
    // Disabled is tested first, so a disabled button stays light gray even with its menu dropped.
    // A dropped button then goes by the brightness of the accent, and the rest by the dark or
    // light variant.
    if (disabled) return CMenuGlyphs::kLightGray;
    if (button.IsDroppedMenuButton()) return m_bLightAccent ? CMenuGlyphs::kBlack : CMenuGlyphs::kWhite;
    return IsDark() ? CMenuGlyphs::kWhite : CMenuGlyphs::kBlack;
}

// The rectangle is passed by reference and comes back as the column's real extent. It is adjusted
// before the DC is tested, so a null DC still yields the measurements without painting.
void CKTVisualManagerVS2012::FillMenuImageColumn(CDC* dc, CRect& rect)
{
    if (!IsNormalColorMode() || IsBlue()) {
        CKTVisualManagerVS2010::FillMenuImageColumn(dc, rect);
        return;
    }
    rect.left -= 1;
    // The width is two margins, the image and 2 more pixels, counted from the shifted left edge.
    // With a margin of 3 and an image 16 wide, a left of 10 becomes 9 and the right becomes 33.
    rect.right = rect.left + 2 * GetMenuImageMargin() + KTMenuImageWidth() + 2;
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, m_brHighlight);
}

void CKTVisualManagerVS2012::DrawMenuItemButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect,
                                                      int state)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawMenuItemButtonBorder(dc, button, rect, state);
        return;
    }
    if (!button.IsChecked()) return;
    // A disabled item gets the plain shadow frame, except while customizing, when it is framed
    // like an enabled one.
    if (button.IsDisabled() && !button.customizing) {
        dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
        return;
    }
    // Without an image, the check shows as two nested one-pixel frames, which make a border two
    // pixels thick. The kCheckedMenuItem style selects the stronger of two grays.
    if (!button.hasImage || button.customizeMenuButton) {
        const bool marked = (button.style & CKTLookButtonState::kCheckedMenuItem) != 0;
        const COLORREF color = marked ? (IsDark() ? RGB(241, 241, 241) : RGB(30, 30, 30))
                                      : (IsDark() ? RGB(153, 153, 153) : RGB(113, 113, 113));
        // The frame is a copy because rect belongs to the caller, and growing or shrinking it here
        // would shift what the caller draws next.
        CRect frame = rect;
        frame.bottom += 1;
        dc->Draw3dRect(frame, color, color);
        frame.DeflateRect(1, 1);
        dc->Draw3dRect(frame, color, color);
        return;
    }
    const COLORREF color = IsBlue() ? m_clrHighlightBorder : m_clrHighlightPressed;
    dc->Draw3dRect(rect, color, color);
}

void CKTVisualManagerVS2012::DrawMenuImageArea(CDC* dc, const CKTLookButtonState& button, CRect rect,
                                               BOOL highlighted, BOOL radio)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawMenuImageArea(dc, button, rect, highlighted, radio);
        return;
    }
    rect.DeflateRect(0, 1);
    int variant = CMenuGlyphs::kGray;
    // Disabled outranks highlighted, so a disabled item under the pointer keeps the light gray
    // mark.
    if (button.IsDisabled()) variant = CMenuGlyphs::kLightGray;
    else if (highlighted) variant = IsDark() ? CMenuGlyphs::kLightGray : CMenuGlyphs::kDarkGray;
    CMenuGlyphs::DrawCentered(dc, radio ? kVs12GlyphRadio : kVs12GlyphCheck, rect, variant);
}

void CKTVisualManagerVS2012::DrawMenuButtonFrame(CDC* dc, CWnd* button, CRect rect)
{
    // A button without a window goes to the base class, since the line width below needs a window
    // handle to find the dpi.
    if (dc == nullptr || !IsNormalColorMode() || button == nullptr || button->GetSafeHwnd() == nullptr) {
        CKTVisualManagerVS2010::DrawMenuButtonFrame(dc, button, rect);
        return;
    }
    const auto* push = dynamic_cast<const CKTButton*>(button);
    // The line takes the highlight text colour only while the button is both pushed and
    // highlighted. If the pointer leaves a held button and the highlight goes, the line returns to
    // the bar text colour.
    const bool pressed = push != nullptr && push->IsPushed() && push->IsHighlighted();
    // What is drawn is a single vertical line at the left edge, not a full frame. The minimum of 1
    // keeps it visible should scaling round to zero.
    const int width = std::max(1, globalUtils.ScaleIntForWindow(1, button->GetSafeHwnd()));
    dc->FillSolidRect(rect.left, rect.top, width, rect.Height(), pressed ? m_clrHighlightText : globalData.clrBarText);
}

void CKTVisualManagerVS2012::DrawShowAllButton(CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawShowAllButton(dc, rect);
        return;
    }
    // Only the glyph is drawn; the background must already have been painted.
    CMenuGlyphs::DrawCentered(dc, kVs12GlyphShowAll, rect, IsDark() ? CMenuGlyphs::kWhite : CMenuGlyphs::kBlack);
}
