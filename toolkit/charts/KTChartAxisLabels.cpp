// Label texts of an axis (number and date formats, suppression of rounding
// noise near zero) and the size of its largest label.
#include "platform/mfc/COleDateTime.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisWalker.h"
#include "toolkit/charts/KTChartFormatStrings.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// An empty precision counts as zero, so 1234.6 prints as 1235.
constexpr const char* kWholeNumberFormat = "%.f";
constexpr const char* kShortFormat = "%.3G";
constexpr const char* kLongFormat = "%.9G";
constexpr const char* kLogNoiseFormat = "%.2G";
constexpr const char* kDateOnlyFormat = "%x";
constexpr const char* kDateTimeFormat = "%x %X";
// Below this a value counts as rounding noise from repeated adding of the major unit, see
// ZeroTolerance.
constexpr double kNoiseTolerance = 6.661338147750939e-16;
constexpr double kLargeMagnitude = 8.0;
constexpr double kMagnitudeSpread = 6.0;
constexpr int kLabelPositionNone = 0;
constexpr int kLabelPositionLow = 3;

}  // namespace

// A custom format wins if it is accepted. Otherwise the size of the value and of the major unit
// decide how many digits are shown.
void CKTChartAxis::GetFormatString(CString& format, double value) const
{
    // The string goes straight to CString::Format with one double, so a format asking for another
    // kind of argument must not get through.
    if (!m_strDataFormat.IsEmpty() && KTChartIsAcceptedNumberFormat(m_strDataFormat)) {
        format = m_strDataFormat;
        return;
    }
    // Also keeps zero away from the logarithms below.
    if (!m_bScaleComputed || m_dblMajorUnit == 0.0 || value == 0.0 || !std::isfinite(value)) {
        format = kWholeNumberFormat;
        return;
    }
    // The absolute value treats very small numbers like very large ones: 1e9 and 1e-9 both give 9.
    // For 1234567890 and a unit of 5e8 the magnitudes are 9.09 and 8.70, close enough for three
    // digits, 1.23E+09. With a unit of 100 they are 7.09 apart, so nine digits are kept to tell
    // neighbouring labels apart.
    const double magnitude = std::fabs(std::log10(std::fabs(value)));
    const double unitMagnitude = std::fabs(std::log10(std::fabs(m_dblMajorUnit)));
    if (magnitude == 0.0)
        format = kWholeNumberFormat;
    else if (magnitude >= kLargeMagnitude && std::fabs(magnitude - unitMagnitude) < kMagnitudeSpread)
        format = kShortFormat;
    else
        format = kLongFormat;
}

void CKTChartAxis::FormatValue(double value, CString& text) const
{
    CString format;
    GetFormatString(format, value);
    text.Format(format, value);
}

// With a usable major unit only tiny rounding residue counts as zero; without one, anything
// smaller than the minor unit does.
double CKTChartAxis::ZeroTolerance() const
{
    return m_dblMajorUnit > kEpsilon ? kNoiseTolerance : m_dblMinorUnit;
}

// Lets the chart supply the text first. FALSE, also without a chart, sends GetDisplayedLabel on to
// GetBaseLabel.
BOOL CKTChartAxis::OfferLabelToChart(double value, CString& text) const
{
    text.Empty();
    return m_pChart != nullptr && m_pChart->OnGetDisplayedLabel(this, value, text);
}

void CKTChartAxis::GetDisplayedLabel(double value, CString& text) const
{
    if (!OfferLabelToChart(value, text)) GetBaseLabel(value, text);
}

void CKTChartAxis::GetBaseLabel(double value, CString& text) const
{
    text.Empty();
    if (!std::isfinite(value)) return;
    if (m_bFormatAsDate) {
        // Zero gives an empty label rather than the date type's base day.
        if (value == 0.0) return;
        const COleDateTime date(value);
        if (!m_strDataFormat.IsEmpty() && KTChartIsAcceptedDateFormat(m_strDataFormat))
            text = date.Format(m_strDataFormat);
        else
            text = date.Format(value == std::floor(value) ? kDateOnlyFormat : kDateTimeFormat);
        return;
    }
    // Comes before the noise test, so that test and the format both work on the number the reader
    // will see.
    if (m_dblDisplayUnits != 0.0) value /= m_dblDisplayUnits;
    // Without this, a step that should land on zero could print as 1E-16. With a major unit of 10
    // that value is under the tolerance, and log10(10) = 1 is above -16, so it becomes 0. A
    // logarithmic axis keeps the small value, with two digits.
    if (std::fabs(value) < ZeroTolerance() && m_dblMajorUnit > 0.0) {
        if (IsLogScale()) {
            text.Format(kLogNoiseFormat, value);
            return;
        }
        const double magnitude = value == 0.0 ? 0.0 : std::log10(std::fabs(value));
        if (std::log10(m_dblMajorUnit) > magnitude) value = 0.0;
    }
    FormatValue(value, text);
}

