// The base look's ribbon elements: button fills and borders, recent-file
// buttons, galleries, status bar panes, sliders and zoom buttons, separators,
// check and radio marks, colour boxes, the dots mark, the caption's document
// tabs, and the ribbon glyph strip they share.
#include <algorithm>
#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTControlRenderer.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/ribbon/KTRibbonRecentFilesList.h"
#include "toolkit/ribbon/elements/KTRibbonSlider.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTRibbonComboDrop.h"
#include "toolkit/themes/KTRibbonGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/MenuGlyphs.h"

using namespace ktribbonlook;
using namespace ktlook;

namespace {

// The high byte is set, which RGB() does not produce, so this marker cannot be mistaken for a real
// colour. The slider channel and the dots mark test for it and then choose a colour themselves.
constexpr COLORREF kAutoColor = 0xFF000000;
constexpr int kRibbonGlyphSize = 16;
constexpr int kZoomRadius = 7;
// Minus normal, hot, pressed; plus normal, hot, pressed.
constexpr int kZoomSpriteImages = 6;
constexpr int kDotSize = 3;
constexpr BYTE kInactiveAlpha = 127;
// All three bytes of each value are equal, so these are greys and the blue-green-red order of a
// COLORREF makes no difference.
constexpr COLORREF kDarkChannelFill = 0x828282, kDarkChannelBorder = 0x969696;
constexpr int kThumbRectLimit = 5;
constexpr UINT kGlowImageId = 17329;
// Corners of 7 on both sides of a 15 pixel image leave 15 - 7 - 7 = 1 pixel in the middle, and
// that pixel is what stretches to the size of the target.
constexpr int kGlowImageSize = 15, kGlowCorner = 7;


// Draw3dRect takes the top-left colour first, so shadow before highlight makes the area look
// pressed in. Raised passes the same two colours the other way round.
void Sunken(CDC* dc, const CRect& rect) { dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite); }
void Raised(CDC* dc, const CRect& rect) { dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow); }

// Every RGB component above 192.
bool IsVeryLight(COLORREF color) { return GetRValue(color) > 192 && GetGValue(color) > 192 && GetBValue(color) > 192; }

// GDI does not write usable alpha, which a glass surface needs, so on glass the line goes through
// the draw manager. That branch does not use the width.
void PenLine(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color, int width = 1)
{
    if (OnGlass()) CKTDrawManager(*dc).PaintLine(x1, y1, x2, y2, color);
    else Line(dc, x1, y1, x2, y2, color, width);
}

// The glyph of a gallery scroll or menu button and of a ribbon button's drop-down part.
void DrawEmbossedGlyph(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect)
{
    // The white copy sits one pixel lower and must be drawn first, because the black or gray glyph
    // covers most of it and leaves a light lower edge. A null element counts as enabled.
    CRect shadow = rect;
    shadow.OffsetRect(0, 1);
    CMenuGlyphs::DrawCentered(dc, glyph, shadow, CMenuGlyphs::kWhite);
    const bool disabled = element != nullptr && element->IsDisabled();
    CMenuGlyphs::DrawCentered(dc, glyph, rect, disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kBlack);
}

// Works like DrawEmbossedGlyph, but the white copy is shifted both right and down, and the mark
// stays black because no element is passed that could be disabled.
void DrawShadowedMark(CDC* dc, int glyph, CRect rect)
{
    CRect shadow = rect;
    shadow.OffsetRect(1, 1);
    CMenuGlyphs::DrawCentered(dc, glyph, shadow, CMenuGlyphs::kWhite);
    CMenuGlyphs::DrawCentered(dc, glyph, rect, CMenuGlyphs::kBlack);
}

// The frame that holds the ribbon bar of an MDI tab, if any.
CWnd* RibbonFrameOf(const CKTRibbonCaptionMDITabsButton& tab)
{
    const CKTRibbonBar* bar = tab.GetRibbonBar();
    return bar != nullptr ? const_cast<CKTRibbonBar*>(bar)->GetParent() : nullptr;
}

}  // namespace

namespace ktribbonlook {

// Draws one image of the shared strip centred in rect. Without a box the strip's own image size is
// used, which LoadRibbonGlyphs may already have scaled. A failed load leaves the target untouched.
void DrawRibbonGlyph(CKTVisualManager& look, CDC* dc, int index, const CRect& rect, COLORREF onTopOf, BYTE alpha,
                     const CSize* box)
{
    if (dc == nullptr || !look.LoadRibbonGlyphs()) return;
    // The inverted strip is chosen in black high contrast whatever colour is passed, and otherwise
    // when the passed colour is light. kNoColor has to be excluded before the lightness test
    // because it is a marker and not a colour.
    const bool inverted = globalData.bIsBlackHighContrast ||
                          (onTopOf != kNoColor && CKTDrawManager::IsLightColor(onTopOf));
    const CKTToolBarImages* images = inverted ? look.m_pRibbonGlyphsInverted : look.m_pRibbonGlyphs;
    if (images == nullptr || !images->IsValid()) return;
    const CSize size = box != nullptr ? *box : images->GetImageSize();
    // Half of the spare room goes on each side: a 16 pixel glyph in a 30 pixel wide rect starts
    // (30 - 16) / 2 = 7 pixels in. A box larger than rect gives a negative offset, so the glyph
    // then extends past the edges.
    const CRect cell(CPoint(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2), size);
    images->DrawInRect(dc->GetSafeHdc(), cell, index, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch, CRect(),
                       alpha);
}

}  // namespace ktribbonlook

