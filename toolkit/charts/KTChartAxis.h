// A chart axis: maps the values of one dimension of the chart's data to
// screen coordinates, computes its own scale (major and minor units,
// displayed range) and the texts of its labels. Axes are owned by their
// chart and are no visual objects of their own.
//
// Numbers that are not finite never enter an axis: the setters refuse
// them and the scale computation ignores them.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/mfc/Array.h"
#include "toolkit/charts/DAVIChartFormatLabel.h"
#include "toolkit/charts/DAVIChartStrokeFormat.h"
#include "toolkit/charts/KTChartAxisScaleBreak.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTChartAxisWalker;
class CKTChartSide3D;
class CKTChartVisualObject;
class CKTEngine3D;
class CKTChartSeries;
class CKTGraphicsManager;
struct DAVIChartHitInfo;

class CKTChartAxis : public CObject {
    DECLARE_DYNCREATE(CKTChartAxis)

public:
    static constexpr double kUnlimited = 1.7976931348623157e308;
    static constexpr double kEpsilon = 2.220446049250313e-16;
    static constexpr double kDefaultLogScaleBase = 10.0;
    static constexpr int kMaxIntervalsUnlimited = 65534;

    CKTChartAxis();
    CKTChartAxis(int axisID, int defaultPosition, CKTChartVisualObject* chart);
    ~CKTChartAxis() override = default;
    CKTChartAxis(const CKTChartAxis&) = delete;
    CKTChartAxis& operator=(const CKTChartAxis&) = delete;

    // Settings to their defaults; each class runs its own from every constructor.
    virtual void CommonInit();
    // The scale state to its unconfigured values.
    virtual void Reset();
    void SetDefaultPosition(int position);
    // The chart that stores the axis under an id takes it over.
    void AttachToChart(CKTChartVisualObject* chart, int axisID);
    void SetVertical(BOOL vertical);

    int GetAxisID() const { return m_nAxisID; }
    int GetDefaultPosition() const { return m_nDefaultPosition; }
    CKTChartVisualObject* GetChart() const { return m_pChart; }

    virtual BOOL IsVertical() const { return m_bIsVertical; }
    virtual BOOL IsLogScale() const { return m_bLogScale; }
    virtual int GetDimension() const { return 0; }
    virtual BOOL UsesNumericValues() const { return TRUE; }
    BOOL IsValueAxis() const { return UsesNumericValues(); }
    virtual BOOL IsFixedDisplayRange() const { return m_bFixedDisplayRange; }
    virtual BOOL IsFixedMinimumDisplayValue() const { return m_bFixedMinimum; }
    virtual BOOL IsFixedMaximumDisplayValue() const { return m_bFixedMaximum; }
    BOOL IsFixedMajorUnit() const { return m_bFixedMajorUnit; }
    virtual BOOL CanZoom() const { return m_bEnableZoom && !IsLogScale(); }
    virtual BOOL CanScroll() const { return m_bEnableScroll && !IsLogScale(); }
    BOOL IsFloatingScale() const { return m_bFloatingScale && !IsIndexedSeriesMode(); }
    BOOL IsIndexedSeriesMode() const;
    virtual BOOL IsDisplayDataBetweenTickMarks() const { return m_bDisplayDataBetweenTickMarks; }

    // Logarithmic scale with its base; a base that is not a finite number
    // above 1 is refused and the base stays as it was.
    BOOL SetLogScale(BOOL logScale, double base = kDefaultLogScaleBase);
    double GetLogScaleBase() const { return m_dblLogScaleBase; }

    // Scale setters; non-finite values, and a fixed unit that is not
    // positive, are refused (FALSE).
    BOOL SetScrollRange(double a, double b, BOOL replace);
    virtual BOOL SetDisplayRange(double minimum, double maximum, double majorUnit = 0.0);
    virtual BOOL SetMajorUnit(double unit, BOOL fixed);
    BOOL SetMinDisplayedValue(double value, BOOL fromZoom);
    BOOL SetMaxDisplayedValue(double value, BOOL fromZoom);
    int SetFixedIntervalWidth(int width, int valuesPerInterval);
    BOOL IsFixedIntervalWidth() const { return m_bFixedIntervalWidth; }
    int GetValuesPerInterval() const { return m_nValuesPerInterval; }
    void SaveState();
    void RestoreState();
    void ResetZoom();
    BOOL IsStateSaved() const { return m_bStateSaved; }

