// The 2012 studio look's grid: backgrounds, headers and the select-all
// corner, selections in the accent, borders, group-by items, focus and
// filter parts, and the colour records every grid reads.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/visual/KTGridColorData.h"

namespace {

// Paints a grid's parts and fills the colour records it reads, from the look's accent, separator
// and control colours and the bar colours in globalData. Apart from FillGridFilterRow and
// FillGridFrameArea, the drawing methods first check the DC and the colour mode, and many also ask
// GridUsesLook; if a check fails, the whole call goes to an ancestor look. That ancestor differs
// between methods, so each fallback has to be kept as named. Some fills also return a colour that
// goes with the area just painted.
constexpr int kSortUpGlyph = 24;
constexpr int kSortDownGlyph = 13;

// Null comes back both for a null window and for one that isn't a CKTGridCtrl, so the result has
// to be tested before use.
const CKTGridCtrl* Vs12Grid(CWnd* grid) { return dynamic_cast<const CKTGridCtrl*>(grid); }

// Any component at most 128: light text goes on it.
bool Vs12IsDarkShade(COLORREF color)
{
    // One low component is enough: RGB(255, 255, 0) counts as dark because of its blue, while
    // RGB(200, 200, 200) does not. Exactly 128 is still dark.
    return GetRValue(color) <= 128 || GetGValue(color) <= 128 || GetBValue(color) <= 128;
}

COLORREF Vs12BrushColor(CBrush& brush)
{
    LOGBRUSH log{};
    // A brush that was never created, or can't be queried, yields the bar face colour.
    if (brush.GetSafeHandle() == nullptr || brush.GetLogBrush(&log) == 0) return globalData.clrBarFace;
    return log.lbColor;
}

void Vs12Frame(CDC* dc, CRect rect, COLORREF color) { dc->Draw3dRect(rect, color, color); }

void Vs12FillSolid(CDC* dc, CRect rect, COLORREF color)
{
    // FillSolidRect leaves its colour behind as the DC's background colour, so the old one is put
    // back for the text drawn afterwards.
    const COLORREF old = dc->GetBkColor();
    dc->FillSolidRect(rect, color);
    dc->SetBkColor(old);
}

}  // namespace

bool CKTVisualManagerVS2012::GridUsesLook(CWnd* grid)
{
    // Either the grid's visual manager style or its colour flag is enough. A null or foreign
    // window gives false, which sends the callers that test it to their ancestor look.
    const CKTGridCtrl* q = Vs12Grid(grid);
    return q != nullptr && (q->IsVisualManagerStyle() || q->m_bVisualManagerColors);
}

void CKTVisualManagerVS2012::FillGridBackground(CDC* dc, CWnd* grid, CRect rect)
{
    // A null grid is accepted here and gets the look's bar face, whereas the other fills that ask
    // GridUsesLook send null to the ancestor.
    if (dc == nullptr || !IsNormalColorMode() || (grid != nullptr && !GridUsesLook(grid))) {
        CKTVisualManagerVS2010::FillGridBackground(dc, grid, rect);
        return;
    }
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
}

COLORREF CKTVisualManagerVS2012::FillGridSelection(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL disabledItem)
{
    if (dc == nullptr || !IsNormalColorMode() || !GridUsesLook(grid))
        return CKTVisualManagerVS2010::FillGridSelection(dc, grid, rect, selected, disabledItem);
    const bool plainItem = disabledItem != FALSE;
    if (selected) {
        // The blue look selects with its highlight brush and bar text instead of the accent.
        if (IsBlue()) {
            ktlook::FillWithBrush(dc, rect, m_brHighlight);
            return plainItem ? m_clrTextDisabled : globalData.clrBarText;
        }
        ktlook::FillWithBrush(dc, rect, m_brAccentHilight);
        // The text follows the shade of the accent. An accent highlight of RGB(0, 120, 200) is
        // dark because of its red of 0, so normal items get RGB(241, 241, 241) and disabled ones
        // RGB(192, 192, 192).
        const bool dark = Vs12IsDarkShade(m_clrAccentHilight);
        if (plainItem) return dark ? RGB(192, 192, 192) : RGB(82, 82, 82);
        return dark ? RGB(241, 241, 241) : RGB(30, 30, 30);
    }
    // Without the selected flag the area still gets a fill, in a neutral bar shade, and the text
    // colour depends only on whether the item is disabled.
    Vs12FillSolid(dc, rect, IsDark() ? globalData.clrBarLight : globalData.clrBarShadow);
    if (!plainItem) return globalData.clrBarText;
    return IsDark() ? globalData.clrBarDkShadow : globalData.clrGrayText;
}

