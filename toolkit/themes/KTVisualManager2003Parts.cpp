// The gradient look's status bar, progress bars, caption bars, docking
// markers, tooltips, the show-all chevron, the edit clear button and the
// toolbar's customise button.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/visual/KTToolTipParams.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTNativeThemeParts.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/graphics/MenuGlyphs.h"

namespace {

using ktlook::kNoColor;
constexpr UINT kPaneNoBorders = 0x100;
// Part numbers from the Windows visual styles for status bars and scroll bars; each makes sense
// only together with the theme handle of its own class.
constexpr int kStatusPane = 1, kScrollSizeBox = 10;
constexpr int kPushButton = 1, kNormal = 1, kHot = 2, kPressed = 3, kDisabled = 4;
// The caller's state numbers differ from the theme's: 1 means pressed here but normal for a themed
// push button, so a state has to be translated before it reaches DrawPart.
constexpr int kStatePressed = 1, kStateHot = 2;
constexpr int kGlyphCustomizeHorz = 29, kGlyphCustomizeVert = 30, kGlyphHiddenHorz = 31, kGlyphHiddenVert = 32;
constexpr int kShowAllExtraHeight = 4;

void PartFrame(CDC* dc, const CRect& rect, COLORREF color) { dc->Draw3dRect(rect, color, color); }

// A glyph on a white copy one pixel down and right.
void DrawEmbossedGlyph(CDC* dc, int glyph, CPoint point)
{
    // The white copy goes down first so that the black glyph covers it wherever the two overlap.
    CMenuGlyphs::DrawAt(dc, glyph, point + CPoint(1, 1), CMenuGlyphs::kWhite);
    CMenuGlyphs::DrawAt(dc, glyph, point, CMenuGlyphs::kBlack);
}

}  // namespace

// Outside basic colour mode, a bar that is not a dialog-control bar gets no border at all, and
// rect comes back as it was passed in.
void CKTVisualManager2003::DrawBarBorder(CDC* dc, CWnd* bar, CRect& rect)
{
    if (IsBasicColorMode() || KTIsDialogControlBar(bar)) CKTVisualManagerXP::DrawBarBorder(dc, bar, rect);
}

// ---- status bar and progress ----

void CKTVisualManager2003::DrawStatusBarPaneBorder(CDC* dc, CWnd* bar, CRect rect, UINT id, UINT style)
{
    const HTHEME theme = GetThemesForWindow(bar)->hThemeStatus;
    if (!m_bThemedStatusBar || theme == nullptr) {
        CKTVisualManagerXP::DrawStatusBarPaneBorder(dc, bar, rect, id, style);
        return;
    }
    // With the no-borders bit set the themed path paints nothing; the fallback above receives the
    // whole style and decides for itself.
    if ((style & kPaneNoBorders) == 0) ktnative::DrawPart(*this, theme, dc, kStatusPane, 0, rect);
}

// The themed drawing is tried first and the base runs only when it reports failure. Mind the
// argument order: the themed call takes current before total, the base call total before current.
void CKTVisualManager2003::DrawStatusBarProgress(CDC* dc, CWnd* bar, CRect rect, int total, int current,
                                                 COLORREF color, COLORREF endColor, COLORREF textColor,
                                                 BOOL showText)
{
    if (DrawThemedProgressText(dc, bar, rect, current, total, showText)) return;
    CKTVisualManagerXP::DrawStatusBarProgress(dc, bar, rect, total, current, color, endColor, textColor, showText);
}

void CKTVisualManager2003::DrawStatusBarSizeBox(CDC* dc, CWnd* bar, CRect rect)
{
    // State 1 is the theme's right-aligned grip and 2 the left-aligned one, needed in
    // right-to-left layouts where the grip sits in the opposite corner. A failed DrawPart leads to
    // the base drawing.
    if (ktnative::DrawPart(*this, GetThemesForWindow(bar)->hThemeScrollBar, dc, kScrollSizeBox,
                           globalData.bIsRTL ? 2 : 1, rect)) {
        return;
    }
    CKTVisualManagerXP::DrawStatusBarSizeBox(dc, bar, rect);
}

