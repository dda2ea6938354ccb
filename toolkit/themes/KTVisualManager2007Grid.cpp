// The skinned look's PLANNER and GRID sections: the planner's non-client
// and today colours, the grid header with its select-all corner, group
// lines, expand-box pens and the colour record handed to every grid (made
// from the toolbar and ribbon colours when the style gives none); the grid's
// header parts, rows and alternate colour set drawn in them.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/planner/calendar/KTDeriveColorSet.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

// Reads the planner's colours; tags that are not given leave the members as they are. The work
// colour is also used outside the planner, as a base colour in GetGridAlternateColors.
BOOL CKTVisualManager2007::ReadPlannerSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    if (tags.ReadColor("WorkColor", m_clrPlannerWork)) MakeStyleBrush(m_brPlannerWork, m_clrPlannerWork);
    tags.ReadColor("NcAreaColor", m_clrPlannerNcArea);
    tags.ReadColor("NcLineColor", m_clrPlannerNcLine);
    tags.ReadColor("NcTextColor", m_clrPlannerNcText);
    CString today;
    // The TODAY element is optional: without it the section still counts as read and the today
    // colours stay unchanged.
    if (!tags.ExcludeTag("TODAY", today)) return TRUE;
    CKTTagManager todayTags(today);
    todayTags.ReadColor("Caption1Start", m_clrPlannerTodayCaption1Start);
    todayTags.ReadColor("Caption1Finish", m_clrPlannerTodayCaption1Finish);
    todayTags.ReadColor("Caption2Start", m_clrPlannerTodayCaption2Start);
    todayTags.ReadColor("Caption2Finish", m_clrPlannerTodayCaption2Finish);
    todayTags.ReadColor("BorderColor", m_clrPlannerTodayBorder);
    return TRUE;
}

// The grid header follows the header control; the select-all corner is
// made from the grid header's colours.
void CKTVisualManager2007::SetGridDefaults()
{
    // The global colours and those of the header control must be final by now. They are copied
    // here, so a later change to them doesn't reach the grid.
    m_clrGridLeftOffset = globalData.clrBarFace;
    m_clrGridGroupLine = globalData.clrBarShadow;
    m_clrGridHeaderNormalStart = m_clrHeaderNormalStart;
    m_clrGridHeaderNormalFinish = m_clrHeaderNormalFinish;
    m_clrGridHeaderNormalBorder = m_clrHeaderNormalBorder;
    m_clrGridHeaderPressedStart = m_clrHeaderPressedStart;
    m_clrGridHeaderPressedFinish = m_clrHeaderPressedFinish;
    m_clrGridHeaderPressedBorder = m_clrHeaderPressedBorder;
    // Comes last because the corner is computed from the grid header colours assigned just above.
    SetGridAllAreaDefaults();
}

// Run from SetGridDefaults and again from ReadGridHeader, since the corner's colours are copies
// that go stale when the header's normal colours change.
void CKTVisualManager2007::SetGridAllAreaDefaults()
{
    // Start and finish get the same value, so the normal back is flat: the mix halfway between the
    // header's start colour and its border.
    m_clrGridHeaderAllNormalBackStart = m_clrGridHeaderAllNormalBackFinish =
        CKTDrawManager::BlendColors(m_clrGridHeaderNormalStart, m_clrGridHeaderNormalBorder, 0.5);
    m_clrGridHeaderAllPressedBackStart = m_clrGridHeaderAllPressedBackFinish = m_clrHeaderPressedBorder;
    // The header's start colour serves as the light side of the corner's border and the start of
    // its sign, for the normal and the pressed state alike; the finish colour below does the same
    // for the shadow side and the sign's end.
    m_clrGridHeaderAllNormalBorderHighlighted = m_clrGridHeaderAllPressedBorderHighlighted =
        m_clrGridHeaderAllNormalSignStart = m_clrGridHeaderAllPressedSignStart = m_clrGridHeaderNormalStart;
    m_clrGridHeaderAllNormalBorderShadow = m_clrGridHeaderAllPressedBorderShadow =
        m_clrGridHeaderAllNormalSignFinish = m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderNormalFinish;
}

