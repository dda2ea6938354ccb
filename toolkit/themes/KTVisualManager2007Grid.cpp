// The skinned look's PLANNER and GRID sections: the planner's non-client
// and today colours, the grid header with its select-all corner, group
// lines, expand-box pens and the colour record handed to every grid (made
// from the toolbar and ribbon colours when the style gives none).
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "platform/afxgdi/Dc.h"

BOOL CKTVisualManager2007::ReadPlannerSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    if (tags.ReadColor("WorkColor", m_clrPlannerWork)) MakeStyleBrush(m_brPlannerWork, m_clrPlannerWork);
    tags.ReadColor("NcAreaColor", m_clrPlannerNcArea);
    tags.ReadColor("NcLineColor", m_clrPlannerNcLine);
    tags.ReadColor("NcTextColor", m_clrPlannerNcText);
    CString today;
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
    m_clrGridLeftOffset = globalData.clrBarFace;
    m_clrGridGroupLine = globalData.clrBarShadow;
    m_clrGridHeaderNormalStart = m_clrHeaderNormalStart;
    m_clrGridHeaderNormalFinish = m_clrHeaderNormalFinish;
    m_clrGridHeaderNormalBorder = m_clrHeaderNormalBorder;
    m_clrGridHeaderPressedStart = m_clrHeaderPressedStart;
    m_clrGridHeaderPressedFinish = m_clrHeaderPressedFinish;
    m_clrGridHeaderPressedBorder = m_clrHeaderPressedBorder;
    SetGridAllAreaDefaults();
}

void CKTVisualManager2007::SetGridAllAreaDefaults()
{
    m_clrGridHeaderAllNormalBackStart = m_clrGridHeaderAllNormalBackFinish =
        CKTDrawManager::BlendColors(m_clrGridHeaderNormalStart, m_clrGridHeaderNormalBorder, 0.5);
    m_clrGridHeaderAllPressedBackStart = m_clrGridHeaderAllPressedBackFinish = m_clrHeaderPressedBorder;
    m_clrGridHeaderAllNormalBorderHighlighted = m_clrGridHeaderAllPressedBorderHighlighted =
        m_clrGridHeaderAllNormalSignStart = m_clrGridHeaderAllPressedSignStart = m_clrGridHeaderNormalStart;
    m_clrGridHeaderAllNormalBorderShadow = m_clrGridHeaderAllPressedBorderShadow =
        m_clrGridHeaderAllNormalSignFinish = m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderNormalFinish;
}

BOOL CKTVisualManager2007::ReadGridSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    CString header;
    if (tags.ExcludeTag("HEADER", header)) ReadGridHeader(header);
    const struct {
        LPCSTR tag;
        CPen& pen;
    } kPens[] = {{"ExpandBoxLight", m_penExpandBoxLight}, {"ExpandBoxDark", m_penExpandBoxDark}};
    for (const auto& entry : kPens) {
        COLORREF color = kNoColor;
        if (tags.ReadColor(entry.tag, color)) MakeStylePen(entry.pen, color);
    }
    tags.ReadColor("LeftOffset", m_clrGridLeftOffset);
    tags.ReadColor("GroupLine", m_clrGridGroupLine);
    m_clrGridGroupSubLine = m_clrGridGroupLine;
    tags.ReadColor("GroupSubLine", m_clrGridGroupSubLine);
    if (!tags.ReadGridColors("COLORS", m_GridColors)) SetDerivedGridColors();
    return TRUE;
}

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
    SetGridAllAreaDefaults();
    CString area;
    if (tags.ExcludeTag("ALL_AREA", area)) ReadGridAllArea(area);
    COLORREF separator = kNoColor;
    if (tags.ReadColor("Separator", separator)) MakeStylePen(m_penGridSeparator, separator);
}

// Each colour of the select-all corner defaults to the one before it.
void CKTVisualManager2007::ReadGridAllArea(const CString& text)
{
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
    if (tags.ReadColor("NormalSignStart", m_clrGridHeaderAllNormalSignStart))
        m_clrGridHeaderAllNormalSignFinish = m_clrGridHeaderAllNormalSignStart;
    tags.ReadColor("NormalSignFinish", m_clrGridHeaderAllNormalSignFinish);
    m_clrGridHeaderAllPressedSignStart = m_clrGridHeaderAllNormalSignStart;
    m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderAllNormalSignFinish;
    if (tags.ReadColor("PressedSignStart", m_clrGridHeaderAllPressedSignStart))
        m_clrGridHeaderAllPressedSignFinish = m_clrGridHeaderAllPressedSignStart;
    tags.ReadColor("PressedSignFinish", m_clrGridHeaderAllPressedSignFinish);
}

// A grid colouring made from the toolbar and ribbon colours read before.
void CKTVisualManager2007::SetDerivedGridColors()
{
    CKTGridColorData& grid = m_GridColors;
    const COLORREF dark = m_clrToolbarGradientDark, light = m_clrToolbarGradientLight;
    const COLORREF text = m_clrToolBarTextNormal;
    grid.horzLineColor = dark;
    grid.vertLineColor = m_clrToolbarBottomLine;
    grid.evenColors.fillColor = light;
    grid.evenColors.textColor = text;
    grid.oddColors.fillColor = dark;
    grid.oddColors.textColor = text;
    grid.groupColors.fillColor = dark;
    grid.groupColors.gradientColor = light;
    grid.groupColors.textColor = text;
    grid.groupSelColors.fillColor = m_clrRibbonComboBtnStartHighlighted;
    grid.groupSelColors.gradientColor = m_clrRibbonComboBtnFinishHighlighted;
    grid.selColors.fillColor = m_clrRibbonComboBtnFinishHighlighted;
    grid.headerSelColors.fillColor = m_clrRibbonComboBtnStartHighlighted;
    grid.headerSelColors.gradientColor = m_clrRibbonComboBtnFinishHighlighted;
    grid.headerSelColors.borderColor = m_clrRibbonComboBtnBorderHighlighted;
    grid.leftOffsetColors.fillColor = grid.leftOffsetColors.borderColor = dark;
}

// ---- grid colours and parts ----

namespace {

constexpr COLORREF kSkinLockedGreen = RGB(99, 195, 132), kSkinLockedLight = RGB(223, 243, 229);

}  // namespace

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
    return m_clrGridLeftOffset;
}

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
    dc->Draw3dRect(rect, kSkinLockedGreen, kSkinLockedGreen);
}

COLORREF CKTVisualManager2007::GetGridSelectionColor(CWnd* grid)
{
    if (!CanDrawSkins() || m_GridColors.selColors.borderColor == kNoColor)
        return CKTVisualManager2003::GetGridSelectionColor(grid);
    return m_GridColors.selColors.borderColor;
}

BOOL CKTVisualManager2007::GetGridDefaultColors(CKTGridColorData& colors)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetGridDefaultColors(colors);
    colors.CopyStyleColorsFrom(m_GridColors);
    return TRUE;
}

COLORREF CKTVisualManager2007::GetGridLinkColor2(BOOL hot)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetGridLinkColor2(hot);
    return hot ? globalData.clrHotLight : globalData.clrBtnText;
}