void CKTVisualManager2003::DrawProgressBarBackground(CDC* dc, CWnd* progress, CRect bar, CRect filled)
{
    if (ktnative::DrawProgressBar(*this, dc, progress, bar, filled)) return;
    CKTVisualManagerXP::DrawProgressBarBackground(dc, progress, bar, filled);
}

BOOL CKTVisualManager2003::DrawNativeComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot)
{
    return DrawThemedComboDropButton(dc, rect, disabled, pressed, hot);
}

// Hot comes before pressed here, while DrawNativeComboDropButton takes pressed before hot. Both
// are BOOL, so the compiler will not notice a swap.
BOOL CKTVisualManager2003::DrawNativeComboBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed)
{
    return DrawThemedComboBorder(dc, rect, disabled, hot, pressed);
}

// ---- caption bars and small buttons ----

void CKTVisualManager2003::DrawCaptionBarBorder(CDC* dc, CWnd* bar, CRect rect, COLORREF color, BOOL flat)
{
    if (IsBasicColorMode() || dc == nullptr) {
        CKTVisualManagerXP::DrawCaptionBarBorder(dc, bar, rect, color, flat);
        return;
    }
    if (color == kNoColor) {
        // A dialog-control bar keeps the dialog's button face.
        ktlook::FillWithBrush(dc, rect, KTIsDialogControlBar(bar) ? globalData.brBtnFace : globalData.brBarFace);
    } else {
        CBrush brush(color);
        ktlook::FillWithBrush(dc, rect, brush);
    }
    // The frame has to follow the fill, which covers the whole rectangle including its edge.
    if (!flat) dc->Draw3dRect(rect, m_clrDockAreaLight, m_clrToolbarBottomLine);
}

// Tries three looks in turn: the themed push button, the flat button, then the toolbar gradient or
// highlight. Outside the base call, glyphColor is written only for the flat button; in the other
// cases the caller's value stands, so it must be set beforehand.
BOOL CKTVisualManager2003::DrawEditClearButton(CDC* dc, CRect rect, CWnd* edit, int state, COLORREF& glyphColor)
{
    if (IsBasicColorMode() || dc == nullptr)
        return CKTVisualManagerXP::DrawEditClearButton(dc, rect, edit, state, glyphColor);
    // A null edit gives a null handle, which skips the themed branch; that branch needs a real
    // window to ask whether it is enabled.
    const HWND handle = edit != nullptr ? edit->GetSafeHwnd() : nullptr;
    const HTHEME theme = GetThemesForWindow(edit)->hThemeButton;
    if (theme != nullptr && handle != nullptr) {
        ktlook::FillWithBrush(dc, rect, globalData.brWindow);
        // Disabled outranks the caller's state. For an enabled edit, pressed goes from 1 to the
        // theme's 3, hot stays 2, and other values become normal.
        const int themeState = !::IsWindowEnabled(handle) ? kDisabled
                               : state == kStatePressed   ? kPressed
                               : state == kStateHot       ? kHot
                                                          : kNormal;
        ktnative::DrawPart(*this, theme, dc, kPushButton, themeState, rect);
        return TRUE;
    }
    // The unthemed looks leave the bottom pixel row free; the themed button above uses the full
    // rectangle.
    rect.bottom -= 1;
    if (KTIsFlatButtonEdit(edit)) {
        // A flat (ribbon-style) button: the bar's light face in the toolbar
        // frame, the frame's colour when pressed; the glyph contrasts with the fill.
        const COLORREF fill = state == kStatePressed ? m_clrToolbarGradientDark : globalData.clrBarHilite;
        const COLORREF frame = state == kStatePressed ? m_clrHighlightDnGradientLight
                               : state == kStateHot   ? m_clrHighlightGradientLight
                                                      : m_clrToolbarGradientDark;
        CKTDrawManager(*dc).PaintFrameRect(rect, fill, frame);
        glyphColor = CKTDrawManager::ContrastGray(fill, COLORREF(-1), 0.0);
        return TRUE;
    }
    if (state == kStatePressed || state == kStateHot) {
        FillWithBrushColor(dc, rect, state == kStatePressed ? &m_brHighlightPressed : &m_brHighlight, nullptr);
        PartFrame(dc, rect, m_clrHighlightBorder);
    } else {
        PaintGradient(dc, rect, m_clrToolbarGradientDark, m_clrToolbarGradientLight, TRUE);
    }
    return TRUE;
}