// The glow image (its corners kept, its middle stretched) behind glass text
// and the explorer toolbar's navigation buttons.
void CKTVisualManager::DrawGlowImage(CDC* dc, CRect rect)
{
    // The renderer is created on the first draw and kept in the member, so later calls go straight
    // to Draw. The resource switch is a local of this block and ends with it.
    if (m_pRenderer == nullptr) {
        CKTLocalResource local;  // the image is the toolkit's own
        m_pRenderer = new CKTControlRenderer;
        const CKTControlRendererParams params(kGlowImageId, CRect(0, 0, kGlowImageSize, kGlowImageSize),
                                              CRect(kGlowCorner, kGlowCorner, kGlowCorner, kGlowCorner));
        m_pRenderer->Create(params);
    }
    m_pRenderer->Draw(dc, rect);
}

// Windows 8, 10 and 11 get no glow behind text. The check is here and not in DrawGlowImage, so the
// navigation buttons, which call DrawGlowImage directly, keep their glow on those systems.
void CKTVisualManager::DrawTextGlow(CDC* dc, CRect rect)
{
    if (dc == nullptr || globalData.bIsWindows8 || globalData.bIsWindows10 || globalData.bIsWindows11) return;
    DrawGlowImage(dc, rect);
}

void CKTVisualManager::DrawNavigationAreaBackground(CDC* dc, CRect rect)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    DrawGlowImage(dc, rect);
}

// Fills both glyph strips once and reports whether they can be used. The member is set before
// loading, so after a failed load later calls return IsValid() from the first line and do not try
// the resource again.
BOOL CKTVisualManager::LoadRibbonGlyphs()
{
    if (m_pRibbonGlyphs != nullptr) return m_pRibbonGlyphs->IsValid();
    m_pRibbonGlyphs = new CKTToolBarImages;
    m_pRibbonGlyphs->SetImageSize(CSize(kRibbonGlyphSize, kRibbonGlyphSize));
    if (!m_pRibbonGlyphs->LoadById(kRibbonGlyphImageId, KTGetResourceModule())) return FALSE;
    // Scaling a size of 100 turns the helper's integer result into a factor with two decimals: a
    // result of 150 gives 1.5, and the 16 pixel glyphs become 24. Factors of 1.0 and below leave
    // the strip as loaded.
    const double scale = globalUtils.ScaleSizeForWindow(CSize(100, 100), KTPaintingWindow()).cx / 100.0;
    if (scale > 1.0) m_pRibbonGlyphs->ScaleBy(scale);
    // Black pixels take the bar text colour, but just when that colour is not light. A light text
    // colour leaves the strip black.
    if (!CKTDrawManager::IsLightColor(globalData.clrBarText)) m_pRibbonGlyphs->ReplaceColor(RGB(0, 0, 0), globalData.clrBarText);
    m_pRibbonGlyphsInverted = new CKTToolBarImages;
    // The copy is taken after scaling and recolouring, so the inverted strip has the same image
    // size and holds the inverse of the recoloured glyphs. Changing the order would make the two
    // strips differ.
    if (m_pRibbonGlyphs->CopyTo(*m_pRibbonGlyphsInverted)) m_pRibbonGlyphsInverted->InvertColors();
    return TRUE;
}

// Paints the button's background and returns the text colour that goes with it, or kNoColor when
// this look does not choose one. The cases are tested in order: menu items, then edit and combo
// boxes, then ordinary buttons. The border is separate work for DrawRibbonButtonBorder, except for
// the frames drawn here.
COLORREF CKTVisualManager::FillRibbonButton(CDC* dc, CKTRibbonButton* button)
{
    if (dc == nullptr || button == nullptr) return kNoColor;
    CRect rect = button->GetRect();
    if (button->IsMenuItemMode(dc) && !button->m_bIsCopy) {
        // Highlight is tested before the disabled state, so a highlighted menu item gets the
        // highlight fill and text even when it is disabled.
        if (button->IsHighlighted()) {
            ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brHilite));
            return globalData.clrTextHilite;
        }
        // Past this point the item is enabled, checkable and checked, the one unhighlighted menu
        // item state that gets a fill of its own. The others keep the menu background and differ
        // in text colour alone.
        if (button->IsDisabled() || !button->m_bCheckable || !button->IsChecked())
            return button->IsDisabled() ? globalData.clrGrayText : globalData.clrBarText;
        ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brLight));
        Sunken(dc, rect);
        return kNoColor;
    }
    if (auto* edit = dynamic_cast<CKTRibbonEdit*>(button)) {
        // The frame starts at the left of the edit field, so a label or image before it stays
        // outside, but it runs to the button's right edge and so includes what follows the field.
        // The inner part is the edit field alone.
        const CRect box(edit->GetEditRect().left, rect.top, rect.right, rect.bottom);
        CRect part = edit->GetEditRect();
        if (OnGlass()) {
            CKTDrawManager(*dc).PaintFrameRect(box, globalData.clrWindow, globalData.clrBarShadow);
            return kNoColor;
        }
        // A read-only looking field does not get the window background when hot or dropped down.
        // It keeps the lightened look of an idle field.
        const bool open = (edit->IsDroppedDown() || edit->IsHighlighted()) && !edit->IsReadOnlyLook();
        if (open) ::FillRect(dc->GetSafeHdc(), &part, BrushOf(globalData.brWindow));
        else CKTDrawManager(*dc).LightenRectPixels(part, kLightenPercent);
        dc->Draw3dRect(box, globalData.clrBarShadow, globalData.clrBarShadow);
        return kNoColor;
    }
    if (!button->IsOnMenuModePanel()) {
        // Outside a menu mode panel a highlighted button gets no fill. Its highlight is the border
        // that DrawRibbonButtonBorder adds, so the fill here is for a button that is checked and
        // not highlighted.
        if (button->IsChecked() && !button->IsHighlighted()) {
            if (OnGlass()) CKTDrawManager(*dc).PaintFrameRect(rect, globalData.clrWindow, globalData.clrWindow);
            else ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brLight));
        }
    } else if (button->IsHighlighted()) {
        ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brHilite));
        return globalData.clrTextHilite;
    }
    // Reached by buttons both on and off a menu mode panel, unless the highlight colour was
    // already returned above.
    if (IsHighContrast() && button->m_bTextOwnColor) return globalData.clrWindowText;
    return kNoColor;
}