BOOL CKTChartAxis::CanDisplayLabels() const
{
    // The chart's thumbnail options decide once axes know their chart.
    return TRUE;
}

// 0 means no labels. Data-table mode overrides the axis' own setting, but not CanDisplayLabels.
int CKTChartAxis::GetLabelPosition() const
{
    if (!CanDisplayLabels()) return kLabelPositionNone;
    return m_bDataTableMode ? kLabelPositionLow : m_axisLabelType;
}

CKTSize CKTChartAxis::MeasureLabel(CDC*, double, const CString& text) const
{
    return m_pChart != nullptr ? m_pChart->MeasureAxisLabel(this, text) : CKTSize();
}

// The size is cleared first, so an early return leaves zero. The chart's own answer comes next,
// then the fixed size, where one nonzero side is enough, and only then are the labels measured.
void CKTChartAxis::CalcMaxLabelSize(CDC* dc)
{
    m_szMaxLabelSize = CKTSize();
    if (m_pChart == nullptr || !m_bVisible || !CanDisplayLabels() || GetLabelPosition() == kLabelPositionNone) return;
    if (m_pChart->OnCalcMaxLabelSize(this, m_szMaxLabelSize)) return;
    if (m_dblMajorUnit == 0.0) return;
    if (m_szFixedLabelSize.cx != 0.0 || m_szFixedLabelSize.cy != 0.0) {
        m_szMaxLabelSize = m_szFixedLabelSize;
        return;
    }
    const CKTSize size = IsLogScale() ? CalcLogLabelSize(dc) : CalcLinearLabelSize(dc);
    m_szMaxLabelSize = size;
}

// Steps through whole exponents instead of values, since labels on a logarithmic axis stand at
// powers of the base.
CKTSize CKTChartAxis::CalcLogLabelSize(CDC* dc) const
{
    CKTSize largest;
    double exponent = LogScaleValue(m_dblMinDisplayedValue);
    if (!IsFixedMinimumDisplayValue()) exponent = std::floor(exponent);
    const double lastExponent = LogScaleValue(m_dblMaxDisplayedValue);
    // The extra half step keeps the last power from being lost to rounding; the check in the loop
    // stops values beyond the maximum.
    CKTChartAxisWalker walk(exponent, 1.0, lastExponent + 0.5, CKTChartAxisWalker::CapForLength(GetAxisSize()));
    double k = 0.0;
    for (BOOL first = TRUE; walk.Next(k); first = FALSE) {
        // The first exponent may have been rounded down below the axis, so the minimum itself is
        // measured in its place.
        const double value = first ? m_dblMinDisplayedValue : LogScaleValue(k, FALSE);
        if (value > m_dblMaxDisplayedValue) break;
        CString text;
        GetDisplayedLabel(value, text);
        const CKTSize size = MeasureLabel(dc, value, text);
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
    }
    return largest;
}

CKTSize CKTChartAxis::CalcLinearLabelSize(CDC* dc) const
{
    double start = m_dblMinDisplayedValue;
    // Starts one unit below the rounded-up minimum so that the label at or before the start is
    // measured too: a minimum of 7 with a unit of 5 rounds up to 10 and starts at 5.
    if (m_bAlignToMajorUnit) start = RoundUpToUnit(start, m_dblMajorUnit, 1.0) - m_dblMajorUnit;
    CKTChartAxisWalker walk(start, m_dblMajorUnit, m_dblMaxDisplayedValue,
                            CKTChartAxisWalker::CapForLength(GetAxisSize()));
    return LargestLabel(dc, walk);
}

// Width and height are maximised apart, so the result may match no single label: 40 by 12 and 30
// by 16 give 40 by 16. The walker is used up by the call.
CKTSize CKTChartAxis::LargestLabel(CDC* dc, CKTChartAxisWalker& walk) const
{
    CKTSize largest;
    double value = 0.0;
    while (walk.Next(value)) {
        CString text;
        GetDisplayedLabel(value, text);
        if (text.IsEmpty()) continue;
        const CKTSize size = MeasureLabel(dc, value, text);
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
    }
    return largest;
}