COLORREF CKTVisualManagerVS2012::GetGridItemBorderColor(CWnd* grid, BOOL ownColors)
{
    // The fallback goes to the 2005 look here, and to the XP look for the left border below.
    if (!IsNormalColorMode() || !GridUsesLook(grid)) return CKTVisualManagerVS2005::GetGridItemBorderColor(grid, ownColors);
    return m_clrDialogBkgnd;
}

COLORREF CKTVisualManagerVS2012::GetGridLeftItemBorderColor(CWnd* grid, BOOL ownColors)
{
    if (!IsNormalColorMode() || !GridUsesLook(grid))
        return CKTVisualManagerXP::GetGridLeftItemBorderColor(grid, ownColors);
    return IsDark() ? globalData.clrBarText : RGB(30, 30, 30);
}

// The header and row-header areas share one body.
void CKTVisualManagerVS2012::FillGridColumnHeader(CDC* dc, CWnd* grid, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode() || !GridUsesLook(grid)) {
        CKTVisualManagerVS2010::FillGridColumnHeader(dc, grid, rect);
        return;
    }
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
}

void CKTVisualManagerVS2012::FillGridRowHeader(CDC* dc, CWnd* grid, CRect rect) { FillGridColumnHeader(dc, grid, rect); }

BOOL CKTVisualManagerVS2012::DrawGridRowHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL selected)
{
    if (dc == nullptr || !IsNormalColorMode()) return CKTVisualManagerVS2010::DrawGridRowHeaderBorder(dc, grid, rect, selected);
    const CKTGridCtrl* q = Vs12Grid(grid);
    const bool styled = GridUsesLook(grid);
    if (selected) {
        CRect fill = rect;
        // The last pixel column is kept free for the separator line drawn below.
        fill.right--;
        if (styled) ktlook::FillWithBrush(dc, fill, m_brHighlightPressed);
        else dc->FillSolidRect(fill, globalData.clrBtnLight);
    }
    const DWORD flags = q != nullptr ? q->m_dwHeaderFlags : 0;
    // The separator is shortened by a fifth of the height at both ends: a row 20 high leaves 4
    // pixels above and below. Header flag 0x100 makes it run the full height.
    const int inset = (flags & 0x100) != 0 ? 0 : rect.Height() / 5;
    KTDrawLine(dc, CPoint(rect.right - 1, rect.top + inset), CPoint(rect.right - 1, rect.bottom - inset),
               m_penSeparatorDark, m_clrSeparatorDark);
    const COLORREF line = styled ? globalData.clrBarShadow : globalData.clrBtnShadow;
    const bool horzLines = q != nullptr && q->m_bGridLines;
    // The top line appears with grid lines on, with header flag 0x200, or on a grid that doesn't
    // use the look; the last case includes a window that isn't a CKTGridCtrl. The bottom line
    // below has no such condition.
    if (horzLines || (flags & 0x200) != 0 || !styled) ktlook::Line(dc, rect.left, rect.top, rect.right, rect.top, line);
    ktlook::Line(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, line);
    return FALSE;
}

// In normal colour mode neither the grid's own style nor the pressed flag changes these borders;
// both matter only to the 2010 fallback.
BOOL CKTVisualManagerVS2012::DrawGridColumnHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode()) return CKTVisualManagerVS2010::DrawGridColumnHeaderBorder(dc, grid, rect, pressed);
    KTDrawLine(dc, CPoint(rect.left, rect.top), CPoint(rect.right - 1, rect.top), m_penSeparatorDark, m_clrSeparatorDark);
    KTDrawLine(dc, CPoint(rect.left, rect.bottom - 1), CPoint(rect.right - 1, rect.bottom - 1), m_penSeparatorDark,
               m_clrSeparatorDark);
    // The sides are drawn after the top and bottom lines, so their shade stays where the lines
    // meet.
    ktlook::Line(dc, rect.left, rect.top, rect.left, rect.bottom, globalData.clrBarShadow);
    ktlook::Line(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom, globalData.clrBarShadow);
    return FALSE;
}

void CKTVisualManagerVS2012::FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode() || !GridUsesLook(grid)) {
        CKTVisualManagerVS2010::FillGridSelectAllArea(dc, grid, rect, pressed);
        return;
    }
    // The pressed flag has no effect on this path: a pressed corner gets the same bar face.
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
}

BOOL CKTVisualManagerVS2012::DrawGridSelectAllBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode()) return CKTVisualManagerVS2010::DrawGridSelectAllBorder(dc, grid, rect, pressed);
    Vs12Frame(dc, rect, m_clrSeparatorDark);
    return FALSE;
}

