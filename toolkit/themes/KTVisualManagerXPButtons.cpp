// The flat look's toolbar and menu buttons: tinted fills, one-pixel frames,
// the join between a menu button and its open popup, and their text colours.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

using ktlook::kNoColor;
// Paints toolbar and menu buttons from a CKTLookButtonState and a state number, where 1 is pressed
// and 2 highlighted; the interior and border painters leave a button plain for other values.
// Interior and border are separate steps, and both stretch the rect of a dropped button towards
// its popup, so that the two look joined. Fill and text colour are chosen by matching rules, so a
// change to one usually needs a look at the other. In basic colour mode the borders go to the base
// class, and in high contrast the system buttons do.
constexpr int kPressed = 1, kHighlighted = 2;
constexpr int kGlyphMinimize = 3, kGlyphRestore = 4, kGlyphClose = 5;
constexpr int kButtonMenuImageSize = 16;

using Button = CKTLookButtonState;

}  // namespace

// Stretches the button's edge that faces its open popup. A popup narrower than the button, or less
// tall for sideways directions, gets 1 pixel, otherwise 4: a 60-wide button over a 200-wide popup
// in direction 1 has its bottom moved by 4. The rect is changed in place, so a second call moves
// the edge again.
void CKTVisualManagerXP::AdjustMenuButtonRectForPopup(const CKTLookButtonState& button, CRect& rect)
{
    // A closed or torn-off popup has no edge to meet.
    if (!button.dropped || button.popupTornOff) return;
    const CSize size = button.popupSize;
    const bool narrower = size.cx < rect.Width(), lower = size.cy < rect.Height();
    switch (button.dropDirection) {
    case 1: rect.bottom += narrower ? 1 : 4; break;
    case 2: rect.top -= narrower ? 1 : 4; break;
    case 3: rect.right += lower ? 1 : 4; break;
    case 4: rect.left -= lower ? 1 : 4; break;
    default: break;
    }
}

void CKTVisualManagerXP::FillHighlightedMenuItem(CDC* dc, CKTToolbarMenuButton* button, CRect rect, COLORREF& textColor)
{
    // A null button is treated as enabled.
    const BOOL disabled = button != nullptr && (button->GetStyle() & CKTToolbarButton::kDisabled) != 0;
    FillMenuButtonInterior(dc, rect, disabled);
    // The text takes the colour that reads on this look's highlight.
    textColor = GetMenuItemTextColor(disabled);
}

// Picks the brush by a chain of overrides in which the last match wins: pressed or highlighted,
// then dropped, then checked, then disabled.
void CKTVisualManagerXP::FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    if (dc == nullptr || (state != kPressed && state != kHighlighted)) return;
    // While customising, a button is filled only if it is being dragged or is selected.
    if (button.customizing && !button.customizeDragging && !button.customizeSelected) return;
    const bool menuItem = button.kind == Button::kMenuItem;
    // Without m_bButtonBorderAlways, menu items alone are filled.
    if (!menuItem && !m_bButtonBorderAlways) return;
    CBrush* brush = state == kPressed && !menuItem ? &m_brHighlightPressed : &m_brHighlight;
    if (button.IsDroppedMenuButton()) {
        // Also changes the caller's rect, which then reaches towards the popup.
        AdjustMenuButtonRectForPopup(button, rect);
        brush = &m_brToolbarFace;
    }
    // A checked button looks stronger when the pointer is on it: highlighted takes the pressed
    // brush, pressed takes the checked one.
    if (button.IsChecked()) brush = state == kHighlighted ? &m_brHighlightPressed : &m_brHighlightChecked;
    // Toolbar buttons are exempt, so a disabled one keeps the brush chosen above.
    if (button.kind != Button::kToolbarButton && button.IsDisabled()) brush = &m_brMenuFace;
    CRect fill = rect;
    // One pixel is left for the border, except on checked buttons, which are filled to the edge.
    if (!button.IsChecked()) fill.DeflateRect(1, 1);
    FillWithBrushColor(dc, fill, brush, const_cast<CKTLookButtonState*>(&button));
}

