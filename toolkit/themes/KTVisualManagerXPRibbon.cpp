// The flat look's ribbon pieces: highlight fills and frames on status-bar
// panes, palette buttons and colour boxes, the application menu's panes,
// single-line separators and the slider and document-tab colours.
#include <utility>

#include "platform/afxgdi/Dc.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategoryScroll.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonRecentFilesList.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTRibbonGlyphs.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/graphics/MenuGlyphs.h"

using ktlook::OnGlass;

namespace {

using ktlook::kNoColor;
constexpr COLORREF kColorBoxLine = RGB(197, 197, 197);
constexpr int kGlyphLargeUp = 24, kGlyphLeft = 17, kGlyphLargeDown = 13, kGlyphRight = 14;

// Passing one colour for both edge pairs turns the 3D rectangle into a flat one-pixel frame that
// lies just inside the rectangle's bounds.
void Frame(CDC* dc, const CRect& rect, COLORREF color) { dc->Draw3dRect(rect, color, color); }

// Document tabs take the base look's colours on glass from Windows 10 on.
bool BaseMdiTabColours() { return globalData.bIsWindows10 && OnGlass(); }

}  // namespace

// Paints a highlighted pane and returns the text colour for it. A null dc skips only the painting,
// so the colour can still be asked for. Outside high contrast the answer is kNoColor, whatever the
// pane's state.
COLORREF CKTVisualManagerXP::DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar*, CKTRibbonButton* pane)
{
    if (pane == nullptr) return kNoColor;
    const bool highContrast = IsHighContrast();
    const bool highlighted = pane->IsHighlighted() != FALSE;
    if (dc != nullptr && highlighted) {
        CRect rect = pane->GetRect();
        // Fill and frame share this inset rectangle, so the pane's outermost pixel on each side is
        // not painted here.
        rect.DeflateRect(1, 1);
        FillWith(dc, rect, pane->IsPressed() ? m_brHighlightPressed : m_brHighlight);
        Frame(dc, rect, highContrast ? globalData.clrBarText : m_clrHighlightBorder);
    }
    if (!highContrast) return kNoColor;
    return highlighted ? globalData.clrTextHilite : globalData.clrWindowText;
}

// Frame and fill are chosen by separate tests. A slider that is pressed but no longer hot, for
// instance, has the darkened highlight frame around the ordinary bar face, because the fill needs
// both flags for its pressed colour.
void CKTVisualManagerXP::GetRibbonSliderColors(CKTRibbonSlider* slider, BOOL hot, BOOL pressed, BOOL disabled,
                                               COLORREF& frame, COLORREF& fill)
{
    if (IsBasicColorMode()) {
        CKTVisualManager::GetRibbonSliderColors(slider, hot, pressed, disabled, frame, fill);
        return;
    }
    if (disabled) frame = globalData.clrBarShadow;
    else if (hot || pressed) frame = CKTDrawManager::DarkenColor(m_clrHighlightBorder, 0.2, FALSE);
    else frame = globalData.clrBarDkShadow;
    if (hot && pressed) fill = m_clrHighlightPressed;
    else if (hot) fill = m_clrHighlight;
    else fill = globalData.clrBarFace;
}

// Draws a vertical line at the middle of the rectangle, rounded down: edges at 10 and 15 put it at
// x = 12. The width of the rectangle matters only for finding that middle.
void CKTVisualManagerXP::DrawRibbonSeparator(CDC* dc, CKTBaseRibbonElement*, CRect rect)
{
    if (dc == nullptr) return;
    const int x = (rect.left + rect.right) / 2;
    if (OnGlass()) {
        CKTDrawManager(*dc).PaintLine(x, rect.top, x, rect.bottom - 1, m_clrSeparator);
        return;
    }
    // The pen is a member that outlives this call, so the dc must get its old pen back before
    // returning.
    CPen* old = dc->SelectObject(&m_penSeparator);
    dc->MoveTo(x, rect.top);
    dc->LineTo(x, rect.bottom - 1);
    dc->SelectObject(old);
}