void CKTVisualManagerVS2012::DrawGridSortArrow(CWnd* grid, CDC* dc, CRect rect, BOOL descending)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManager2003::DrawGridSortArrow(grid, dc, rect, descending);
        return;
    }
    // The arrow is matched to the text colour selected in the DC at this moment, so the caller has
    // to set the header's text colour first. Light text gives a white arrow, other text a dark
    // grey one.
    const int variant = CKTDrawManager::IsLightColor(dc->GetTextColor()) ? CMenuGlyphs::kWhite : CMenuGlyphs::kDarkGray;
    CMenuGlyphs::DrawCentered(dc, descending ? kSortDownGlyph : kSortUpGlyph, rect, variant);
}

COLORREF CKTVisualManagerVS2012::FillGridColumnChooser(CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) return CKTVisualManagerVS2010::FillGridColumnChooser(dc, rect);
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    return globalData.clrBarText;
}

void CKTVisualManagerVS2012::DrawGridGroupByItem(CWnd* grid, CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawGridGroupByItem(grid, dc, rect);
        return;
    }
    // The fill must come before the frame, which is drawn on the rectangle's outermost pixels.
    ktlook::FillWithBrush(dc, rect, m_brMenuFace);
    Vs12Frame(dc, rect, m_clrSeparatorDark);
}

// The grids ask with their bar-colour mode: without it, the 2010 answer.
COLORREF CKTVisualManagerVS2012::GetGridLineColor(BOOL barColors)
{
    if (!IsNormalColorMode() || !barColors) return CKTVisualManagerVS2010::GetGridLineColor(barColors);
    // The dark look uses a bar shade for its lines, the other looks the highlight colour.
    return IsDark() ? globalData.clrBarDkShadow : m_clrHighlight;
}

void CKTVisualManagerVS2012::DrawGridItemFocus(CWnd* grid, CDC* dc, CRect rect, BOOL focused, BOOL selected)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerXP::DrawGridItemFocus(grid, dc, rect, focused, selected);
        return;
    }
    // Fill and border both lie one pixel inside the item. Focus wins over selection when both are
    // set, and with neither only the border is drawn.
    rect.DeflateRect(1, 1);
    if (focused) FillWithBrushColor(dc, rect, &m_brHighlight, nullptr);
    else if (selected) FillWithBrushColor(dc, rect, &m_brHighlightPressed, nullptr);
    Vs12Frame(dc, rect, m_clrHighlightBorder);
}

void CKTVisualManagerVS2012::DrawGridFilterBox(CWnd* grid, CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawGridFilterBox(grid, dc, rect);
        return;
    }
    Vs12Frame(dc, rect, globalData.clrBarDkShadow);
    // A second frame one pixel further in makes the border two pixels thick.
    rect.DeflateRect(1, 1);
    Vs12Frame(dc, rect, globalData.clrBarDkShadow);
}

void CKTVisualManagerVS2012::FillGridLockedItem(CWnd* grid, CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::FillGridLockedItem(grid, dc, rect);
        return;
    }
    Vs12FillSolid(dc, rect, IsDark() ? RGB(62, 109, 171) : RGB(183, 203, 228));
}

void CKTVisualManagerVS2012::GetGridColorScale(COLORREF& low, COLORREF& middle, COLORREF& high)
{
    // The 2010 values have to be fetched first, since the lighter looks derive theirs from them.
    // The dark look replaces all three outright.
    CKTVisualManagerVS2010::GetGridColorScale(low, middle, high);
    if (!IsNormalColorMode()) return;
    if (IsDark()) {
        low = RGB(50, 0, 0);
        middle = RGB(174, 112, 0);
        high = RGB(0, 100, 0);
        return;
    }
    low = CKTDrawManager::LightenColor(low, 0.2, FALSE);
    middle = CKTDrawManager::LightenColor(middle, 0.2, FALSE);
    high = CKTDrawManager::LightenColor(high, 0.2, FALSE);
}

COLORREF CKTVisualManagerVS2012::GetGridSelectionColor(CWnd* grid)
{
    // A dark grid that uses the look takes the 2010 answer as well; a dark grid that doesn't use
    // it gets the bar shadow.
    if (!IsNormalColorMode() || (IsDark() && GridUsesLook(grid)))
        return CKTVisualManagerVS2010::GetGridSelectionColor(grid);
    return globalData.clrBarShadow;
}