// Fills the marker's background and leaves its edge to DrawSmartDockingMarkerBorder. TRUE is
// returned even when nothing is painted, as for a marker that is neither hot nor pressed.
BOOL CKTVisualManager2003::DrawSmartDockingMarker(CDC* dc, CRect& rect, const CKTLookMarkerState& marker)
{
    if (IsHighContrast()) return CKTVisualManagerXP::DrawSmartDockingMarker(dc, rect, marker);
    if (dc == nullptr || (!marker.hot && !marker.pressed)) return TRUE;
    if (marker.IsLit()) {
        FillWithBrushColor(dc, rect, marker.pressed ? &m_brHighlightChecked : &m_brHighlight, nullptr);
    } else {
        dc->FillSolidRect(rect, globalData.clrBarFace);  // pressed only: the bar's face
    }
    return TRUE;
}

// Follows the same states as the fill: the highlight border for a lit marker, the bar's shadow for
// one that is only pressed, and no frame otherwise.
BOOL CKTVisualManager2003::DrawSmartDockingMarkerBorder(CDC* dc, CRect rect, const CKTLookMarkerState& marker)
{
    if (IsHighContrast()) return CKTVisualManagerXP::DrawSmartDockingMarkerBorder(dc, rect, marker);
    if (dc == nullptr) return TRUE;
    if (marker.IsLit()) PartFrame(dc, rect, m_clrHighlightBorder);
    else if (marker.pressed) PartFrame(dc, rect, globalData.clrBarShadow);
    return TRUE;
}

// Themes 1 to 3 have fixed colours; other theme numbers, like basic colour mode, drop through to
// the base's choice.
COLORREF CKTVisualManager2003::GetSmartDockingHighlightColor()
{
    if (!IsBasicColorMode()) {
        switch (GetStandardWindowsTheme()) {
        case 1: return RGB(61, 123, 241);
        case 2: return RGB(190, 146, 109);
        case 3: return RGB(134, 130, 169);
        default: break;
        }
    }
    return CKTVisualManagerXP::GetSmartDockingHighlightColor();
}

COLORREF CKTVisualManager2003::GetButtonTextColor(CWnd* window, BOOL hot)
{
    if (IsHighContrast() && hot) return globalData.clrTextHilite;
    return CKTVisualManagerXP::GetButtonTextColor(window, hot);
}

// The base fills params first, so fields not assigned here keep its values, and in basic colour
// mode its result stands unchanged.
BOOL CKTVisualManager2003::GetTooltipParams(CKTToolTipParams& params, UINT type)
{
    CKTVisualManagerXP::GetTooltipParams(params, type);
    if (IsBasicColorMode()) return TRUE;
    params.boldLabel = params.drawDescription = params.drawIcon = params.roundedCorners = TRUE;
    params.drawSeparator = FALSE;
    params.fillColor = globalData.clrBarHilite;
    params.fillGradientColor = globalData.clrBarFace;
    params.textColor = globalData.clrBarText;
    params.borderColor = globalData.clrBarShadow;
    return TRUE;
}

// The extra height also widens the disc in DrawShowAllButton, whose diameter comes from the height
// of the button.
int CKTVisualManager2003::GetShowAllButtonHeight(int imageHeight)
{
    return CKTVisualManagerXP::GetShowAllButtonHeight(imageHeight) + kShowAllExtraHeight;
}

void CKTVisualManager2003::DrawShowAllButton(CDC* dc, CRect rect)
{
    if (dc != nullptr && !IsLowColor()) {
        // The disc is centred across the button. For a rectangle from 0 to 100 across and 20 high,
        // the square runs from 40 to 60 and the disc, one pixel in, from 41 to 59.
        const int size = rect.Height();
        CRect disc(CPoint(rect.CenterPoint().x - size / 2, rect.top), CSize(size, size));
        disc.DeflateRect(1, 1);
        CKTDrawManager(*dc).PaintEllipse(disc, m_clrMenuFace, m_clrToolbarGradientDark);
        // The base then draws over the disc within the same square, not across the full width,
        // which keeps its drawing centred on the disc.
        rect = CRect(CPoint(rect.CenterPoint().x - size / 2, rect.top), CSize(size, size));
    }
    CKTVisualManagerXP::DrawShowAllButton(dc, rect);
}

