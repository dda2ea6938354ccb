// The chart's drawing pass: the layers in order, the series passes and
// thumbnail mode.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBaseEffect.h"
#include "toolkit/charts/KTChartObject.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartSeriesAnimationScope.h"
#include "toolkit/charts/KTChartTrendFormula.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/KTDrawingSwitches.h"

namespace {

// Bits of the flags word given to OnDraw. Static is the lowest bit, so a flags value that holds it
// and is still below kDrawDynamic asks for the static layers alone.
constexpr DWORD kDrawStatic = 0x1;
constexpr DWORD kDrawDynamic = 0x2;
constexpr int kAxisPrimaryY = 0;
constexpr int kAxisPrimaryX = 2;
constexpr int kAxisZ = 4;
// IsOnSplitAxis counts an axis with this ID or a higher one as split, whatever its offsets are.
constexpr int kFirstSplitAxisId = 11;
constexpr int kFade = 3;
constexpr int kSurfaceCategory = 25;
constexpr int kTernaryCategory = 20;

// Works on a copy, so layout rectangles passed in keep their own edge order. Callers use the
// result for clipping, unions and empty tests, where swapped edges would give wrong answers.
CKTRect Normalized(const CKTRect& rect)
{
    CKTRect r = rect;
    r.Normalize();
    return r;
}

// Restores the graphics manager's antialiasing on every way out.
class AntialiasingScope {
public:
    // The old setting is read in the initializer list, before the body overwrites it. The manager
    // is not owned and must outlive the scope.
    AntialiasingScope(CKTGraphicsManager* gm, BOOL enable) : m_gm(gm), m_saved(gm->IsAntialiasingEnabled())
    {
        gm->EnableAntialiasing(enable);
    }
    ~AntialiasingScope() { m_gm->EnableAntialiasing(m_saved); }
    // A copy would restore the setting a second time, possibly after someone else had changed it.
    AntialiasingScope(const AntialiasingScope&) = delete;
    AntialiasingScope& operator=(const AntialiasingScope&) = delete;

private:
    CKTGraphicsManager* m_gm;
    BOOL m_saved;
};

}  // namespace

// Switches the title font, axes, chart objects and 3-D label margins between normal and thumbnail
// size. The flags are stored on each call, but the rest runs only when the mode really flips: a
// second call with set on would otherwise save the already reduced font size as the original.
void CKTChartVisualObject::SetThumbnailMode(BOOL set, DWORD flags)
{
    const BOOL changed = (set != 0) != (m_bThumbnailMode != 0);
    m_bThumbnailMode = set;
    m_nThumbnailFlags = flags;
    if (!changed) return;
    CKTTextFormat& title = m_titleFormat.m_textFormat;
    if (set) {
        m_fSavedTitleFontSize = title.GetSize();
        // A scale below 0.01 counts as not set and two thirds is used. A 12 point title then
        // becomes 8 points, and leaving the mode puts the saved 12 back.
        const double scale = m_dblThumbnailFontScale < 0.01 ? 0.6666666666666666 : m_dblThumbnailFontScale;
        title.SetFontSize(static_cast<float>(m_fSavedTitleFontSize * scale));
    } else {
        title.SetFontSize(m_fSavedTitleFontSize);
        m_fSavedTitleFontSize = 0.0f;
    }
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->SetThumbnailMode(set, m_dblThumbnailFontScale);
    }
    for (POSITION position = m_lstChartObjects.GetHeadPosition(); position != nullptr;)
        m_lstChartObjects.GetNext(position)->SetThumbnailMode(set, m_dblThumbnailFontScale);
    // Margins kept from the other mode no longer fit the new font sizes, so they start from zero
    // before the chart is marked for a new layout.
    if (m_pDiagram3D != nullptr) m_pDiagram3D->m_szLabelMargins = CKTSize();
    SetDirty(TRUE);
}

namespace {

// Draws into the image cache while it lives: the chart rectangle moves to
// the origin, and on every way out the off-screen manager is ended and
// deleted and the rectangle restored.
class OffscreenScope {
public:
    // m_rect refers to the chart's own rectangle, while m_saved copies it before the body moves
    // it. The CKTRect arguments run left, right, top, bottom, so a chart at 40 to 340 by 20 to 220
    // becomes 0 to 300 by 0 to 200. With a null manager the scope does nothing at either end.
    OffscreenScope(CKTGraphicsManager* offscreen, CKTRect& rect) : m_offscreen(offscreen), m_rect(rect), m_saved(rect)
    {
        if (offscreen != nullptr) rect = CKTRect(0.0, rect.Width(), 0.0, rect.Height());
    }
    // Drawing is ended before the manager is deleted, and the rectangle goes back last. The scope
    // owns the off-screen manager from construction on, so nobody else may delete it.
    ~OffscreenScope()
    {
        if (m_offscreen == nullptr) return;
        m_offscreen->EndDraw();
        delete m_offscreen;
        m_rect = m_saved;
    }
    OffscreenScope(const OffscreenScope&) = delete;
    OffscreenScope& operator=(const OffscreenScope&) = delete;

private:
    CKTGraphicsManager* m_offscreen;
    CKTRect& m_rect;
    CKTRect m_saved;
};

}  // namespace

