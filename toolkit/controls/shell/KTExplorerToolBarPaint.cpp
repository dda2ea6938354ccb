// The explorer toolbar's images and drawing: the look's classic strips and
// background, the six glyphs in their tinted, light and disabled colours,
// and the navigation buttons in either look.
#include <afx.h>

#include <algorithm>

#include "toolkit/controls/shell/KTExplorerToolBar.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// Loads the image lists and draws the navigation buttons and what lies behind them.
// LoadNavigationImages fills the lists at the window's scale and must run again when the look,
// text colour, icon size or DPI changes, since colours and sizes are fixed into the images.
// DrawNavigationButton reduces a button's style to a state and hands over to the glyph or the
// classic routine. OnFillBackground draws the strip or glass area, using the rectangles recorded
// by the last layout.
constexpr UINT kGlyphStripId = 17328;
constexpr int kNavigationSide = 25, kLargeNavigationSide = 32;
constexpr int kBackgroundWidth = 76, kBackgroundHeight = 29, kLargeBackgroundWidth = 87, kLargeBackgroundHeight = 36;
constexpr int kGlyphSide = 16;
constexpr double kLargeGlyphFactor = 1.5;  // 24 x 24
constexpr COLORREF kGlyphColor = RGB(0, 0, 0);
constexpr COLORREF kLightGlyphColor = RGB(255, 255, 255);
constexpr COLORREF kDisabledOnLight = RGB(0x7F, 0x7F, 0x7F), kDisabledOnDark = RGB(0xAA, 0xAA, 0xAA);
constexpr int kStatesPerButton = 4;
constexpr int kClassicInset = 2;

// Clears the list and loads the resource at the size, scaled by the factor.
void LoadScaled(CKTToolBarImages& images, UINT id, CSize size, double factor)
{
    // Emptied first, so that a failed load leaves an empty list rather than the previous look's
    // images. The size is the unscaled one of the resource, needed to cut the strip; scaling comes
    // after.
    images.Clear();
    images.SetImageSize(size);
    if (!images.LoadById(id)) return;
    if (factor != 1.0) images.ScaleBy(factor);
}

}  // namespace

// ---------------------------------------------------------------- images

void CKTExplorerToolBar::LoadGlyphLists(BOOL large)
{
    // Large icons and DPI multiply: a 16-pixel glyph becomes 24 at scale 1.0 and 36 at scale 1.5.
    const double factor = globalUtils.GetDpiScaleForWindow(GetSafeHwnd()) * (large ? kLargeGlyphFactor : 1.0);
    COLORREF text = GetNavigationTextColor();
    if (text == kLookTextColor) text = KTGetGlobalData().clrBarText;
    const BOOL dark = CKTDrawManager::IsDarkColor(text);
    const CSize glyph(kGlyphSide, kGlyphSide);
    // The same strip is loaded three times because ReplaceColor changes a list in place and each
    // list ends in its own colour.
    LoadScaled(m_glyphImages, kGlyphStripId, glyph, factor);
    LoadScaled(m_lightGlyphImages, kGlyphStripId, glyph, factor);
    LoadScaled(m_disabledGlyphImages, kGlyphStripId, glyph, factor);
    // With light text this list stays black; GlyphListFor then takes the light list, except on
    // glass.
    if (dark) m_glyphImages.ReplaceColor(kGlyphColor, text);
    m_lightGlyphImages.ReplaceColor(kGlyphColor, kLightGlyphColor);
    // Dark text implies a light bar, which gets the darker grey; light text gets the paler one.
    m_disabledGlyphImages.ReplaceColor(kGlyphColor, dark ? kDisabledOnLight : kDisabledOnDark);
}