    // Related axes of the chart.
    virtual CKTChartAxis* GetPerpendicularAxis() const { return m_pPerpendicularAxis; }
    // Whether a shown series is plotted on this axis.
    BOOL IsUsedBySeries() const;
    // Shown, in a chart, and used by a series or always visible.
    virtual BOOL IsAxisVisible() const;

    // Automatic scale.
    virtual BOOL CalcMinMaxValues();
    virtual void CalcMajorMinorUnits(CDC* dc, int unitsToDisplay = -1);
    virtual void CalcMinMaxDisplayedValues(BOOL rangeBased, double headroom);
    virtual int GetNumberOfUnitsToDisplay(int unitsToDisplay);
    virtual int GetMaxIntervalCount() const { return m_nMaxIntervalCount; }
    // The nice unit for a range shown in at most count intervals.
    double CalcNiceMajorUnit(int count, double range, double factor) const;
    // The first multiple of the unit above the value, one further when the
    // value times the factor is not covered.
    double RoundUpToUnit(double value, double unit, double factor) const;
    // With log: the logarithm of x to the major unit (the scale's base);
    // without: the major unit to the power x.
    double LogScaleValue(double x, BOOL log = TRUE) const;
    int GetOffsetUnits() const;

    // Signed length in pixels (positive for a normal layout).
    virtual double GetAxisSize(BOOL in3DSpace = FALSE) const;

    // Value and screen coordinates. On a logarithmic axis a value at or
    // below 0 is a gap: it has no position (NaN) and callers skip it.
    BOOL IsGapValue(double value) const;
    virtual double ValueToPoint(double value, BOOL noCentring = FALSE, BOOL valueIsLinear = TRUE) const;
    virtual CKTPoint ValueToScreenPoint(double value, BOOL noCentring = FALSE, BOOL valueIsLinear = TRUE) const;
    virtual double GetValueSpanInPixels(double span) const;
    // Rounding 0 none, 1 down to the major unit, 2 up to the next one, 3
    // nearest label step; at zero length or unit the range start, unrounded.
    virtual double ValueFromPoint(const CKTPoint& point, int rounding = 0) const;
    double GetIntervalPixelSize() const;
    // The screen angle (degrees) labels are rotated by at an axis angle; 0 on straight axes.
    virtual double GetScreenAngle(double angle) const { return 0.0; }
    virtual BOOL AreLabelsRotated() const { return FALSE; }
    double GetBaseUnitStep() const;

    // Label texts and size.
    virtual void GetFormatString(CString& format, double value) const;
    virtual void FormatValue(double value, CString& text) const;
    virtual void GetDisplayedLabel(double value, CString& text) const;
    // The label text of a value without asking the chart.
    void GetBaseLabel(double value, CString& text) const;
    virtual void CalcMaxLabelSize(CDC* dc);
    BOOL CanDisplayLabels() const;
    int GetLabelPosition() const;
    // The chart measures a label (its painting service); without a chart
    // the label has no size.
    virtual CKTSize MeasureLabel(CDC* dc, double value, const CString& text) const;

    double GetMinimum() const { return m_dblMinimum; }
    double GetMaximum() const { return m_dblMaximum; }
    double GetMinDisplayedValue() const { return m_dblMinDisplayedValue; }
    double GetMaxDisplayedValue() const { return m_dblMaxDisplayedValue; }
    double GetMajorUnit() const { return m_dblMajorUnit; }
    double GetMinorUnit() const { return m_dblMinorUnit; }
    int GetMajorIntervalCount() const { return m_nMajorIntervalCount; }
    double GetMinScrollValue() const { return m_dblMinScrollValue; }
    double GetMaxScrollValue() const { return m_dblMaxScrollValue; }
    BOOL IsScaleComputed() const { return m_bScaleComputed; }
    const CKTSize& GetMaxLabelSize() const { return m_szMaxLabelSize; }