// Serves a request in one of three ways. Without the static bit it only notifies; with a valid
// cache and a clean chart it copies the image; otherwise it redraws the static layers through
// DrawStaticLayers, into the cache if there is one. The dynamic notification comes last, on top of
// the static picture.
void CKTChartVisualObject::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flagsIn)
{
    if (gm == nullptr) return;
    DWORD flags = flagsIn;
    if ((flags & kDrawStatic) == 0) {
        NotifyAfterDraw(gm, flags);
        return;
    }
    // A manager that draws into an image of its own gets no cache.
    const BOOL useCache = m_bImageCache && gm->GetOffscreenImage() == nullptr;
    if (useCache) {
        // A missing image also forces a new layout, since DrawStaticLayers recalculates only when
        // the chart is dirty.
        if (!m_bImageCacheValid) m_bIsDirty = 1;
        if (m_bImageCacheValid && !m_bIsDirty) {
            gm->DrawImage(m_ImageCache, m_rect.TopLeft());
            // With flags of 1 the copied image is the whole job. With 3 the static bit is cleared,
            // leaving 2, so the redraw below is skipped and only the notification runs.
            if (flags < kDrawDynamic) return;
            flags &= ~kDrawStatic;
        }
    }
    AntialiasingScope antialiasing(gm, m_bAntialiasing);
    if ((flags & kDrawStatic) != 0) {
        CKTGraphicsManager* offscreen = useCache ? gm->CreateOffscreenManager(m_rect, &m_ImageCache) : nullptr;
        BOOL drawn = FALSE;
        {
            // The inner block makes the scope end before the image is used: by then off-screen
            // drawing is finished and m_rect is back in place, so TopLeft gives the chart's real
            // position again.
            OffscreenScope scope(offscreen, m_rect);
            drawn = DrawStaticLayers(offscreen != nullptr ? offscreen : gm);
        }
        // Nothing was drawn, so the cache must not be marked valid, and the dynamic notification
        // is skipped too.
        if (!drawn) return;
        if (offscreen != nullptr) {
            m_bImageCacheValid = 1;
            OnAfterDrawStatic(gm);
            gm->DrawImage(m_ImageCache, m_rect.TopLeft());
        } else {
            OnAfterDrawStatic(gm);
        }
    }
    if ((flags & kDrawDynamic) != 0) NotifyAfterDraw(gm, flags);
}

// Drops the curve points stored by trend formulas, so that points computed for an earlier layout
// are not drawn after a new one. Series with another formula, or with none, fail the cast and are
// left alone.
void CKTChartVisualObject::ClearSeriesCache()
{
    const int count = GetSeriesCount(TRUE);
    for (int i = 0; i < count; ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr) continue;
        if (auto* trend = dynamic_cast<CKTChartTrendFormula*>(series->GetAnyFormula())) trend->ClearCurvePoints();
    }
}