// Reads the header first, then pens, lines and the colour record. The steps are independent of
// each other except for the line colours, where the sub line follows the group line.
BOOL CKTVisualManager2007::ReadGridSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    CString header;
    // The header is taken out of the text before the remaining tags are read, so its contents are
    // handled by ReadGridHeader alone.
    if (tags.ExcludeTag("HEADER", header)) ReadGridHeader(header);
    const struct {
        LPCSTR tag;
        CPen& pen;
    } kPens[] = {{"ExpandBoxLight", m_penExpandBoxLight}, {"ExpandBoxDark", m_penExpandBoxDark}};
    // A pen is made only for a colour the style names; the other keeps its state.
    for (const auto& entry : kPens) {
        COLORREF color = kNoColor;
        if (tags.ReadColor(entry.tag, color)) MakeStylePen(entry.pen, color);
    }
    tags.ReadColor("LeftOffset", m_clrGridLeftOffset);
    tags.ReadColor("GroupLine", m_clrGridGroupLine);
    // Set after GroupLine is read, so a style that gives only GroupLine colours both kinds of
    // line.
    m_clrGridGroupSubLine = m_clrGridGroupLine;
    tags.ReadColor("GroupSubLine", m_clrGridGroupSubLine);
    // The record is either read from COLORS or derived from toolbar and ribbon colours, so those
    // sections have to be loaded before this one.
    if (!tags.ReadGridColors("COLORS", m_GridColors)) SetDerivedGridColors();
    return TRUE;
}

// Overrides the grid header colours in dependency order: normal, pressed, corner, separator. Once
// a HEADER element exists, the pressed colours no longer come from the header control but from the
// normal colours read here.
void CKTVisualManager2007::ReadGridHeader(const CString& text)
{
    CKTTagManager tags(text);
    tags.ReadColor("NormalStart", m_clrGridHeaderNormalStart);
    tags.ReadColor("NormalFinish", m_clrGridHeaderNormalFinish);
    tags.ReadColor("NormalBorder", m_clrGridHeaderNormalBorder);
    // Pressed is the normal gradient reversed unless given.
    m_clrGridHeaderPressedStart = m_clrGridHeaderNormalFinish;
    m_clrGridHeaderPressedFinish = m_clrGridHeaderNormalStart;
    m_clrGridHeaderPressedBorder = m_clrGridHeaderNormalBorder;
    tags.ReadColor("PressedStart", m_clrGridHeaderPressedStart);
    tags.ReadColor("PressedFinish", m_clrGridHeaderPressedFinish);
    tags.ReadColor("PressedBorder", m_clrGridHeaderPressedBorder);
    // The corner is recomputed from the new normal colours, and this must happen before ALL_AREA
    // is read so that the style's explicit corner colours win.
    SetGridAllAreaDefaults();
    CString area;
    if (tags.ExcludeTag("ALL_AREA", area)) ReadGridAllArea(area);
    COLORREF separator = kNoColor;
    // Without the tag no pen is made here. The drawing methods test the pen's handle and leave the
    // separator out when there is none.
    if (tags.ReadColor("Separator", separator)) MakeStylePen(m_penGridSeparator, separator);
}