    // Settings the program and the series write directly.
    CString m_strAxisName;
    CString m_strDataFormat;  // custom printf or date format, taken only when it passes the acceptance test
    CString m_strLabelSizeSample;
    CKTSize m_szFixedLabelSize;
    int m_majorTickMarkType = 2;
    int m_minorTickMarkType = 0;
    int m_axisLabelType = 1;
    int m_crossType = 0;
    double m_dblCrossOtherAxisValue = 0.0;
    BOOL m_bReverseOrder = 0;
    BOOL m_bVisible = 1;
    BOOL m_bAlwaysVisible = 0;
    int m_nMaxIntervalCount = 0;
    BOOL m_bFormatAsDate = 0;
    BOOL m_bFitToData = 0;
    BOOL m_bThumbnailMode = 0;
    BOOL m_bDataTableMode = 0;
    int m_nMinIntervalsForLabelSkip = 3;
    BOOL m_bShowMajorGridLines = 0;
    BOOL m_bShowMinorGridLines = 0;
    int m_nMinorUnitCount = 5;
    double m_dblDisplayUnits = 0.0;
    int m_nMajorTickMarkLen = 6;
    int m_nMinorTickMarkLen = 3;
    BOOL m_bDisplayDataBetweenTickMarks = 0;
    // How the axis shows its series' values; 4 while a series' data buffer
    // or history window runs on it.
    int m_nDataDisplayKind = 0;
    int m_nColumnOverlapPercent = -1;
    int m_nColumnGapPercent = 150;
    BOOL m_bFixedIntervalCount = 0;
    int m_nFixedIntervalCount = 10;
    double m_dblMinMajorUnit = 0.0;
    int m_nMajorUnitSpacing = 0;
    int m_nRightOffset = 0;
    BOOL m_bWholeIntervalsOnly = 1;
    BOOL m_bKeepPartialInterval = 0;
    BOOL m_bAllowCategoryScaling = 1;
    BOOL m_bStockValueAxis = 0;
    BOOL m_bStockScaleLocked = 0;
    BOOL m_bEnableInterlace = 0;
    int m_nInterlaceStart = 0;
    BOOL m_bEnableZoom = 1;
    BOOL m_bEnableScroll = 1;
    double m_dblMaxZoomRatio = 1000.0;
    // In a 3-D chart values outside the fixed display range are clamped to it.
    BOOL m_bClampToFixedRange = 0;
    BOOL m_bFloatingScale = 1;
    BOOL m_bAlignToMajorUnit = 1;
    BOOL m_bSkipOverlappingLabels = 1;
    double m_dblLabelDistance = 2.0;
    double m_dblAxisNameDistance = 0.0;
    BOOL m_bDisplayAxisName = 0;
    BOOL m_bIsSecondaryAxis = 0;
    CKTChartSeries* m_pIndexedSeries = nullptr;  // not owned
    CKTChartAxis* m_pPerpendicularAxis = nullptr;  // not owned
    BOOL m_bUsePerpendicularAxisExtent = 1;

    // Geometry of the layout pass (screen pixels, y grows downward).
    // Reserves room for the axis name around the plot rectangle (first
    // pass) or centres the name on the axis line (final pass).
    virtual void CalcNameRect(CDC* dc, CKTRect& rectPlot, const CKTRect& rectArea, BOOL final);
    // Shrinks the plot rectangle for the labels and the scroll bar.
    void AdjustDiagramArea(CKTRect& rectPlot, const CKTRect& rectArea);
    // The axis line where it crosses its perpendicular axis, and the scroll bar beside it.
    virtual void CalcAxisPos(const CKTRect& rectPlot, BOOL keepPrevious = FALSE);
    // The line's extent along the axis: from the opposite axis for a
    // secondary axis, else from the plot rectangle less the offsets.
    virtual void AlignAxisPos(const CKTRect& rectPlot);
    virtual void CalcLabelsRect(const CKTRect& rectPlot);
    // Hook after the labels rectangle is placed.
    virtual void OnAfterCalcLabelsRect(CDC* dc, CKTRect& rectLabels, const CKTRect& rectPlot);
    // The value of the perpendicular axis where this axis crosses it, or
    // its screen coordinate; 0 without a perpendicular axis.
    double GetCrossingPosition(BOOL screen) const;
    void GetBounds(CKTRect& rect, BOOL labels, BOOL ticks, BOOL scrollBar) const;
    // The part of the chart area bounded by this axis and its perpendicular axis.
    CKTRect GetPlotAreaRect() const;
    // The union of the plot rectangles of the axes crossing this one.
    CKTRect GetBoundingPlotAreaRect(CArray<CKTRect, const CKTRect&>& rects) const;
    virtual CKTChartAxis* GetOppositeAxis() const { return nullptr; }
    virtual void GetPerpendicularAxes(CKTChartAxis*& first, CKTChartAxis*& second) const;
    virtual BOOL IsScrollBarVisible() const;
    BOOL IsScrolled() const;
    // Whether moving one end by the offset keeps the axis longer than 10 pixels.
    BOOL CanResize(const CKTPoint& offset, BOOL startSide) const;
    // A thumb shorter than minLength grows to it around its middle and
    // stays inside the scroll bar.
    void FitThumbRect(CKTRect& thumb, double minLength) const;
    // Shares of the plot extent left free before the start and after the
    // end (percent); each in [0, 100) and their sum below 100.
    BOOL SetAxisOffsets(double startPercent, double endPercent, int splitGap);
    // Splits the axis: a new axis of the same position and kind (or of the
    // given kind) takes percent (1 to 99) of this axis' share of the plot,
    // after (toward the end) or before it. Null without a chart or when the
    // chart refuses another axis; this axis is then left as it was.
    virtual CKTChartAxis* SplitAxis(double percent, int splitGap, CRuntimeClass* kind = nullptr, BOOL after = TRUE);
    // Moves the split gap at the end (or start) of the axis by the mouse movement.
    BOOL ResizeSplit(const CKTPoint& movement, BOOL endSide, const CKTRect& rectPlot);
    // Added by the program or by splitting, or cut by offsets.
    BOOL IsSplitOrCustomAxis() const;
    CKTChartAxis* GetNextSplitAxis() const { return m_pNextSplitAxis; }
    CKTChartAxis* GetPrevSplitAxis() const { return m_pPrevSplitAxis; }
    virtual void SwapDirection() { SetVertical(!IsVertical()); }
    double GetStartOffsetPercent() const { return m_dblStartPercent; }
    double GetEndOffsetPercent() const { return m_dblEndPercent; }