// Paints all static layers from back to front: chart area, plot area, diagram, title, foreground
// objects, then data table and legend. The layout is brought up to date first, because every layer
// reads rectangles it sets. Returns FALSE if there is no 3-D engine; flat charts need one as well,
// since their drawing is also enclosed by its BeginDraw and EndDraw.
BOOL CKTChartVisualObject::DrawStaticLayers(CKTGraphicsManager* gm)
{
    if (m_bIsDirty) {
        // Cluster indexes, depth rows and emptied trend curves come before the layout, which then
        // works from current values.
        AssignBarClusterIndexes();
        AssignDepthRows();
        ClearSeriesCache();
        RecalcLayout(gm);
        // A nonzero result asks for the chart layout to be redone with what the series layout
        // found. The second result is not tested, so there are at most two rounds and no endless
        // loop.
        if (RecalcSeriesLayout(gm, TRUE)) {
            RecalcLayout(gm);
            RecalcSeriesLayout(gm, TRUE);
        }
        m_bIsDirty = 0;
    }

    CKTChartDiagram3D* diagram = GetDiagram3D();
    CKTEngine3D* engine = diagram != nullptr ? diagram->GetEngine() : nullptr;
    if (engine == nullptr) return FALSE;

    CKTBrush background;
    const BOOL plotDrawn = IsPlotAreaDrawn();
    // The clear colour follows the plot area if that is drawn, and the chart area otherwise. An
    // empty brush falls back to the theme's fill for the same area.
    background.CopyFrom(plotDrawn ? m_plotAreaFormat.m_brFillColor : m_chartAreaFormat.m_brFillColor);
    if (background.IsEmpty())
        background.CopyFrom(plotDrawn ? m_Theme.m_colors.m_brPlotFillColor : m_Theme.m_colors.m_brChartFillColor);
    engine->SetClearColor(background.GetColor());
    engine->BeginDraw(gm);
    OnAfterBegin3DDraw(gm);
    engine->EnableAntialiasing(m_bAntialiasing);
    OnAfterBeginDraw(gm);

    CKTRect chartArea;
    GetChartAreaRect(chartArea);
    CKTRect chartRect = m_rect;
    // Backends other than GDI get a rectangle one unit smaller at the right and bottom, so an
    // outline along those edges stays within m_rect: a width of 300 is drawn as 299.
    if (gm->GetBackEndType() != CKTGraphicsManager::kGdi) {
        chartRect.right -= 1.0;
        chartRect.bottom -= 1.0;
    }
    OnDrawChartArea(gm, chartRect);
    // A plot area of 2 units or less in either direction is skipped whole, together with the
    // diagram. Title, objects and legend are still drawn.
    const BOOL plot = m_rectPlotArea.Width() > 2.0 && m_rectPlotArea.Height() > 2.0;
    if (plot) {
        OnDrawPlotArea(gm, chartArea);
        // With GDI the selection lies under the diagram; with other backends it is drawn further
        // down, over the title and objects. The two tests exclude each other, so it is drawn once
        // at most.
        if (gm->GetBackEndType() == CKTGraphicsManager::kGdi && !m_bThumbnailMode) OnDrawSelection(gm);
        OnDrawDiagram(gm, chartArea, m_rectPlotArea);
    }
    // A 3-D diagram ends its scene itself.
    if (!plot || !IsChart3D()) engine->EndDraw(m_rect, nullptr);

    CKTRect title;
    GetCustomTitleRect(title);
    OnDrawChartTitle(gm, m_strChartTitle, title, m_titleFormat);
    // These are the foreground objects; the background ones were drawn by OnDrawDiagram before the
    // series.
    OnDrawChartObjects(gm, TRUE);
    if (!m_bThumbnailMode) {
        if (gm->GetBackEndType() != CKTGraphicsManager::kGdi) OnDrawSelection(gm);
        if (m_rectDataTable.left != m_rectDataTable.right && m_rectDataTable.top != m_rectDataTable.bottom)
            OnDrawDataTable(gm, m_rectDataTable, m_dblDataTableHeaderWidth);
        const CKTRect legend = m_rectLegend;
        OnDrawLegend(gm, legend, m_legendAreaFormat);
    }
    return TRUE;
}

void CKTChartVisualObject::OnDrawChartArea(CKTGraphicsManager* gm, const CKTRect& rect)
{
    DrawRectangleWithFormat(gm, rect, m_chartAreaFormat, 0);
}

// Draws in three steps: fill, interlaced bands, outline. The two rectangle calls differ only in
// their last two switches, and the bands go between them so that they cover the fill but not the
// outline.
void CKTChartVisualObject::OnDrawPlotArea(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (rect.Width() < 2.0 || rect.Height() < 2.0) return;
    const BOOL drawn = IsPlotAreaDrawn();
    CKTRect fill = rect;
    // On a flat chart with axes the fill covers the union of the axes' own plot rectangles, which
    // also takes in panes of split axes. If no axis has a usable rectangle, the one passed in is
    // filled.
    if (drawn && UsesAxes() && m_Category != kTernaryCategory && !IsChart3D()) {
        CKTRect united;
        for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
            if (m_arAxes[i] == nullptr) continue;
            const CKTRect piece = Normalized(m_arAxes[i]->GetPlotAreaRect());
            if (!piece.IsEmpty()) united = united.UnionWith(piece);
        }
        if (!united.IsEmpty()) fill = united;
    }
    if (drawn) DrawRectangleWithFormat(gm, fill, m_plotAreaFormat, 1, FALSE, TRUE);
    OnDrawInterlacedFill(gm, m_rectPlotArea);
    if (drawn) DrawRectangleWithFormat(gm, fill, m_plotAreaFormat, 1, TRUE, FALSE);
}