// Fills the button by the first case that fits and returns a text colour, or kNoColor when it
// names none. The order matters: small menu items are settled first, then high-contrast palette
// icons, then edits, and only then ordinary buttons. DrawRibbonButtonBorder draws the matching
// frame separately.
COLORREF CKTVisualManagerXP::FillRibbonButton(CDC* dc, CKTRibbonButton* button)
{
    if (dc == nullptr || button == nullptr) return kNoColor;
    const bool disabled = button->IsDisabled() != FALSE;
    // An open drop-down counts as both hot and pressed. Being disabled cancels highlight and
    // drop-down but not focus, so a disabled button that has the focus is still hot.
    // DrawRibbonButtonBorder repeats this expression, and the two must stay in step or fill and
    // frame will disagree.
    const bool hot = ((button->IsHighlighted() || button->IsDroppedDown()) && !disabled) || button->IsFocused();
    const bool pressed = button->IsPressed() || button->IsDroppedDown();
    const bool checked = button->IsChecked() != FALSE, menuMode = button->IsOnMenuModePanel() != FALSE;
    if (button->IsMenuItemMode(dc) && !button->IsLargeButton()) {
        // Hot wins over checked, so a checked item under the pointer shows the plain highlight.
        if (hot) FillWith(dc, button->GetRect(), m_brHighlight);
        else if (!disabled && button->m_bCheckable && checked) FillWith(dc, button->GetRect(), m_brHighlightChecked);
        if (disabled) return globalData.clrGrayText;
        return IsHighContrast() && (hot || checked) ? globalData.clrTextHilite : globalData.clrBarText;
    }
    if (IsHighContrast() && dynamic_cast<CKTRibbonPaletteIcon*>(button) != nullptr) {
        return CKTVisualManager::FillRibbonButton(dc, button);
    }
    // Edits must be caught before the hot and checked test, because they are filled and framed in
    // every state, not only when lit.
    if (auto* edit = dynamic_cast<CKTRibbonEdit*>(button)) {
        FillRibbonEdit(dc, edit, hot, disabled);
        return kNoColor;
    }
    // This reduces to hot, or checked outside a menu-mode panel. A checked button on a menu-mode
    // panel therefore gets no fill until it becomes hot.
    if ((checked || hot) && !(checked && menuMode && !hot)) {
        FillRibbonButtonParts(dc, button, hot, pressed, checked, menuMode);
        // A checked split button that is not hot has only its command part filled, so just the
        // buttons without a menu area count here as standing wholly on a highlight.
        const bool checkedPlain = button->GetMenuRect().IsRectEmpty() && checked;
        if (IsHighContrast() && (hot || checkedPlain)) return CKTDrawManager::ContrastGray(m_clrHighlight, kNoColor, 0.0);
        return kNoColor;
    }
    // An unlit button has no fill of its own, so on a status bar it takes the bar's text colour.
    if (auto* bar = dynamic_cast<CKTRibbonStatusBar*>(button->GetParentWnd())) return GetRibbonStatusBarTextColor(bar);
    return kNoColor;
}

// Fills and frames the edit in one go, which is why DrawRibbonButtonBorder leaves edits alone. The
// caller has already ruled out a null dc or edit.
void CKTVisualManagerXP::FillRibbonEdit(CDC* dc, CKTRibbonEdit* edit, bool hot, bool disabled)
{
    const CRect rect = edit->GetRect();
    // The box takes its left, top and bottom from the edit field but its right from the whole
    // element, so the strip to the right of the field is filled with it.
    CRect box(edit->GetEditRect().left, edit->GetEditRect().top, rect.right, edit->GetEditRect().bottom);
    if (!edit->IsLargeButton()) box.right += 1;
    const bool white = hot && !edit->HasFocus();
    // Window colour is for an edit that is hot but does not hold the focus; it outranks the
    // disabled colour, which in turn outranks the menu face.
    const COLORREF fill = white ? globalData.clrWindow : disabled ? globalData.clrBarFace : m_clrMenuFace;
    if (OnGlass()) {
        CKTDrawManager(*dc).PaintFrameRect(rect, fill, globalData.clrBarShadow);
        return;
    }
    if (white) ::FillRect(dc->GetSafeHdc(), &box, static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle()));
    else dc->FillSolidRect(box, fill);
    Frame(dc, rect, globalData.clrBarShadow);
}