// ---- the customise button ----

void CKTVisualManager2003::DrawCustomizeButton(CDC* dc, CRect rect, BOOL horizontal, int state, BOOL customize,
                                               BOOL hidden)
{
    if (dc == nullptr) return;
    // State 0 is the resting look; every other value gets the same highlight gradient, so hot and
    // pressed look alike here.
    const COLORREF start = state == 0 ? m_clrCustomizeButtonDark : m_clrHighlightGradientLight;
    const COLORREF finish = state == 0 ? m_clrCustomizeButtonLight : m_clrHighlightGradientDark;
    // The slanted inner end is a clip inside whatever clip the caller set; RestoreDC gives that back.
    const int saved = dc->SaveDC();
    POINT outline[6];
    if (horizontal) {
        // The left edge is bitten in while its corners reach out. A button 12 by 24 at the origin
        // gives (0,0), (2,1), (3,21), (0,24), (12,24), (12,0). The vertical outline does the same
        // to the top edge.
        const POINT points[6] = {{rect.left, rect.top},     {rect.left + 2, rect.top + 1}, {rect.left + 3, rect.bottom - 3},
                                 {rect.left, rect.bottom},  {rect.right, rect.bottom},     {rect.right, rect.top}};
        std::copy(points, points + 6, outline);
    } else {
        const POINT points[6] = {{rect.left, rect.top},   {rect.left + 3, rect.top + 2}, {rect.right - 3, rect.top + 3},
                                 {rect.right, rect.top},  {rect.right, rect.bottom},     {rect.left, rect.bottom}};
        std::copy(points, points + 6, outline);
    }
    CRgn shape;
    // Clip regions are measured in device units, so the rectangle's coordinates must match the
    // device's for the shape to land on the button.
    shape.CreatePolygonRgn(outline, 6, WINDING);
    dc->SelectClipRgn(&shape, RGN_AND);
    PaintGradient(dc, rect, start, finish, horizontal);

    // Glyph boxes are laid out in a smaller rectangle: two pixels off both long sides and two off
    // the bitten edge. The gradient is already painted, so it keeps the full size.
    if (horizontal) {
        rect.DeflateRect(0, 2);
        rect.left += 2;
    } else {
        rect.DeflateRect(2, 0);
        rect.top += 2;
    }
    const int margin = 2 * GetCustomizeButtonMargin(nullptr);
    // With large toolbar images the glyph boxes are twice the glyph's size.
    const int boxScale = CKTToolBar::IsLargeIcons() ? 2 : 1;
    const CSize glyph(CMenuGlyphs::GlyphSize().cx * boxScale, CMenuGlyphs::GlyphSize().cy * boxScale);
    const CSize drawn = CMenuGlyphs::GlyphSize();
    // Centres the glyph at its real size, even in a doubled box. A box 12 high with a glyph 8 high
    // puts the glyph 2 pixels below the box's top.
    const auto centred = [&](const CRect& box) {
        return CPoint(box.left + (box.Width() - drawn.cx) / 2, box.top + (box.Height() - drawn.cy) / 2);
    };
    // Each glyph sits in the middle of its box: the margin and the glyph's
    // room at the far end for the customise command, at the near end for the
    // hidden buttons, as the button itself places them.
    if (customize) {
        // The box is measured back from the far end: with a bottom of 30, a margin of 4 and a
        // glyph box of 8, it starts at 18. Both commands can be drawn in one call, since their
        // boxes grow from opposite ends.
        const CRect box = horizontal ? CRect(rect.left, rect.bottom - margin - glyph.cy, rect.right, rect.bottom)
                                     : CRect(rect.right - margin - glyph.cx, rect.top + 1, rect.right, rect.bottom);
        DrawEmbossedGlyph(dc, horizontal ? kGlyphCustomizeHorz : kGlyphCustomizeVert, centred(box));
    }
    if (hidden) {
        const CRect box = horizontal ? CRect(rect.left, rect.top, rect.right, rect.top + margin + glyph.cy)
                                     : CRect(rect.left, rect.top + 1, rect.left + margin + glyph.cx, rect.bottom);
        DrawEmbossedGlyph(dc, horizontal ? kGlyphHiddenHorz : kGlyphHiddenVert, centred(box));
    }
    dc->RestoreDC(saved);
}