void CKTChartVisualObject::OnDrawSelection(CKTGraphicsManager* gm)
{
    if (!m_bSelecting) return;
    // A selection dragged up or to the left has its end before its start. From (200, 150) to (120,
    // 90) it normalizes to 120 to 200 by 90 to 150.
    CKTRect r(m_ptSelStart.x, m_ptSelEnd.x, m_ptSelStart.y, m_ptSelEnd.y);
    r.Normalize();
    DrawRectangleWithFormat(gm, r, m_selectionFormat, 4);
}

void CKTChartVisualObject::OnDrawInterlacedFill(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    if (!UsesAxes()) return;
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr && m_arAxes[i]->m_bEnableInterlace) m_arAxes[i]->DrawInterlacedBands(gm, rectPlot);
    }
}

// Minor lines of all axes are drawn before any major line, so a major line is not crossed over by
// another axis's minor line. Visible axes that take up only part of the plot area, having a
// nonzero start or end offset, then get their pane outlined.
void CKTChartVisualObject::OnDrawGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    if (!UsesAxes()) return;
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->DrawMinorGridLines(gm, rectPlot);
    }
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->DrawMajorGridLines(gm, rectPlot);
    }
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        const CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr || !axis->IsAxisVisible()) continue;
        if (axis->GetStartOffsetPercent() != 0.0 || axis->GetEndOffsetPercent() != 0.0)
            OnDrawAxisPaneOutline(gm, axis->GetPlotAreaRect());
    }
}

void CKTChartVisualObject::OnDrawAxisPaneOutline(CKTGraphicsManager* gm, const CKTRect& rect)
{
    DrawRectangleWithFormat(gm, rect, m_plotAreaFormat, 1, TRUE, FALSE);
}

void CKTChartVisualObject::OnDrawAxes(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    if (!UsesAxes()) return;
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->DrawAxis(gm, rectPlot);
    }
}

void CKTChartVisualObject::OnDrawScaleBreaks(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->DrawScaleBreaks(gm, rectPlot);
    }
}

void CKTChartVisualObject::OnDrawAxisLabels(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    if (!UsesAxes()) return;
    // Each label's box is measured by the manager that draws it, as in the
    // layout: a box of the padding alone cuts the text wherever a manager
    // lays text out inside its box.
    CKTGraphicsManager* const saved = m_pLayoutGM;
    m_pLayoutGM = gm;
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->DrawAxisLabels(gm, rectPlot);
    }
    // The pointer held by the caller is put back, so later measuring does not go through a manager
    // meant only for this call.
    m_pLayoutGM = saved;
}

void CKTChartVisualObject::OnDrawAxisName(CKTGraphicsManager* gm, const CKTChartAxis* axis)
{
    if (axis == nullptr || !UsesAxes() || !axis->IsAxisVisible() || !axis->m_bDisplayAxisName) return;
    // The axis's own thumbnail state is tested here, but the flag that keeps names comes from the
    // chart.
    if (axis->m_bThumbnailMode && (m_nThumbnailFlags & kThumbnailKeepAxisNames) == 0) return;
    // When a data table is shown, horizontal axes leave their name out.
    if (!axis->IsVertical() && !m_rectDataTable.IsEmpty()) return;
    if (IsChart3D()) {
        axis->DrawAxisName3D(gm);
        return;
    }
    CKTRect rect;
    OnCalcAxisNameRect(axis, rect, m_rectChartArea);
    // A null rectangle from OnCalcAxisNameRect means there is no place for the name.
    if (rect.IsNull()) return;
    DrawRectangleWithFormat(gm, rect, axis->m_axisNameFormat, 5);
    DrawLabelText(gm, axis->m_strAxisName, rect, axis->m_axisNameFormat, m_Theme.m_colors.m_brAxisNameTextColor);
}