// Paints a lit button in one piece or as two parts. FillRibbonButton calls it only for a button
// that is hot, or checked outside a menu-mode panel, so a button that is not hot is known to be
// checked here.
void CKTVisualManagerXP::FillRibbonButtonParts(CDC* dc, CKTRibbonButton* button, bool hot, bool pressed, bool checked,
                                               bool menuMode)
{
    const bool framed = !button->IsLargeButton();
    CRect rect = button->GetRect();
    // Small buttons are inset by one pixel, as DrawRibbonButtonBorder insets their frame; changing
    // one without the other would pull fill and frame apart.
    if (framed) rect.DeflateRect(1, 1);
    CRect menu = button->GetMenuRect(), command = button->GetCommandRect();
    const bool split = !menu.IsRectEmpty();
    if (split && framed) {
        // Only the outer sides are trimmed, so the parts still meet. With a 40 by 22 button split
        // at x = 28, the command part becomes 1 to 28 and the menu part 28 to 39, both from row 1
        // to 21, which together make the inset rectangle.
        command.left++, command.top++, command.bottom--;
        menu.top++, menu.right--, menu.bottom--;
    }
    // On a menu-mode panel a pressed button keeps the ordinary highlight.
    CBrush* hotBrush = !pressed || menuMode ? &m_brHighlight : &m_brHighlightPressed;
    if (!split || !hot) {
        CBrush* brush = hotBrush;
        CRect area = rect;
        if (checked && !menuMode) {
            // Checked and hot together borrow the pressed brush, so that pointing at a checked
            // button still changes its look.
            brush = hot ? &m_brHighlightPressed : &m_brHighlightChecked;
            // The menu part of a split button has no checked state to show, so only the command
            // part is filled.
            if (!hot && split) area = command;
        }
        FillWithBrushColor(dc, area, brush, nullptr);
        return;
    }
    const bool onMenu = button->IsMenuAreaHighlighted() != FALSE;
    // The part under the pointer gets the full hot brush, the other a lightened highlight. If a
    // split button is pressed with the pointer on its menu, the menu part is filled as pressed and
    // the command part as a paler highlight.
    for (const auto& [part, lit] : {std::pair{command, !onMenu}, std::pair{menu, onMenu}}) {
        FillWithBrushColor(dc, part, lit ? hotBrush : &m_brHighlight, nullptr);
        // Lightening has to follow the fill, since it works on the pixels already in the
        // rectangle.
        if (!lit) CKTDrawManager(*dc).LightenRectPixels(part, ktlook::kLightenPercent);
    }
}

// The rectangle is passed by reference and changed for the caller: in menu mode it becomes the
// panel's menu frame, otherwise it comes back shifted one pixel up and left. The result is the
// text colour for the panel.
COLORREF CKTVisualManagerXP::DrawRibbonPanel(CDC* dc, CKTRibbonPanel* panel, CRect& rect)
{
    if (dc == nullptr || panel == nullptr) return globalData.clrBarText;
    if (panel->IsMenuMode()) {
        rect = panel->GetMenuModeFrameRect();
        return FillRibbonBackstageArea(dc, rect);
    }
    COLORREF text = globalData.clrBarText;
    const CKTRibbonDefaultPanelButton* button = panel->GetDefaultButton();
    // A collapsed panel stands in for its default button, so it is filled like a button while that
    // button has the focus.
    if (panel->IsCollapsed() && button != nullptr && button->IsFocused()) {
        FillWith(dc, rect, button->IsDroppedDown() ? m_brHighlightPressed : m_brHighlight);
        const COLORREF h = m_clrHighlight;
        // One channel below 101 is enough to call the highlight dark. RGB(49, 106, 197) gives
        // white text because of its red, while RGB(255, 238, 194) gives black.
        const bool dark = GetRValue(h) < 101 || GetGValue(h) < 101 || GetBValue(h) < 101;
        text = dark ? RGB(255, 255, 255) : RGB(0, 0, 0);
    } else if (panel->IsHighlighted()) {
        CKTDrawManager(*dc).LightenRectPixels(rect, ktlook::kLightenPercent);
    }
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarHilite);
    // The dark frame is drawn second and shifted up and left over the light one, giving an etched
    // edge. It reaches one pixel beyond the original rectangle at the top and left.
    rect.OffsetRect(-1, -1);
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
    return text;
}