void CKTExplorerToolBar::LoadNavigationImages()
{
    CKTLocalResource local;
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL large = IsLargeIcons();
    const double scale = globalUtils.GetDpiScaleForWindow(GetSafeHwnd());
    const int side = large ? kLargeNavigationSide : kNavigationSide;
    // Despite the getters' names, the "back" image id supplies the button images for all commands
    // and the "forward" id supplies the background strip. A large side of 32 at scale 1.5 gives
    // 48.
    LoadScaled(m_navImages, look->GetExplorerBackImageId(large), CSize(side, side), scale);
    const CSize background = large ? CSize(kLargeBackgroundWidth, kLargeBackgroundHeight)
                                   : CSize(kBackgroundWidth, kBackgroundHeight);
    LoadScaled(m_navBackgroundImages, look->GetExplorerForwardImageId(large), background, scale);
    // Called once both lists are loaded and scaled, so the look adjusts the final images.
    look->AdjustExplorerNavImages(m_navImages, m_navBackgroundImages);
    LoadGlyphLists(large);
}

void CKTExplorerToolBar::OnVisualManagerChanged()
{
    CKTToolBar::OnVisualManagerChanged();
    LoadNavigationImages();
}

// ---------------------------------------------------------------- what a button draws

int CKTExplorerToolBar::GlyphOf(UINT command) const
{
    // Tested first because unset ids are 0 too: a button with id 0 would otherwise match the first
    // unused command. If two commands share an id, the earlier test wins.
    if (command == 0) return kGlyphBack;
    if (command == m_nExtraBId) return kGlyphExtraB;
    if (command == m_nRefreshId) return kGlyphRefresh;
    if (command == m_nUpId) return kGlyphUp;
    if (command == m_nExtraAId) return kGlyphExtraA;
    return command == m_nForwardId ? kGlyphForward : kGlyphBack;
}

int CKTExplorerToolBar::ClassicImageOf(UINT command, int state) const
{
    // Each glyph owns four consecutive images, so refresh (glyph 4) highlighted (state 2) is image
    // 4 * 4 + 2 = 18.
    return state + kStatesPerButton * GlyphOf(command);
}

COLORREF CKTExplorerToolBar::GlyphTextColor(const CKTToolbarButton& button, int state) const
{
    // The bar's own colour replaces the look's in state 0 only, which covers disabled buttons as
    // well as normal ones. Pressed and highlighted buttons take the look's colour.
    if (state == 0 && GetNavigationTextColor() != kLookTextColor) return GetNavigationTextColor();
    return CKTVisualManager::Current()->GetToolbarButtonTextColor(button.LookState(FALSE), state);
}

const CKTToolBarImages& CKTExplorerToolBar::GlyphListFor(BOOL disabled, COLORREF textColor) const
{
    // Disabled comes before the text colour. On glass even light text gets m_glyphImages.
    if (disabled) return m_disabledGlyphImages;
    if (CKTDrawManager::IsLightColor(textColor) && !IsOnGlass()) return m_lightGlyphImages;
    return m_glyphImages;
}

BOOL CKTExplorerToolBar::IsHighContrast()
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    return data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
}

int CKTExplorerToolBar::NavigationBackgroundIndex() const
{
    // Without a history button the index is -1 and the lookup is expected to yield null, which
    // selects image 0, as a disabled history button does.
    const int index = HasHistoryButton() ? CommandToIndex(m_nHistoryId) : -1;
    const CKTToolbarButton* history = GetButton(index);
    if (history == nullptr || (history->GetStyle() & CKTToolbarButton::kDisabled) != 0) return 0;
    // The open menu outranks highlighting, so the arrow looks pressed while the mouse is
    // elsewhere.
    if (m_bHistoryMenuOpen) return 3;
    return IsButtonHighlighted(index) ? 2 : 1;
}

// ---------------------------------------------------------------- drawing

void CKTExplorerToolBar::DrawGlyphButton(CDC* dc, CKTToolbarButton& button, CRect rect, BOOL highlighted, int state)
{
    const BOOL disabled = (button.GetStyle() & CKTToolbarButton::kDisabled) != 0;
    // Face, glyph, border: the order keeps the face from covering the glyph and the border on top.
    button.PaintThemeState(dc, rect, highlighted);
    const CKTToolBarImages& glyphs = GlyphListFor(disabled, GlyphTextColor(button, state));
    glyphs.DrawInRect(dc->GetSafeHdc(), rect, GlyphOf(button.m_nID), CKTToolBarImages::kCentre,
                      CKTToolBarImages::kCentre);
    CKTVisualManager::Current()->DrawButtonBorder(dc, button.LookState(FALSE), rect, state);
}

