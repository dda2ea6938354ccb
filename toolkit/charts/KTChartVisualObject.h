// The chart: a visual object that owns its series (in its data-object
// slots), its axes (by id), its colour theme and the formats of every
// chart-level element. Every live chart is listed in a process-wide list.
// Thread contract: user-interface thread only; the list has no lock.
#pragma once

#include <vector>

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "toolkit/charts/DAVIChartDataLabelOptions.h"
#include "toolkit/charts/DAVIChartFormatArea.h"
#include "toolkit/charts/DAVIChartFormatDataTable.h"
#include "toolkit/charts/DAVIChartFormatMarker.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAxis.h"  // complete for the axis array's archive code
#include "toolkit/charts/KTChartBaseEffect.h"
#include "toolkit/charts/KTChartObject.h"
#include "toolkit/charts/KTChartTheme.h"
#include "toolkit/charts/KTChartValue.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/visual/KTBaseVisualObject.h"

class CDC;
class CKTBaseChartImpl;
class CKTChartLegendCell;
class CKTChartLegendVisualObject;
struct DAVIChartLegendCellFormat;
class CKTChartDiagram3D;
class CKTSurfaceChart3DImpl;
class CKTChartSurfaceSeries;
class CKTGraphicsManager;
struct CKTEllipse;
class CKTGeometry;
class CKTStrokeStyle;
class CKTTextFormat;
class CKTPointsArray;
struct DAVIChartStrokeFormat;
class CKTChartSeries;
class CKTChartDataPoint;
struct DAVIChartFormatSeries;
struct DAVIChartFormatDataLabel;

// Registered by name at start-up; sent to the owner of the host window.
extern UINT VIVI_ON_CHART_AFTER_BEGIN_3DDRAW;
extern UINT VIVI_ON_CHART_AFTER_DRAW;
extern UINT VIVI_ON_CHART_AFTER_RECALC_LAYOUT;
extern UINT VIVI_ON_CHART_AXIS_SCROLLED;
extern UINT VIVI_ON_CHART_AXIS_ZOOMED;
extern UINT VIVI_ON_CHART_BEFORE_END_3DDRAW;
extern UINT VIVI_ON_CHART_MOUSE_DOWN;
extern UINT VIVI_ON_CHART_MOUSE_TRACK;
extern UINT VIVI_ON_CHART_MOUSE_UP;
extern UINT VIVI_ON_CHART_LEGEND_AFTER_DRAW;
extern UINT VIVI_ON_CHART_LEGEND_CONTENT_CREATED;
extern UINT VIVI_ON_CHART_LEGEND_MOUSE_DOWN;
extern UINT VIVI_ON_CHART_LEGEND_MOUSE_UP;

class CKTChartVisualObject : public CKTBaseVisualObject {
    DECLARE_DYNCREATE(CKTChartVisualObject)

public:
    static constexpr int kStandardAxisCount = 11;  // ids 0-10; 5 stays empty
    static constexpr int kFirstCustomAxisId = 11;
    // Axis ids beyond this are refused, not grown into.
    static constexpr int kMaxAxisId = 1024;

    CKTChartVisualObject();
    ~CKTChartVisualObject() override;

    // The live charts, oldest first.
    static const CList<CKTChartVisualObject*, CKTChartVisualObject*>& GetChartList();

    // Series store.
    CKTChartSeries* GetSeries(int index, BOOL create = FALSE);
    int GetSeriesCount(BOOL includeEmpty = FALSE) const;
    // The series holding this point object and the point's index there;
    // null (index -1) when no series of the chart holds it.
    CKTChartSeries* FindSeriesOfDataPoint(const CKTChartDataPoint* point, int* pointIndex) const;
    // The series of a slot, never creating one; null for an empty slot.
    CKTChartSeries* SeriesAt(int index) const;
    virtual int AddSeries(CKTChartSeries* series, int index = -1);
    // -1 deletes every series; afterwards the axes forget their computed
    // scale and keep their settings.
    virtual void RemoveSeries(int index, BOOL removeSlot = FALSE);
    // Empties the computed curves of the series' trend formulas so that the
    // next layout computes them again; a dirty chart does this before it lays
    // out.
    virtual void ClearSeriesCache();
    // Custom objects and effects drawn with the chart; the chart owns them.
    void AddChartObject(CKTChartObject* object);
    void AddChartEffect(CKTChartBaseEffect* effect);
    void RemoveAllChartObjects();
    void RemoveAllEffects();
    const CList<CKTChartObject*, CKTChartObject*>& GetChartObjects() const { return m_lstChartObjects; }
    const CList<CKTChartBaseEffect*, CKTChartBaseEffect*>& GetChartEffects() const { return m_lstChartEffects; }
    int FindSeriesIndex(const CKTChartSeries* series, BOOL visibleOnly = FALSE) const;
    // Puts a series into a slot in place of the one there, which the
    // caller deletes.
    void ReplaceSeriesAt(int index, CKTChartSeries* series);
    virtual CKTChartSeries* CreateSeries(int category, int type);
    // The whole chart to another category and type; nothing when unchanged
    // or when a series refuses the category.
    void SetChartType(int category, int type, BOOL redraw = TRUE, BOOL resetZoom = TRUE);

    // ---- custom colour sets over the theme (the visual states) ----
    virtual BOOL SetCurrentState(int index, BOOL redraw = TRUE);
    virtual int AddState(int index);
    virtual BOOL RemoveState(int index);
    virtual void SaveCurrentState();
    virtual void SetStateCount(int count);
    int GetStateCount() const { return static_cast<int>(m_arCustomThemes.GetSize()); }
    // The base object's colour-theme operations (a container's themes) act
    // on the custom colour sets.
    BOOL SelectColorTheme(int index, BOOL redraw = FALSE) override { return SetCurrentState(index, redraw); }
    int AddColorTheme(int baseTheme) override { return AddState(baseTheme); }
    BOOL RemoveColorTheme(int index) override { return RemoveState(index); }
    void UpdateColorTheme() override { SaveCurrentState(); }
    void SetColorThemeCount(int count) override { SetStateCount(count); }
    virtual void ReloadColorTheme();
    // Every series takes its colours from the theme again.
    void RefreshSeries();
    // A theme that follows the look derives its colours again.
    void OnChangeVisualManager() override;

