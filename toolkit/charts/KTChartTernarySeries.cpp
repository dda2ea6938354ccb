/*
 * Turns three-part data points into screen points, label and tooltip texts, and value and
 * percentage ranges. Placement is handed to the series' first axis, which has to be a
 * CKTChartTernaryAxis; without it no point is placed. UpdateMinMaxValue collects the ranges value
 * by value and derives a point's shares once its last part arrives. GetComponentPercent is the
 * common source of the shares in ranges, labels and tooltips, while HasNoParts decides for both
 * the legend and the placement whether a point counts as empty.
 */
#include "toolkit/charts/KTChartTernarySeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartFormatStrings.h"
#include "toolkit/charts/KTChartTernaryAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartTernarySeries, CKTChartLineSeries)

namespace {

constexpr int kFirstAxisId = 8;
const char* const kDefaultNumberFormat = "%.9G";

// Puts the separator between pieces only: the first piece added to an empty text gets none.
void Append(CString& text, const CString& part, const CString& separator)
{
    if (!text.IsEmpty()) text += separator;
    text += part;
}

}  // namespace

// No chart is known here, so no axes are bound; placing points has to wait until the axes are set.
CKTChartTernarySeries::CKTChartTernarySeries()
{
    m_nCategory = kTernaryType;
    ResetTernaryOptions();
}

CKTChartTernarySeries::CKTChartTernarySeries(CKTChartVisualObject* chart, int type)
    : CKTChartLineSeries(chart, kTernaryType, type)
{
    ResetTernaryOptions();
    // The base constructor has stored the chart by now, which BindToAxes needs. A virtual call
    // from a constructor runs this class's own version, not that of a derived class.
    BindToAxes(TRUE);
}

// The flag is ignored because the series uses the same three axes, ids 8 to 10, either way.
// Without a chart the current axes stay as they are.
void CKTChartTernarySeries::BindToAxes(BOOL)
{
    const CKTChartVisualObject* chart = GetChart();
    if (chart == nullptr) return;
    SetAxes(chart->GetChartAxis(kFirstAxisId), chart->GetChartAxis(kFirstAxisId + 1),
            chart->GetChartAxis(kFirstAxisId + 2));
}

CKTPoint CKTChartTernarySeries::ValuesToScreenPoint(const std::vector<CKTChartValue>& values, int,
                                                    BOOL* failed) const
{
    // Failure is reported up front and withdrawn only after the axis has delivered a point, so the
    // early return needs no code of its own. Callers may pass null.
    if (failed != nullptr) *failed = TRUE;
    const auto* axis = dynamic_cast<const CKTChartTernaryAxis*>(GetAxis(0));
    if (axis == nullptr) return CKTPoint();
    // Padding to at least five entries makes components 3 and 4 exist for short lists: {40}
    // becomes {40, 0, 0, 0, 0}. Empty and non-finite values keep the zero.
    std::vector<double> numbers(std::max<size_t>(values.size(), 5), 0.0);
    for (size_t c = 0; c < values.size(); ++c) {
        if (!values[c].isEmpty && std::isfinite(values[c].value)) numbers[c] = values[c].value;
    }
    const CKTPoint p = axis->TernaryValueToPoint(numbers.data(), static_cast<int>(numbers.size()));
    if (failed != nullptr) *failed = FALSE;
    return p;
}

void CKTChartTernarySeries::ResetTernaryOptions()
{
    m_strDefaultName = "Ternary";
    m_bVaryColors = TRUE;
    SetCurveType(0);  // markers only
    m_format.m_dwLegendContent = 0;  // the kind's own: category and the three shares
    SetClosedFigure(TRUE);
    SetFilledFigure(FALSE);
    m_bShowPercentages = TRUE;
}

// Shares are taken from absolute values: parts -20, 30 and 50 add up to 100 and give 20, 30 and 50
// percent. An empty or non-finite part counts as 0. Any component other than CHART_VALUE_Y and
// kPartB gets the share of kPartC.
double CKTChartTernarySeries::GetComponentPercent(int index, int component) const
{
    auto part = [&](int c) {
        const CKTChartValue v = GetValue(index, c);
        return v.isEmpty || !std::isfinite(v.value) ? 0.0 : std::fabs(v.value);
    };
    const double a = part(CHART_VALUE_Y), b = part(kPartB), c = part(kPartC);
    const double total = a + b + c;
    // A point of zeros would divide by zero, and very large parts can overflow the sum to
    // infinity; both report 0.
    if (total == 0.0 || !std::isfinite(total)) return 0.0;
    if (component == CHART_VALUE_Y) return a / total * 100.0;
    if (component == kPartB) return b / total * 100.0;
    return c / total * 100.0;
}