// Draws the frame that goes with FillRibbonButton's fill, and for split buttons the line between
// command and menu part.
void CKTVisualManagerXP::DrawRibbonButtonBorder(CDC* dc, CKTRibbonButton* button)
{
    if (dc == nullptr || button == nullptr || dynamic_cast<CKTRibbonEdit*>(button) != nullptr) return;
    const bool disabled = button->IsDisabled() != FALSE, focused = button->IsFocused() != FALSE;
    const bool hot = ((button->IsHighlighted() || button->IsDroppedDown()) && !disabled) || focused;
    const bool checked = button->IsChecked() != FALSE, menuMode = button->IsOnMenuModePanel() != FALSE;
    // What remains is the same condition as for the fill: hot, or checked outside a menu-mode
    // panel. A disabled button thus keeps a frame only while it is focused or checked.
    if ((checked && menuMode && !hot) || (!hot && !checked) || (disabled && !focused && !checked)) return;
    const bool framed = !button->IsLargeButton();
    CRect rect = button->GetRect();
    if (framed) rect.DeflateRect(1, 1);
    const bool pressed = button->IsPressed() || button->IsDroppedDown();
    // A pressed border colour of kNoColor means the look has none, and the highlight border is
    // used instead.
    const bool pressedColour = pressed && !menuMode && m_clrPressedBorder != kNoColor;
    if (OnGlass()) CKTDrawManager(*dc).PaintFrameRect(rect, kNoColor, m_clrHighlightBorder);
    else Frame(dc, rect, pressedColour ? m_clrPressedBorder : m_clrHighlightBorder);

    CRect menu = button->GetMenuRect();
    if (menu.IsRectEmpty()) return;
    if (framed) {
        // The left side is not trimmed, because the dividing line may run along it.
        menu.top += 1;
        menu.right -= 1;
        menu.bottom -= 1;
    }
    // With the menu part at the bottom the divider is horizontal, along the part's top; otherwise
    // it is vertical, along its left. A menu part from (28, 1) to (39, 21) at the side gives a
    // line from (28, 1) to (28, 21).
    const CPoint end = button->IsMenuOnBottom() ? CPoint(menu.right, menu.top) : CPoint(menu.left, menu.bottom);
    if (OnGlass()) {
        CKTDrawManager(*dc).PaintLine(menu.left, menu.top, end.x, end.y, m_clrHighlightBorder);
        return;
    }
    CPen* old = dc->SelectObject(&m_penHighlightBorder);
    dc->MoveTo(menu.left, menu.top);
    dc->LineTo(end.x, end.y);
    dc->SelectObject(old);
}

void CKTVisualManagerXP::DrawRibbonCategoryScroll(CDC* dc, CKTRibbonCategoryScroll* scroll)
{
    if (dc == nullptr || scroll == nullptr) return;
    CRect rect = scroll->GetRect();
    rect.bottom--;
    if (scroll->IsHighlighted()) FillWith(dc, rect, m_brHighlight);
    else ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle()));
    const bool vertical = scroll->IsVertical() != FALSE;
    // Right-to-left layout swaps the two ends. A horizontal left scroll uses kGlyphLeft normally
    // and kGlyphRight when bIsRTL is set.
    const bool leading = (scroll->IsLeftScroll() != FALSE) != (globalData.bIsRTL != FALSE);
    const int glyph = leading ? (vertical ? kGlyphLargeUp : kGlyphLeft) : (vertical ? kGlyphLargeDown : kGlyphRight);
    CMenuGlyphs::DrawCentered(dc, glyph, rect, CMenuGlyphs::kBlack);
    Frame(dc, rect, m_clrHighlightBorder);
}