    // Lengths scaled to the chart; across the axis or along it.
    double GetMajorTickLength() const;
    double GetMinorTickLength() const;
    double GetLabelOffset() const;
    double GetScrollBarThickness() const;
    double GetMinThumbLength() const;
    double GetScaledSplitGap() const;
    int GetSplitGap() const { return m_nSplitGap; }

    const CKTPoint& GetAxisStart() const { return m_ptAxisStart; }
    // The screen ends of the axis line, as the layout places them.
    void SetAxisPoints(const CKTPoint& start, const CKTPoint& end)
    {
        m_ptAxisStart = start;
        m_ptAxisEnd = end;
    }
    const CKTPoint& GetAxisEnd() const { return m_ptAxisEnd; }
    const CKTRect& GetNameRect() const { return m_rectAxisName; }
    const CKTRect& GetLabelsRect() const { return m_rectAxisLabels; }
    const CKTRect& GetScrollBarRect() const { return m_rectScrollBar; }
    BOOL IsScrollBarAtFarSide() const { return m_bScrollBarAtFarSide; }

    // Scrolling and zooming of the displayed window inside the scroll
    // range. Each refuses (FALSE) what it cannot do and then leaves the
    // axis as it was; the undo store is filled only when the range changes.
    // By an amount in major units (or in values).
    virtual BOOL ScrollBy(double amount, BOOL inValues);
    // Centres the window on the value, inside the scroll range.
    virtual BOOL ScrollTo(double value);
    // Steps in (positive) or out (negative) around the value under the
    // point, or around the middle of the window without a point.
    virtual BOOL Zoom(int steps, const CKTPoint* point = nullptr);
    virtual void UnZoom();
    void ShowScrollBar(BOOL show, BOOL redraw);
    // Puts a reversed minimum and maximum (also of the displayed range) in order.
    void NormalizeMinMax();
    // Where the chart's pan last moved this axis from.
    const CKTPoint& GetPanAnchor() const { return m_ptPanAnchor; }
    void SetPanAnchor(const CKTPoint& point) { m_ptPanAnchor = point; }
    // Whether data may sit between the tick marks: category X axes only.
    virtual BOOL CanShowDataBetweenTickMarks() const { return FALSE; }
    // Refused while zoomed or where data cannot sit between ticks; a change
    // relays the chart out.
    BOOL SetDisplayDataBetweenTickMarks(BOOL show, BOOL redraw);
    // The thumb and its handles from the window's place in the scroll range.
    virtual void UpdateThumb();
    // Drags a handle of the thumb to the point; sets the window from the thumb.
    BOOL ResizeThumb(const CKTPoint& point, BOOL startHandle, double offset);
    // The scroll-range value under a point of the scroll bar; rounding as ValueFromPoint.
    virtual double ValueFromScrollBarPoint(const CKTPoint& point, int rounding = 0) const;
    double GetScrollBarSize(BOOL scaled) const { return scaled ? GetScrollBarThickness() : m_dblScrollBarSize; }
    const CKTRect& GetThumbRect() const { return m_rectThumb; }
    const CKTRect& GetThumbStartGrip() const { return m_rectThumbStartGrip; }
    const CKTRect& GetThumbEndGrip() const { return m_rectThumbEndGrip; }