// Each colour of the select-all corner defaults to the one before it.
void CKTVisualManager2007::ReadGridAllArea(const CString& text)
{
    // The order of the lines is the logic: each default is assigned just before the tag that may
    // replace it. With only NormalBackStart = A given, the normal finish and both pressed back
    // colours also become A.
    CKTTagManager tags(text);
    tags.ReadColor("NormalBackStart", m_clrGridHeaderAllNormalBackStart);
    m_clrGridHeaderAllNormalBackFinish = m_clrGridHeaderAllNormalBackStart;
    tags.ReadColor("NormalBackFinish", m_clrGridHeaderAllNormalBackFinish);
    m_clrGridHeaderAllPressedBackStart = m_clrGridHeaderAllNormalBackStart;
    m_clrGridHeaderAllPressedBackFinish = m_clrGridHeaderAllNormalBackFinish;
    tags.ReadColor("PressedBackStart", m_clrGridHeaderAllPressedBackStart);
    m_clrGridHeaderAllPressedBackFinish = m_clrGridHeaderAllPressedBackStart;
    tags.ReadColor("PressedBackFinish", m_clrGridHeaderAllPressedBackFinish);
    tags.ReadColor("NormalBorderHighlighted", m_clrGridHeaderAllNormalBorderHighlighted);
    m_clrGridHeaderAllNormalBorderShadow = m_clrGridHeaderAllNormalBorderHighlighted;
    tags.ReadColor("NormalBorderShadow", m_clrGridHeaderAllNormalBorderShadow);
    m_clrGridHeaderAllPressedBorderHighlighted = m_clrGridHeaderAllNormalBorderHighlighted;
    m_clrGridHeaderAllPressedBorderShadow = m_clrGridHeaderAllNormalBorderShadow;
    tags.ReadColor("PressedBorderHighlighted", m_clrGridHeaderAllPressedBorderHighlighted);
    m_clrGridHeaderAllPressedBorderShadow = m_clrGridHeaderAllPressedBorderHighlighted;
    tags.ReadColor("PressedBorderShadow", m_clrGridHeaderAllPressedBorderShadow);
    // Unlike the back colours, the sign's finish follows its start only when the start is given.
    // Otherwise the two-colour gradient set by SetGridAllAreaDefaults would be flattened to one
    // colour.
    if (tags.ReadColor("NormalSignStart", m_clrGridHeaderAllNormalSignStart))
        m_clrGridHeaderAllNormalSignFinish = m_clrGridHeaderAllNormalSignStart;
    tags.ReadColor("NormalSignFinish", m_clrGridHeaderAllNormalSignFinish);
    // The pressed sign first takes over both ends of the normal sign. A PressedSignStart then sets
    // both ends, and PressedSignFinish can set the end apart again. With only NormalSignStart = S
    // given, all four sign colours are S.
    m_clrGridHeaderAllPressedSignStart = m_clrGridHeaderAllNormalSignStart;
    m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderAllNormalSignFinish;
    if (tags.ReadColor("PressedSignStart", m_clrGridHeaderAllPressedSignStart))
        m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderAllPressedSignStart;
    tags.ReadColor("PressedSignFinish", m_clrGridHeaderAllPressedSignFinish);
}

// A grid colouring made from the toolbar and ribbon colours read before.
void CKTVisualManager2007::SetDerivedGridColors()
{
    // Fills only some fields of the record; those not assigned here keep what they held before.
    CKTGridColorData& grid = m_GridColors;
    const COLORREF dark = m_clrToolbarGradientDark, light = m_clrToolbarGradientLight;
    const COLORREF text = m_clrToolBarTextNormal;
    grid.horzLineColor = dark;
    grid.vertLineColor = m_clrToolbarBottomLine;
    // Even rows take the light end of the toolbar gradient and odd rows the dark end, with the
    // same text colour on both.
    grid.evenColors.fillColor = light;
    grid.evenColors.textColor = text;
    grid.oddColors.fillColor = dark;
    grid.oddColors.textColor = text;
    grid.groupColors.fillColor = dark;
    grid.groupColors.gradientColor = light;
    grid.groupColors.textColor = text;
    // Selected groups and selected headers share the highlighted ribbon combo button's gradient,
    // while selected cells use its finish colour alone.
    grid.groupSelColors.fillColor = m_clrRibbonComboBtnStartHighlighted;
    grid.groupSelColors.gradientColor = m_clrRibbonComboBtnFinishHighlighted;
    // The selection's border is not derived. If it is still kNoColor, GetGridSelectionColor turns
    // to the base look.
    grid.selColors.fillColor = m_clrRibbonComboBtnFinishHighlighted;
    grid.headerSelColors.fillColor = m_clrRibbonComboBtnStartHighlighted;
    grid.headerSelColors.gradientColor = m_clrRibbonComboBtnFinishHighlighted;
    grid.headerSelColors.borderColor = m_clrRibbonComboBtnBorderHighlighted;
    grid.leftOffsetColors.fillColor = grid.leftOffsetColors.borderColor = dark;
}

// ---- grid colours and parts ----

namespace {

// Constants of the skinned look, not read from a style, so a locked item looks the same whichever
// style is loaded.
constexpr COLORREF kSkinLockedGreen = RGB(99, 195, 132), kSkinLockedLight = RGB(223, 243, 229);

}  // namespace

// Fills the area and returns the text colour to use on it. A null device context skips the
// filling, but the colour is still returned.
COLORREF CKTVisualManager2007::FillGridColumnChooser(CDC* dc, CRect rect)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::FillGridColumnChooser(dc, rect);
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle()));
    return globalData.clrBarText;
}

COLORREF CKTVisualManager2007::FillGridGroupByBox(CDC* dc, CRect rect)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::FillGridGroupByBox(dc, rect);
    return globalData.clrBarText;
}