void CKTVisualManagerXP::DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    if (dc == nullptr) return;
    // The base method takes the rect as it is, before any stretching towards a popup.
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawButtonBorder(dc, rect, state, FALSE);
        return;
    }
    if (state != kPressed && state != kHighlighted) return;
    COLORREF color = m_clrHighlightBorder;
    const bool menuItem = button.kind == Button::kMenuItem;
    // A button with its popup showing takes the menu's border colour, so that button and menu read
    // as one outline.
    if (button.IsDroppedMenuButton() && button.popupVisible) {
        color = m_clrMenuBorder;
        AdjustMenuButtonRectForPopup(button, rect);
        if (m_bShadowDroppedButton && !button.popupRightToLeft && button.menuShadows && !button.customizing &&
            !IsBasicColorMode() && !button.popupNoShadow) {
            CKTDrawManager draw(*dc);
            // Uses the stretched rect and comes before the frame, so that the border is drawn on
            // top of the shadow.
            draw.PaintShadow(rect, m_nMenuShadowDepth, 100, 75, nullptr, nullptr, m_clrMenuShadow, TRUE);
        }
    } else if (state == kPressed && !menuItem && !button.IsDroppedMenuButton()) {
        // The pressed colour needs a button at least 6 pixels wide and high; one of 5 by 20 keeps
        // the highlight border.
        if (m_clrPressedBorder != kNoColor && !button.IsChecked() && rect.Width() > 5 && rect.Height() >= 6) {
            color = m_clrPressedBorder;
        }
    }
    if (menuItem && button.IsChecked()) {
        color = GetMenuCheckFrameColor(button, 0);
        // A look without a pressed-border colour keeps the check frame's colour.
        if ((button.style & Button::kCheckedMenuItem) != 0 && m_clrPressedBorder != kNoColor) {
            color = m_clrPressedBorder;
        }
        // The frame of a checked item reaches one pixel lower, and the caller sees the changed
        // rect.
        rect.bottom += 1;
    }
    KTFrameRect(dc, rect, color);
}

void CKTVisualManagerXP::DrawButtonBorder(CDC* dc, CRect rect, int state, BOOL outlookButton)
{
    // Tested here as well, because the other overload would pass FALSE to the base class and lose
    // outlookButton.
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawButtonBorder(dc, rect, state, outlookButton);
        return;
    }
    DrawButtonBorder(dc, CKTLookButtonState{}, rect, state);
}

// The same colour as the default button border, whatever the item.
COLORREF CKTVisualManagerXP::GetMenuCheckFrameColor(const CKTLookButtonState&, int) { return m_clrHighlightBorder; }

void CKTVisualManagerXP::DrawMenuButtonSplitLine(CDC* dc, CKTMenuButtonLookQueries*, CRect strip, int state,
                                                 BOOL vertical)
{
    if (dc == nullptr) return;
    // A vertical line runs down the strip's left side, a horizontal one along its top.
    const CPoint to = vertical ? CPoint(strip.left, strip.bottom) : CPoint(strip.right, strip.top);
    // Plain GDI pens set no alpha, so on glass the line would not show properly; the draw manager
    // paints it instead.
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintLine(strip.left, strip.top, to.x, to.y, m_clrHighlightBorder);
        return;
    }
    CPen pen(PS_SOLID, 1, GetSplitLineColor(nullptr, state, strip));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(strip.left, strip.top);
    dc->LineTo(to);
    // Takes the local pen out of the context before it is destroyed.
    dc->SelectObject(old);
}

// The arguments don't matter in this look, which is why the split line can pass a null window.
COLORREF CKTVisualManagerXP::GetSplitLineColor(CWnd*, int, CRect) { return m_clrHighlightBorder; }

// Shared by highlighted menu items and by pressed or highlighted caption bar buttons. The rect is
// a copy, so the one-pixel inset at the left and right doesn't reach the caller.
void CKTVisualManagerXP::FillMenuButtonInterior(CDC* dc, CRect rect, BOOL disabled)
{
    if (dc == nullptr) return;
    rect.DeflateRect(1, 0);
    // A disabled item keeps the menu's face inside the highlight frame.
    FillWith(dc, rect, disabled ? m_brMenuFace : m_brHighlight);
    // Follows the fill, which covers the whole rect including its edges.
    dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
}