// Fills the whole row when the row is hot or focused, or just the pin when the pin is hot. The row
// wins if both are true. The result is the text colour, and a hot pin leaves that at kNoColor
// because the text is not on the highlight.
COLORREF CKTVisualManager::DrawRibbonRecentFileButton(CDC* dc, CKTRecentFileButton* button, BOOL& light)
{
    // Set before the null checks, so the caller gets a defined value on every path. It turns FALSE
    // where a highlight fill is drawn and the highlight text colour is very light.
    light = TRUE;
    if (dc == nullptr || button == nullptr) return kNoColor;
    const bool lightText = IsVeryLight(globalData.clrTextHilite);
    if (button->IsOnButton() || button->IsFocused()) {
        CRect rect = button->GetRect();
        ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brHilite));
        if (lightText) light = FALSE;
        return globalData.clrTextHilite;
    }
    if (button->IsPinHot()) {
        CRect pin = button->GetPinRect();
        ::FillRect(dc->GetSafeHdc(), &pin, BrushOf(globalData.brHilite));
        if (lightText) light = FALSE;
    }
    return kNoColor;
}

// Edit and combo boxes leave early, since FillRibbonButton already framed them, and get an extra
// outline in high contrast alone. Other buttons get a border when highlighted, checked, dropped
// down or focused, and then a divider if they have a separate menu part.
void CKTVisualManager::DrawRibbonButtonBorder(CDC* dc, CKTRibbonButton* button)
{
    if (dc == nullptr || button == nullptr) return;
    const CRect rect = button->GetRect();
    if (dynamic_cast<CKTRibbonEdit*>(button) != nullptr) {
        if (IsHighContrast()) dc->Draw3dRect(rect, globalData.clrWindowText, globalData.clrWindowText);
        return;
    }
    const bool highlighted = button->IsHighlighted();
    // On a menu mode panel a checked button without highlight has no border, even if it is focused
    // or dropped down, because this test comes before the general one.
    if (button->IsOnMenuModePanel() && button->IsChecked() && !highlighted) return;
    if (!highlighted && !button->IsChecked() && !button->IsDroppedDown() && !button->IsFocused()) return;
    // On glass the frame is flat and the same for pressed and raised states. Elsewhere pressed,
    // checked and dropped down look sunken, so Raised is left for buttons that are merely hot or
    // focused.
    if (OnGlass()) CKTDrawManager(*dc).PaintFrameRect(rect, kNoColor, globalData.clrBarShadow);
    else if (button->IsPressed() || button->IsChecked() || button->IsDroppedDown()) Sunken(dc, rect);
    else Raised(dc, rect);
    const CRect menu = button->GetMenuRect();
    if (menu.IsRectEmpty()) return;
    // The divider lies on the edge between the two parts: the top of the menu part when that is
    // below the button, otherwise its left side.
    if (button->IsMenuOnBottom()) PenLine(dc, menu.left, menu.top, menu.right, menu.top, globalData.clrBarShadow);
    else PenLine(dc, menu.left, menu.top, menu.left, menu.bottom, globalData.clrBarShadow);
}

// Tests the row and the pin in the same order as DrawRibbonRecentFileButton, so the border
// surrounds the area that was filled there. Keep the two in step.
void CKTVisualManager::DrawRibbonRecentFileButtonBorder(CDC* dc, CKTRecentFileButton* button)
{
    if (dc == nullptr || button == nullptr) return;
    if (button->IsOnButton() || button->IsFocused()) Sunken(dc, button->GetRect());
    else if (button->IsPinHot()) Sunken(dc, button->GetPinRect());
}

void CKTVisualManager::FillRibbonPaletteButton(CDC* dc, CKTRibbonPaletteButton*, CRect rect)
{
    if (dc == nullptr) return;
    ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brBtnFace));
    dc->Draw3dRect(rect, globalData.clrBtnShadow, globalData.clrBtnHilite);
}

namespace {
// Holds the combo during DrawRibbonComboDropButton and is null outside it. Being thread-local, it
// does not show one thread the combo that another is drawing.
thread_local const CKTRibbonComboBox* t_drawnRibbonCombo = nullptr;
}  // namespace

const CKTRibbonComboBox* KTRibbonComboBeingDrawn()
{
    return t_drawnRibbonCombo;
}