COLORREF CKTVisualManager2007::GetGridLineColor(BOOL barColors)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetGridLineColor(barColors);
    // Lines take the left offset's colour whether or not bar colours are asked for; barColors
    // matters only to the base look.
    return m_clrGridLeftOffset;
}

// Returns one of the look's own brushes by reference, so the caller must not delete it. The
// toolbar face stands in while the menu group brush has not been made.
CBrush& CKTVisualManager2007::GetGridCaptionBrush(CWnd* grid)
{
    (void)grid;
    return m_brMenuGroupBackground.GetSafeHandle() != nullptr ? m_brMenuGroupBackground : m_brToolbarFace;
}

void CKTVisualManager2007::FillGridLockedItem(CWnd* grid, CDC* dc, CRect rect)
{
    if (dc == nullptr || !CanDrawSkins()) {
        CKTVisualManager2003::FillGridLockedItem(grid, dc, rect);
        return;
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, kSkinLockedGreen, kSkinLockedLight, FALSE);
    // The frame is drawn after the gradient, which covers the same rectangle and would hide it.
    dc->Draw3dRect(rect, kSkinLockedGreen, kSkinLockedGreen);
}

COLORREF CKTVisualManager2007::GetGridSelectionColor(CWnd* grid)
{
    // kNoColor means that the record has no selection border. The base look then answers, so the
    // marker is never returned as a colour from here.
    if (!CanDrawSkins() || m_GridColors.selColors.borderColor == kNoColor)
        return CKTVisualManager2003::GetGridSelectionColor(grid);
    return m_GridColors.selColors.borderColor;
}

BOOL CKTVisualManager2007::GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetGridDefaultColors(colors, grid);
    // The style's record is copied first and the tree item colours are laid over it; in the other
    // order the copy could undo them.
    colors.CopyStyleColorsFrom(m_GridColors);
    const CKTGridCtrl* gridCtrl = dynamic_cast<const CKTGridCtrl*>(grid);
    // The cast gives null for a null window as well as for one that is not a CKTGridCtrl, and in
    // both cases the style's colours stand.
    if (gridCtrl != nullptr && gridCtrl->UsesTreeItemColors()) {
        colors.backgroundColor = GetTreeItemBackgroundColor(grid);
        colors.textColor = GetTreeItemTextColor(grid);
    }
    return TRUE;
}

COLORREF CKTVisualManager2007::GetGridLinkColor2(BOOL hot)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetGridLinkColor2(hot);
    return hot ? globalData.clrHotLight : globalData.clrBtnText;
}

// ---- grid header parts, rows and the alternate colour set ----
// Header cells in the header gradients with the separator pen, the
// select-all corner with its sign, the group-by items and the filter row.

namespace {

// Bit of a grid's m_dwHeaderFlags, tested in DrawGridColumnHeaderBorder.
constexpr DWORD kGridFullHeightSeparators = 0x100;
// Passed in place of a colour to ask for the style's work colour. Its high byte is set, which
// RGB() never produces, so it can't be mistaken for an ordinary colour such as black.
constexpr COLORREF kGridWorkColorMarker = 0xFF000000;

void FillWithBarFace(CDC* dc, const CRect& rect)
{
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle()));
}

// One-pixel lines from point to point (the end point left out, as LineTo does).
void DrawGridPartLine(CDC* dc, CPen& pen, CPoint from, CPoint to)
{
    // The previous pen goes back in before returning, because callers pass pens that live on their
    // stack and a pen must not be destroyed while selected.
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(from);
    dc->LineTo(to);
    dc->SelectObject(old);
}

// The separator at the right edge, shortened by a fifth of the height at
// both ends unless full height is asked. A style without the pen draws none.
void DrawGridHeaderSeparator(CDC* dc, CPen& separator, const CRect& rect, bool fullHeight)
{
    if (separator.GetSafeHandle() == nullptr) return;
    // Integer division: a height of 20 gives an inset of 4 and a line of 12 pixels, while a height
    // below 5 gives 0 and the full line. The line sits at right - 1 because the rectangle's right
    // edge lies outside it.
    const int inset = fullHeight ? 0 : rect.Height() / 5;
    DrawGridPartLine(dc, separator, CPoint(rect.right - 1, rect.top + inset),
                     CPoint(rect.right - 1, rect.bottom - inset));
}