BOOL CKTVisualManagerVS2012::GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid)
{
    // The ancestor fills the record first and the code below overwrites only part of it, so a
    // field not set here keeps the 2010 value. The result is TRUE in either colour mode.
    CKTVisualManagerVS2010::GetGridDefaultColors(colors, grid);
    if (!IsNormalColorMode()) return TRUE;
    const CKTGridCtrl* q = Vs12Grid(grid);
    // A window that isn't a CKTGridCtrl counts as not alternating its rows.
    const bool even = q != nullptr && q->m_bAlternateRows;
    const COLORREF accent = m_clrAccentHilight;
    // Text on the accent is pure white or black by the same shade test as in FillGridSelection,
    // though that method uses softer greys.
    const COLORREF onAccent = Vs12IsDarkShade(accent) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    const COLORREF text = globalData.clrBarText, shadow = globalData.clrBarShadow;

    colors.backgroundColor = even ? m_clrControlBkgnd : globalData.clrBarLight;
    colors.textColor = text;
    colors.horzLineColor = colors.vertLineColor = shadow;

    // With alternating rows the even ones share the grid's background, so only the odd ones stand
    // out; otherwise the even colour is mixed from two bar colours.
    colors.evenColors.fillColor =
        even ? colors.backgroundColor
             : CKTDrawManager::MixColorsHsv(globalData.clrBarFace, globalData.clrBarHilite, 1.0, 1, 1);
    colors.evenColors.gradientColor = ktlook::kNoColor;
    colors.evenColors.textColor = text;

    // The dark look is tested first and lightens the even colour, whether or not rows alternate.
    // The others darken it by 0.05 when rows alternate; without alternation the light look darkens
    // it by just 0.01 and the remaining look takes a plain bar colour. The even colour must
    // therefore be set before this step.
    if (IsDark()) colors.oddColors.fillColor = CKTDrawManager::LightenColor(colors.evenColors.fillColor, 0.35, FALSE);
    else if (even) colors.oddColors.fillColor = CKTDrawManager::DarkenColor(colors.evenColors.fillColor, 0.05, FALSE);
    else if (!IsLight()) colors.oddColors.fillColor = globalData.clrBarLight;
    else colors.oddColors.fillColor = CKTDrawManager::DarkenColor(colors.evenColors.fillColor, 0.01, FALSE);
    colors.oddColors.gradientColor = ktlook::kNoColor;
    colors.oddColors.textColor = text;

    // Selected headers get the same four values as normal ones, so these records don't set them
    // apart.
    for (CKTGridColorData::ColorData* header : {&colors.headerColors, &colors.headerSelColors}) {
        header->fillColor = globalData.clrBarFace;
        header->gradientColor = ktlook::kNoColor;
        header->textColor = text;
        header->borderColor = shadow;
    }
    colors.groupColors.fillColor = ktlook::kNoColor;
    // The blue look keeps the 2010 selection and group colours, except for the group fill, which
    // has just been cleared for every look.
    if (!IsBlue()) {
        colors.selColors.fillColor = accent;
        colors.selColors.gradientColor = ktlook::kNoColor;
        colors.selColors.textColor = onAccent;
        colors.groupColors.textColor = text;
        colors.groupColors.gradientColor = ktlook::kNoColor;
        colors.groupColors.borderColor = shadow;
        colors.groupSelColors.fillColor = accent;
        colors.groupSelColors.gradientColor = ktlook::kNoColor;
        colors.groupSelColors.textColor = onAccent;
        colors.groupSelColors.borderColor = shadow;
    }
    colors.leftOffsetColors.fillColor = globalData.clrBarLight;
    colors.leftOffsetColors.gradientColor = ktlook::kNoColor;
    colors.leftOffsetColors.textColor = text;
    colors.leftOffsetColors.borderColor = shadow;
    return TRUE;
}

// The blue look counts as non-light together with the dark one.
BOOL CKTVisualManagerVS2012::IsGridNonLightStyle() { return IsDark() || IsBlue(); }