// Draws a flat diagram from back to front, or hands a 3-D one to DrawDiagram3D. Grid lines, axes
// and background objects lie under the series; scale breaks, data labels, axis labels, names and
// scroll bars lie over them.
void CKTChartVisualObject::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectChartArea, const CKTRect& rectPlot)
{
    if (IsChart3D() && m_pDiagram3D != nullptr) {
        DrawDiagram3D(gm);
        return;
    }
    OnDrawGridLines(gm, rectPlot);
    OnDrawAxes(gm, rectPlot);
    OnDrawChartObjects(gm, FALSE);
    CKTRect clip = Normalized(rectPlot);
    // One extra unit keeps lines that run along the bottom edge from being cut off.
    clip.bottom += 1.0;
    // The loop counter is a member because IsSeriesInPass and DrawSeriesWith read it. Series
    // marked m_bDrawFirst are finished in pass 1, error bars and markers included, before any
    // other series starts in pass 2.
    for (m_nSeriesDrawPass = 1; m_nSeriesDrawPass <= 2; ++m_nSeriesDrawPass) {
        gm->SetClipRect(clip);
        OnDrawSeries(gm, rectPlot);
        OnDrawErrorBars(gm, rectPlot);
        gm->ReleaseClipArea();
        // The clip is released first, so a marker centred on the plot's edge can show in full.
        if (!m_bThumbnailMode || (m_nThumbnailFlags & kThumbnailKeepMarkers) != 0) OnDrawSeriesMarkers(gm, rectPlot);
    }
    // The loop leaves the counter at 3. Zero means no pass is running, and DrawSeriesWith relies
    // on that to run both passes itself.
    m_nSeriesDrawPass = 0;
    OnDrawScaleBreaks(gm, rectPlot);
    if (!m_bThumbnailMode) OnDrawSeriesDataLabels(gm, rectPlot);
    OnDrawAxisLabels(gm, rectPlot);
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] == nullptr) continue;
        OnDrawAxisName(gm, m_arAxes[i]);
        m_arAxes[i]->DrawScrollBar(gm);
    }
    (void)rectChartArea;
}

// Draws a 3-D diagram inside the scene begun by DrawStaticLayers: walls, grid lines, axis lines
// and series come first, then EndDraw3D closes the scene. Labels and names follow after that, on
// top of the finished picture.
void CKTChartVisualObject::DrawDiagram3D(CKTGraphicsManager* gm)
{
    gm->SetClipRect(Normalized(m_rectChartArea));
    CKTChartAxis* x = GetChartAxis(kAxisPrimaryX);
    CKTChartAxis* y = GetChartAxis(kAxisPrimaryY);
    CKTChartAxis* z = GetChartAxis(kAxisZ);
    // The vertical one of the two primary axes becomes the side and the other the base. If Y is
    // horizontal, X is the side and Y the base. Either may be null, hence the tests below.
    CKTChartAxis* side = (y != nullptr && y->IsVertical()) ? y : x;
    CKTChartAxis* base = side == y ? x : y;
    // The grid lines go between the two wall calls, over what the first draws and under what the
    // second draws.
    m_pDiagram3D->DrawWalls(gm, TRUE, FALSE);
    OnDrawGridLines(gm, m_rectPlotArea);
    m_pDiagram3D->DrawWalls(gm, FALSE, TRUE);
    // Walls that are shapes draw the axis lines, ticks, bands and grid
    // lines they carry themselves; flat walls leave the lines to the axes.
    const BOOL wallShapes = m_pDiagram3D->m_bUseWallsForAxes;
    const BOOL axes = UsesAxes() && !wallShapes;
    // Walls ordered in depth with the series are drawn by the series' pass.
    if (wallShapes && !(m_pDiagram3D->m_bSortWallsWithSeries && IsSeriesDrawnInDepth())) {
        m_pDiagram3D->DrawWallShapes(gm);
    }
    // Side and base axes that lie apart in depth: the side axis stands
    // behind the series; otherwise both are drawn over them.
    const BOOL apart = side != nullptr && base != nullptr && side->GetAxis3DStart().z != base->GetAxis3DStart().z;
    if (axes && apart) side->DrawAxisLine(gm);
    if (axes && z != nullptr) z->DrawAxisLine(gm);
    OnDrawSeries(gm, m_rectPlotArea);
    // The side axis is drawn either before the series or here, never both, as the two conditions
    // differ only in apart.
    if (axes && side != nullptr && !apart) side->DrawAxisLine(gm);
    if (axes && base != nullptr) base->DrawAxisLine(gm);
    CKTRect end = m_rectChartArea;
    end.left += 1.0;
    end.right -= 1.0;
    end.top += 1.0;
    m_pDiagram3D->EndDraw3D(end, nullptr);
    if (UsesAxes()) {
        for (CKTChartAxis* axis : {base, side, z}) {
            if (axis != nullptr) axis->DrawAxisLabels(gm, m_rectPlotArea);
        }
    }
    gm->ReleaseClipArea();
    if (UsesAxes()) {
        for (CKTChartAxis* axis : {base, side, z}) OnDrawAxisName(gm, axis);
    }
    OnDrawSeriesDataLabels(gm, m_rectPlotArea);
}