// A lightness of at least 0.85, then 0.3 less.
COLORREF GridDataColor(COLORREF pure)
{
    // Pure blue has a lightness of 0.5, which is raised to 0.85 and lowered to 0.55. As lightness
    // ends at 1, results lie between 0.55 and 0.7, with hue and saturation passed through.
    double hue = 0, lightness = 0, saturation = 0;
    CKTDrawManager::RgbToHls(pure, hue, saturation, lightness);
    lightness = std::max(lightness, 0.85) - 0.3;
    return CKTDrawManager::HlsToRgb(hue, lightness, saturation);
}

}  // namespace

// Lays down just the flat bar face; the header gradient is painted by DrawGridColumnHeaderBorder.
void CKTVisualManager2007::FillGridColumnHeader(CDC* dc, CWnd* grid, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillGridColumnHeader(dc, grid, rect);
        return;
    }
    FillWithBarFace(dc, rect);
}

void CKTVisualManager2007::FillGridRowHeader(CDC* dc, CWnd* grid, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager::FillGridRowHeader(dc, grid, rect);
        return;
    }
    // Leaves the top pixel row unfilled, matching the gradient in DrawGridRowHeaderBorder, which
    // also starts one row down. The rectangle is a copy, so the caller's is unchanged.
    rect.top++;
    FillWithBarFace(dc, rect);
}

// Paints the whole cell, not just its border: gradient first, then the separator, then the top and
// bottom lines. The gradient covers the full rectangle, so it can't be moved behind the lines.
BOOL CKTVisualManager2007::DrawGridColumnHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed)
{
    if (!CanDrawSkins() || dc == nullptr)
        return CKTVisualManager2003::DrawGridColumnHeaderBorder(dc, grid, rect, pressed);
    const COLORREF start = pressed ? m_clrGridHeaderPressedStart : m_clrGridHeaderNormalStart;
    const COLORREF finish = pressed ? m_clrGridHeaderPressedFinish : m_clrGridHeaderNormalFinish;
    const COLORREF border = pressed ? m_clrGridHeaderPressedBorder : m_clrGridHeaderNormalBorder;
    CKTDrawManager(*dc).PaintLinearGradient(rect, finish, start, TRUE);
    const CKTGridCtrl* gridCtrl = dynamic_cast<const CKTGridCtrl*>(grid);
    // A window that is not a CKTGridCtrl has no flags to ask and gets the shortened separator.
    const bool fullHeight = gridCtrl != nullptr && (gridCtrl->m_dwHeaderFlags & kGridFullHeightSeparators) != 0;
    DrawGridHeaderSeparator(dc, m_penGridSeparator, rect, fullHeight);
    CPen pen(PS_SOLID, 1, border);
    DrawGridPartLine(dc, pen, CPoint(rect.left, rect.top), CPoint(rect.right, rect.top));
    // The last row inside the rectangle is bottom - 1; a line at bottom would fall into the cell
    // below.
    DrawGridPartLine(dc, pen, CPoint(rect.left, rect.bottom - 1), CPoint(rect.right, rect.bottom - 1));
    return FALSE;
}

// The counterpart of DrawGridColumnHeaderBorder for rows: here the border lines run down the left
// and right sides and the separator runs across.
BOOL CKTVisualManager2007::DrawGridRowHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed)
{
    if (!CanDrawSkins() || dc == nullptr) return CKTVisualManager2003::DrawGridRowHeaderBorder(dc, grid, rect, pressed);
    const COLORREF start = pressed ? m_clrGridHeaderPressedStart : m_clrGridHeaderNormalStart;
    const COLORREF finish = pressed ? m_clrGridHeaderPressedFinish : m_clrGridHeaderNormalFinish;
    const COLORREF border = pressed ? m_clrGridHeaderPressedBorder : m_clrGridHeaderNormalBorder;
    CRect fill = rect;
    fill.top++;
    CKTDrawManager(*dc).PaintLinearGradient(fill, start, finish, FALSE);
    // The separator lies at rect.bottom, one row below the rectangle. With top 10 and bottom 30,
    // the gradient covers rows 11 to 29 and the separator row 30.
    if (m_penGridSeparator.GetSafeHandle() != nullptr)
        DrawGridPartLine(dc, m_penGridSeparator, CPoint(rect.left, rect.bottom), CPoint(rect.right, rect.bottom));
    CPen pen(PS_SOLID, 1, border);
    // The side lines end at bottom + 1, which LineTo leaves out, so they reach row rect.bottom and
    // cross the separator. Being drawn after it, they own its end pixels.
    DrawGridPartLine(dc, pen, CPoint(rect.left, rect.top), CPoint(rect.left, rect.bottom + 1));
    DrawGridPartLine(dc, pen, CPoint(rect.right - 1, rect.top), CPoint(rect.right - 1, rect.bottom + 1));
    return FALSE;
}

