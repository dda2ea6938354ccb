// A chart series: its data points, its axes, its look and its colour index.
// It owns its data, held in one of two storages: point objects (one
// CKTChartDataPoint per index, an index may hold null), or optimized arrays
// of numbers (components 0, 1 and 3) with the per-point rectangles in maps
// by index. The series keeps the value ranges it gives its axes per
// component and computes the screen points of its points for each grouping
// (1 simple, 2 stacked, 3 stacked 100 %, 4 range).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/mfc/Array.h"
#include "toolkit/charts/DAVIChartFormatSeries.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/visual/KTVisualDataObject.h"

class CKTBaseChartImpl;
class CKTChartAxis;
class CKTChartBaseFormula;
class CKTChartErrorBarsSeries;
class CKTChartShape3D;
struct DAVISeriesColors;
class CKTChartVisualObject;
struct DAVIChartHitInfo;

class CKTChartSeries : public CKTVisualDataObject {
    DECLARE_DYNCREATE(CKTChartSeries)

public:
    // Points beyond this count are refused.
    static constexpr int kMaxDataPoints = 50000000;
    // Why the data changed (OnDataChanged).
    enum DataChange { kPointsAdded = 0, kPointsRemoved = 1, kPointsMoved = 2, kTypeChanged = 3 };

    CKTChartSeries();
    // Grouping 0 takes the chart's default grouping.
    CKTChartSeries(CKTChartVisualObject* chart, int category, int type);
    ~CKTChartSeries() override;