// Picks its series with the same three tests as the 3-D branch of DrawSeriesWith. The two must
// stay alike, or the walls would be ordered for a renderer other than the one that draws.
BOOL CKTChartVisualObject::IsSeriesDrawnInDepth() const
{
    // A 3-D chart's series are drawn by the renderer of the first shown one.
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShown() || series->GetChartImpl() == nullptr) continue;
        return series->GetChartImpl()->IsDrawnInDepth();
    }
    return FALSE;
}

// Outside passes 1 and 2 each series qualifies, so code that runs with the counter at 0 sees them
// all.
BOOL CKTChartVisualObject::IsSeriesInPass(const CKTChartSeries* series) const
{
    switch (m_nSeriesDrawPass) {
    case 1: return series->m_bDrawFirst;
    case 2: return !series->m_bDrawFirst;
    default: return TRUE;
    }
}

// One shown series in motion is enough to hold back the effects, error bars and foreground objects
// of the whole chart.
BOOL CKTChartVisualObject::IsAnySeriesAnimating() const
{
    for (int i = 0; i < GetDataCount(); ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        if (series != nullptr && series->IsShown() && series->IsAnimating()) return TRUE;
    }
    return FALSE;
}

CKTRect CKTChartVisualObject::GetSeriesAxesRect(const CKTChartSeries* series) const
{
    return series->GetAxesRect();
}

// Looks at up to three axes and skips missing ones. An axis with ID 2 and an end offset of 50
// percent counts as split; with both offsets at zero it does not.
BOOL CKTChartVisualObject::IsOnSplitAxis(const CKTChartSeries* series) const
{
    for (int d = 0; d < 3; ++d) {
        const CKTChartAxis* axis = series->GetAxis(d);
        if (axis == nullptr) continue;
        if (axis->GetAxisID() >= kFirstSplitAxisId || axis->GetStartOffsetPercent() != 0.0 ||
            axis->GetEndOffsetPercent() != 0.0)
            return TRUE;
    }
    return FALSE;
}

void CKTChartVisualObject::OnDrawSeries(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    // The GDI manager fills translucent series through its blended route
    // while the series draw; the flag the caller had comes back after.
    CKTSwitchScope gdiDrawFlag(KTGetGdiDrawFlag, KTSetGdiDrawFlag, TRUE);
    if (!IsAnySeriesAnimating()) OnDrawEffects(gm);
    DrawSeriesWith(gm, rectPlot, FALSE);
}

void CKTChartVisualObject::OnDrawErrorBars(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    if (IsAnySeriesAnimating()) return;
    DrawSeriesWith(gm, rectPlot, TRUE);
}

// Shared by series and error bars, which differ only in the renderer method called, so both get
// the same order, clipping and shadows. For flat charts it goes through the shown series of the
// current pass.
void CKTChartVisualObject::DrawSeriesWith(CKTGraphicsManager* gm, const CKTRect& rectPlot, BOOL errorBars)
{
    if (IsChart3D()) {
        for (int i = 0; i < GetDataCount(); ++i) {
            CKTChartSeries* series = SeriesAt(i);
            if (series == nullptr || !series->IsShown() || series->GetChartImpl() == nullptr) continue;
            if (errorBars) series->GetChartImpl()->OnDrawDiagramErrorBars(gm, rectPlot, series);
            else series->GetChartImpl()->OnDrawDiagram(gm, rectPlot, series, TRUE);
            // In 3-D the first usable series' renderer draws for the whole chart, so the loop must
            // stop after one call.
            return;
        }
        return;
    }
    const int count = GetDataCount();
    // Stacked bar clusters are drawn from last to first: with 3 series the order is 2, 1, 0.
    const BOOL reversed = IsStackedBarCluster();
    const int savedPass = m_nSeriesDrawPass;
    // Called inside a pass of OnDrawDiagram, it draws only that pass. Called with the counter at
    // 0, it runs both and sets the counter itself, and the old value is put back at the end.
    const int passes = savedPass == 0 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        if (savedPass == 0) m_nSeriesDrawPass = pass + 1;
        for (int k = 0; k < count; ++k) {
            CKTChartSeries* series = SeriesAt(reversed ? count - 1 - k : k);
            if (series == nullptr || !series->IsShown() || !IsSeriesInPass(series)) continue;
            CKTBaseChartImpl* impl = series->GetChartImpl();
            if (impl == nullptr) continue;
            BOOL clipped = FALSE;
            if (m_bClipSeriesToAxes && m_Category != kSurfaceCategory) {
                CKTRect clip = Normalized(GetSeriesAxesRect(series));
                if (!clip.IsEmpty()) {
                    const CKTChartAxis* x = series->GetAxis(0);
                    const CKTChartAxis* y = series->GetAxis(1);
                    const BOOL zoomed = (x != nullptr && x->IsStateSaved()) || (y != nullptr && y->IsStateSaved());
                    // The clip is widened by one unit on each side, so 100 to 400 becomes 99 to
                    // 401 and lines on the edge stay whole. If either axis has a saved state, the
                    // exact rectangle is used.
                    if (!zoomed) clip.Inflate(1.0, 1.0);
                    gm->SetClipRect(clip);
                    // The renderer can read the clip from this field. It is cleared after drawing
                    // so that a later call does not find an old rectangle.
                    impl->m_rectClip = clip;
                    clipped = TRUE;
                }
            }
            const int shadowPasses = BeginSeriesShadow(gm, series, FALSE) ? 2 : 1;
            // With a shadow the series is drawn twice, first with the shadow on and then plain on
            // top, the shadow being switched off in between. Without one, the loop runs once with
            // shadow at 0.
            for (int shadow = shadowPasses - 1; shadow >= 0; --shadow) {
                if (errorBars) impl->OnDrawDiagramErrorBars(gm, rectPlot, series);
                else impl->OnDrawDiagram(gm, rectPlot, series, FALSE);
                if (shadow != 0) gm->SetShadow(FALSE, CKTColor());
            }
            if (clipped) {
                gm->ReleaseClipArea();
                impl->m_rectClip = CKTRect();
            }
        }
    }
    m_nSeriesDrawPass = savedPass;
}