// Paints the corner's back only; its sign and border have methods of their own, each choosing
// colours by the same pressed flag.
void CKTVisualManager2007::FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL pressed)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillGridSelectAllArea(dc, grid, rect, pressed);
        return;
    }
    const COLORREF start = pressed ? m_clrGridHeaderAllPressedBackStart : m_clrGridHeaderAllNormalBackStart;
    const COLORREF finish = pressed ? m_clrGridHeaderAllPressedBackFinish : m_clrGridHeaderAllNormalBackFinish;
    CKTDrawManager(*dc).PaintLinearGradient(rect, finish, start, TRUE);
}

void CKTVisualManager2007::DrawGridSelectAllMarkForward(CWnd* grid, CDC* dc, CRect rect, BOOL pressed)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawGridSelectAllMarkForward(grid, dc, rect, pressed);
        return;
    }
    // The clip limits the gradient below to the triangle, although it is painted over the whole
    // rectangle. The returned state must be restored afterwards, or later drawing on this device
    // context would stay clipped.
    const int saved = ClipToSelectAllTriangle(dc, rect);
    const COLORREF start = pressed ? m_clrGridHeaderAllPressedSignStart : m_clrGridHeaderAllNormalSignStart;
    const COLORREF finish = pressed ? m_clrGridHeaderAllPressedSignFinish : m_clrGridHeaderAllNormalSignFinish;
    CKTDrawManager(*dc).PaintLinearGradient(rect, finish, start, TRUE);
    dc->RestoreDC(saved);
}

// Without a colour of the grid's the mark is the look's sign, pressed while
// everything is selected.
void CKTVisualManager2007::DrawGridSelectAllMark(CWnd* grid, CDC* dc, CRect rect, COLORREF color)
{
    // A null device context is not tested here, because DrawGridSelectAllMarkForward tests it
    // itself.
    if (!CanDrawSkins() || color != kNoColor) {
        CKTVisualManager2003::DrawGridSelectAllMark(grid, dc, rect, color);
        return;
    }
    const CKTGridCtrl* gridCtrl = dynamic_cast<const CKTGridCtrl*>(grid);
    DrawGridSelectAllMarkForward(grid, dc, rect, gridCtrl != nullptr && gridCtrl->IsAllSelected());
}

BOOL CKTVisualManager2007::DrawGridSelectAllBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed)
{
    if (!CanDrawSkins() || dc == nullptr) return CKTVisualManager2003::DrawGridSelectAllBorder(dc, grid, rect, pressed);
    // The outer line uses the header's border colour, so the corner joins up with the header
    // cells. The corner's own border colours form the second line, one pixel further in.
    const COLORREF border = pressed ? m_clrGridHeaderPressedBorder : m_clrGridHeaderNormalBorder;
    dc->Draw3dRect(rect, border, border);
    rect.DeflateRect(1, 1);
    // Draw3dRect takes the top and left colour first and the bottom and right colour second, so
    // the highlighted colour lies on the upper left.
    if (pressed)
        dc->Draw3dRect(rect, m_clrGridHeaderAllPressedBorderHighlighted, m_clrGridHeaderAllPressedBorderShadow);
    else
        dc->Draw3dRect(rect, m_clrGridHeaderAllNormalBorderHighlighted, m_clrGridHeaderAllNormalBorderShadow);
    return FALSE;
}

void CKTVisualManager2007::DrawGridGroupByItem(CWnd* grid, CDC* dc, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager::DrawGridGroupByItem(grid, dc, rect);
        return;
    }
    // Uses the same colours and gradient direction as an unpressed column header, so a group-by
    // item looks like the header it stands for; there is no pressed form.
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrGridHeaderNormalFinish, m_clrGridHeaderNormalStart, TRUE);
    dc->Draw3dRect(rect, m_clrGridHeaderNormalBorder, m_clrGridHeaderNormalBorder);
}