    // ---- Points (any storage) ----
    virtual int GetDataPointCount() const;
    // The point at an index: null outside the points or where none is
    // stored. In optimized storage a point filled from the arrays that stays
    // valid only until the next call; the series itself never reads it.
    virtual CKTChartDataPoint* GetDataPointAt(int index) const;
    CKTChartDataPoint* GetDataPoint(int index) const { return GetDataPointAt(index); }
    virtual int FindDataPointIndex(const CKTChartDataPoint* point) const;
    // Adds a point (owned from now on): its index, or -1 with the point
    // deleted (null point, beyond the cap).
    virtual int AddDataPoint(CKTChartDataPoint* point);
    int AddDataPoint(double y, const DAVIChartFormatSeries* format = nullptr, DWORD_PTR userData = 0);
    int AddDataPoint(double y, double x, double size, const DAVIChartFormatSeries* format = nullptr,
                     DWORD_PTR userData = 0);
    int AddDataPoint(double y, double x, const DAVIChartFormatSeries* format, DWORD_PTR userData = 0);
    int AddDataPoint(const CString& category, double y, const DAVIChartFormatSeries* format = nullptr,
                     DWORD_PTR userData = 0);
    int AddDataPoint(const CKTChartDataPoint& point);
    virtual int AddEmptyDataPoint(double x, DWORD_PTR userData = 0, const DAVIChartFormatSeries* format = nullptr);
    virtual int AddEmptyDataPoint(DWORD_PTR userData = 0, const DAVIChartFormatSeries* format = nullptr);
    virtual int AddEmptyDataPoint(const CString& category, DWORD_PTR userData = 0,
                                  const DAVIChartFormatSeries* format = nullptr);
    // Bulk adds: point objects (no folding; recalc rebuilds the ranges), or
    // the optimized arrays (X and size cut or padded with zeros to the Y count).
    virtual void AddDataPoints(const std::vector<double>& y, const std::vector<double>* x = nullptr,
                               const std::vector<double>* size = nullptr, BOOL recalc = TRUE);
    virtual void AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x = nullptr,
                                        const std::vector<double>* size = nullptr, BOOL recalc = TRUE);
    std::vector<CKTChartValue> GetDataPointValues(int index) const;
    virtual CKTChartValue GetValue(int index, int component) const;
    virtual CKTChartValue GetDisplayValue(int index, int component) const;
    // Stores one value; FALSE outside the points, for a null entry and, in
    // optimized storage, for a component other than 0, 1 and 3.
    virtual BOOL SetValue(int index, const CKTChartValue& value, int component);
    // Removes a run; nothing for negative arguments or a run past the end.
    virtual void RemoveDataPoints(int first, int count, BOOL freeExtra = FALSE);
    virtual void RemoveAllDataPoints();
    // Moves a run to another place (overlapping runs as memmove does); the
    // points it covers are deleted, the vacated places hold null.
    virtual void MoveDataPoints(int first, int destination, int count);
    virtual void SetDataPointArraySize(int size);
    // Component 0, 1 or 3; the new length is size (plus the current one
    // when relative); negative lengths are refused.
    void SetOptimizedArraySize(int size, BOOL relative, int component);
    BOOL HasOptimizedStorage() const { return !m_arOptimizedY.empty(); }
    double GetEmptyValue() const { return m_dblEmptyValue; }
    int GetFirstValidIndex() const { return m_nFirstValidIndex; }
    // New copies of all points (a new default point where none is stored).
    void CopyDataPointsTo(CArray<CKTChartDataPoint*, CKTChartDataPoint*>& points) const;
    BOOL HasOwnValues(int component) const;
    virtual BOOL HasXValues() const;
    virtual BOOL HasZValues() const { return m_bHasZValues; }
    virtual void SetIgnoreEmptyValues(int mode, BOOL recalc = TRUE);
    int GetIgnoreEmptyValues() const { return m_nIgnoreEmptyValues; }
    // The fixed-size buffer of the newest points; sizes below 1 are refused.
    virtual BOOL EnableDataBuffer(BOOL enable, int size = 0, BOOL fillFirst = FALSE, BOOL prefill = FALSE,
                                  double prefillValue = 0.0);
    BOOL IsDataBufferEnabled() const { return m_bBufferEnabled; }
    int GetDataBufferSize() const { return m_nBufferSize; }
    virtual void UpdateAxesForDataBuffer();
    // The number of index slots the X axis shows of the buffer.
    int BufferSlotsShown(CKTChartAxis& x) const;
    // The X step between two buffer slots (the historical kind's own scale).
    virtual double GetTimeScale() const { return 1.0; }
    virtual void SetIndexMode(BOOL indexMode);
    virtual BOOL IsIndexMode() const { return m_bIndexMode; }
    double GetMinXDistance() const { return m_dblMinXDistance; }

    // Whether an index holds a point (point objects: a non-null entry).
    BOOL IsDataPointStored(int index) const;

    // ---- Formula ----
    // Takes ownership of the formula (the previous one is deleted) and
    // makes this series its parent.
    void SetFormula(CKTChartBaseFormula* formula);
    // The formula unless the series is virtual.
    CKTChartBaseFormula* GetFormula() const;
    CKTChartBaseFormula* GetAnyFormula() const { return m_pFormula; }
    // Virtual: the points are a curve y = f(x) (no point objects).
    BOOL IsVirtualSeries() const;
    BOOL IsTrendSeries() const;
    // The screen points of the curve a formula gives, else of the series.
    const CKTPointsArray& GetCurvePoints() const;
    // A series of the chart goes away: the formula stops reading it.
    void ForgetInputSeries(const CKTChartSeries* gone);
    // A hook for virtual series: TRUE when it supplies the value at x.
    virtual BOOL OnCalculateVirtualValue(double /*x*/, CKTChartValue& /*value*/, int64_t /*userValue*/) const
    {
        return FALSE;
    }

    // ---- Per-point geometry (renderers, labels, legend, hit tests) ----
    // Whether a point has no screen point to draw (missing, empty or not finite).
    virtual BOOL IsDataPointEmpty(int index) const;
    int GetScreenPointCount(int index) const;
    CKTPoint GetScreenPoint(int index, int screenIndex = 0) const;
    void SetScreenPoint(int index, int screenIndex, const CKTPoint& point);
    void ClearScreenPoints(int index);
    CKTRect GetDataPointRect(int index) const;
    BOOL SetDataPointRect(int index, const CKTRect& rect);
    CKTRect GetDataLabelRect(int index) const;
    BOOL SetDataLabelRect(int index, const CKTRect& rect);
    BOOL GetDataLabelConnector(int index, CKTPoint& start, CKTPoint& end, CKTPoint& anchor) const;
    BOOL SetDataLabelConnector(int index, const CKTPoint& start, const CKTPoint& end, const CKTPoint& anchor);
    BOOL SetDataPointTag(int tag, int index);
    int GetDataPointTag(int index) const;

    // ---- Value ranges and screen positions ----
    // The range of a component (0 value, 1 X, 2 Z, 3 size); empty when none.
    virtual CKTChartValue GetMinValue(int component) const;
    virtual CKTChartValue GetMaxValue(int component) const;
    // For logarithmic axes: the smallest and largest value above 0.
    CKTChartValue GetMinPositiveValue(int component) const;
    CKTChartValue GetMaxPositiveValue(int component) const;
    virtual void ResetMinMaxValues();
    void SetMinValue(const CKTChartValue& value, int component);
    void SetMaxValue(const CKTChartValue& value, int component);
    // Folds a value of a point into the ranges by grouping.
    virtual void UpdateMinMaxValue(const CKTChartValue& value, int component, int index);
    virtual void RecalcMinMaxValues();
    // Recomputes the visible data window after the X axis moved; the ranges
    // are folded over that window, so they are recomputed with it.
    virtual void RecalcVisibleRange() { RecalcMinMaxValues(); }
    virtual void RecalcScreenPositions(const CKTRect& rectPlot);
    // The screen point of a list of values through the series' axes;
    // failed is set when there is none to draw.
    virtual CKTPoint ValuesToScreenPoint(const std::vector<CKTChartValue>& values, int index,
                                         BOOL* failed = nullptr) const;
    virtual BOOL ClipsToAxisRange() const { return TRUE; }
    int GetFirstVisibleIndex() const;
    int GetLastVisibleIndex() const;
    int GetFirstRangeIndex() const { return m_nFirstVisibleIndex; }
    int GetLastRangeIndex() const { return m_nLastVisibleIndex; }
    // Stack sums at a point index; the outputs are added to.
    void GetStackTotals(int index, double& before, double& positiveBefore, double& negativeBefore,
                        double& absoluteTotal, BOOL useDisplayValues) const;
    void GetStackBase(int index, double& sum, double& positive, double& negative, BOOL useDisplayValues) const;
    // Whether another series stacks with this one.
    BOOL IsStackedWith(const CKTChartSeries* other) const;
    int GetGrouping() const { return m_nType; }
    // The row along the depth axis this series stands in (from 0), written
    // by the chart; series stacked together share one.
    int GetDepthRow() const { return m_nDepthRow; }
    // The line's curve type (the line renderer's); -1 reads as 1.
    int GetCurveType() const { return m_nCurveType == -1 ? 1 : m_nCurveType; }
    void SetCurveType(int type) { m_nCurveType = type; }
    BOOL IsRangeDirty() const { return m_bRangeDirty; }
    // A stacked 100 % series' range depends on the other series of its
    // stack: refolded once after each change of data, before a layout.
    void EnsureStackTotals();

    // ---- Chart, axes, look ----
    void GetName(CString& name) const { name = m_strName; }
    virtual BOOL IsColorEachPoint() const { return m_bVaryColors && !m_bSuppressVaryColors && !m_bBufferEnabled; }
    BOOL IsShown() const { return m_bVisible; }
    // The axis of a dimension (0 X, 1 Y, 2 Z).
    CKTChartAxis* GetAxis(int index) const;
    virtual void SetAxes(CKTChartAxis* x, CKTChartAxis* y, CKTChartAxis* z);
    // Binds one axis (0 X, 1 Y, 2 Z). Without a chart only the pointer is
    // stored: the steps that touch the chart's axes are skipped.
    virtual void SetAxis(CKTChartAxis* axis, int index);
    // Binds the new axis where the old one is bound (X, then Y, then Z).
    void ReplaceAxis(const CKTChartAxis* oldAxis, CKTChartAxis* newAxis);
    // The point's category, also into the X axis' category names.
    BOOL SetCategoryText(const CString& text, int index);
    void BindToDefaultAxes();
    CKTChartVisualObject* GetChart() const { return m_pChart; }
    void SetChart(CKTChartVisualObject* chart) { m_pChart = chart; }

    // The renderer of the series' chart type; the series owns it and
    // deletes the one it replaces.
    CKTBaseChartImpl* GetChartImpl() const { return m_pChartImpl; }
    void SetChartImpl(CKTBaseChartImpl* impl);
    // ---- Chart type ----
    int GetChartType() const { return m_nCategory; }
    // Deletes the renderer and makes the one of a chart type (the area
    // renderer for 11 and 24, the line renderer for every other id).
    virtual CKTBaseChartImpl* CreateChartImpl(int type);
    // The stored renderer, made for the chart type when there is none.
    CKTBaseChartImpl* EnsureChartImpl();
    // Whether a change to the type is allowed at all.
    BOOL CanChangeChartType(int type) const;
    // Changes the chart type and grouping: this series changed in place, a
    // new series of another kind that replaced this one in the chart (this
    // one is then deleted), this series unchanged when the change is
    // refused, or null without a chart or for a type optimized storage
    // cannot show. When the chart makes no series for the type, type and
    // grouping are put back.
    CKTChartSeries* ChangeChartType(int type, int grouping, BOOL redraw = TRUE, BOOL redrawFlag = TRUE);
    // Copies data, look, texts, axes and a renderer of the same class;
    // ranges, buffer, formula and animation state are not copied, nor the
    // parent: its owner sets it (a copied child keeps its own owner).
    virtual void CopyFrom(const CKTChartSeries& source);

    // The series' own hit test (through its renderer).
    virtual BOOL HitTest(const CKTPoint& point, DAVIChartHitInfo* hit, DWORD kind) const;

    // Legend and data table.
    BOOL IsShownInLegend() const { return IsShownInChart(); }
    BOOL IsShownInDataTable() const { return (m_bVisible || m_bLegendVisible) && m_bIncludeInDataTable; }
    // Whether the legend lists the points (each point has its own colour).
    BOOL IsLegendListingPoints() const { return IsColorEachPoint(); }
    // Whether each line segment and legend key takes its point's colours.
    virtual BOOL IsLegendKeyColoredByPoint() const { return FALSE; }
    virtual int GetLegendEntryCount() const { return IsLegendListingPoints() ? GetDataPointCount() : 1; }
    virtual BOOL IsDataPointShownInLegend(int index) const;
    // The legend text of the series (pointIndex -1) or of a point: the
    // point's own label when it has one, else the series name.
    virtual void GetLegendLabel(int pointIndex, CString& text) const;
    // The first and last point index (empty series: 0 and -1).
    int GetFirstPointIndex() const { return 0; }
    int GetLastPointIndex() const { return GetDataPointCount() - 1; }
    BOOL IsEmptyPoint(int index) const;
    // The screen position the renderer gave a point (its label anchor).
    CKTPoint GetPointScreenPosition(int index) const { return GetScreenPoint(index, 0); }
    void ClearScreenPositions();
    // Before the chart's layout pass; the series kinds prepare their own state.
    virtual void PrepareLayout() {}
    // Bar and box-plot kinds refresh their cluster data before each layout.
    virtual void RefreshClusterData() {}
    // Whether the series places its points itself (the chart then leaves
    // the data labels where they are).
    virtual BOOL HasCustomPoints() const { return FALSE; }
    // The format that applies to a point: its own, else the series'.
    const DAVIChartFormatSeries& GetEffectiveFormat(int index) const;
    // The distance of a point's data label from the point, scaled.
    double GetDataLabelDistance(int index) const;
    BOOL IsAnimating() const { return m_bAnimationRunning; }

    // ---- Formats, colours and texts (KTChartSeriesFormats.cpp, KTChartSeriesTexts.cpp) ----
    // The point's own format, else the series format (also for a bad
    // index, a missing point or a virtual series).
    const DAVIChartFormatSeries* GetDataPointFormat(int index) const;
    // As above; with create set a point without an own format gets a copy
    // of the series format first.
    DAVIChartFormatSeries* GetDataPointFormatForEdit(int index, BOOL create);
    // Setters of one point's own format (made on first use); the first
    // three mark the chart dirty without a redraw. FALSE for a bad index.
    BOOL SetDataLabelAngle(double angle, int index);
    BOOL ShowDataLabel(BOOL show, int index);
    BOOL SetMarkerOptions(const DAVIChartMarkerOptions& options, int index);
    BOOL SetDataLabelLineFlag(BOOL value, int index);
    BOOL SetDataLabelBoxFlag(BOOL value, int index);
    // The series brushes into a point's own format; its side shade becomes
    // its fill made darker.
    void ApplySeriesFormatToDataPoint(int index);
    virtual void OnFormatsScaleChanged(const CKTSize& scale);
    // Whether the series draws its own title over its plot (pie-like kinds).
    virtual BOOL ShowsOwnTitle() const { return FALSE; }
    // Whether the points are shares of a whole (pie, doughnut, pyramid, funnel).
    virtual BOOL IsPercentKind() const { return FALSE; }
    // Whether the kind leaves negative values out (its skip option).
    virtual BOOL IsNegativeSkipped() const { return FALSE; }
    virtual BOOL HasShadow() const { return m_format.m_shadow.m_shadowType != 0; }
    virtual double GetDefaultShadowAngle() const { return 315.0; }
    // The format's angle, else the kind's default.
    double GetShadowAngle() const;
    // Percent: the format's transparency through the theme's opacity.
    int GetShadowTransparency() const;
    CKTSize GetMaxDataLabelSize() const { return m_sizeMaxDataLabel; }
    void ResetMaxDataLabelSize() { m_sizeMaxDataLabel = CKTSize(); }
    // The point's colour index (-1 when it has none), else the series'.
    int GetDataPointColorIndex(int index) const;
    BOOL SetDataPointColorIndex(int index, int colorIndex);
    void ShowDataPointsInLegend(BOOL show, BOOL redraw = TRUE);
    // The brushes of a point (index -1: the series) in the order of
    // DAVISeriesColors, what the format leaves empty taken from the theme;
    // the fill takes the format's opacity, else the chart's. Null without a
    // chart.
    const DAVIChartFormatSeries* GetDataPointColors(DAVISeriesColors& colors, int index) const;
    virtual int GetDefaultFillGradientType() const { return 0; }
    // 0 while the chart turns gradients off, else the series' gradient.
    int GetFillGradientType() const;
    // Turns horizontal fill gradients vertical and back (every own point
    // format, then the series format).
    void SwapGradientOrientation();
    double GetDataLabelAngle(int index) const;
    // The point's category text (a string resource when it names one);
    // null for a bad index or a missing point.
    virtual BOOL GetCategoryText(int index, CString& text) const;
    BOOL SetDataLabelText(int index, const CString& text);
    BOOL GetCustomDataLabelText(int index, CString& text) const;
    // The data label text of a point from content flags (0x400 number,
    // 0x1 name, 0x2 category, 0x10 X, 0x4 Y, 0x8 percentage, 0x20 size);
    // appended to text.
    virtual BOOL GetDataLabelText(int index, DWORD content, CString& text) const;
    virtual DWORD GetDefaultLegendContent() const { return 0x10; }
    BOOL IsDataPointInLegend(int index) const;
    // Whether the series has a legend entry (a legend-table row).
    virtual BOOL IsShownInChart() const;
    BOOL IsShownInLegendTable() const;
    BOOL GetLegendTableText(int index, CString& text, int decimals) const;
    // A point's value as the chart's data table shows it: the series' number
    // format for precision -1, else that many decimals; FALSE for no point
    // or an empty one (the cell stays blank).
    virtual BOOL GetDataTableText(int index, int precision, CString& text) const;
    // The tooltip of a point: FALSE when no text was produced.
    virtual BOOL GetTooltip(int index, CString& title, CString& text) const;
    // A tooltip's title: the chart's hook, else the name, else the default name.
    void GetTooltipTitle(int index, CString& title) const;
    // A mouse drag the chart offers the series (flags: 1 turn, 2 tilt);
    // TRUE when the series turned itself.
    virtual BOOL OnMouseDrag(const CKTPoint&, const CKTPoint&, int) { return FALSE; }

    // ---- Axes binding and hit tests (KTChartSeriesHitTest.cpp) ----
    // The chart's primary (or secondary) axes, the depth axis in 3-D;
    // polar and ternary kinds take their own axes.
    virtual void BindToAxes(BOOL primary);
    BOOL HasCustomAxes() const;
    // The plot rectangle of the series' axes; empty without X or Y axis.
    // Kinds laid out in a part of it answer their own part.
    virtual CKTRect GetAxesRect() const;
    virtual void UpdateAxisCategories();
    CKTChartShape3D* GetDataPointShape3D(int index) const;
    void SetDataPointShape3D(CKTChartShape3D* shape, int index);
    void CopyDataPointShape3D(const CKTChartShape3D* shape, int index);
    void ResetShapeBrushes();
    virtual BOOL HitTestDataPoint(const CKTPoint& point, DAVIChartHitInfo* hit) const;
    BOOL HitTestDataLabel(const CKTPoint& point, DAVIChartHitInfo* hit) const;
    BOOL HitTestSeries(const CKTPoint& point, DAVIChartHitInfo* hit) const;
    // 3-D: the face nearest the viewer among the points' shapes under a point.
    BOOL HitTestShapes(const CKTPoint& point, DAVIChartHitInfo* hit) const;

    // ---- Value animation and error bars (KTChartSeriesAnimation.cpp, KTChartSeriesErrorBars.cpp) ----
    virtual BOOL CanAnimateValues() const { return TRUE; }
    virtual int GetDefaultAnimationStyle() const { return CanAnimateValues() ? 2 : 1; }
    virtual int GetDefaultAnimatedComponent(int style) const;
    // Grows the values (style 2), has the chart redraw (3) or both by chart
    // kind (4, 5) over the duration; FALSE when nothing animates.
    virtual BOOL StartValueAnimation(double seconds, int style, int transition, int component = -1);
    // Whether a style (0: the kind's default) can animate at all.
    BOOL CanStartValueAnimation(int style) const;
    // The display values: each point's stored values with the animated
    // component times factor, or (reset) none.
    virtual void AnimateValues(double factor, BOOL reset);
    int GetAnimatedComponent() const { return m_nAnimatedComponent; }
    // Attaches error bars whose values a copy of the formula computes over
    // this series; the previous ones are deleted.
    BOOL AddErrorBars(const CKTChartBaseFormula& formula, int directions = -1);
    BOOL SetErrorBarsKind(int directions);
    void RemoveErrorBars();
    CKTChartErrorBarsSeries* GetErrorBars() const { return m_pErrorBars; }
    CKTChartSeries* GetParentSeries() const { return m_pParentSeries; }
    CKTChartValue GetValueWithErrorBars(int index, int component) const;
    CKTChartValue GetDisplayValueWithErrorBars(int index, int component) const;
    virtual CKTPoint GetScreenPointWithErrorBars(int index) const;

    CString m_strName;
    CString m_strDefaultName = "Series";
    BOOL m_bInLegend = 1;
    BOOL m_bInLegendTable = 1;
    BOOL m_bInLegendTableWhenHidden = 0;
    BOOL m_bDataPointsInLegend = 0;
    int m_nFillGradientType = 0;
    BOOL m_bRedrawOnAnimation = 0;  // 2-D charts redraw at each step of styles 4 and 5
    BOOL m_bLegendLabelMode = 0;    // set while the legend asks for a text
    BOOL m_bVisible = 1;
    BOOL m_bEnabled = 1;  // a disabled series gives its data-table cells no tooltip
    BOOL m_bVaryColors = 0;
    BOOL m_bSuppressVaryColors = 0;
    int m_nColorIndex = 0;
    int m_nCategory = 0;   // the chart type id
    int m_nType = 1;       // the grouping
    DAVIChartFormatSeries m_format;
    BOOL m_bLegendVisible = 0;       // listed (legend, data table) while hidden
    BOOL m_bIncludeInDataTable = 1;
    double m_dblLegendKeyToLabelDistance = 4.0;  // times the horizontal scale
    CKTRect m_rectLegendKey;
    CKTRect m_rectLegendLabel;
    int m_nStackGroupId = 0;
    int m_nClusterIndex = 0;
    int m_nDepthRow = 0;
    BOOL m_bDrawFirst = 0;
    // Negative values are left out (read by the bubble and percent kinds).
    BOOL m_bSkipNegative = 1;
    // Animation: style 3 fades in, 4 grows from the left, 5 from the right;
    // the progress runs from 0 to 1.
    int m_nAnimationStyle = 0;
    BOOL m_bAnimationRunning = 0;
    double m_dblAnimationValue = 1.0;
    // Optimized storage: a component 0 equal to this reads as empty while
    // empty values are gaps.
    double m_dblEmptyValue = 0.0;
    int m_nExtraIndexSlots = 0;
    int m_nIndexIntervalWidth = 32;
    int m_nIndexIntervalStep = 1;
    BOOL m_bBufferUpdatesAxes = 1;
    int m_nCurveType = -1;