// The general drop button method is called with no combo argument, so code running inside it can
// ask KTRibbonComboBeingDrawn which ribbon combo is meant. Note that it takes pressed before hot,
// the reverse of the order here.
void CKTVisualManager::DrawRibbonComboDropButton(CDC* dc, CKTRibbonComboBox* combo, CRect rect, BOOL disabled,
                                                 BOOL hot, BOOL pressed)
{
    // The earlier value is saved and put back, not cleared, so a nested call returns the outer
    // combo to the code still drawing it.
    const CKTRibbonComboBox* outer = t_drawnRibbonCombo;
    t_drawnRibbonCombo = combo;
    DrawComboDropButton(dc, rect, disabled, pressed, hot, nullptr);
    t_drawnRibbonCombo = outer;
}

void CKTVisualManager::DrawRibbonPaletteIcon(CDC* dc, CKTRibbonPaletteIcon* icon)
{
    // Fill comes before border because the fill covers the whole rect. Both methods accept a null
    // dc or icon, so no check is needed here, and the returned text colour is not used.
    FillRibbonButton(dc, icon);
    DrawRibbonButtonBorder(dc, icon);
}

void CKTVisualManager::DrawRibbonPaletteIconGlyph(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect)
{
    if (dc != nullptr) DrawEmbossedGlyph(dc, element, glyph, rect);
}

void CKTVisualManager::DrawRibbonPaletteButtonBorder(CDC* dc, CKTRibbonPaletteButton*, CRect rect)
{
    if (dc != nullptr) dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
}

// Draws one colour cell. The left and right edges are drawn for each cell, while the top and
// bottom edges depend on the flags, so stacked cells can join into one column without lines
// between them.
void CKTVisualManager::DrawRibbonColorPaletteBox(CDC* dc, CKTRibbonColorButton*, CKTRibbonPaletteIcon*, COLORREF color,
                                                 CRect rect, BOOL topEdge, BOOL bottomEdge, BOOL highlighted,
                                                 BOOL checked, BOOL disabled)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    const COLORREF frame = disabled ? globalData.clrBarShadow : globalData.clrBtnShadow;
    CRect inner = rect;
    if (highlighted || checked) {
        dc->FillSolidRect(rect, highlighted ? globalData.clrHilite : globalData.clrBarDkShadow);
        // The ring is two pixels wide, but the frame drawn last covers its outer pixel wherever an
        // edge is drawn. One pixel of ring shows there, and two at an open top or bottom.
        inner.DeflateRect(2, 2);
    }
    // A disabled cell, or one without a colour, is not filled, so what was painted before stays
    // visible inside the frame.
    if (color != kNoColor && !disabled) dc->FillSolidRect(inner, color);
    if (topEdge && bottomEdge) {
        dc->Draw3dRect(rect, frame, frame);
        return;
    }
    dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), frame);
    dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), frame);
    if (topEdge) dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, frame);
    if (bottomEdge) dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, frame);
}

COLORREF CKTVisualManager::DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar*, CKTRibbonButton* pane)
{
    // A pressed pane that is not highlighted gets no border, because the pressed state is looked
    // at inside this test. The text colour is returned even for a null dc or pane.
    if (dc != nullptr && pane != nullptr && pane->IsHighlighted()) {
        CRect rect = pane->GetRect();
        rect.DeflateRect(1, 1);
        if (pane->IsPressed()) Sunken(dc, rect);
        else Raised(dc, rect);
    }
    return IsHighContrast() ? globalData.clrWindowText : kNoColor;
}

// Gives the frame and fill for the slider's zoom buttons. High contrast uses window and highlight
// colours, but a disabled slider takes the ordinary path there too.
void CKTVisualManager::GetRibbonSliderColors(CKTRibbonSlider* slider, BOOL hot, BOOL pressed, BOOL disabled,
                                             COLORREF& frame, COLORREF& fill)
{
    if (IsHighContrast() && !disabled) {
        fill = hot || pressed ? globalData.clrHilite : globalData.clrWindow;
        frame = CKTDrawManager::ContrastGray(fill, COLORREF(-1), 0.0);
        return;
    }
    // A null slider counts as one in the status bar, so it gets the bar colours and not the button
    // colours.
    const bool bar = slider == nullptr || slider->IsStatusBarStyle();
    const COLORREF shadow = bar ? globalData.clrBarShadow : globalData.clrBtnShadow;
    const COLORREF dark = bar ? globalData.clrBarDkShadow : globalData.clrBtnDkShadow;
    const COLORREF light = bar ? globalData.clrBarHilite : globalData.clrBtnHilite;
    const COLORREF face = bar ? globalData.clrBarFace : globalData.clrBtnFace;
    frame = disabled ? shadow : dark;
    // Shadow needs both hot and pressed. Hot alone gives the light colour, and pressed without hot
    // keeps the plain face.
    fill = hot && pressed ? shadow : hot ? light : face;
}