    // ---- scale ----
    void OnDpiChanged(UINT dpi) override;
    void OnScaleRatioChanged(const CKTSize& oldRatio) override;
    // Stores the new DPI in a chart or legend and multiplies its scale ratio
    // by new / old DPI (its formats keep their unscaled lengths).
    static void ScaleForDpiChange(CKTBaseVisualObject& object, int oldDpi, UINT newDpi);

    // ---- small services ----
    virtual BOOL ShowAxis(int axisID, BOOL visible, BOOL alwaysVisible = FALSE);
    // Axes between upright and lying (in 3-D only the Y, X and depth axes).
    virtual void SwapAxesDirection(BOOL updateSeries = TRUE);
    // A point's values (0 Y, 1 X, 2 Z) on the series' axes; empty is set
    // when a missing Y is skipped.
    CKTPoint ValueToScreenPoint(const std::vector<CKTChartValue>& values, int pointIndex, BOOL& empty,
                                const CKTChartSeries* series) const;
    // The depth-axis value of a series' points that carry no Z: one more
    // than the series' place, or than its stored row when it is stacked in
    // a chart whose series do not share one row.
    double DepthRowOf(const CKTChartSeries* series) const;
    // Hook: a derived chart returns TRUE to make its values an axis' data range.
    virtual BOOL OnGetMinMaxValues(CKTChartAxis* axis, double& minimum, double& maximum);
    // Hooks: a derived chart returns TRUE to name an axis label itself, or
    // to give the size of an axis' largest label.
    virtual BOOL OnGetDisplayedLabel(const CKTChartAxis* axis, double value, CString& text);
    virtual BOOL OnCalcMaxLabelSize(CKTChartAxis* axis, CKTSize& size);

    // Axis store.
    virtual CKTChartAxis* GetChartAxis(int axisID) const;
    virtual CKTChartAxis* GetPrimaryAxis(BOOL horizontal) const;
    virtual CKTChartAxis* GetSecondaryAxis(BOOL horizontal) const;
    // Stores an axis under its id (a free custom id when it has none);
    // -1 for null, for an id that holds another axis and for an id beyond
    // the cap: the refused axis stays the caller's.
    int AddAxis(CKTChartAxis* axis);
    int GetNextFreeAxisId() const;
    // Every axis back to its unconfigured scale.
    void ResetAxes();

    // Category predicates.
    static BOOL IsCategory3D(int category);
    BOOL IsChart3D() const { return IsCategory3D(m_Category); }
    BOOL IsPlotAreaDrawn() const;
    BOOL IsLegendHorizontal() const;

    // The format's fill and outline, each replaced by the theme's pair for
    // the element kind (0 chart, 1 plot, 2 title, 3 legend, 4 selection,
    // 5 axis name, 6 axis labels; 7 the format's own) when empty.
    BOOL GetElementBrushes(const DAVIChartFormatArea& format, int kind, CKTBrush& fill, CKTBrush& line) const;
    virtual COLORREF GetThemeColorRef(const CObject* requester, int kind) const;

    // The 3-D diagram, made with the chart and deleted with it when owned.
    virtual CKTChartDiagram3D* GetDiagram3D() const { return m_pDiagram3D; }
    // Whether all series of a 3-D chart share one depth row (always in 2-D).
    BOOL IsOneDepthRow() const;
    // Numbers the shown series' depth rows in slot order: a series stacked
    // with an earlier one on the same depth axis takes its row, every other
    // series the next row.
    void AssignDepthRows();
    // The cube's depth: the value times the number of drawn series unless
    // they share one depth row.
    void SetDiagramThickness(double thickness);
    virtual void DeleteDiagram3D();

    // Axis lines, ticks and grid lines go through the diagram's engine (the
    // paint's graphics manager attached to it) with the format's brush, or
    // the theme's axis-line or grid brush when it is empty; nothing without
    // a graphics manager or engine.
    virtual void OnDrawGridLine(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to,
                                const CKTChartAxis* axis, double value, const DAVIChartStrokeFormat& format,
                                BOOL major);
    virtual void OnDrawTickMark(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to,
                                const DAVIChartStrokeFormat& format, double value, BOOL major);

    // The axis line: the format's brush or the theme's, through the engine.
    void DrawAxisLineThroughEngine(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to,
                                   const DAVIChartStrokeFormat& format, const CKTBrush& themeBrush) const;
    // One axis label in its rectangle with the labels' text format and
    // brush (the theme's label text colour when empty).
    virtual void OnDrawAxisLabel(CKTGraphicsManager* gm, double value, const CString& text,
                                 const CKTChartAxis* axis, const CKTRect& rect, const CKTRect& labelsRect,
                                 const CKTRect& rectClip);
    // A grid circle of a polar radial axis, with the format's brush or the theme's.
    virtual void OnDrawGridEllipse(CKTGraphicsManager* gm, const CKTPoint& centre, double radius,
                                   const CKTChartAxis* axis, double value, const DAVIChartStrokeFormat& format,
                                   BOOL major);
    // The band of a scale break: filled, with its two edges across the axis
    // in the outline brush (style 0 draws nothing).
    virtual void OnDrawAxisScaleBreak(CKTGraphicsManager* gm, const CKTRect& band, int style, const CKTBrush& fill,
                                      const CKTBrush& outline, double width, const CKTStrokeStyle* strokeStyle,
                                      double valueBefore, double valueAfter, const CKTChartAxis* axis,
                                      const CKTRect& rectClip);
    // One interlaced band.
    virtual void OnFillAxisBand(CKTGraphicsManager* gm, const CKTRect& rect, const CKTBrush& brush);
    // A band on a 3-D wall, through the diagram's engine (the manager without one).
    virtual void OnFillAxisBandPolygon(CKTGraphicsManager* gm, const CKTPointsArray& polygon, const CKTBrush& brush);