// On TRUE the shadow is left switched on in the manager, and the caller must switch it off after
// drawing. On FALSE the manager is untouched. For 3-D charts it refuses unless in3D is set, which
// the marker pass does.
BOOL CKTChartVisualObject::BeginSeriesShadow(CKTGraphicsManager* gm, const CKTChartSeries* series, BOOL in3D) const
{
    if (gm == nullptr || !series->HasShadow() || m_bThumbnailMode || (IsChart3D() && !in3D)) return FALSE;
    if (series->IsAnimating() && series->m_nAnimationStyle == kFade) return FALSE;
    const DAVIChartShadowOptions& shadow = series->m_format.m_shadow;
    // The choice between the light and dark shadow colour follows the theme's chart fill, not a
    // fill set on this chart.
    const BOOL dark = m_Theme.m_colors.m_brChartFillColor.GetColor().IsDark();
    const CKTSize& scale = GetScaleRatio();
    // The distance is scaled by the mean of both ratios and then cut to a whole number: with
    // ratios 1.0 and 2.0 the mean is 1.5, and a distance of 3 gives 4.5, passed as 4.
    const double meanScale = scale.cx == scale.cy ? scale.cx : (scale.cx + scale.cy) / 2.0;
    gm->SetShadow(TRUE, dark ? shadow.m_clrShadowDark : shadow.m_clrShadow, series->GetShadowTransparency(),
                  static_cast<int>(series->GetShadowAngle()), static_cast<int>(shadow.m_nDistance * meanScale));
    return TRUE;
}

void CKTChartVisualObject::OnDrawSeriesMarkers(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShown() || !IsSeriesInPass(series)) continue;
        CKTChartSeriesAnimationScope scope(gm, series, rectPlot, CKTRect());
        CKTBaseChartImpl* impl = series->GetChartImpl();
        if (impl == nullptr) continue;
        // Stays null for an ordinary flat series that is not being revealed, and its markers are
        // then drawn without a clip.
        CKTRect clip;
        if (IsChart3D()) {
            clip = m_rectChartArea;
            clip.Inflate(10.0, 10.0);
        } else if (IsOnSplitAxis(series)) {
            clip = Normalized(GetSeriesAxesRect(series));
            impl->m_rectClip = clip;
        } else if (scope.IsClipping()) {
            clip = rectPlot;
        }
        if (scope.IsClipping()) {
            // The tighter edge wins. With a plot from 100 to 400 and a scope ending at 250, style
            // 4 clips to 100 to 250; other clipping styles move the left edge in instead.
            if (series->m_nAnimationStyle == 4) clip.right = std::min(clip.right, scope.GetClipRect().right);
            else clip.left = std::max(clip.left, scope.GetClipRect().left);
        }
        const BOOL clipped = !clip.IsNull();
        if (clipped) gm->SetClipRect(clip);
        // As in DrawSeriesWith, the shadowed drawing comes first and the plain one covers it.
        if (BeginSeriesShadow(gm, series, TRUE)) {
            impl->OnDrawDiagramMarkers(gm, rectPlot, series);
            gm->SetShadow(FALSE, CKTColor());
        }
        impl->OnDrawDiagramMarkers(gm, rectPlot, series);
        if (clipped) {
            gm->ReleaseClipArea();
            impl->m_rectClip = CKTRect();
        }
    }
}