protected:
    // Empty in the base; kinds that derive data from the points react.
    virtual void OnDataChanged(int /*reason*/) {}
    // Called on the old series just before a new kind copies it.
    virtual void OnBeforeTypeChange() {}
    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override;
    // The error bars (and, for a series of error bars, its parent).
    void AttachErrorBars(CKTChartErrorBarsSeries* bars);
    // The data changed: the error bars are computed again, then the kind hears of it.
    void NotifyDataChanged(int reason);
    // An axis that can cut out empty stretches cuts them again.
    void RebuildScaleBreaks(CKTChartAxis* axis) const;
    // The history window of kinds that keep one (sizes below 1 are theirs to refuse).
    void SetBufferSizeValue(int size) { m_nBufferSize = size; }
    CKTChartSeries* m_pParentSeries = nullptr;  // not owned
    int m_nAnimatedComponent = 0;
    CKTSize m_sizeMaxDataLabel;
    BOOL IsBarLikeRenderer() const;
    // The plain fold of a value into the ranges, whatever the grouping.
    void FoldSimple(double value, int component, int index);

private:
    CKTChartValue Extreme(int component, bool maximum) const;
    CKTChartDataPoint* PointObject(int index) const;
    int StorePointObject(CKTChartDataPoint* point);
    int AddOptimized(CKTChartDataPoint* point);
    void FoldAddedPoint(const CKTChartDataPoint& point, int index);
    void DeletePointRange(int first, int count);
    void FoldStacked(double value, int component, int index);
    void FoldStacked100(double value, int component, int index);
    void FoldRange(double value, int component, int index);
    void StoreMin(std::vector<CKTChartValue>& range, double value, int component, bool maximum);
    BOOL IsStacked3DArea() const { return m_nCategory == 24; }
    std::vector<CKTChartValue> ShownValues(int index) const;
    void CalcScreenPositionsSimple(int first, int last);
    void CalcScreenPositionsStacked(int first, int last);
    void CalcScreenPositionsStacked100();
    void CalcScreenPositionsRange(int first, int last);
    void StoreScreenPoint(int index, int screenIndex, const std::vector<CKTChartValue>& values);
    void SetAxesVerticalForType(int type);
    CKTChartSeries* ReplaceByNewKind(int type, int grouping, int oldType, int oldGrouping);

    CKTChartVisualObject* m_pChart = nullptr;  // owner, not owned
    CKTChartBaseFormula* m_pFormula = nullptr;  // owned
    CKTPointsArray m_arCurvePoints;
    CArray<CKTChartDataPoint*, CKTChartDataPoint*> m_arDataPoints;  // owned; entries may be null
    std::vector<double> m_arOptimizedY;
    std::vector<double> m_arOptimizedSize;
    std::vector<double> m_arOptimizedX;
    mutable CKTChartDataPoint m_scratchPoint;
    int m_nFirstValidIndex = 0;
    struct Connector {
        CKTPoint start;
        CKTPoint end;
    };
    std::unordered_map<int, CKTRect> m_mapOptimizedRects;
    std::unordered_map<int, CKTRect> m_mapOptimizedLabelRects;
    std::unordered_map<int, Connector> m_mapOptimizedConnectors;
    std::unordered_map<int, CKTPoint> m_mapOptimizedAnchors;
    std::unordered_map<int, int> m_mapOptimizedTags;
    std::vector<CKTChartValue> m_arMinValues;
    std::vector<CKTChartValue> m_arMaxValues;
    int m_nIgnoreEmptyValues = 0;
    BOOL m_bHasXValues = 0;
    BOOL m_bHasZValues = 0;
    int m_nFirstVisibleIndex = 0;
    int m_nLastVisibleIndex = 0;
    BOOL m_bBufferEnabled = 0;
    int m_nBufferSize = 0;
    int m_nBufferPosition = 0;
    BOOL m_bBufferFillFirst = 0;
    BOOL m_bIndexMode = 0;
    double m_dblMinXDistance = 1.7976931348623157e308;
    BOOL m_bRangeDirty = 0;
    CKTChartAxis* m_pAxes[3] = {nullptr, nullptr, nullptr};         // not owned
    CKTBaseChartImpl* m_pChartImpl = nullptr;                       // owned
    CKTChartErrorBarsSeries* m_pErrorBars = nullptr;                // owned
};