    // Layout hooks. GetChartAreaRect copies the chart area and answers
    // FALSE; OnCalcAxisNameRect copies the axis' name rectangle and answers
    // FALSE; a derived chart answers TRUE with a rectangle of its own.
    virtual BOOL GetChartAreaRect(CKTRect& rect) const;
    virtual BOOL OnCalcAxisNameRect(const CKTChartAxis* axis, CKTRect& rect, const CKTRect& rectArea) const;
    // The room the axis name needs; nothing for a hidden name, in
    // thumbnail mode, or for a horizontal axis while a data table shows.
    virtual CKTSize OnCalcAxisNameSize(CDC* dc, const CKTChartAxis* axis) const;
    // The widest of the largest label sizes of the primary Y, primary X and
    // depth axes (a later axis wins a tie; a negative Y width counts as none).
    virtual CKTSize GetMaxAxisLabelSize() const;

    // The layout pass: title, legend, data table, chart and plot area,
    // and every axis' scale and geometry. Nothing without a graphics manager.
    virtual void RecalcLayout(CKTGraphicsManager* gm);
    virtual CKTSize CalcTitleSize(CKTGraphicsManager* gm);
    // The built-in legend's size; stores each entry's key and text rectangles
    // (relative to the legend's content) on the series or its points.
    virtual CKTSize CalcLegendSize(CKTGraphicsManager* gm);
    virtual BOOL CalcDataTableSize(CKTGraphicsManager* gm, double& headerWidth, double& totalHeight,
                                   double& rowHeight, double& keyWidth);
    BOOL CanShowDataTable() const;
    // Whether a visible series is drawn on axes.
    virtual BOOL UsesAxes() const;
    BOOL IsStackedBarCluster() const;
    BOOL IsLegendOrderReversed() const;
    // The surface series whose levels the legend lists instead of the
    // series: the first visible one of a surface chart while the option
    // is on; null otherwise.
    CKTChartSurfaceSeries* GetLevelLegendSeries() const;
    // Spacings, raw or scaled; thumbnail mode drops the paddings, the legend
    // spacing and (unless kept) the title spacing.
    CKTRect GetPlotAreaPadding(BOOL scaled) const;
    CKTSize GetTitleSpacing(BOOL scaled) const;
    CKTSize GetLegendSpacing(BOOL scaled) const;
    CKTSize GetLegendEntrySpacing(BOOL scaled) const;
    CKTSize GetDataTableSpacing(BOOL scaled) const;
    BOOL IsTitleHiddenByThumbnail() const { return m_bThumbnailMode && (m_nThumbnailFlags & kThumbnailKeepTitle) == 0; }
    // Layout hooks: each copies the computed rectangle and answers FALSE; a
    // derived chart answers TRUE with a rectangle of its own.
    virtual BOOL GetCustomLegendRect(CKTRect& rect) const;
    virtual BOOL GetCustomTitleRect(CKTRect& rect) const;
    // After the layout: tells the owner.
    virtual void OnAfterRecalcLayout();

    // Measuring services.
    virtual CKTSize OnCalcTextSize(CKTGraphicsManager* gm, const CString& text, const CKTTextFormat& format,
                                   double maxWidth) const;
    virtual CKTSize OnCalcAxisLabelSize(CKTGraphicsManager* gm, const CKTChartAxis* axis, const CString& text,
                                        const DAVIChartFormatLabel& format) const;
    virtual CKTSize GetLegendKeySize(const CKTChartSeries* series, int pointIndex) const;
    virtual CKTSize GetLegendKeySizeForPoint(int pointIndex, const CKTChartSeries* series) const;
    // A data label's text size, within the format's width limit when it wraps.
    virtual CKTSize OnCalcDataLabelSize(CKTGraphicsManager* gm, const CString& text,
                                        const DAVIChartFormatDataLabel& format) const;
    // Texts a derived chart words itself (TRUE: text was produced); the
    // series words them otherwise.
    virtual BOOL OnGetDataLabelText(const CKTChartSeries*, int, DWORD, CString&) const { return FALSE; }
    virtual BOOL OnGetLegendTableText(const CKTChartSeries*, int, CString&) const { return FALSE; }
    virtual BOOL OnGetTooltipTitle(const CKTChartSeries*, int, CString&) const { return FALSE; }
    virtual BOOL OnGetTooltipText(const CKTChartSeries*, int, const CString&, const CString&, CString&) const
    {
        return FALSE;
    }
    // A data label's size a derived chart decides (TRUE: size set).
    virtual BOOL OnGetDataLabelSize(CKTGraphicsManager*, const CKTChartSeries*, int, const CString&, CKTSize&) const
    {
        return FALSE;
    }
    // The size of a legend a derived chart draws itself: none here.
    virtual CKTSize GetCustomLegendSize(CKTGraphicsManager* gm) const;
    // The width limit of a wrapping label: its maximum times its larger scale (0: none).
    static double GetLabelWrapWidth(const DAVIChartFormatLabel& format);
    virtual CKTSize GetLegendLabelSize(CKTGraphicsManager* gm, const CKTChartSeries* series, int pointIndex) const;
    // An axis label measured with the graphics manager of the running
    // layout; nothing outside a layout.
    CKTSize MeasureAxisLabel(const CKTChartAxis* axis, const CString& text) const;

    // The series layout: every visible series' renderer lays it out in the
    // plot rectangle, then the data labels are arranged. TRUE when, in a
    // 3-D chart, the renderers changed the diagram's thickness.
    virtual BOOL RecalcSeriesLayout(CKTGraphicsManager* gm, BOOL full);
    // Smart data labels: each label where it covers no marker, bar or
    // other label, searching angles and distances.
    void ArrangeDataLabels(CKTGraphicsManager* gm);
    // The integer rectangle of a label of the size placed at the angle
    // (degrees, 0 up, 90 right) and distance from the point; in side mode
    // left of the point below 1 degree, else right of it.
    static void CalcLabelRectAt(CRect& rect, const CKTPoint& point, const CKTSize& size, double angle,
                                double distance, BOOL sideMode);
    // Numbers the bar and box-plot series into clusters per X axis (stacked
    // series by stack group).
    void AssignBarClusterIndexes();