void CKTVisualManagerVS2012::GetGridAlternateColors(CWnd* grid, CKTGridColorSet& colors, COLORREF color)
{
    // This test is narrower than GridUsesLook: the window must be a CKTWnd with the visual manager
    // style, and the grid's m_bVisualManagerColors flag is not considered. Blue goes to the 2003
    // look as well.
    const CKTWnd* window = dynamic_cast<const CKTWnd*>(grid);
    if (!IsNormalColorMode() || IsBlue() || window == nullptr || !window->IsVisualManagerStyle()) {
        CKTVisualManager2003::GetGridAlternateColors(grid, colors, color);
        return;
    }
    const bool dark = IsDark();
    // Two values both mean that no base colour was given.
    const bool noBase = color == 0xFF000000 || color == ktlook::kNoColor;
    colors.backColor = globalData.clrBarLight;
    colors.evenRowColor = CKTDrawManager::MixColorsHsv(globalData.clrBarFace, globalData.clrBarHilite, 1.0, 1, 1);
    // Dark ignores the base colour and gives odd rows the same shade as the background. Otherwise
    // a missing base darkens the even row colour, so that one must already be set, and a given
    // base is brought to a lightness of 0.9.
    if (noBase || dark)
        colors.oddRowColor = dark ? globalData.clrBarLight : CKTDrawManager::DarkenColor(colors.evenRowColor, 0.05, FALSE);
    else colors.oddRowColor = CKTDrawManager::ColorWithLightness(color, 0.9);
    colors.borderColor = m_clrAccent;
    colors.selColor = m_clrAccentHilight;
    // Outside the dark look the selection's border and text are scaled from the odd row colour,
    // which must be final by now. Without a base colour the text uses 95 percent instead of 85, so
    // it differs from the border.
    colors.selBorderColor = dark ? m_clrSeparatorDark : CKTDrawManager::ScaleColorPercent(colors.oddRowColor, 85);
    colors.selTextColor =
        dark ? m_clrSeparatorDark : CKTDrawManager::ScaleColorPercent(colors.oddRowColor, noBase ? 95 : 85);
    colors.shadowColor = globalData.clrBarDkShadow;
    // The colour is read back from the brush, with the bar face colour as the answer if the brush
    // doesn't exist.
    colors.dataColor1 = Vs12BrushColor(m_brBarFace);
    colors.dataColor2 = m_clrAccentLight;
    colors.accentColor = m_clrAccent;
}

void CKTVisualManagerVS2012::FillGridFilterRow(CWnd*, CDC* dc, CRect rect)
{
    // The colour mode and the grid's style play no part here: any DC gets the bar face with a line
    // at the right and the bottom.
    if (dc == nullptr) return;
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    ktlook::Line(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom, globalData.clrBarShadow);
    ktlook::Line(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, globalData.clrBarShadow);
}

COLORREF CKTVisualManagerVS2012::FillGridHeader(CDC* dc, CWnd* grid, CRect rect, COLORREF& back)
{
    // The blue look goes to the 2010 body even for a grid that uses the look.
    if (dc == nullptr || !IsNormalColorMode() || IsBlue() || !GridUsesLook(grid))
        return CKTVisualManagerVS2010::FillGridHeader(dc, grid, rect, back);
    ktlook::FillWithBrush(dc, rect, m_brControlBkgnd);
    // The caller gets the fill's colour through back and the text colour as the result, so back
    // has to match the brush used above.
    back = m_clrControlBkgnd;
    return globalData.clrBarText;
}

COLORREF CKTVisualManagerVS2012::FillGridHeaderPart(CDC* dc, CWnd* grid, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) return CKTVisualManagerVS2010::FillGridHeaderPart(dc, grid, rect);
    ktlook::FillWithBrush(dc, rect, m_brDialogBkgnd);
    // The result is a border colour to go with the fill, not a text colour as in FillGridHeader.
    return IsDark() ? m_clrEditBorder : m_clrMenuBorder;
}

// The group row area shares the header part's body.
COLORREF CKTVisualManagerVS2012::FillGridGroupRowArea(CDC* dc, CWnd* grid, CRect rect)
{
    return FillGridHeaderPart(dc, grid, rect);
}

// Names the XP body directly, so an override in a look between the two would be passed over.
void CKTVisualManagerVS2012::FillGridFrameArea(CDC* dc, CRect rect) { CKTVisualManagerXP::FillGridFrameArea(dc, rect); }

COLORREF CKTVisualManagerVS2012::GetGridGrayTextColor(CWnd* grid)
{
    if (!IsNormalColorMode() || !GridUsesLook(grid)) return CKTVisualManagerVS2010::GetGridGrayTextColor(grid);
    // Grey text uses the darkest bar shade, the same colour the filter box is framed in.
    return globalData.clrBarDkShadow;
}

COLORREF CKTVisualManagerVS2012::GetGridHyperlinkColor(CWnd* grid)
{
    if (!IsNormalColorMode() || !GridUsesLook(grid)) return CKTVisualManagerVS2010::GetGridHyperlinkColor(grid);
    // Links share the accent text colour that also outlines an active frame.
    return m_clrAccentText;
}

COLORREF CKTVisualManagerVS2012::GetGridGroupByLineColor()
{
    // Outside normal colour mode the answer comes from the root look, not from the 2010 one.
    if (!IsNormalColorMode()) return CKTVisualManager::GetGridGroupByLineColor();
    return m_clrSeparatorDark;
}