COLORREF CKTVisualManagerXP::DrawRibbonRecentFileButton(CDC* dc, CKTRecentFileButton* button, BOOL& light)
{
    // Set before the null test, so the caller finds a value here on every path.
    light = TRUE;
    if (dc == nullptr || button == nullptr) return kNoColor;
    // The button as a whole takes precedence over the pin; the pin is lit alone only when the
    // pointer is not on the button and the button has no focus.
    if (button->IsOnButton() || button->IsFocused()) FillWith(dc, button->GetRect(), m_brHighlight);
    else if (button->IsPinHot()) FillWith(dc, button->GetPinRect(), m_brHighlight);
    return kNoColor;
}

// Uses the same tests in the same order as the fill in DrawRibbonRecentFileButton, so the frame
// surrounds exactly what was filled.
void CKTVisualManagerXP::DrawRibbonRecentFileButtonBorder(CDC* dc, CKTRecentFileButton* button)
{
    if (dc == nullptr || button == nullptr) return;
    if (button->IsOnButton() || button->IsFocused()) Frame(dc, button->GetRect(), m_clrHighlightBorder);
    else if (button->IsPinHot()) Frame(dc, button->GetPinRect(), m_clrHighlightBorder);
}

void CKTVisualManagerXP::FillRibbonPaletteButton(CDC* dc, CKTRibbonPaletteButton*, CRect rect)
{
    if (dc == nullptr) return;
    FillWith(dc, rect, m_brHighlight);
    Frame(dc, rect, m_clrHighlightBorder);
}

void CKTVisualManagerXP::FillRibbonMainPanelArea(CDC* dc, CKTRibbonMainPanel*, CRect rect)
{
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brMenuFace.GetSafeHandle()));
}

void CKTVisualManagerXP::FillRibbonMainPanelBackground(CDC* dc, CKTRibbonMainPanel*, CRect rect)
{
    if (dc == nullptr) return;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brToolbarFace.GetSafeHandle()));
    // A 3D rectangle two pixels wide has no interior, so its dark left and light right columns
    // form an etched line down the panel's left side.
    dc->Draw3dRect(CRect(rect.left, rect.top, rect.left + 2, rect.bottom), globalData.clrBarShadow,
                   globalData.clrBarHilite);
}

// Draws one swatch: highlight behind it, the colour, the grey outline, then the state frame. The
// edge flags let swatches stacked in a column join into one strip by leaving out the lines between
// them.
void CKTVisualManagerXP::DrawRibbonColorBox(CDC* dc, CKTBaseRibbonElement* element, COLORREF color, CRect rect,
                                            BOOL topEdge, BOOL bottomEdge, BOOL hot, BOOL pressed)
{
    if (dc == nullptr) return;
    CRect inner = rect;
    // At rest there is no vertical inset, so stacked swatches touch. A 20 by 20 box shows its
    // colour from x = 1 to 19 over its full height; when hot or pressed this shrinks to 2 to 18
    // both ways, leaving a band of highlight around it.
    inner.DeflateRect(1, 0);
    if (hot || pressed) {
        FillWith(dc, rect, m_brHighlight);
        inner.DeflateRect(1, 2);
    }
    // Without a colour the swatch is not filled, but it is still outlined.
    if (color != kNoColor) {
        CBrush brush(color);
        ::FillRect(dc->GetSafeHdc(), &inner, static_cast<HBRUSH>(brush.GetSafeHandle()));
    }
    if (topEdge && bottomEdge) {
        Frame(dc, inner, kColorBoxLine);
    } else {
        CPen pen(PS_SOLID, 1, kColorBoxLine);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(inner.left, inner.top);
        dc->LineTo(inner.left, inner.bottom);
        // Right and bottom lie just outside the rectangle, hence the minus one. LineTo leaves out
        // its end point, so running to the bottom still ends on the last row inside.
        dc->MoveTo(inner.right - 1, inner.top);
        dc->LineTo(inner.right - 1, inner.bottom);
        if (topEdge) {
            dc->MoveTo(inner.left, inner.top);
            dc->LineTo(inner.right, inner.top);
        }
        if (bottomEdge) {
            dc->MoveTo(inner.left, inner.bottom - 1);
            dc->LineTo(inner.right, inner.bottom - 1);
        }
        // The local pen must leave the dc before the block ends, because GDI will not properly
        // delete a pen that is still selected.
        dc->SelectObject(old);
    }
    // Comes last and takes the full rectangle, so the state frame surrounds the inset swatch.
    DrawRibbonColorBoxBorder(dc, element, rect, hot, pressed);
}