COLORREF CKTVisualManager2007::FillGridRowBackground(CDC* dc, CWnd* grid, CRect rect, BOOL selected)
{
    // The base look does the painting in either case, and the skinned look replaces only the
    // returned text colour. This call therefore has to stay ahead of the test below.
    const COLORREF base = CKTVisualManager::FillGridRowBackground(dc, grid, rect, selected);
    if (!CanDrawSkins()) return base;
    const CKTGridCtrl* gridCtrl = dynamic_cast<const CKTGridCtrl*>(grid);
    // A window that is not a CKTGridCtrl, or a grid without m_bLayoutFlag, gets the plain window
    // text colour. With the flag set, m_bNotOnDialog chooses between the bar text and the button
    // shadow.
    if (gridCtrl == nullptr || !gridCtrl->m_bLayoutFlag) return globalData.clrWindowText;
    return gridCtrl->m_bNotOnDialog ? globalData.clrBarText : globalData.clrBtnShadow;
}

COLORREF CKTVisualManager2007::GetGridHeaderColors(CWnd* grid)
{
    const CKTGridCtrl* gridCtrl = dynamic_cast<const CKTGridCtrl*>(grid);
    // The header's border colour is returned only for a grid with m_bControlVMMode set; otherwise
    // the general look answers.
    if (!CanDrawSkins() || gridCtrl == nullptr || !gridCtrl->m_bControlVMMode)
        return CKTVisualManager::GetGridHeaderColors(grid);
    return m_clrGridHeaderNormalBorder;
}

// By position: the window colour, white, the light pastel, a blue, the
// derived fifth, a green, the medium-deep, the soft pastel (the bar face for
// the style's work colour), the deep and the menu shadow; the twelfth
// colour, deep again, has no member in the set.
void CKTVisualManager2007::GetGridAlternateColors(CWnd* grid, CKTGridColorSet& colors, COLORREF color)
{
    if (!CanDrawSkins()) {
        CKTVisualManager2003::GetGridAlternateColors(grid, colors, color);
        return;
    }
    const bool workColor = color == kGridWorkColorMarker;
    // The marker is not a colour to calculate with, so it is replaced before any shade is derived:
    // by the planner's work colour, or by the window colour when the style gave none.
    const COLORREF base = workColor ? (m_clrPlannerWork != kNoColor ? m_clrPlannerWork : globalData.clrWindow) : color;
    // Has to come first: it fills the set from the base, and the assignments below then replace
    // single members. A member not assigned below keeps its derived value.
    DeriveColorSetFromBase(base, colors);
    colors.backColor = globalData.clrWindow;
    colors.evenRowColor = RGB(255, 255, 255);
    colors.oddRowColor = GetPastelColor(base, TRUE, FALSE);
    // The blue and the green are fixed hues that don't depend on the base; GridDataColor brings
    // each to a lightness of 0.55.
    colors.borderColor = GridDataColor(RGB(0, 0, 255));
    colors.selColor = GridDataColor(RGB(0, 255, 0));
    colors.selBorderColor = GetMediumDeepColor(base);
    // The marker case is tested again, because base no longer tells whether it came from the style
    // or from the caller.
    colors.selTextColor = workColor ? globalData.clrBarFace : GetPastelColor(base, FALSE, TRUE);
    colors.shadowColor = GetDeepColor(base);
    colors.dataColor1 = m_clrMenuShadow;
    colors.dataColor2 = GetMediumDeepColor(base);
}

// Matches an unpressed column header in gradient and separator, but draws a single border line and
// has the separator shortened whatever the grid's header flags say.
void CKTVisualManager2007::FillGridFilterRow(CWnd* grid, CDC* dc, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillGridFilterRow(grid, dc, rect);
        return;
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrGridHeaderNormalFinish, m_clrGridHeaderNormalStart, TRUE);
    DrawGridHeaderSeparator(dc, m_penGridSeparator, rect, false);
    CPen pen(PS_SOLID, 1, m_clrGridHeaderNormalBorder);
    // The border closes the bar towards the rows below it while the grid shows its filter bar.
    const CKTGridCtrl* gridCtrl = dynamic_cast<const CKTGridCtrl*>(grid);
    // For a rectangle from 0 to 20 the line lies at y = 19 with the filter bar shown and at y = 0
    // otherwise, which includes a window that is not a CKTGridCtrl.
    const int y = gridCtrl != nullptr && gridCtrl->m_bFilterBar ? rect.bottom - 1 : rect.top;
    DrawGridPartLine(dc, pen, CPoint(rect.left, y), CPoint(rect.right, y));
}