// Runs once after all series and does not test the pass, so labels lie over every series. Labels
// are clipped only in 3-D or on split axes; elsewhere they may reach beyond the plot area.
void CKTChartVisualObject::OnDrawSeriesDataLabels(CKTGraphicsManager* gm, const CKTRect& rectPlot)
{
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShown()) continue;
        // While a series animates, its labels are held back unless it fades, in which case they
        // fade along with it.
        if (series->IsAnimating() && series->m_nAnimationStyle != kFade) continue;
        const double found = gm->GetOpacity();
        // The animation value is limited to the range 0 to 1, so a value of 1.2 gives full
        // opacity.
        if (series->IsAnimating()) gm->SetOpacity(std::clamp(series->m_dblAnimationValue, 0.0, 1.0));
        if (CKTBaseChartImpl* impl = series->GetChartImpl()) {
            CKTRect clip;
            if (!m_dataLabelOptions.m_bNoClipping) {
                if (IsChart3D()) {
                    clip = m_rectChartArea;
                    clip.Inflate(10.0, 10.0);
                } else if (IsOnSplitAxis(series)) {
                    clip = Normalized(GetSeriesAxesRect(series));
                }
            }
            const BOOL clipped = !clip.IsNull();
            if (clipped) gm->SetClipRect(clip);
            impl->OnDrawDiagramDataLabels(gm, rectPlot, series);
            if (clipped) gm->ReleaseClipArea();
        }
        // The opacity the pass found, not "none".
        gm->SetOpacity(found);
    }
}

void CKTChartVisualObject::OnDrawChartTitle(CKTGraphicsManager* gm, const CString& title, const CKTRect& rect,
                                            const DAVIChartFormatLabel& format)
{
    if (!m_bShowTitle || IsTitleHiddenByThumbnail() || title.IsEmpty() || rect.IsEmpty()) return;
    DrawRectangleWithFormat(gm, rect, format, 2);
    DrawLabelText(gm, title, rect, format, m_Theme.m_colors.m_brTitleTextColor);
}

// Unlike the chart title, this draws the text alone, with no background rectangle.
void CKTChartVisualObject::OnDrawSeriesTitle(CKTGraphicsManager* gm, const CString& text, const CKTRect& rect,
                                             const DAVIChartFormatLabel& format)
{
    if (gm == nullptr || text.IsEmpty() || rect.IsEmpty()) return;
    if (m_bThumbnailMode && (m_nThumbnailFlags & kThumbnailKeepSeriesTitles) == 0) return;
    DrawLabelText(gm, text, rect, format, m_Theme.m_colors.m_brTitleTextColor);
}

void CKTChartVisualObject::OnDrawEffects(CKTGraphicsManager* gm)
{
    for (POSITION position = m_lstChartEffects.GetHeadPosition(); position != nullptr;) {
        CKTChartBaseEffect* effect = m_lstChartEffects.GetNext(position);
        // Screen points are worked out again for each draw, just before use, so they match the
        // current layout and manager.
        effect->OnCalcScreenPoints(gm);
        effect->OnDraw(gm);
    }
}

void CKTChartVisualObject::OnDrawChartObjects(CKTGraphicsManager* gm, BOOL foreground)
{
    if (m_bThumbnailMode && (m_nThumbnailFlags & kThumbnailKeepObjects) == 0) return;
    // Foreground objects wait until no shown series is animating; background objects are drawn
    // regardless.
    if (foreground && IsAnySeriesAnimating()) return;
    for (POSITION position = m_lstChartObjects.GetHeadPosition(); position != nullptr;) {
        CKTChartObject* object = m_lstChartObjects.GetNext(position);
        // The negations reduce both values to true or false before comparing, so two different
        // nonzero BOOL values still match. An object with an empty rectangle is skipped.
        if (!object->IsForeground() != !foreground || object->GetRect().IsEmpty()) continue;
        // Each object is confined to its own rectangle, and the clip is released before the next
        // one sets its own.
        gm->SetClipRect(object->GetRect());
        object->OnDraw(gm, m_rectPlotArea);
        gm->ReleaseClipArea();
    }
}