// Builds the strip of six round buttons on first use and keeps it. Slider and radius matter just
// to the call that builds it, and later calls return whether the kept strip is valid. The early
// FALSE returns store nothing, so the next draw tries again.
BOOL CKTVisualManager::LoadZoomButtonSprite(CKTRibbonSlider* slider, int radius)
{
    if (m_pZoomButtonSprite != nullptr) return m_pZoomButtonSprite->IsValid();
    // The round sprite wants antialiasing and alpha: never in high contrast
    // or with 256 colours, nor without the vector back end.
    if (IsHighContrast() || IsLowColor()) return FALSE;
    CKTGraphicsManagerParams params;
    params.premultipliedAlpha = 1;  // the round images keep their transparent corners
    std::unique_ptr<CKTGraphicsManager> gm(
        CKTGraphicsManager::CreateInstance(CKTGraphicsManager::kDirect2D, FALSE, &params));
    if (gm == nullptr) return FALSE;
    // A centre pixel plus the radius on both sides: radius 7 gives 15, so the strip is 90 by 15
    // pixels.
    const int side = 2 * radius + 1;
    HBITMAP strip = CKTDrawManager::CreateDibSection32(CSize(side * kZoomSpriteImages, side), nullptr);
    if (strip == nullptr) return FALSE;
    CDC memory;
    memory.Attach(::CreateCompatibleDC(nullptr));
    // The old bitmap is kept so that it can be selected back before the DC is deleted. The strip
    // must be out of the DC before the image store takes it.
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), strip);
    gm->BindDC(&memory, CRect(0, 0, side * kZoomSpriteImages, side));
    if (gm->BeginDraw()) {
        for (int i = 0; i < kZoomSpriteImages; ++i) DrawZoomSpriteImage(*gm, slider, i, radius, side);
        gm->EndDraw();
    }
    ::SelectObject(memory.GetSafeHdc(), previous);
    ::DeleteDC(memory.Detach());
    // The image store takes straight alpha and premultiplies it itself.
    UnpremultiplyBitmapAlpha(strip);
    m_pZoomButtonSprite = new CKTToolBarImages;
    // The strip is deleted here just when attaching fails. On success it belongs to the image
    // store and must not be deleted here.
    if (!m_pZoomButtonSprite->AttachBitmap(strip, CSize(side, side))) {
        ::DeleteObject(strip);
        return FALSE;
    }
    return TRUE;
}

// Image i of the sprite: minus (0-2) or plus (3-5), each normal, hot, pressed.
void CKTVisualManager::DrawZoomSpriteImage(CKTGraphicsManager& gm, CKTRibbonSlider* slider, int i, int radius,
                                           int side)
{
    const BOOL hot = i == 1 || i == 4;
    const BOOL pressed = i == 2 || i == 5;
    // Colours are asked for as not disabled, since the strip has no disabled images.
    // DrawRibbonZoomButton shows that state by drawing with lower alpha.
    COLORREF frame = 0, fill = 0;
    GetRibbonSliderColors(slider, hot, pressed, FALSE, frame, fill);
    CKTColor light = CKTColor::FromColorRef(fill), dark = CKTColor::FromColorRef(fill);
    light.MakeLighter(0.2);
    dark.MakeDarker(0.97);
    // Pressed images move the centre of the gradient from the top left to the bottom right, which
    // makes the button look pushed in.
    const CKTBrush shading(light, dark, pressed ? CKTBrush::kRadialBottomRight : CKTBrush::kRadialTopLeft);
    const CKTBrush outline(CKTColor::FromColorRef(frame));
    // The half pixel puts the centre in the middle of a pixel. For image 4 with radius 7 it is 4 *
    // 15 + 7 + 0.5 = 67.5, the middle of the cell from 60 to 75.
    const CKTPoint centre(i * side + radius + 0.5, radius + 0.5);
    const CKTEllipse circle{centre, double(radius), double(radius)};
    gm.FillEllipse(circle, shading);
    gm.DrawEllipse(circle, outline);
    gm.DrawLine(CKTPoint(centre.x - radius, centre.y), CKTPoint(centre.x + radius, centre.y), outline, 2.0);
    if (i >= 3) gm.DrawLine(CKTPoint(centre.x, centre.y - radius), CKTPoint(centre.x, centre.y + radius), outline, 2.0);
}

// Draws the button from the sprite if there is one, and otherwise as a filled circle with lines.
// The second way is also taken when the sprite exists but drawing it fails.
void CKTVisualManager::DrawRibbonZoomButton(CDC* dc, CKTRibbonSlider* slider, CRect rect, BOOL minus, BOOL hot,
                                            BOOL pressed, BOOL disabled)
{
    if (dc == nullptr) return;
    const int r = globalUtils.ScaleIntForWindow(kZoomRadius, KTPaintingWindow());
    const CPoint centre = rect.CenterPoint();
    // Right and bottom are exclusive in a CRect, hence the + 1. With r = 7 the rect is 15 pixels
    // wide, the same as a sprite image of radius 7, so that image is not resized.
    const CRect button(centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1);
    if (LoadZoomButtonSprite(slider, r)) {
        // Must match the order in DrawZoomSpriteImage. A pressed plus is 3 + 2 = 5 and a hot minus
        // is 0 + 1 = 1. Pressed wins over hot.
        const int index = (minus ? 0 : 3) + (pressed ? 2 : hot ? 1 : 0);
        if (m_pZoomButtonSprite->DrawInRect(dc->GetSafeHdc(), button, index, CKTToolBarImages::kStretch,
                                            CKTToolBarImages::kStretch, CRect(), disabled ? 127 : 255))
            return;
    }
    // Without the sprite: a drawn circle.
    COLORREF frame = 0, fill = 0;
    GetRibbonSliderColors(slider, hot, pressed, disabled, frame, fill);
    CKTDrawManager(*dc).PaintEllipse(button, fill, frame);
    const int y = centre.y + 1;
    const int half = r / 2;
    if (OnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintLine(centre.x - half, y, centre.x + half, y, frame);
        // Two lines one pixel apart give the two pixel thickness that the branch without glass
        // gets from a filled rect.
        draw.PaintLine(centre.x - half, y - 1, centre.x + half, y - 1, frame);
        if (!minus) {
            draw.PaintLine(centre.x, y - half, centre.x, y + half, frame);
            draw.PaintLine(centre.x + 1, y - half, centre.x + 1, y + half, frame);
        }
        return;
    }
    // With r = 7, half is 3, so the bar is 6 pixels wide and 2 high and starts 3 pixels left of
    // the centre.
    dc->FillSolidRect(centre.x - half, y - 1, 2 * half, 2, frame);
    if (!minus) dc->FillSolidRect(centre.x - 1 + 1, y - half - 1, 2, 2 * half, frame);
}