    BOOL m_bThumbResizable = 0;
    BOOL m_bShowScrollBar = 0;
    BOOL m_bAlwaysShowScrollBar = 0;
    double m_dblScrollBarSize = 8.0;
    double m_dblMinThumbSize = 16.0;

    // Scale breaks: stretches of values cut out of the axis, the rest shown
    // as parts with their own share of the axis length.
    // Enabled, not logarithmic, not scrollable and not in a 3-D chart.
    virtual BOOL IsScaleBreakEnabled() const;
    // Usable, parts placed on the screen, and more than one part shown.
    BOOL IsScaleBreakMode() const;
    int GetShownPartCount() const;
    BOOL IsPartShown(const CKTChartAxisScalePart& part) const;
    // Marks the parts that lie in the displayed range.
    void UpdateShownParts();
    // Parts from the manual breaks: the breaks are sorted by value, breaks
    // that are empty or leave no data on one side are dropped, overlapping
    // ones merged, and their positions made increasing.
    void BuildScaleParts();
    // Automatic parts: one value into the clusters (a new cluster where the
    // value lies a gap or more away); TRUE when the part count changed.
    // Values that are not finite are ignored.
    BOOL AddValueToParts(double value, double gap);
    // Automatic parts from all the values at once (sorted here).
    void ClusterSortedValues(std::vector<double>& values, double gap);
    // Merges close clusters, rounds them to nice units, merges again and
    // shares the axis length out; TRUE when the part count changed.
    BOOL RecalcScaleParts(double gap);
    // The parts again, from the manual breaks or from the series' values.
    void RebuildScaleBreaks();
    // The parts' ends on the screen from the axis line.
    void CalcPartScreenPositions();
    // The units and displayed range of each part, fitted to its share of
    // the axis; the axis' displayed range follows the outer parts. With
    // fewer than two parts shown the axis keeps its own range.
    void CalcScalePartsUnits();
    // The largest label of each part, with padding.
    void CalcScalePartsLabelSize(CDC* dc);
    int GetActiveScalePartCount() const;
    // Indexes; -1 when none.
    int FindPartByValue(double value) const;
    int FindPartByPoint(const CKTPoint& point) const;
    int FindManualBreakByValue(double value) const;
    virtual double ValueToPointWithBreaks(double value, BOOL noCentring) const;
    // A point in the gap of a break reads the nearer end of a part.
    virtual double ValueFromPointWithBreaks(const CKTPoint& point, int rounding) const;
    const std::vector<CKTChartAxisScalePart>& GetScaleParts() const { return m_lstScaleParts; }
    // The manual breaks the parts were last built from, cleaned.
    const std::vector<CKTChartAxisScaleBreak>& GetUsedScaleBreaks() const { return m_lstUsedScaleBreaks; }

    BOOL m_bEnableScaleBreaks = 0;
    CKTChartAxisScaleBreakOptions m_scaleBreakOptions;
    std::vector<CKTChartAxisScaleBreak> m_lstScaleBreaks;  // manual breaks, as the program gives them

    // Hit tests of the axis' parts: scale break, name, labels, scroll thumb
    // and bar, line and ticks, split gap, for the parts the mask asks for.
    virtual BOOL HitTest(const CKTPoint& point, DAVIChartHitInfo* hit, DWORD mask) const;
    virtual BOOL HitTestGridLines(const CKTPoint& point, DAVIChartHitInfo* hit) const;
    virtual BOOL HitTestAxisLine(const CKTPoint& point, double tolerance) const;
    BOOL HitTestTickMarks(const CKTPoint& point) const;
    virtual BOOL HitTestLabels(const CKTPoint& point) const;
    // The break whose gap holds the point along the axis, with its index.
    BOOL HitTestScaleBreak(const CKTPoint& point, CKTChartAxisScaleBreak& found, int& index) const;
    // Whether the point lies along the axis line's extent.
    BOOL IsPointOnAxis(const CKTPoint& point) const;
    // The hit rectangles of the grid lines as last drawn.
    void SetGridLineRects(BOOL major, const std::vector<CKTRect>& rects);