void CKTChartTernarySeries::UpdatePercentRange(double percent, int component)
{
    if (component < 0) return;
    // Both lists grow together, so the size check on the minimum list covers the maximum list too.
    // Component 4 brings them to five entries.
    if (static_cast<int>(m_arMinPercents.size()) <= component) {
        m_arMinPercents.resize(static_cast<size_t>(component) + 1);
        m_arMaxPercents.resize(static_cast<size_t>(component) + 1);
    }
    CKTChartValue& lo = m_arMinPercents[component];
    CKTChartValue& hi = m_arMaxPercents[component];
    lo = lo.isEmpty ? CKTChartValue(percent) : CKTChartValue(std::min(lo.value, percent));
    hi = hi.isEmpty ? CKTChartValue(percent) : CKTChartValue(std::max(hi.value, percent));
}

CKTChartValue CKTChartTernarySeries::GetMinPercent(int component) const
{
    return component >= 0 && component < static_cast<int>(m_arMinPercents.size()) ? m_arMinPercents[component]
                                                                                  : CKTChartValue();
}

CKTChartValue CKTChartTernarySeries::GetMaxPercent(int component) const
{
    return component >= 0 && component < static_cast<int>(m_arMaxPercents.size()) ? m_arMaxPercents[component]
                                                                                  : CKTChartValue();
}

void CKTChartTernarySeries::UpdateMinMaxValue(const CKTChartValue& value, int component, int index)
{
    // An empty value is skipped when empty values are ignored and otherwise counts as 0; an
    // infinite or NaN value is skipped in either case.
    if (value.isEmpty ? GetIgnoreEmptyValues() != 0 : !std::isfinite(value.value)) return;
    const double v = value.isEmpty ? 0.0 : value.value;
    SetMinValue(GetMinValue(component).isEmpty ? CKTChartValue(v) : CKTChartValue(std::min(GetMinValue(component).value, v)),
                component);
    SetMaxValue(GetMaxValue(component).isEmpty ? CKTChartValue(v) : CKTChartValue(std::max(GetMaxValue(component).value, v)),
                component);
    // Shares depend on all three parts, so they are taken when kPartC arrives. This relies on the
    // caller passing that component last for each point, with the values already stored.
    if (component != kPartC) return;
    for (int c : {static_cast<int>(CHART_VALUE_Y), kPartB, kPartC}) UpdatePercentRange(GetComponentPercent(index, c), c);
}

// One finite part is enough to make a point count, and zero is such a part: 0, empty, empty is not
// an empty point.
BOOL CKTChartTernarySeries::HasNoParts(int index) const
{
    if (!IsDataPointStored(index)) return TRUE;
    for (int c : {static_cast<int>(CHART_VALUE_Y), kPartB, kPartC}) {
        const CKTChartValue v = GetValue(index, c);
        if (!v.isEmpty && std::isfinite(v.value)) return FALSE;
    }
    return TRUE;
}

BOOL CKTChartTernarySeries::IsDataPointShownInLegend(int index) const
{
    return CKTChartLineSeries::IsDataPointShownInLegend(index) && !HasNoParts(index);
}

void CKTChartTernarySeries::RecalcScreenPositions(const CKTRect&)
{
    const auto* axis = dynamic_cast<const CKTChartTernaryAxis*>(GetAxis(0));
    for (int i = 0; i < GetDataPointCount(); ++i) {
        // Cleared before any check, so a point that has lost its parts or its axis does not keep
        // an old position.
        ClearScreenPoints(i);
        if (axis == nullptr || HasNoParts(i)) continue;
        std::vector<double> values(5, 0.0);
        bool display = false;
        // One display value is enough to switch the whole point to display values. The two sources
        // are not mixed, and a component without a display value then counts as 0.
        for (int c = 0; c < 5; ++c) display = display || !GetDisplayValue(i, c).isEmpty;
        for (int c = 0; c < 5; ++c) {
            const CKTChartValue v = display ? GetDisplayValue(i, c) : GetValue(i, c);
            values[c] = v.isEmpty || !std::isfinite(v.value) ? 0.0 : v.value;
        }
        const CKTPoint p = axis->TernaryValueToPoint(values.data(), static_cast<int>(values.size()));
        // Exactly (0, 0) is taken as the axis' sign for no position, so the data point stays
        // without a screen point.
        if (p.x == 0.0 && p.y == 0.0) continue;
        SetScreenPoint(i, 0, p);
    }
}