// A slider without a colour of its own uses the general channel drawing. With a colour, the
// channel is painted first and the filled part over it.
void CKTVisualManager::DrawRibbonSliderChannel(CDC* dc, CKTRibbonSlider* slider, CRect rect)
{
    if (dc == nullptr) return;
    if (slider == nullptr || slider->GetColor() == kNoColor) {
        DrawSliderChannel(dc, nullptr, slider != nullptr && slider->IsVertical(), rect, OnGlass());
        return;
    }
    const bool dark = IsDarkTheme() != FALSE;
    COLORREF filled = slider->GetColor();
    // A disabled slider loses its own colour here, as does one set to automatic, and both use the
    // look's general slider fill.
    if (filled == kAutoColor || slider->IsDisabled()) filled = GetSliderFillColor(nullptr, slider->IsDisabled());
    const COLORREF channel = dark ? kDarkChannelFill : GetWindowColor();
    const COLORREF border = dark ? kDarkChannelBorder : globalData.clrBarShadow;
    const CSize corner = GetControlPadding(nullptr);
    const CRect part = slider->GetFilledChannelRect();
    // With a corner of 3 or less in either direction the channel is drawn with square corners in
    // plain GDI. Glass still goes through the draw manager, however small the corner is.
    if ((corner.cx <= 3 || corner.cy <= 3) && !OnGlass()) {
        dc->FillSolidRect(rect, channel);
        dc->Draw3dRect(rect, border, border);
        if (!part.IsRectEmpty()) dc->FillSolidRect(part, filled);
        return;
    }
    CKTDrawManager draw(*dc);
    draw.PaintRoundedFrameRect(rect, corner, channel, border);
    if (!part.IsRectEmpty()) draw.PaintRoundedFrameRect(part, corner, filled, kNoColor);
}

// Follows the same split as the channel: without a slider colour the general thumb is drawn, which
// takes the tick sides into account. A coloured slider gets the round thumb, and its ticks play no
// part.
void CKTVisualManager::DrawRibbonSliderThumb(CDC* dc, CKTRibbonSlider* slider, CRect rect, BOOL hot, BOOL pressed,
                                             BOOL disabled)
{
    if (dc == nullptr) return;
    const bool vertical = slider != nullptr && slider->IsVertical();
    if (slider == nullptr || slider->GetColor() == kNoColor) {
        const bool both = slider != nullptr && slider->HasTicksOnLeftTop() && slider->HasTicksOnRightBottom();
        const bool leftTop = slider != nullptr && slider->HasTicksOnLeftTop();
        DrawSliderThumb(dc, nullptr, rect, hot, pressed, disabled, vertical, both, leftTop, OnGlass());
        return;
    }
    KTDrawRoundThumb(dc, rect, vertical, disabled, kThumbRectLimit, GetSliderChannelColor(nullptr, hot, pressed, disabled),
                     GetSliderTickColor(nullptr, hot, pressed, disabled));
}

void CKTVisualManager::DrawRibbonProgressBar(CDC* dc, CKTRibbonProgressBar*, CRect bar, CRect filled, BOOL)
{
    DrawProgressBarBackground(dc, nullptr, bar, filled);
}

void CKTVisualManager::DrawRibbonSeparator(CDC* dc, CKTBaseRibbonElement*, CRect rect)
{
    if (dc == nullptr) return;
    if (OnGlass()) CKTDrawManager(*dc).PaintFrameRect(rect, kNoColor, globalData.clrBtnShadow);
    else Sunken(dc, rect);
}

void CKTVisualManager::DrawRibbonCheckMark(CDC* dc, CKTBaseRibbonElement*, CRect rect)
{
    if (dc != nullptr) DrawShadowedMark(dc, kGlyphCheckMark, rect);
}

void CKTVisualManager::DrawRibbonRadioMark(CDC* dc, CKTBaseRibbonElement*, CRect rect)
{
    if (dc != nullptr) DrawShadowedMark(dc, kGlyphDot, rect);
}

COLORREF CKTVisualManager::GetRibbonHyperlinkColor(CKTBaseRibbonElement* element)
{
    if (element != nullptr && element->IsDisabled()) return GetGrayTextColor();
    return element != nullptr && element->IsHighlighted() ? globalData.clrHotLightDark : globalData.clrHotLight;
}

// Like DrawRibbonColorPaletteBox, this leaves out the top or bottom line so stacked boxes can
// join. The hot or pressed border goes on last, because it uses the same shrunken rect and
// replaces the plain frame.
void CKTVisualManager::DrawRibbonColorBox(CDC* dc, CKTBaseRibbonElement* element, COLORREF color, CRect rect,
                                          BOOL topEdge, BOOL bottomEdge, BOOL hot, BOOL pressed)
{
    if (dc == nullptr) return;
    rect.DeflateRect(1, 0);
    // Hot and pressed boxes shrink further. A box from 0 to 20 in both directions becomes 1 to 19
    // across when idle, and 2 to 18 both ways when hot.
    if (hot || pressed) rect.DeflateRect(1, 2);
    if (color != kNoColor) dc->FillSolidRect(rect, color);
    const COLORREF line = globalData.clrBtnShadow;
    if (topEdge && bottomEdge) {
        dc->Draw3dRect(rect, line, line);
    } else {
        dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), line);
        dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), line);
        if (topEdge) dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, line);
        if (bottomEdge) dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, line);
    }
    DrawRibbonColorBoxBorder(dc, element, rect, hot, pressed);
}