void CKTVisualManagerXP::DrawRibbonColorBoxBorder(CDC* dc, CKTBaseRibbonElement*, CRect rect, BOOL hot, BOOL pressed)
{
    if (dc == nullptr) return;
    if (pressed) Frame(dc, rect, m_clrPressedBorder != kNoColor ? m_clrPressedBorder : m_clrHighlightBorder);
    else if (hot) Frame(dc, rect, m_clrHighlightBorder);
}

// Asked without an element: the separator colour.
// The separator colour for the active tab and for tabs that draw no line of
// their own; a hot tab that shows the line takes the highlight frame colour.
COLORREF CKTVisualManagerXP::GetRibbonMDITabsLineColor(CKTRibbonCaptionMDITabsButton* tab)
{
    // The null test must stay first, since the later terms call into the tab.
    if (tab == nullptr || tab->IsChecked() || (tab->IsOwnLineShown() && !tab->IsHighlighted()) ||
        !IsRibbonMDITabsLineDrawn(tab)) {
        return m_clrSeparator;
    }
    return m_clrHighlightBorder;
}

// The cases are tested in order: basic colours or no tab, active tab, base colours on glass, then
// hot. GetRibbonMDITabTextColor follows the same order, so a change to one belongs in the other.
COLORREF CKTVisualManagerXP::GetRibbonMDITabBackColor(CKTRibbonCaptionMDITabsButton* tab)
{
    if (IsBasicColorMode() || tab == nullptr) return CKTVisualManager::GetRibbonMDITabBackColor(tab);
    if (tab->IsChecked()) return globalData.clrBarFace;
    if (BaseMdiTabColours()) return CKTVisualManager::GetRibbonMDITabBackColor(tab);
    return tab->IsHighlighted() ? GetToolbarSliderColor(tab->IsPressed()) : kNoColor;
}

COLORREF CKTVisualManagerXP::GetRibbonMDITabTextColor(CKTRibbonCaptionMDITabsButton* tab)
{
    if (IsBasicColorMode() || tab == nullptr) return CKTVisualManager::GetRibbonMDITabTextColor(tab);
    if (tab->IsChecked()) return globalData.clrBarText;
    if (BaseMdiTabColours()) return CKTVisualManager::GetRibbonMDITabTextColor(tab);
    if (!tab->IsHighlighted()) return kNoColor;
    // The earlier returns leave only a highlighted, unchecked tab, so the colour contrasted
    // against here is the toolbar slider colour, not kNoColor.
    return CKTDrawManager::ContrastGray(GetRibbonMDITabBackColor(tab), kNoColor, 0.0);
}

// Only a highlighted button in high contrast is drawn here; all other cases, null arguments
// included, go to the base look.
void CKTVisualManagerXP::DrawRibbonMinimizeButton(CDC* dc, CKTRibbonMinimizeButton* button, BOOL minimized)
{
    if (!IsHighContrast() || dc == nullptr || button == nullptr || !button->IsHighlighted()) {
        CKTVisualManager::DrawRibbonMinimizeButton(dc, button, minimized);
        return;
    }
    using namespace ktribbonlook;
    // The chevron up stands for an expanded ribbon. A minimized one shows the pin, or the chevron
    // down if the button is in its second mode.
    const int glyph = minimized ? (button->IsSecondMode() ? kGlyphChevronDown : kGlyphPin) : kGlyphChevronUp;
    CMenuGlyphs::DrawCentered(dc, glyph, button->GetRect(),
                              CMenuGlyphs::VariantForBackground(globalData.clrTextHilite, FALSE));
}