COLORREF CKTVisualManagerXP::GetToolbarButtonTextColor(const CKTLookButtonState& button, int state)
{
    const bool active = state == kPressed || state == kHighlighted;
    // In high contrast an active button needs the highlight text colour to stay readable. A
    // dropped button is left out, since its fill is normally the toolbar face. This comes before
    // the disabled test, so it applies to disabled buttons too.
    if (IsHighContrast() && !button.customizing && active && !button.dropped) return globalData.clrTextHilite;
    if (!IsHighContrast() && state == kHighlighted && (button.style & (Button::kChecked | Button::kPressed)) != 0) {
        return globalData.clrTextHilite;
    }
    return button.IsDisabled() ? globalData.clrGrayText : globalData.clrBarText;
}

void CKTVisualManagerXP::DrawMenuSystemButton(CDC* dc, CRect rect, UINT command, UINT style)
{
    // Without the extra argument, the button is drawn as not hot.
    DrawMenuSystemButton(dc, rect, command, style, FALSE);
}

void CKTVisualManagerXP::DrawMenuSystemButton(CDC* dc, CRect rect, UINT command, UINT style, BOOL hot)
{
    if (dc == nullptr) return;
    if (IsHighContrast()) {
        CKTVisualManager::DrawMenuSystemButton(dc, rect, command, style);
        return;
    }
    int glyph = 0;
    switch (command) {
    case SC_MINIMIZE: glyph = kGlyphMinimize; break;
    case SC_CLOSE: glyph = kGlyphClose; break;
    case SC_RESTORE: glyph = kGlyphRestore; break;
    // Other commands have no glyph here, so nothing is drawn for them.
    default: return;
    }
    const bool disabled = (style & Button::kDisabled) != 0;
    COLORREF color = disabled ? RGB(128, 128, 128) : KTGlyphColorFor(globalData.clrBarFace);
    // A disabled button stays grey and unfilled even when hot.
    if (hot && !disabled) {
        const bool pressed = (style & Button::kPressed) != 0;
        FillWith(dc, rect, pressed ? m_brHighlightPressed : m_brHighlight);
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
        // Chosen again, because the glyph now stands on the highlight fill and no longer on the
        // bar face.
        color = KTGlyphColorFor(pressed ? m_clrHighlightPressed : m_clrHighlight);
    }
    DrawMenuGlyph(dc, rect, glyph, color);
}

COLORREF CKTVisualManagerXP::DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed,
                                                      BOOL darkCaption)
{
    if (IsBasicColorMode()) return CKTVisualManager::DrawOutlookCaptionButton(dc, rect, highlighted, pressed, darkCaption);
    // The fill depends on highlighted alone: a pressed button without it isn't filled, though its
    // text takes the pressed state below. A null context still yields the text colour.
    if (highlighted && dc != nullptr) FillWith(dc, rect, pressed ? m_brHighlightPressed : m_brHighlight);
    return GetToolbarButtonTextColor(CKTLookButtonState{}, pressed ? kPressed : highlighted ? kHighlighted : 0);
}

COLORREF CKTVisualManagerXP::FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected)
{
    if (dc == nullptr) return globalData.clrBarText;
    if (selected) {
        // Stretches the selection to the list's left edge, whatever indent the item came with.
        if (m_bButtonBorderAlways) rect.left = 0;
        FillWith(dc, rect, m_brHighlight);
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
        // A channel must be above 100 here, so (110, 110, 110) counts as light and gets black
        // text.
        const bool light = GetRValue(m_clrHighlight) > 100 && GetGValue(m_clrHighlight) > 100 &&
                           GetBValue(m_clrHighlight) > 100;
        return light ? RGB(0, 0, 0) : RGB(255, 255, 255);
    }
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brMenuFace.GetSafeHandle()));
    CRect column = rect;
    // Paints an image column over the menu face just filled, as in a real menu. At 96 DPI with
    // separators 3 wide, it is 3 + 16 + 2 = 21 pixels.
    column.right = column.left + GetSeparatorWidth() + globalUtils.ScaleIntForWindow(kButtonMenuImageSize, KTPaintingWindow()) + 2;
    ::FillRect(dc->GetSafeHdc(), &column, static_cast<HBRUSH>(m_brToolbarFace.GetSafeHandle()));
    return globalData.clrBarText;
}