void CKTVisualManager::DrawRibbonColorBoxBorder(CDC* dc, CKTBaseRibbonElement*, CRect rect, BOOL hot, BOOL pressed)
{
    if (dc == nullptr) return;
    if (hot) Raised(dc, rect);
    else if (pressed) Sunken(dc, rect);
}

// Collapsed is tested before the scenic look, so a collapsed panel gives 0 in either look. An
// element without a panel gives 2.
int CKTVisualManager::GetRibbonPanelCaptionHeight(CKTBaseRibbonElement* element)
{
    const CKTRibbonPanel* panel = element != nullptr ? element->GetParentPanel() : nullptr;
    if (panel == nullptr) return 2;
    if (panel->IsCollapsed()) return 0;
    return panel->IsScenicLook() ? 2 : 4;
}

void CKTVisualManager::DrawRibbonButtonMenuGlyph(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect)
{
    if (dc != nullptr) DrawEmbossedGlyph(dc, element, glyph, rect);
}

void CKTVisualManager::DrawRibbonMenuArrow(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect)
{
    if (dc == nullptr) return;
    const bool disabled = element != nullptr && element->IsDisabled();
    CMenuGlyphs::DrawCentered(dc, glyph, rect, disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kBlack);
}

void CKTVisualManager::FillRibbonApplicationTab(CDC*, CRect) {}

int CKTVisualManager::GetRibbonPopupBorderSize(CKTPopupMenu*) { return GetMenuBorderSize(); }

// Draws three dots near the right edge, over a filled background if asked. A marker colour is
// resolved in steps: from the fill when there is one, and from the bar text colour if it is still
// unset after that.
void CKTVisualManager::DrawRibbonDotsMark(CDC* dc, CRect rect, BOOL fill, COLORREF fillColor, COLORREF dotColor)
{
    if (dc == nullptr) return;
    if (fill) {
        if (IsHighContrast()) {
            ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(globalData.brHilite));
            // High contrast replaces the caller's dot colour as well as the fill, so the dots
            // match the highlight background.
            dotColor = globalData.clrTextHilite;
        } else {
            if (fillColor == kAutoColor) fillColor = GetToolbarSliderColor(FALSE);
            dc->FillSolidRect(rect, fillColor);
            if (dotColor == kAutoColor) dotColor = CKTDrawManager::ContrastGray(fillColor, COLORREF(-1), 0.0);
        }
    }
    if (dotColor == kAutoColor || dotColor == kNoColor) dotColor = globalData.clrBarText;
    // The dot size is limited to the height of the rect, and a rect with no height draws nothing.
    const int d = std::min<int>(globalUtils.ScaleIntForWindow(kDotSize, KTPaintingWindow()), rect.Height());
    if (d <= 0) return;
    const int top = rect.top + (rect.Height() - d) / 2;
    CKTDrawManager draw(*dc);
    // Counted in dot widths from the right edge, so there is one dot width between dots and two
    // after the last. With d = 3 and right = 100 the dots start at 91, 85 and 79.
    for (int n : {3, 5, 7}) {
        const int left = rect.right - n * d;
        draw.PaintEllipse(CRect(left, top, left + d, top + d), dotColor, dotColor);
    }
}

// The active tab has the line in every case. Another tab has it if it asks for its own line,
// except on glass under Windows 10.
BOOL CKTVisualManager::IsRibbonMDITabsLineDrawn(CKTRibbonCaptionMDITabsButton* tab)
{
    if (tab == nullptr) return FALSE;
    if (tab->IsActive()) return TRUE;
    return tab->IsOwnLineShown() && (!globalData.bIsWindows10 || !OnGlass());
}

// Draws a closed frame or an open one without a bottom line, so that the tab can join what is
// below it. A tab with neither a line nor its own frame gets nothing.
void CKTVisualManager::DrawRibbonMDITabBorder(CDC* dc, CKTRibbonCaptionMDITabsButton* tab)
{
    if (dc == nullptr || tab == nullptr) return;
    const bool line = IsRibbonMDITabsLineDrawn(tab) != FALSE;
    if (!line && !tab->HasOwnFrame()) return;
    const COLORREF color = GetRibbonMDITabsLineColor(tab);
    if (color == kNoColor) return;
    const CRect rect = tab->GetRect();
    if (tab->IsFullyFramed()) {
        if (OnGlass()) CKTDrawManager(*dc).PaintFrameRect(rect, kNoColor, color);
        else dc->Draw3dRect(rect, color, color);
        return;
    }
    // Without the top line the side lines start one scaled pixel lower. The right side is then
    // drawn just for a tab that reports a right edge.
    const int top = line ? rect.top : rect.top + globalUtils.ScaleIntForWindow(1, KTPaintingWindow());
    PenLine(dc, rect.left, rect.bottom - 1, rect.left, top, color);
    if (line) PenLine(dc, rect.left, top, rect.right - 1, top, color);
    if (line || tab->HasRightEdge()) PenLine(dc, rect.right - 1, top, rect.right - 1, rect.bottom - 1, color);
}