void CKTExplorerToolBar::DrawClassicButton(CDC* dc, CKTToolbarButton& button, CRect rect, BOOL highlighted, int state)
{
    const BOOL disabled = (button.GetStyle() & CKTToolbarButton::kDisabled) != 0;
    const BOOL pressed = (button.GetStyle() & CKTToolbarButton::kPressed) != 0;
    // The strip numbers its states differently from the state argument, which serves the border. A
    // pressed forward button has state 1 but strip state 3, hence image 4 + 3 = 7.
    const int image = ClassicImageOf(button.m_nID, disabled ? 0 : pressed ? 3 : highlighted ? 2 : 1);
    const HDC hdc = dc->GetSafeHdc();
    // Back and forward lie on the background strip and have no face of their own.
    if (button.m_nID == m_nBackId) {
        // Moving the left edge by 2 shifts the centred image 1 pixel to the right.
        rect.left += kClassicInset;
        m_navImages.DrawInRect(hdc, rect, image, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre);
        return;
    }
    if (button.m_nID == m_nForwardId) {
        // Aligned to the right edge, unlike back, so any spare width falls between the two images.
        m_navImages.DrawInRect(hdc, rect, image, CKTToolBarImages::kFar, CKTToolBarImages::kCentre);
        return;
    }
    button.PaintThemeState(dc, rect, highlighted);
    CRect imageRect = rect;
    // The inset applies to a copy, so the border below still follows the full button.
    if (button.m_nID != m_nExtraAId) imageRect.left += kClassicInset;
    m_navImages.DrawInRect(hdc, imageRect, image, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre);
    CKTVisualManager::Current()->DrawButtonBorder(dc, button.LookState(FALSE), rect, state);
}

// The forward flag is ignored; the button's command id decides what is drawn.
void CKTExplorerToolBar::DrawNavigationButton(CDC* dc, CKTToolbarButton& button, BOOL, CRect rect, BOOL highlighted)
{
    if (dc == nullptr) return;
    const UINT style = button.GetStyle();
    // Disabled and normal both give 0, so the drawing routines read the disabled bit from the
    // style again. Disabled outranks pressed, and pressed outranks highlighted.
    const int state = (style & CKTToolbarButton::kDisabled) != 0 ? 0
                      : (style & CKTToolbarButton::kPressed) != 0 ? 1
                      : highlighted                                ? 2
                                                                   : 0;
    if (m_bGlyphLook)
        DrawGlyphButton(dc, button, rect, highlighted, state);
    else
        DrawClassicButton(dc, button, rect, highlighted, state);
}

void CKTExplorerToolBar::DrawNavigationBackground(CDC* dc)
{
    if (dc == nullptr || m_bGlyphLook || IsHighContrast() || m_rectNavigationPair.IsRectEmpty()) return;
    // At its own size from the pair's left edge, centred on it: the strip
    // reaches above and below the buttons, and its right end, the history
    // arrow, lies under the history button.
    const CSize size = m_navBackgroundImages.GetImageSize();
    const CRect& pair = m_rectNavigationPair;
    // With a pair 25 high and a strip 29 high the offset is (25 - 29) / 2 = -2, so the strip
    // starts 2 pixels above the buttons. The rectangle is at least as wide as the pair; near
    // alignment keeps the image at its left edge.
    const CRect strip(CPoint(pair.left, pair.top + (pair.Height() - size.cy) / 2),
                      CSize(std::max<int>(size.cx, pair.Width()), size.cy));
    m_navBackgroundImages.DrawInRect(dc->GetSafeHdc(), strip, NavigationBackgroundIndex(), CKTToolBarImages::kNear,
                                     CKTToolBarImages::kNear);
}

void CKTExplorerToolBar::OnFillBackground(CDC* dc)
{
    if (!m_bGlyphLook) {
        DrawNavigationBackground(dc);
        return;
    }
    // Off glass the glyph look adds nothing here. On glass the look paints behind the navigation
    // buttons alone, the union that NoteNavigationRects built without the gap.
    if (IsOnGlass()) CKTVisualManager::Current()->DrawNavigationAreaBackground(dc, m_rectNavigationButtons);
}