    // The drawing pass: with bit 1 of the flags the chart lays itself out
    // when dirty and paints its layers; bit 2 only tells the owner. Nothing
    // is drawn without a 3-D diagram or engine.
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& rectClip, DWORD flags) override;
    // Thumbnail mode: small fonts, no legend, data table, selection,
    // data labels or shadows; the flags keep some parts.
    void SetThumbnailMode(BOOL set, DWORD flags);
    // The layers, in drawing order.
    virtual void OnDrawChartArea(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void OnDrawPlotArea(CKTGraphicsManager* gm, const CKTRect& rectChartArea);
    virtual void OnDrawSelection(CKTGraphicsManager* gm);
    virtual void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectChartArea, const CKTRect& rectPlot);
    virtual void OnDrawInterlacedFill(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void OnDrawGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void OnDrawAxisPaneOutline(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void OnDrawAxes(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void OnDrawScaleBreaks(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void OnDrawAxisLabels(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void OnDrawAxisName(CKTGraphicsManager* gm, const CKTChartAxis* axis);
    virtual void OnDrawSeries(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void OnDrawErrorBars(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void OnDrawSeriesMarkers(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void OnDrawSeriesDataLabels(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void OnDrawEffects(CKTGraphicsManager* gm);
    virtual void OnDrawChartObjects(CKTGraphicsManager* gm, BOOL foreground);
    // The title of one series (percent kinds): its text alone, no box.
    virtual void OnDrawSeriesTitle(CKTGraphicsManager* gm, const CString& text, const CKTRect& rect,
                                   const DAVIChartFormatLabel& format);
    virtual void OnDrawChartTitle(CKTGraphicsManager* gm, const CString& title, const CKTRect& rect,
                                  const DAVIChartFormatLabel& format);
    virtual void OnDrawLegend(CKTGraphicsManager* gm, const CKTRect& rect, const DAVIChartFormatArea& format);
    // The entries of a surface chart's levels, placed by the legend layout.
    void DrawLevelLegend(CKTGraphicsManager* gm, const CRect& rectContent, CKTChartSurfaceSeries* levels);
    virtual void OnDrawLegendEntry(CKTGraphicsManager* gm, const CRect& rectContent, CKTChartSeries* series,
                                   CKTChartDataPoint* point, int pointIndex);
    virtual void OnDrawDataTable(CKTGraphicsManager* gm, const CKTRect& rect, double headerWidth);
    virtual void OnDrawDataTableSeriesName(CKTGraphicsManager* gm, const CKTRect& cell, CKTChartSeries* series,
                                           int row);
    virtual void OnDrawDataTableValue(CKTGraphicsManager* gm, const CKTRect& cell, CKTChartSeries* series,
                                      int pointIndex, int row);
    // Hooks right after the 3-D scene began and after the layers.
    virtual void OnAfterBeginDraw(CKTGraphicsManager*) {}
    virtual void OnAfterDrawStatic(CKTGraphicsManager*) {}
    int GetSeriesDrawPass() const { return m_nSeriesDrawPass; }

    // Painting services: a format's brushes (the theme's for the element
    // kind where the format has none), its scaled width and its style.
    virtual void DrawRectangleWithFormat(CKTGraphicsManager* gm, const CKTRect& rect, const DAVIChartFormatArea& format,
                                         int kind, BOOL noFill = FALSE, BOOL noOutline = FALSE);
    // Fill (an empty brush is still passed on; null: none), then the
    // outline unless the filled shape is a shadow.
    virtual void DrawGeometry(CKTGraphicsManager* gm, const CKTGeometry& geometry, const CKTBrush* fill,
                              const CKTBrush& outline, double width, const CKTStrokeStyle* style,
                              BOOL noFill = FALSE, BOOL noOutline = FALSE);
    virtual void DrawGeometryWithFormat(CKTGraphicsManager* gm, const CKTGeometry& geometry,
                                        const DAVIChartFormatArea& format, int kind, BOOL noFill = FALSE,
                                        BOOL noOutline = FALSE);
    virtual void DrawEllipseWithFormat(CKTGraphicsManager* gm, const CKTEllipse& ellipse,
                                       const DAVIChartFormatArea& format, int kind, BOOL noFill = FALSE,
                                       BOOL noOutline = FALSE);
    // A data point's shape in the series' colours for the point: kind 8
    // the marker's fill and outline, any other kind the area's; the theme's
    // where the format has none.
    virtual void DrawDataPointGeometry(CKTGraphicsManager* gm, const CKTGeometry& geometry, CKTChartSeries* series,
                                       int pointIndex, int kind, BOOL noFill = FALSE, BOOL noOutline = FALSE);
    virtual void DrawDataPointEllipse(CKTGraphicsManager* gm, const CKTEllipse& ellipse, CKTChartSeries* series,
                                      int pointIndex, int kind, BOOL noFill = FALSE, BOOL noOutline = FALSE);
    virtual void DrawDataPointRectangle(CKTGraphicsManager* gm, const CKTRect& rect, CKTChartSeries* series,
                                        int pointIndex, int kind, BOOL noFill = FALSE, BOOL noOutline = FALSE);
    // A shape in the series' colour record for a point (index -1: the
    // series): filled with its fill, which carries the series' gradient,
    // and outlined with its line; kind 8 takes the outline width and style
    // from the series line, any other kind from the area outline.
    void DrawLegendRect(CKTGraphicsManager* gm, const CKTRect& rect, CKTChartSeries* series, int pointIndex, int kind,
                        BOOL noFill = FALSE, BOOL noOutline = FALSE);
    void DrawSeriesGeometry(CKTGraphicsManager* gm, const CKTGeometry& geometry, CKTChartSeries* series,
                            int pointIndex, int kind, BOOL noFill = FALSE, BOOL noOutline = FALSE);
    // The drawing operations that take a point's format (markers, legend
    // keys, series lines) take a reference to the format the point itself
    // holds: an override that removes or reformats the point must not read
    // the format argument afterwards (copy what it needs first).
    // A series marker at a point: circle (0), square (2) or outline polygon
    // (1, 3-10) in the point's marker colours; unless noScale its outer
    // size is made even and, on GDI, its centre put on a pixel's centre.
    virtual void OnDrawMarker(CKTGraphicsManager* gm, const CKTPoint& point, const DAVIChartFormatMarker& format,
                              CKTChartSeries* series, int pointIndex, BOOL noScale);
    // The width (DPI-scaled in thumbnail mode) plus the extra, rounded to
    // an even pixel count; on GDI the point snaps to a pixel's centre and
    // the offset is half the width.
    void AlignLineWidth(const CKTGraphicsManager* gm, double width, const CKTPoint& point, double extra,
                        double& alignedWidth, double& offset, CKTPoint& alignedPoint) const;
    // An axis label in its box: the label format's box, the text inset by
    // the padding along the axis.
    virtual void OnDrawAxisLabelBox(CKTGraphicsManager* gm, const CString& text, const CKTChartAxis* axis,
                                    const CKTRect& rect);
    // An image of the legend or a series at a point, at its own size.
    virtual void DrawImage(CKTGraphicsManager* gm, const CKTImage& image, const CKTPoint& point);
    // Interlaced intervals: on the graphics manager, or through the 3-D engine.
    virtual void OnFillAxisInterval(CKTGraphicsManager* gm, const CKTRect& rect, const CKTBrush& brush);
    virtual void OnFillAxisInterval3D(CKTGraphicsManager* gm, const CKTGeometry& geometry, const CKTBrush& brush);
    // A solid outline of width 1 in the default style goes out as four lines.
    virtual void DrawRectangle(CKTGraphicsManager* gm, const CKTRect& rect, const CKTBrush& fill,
                               const CKTBrush& outline, double width, const CKTStrokeStyle* style,
                               BOOL noFill = FALSE, BOOL noOutline = FALSE);
    // The fill (alone for a shadow), then the outline; a filled ellipse
    // gets a second outline in its fill colour just inside the first, so no
    // seam shows between fill and edge.
    virtual void DrawEllipse(CKTGraphicsManager* gm, const CKTEllipse& ellipse, const CKTBrush& fill,
                             const CKTBrush& outline, double width, const CKTStrokeStyle* style,
                             BOOL noFill = FALSE, BOOL noOutline = FALSE);
    virtual void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rect, const DAVIChartFormatSeries& format,
                                 CKTChartSeries* series, int pointIndex);
    // The key of one data point: the chart finds the series that holds the
    // point object and its renderer draws that point's key. A point no
    // series holds (the reused point of optimized storage included) draws
    // nothing.
    virtual void OnDrawDataPointLegendKey(CKTGraphicsManager* gm, const CKTRect& rect,
                                          const CKTChartDataPoint* point);
    virtual void OnDrawLegendLabel(CKTGraphicsManager* gm, const CString& text, const CKTRect& rect,
                                   const DAVIChartFormatLabel& format);
    // A segment of a series line with the point's (or the series') line
    // brush, the theme's series line colour when that is empty; a width of
    // 1 or more is capped at 7 times the chart's larger scale, a thinner
    // one drawn 1 wide. Nothing while the series hides its line.
    // Whether a series of the format draws its line: the format's choice, else the chart's default.
    BOOL IsSeriesLineShown(const DAVIChartFormatSeries& format) const;
    // The format whose line a segment ending at the point takes: the
    // point's where the series colours by point, else the series'.
    const DAVIChartFormatSeries& GetSeriesLineFormat(const CKTChartSeries* series, int pointIndex) const;
    // The hit-test tolerance (width, height) in pixels; scaled: times the
    // chart's horizontal and vertical scale.
    void GetHitTolerance(CKTSize& size, BOOL scaled) const;
    void SetHitTolerance(const CKTSize& size) { m_szHitTolerance = size; }
    virtual void DrawLineWithFormat(CKTGraphicsManager* gm, const CKTPoint& from, const CKTPoint& to,
                                    CKTChartSeries* series, int pointIndex);
    // A point's data label: leader line (when the renderer placed one),
    // box, optional legend key and text, in the point's label colours or the
    // theme's. Nothing in thumbnail mode or for an empty point.
    virtual void OnDrawDataLabel(CKTGraphicsManager* gm, const CKTRect& rect, const CString& text,
                                 CKTChartSeries* series, int pointIndex);
    // The outline polygon of marker shapes 1 and 3-10 around the point
    // (radius 0: half the size); FALSE for other shapes.
    static BOOL CreateMarkerGeometry(const CKTPoint& centre, double size, double radius, int shape,
                                     CKTPointsArray& polygon);
    // A marker from a marker format: circle (0), square (2) or outline
    // polygon (1, 3-10); nothing for other shapes.
    virtual void DrawMarkerWithFormat(CKTGraphicsManager* gm, const CKTPoint& point,
                                      const DAVIChartFormatMarker& format);
    // Whether the point lies on the marker drawn at markerPoint: in the
    // circle, in the square (edges included) or in the outline polygon.
    // noScale: the marker is not aligned to the pixel grid (drawn as computed).
    BOOL HitTestMarker(const CKTPoint& point, const CKTPoint& markerPoint, const DAVIChartFormatMarker& format,
                       BOOL noScale) const;
    // Text in a rectangle with the format's text format and brush (the
    // theme brush when the format has none).
    void DrawLabelText(CKTGraphicsManager* gm, const CString& text, const CKTRect& rect,
                       const DAVIChartFormatLabel& format, const CKTBrush& themeBrush);

    // What lies under a point, by the rectangles of the last layout; FALSE
    // while the layout is not current.
    virtual BOOL HitTest(const CKTPoint& point, DAVIChartHitInfo* hit);
    virtual BOOL HitTestWithMask(const CKTPoint& point, DAVIChartHitInfo* hit, DWORD mask);

    // ---- notifications to the owner of the host window (its owner window,
    // else its parent; nothing without window handles) ----
    // The mouse form: unless keepHitInfo, the point is hit-tested into
    // m_hitInfo first; the button and point go into the record, whose address
    // is the lParam. TRUE when the owner answered non-zero.
    BOOL NotifyOwner(UINT message, int button, const CKTPoint& point, BOOL keepHitInfo = FALSE);
    // Axis messages, sent by an axis after it scrolled or zoomed.
    virtual LRESULT OnAxisScrolled(const CKTChartAxis* axis);
    virtual LRESULT OnAxisZoomed(const CKTChartAxis* axis);
    // The 3-D scene began or is about to end (gm may be null for the end).
    virtual LRESULT OnAfterBegin3DDraw(CKTGraphicsManager* gm);
    virtual LRESULT OnBeforeEnd3DDraw(CKTGraphicsManager* gm);
    // The window the chart's messages go to; null when there is none.
    HWND GetNotifyTarget() const;

    // ---- input (the host forwards it through the base's operations) ----
    BOOL OnMouseDown(int button, const CKTPoint& point) override;
    void OnMouseUp(int button, const CKTPoint& point) override;
    void OnMouseMove(const CKTPoint& point) override;
    void OnMouseLeave() override;
    BOOL OnMouseWheel(const CKTPoint& point, short delta) override;
    BOOL SetCursorForHit(const CKTPoint& point) override;
    BOOL OnGestureEventZoom(const CKTPoint& point, double factor) override;
    BOOL OnGestureEventPan(const CKTPoint& point, const CKTPoint& previous, CKTSize& overshoot) override;
    BOOL OnKeyboardDown(UINT key, UINT repeat, UINT flags) override;
    BOOL GetGestureConfig(CKTGestureConfig& config) override;
    // A drag of the chart's own (selection, pan, thumb, grip, border) is under way.
    BOOL IsCaptured() const override;

    // Zoom and scroll.
    virtual void Zoom(BOOL zoomOut);
    virtual void ZoomByStep(int steps, const CKTPoint& point);
    virtual void UnZoom(BOOL redraw = TRUE);
    void UnZoomAxes(BOOL recalc, BOOL onlyZoomed);
    // Pairs of values by axis id (the value's tag is the axis; none: the
    // default axis of the index when allowed).
    void ZoomToRanges(std::vector<CKTChartValue>& froms, std::vector<CKTChartValue>& tos, BOOL defaultAxes, BOOL recalc,
                      BOOL check);
    void ApplyAxisRanges(const std::vector<CKTChartValue>& values, BOOL minimum, BOOL noDefaultAxes, BOOL onlyZoomable);
    // The series recalculate their visible ranges after an axis range changed.
    virtual void OnAxisRangeChanged();
    void NormalizeAxesRanges();
    // The value of every laid-out axis at the point, by axis id (empty for
    // the others); with selection only axes the zoom rectangle crosses.
    // Rounding 0 exact, 1 down, 2 up to a whole major unit.
    void CollectAxisValues(const CKTPoint& point, int rounding, BOOL selection, BOOL firstCorner,
                           std::vector<CKTChartValue>& values) const;
    // 3-D only, for an axis that clamps to its fixed range.
    void ClampValueToAxis3D(const CKTChartAxis* axis, CKTChartValue& value) const;

    // The drags.
    void StartSelection(const CKTPoint& point);
    void UpdateSelection(const CKTPoint& point, BOOL redraw);
    void EndSelection(const CKTPoint& point);
    void StartPan(const CKTPoint& point);
    virtual BOOL StartResizeAxes(int axisID, int edge, const CKTPoint& point);
    virtual void EndResizeAxes(BOOL cancel);
    virtual BOOL OnResizeAxes(const CKTPoint& point);
    virtual BOOL StartThumbTrack(int axisID);
    virtual void EndThumbTrack();
    virtual BOOL StartScrollBarResize(int axisID, int edge, const CKTPoint& point, double offset);
    virtual void EndScrollBarResize();
    // A rotation drag of the 3-D diagram offered to the series first: the
    // first visible series that turns itself wins.
    virtual BOOL OnRotateDiagram3D(DWORD flags, const CKTPoint& last, const CKTPoint& start, const CKTPoint& point);

    // Bindings the program sets; a step or factor below 1 is refused.
    BOOL SetZoomStep(int step);
    int GetZoomStep() const { return m_nZoomStep; }
    BOOL SetZoomFactor3D(int factor);
    int GetZoomFactor3D() const { return m_nZoomFactor3D; }

    // Small queries.
    int GetVisibleSeriesCount(CRuntimeClass* rendererClass = nullptr) const;
    CKTBaseChartImpl* GetFirstSeriesRenderer() const;
    CKTSurfaceChart3DImpl* GetSurfaceRenderer() const;

    // ---- stand-alone legends that show this chart ----
    // Appends the legend once (the legend's relating operation calls this).
    void AttachLegend(CKTChartLegendVisualObject* legend);
    // Drops the legend; when the chart still held it, the legend drops the chart too.
    void DetachLegend(CKTChartLegendVisualObject* legend, BOOL redraw = TRUE);
    // Every related legend rebuilds its content; a legend whose first chart
    // this is takes its colours again and redraws.
    void RefreshLegends();
    int GetRelatedLegendCount() const { return static_cast<int>(m_lstRelatedLegends.size()); }

    // Cell forms of the legend services: a key's size and the key through the
    // series' renderer, a text's size and the text with the cell's format.
    virtual CKTSize GetLegendKeySizeForPoint(const DAVIChartLegendCellFormat& format,
                                             const CKTChartSeries* series) const;
    virtual CKTSize OnCalcDataLabelSize(CKTGraphicsManager* gm, const CString& text,
                                        const DAVIChartLegendCellFormat& format) const;
    virtual void OnDrawDataPointLegendKey(CKTGraphicsManager* gm, const CKTRect& rect, const CKTChartLegendCell& cell);
    virtual void OnDrawLegendCellText(CKTGraphicsManager* gm, const CString& text, const CKTRect& rect,
                                      const CKTChartLegendCell& cell);

    // ---- tooltips and accessibility ----
    BOOL GetToolTip(const CKTPoint& point, CString& text, CString& description) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;

    // Thumbnail flags: parts kept in thumbnail mode.
    static constexpr DWORD kThumbnailKeepMarkers = 0x01;
    static constexpr DWORD kThumbnailKeepAxisNames = 0x02;
    static constexpr DWORD kThumbnailKeepTitle = 0x04;
    static constexpr DWORD kThumbnailKeepSeriesTitles = 0x08;
    static constexpr DWORD kThumbnailKeepObjects = 0x10;
    static constexpr DWORD kThumbnailHideAxisLabels = 0x20;
    BOOL m_bThumbnailMode = 0;
    CKTSize m_szHitTolerance{3.0, 3.0};  // unscaled pixels
    DWORD m_nThumbnailFlags = 0;
    double m_dblThumbnailFontScale = 0.0;
    BOOL m_bAntialiasing = 1;
    // The static layers drawn once into an image and reused until the
    // chart changes.
    BOOL m_bImageCache = 0;
    CKTImage m_ImageCache;
    BOOL m_bSmartLabels = 1;
    int m_nSmartLabelsAngleRange = 360;
    int m_nSmartLabelsMaxDistancePercent = 300;
    BOOL m_bSmartLabelsRotate = 1;
    BOOL m_bSmartLabelsIncreaseDistance = 1;
    CKTPoint m_ptScrollOffset;  // the host's scroll position
    double m_dblDataTableHeaderWidth = 0.0;
    double m_dblDataTableRowHeight = 0.0;
    double m_dblDataTableKeyWidth = 0.0;
    // ---- interaction: what the mouse, wheel and gestures may do ----
    BOOL m_bEnableSelection = 0;  // the selection button starts a rectangle without its key
    BOOL m_bEnableZoom = 0;
    BOOL m_bEnableClickZoom = 0;  // a press starts no rectangle or pan unless the click-zoom-in key is 0
    BOOL m_bEnableScroll = 0;     // scroll bars, panning and the wheel
    BOOL m_bEnablePan = 0;
    CKTPoint m_ptSelStart;
    CKTPoint m_ptSelEnd;
    BOOL m_bSelecting = 0;
    CKTPoint m_ptPanLast;
    CKTPoint m_ptPanStart;
    BOOL m_bPanning = 0;
    BOOL m_bThumbTracking = 0;
    CKTChartAxis* m_pThumbAxis = nullptr;  // not owned
    // An end of this axis' scroll thumb is being dragged.
    BOOL m_bScrollBarResizing = 0;
    CKTChartAxis* m_pScrollBarAxis = nullptr;  // not owned
    CKTPoint m_ptScrollBarAnchor;
    int m_nScrollBarEdge = 0;  // 1 the start grip
    double m_dblScrollBarOffset = 0.0;
    // Buttons 0 left, 1 right, 2 middle; virtual keys, 0 for none needed;
    // -1 never matches.
    int m_nSelectionButton = -1;
    int m_nSelectionKey = -1;
    int m_nZoomButton = -1;
    int m_nZoomInKey = -1;
    int m_nZoomOutKey = -1;
    int m_nClickZoomInButton = -1;
    int m_nClickZoomOutButton = -1;
    int m_nClickZoomInKey = -1;
    int m_nClickZoomOutKey = -1;
    int m_nPanButton = -1;
    int m_nPanKey = -1;
    int m_nWheelMode = 0;  // 0 nothing, 1 zoom, 2 scroll
    int m_nWheelScrollKey = -1;  // turns wheel scrolling to the vertical axes
    BOOL m_bClipSeriesToAxes = 1;
    DWORD m_dwHitTestMask = 0;  // non-zero: mouse moves over these hits notify the owner
    DAVIChartHitInfo m_hitInfo;  // the last notified hit
    BOOL m_bRecalcRangesOnAxisChange = 1;
    // Split axes may be resized by dragging the gap between them.
    BOOL m_bEnableResizeAxes = 0;
    BOOL m_bResizingAxes = 0;
    CKTChartAxis* m_pResizeAxis = nullptr;           // not owned
    CKTChartAxis* m_pResizeAxisNeighbour = nullptr;  // not owned
    BOOL m_bResizeTopEdge = 0;
    CKTPoint m_ptResizeLast;
    BOOL m_bShowTitle = 1;
    BOOL m_bTitleOverlapsChart = 0;
    int m_legendPosition = 4;
    BOOL m_bLegendOverlapsChart = 0;
    BOOL m_bDrawLegendArea = 1;
    BOOL m_bShowDataTable = 0;
    BOOL m_bLayoutTwoPasses = 0;
    CKTChartTheme m_Theme;
    double m_dblThemeOpacity = 1.0;
    BOOL m_bDisableGradientFill = 0;  // series fills take no gradient
    int m_Category = 1;
    int m_Type = 1;
    CKTRect m_rectPlotAreaPadding{8.0, 8.0, 4.0, 4.0};
    CKTSize m_szTitleSpacing{5.0, 5.0};
    CKTSize m_szLegendSpacing{6.0, 6.0};
    CKTSize m_szLegendEntrySpacing{6.0, 4.0};
    CKTSize m_szDataTableSpacing{4.0, 4.0};
    int m_legendReverseOrder = 0;
    BOOL m_bLimitLegendSize = 0;
    // A surface chart's legend lists the levels of its first surface series.
    BOOL m_bSurfaceLevelLegend = 1;
    DAVIChartFormatArea m_chartAreaFormat;
    DAVIChartFormatArea m_plotAreaFormat;
    BOOL m_bForcePlotArea = 0;
    DAVIChartFormatArea m_legendAreaFormat;
    DAVIChartFormatDataTable m_dataTableFormat;
    DAVIChartFormatLabel m_titleFormat;
    DAVIChartFormatSelection m_selectionFormat;
    DAVIChartDataLabelOptions m_dataLabelOptions;
    DAVIChartMarkerOptions m_markerOptions;
    BOOL m_bSeriesLineDefault = 1;
    CKTRect m_rectChartArea;
    CKTRect m_rectPlotArea;
    CKTRect m_rectLegend;
    CKTRect m_rectDataTable;
    CKTRect m_rectTitle;
    CString m_strChartTitle;
    BOOL m_bLegendShowsPoints = 1;
    int m_nNextColorIndex = 0;
    CArray<CKTChartThemeColors*, CKTChartThemeColors*> m_arCustomThemes;  // owned
    CList<CKTChartObject*, CKTChartObject*> m_lstChartObjects{10};          // owned
    CList<CKTChartBaseEffect*, CKTChartBaseEffect*> m_lstChartEffects{10};  // owned
    DWORD m_dwTooltipHitMask = 0x18204;
    // Colour indexes in slot order: a series colouring each point gives
    // each point its own, a series with its own title (pie-like) starts the
    // count again. Redraws when asked; answers the slot count.
    virtual int UpdateSeriesColorIndexes(BOOL redraw = TRUE);
    // The brushes and line of a data point's shape (kind as for
    // DrawDataPointGeometry); FALSE when the theme gives none.
    struct DataPointLook {
        const CKTBrush* fill = nullptr;
        const CKTBrush* line = nullptr;
        double width = 1.0;
        const CKTStrokeStyle* style = nullptr;
    };
    BOOL GetDataPointLook(CKTChartSeries* series, int pointIndex, int kind, DataPointLook& look);

protected:

    void CreateStandardAxes();
    // VIVI_ON_CHART_AFTER_DRAW with the flags left after the cache in the high word.
    void NotifyAfterDraw(CKTGraphicsManager* gm, DWORD remainingFlags);
    // Input steps.
    BOOL HandleScrollBarPress(const CKTPoint& point);
    BOOL StartPressDrag(int button, const CKTPoint& point);
    void PanAxes(const CKTPoint& point);
    void ContinueCapturedDrag(const CKTPoint& point);
    void UnZoomStockAxes();
    void ClickZoom(int button, const CKTPoint& point, BOOL thumbWasTracked);
    void ZoomSelection3D(BOOL zoomOut);
    // Drops the cached static picture (the selection is drawn in it) and redraws.
    void RedrawSelection();
    BOOL HostHasCapture() const;

    CArray<CKTChartAxis*, CKTChartAxis*> m_arAxes;  // owned, by id; slots may be null
    std::vector<CKTChartLegendVisualObject*> m_lstRelatedLegends;  // not owned
    // The related legends rebuild their content (the series changed).
    void InvalidateLegends();
    int m_nZoomStep = 2;      // steps per click or notch; widening of a zoom out
    int m_nZoomFactor3D = 2;  // 3-D zoom per rectangle; divisor of 3-D wheel steps
    double m_dblResizeSaved[4] = {0.0, 0.0, 0.0, 0.0};  // start and end percent of the axis, then the neighbour's
    CKTChartDiagram3D* m_pDiagram3D = nullptr;
    BOOL m_bOwnsDiagram3D = 1;
    CKTGraphicsManager* m_pLayoutGM = nullptr;  // while laying out and drawing axis labels
    int m_nSeriesDrawPass = 0;  // 1 or 2 inside the series passes
    CKTTextFormat m_textFormatDefault;  // data-table values too wide for their cells
    float m_fSavedTitleFontSize = 0.0f;  // while in thumbnail mode
    BOOL m_bImageCacheValid = 0;  // the cache holds the last static layers

private:
    // Steps of the layout pass.
    void LayoutTitle(CKTGraphicsManager* gm, const CKTRect& inner, BOOL& titleShown);
    void LayoutDataTable(CKTGraphicsManager* gm, const CKTRect& inner);
    void LayoutChartArea(const CKTRect& inner, BOOL titleShown, BOOL legendFromHook, const CKTSize& legendSize);
    void LayoutLegend(const CKTRect& inner, BOOL titleShown, const CKTSize& legendSize);
    void LayoutAxes(CKTGraphicsManager* gm, const CKTRect& inner, BOOL rangesDone);
    void LayoutTernaryAxes(CDC* dc);
    void LayoutPlotArea(CDC* dc);
    void PlotAreaPass(CDC* dc);
    void ShrinkPlotForLabels(int horizontalId);
    // The parts of an axis with scale breaks: units, label sizes, units again.
    void RecalcScaleParts(CKTChartAxis* axis, CDC* dc);
    BOOL IsBuiltInLegendShown() const;
    // The series that the legend lists, in legend order.
    std::vector<CKTChartSeries*> LegendSeries() const;
    BOOL HitTestLegend(const CKTPoint& point, DAVIChartHitInfo* hit) const;
    BOOL HitTestDataTable(const CKTPoint& point, DAVIChartHitInfo* hit) const;
    BOOL HitTestSeries(const CKTPoint& point, DAVIChartHitInfo* hit, DWORD mask) const;
    BOOL HitTestPlotArea(const CKTPoint& point, DAVIChartHitInfo* hit) const;
    BOOL IsSeriesInPass(const CKTChartSeries* series) const;
    // Whether the renderer of a 3-D chart's series orders them in depth.
    BOOL IsSeriesDrawnInDepth() const;
    BOOL IsAnySeriesAnimating() const;
    // The plot rectangle of the series' axes (of its Y axis when that was split off).
    CKTRect GetSeriesAxesRect(const CKTChartSeries* series) const;
    BOOL IsOnSplitAxis(const CKTChartSeries* series) const;
    void DrawDiagram3D(CKTGraphicsManager* gm);
    // The static layers; FALSE when there was no diagram or engine.
    BOOL DrawStaticLayers(CKTGraphicsManager* gm);
    void DrawSeriesWith(CKTGraphicsManager* gm, const CKTRect& rectPlot, BOOL errorBars);
    // Switches the manager's shadow mode on for a series that casts one
    // (also in 3-D when allowed); FALSE when it casts none here.
    BOOL BeginSeriesShadow(CKTGraphicsManager* gm, const CKTChartSeries* series, BOOL in3D) const;
    void PlaceDataLabel(CKTGraphicsManager* gm, CKTChartSeries* series, int index, BOOL sideMode,
                        std::vector<CRect>& obstacles);
};