    // Drawing, in the chart's order: bands, minor then major grid lines,
    // ticks and line, (the series), labels, scroll bar. Each item goes
    // through the chart's drawing hooks; the scale and the layout must be
    // computed before.
    virtual void DrawAxis(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void DrawMajorGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void DrawMinorGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    virtual void DrawAxisLabels(CKTGraphicsManager* gm, const CKTRect& rectClip);
    virtual void DrawInterlacedBands(CKTGraphicsManager* gm, const CKTRect& rectPlot);
    // A band across the plot at each break between two shown parts.
    void DrawScaleBreaks(CKTGraphicsManager* gm, const CKTRect& rectClip);
    void DrawScrollBarAt(CKTGraphicsManager* gm, const CKTRect& rect);
    void DrawScrollBar(CKTGraphicsManager* gm);
    void DrawAxisLine(CKTGraphicsManager* gm);

    // The 3-D passes a wall side runs when it is drawn: the axis line with
    // its ticks from the wall edge to the line, and the bands and grid
    // lines restricted to the first wall (or the second) of the axis.
    virtual void DrawTickMarksOnWall(CKTEngine3D* engine, const CKTChartSide3D* side);
    virtual void DrawInterlacedBandsOnWall(CKTEngine3D* engine, const CKTChartSide3D* side, BOOL firstWall);
    virtual void DrawGridLinesOnWall(CKTEngine3D* engine, const CKTChartSide3D* side, BOOL firstWall);
    // The name of a 3-D chart's axis beside the middle of its line, turned
    // along it and never upside down.
    virtual void DrawAxisName3D(CKTGraphicsManager* gm) const;

    // Placement on the 3-D diagram: the axis line is the cube edge that
    // carries the axis (or, with crossing, the line through the
    // perpendicular axis' crossing), kept in model coordinates and
    // projected into the screen ends; the length is the projected one.
    virtual void CalcAxisPos3D(BOOL useCrossing);
    // The model point of a coordinate along the axis: on the wall edge
    // carrying the axis, or on the axis' own 3-D line.
    virtual CKTPoint Get3DPoint(double coordinate, BOOL onWall) const;
    // The screen ends of a grid line at a value: the corner where the two
    // walls meet and the far end on the second wall. FALSE without a 3-D
    // diagram or when the value has no position.
    virtual BOOL Get3DGridLinePoints(double value, CKTPoint& corner, CKTPoint& far) const;
    // The rectangle of a label of the given size anchored at a projected tick.
    virtual CKTRect Calc3DLabelRect(const CKTPoint& anchor, const CKTSize& size) const;
    BOOL Is3DCoordinateInRange(double coordinate) const;
    const CKTPoint& GetAxis3DStart() const { return m_ptAxisStart3D; }
    const CKTPoint& GetAxis3DEnd() const { return m_ptAxisEnd3D; }
    double GetAxisLength3D() const { return m_dblAxisLength3D; }
    // The model coordinate (0 x, 1 y, 2 z) the axis runs along.
    int Get3DCoordinateIndex() const;
    // In a 3-D chart with a diagram: values convert along the model line.
    BOOL Is3DPlaced() const;
    // The model coordinate values start from: the line's start, its end when reversed.
    double Axis3DBase() const;
    // Grid lines and bands on the two walls beside the axis. With an engine
    // that draws without depth sorting, a grid segment lying on the line of
    // the primary Y, primary X or depth axis is left out: the axis line
    // stands there.
    void DrawGridLines3D(CKTGraphicsManager* gm, BOOL major);
    struct AxisEdge {
        CKTPoint start;
        CKTPoint end;
    };
    static constexpr int kGridEdgeAxisY = 0;
    static constexpr int kGridEdgeAxisX = 2;
    static constexpr int kGridEdgeAxisZ = 4;
    // The visible, placed axis lines grid segments must not cover; empty
    // when the diagram's engine sorts by depth.
    std::vector<AxisEdge> GridCoveringEdges() const;
    static BOOL IsSegmentOnAnyEdge(const std::vector<AxisEdge>& edges, const CKTPoint& a, const CKTPoint& b);
    void DrawInterlacedBands3D(CKTGraphicsManager* gm);
    float m_fSavedLabelFontSize = 0.0f;  // the sizes before compact (thumbnail) mode
    float m_fSavedNameFontSize = 0.0f;
    // The name and labels formats take the ratio; the line and grid strokes its factors.
    virtual void SetScaleRatio(const CKTSize& ratio);
    // Thumbnail (compact) mode: the label and name fonts times the ratio
    // (2/3 below 0.01) and no vertical label margin while on, halved tick
    // marks and no name in 3-D; switching off restores the fonts and margin.
    void SetThumbnailMode(BOOL on, double fontRatio);
    void SetCompactMode(BOOL on, double factor) { SetThumbnailMode(on, factor); }
    BOOL IsCompactMode() const { return m_bThumbnailMode; }
    // Which of its two walls a 3-D axis draws its grid lines and bands on
    // (both outside a wall pass).
    BOOL m_bDrawOnFirstWall = 1;
    BOOL m_bDrawOnSecondWall = 1;
    BOOL m_bBandsOnFirstWall = 1;
    BOOL m_bBandsOnSecondWall = 1;
    const std::vector<CKTRect>& GetGridLineRects(BOOL major) const
    {
        return major ? m_arMajorGridLineRects : m_arMinorGridLineRects;
    }

    DAVIChartStrokeFormat m_axisLineFormat;
    DAVIChartStrokeFormat m_majorGridLineFormat;
    DAVIChartStrokeFormat m_minorGridLineFormat;
    DAVIChartFormatLabel m_axisLabelsFormat;
    // The name's own text box: a larger font, upright on vertical axes.
    DAVIChartFormatLabel m_axisNameFormat;
    CKTBrush m_brInterlace;     // empty: the theme's band colour
    CKTBrush m_brInterlaceAlt;

    // Forgets what the last layout computed (scale, units, displayed range)
    // and keeps every setting of the program's.
    virtual void ClearComputedScale();

    // Interlaced bands fill every n-th interval; n below 1 is refused.
    BOOL SetInterlaceStep(int step);
    int GetInterlaceStep() const { return m_nInterlaceStep; }

protected:
    // TRUE when the chart names the label of the value itself.
    BOOL OfferLabelToChart(double value, CString& text) const;
    // An interval count from a double, within 0 .. kMaxIntervalsUnlimited.
    static int ClampIntervalCount(double count);
    // The range the scale is computed from (data or fixed values).
    void SetDataRange(double minimum, double maximum);
    double LabelThickness() const;
    // The scale ratio along the axis (1 without a chart).
    double ScaleAlongAxis() const;
    // The scale ratio across the axis (1 without a chart).
    double ScaleAcrossAxis() const;
    // The chart's axis of an id; null without a chart.
    CKTChartAxis* ChartAxis(int id) const;
    double LogOf(double value) const;
    double ZeroTolerance() const;

    int m_nAxisID = -1;
    int m_nDefaultPosition = -1;
    CKTChartVisualObject* m_pChart = nullptr;  // owner, not owned

    BOOL m_bScaleComputed = 0;
    BOOL m_bIsVertical = 0;
    BOOL m_bLogScale = 0;
    double m_dblLogScaleBase = kDefaultLogScaleBase;
    int m_nInterlaceStep = 2;

    double m_dblMinimum = 0.0;
    double m_dblMaximum = 0.0;
    double m_dblMinDisplayedValue = 0.0;
    double m_dblMaxDisplayedValue = 0.0;
    int m_nMajorIntervalCount = 0;
    BOOL m_bFixedDisplayRange = 0;
    BOOL m_bFixedMinimum = 0;
    BOOL m_bFixedMaximum = 0;
    BOOL m_bFixedMajorUnit = 0;
    double m_dblMajorUnit = 0.0;
    double m_dblMinorUnit = 0.0;
    BOOL m_bFixedIntervalWidth = 0;
    int m_nFixedIntervalWidth = 10;
    int m_nValuesPerInterval = 1;
    BOOL m_bUsesOppositeAxisScale = 0;
    double m_dblMinXValueDistance = kUnlimited;
    double m_dblMinScrollValue = -kUnlimited;
    double m_dblMaxScrollValue = kUnlimited;
    CKTSize m_szMaxLabelSize;
    CKTPoint m_ptAxisStart;
    CKTPoint m_ptAxisEnd;
    CKTPoint m_ptAxisStart3D;
    CKTPoint m_ptAxisEnd3D;
    double m_dblAxisLength3D = 0.0;
    CKTPoint m_ptPrevAxisStart;
    CKTPoint m_ptPrevAxisEnd;
    CKTRect m_rectAxisName;
    CKTRect m_rectAxisLabels;
    CKTRect m_rectScrollBar;
    CKTRect m_rectThumb;
    CKTRect m_rectThumbStartGrip;
    CKTRect m_rectThumbEndGrip;
    BOOL m_bScrollBarAtFarSide = 0;
    CKTPoint m_ptPanAnchor;
    double m_dblStartPercent = 0.0;
    double m_dblEndPercent = 0.0;
    int m_nSplitGap = 10;
    std::vector<CKTRect> m_arMajorGridLineRects;
    std::vector<CKTRect> m_arMinorGridLineRects;
    std::vector<CKTChartAxisScalePart> m_lstScaleParts;
    std::vector<CKTChartAxisScaleBreak> m_lstUsedScaleBreaks;
    BOOL m_bPartPositionsComputed = 0;
    CKTChartAxis* m_pNextSplitAxis = nullptr;  // toward the end; not owned
    CKTChartAxis* m_pPrevSplitAxis = nullptr;  // not owned

    // The zoom undo store.
    struct SavedState {
        BOOL fixedDisplayRange = 0;
        BOOL fixedMinimum = 0;
        BOOL fixedMaximum = 0;
        double minimum = 0.0;
        double maximum = 0.0;
        double minDisplayed = 0.0;
        double maxDisplayed = 0.0;
        int fixedIntervalWidth = 10;
        int valuesPerInterval = 1;
    } m_savedState;
    BOOL m_bStateSaved = 0;

    // The label walks of the size computation: the largest label over
    // the displayed range, measured with MeasureLabel.
    CKTSize CalcLogLabelSize(CDC* dc) const;
    CKTSize CalcLinearLabelSize(CDC* dc) const;
    // The largest label measured over the values the walk gives (empty labels skipped).
    CKTSize LargestLabel(CDC* dc, CKTChartAxisWalker& walk) const;

    // The major positions of the scale from the first multiple of the unit
    // at or below the displayed minimum up to the maximum plus the
    // tolerance and the extra; powers of the base on a logarithmic axis.
    // Capped by the axis length.
    std::vector<double> MajorWalkValues(double extra) const;
    // The same walk over a broken scale: each active part from its low end
    // by its own unit, a part after a break starting one unit in.
    std::vector<double> ScalePartWalkValues(double extra) const;
    // The minor step at a walk value: the major step over the minor count,
    // or the unit of the scale part holding the value.
    double MinorWalkStep(double value) const;
    // A major grid line at the top of a part that a break follows would sit
    // on the break.
    BOOL IsOnScaleBreak(double value) const;
    // The major intervals shown; 0 without a unit or a range.
    int DrawnIntervalCount() const;
    // The plot rectangles of the axes crossing this one, each once.
    std::vector<CKTRect> PlotPieces() const;
    // The step between major positions (1 when none is set).
    double MajorWalkStep() const;
    // Where a walk value stands on the screen: on a flat chart the axis
    // position itself, so that ticks and grid lines of an axis showing data
    // between tick marks bound the categories; in 3-D as the value converts.
    CKTPoint WalkPoint(double value) const;
    // The two ends of a tick at the axis point.
    void TickEnds(const CKTPoint& p, int type, double length, double scrollExtension, CKTPoint& a,
                  CKTPoint& b) const;

private:
    void MergeScaleParts(double gap, BOOL firstPass);
    void RoundScalePart(CKTChartAxisScalePart& part) const;
    void ShareOutScaleParts();
    BOOL IsWholeStepMode() const { return IsIndexedSeriesMode() || m_bFixedIntervalWidth; }
    // Saves the undo state, shows the new window and tells the chart's owner.
    BOOL ApplyWindow(double low, double high, BOOL scrolled);
    BOOL SetDisplayedEnd(double value, BOOL fromZoom, BOOL maximum);
    void CalcUnits(CDC* dc, int unitsToDisplay, BOOL retried);
    // An axis no series uses shows the scale of its opposite axis.
    void CopyOppositeScale();
    void ChooseUnitBase(BOOL& rangeBased, double& base) const;
    void CalcLogUnits(CDC* dc, double size);
};