BOOL CKTChartTernarySeries::GetDataLabelText(int index, DWORD content, CString& text) const
{
    // The chart may supply the text itself; a TRUE from it ends the method before anything is
    // added here.
    if (GetChart() != nullptr && GetChart()->OnGetDataLabelText(this, index, content, text)) return TRUE;
    const DAVIChartFormatSeries& format = GetEffectiveFormat(index);
    // The string goes into a printf-style Format with one double, so a format that is not accepted
    // gives way to the default.
    const CString number = KTChartIsAcceptedNumberFormat(format.m_labelOptions.m_strFormat)
                               ? format.m_labelOptions.m_strFormat
                               : CString(kDefaultNumberFormat);
    const CString& separator = format.m_labelOptions.m_strSeparator;
    if (content & 0x1) text += m_strName;
    if (content == 0 || (content & 0x2)) {
        CString category;
        GetCategoryText(index, category);
        text += category;
    }
    const struct {
        int component;
        DWORD valueBit, percentBit;
    } parts[] = {{CHART_VALUE_Y, 0x4, 0x8}, {kPartB, 0x40, 0x100}, {kPartC, 0x80, 0x200}};
    // Going part by part puts a part's value right before its own percentage. Content 0x44 with
    // parts 20 and 30 and the separator ", " gives "20, 30" in the default format.
    for (const auto& part : parts) {
        CString piece;
        if (content & part.valueBit) {
            const CKTChartValue v = GetValue(index, part.component);
            piece.Format(number, v.isEmpty ? 0.0 : v.value);
            Append(text, piece, separator);
        }
        if (content == 0 || (content & part.percentBit)) {
            piece.Format("%.2f%%", GetComponentPercent(index, part.component));
            Append(text, piece, separator);
        }
    }
    return TRUE;
}

BOOL CKTChartTernarySeries::GetTooltip(int index, CString& title, CString& text) const
{
    const CKTChartVisualObject* chart = GetChart();
    if (chart == nullptr) return FALSE;
    const CKTChartAxis* axes[3] = {chart->GetChartAxis(kFirstAxisId), chart->GetChartAxis(kFirstAxisId + 1),
                                   chart->GetChartAxis(kFirstAxisId + 2)};
    // The axis names label the three lines of the text, so all three axes have to exist.
    if (axes[0] == nullptr || axes[1] == nullptr || axes[2] == nullptr) return FALSE;
    GetTooltipTitle(index, title);
    // A negative index stands for no single point: only the title is filled, and an empty one
    // means no tooltip.
    if (index < 0) return !title.IsEmpty();
    const CString number = KTChartIsAcceptedNumberFormat(GetEffectiveFormat(index).m_dataLabelFormat.m_options.m_strFormat)
                               ? GetEffectiveFormat(index).m_dataLabelFormat.m_options.m_strFormat
                               : CString(kDefaultNumberFormat);
    CString parts[3];
    const int components[3] = {CHART_VALUE_Y, kPartB, kPartC};
    for (int k = 0; k < 3; ++k) {
        if (m_bShowPercentages) {
            parts[k].Format("%.2f%%", GetComponentPercent(index, components[k]));
        } else {
            const CKTChartValue v = GetValue(index, components[k]);
            parts[k].Format(number, v.isEmpty ? 0.0 : v.value);
        }
    }
    // Format takes variable arguments, which carry no type, so each CString is cast to the
    // character pointer that %s expects.
    text.Format("%s: %s\n%s: %s\n%s: %s", static_cast<LPCSTR>(axes[0]->m_strAxisName), static_cast<LPCSTR>(parts[0]),
                static_cast<LPCSTR>(axes[1]->m_strAxisName), static_cast<LPCSTR>(parts[1]),
                static_cast<LPCSTR>(axes[2]->m_strAxisName), static_cast<LPCSTR>(parts[2]));
    return TRUE;
}
