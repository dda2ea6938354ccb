/*
 * Holds an axis' configuration and scale state, and guards the ways in which the program, a zoom
 * or a layout may change them. Three ranges work together: the data range the scale is computed
 * from, the displayed range, and the scroll range that limits the displayed one. The fixed flags
 * decide which of these values ClearComputedScale keeps for the next layout. Zooming first stores
 * the ranges and flags once, and RestoreState or ResetZoom brings them back.
 */
#include "toolkit/charts/KTChartAxis.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartAxis, CObject)

namespace {

constexpr int kPositionLeft = 0;
constexpr int kPositionRight = 2;
constexpr int kPositionTop = 3;
constexpr int kPositionDepth = 4;
constexpr int kPositionSecondaryDepth = 5;
constexpr int kCrossAutomatic = 0;
constexpr int kCrossAtMaximum = 1;
constexpr int kCrossAtMinimum = 2;
// Width given to a range whose two ends are equal when no minor unit is known.
constexpr double kCollapsedRangeWidth = 0.1;
constexpr int kPrimaryXAxisId = 2;
constexpr float kNameFontSize = 20.0f;
constexpr int kNameFontWeight = 400;
constexpr double kUprightAngle = 90.0;

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

CKTChartAxis::CKTChartAxis()
{
    CKTChartAxis::CommonInit();
}

CKTChartAxis::CKTChartAxis(int axisID, int defaultPosition, CKTChartVisualObject* chart)
    : m_nAxisID(axisID), m_pChart(chart)
{
    // The position has to be known before CommonInit, whose last step derives the axis' direction
    // from it.
    SetDefaultPosition(defaultPosition);
    CKTChartAxis::CommonInit();
}

// Takes effect once: -1 marks a position not yet set, and later calls change nothing. Secondary
// axes start without major grid lines and cross at the maximum; the primary depth axis crosses at
// the minimum.
void CKTChartAxis::SetDefaultPosition(int position)
{
    if (m_nDefaultPosition != -1) return;
    m_nDefaultPosition = position;
    m_bIsSecondaryAxis = position == kPositionRight || position == kPositionTop || position == kPositionSecondaryDepth;
    m_bShowMajorGridLines = !m_bIsSecondaryAxis;
    if (position == kPositionDepth)
        m_crossType = kCrossAtMinimum;
    else
        m_crossType = m_bIsSecondaryAxis ? kCrossAtMaximum : kCrossAutomatic;
}

// Does not tell the chart's 3-D diagram about the axis' direction; that happens at the next
// SetVertical call.
void CKTChartAxis::AttachToChart(CKTChartVisualObject* chart, int axisID)
{
    m_pChart = chart;
    m_nAxisID = axisID;
}

// Leaves the cross type and the major grid lines alone, since SetDefaultPosition has already
// chosen them from the position.
void CKTChartAxis::CommonInit()
{
    m_bScaleComputed = 0;
    m_dblLabelDistance = 2.0;
    m_dblAxisNameDistance = 0.0;
    m_bDisplayAxisName = 0;
    m_strAxisName = "Axis Title";
    m_axisNameFormat.m_textFormat.SetFont(g_strDefaultChartFontFamily, kNameFontSize, kNameFontWeight, 0, "", 1.0);
    m_szFixedLabelSize = CKTSize();
    m_szMaxLabelSize = CKTSize();
    m_majorTickMarkType = 2;
    m_minorTickMarkType = 0;
    m_axisLabelType = 1;
    m_dblCrossOtherAxisValue = 0.0;
    m_strDataFormat.Empty();
    m_bReverseOrder = 0;
    m_bVisible = 1;
    m_bAlwaysVisible = 0;
    m_bFormatAsDate = 0;
    m_bFitToData = 0;
    m_bThumbnailMode = 0;
    m_bDataTableMode = 0;
    m_dblMaxDisplayedValue = 0.0;
    m_dblMinDisplayedValue = 0.0;
    m_nMajorIntervalCount = 0;
    m_nMinIntervalsForLabelSkip = 3;
    m_bShowMinorGridLines = 0;
    m_nMinorUnitCount = 5;
    m_bLogScale = 0;
    m_dblLogScaleBase = kDefaultLogScaleBase;
    m_dblDisplayUnits = 0.0;
    m_nMajorTickMarkLen = 6;
    m_nMinorTickMarkLen = 3;
    m_ptAxisStart = CKTPoint();
    m_ptAxisEnd = CKTPoint();
    m_bDisplayDataBetweenTickMarks = 0;
    m_nColumnOverlapPercent = -1;
    m_nColumnGapPercent = 150;
    m_bUsesOppositeAxisScale = 0;
    m_pIndexedSeries = nullptr;
    m_bFixedDisplayRange = 0;
    m_bFixedMinimum = 0;
    m_bFixedMaximum = 0;
    m_bFixedIntervalWidth = 0;
    m_nFixedIntervalWidth = 10;
    m_nValuesPerInterval = 1;
    m_nRightOffset = 0;
    m_bWholeIntervalsOnly = 1;
    m_bKeepPartialInterval = 0;
    m_dblMinimum = 0.0;
    m_dblMaximum = 0.0;
    m_bFixedMajorUnit = 0;
    m_dblMajorUnit = 0.0;
    m_dblMinorUnit = 0.0;
    m_bAllowCategoryScaling = 1;
    m_bFixedIntervalCount = 0;
    m_nFixedIntervalCount = 10;
    m_dblMinMajorUnit = 0.0;
    m_nMajorUnitSpacing = 0;
    m_savedState = SavedState();
    m_bStateSaved = 0;
    m_bStockValueAxis = 0;
    m_bStockScaleLocked = 0;
    m_bEnableInterlace = 0;
    m_nInterlaceStart = 0;
    m_nInterlaceStep = 2;
    m_bEnableZoom = 1;
    m_bEnableScroll = 1;
    // The largest double of either sign stands for "no limit"; SetScrollRange compares with
    // exactly these values.
    m_dblMinScrollValue = -kUnlimited;
    m_dblMaxScrollValue = kUnlimited;
    m_dblMaxZoomRatio = 1000.0;
    m_bFloatingScale = 1;
    m_bAlignToMajorUnit = 1;
    m_bSkipOverlappingLabels = 1;
    m_pPerpendicularAxis = nullptr;
    m_bUsePerpendicularAxisExtent = 1;
    m_dblMinXValueDistance = kUnlimited;
    m_bShowScrollBar = 0;
    m_bAlwaysShowScrollBar = 0;
    m_dblScrollBarSize = 8.0;
    m_dblMinThumbSize = 16.0;
    m_rectAxisName = m_rectAxisLabels = m_rectScrollBar = CKTRect();
    m_bScrollBarAtFarSide = 0;
    m_dblStartPercent = m_dblEndPercent = 0.0;
    m_nSplitGap = 10;
    m_bThumbResizable = 0;
    m_rectThumb = m_rectThumbStartGrip = m_rectThumbEndGrip = CKTRect();
    // Comes last because it also sets the angle of the name format, whose font was set above.
    SetVertical(m_nDefaultPosition == kPositionLeft || m_nDefaultPosition == kPositionRight);
}

void CKTChartAxis::SetVertical(BOOL vertical)
{
    // Depth axes are neither upright nor level, so their direction flag and name angle stay as
    // they are.
    if (m_nDefaultPosition == kPositionDepth || m_nDefaultPosition == kPositionSecondaryDepth) return;
    m_bIsVertical = vertical;
    const double nameAngle = vertical ? kUprightAngle : 0.0;
    if (m_axisNameFormat.m_textFormat.GetAngle() != nameAngle) m_axisNameFormat.m_textFormat.SetAngle(nameAngle);
    // The 3-D cube carries the primary X axis on the edge that matches its direction.
    CKTChartDiagram3D* diagram = m_pChart != nullptr ? m_pChart->GetDiagram3D() : nullptr;
    if (m_nAxisID == kPrimaryXAxisId && diagram != nullptr) diagram->SetXAxisHorizontal(!vertical);
}

// Narrower than CommonInit: the name, tick marks, visibility and logarithmic setting survive. The
// column overlap goes to 0 here, not to -1.
void CKTChartAxis::Reset()
{
    m_nColumnGapPercent = 150;
    m_nColumnOverlapPercent = 0;
    m_dblMinimum = m_dblMaximum = 0.0;
    m_dblMajorUnit = m_dblMinorUnit = 0.0;
    m_dblMinDisplayedValue = m_dblMaxDisplayedValue = 0.0;
    m_bFixedDisplayRange = m_bFixedMinimum = m_bFixedMaximum = m_bFixedMajorUnit = 0;
    m_bFormatAsDate = 0;
    m_nMajorIntervalCount = 0;
    m_strDataFormat.Empty();
    m_nInterlaceStart = 0;
    m_nInterlaceStep = 2;
    m_bEnableInterlace = 0;
    m_bUsesOppositeAxisScale = 0;
    m_bScaleComputed = 0;
    m_bDisplayDataBetweenTickMarks = 0;
    m_crossType = m_bIsSecondaryAxis ? kCrossAtMaximum : kCrossAutomatic;
    m_dblMinScrollValue = -kUnlimited;
    m_dblMaxScrollValue = kUnlimited;
    m_dblMinXValueDistance = kUnlimited;
    m_dblMaxZoomRatio = 1000.0;
    m_bFixedIntervalWidth = 0;
    m_nFixedIntervalWidth = 10;
    m_nValuesPerInterval = 1;
    m_nRightOffset = 0;
    m_bFixedIntervalCount = 0;
    m_nFixedIntervalCount = 10;
    m_nMajorUnitSpacing = 0;
    m_pIndexedSeries = nullptr;
    // The undo store is dropped without being applied, so a zoom made before the reset can't be
    // undone.
    m_savedState = SavedState();
    m_bStateSaved = 0;
    m_bAlignToMajorUnit = 1;
    m_bAlwaysShowScrollBar = 0;
    m_bSkipOverlappingLabels = 1;
    m_bStockValueAxis = m_bStockScaleLocked = 0;
}

BOOL CKTChartAxis::IsIndexedSeriesMode() const
{
    return m_pIndexedSeries != nullptr && m_pIndexedSeries->IsIndexMode();
}

BOOL CKTChartAxis::SetLogScale(BOOL logScale, double base)
{
    // The logarithm of 1 is 0 and can't serve as a divisor. The test comes before both
    // assignments, so a refused base leaves the logarithmic flag unchanged too, even in a call
    // meant to switch it off.
    if (!std::isfinite(base) || base <= 1.0) return FALSE;
    m_bLogScale = logScale;
    m_dblLogScaleBase = base;
    return TRUE;
}

BOOL CKTChartAxis::SetInterlaceStep(int step)
{
    if (step < 1) return FALSE;
    m_nInterlaceStep = step;
    return TRUE;
}

// The two ends may come in either order. With replace they become the limits; without it they can
// only widen the present ones, so 0 to 10 followed by 5 to 20 gives 0 to 20.
BOOL CKTChartAxis::SetScrollRange(double a, double b, BOOL replace)
{
    if (!AllFinite({a, b})) return FALSE;
    if (replace) {
        m_dblMinScrollValue = std::min(a, b);
        m_dblMaxScrollValue = std::max(a, b);
        return TRUE;
    }
    // While an undo state is held the limits stay put, and the call still reports success.
    if (m_bStateSaved) return TRUE;
    const double low = std::min(a, b), high = std::max(a, b);
    // An unset limit must be replaced, not compared: the minimum of -kUnlimited and a real value
    // would stay unlimited.
    m_dblMinScrollValue = m_dblMinScrollValue == -kUnlimited ? low : std::min(m_dblMinScrollValue, low);
    m_dblMaxScrollValue = m_dblMaxScrollValue == kUnlimited ? high : std::max(m_dblMaxScrollValue, high);
    return TRUE;
}

BOOL CKTChartAxis::SetDisplayRange(double minimum, double maximum, double majorUnit)
{
    if (!AllFinite({minimum, maximum, majorUnit})) return FALSE;
    // An empty range would leave the scale nothing to divide by, so the minimum moves down: 5 to 5
    // becomes 4.9 to 5 when there is no minor unit.
    if (minimum == maximum) minimum = maximum - (m_dblMinorUnit > 0.0 ? m_dblMinorUnit : kCollapsedRangeWidth);
    if (maximum < minimum) std::swap(minimum, maximum);
    // Runs after the swap, so each end is held against the limit on its own side.
    if (CanScroll()) {
        minimum = std::max(minimum, m_dblMinScrollValue);
        maximum = std::min(maximum, m_dblMaxScrollValue);
    }
    // Positions in this mode are whole indexes from 0 up: 2.7 starts at 2, and -1 starts at 0.
    if (IsIndexedSeriesMode()) minimum = std::max(0.0, std::floor(minimum));
    SetDataRange(minimum, maximum);
    m_dblMinDisplayedValue = minimum;
    m_dblMaxDisplayedValue = maximum;
    // Marks both ends as fixed, which makes ClearComputedScale keep them for the next layout.
    m_bFixedDisplayRange = m_bFixedMinimum = m_bFixedMaximum = 1;
    // A unit of 0, the default, or below leaves the present unit and its flag untouched.
    if (majorUnit > 0.0) {
        m_bFixedMajorUnit = 1;
        m_dblMajorUnit = majorUnit;
        // A major unit of 10 with 5 minor units gives 2; the lower bound of 1 prevents a division
        // by zero.
        m_dblMinorUnit = majorUnit / std::max(1, m_nMinorUnitCount);
    }
    return TRUE;
}

// With fixed off the number passed is not stored. Only the flag is cleared, and the old units
// remain until ClearComputedScale zeroes them.
BOOL CKTChartAxis::SetMajorUnit(double unit, BOOL fixed)
{
    if (!std::isfinite(unit)) return FALSE;
    if (fixed && (IsLogScale() || unit <= 0.0)) return FALSE;  // a fixed unit must be a positive number
    if (fixed) {
        m_dblMajorUnit = unit;
        m_dblMinorUnit = unit / std::max(1, m_nMinorUnitCount);
    }
    m_bFixedMajorUnit = fixed;
    return TRUE;
}

BOOL CKTChartAxis::SetMinDisplayedValue(double value, BOOL fromZoom)
{
    return SetDisplayedEnd(value, fromZoom, FALSE);
}

BOOL CKTChartAxis::SetMaxDisplayedValue(double value, BOOL fromZoom)
{
    return SetDisplayedEnd(value, fromZoom, TRUE);
}

// The result says whether both ends are now fixed, so FALSE can also follow a value that was
// stored. Non-finite input is turned away before SaveState, which keeps a refused call out of the
// undo store.
BOOL CKTChartAxis::SetDisplayedEnd(double value, BOOL fromZoom, BOOL maximum)
{
    if (!std::isfinite(value)) return FALSE;
    // Has to run before the assignments below, or the store would hold the zoomed range.
    if (fromZoom) SaveState();
    double& scrollEnd = maximum ? m_dblMaxScrollValue : m_dblMinScrollValue;
    const bool beyond = maximum ? value > scrollEnd : value < scrollEnd;
    if (CanScroll() && beyond) {
        // A zoom stops at the scroll limit, while the program's own value moves the limit. With a
        // limit of 100, a maximum of 120 becomes 100 from a zoom, but otherwise raises the limit
        // to 120.
        if (fromZoom)
            value = scrollEnd;
        else
            scrollEnd = value;
    }
    (maximum ? m_dblMaximum : m_dblMinimum) = value;
    (maximum ? m_dblMaxDisplayedValue : m_dblMinDisplayedValue) = value;
    (maximum ? m_bFixedMaximum : m_bFixedMinimum) = 1;
    const BOOL otherFixed = maximum ? m_bFixedMinimum : m_bFixedMaximum;
    if (otherFixed) m_bFixedDisplayRange = 1;
    return otherFixed;
}

int CKTChartAxis::ClampIntervalCount(double count)
{
    // Catches NaN as well as zero and negative counts.
    if (!(count > 0.0)) return 0;
    // Converting a double too large for int is undefined in C++, so the cap is applied before the
    // cast, which drops the fraction: 7.9 gives 7.
    if (count >= static_cast<double>(kMaxIntervalsUnlimited)) return kMaxIntervalsUnlimited;
    return static_cast<int>(count);
}

int CKTChartAxis::SetFixedIntervalWidth(int width, int valuesPerInterval)
{
    // A negative count switches the fixed width off, releases the major unit and is handed back
    // unchanged.
    if (valuesPerInterval < 0) {
        m_bFixedIntervalWidth = 0;
        SetMajorUnit(1.0, FALSE);
        return valuesPerInterval;
    }
    // At least 2, which also keeps the clamp's upper bound above its lower one. A width of 1 with
    // 5 values per interval ends as width 2 with 2 values.
    m_nFixedIntervalWidth = std::max(width, 2);
    m_bFixedIntervalWidth = 1;
    m_nValuesPerInterval = std::clamp(valuesPerInterval, 1, m_nFixedIntervalWidth);
    return m_nValuesPerInterval;
}

void CKTChartAxis::SaveState()
{
    // The first save wins, so several zoom steps in a row are undone together, back to the range
    // before the first.
    if (m_bStateSaved) return;
    m_savedState = {IsFixedDisplayRange(), IsFixedMinimumDisplayValue(), IsFixedMaximumDisplayValue(),
                    m_dblMinimum, m_dblMaximum, m_dblMinDisplayedValue, m_dblMaxDisplayedValue,
                    m_nFixedIntervalWidth, m_nValuesPerInterval};
    m_bStateSaved = 1;
}

// Writes the members directly, past the setters' clamping, so the old range returns exactly. The
// scroll limits and units are not part of the store.
void CKTChartAxis::RestoreState()
{
    if (!m_bStateSaved) return;
    m_bFixedDisplayRange = m_savedState.fixedDisplayRange;
    m_bFixedMinimum = m_savedState.fixedMinimum;
    m_bFixedMaximum = m_savedState.fixedMaximum;
    m_dblMinimum = m_savedState.minimum;
    m_dblMaximum = m_savedState.maximum;
    m_dblMinDisplayedValue = m_savedState.minDisplayed;
    m_dblMaxDisplayedValue = m_savedState.maxDisplayed;
    m_nFixedIntervalWidth = m_savedState.fixedIntervalWidth;
    m_nValuesPerInterval = m_savedState.valuesPerInterval;
    // Frees the store so that the next zoom records a new starting range.
    m_bStateSaved = 0;
}

void CKTChartAxis::ResetZoom()
{
    // The flags are cleared before RestoreState, which may set them again from the store. In the
    // other order the restored flags would be lost; with nothing stored, the axis is left with no
    // fixed range.
    m_bFixedDisplayRange = m_bFixedMinimum = m_bFixedMaximum = 0;
    m_dblMinScrollValue = -kUnlimited;
    m_dblMaxScrollValue = kUnlimited;
    RestoreState();
}

void CKTChartAxis::SetDataRange(double minimum, double maximum)
{
    if (!AllFinite({minimum, maximum})) return;
    m_dblMinimum = minimum;
    m_dblMaximum = maximum;
}

// For a 3-D axis in3DSpace chooses between the signed model length and the projected one. The
// model length is negative when the line runs toward smaller coordinates.
double CKTChartAxis::GetAxisSize(BOOL in3DSpace) const
{
    if (Is3DPlaced()) {
        if (!in3DSpace) return m_dblAxisLength3D;
        const int index = Get3DCoordinateIndex();
        const auto at = [index](const CKTPoint& p) { return index == 1 ? p.y : index == 2 ? p.z : p.x; };
        return at(m_ptAxisEnd3D) - at(m_ptAxisStart3D);
    }
    // Screen y grows downward and a vertical axis starts at the bottom, so start minus end is
    // positive: 300 and 100 give 200.
    return IsVertical() ? m_ptAxisStart.y - m_ptAxisEnd.y : m_ptAxisEnd.x - m_ptAxisStart.x;
}

void CKTChartAxis::ClearComputedScale()
{
    m_bScaleComputed = 0;
    m_bUsesOppositeAxisScale = 0;
    m_nMajorIntervalCount = 0;
    // Starts at the largest double so that the first real distance between X values is smaller.
    m_dblMinXValueDistance = kUnlimited;
    m_szMaxLabelSize = CKTSize();
    // The minor unit goes with the major one, since it is derived from it.
    if (!m_bFixedMajorUnit) m_dblMajorUnit = m_dblMinorUnit = 0.0;
    // Each end is judged separately: with just the minimum fixed, the maximum is still cleared.
    if (!IsFixedMinimumDisplayValue()) m_dblMinimum = m_dblMinDisplayedValue = 0.0;
    if (!IsFixedMaximumDisplayValue()) m_dblMaximum = m_dblMaxDisplayedValue = 0.0;
}

void CKTChartAxis::SetScaleRatio(const CKTSize& ratio)
{
    m_axisNameFormat.SetScaleRatio(ratio);
    m_axisLabelsFormat.SetScaleRatio(ratio);
    m_axisLineFormat.m_szScaleRatio = ratio;
    m_majorGridLineFormat.m_szScaleRatio = ratio;
    m_minorGridLineFormat.m_szScaleRatio = ratio;
}

namespace {

// Saves the font size and multiplies it by the factor (2/3 below 0.01), or
// puts the saved size back.
void ShrinkFont(CKTTextFormat& text, BOOL on, double factor, float& saved)
{
    if (on) {
        // The size is saved before it changes. Switching off puts this number back instead of
        // dividing by the factor, so rounding can't build up; a size of 12 shrinks to 8 at the
        // default factor and returns to 12.
        saved = text.GetSize();
        const double scale = factor < 0.01 ? 2.0 / 3.0 : factor;
        text.SetFontSize(static_cast<float>(saved * scale));
    } else {
        text.SetFontSize(saved);
    }
}

}  // namespace

void CKTChartAxis::SetThumbnailMode(BOOL on, double fontRatio)
{
    // A second switch-on would save the already shrunken size and lose the original. Comparing
    // with 0 first treats different nonzero BOOL values as the same state.
    if ((on != 0) == (m_bThumbnailMode != 0)) return;
    m_bThumbnailMode = on;
    ShrinkFont(m_axisLabelsFormat.m_textFormat, on, fontRatio, m_fSavedLabelFontSize);
    ShrinkFont(m_axisNameFormat.m_textFormat, on, fontRatio, m_fSavedNameFontSize);
    m_axisLabelsFormat.m_szContentPadding = CKTSize(2.0, on ? 0.0 : 2.0);
}