// Returns the text colour even when nothing is filled, so a null dc can be used to ask for the
// colour alone.
COLORREF CKTVisualManager::FillRibbonMDITab(CDC* dc, CKTRibbonCaptionMDITabsButton* tab)
{
    if (tab == nullptr) return kNoColor;
    const COLORREF back = GetRibbonMDITabBackColor(tab);
    if (dc != nullptr && back != kNoColor) {
        CRect rect = tab->GetRect();
        // An unchecked tab leaves its bottom pixel row unfilled, so what is painted there stays
        // visible.
        if (!tab->IsChecked()) rect.bottom--;
        if (OnGlass()) CKTDrawManager(*dc).PaintFrameRect(rect, back, back);
        else dc->FillSolidRect(rect, back);
    }
    return GetRibbonMDITabTextColor(tab);
}

COLORREF CKTVisualManager::GetRibbonMDITabBackColor(CKTRibbonCaptionMDITabsButton* tab)
{
    if (tab == nullptr) return kNoColor;
    if (tab->IsActive()) return globalData.clrBarFace;
    if (!OnGlass() || !globalData.bIsWindows10) return kNoColor;
    // The theme manager's accent selection, highlighted, hot as the tab is,
    // for the active state of the frame the ribbon bar sits in.
    CWnd* frame = RibbonFrameOf(*tab);
    // A tab without a ribbon bar or parent frame is treated as if its frame were active.
    // GetRibbonMDITabTextColor does the same, which keeps back and text colours matched.
    const BOOL active = frame != nullptr ? GetStoredFrameState(frame) : TRUE;
    return GetAccentSelectionColor(tab->IsHot(), TRUE, active);
}

COLORREF CKTVisualManager::GetRibbonMDITabTextColor(CKTRibbonCaptionMDITabsButton* tab)
{
    if (tab == nullptr) return kNoColor;
    if (tab->IsActive()) return globalData.clrBarText;
    const CKTRibbonBar* bar = tab->GetRibbonBar();
    // The caption text colour applies when the tab lies on glass and the ribbon bar replaces the
    // frame's caption. In other cases kNoColor leaves the choice open.
    if (!OnGlass() || bar == nullptr || !bar->IsReplaceFrameCaption()) return kNoColor;
    CWnd* frame = RibbonFrameOf(*tab);
    const BOOL active = frame != nullptr ? GetStoredFrameState(frame) : TRUE;
    // The window handle is checked first because IsZoomed needs an existing window.
    const BOOL maximized = frame != nullptr && frame->GetSafeHwnd() != nullptr && frame->IsZoomed();
    return globalData.GetCaptionTextColor(active, maximized, nullptr);
}

void CKTVisualManager::DrawRibbonMDITabsNewButton(CDC* dc, CKTBaseRibbonElement* button, CRect rect, COLORREF text)
{
    if (dc == nullptr) return;
    if (OnGlass()) DrawTextGlow(dc, rect);
    // The glyph is drawn at about half strength when the parent frame is inactive. A missing
    // button counts as active.
    const BYTE alpha = button != nullptr && !button->IsParentFrameActive() ? kInactiveAlpha : 255;
    DrawRibbonGlyph(*this, dc, kRibbonGlyphPlus, rect, text, alpha);
}

void CKTVisualManager::DrawRibbonMDITabsButton(CDC* dc, CKTBaseRibbonElement* button, CRect rect, int glyph,
                                               COLORREF text)
{
    if (dc == nullptr) return;
    if (OnGlass()) DrawTextGlow(dc, rect);
    const BYTE alpha = button != nullptr && !button->IsParentFrameActive() ? kInactiveAlpha : 255;
    // Passing a box fixes the glyph at 16 by 16 scaled for the painting window. The new-tab button
    // passes none and uses the strip's image size.
    const CSize box = globalUtils.ScaleSizeForWindow(CSize(kRibbonGlyphSize, kRibbonGlyphSize), KTPaintingWindow());
    // The strip index is one higher than the caller's glyph number, so glyph 0 is image 1.
    DrawRibbonGlyph(*this, dc, glyph + 1, rect, text, alpha, &box);
}

// Refills the caller's images when the edit colour has changed. The images and the colour belong
// to the caller, who must keep both between calls for the early return to work.
void CKTVisualManager::LoadRibbonCommandsComboImages(CKTRibbonComboBox* combo, CKTToolBarImages& images,
                                                     COLORREF& color)
{
    const COLORREF wanted = GetRibbonEditColorForward();
    // The count is tested too, because the colour is stored before loading. After a failed load
    // the colour matches but there are no images, so the next call tries again.
    if (wanted == color && images.GetCount() > 0) return;
    color = wanted;
    images.Clear();
    if (!images.LoadById(UINT(m_nRibbonComboOption[0]), KTGetResourceModule())) return;
    images.UseWholeBitmapAsOneImage();
    // The image is drawn in the second option's colour (0: black).
    images.RecolorImages(COLORREF(m_nRibbonComboOption[1]), wanted);
    const CWnd* window = combo != nullptr ? combo->GetParentWnd() : nullptr;
    // The combo's own window sets the scale if there is one, and the window being painted is used
    // otherwise.
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : KTPaintingWindow();
    const double scale = globalUtils.ScaleSizeForWindow(CSize(100, 100), handle).cx / 100.0;
    if (scale > 1.0) images.ScaleBy(scale);
}
