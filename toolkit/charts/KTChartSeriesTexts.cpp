// Series texts: data labels from content flags, legend entries, legend
// table cells, tooltips and categories.
#include <algorithm>
#include <cmath>

#include "platform/res/Resource.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBaseFormula.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartFormatStrings.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGeometryRoutines.h"

namespace {

// Turns series and point data into the strings shown in data labels, the legend, the legend table,
// the data table and tooltips. Data label, legend table and tooltip calls first offer the chart's
// handler the chance to supply the text and build their own only when it declines. What goes into
// a built label is chosen by content bits, and number formats pass through NumberFormat before
// they are used. Legend entries without a text of their own reuse the data label path, with a mode
// flag raised on the series for that one call. Several methods append to the caller's string, so
// it must be empty on entry unless a prefix is wanted.
constexpr DWORD kContentName = 0x1;
constexpr DWORD kContentCategory = 0x2;
constexpr DWORD kContentY = 0x4;
constexpr DWORD kContentPercent = 0x8;
constexpr DWORD kContentX = 0x10;
constexpr DWORD kContentSize = 0x20;
constexpr DWORD kContentNumber = 0x400;
// LoadStringA cuts a longer resource to fit, terminator included, so at most 1023 characters
// arrive.
constexpr int kMaxResourceText = 1024;
constexpr int kMaxTableDecimals = 15;  // beyond a double's digits
// The toolkit's string resources of the point tooltips.
constexpr UINT kTooltipXY = 17480;
constexpr UINT kTooltipXYSize = 17481;
constexpr UINT kTooltipXYZ = 17482;

// A tooltip format from the toolkit's resources; empty when it is missing
// or does not take exactly the texts given.
CString TooltipFormat(UINT id, int texts)
{
    // The zeroed buffer makes a failed load read as an empty string, which then holds no
    // conversions.
    char buffer[kMaxResourceText] = {};
    LoadStringA(GetResourceModule("toolkit"), id, buffer, kMaxResourceText);
    const CString format(buffer);
    int conversions = 0;
    for (int i = 0; i + 1 < format.GetLength(); ++i) {
        if (format[i] != '%') continue;
        if (format[i + 1] == 's') ++conversions;
        else if (format[i + 1] != '%') return CString();
        // Steps over the character after the percent sign, so "%%s" counts as a literal percent
        // followed by an s and not as a conversion. "%s: %s" counts 2.
        ++i;
    }
    return conversions == texts ? format : CString();
}

// The program's number format when it holds one floating conversion and
// nothing unsafe, else the automatic one.
CString NumberFormat(const CString& format)
{
    // "%.9G" prints up to nine significant digits without trailing zeros, so 0.1 + 0.2 shows as
    // 0.3.
    if (format.IsEmpty() || !KTChartIsAcceptedNumberFormat(format)) return "%.9G";
    return format;
}

// The value goes through a variadic call, so the format must take exactly one double. Callers pass
// a result of NumberFormat or a literal with one floating conversion.
CString FormatNumber(const CString& format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// Point indexes count from 0 but are shown from 1: index 0 gives "1".
CString FormatIndex(int index)
{
    CString text;
    text.Format("%d", index + 1);
    return text;
}

// Appends one part of a label, with the separator after a non-empty part.
class LabelBuilder {
public:
    LabelBuilder(CString& text, const CString& separator) : m_text(text), m_separator(separator) {}
    void Add(const CString& part)
    {
        // Only the previous part decides about the separator. With ", " the parts "A", "" and "B"
        // give "A, B": the empty part brings the separator, and B adds no second one. Text that
        // was in the string before the builder was made gets no separator either, since the flag
        // starts out false.
        if (m_lastNotEmpty) m_text += m_separator;
        m_text += part;
        m_lastNotEmpty = !part.IsEmpty();
    }

private:
    CString& m_text;
    const CString& m_separator;
    bool m_lastNotEmpty = false;
};

}  // namespace

// A string resource set on the point wins over its label. The result is TRUE for each existing
// point, even when the text is empty, so callers that need a fallback must test the text itself.
BOOL CKTChartSeries::GetCategoryText(int index, CString& text) const
{
    const CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return FALSE;
    if (point->m_nCategoryResource != 0) {
        char buffer[kMaxResourceText] = {};
        LoadStringA(GetResourceModule("toolkit"), point->m_nCategoryResource, buffer, kMaxResourceText);
        text = buffer;
    } else {
        text = point->GetLabel();
    }
    return TRUE;
}

// Stores the text that GetCustomDataLabelText reads back; storing an empty one makes that method
// report FALSE again.
BOOL CKTChartSeries::SetDataLabelText(int index, const CString& text)
{
    CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return FALSE;
    point->m_strText1 = text;
    return TRUE;
}

BOOL CKTChartSeries::GetCustomDataLabelText(int index, CString& text) const
{
    const CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr || point->m_strText1.IsEmpty()) return FALSE;
    text = point->m_strText1;
    return TRUE;
}

// Appends the requested parts in a fixed order: number, name, category, X, Y, percent, size. The
// order of the bits has no influence. Without an X axis it fails before anything is appended here,
// because the category and X parts may ask that axis for their text.
BOOL CKTChartSeries::GetDataLabelText(int index, DWORD content, CString& text) const
{
    if (m_pChart != nullptr && m_pChart->OnGetDataLabelText(this, index, content, text)) return TRUE;
    const CKTChartAxis* x = GetAxis(0);
    if (x == nullptr) return FALSE;
    const DAVIChartDataLabelOptions& options = GetDataPointFormat(index)->m_dataLabelFormat.m_options;
    const CString format = NumberFormat(options.m_strFormat);
    // No bits at all means the plain Y value.
    if (content == 0) content = kContentY;

    if ((content & kContentNumber) != 0) {
        text += FormatIndex(index);
        // The number is a prefix outside the separator logic: the third point with Y = 5 and the
        // bits 0x404 reads "3: 5", while 0x400 alone reads "3".
        if (content != kContentNumber) text += ": ";
    }
    LabelBuilder label(text, options.m_strSeparator);
    if ((content & kContentName) != 0) label.Add(m_strName);
    if ((content & kContentCategory) != 0) {
        CString category;
        GetCategoryText(index, category);
        // A point without category text takes the axis label at its one-based position, so point 0
        // asks for 1.0. If that is empty too, the part is left out together with its separator.
        if (category.IsEmpty()) x->GetDisplayedLabel(index + 1.0, category);
        if (!category.IsEmpty()) label.Add(category);
    }
    if ((content & kContentX) != 0) {
        const CKTChartValue v = GetValue(index, CHART_VALUE_X);
        CString part;
        // An axis with numeric values formats X itself. Otherwise a missing X is replaced by the
        // one-based point number, and a present one uses the label's number format.
        if (x->UsesNumericValues()) x->GetDisplayedLabel(v.value, part);
        else if (v.isEmpty) part = FormatIndex(index);
        else part = FormatNumber(format, v.value);
        label.Add(part);
    }
    if ((content & kContentY) != 0) label.Add(FormatNumber(format, GetValue(index, CHART_VALUE_Y).value));
    if ((content & kContentPercent) != 0) {
        // The percentage is read from the X slot and not worked out here, so it must have been
        // stored there beforehand. 12.34 prints as "12.3%".
        const CKTChartValue v = GetValue(index, CHART_VALUE_X);
        label.Add(v.isEmpty ? CString("0%") : FormatNumber("%.1f%%", v.value));
    }
    if ((content & kContentSize) != 0) {
        const CKTChartValue v = GetValue(index, CHART_VALUE_SIZE);
        if (!v.isEmpty) label.Add(FormatNumber(format, v.value));
    }
    return TRUE;
}

void CKTChartSeries::GetLegendLabel(int pointIndex, CString& text) const
{
    text = m_strName;
    // An existing point replaces the series name by its own legend text even when that text is
    // empty, which then leads to the built label below. The series name survives only for an index
    // without a point, such as one for the whole series.
    if (const CKTChartDataPoint* point = PointObject(pointIndex)) text = point->m_strText2;
    if (!text.IsEmpty()) return;
    const DWORD content = m_format.m_dwLegendContent != 0 ? static_cast<DWORD>(m_format.m_dwLegendContent)
                                                         : GetDefaultLegendContent();
    auto* self = const_cast<CKTChartSeries*>(this);
    // The flag is a member, so this const method has to cast to set it. It must be cleared again
    // after the call; a return placed in between would leave the series in legend mode. The text
    // is known to be empty here, which matters because GetDataLabelText appends.
    self->m_bLegendLabelMode = TRUE;
    GetDataLabelText(pointIndex, content, text);
    self->m_bLegendLabelMode = FALSE;
}

BOOL CKTChartSeries::IsDataPointInLegend(int index) const
{
    // A formula with curve points gets its entry at index 0 before the point checks, so it needs
    // neither a data point nor the per-point legend option.
    if (index == 0 && m_pFormula != nullptr && m_pFormula->HasCurvePoints()) return TRUE;
    const CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return FALSE;
    if (m_nIgnoreEmptyValues != 0 && IsEmptyPoint(index)) return FALSE;
    return m_bDataPointsInLegend && point->m_bVisible;
}

BOOL CKTChartSeries::IsShownInChart() const
{
    // Shares of a whole restart the colours for each series: the first
    // one's entries stand for every series of the chart.
    if (IsPercentKind() && m_pChart != nullptr) {
        for (int i = 0; i < m_pChart->GetDataCount(); ++i) {
            const CKTChartSeries* first = m_pChart->SeriesAt(i);
            // Empty slots are passed over: with the slots null, A, B the series A goes on to the
            // visibility test and B returns FALSE.
            if (first == nullptr) continue;
            if (first != this) return FALSE;
            break;
        }
    }
    // A hidden series can keep its entry through m_bLegendVisible, but m_bInLegend is required in
    // both cases.
    return (m_bVisible || m_bLegendVisible) && m_bInLegend;
}

BOOL CKTChartSeries::IsShownInLegendTable() const
{
    return (m_bVisible || m_bInLegendTableWhenHidden) && m_bInLegendTable;
}

BOOL CKTChartSeries::GetLegendTableText(int index, CString& text, int decimals) const
{
    if (m_pChart != nullptr && m_pChart->OnGetLegendTableText(this, index, text)) return TRUE;
    const DAVIChartSeriesLabelOptions& options = GetDataPointFormat(index)->m_labelOptions;
    const CString format = NumberFormat(options.m_strFormat);
    const DWORD content = static_cast<DWORD>(options.m_dwContent);
    // The bits have another meaning here than in data labels: 0x2 writes the point number and 0x1
    // the Y value. For the first point with Y = 5, content 3 gives "1: 5", 2 gives "1", and 0
    // gives "5".
    if ((content & kContentCategory) != 0) {
        text += FormatIndex(index);
        if (content != kContentCategory) text += ": ";
    }
    if ((content & kContentName) != 0 || content == 0) {
        const CKTChartValue v = GetValue(index, CHART_VALUE_Y);
        if (!(m_nIgnoreEmptyValues != 0 && IsEmptyPoint(index))) {
            // A negative decimals leaves the value unrounded before it is formatted.
            const double value = decimals >= 0 ? RoundToDigits(v.value, decimals) : v.value;
            text += FormatNumber(format, value);
        }
    }
    return TRUE;
}

BOOL CKTChartSeries::GetDataTableText(int index, int precision, CString& text) const
{
    // Clears the text first, so a FALSE result comes with an empty string instead of the caller's
    // old content.
    text.Empty();
    const CKTChartDataPoint* point = GetDataPoint(index);
    if (point == nullptr || IsEmptyPoint(index)) return FALSE;
    const double value = point->GetValue(CHART_VALUE_Y).value;
    // A negative precision selects the point's data label format. Otherwise it is the number of
    // fixed decimals, capped at 15: 1.5 with precision 2 gives "1.50", and precision 20 prints 15
    // decimals.
    if (precision < 0) {
        text = FormatNumber(NumberFormat(GetDataPointFormat(index)->m_dataLabelFormat.m_options.m_strFormat), value);
    } else {
        text.Format("%.*f", std::min(precision, kMaxTableDecimals), value);
    }
    return !text.IsEmpty();
}

void CKTChartSeries::GetTooltipTitle(int index, CString& title) const
{
    if (m_pChart == nullptr || !m_pChart->OnGetTooltipTitle(this, index, title))
        title = m_strName.IsEmpty() ? m_strDefaultName : m_strName;
}

// Fills the title before looking at the point, so it may be set even when the result is FALSE. A
// negative index asks for the title alone.
BOOL CKTChartSeries::GetTooltip(int index, CString& title, CString& text) const
{
    const CKTChartAxis* x = GetAxis(0);
    const CKTChartAxis* y = GetAxis(1);
    if (x == nullptr || y == nullptr) return FALSE;
    GetTooltipTitle(index, title);
    if (index < 0) return !title.IsEmpty();
    const CKTChartValue main = GetValue(index, CHART_VALUE_Y);
    if (main.isEmpty || !std::isfinite(main.value)) return FALSE;  // no text for an empty point

    const CKTChartValue xv = GetValue(index, CHART_VALUE_X);
    double xValue = xv.value;
    // Indexed axes place points by zero-based index, others put a point without X at its one-based
    // position: the first point is looked up at 0 or at 1.0.
    if (x->IsIndexedSeriesMode()) xValue = index;
    else if (xv.isEmpty) xValue = index + 1.0;
    CString xText, yText;
    y->GetDisplayedLabel(main.value, yText);
    x->GetDisplayedLabel(xValue, xText);
    // The handler receives the finished axis texts, so it has to come after both lookups and is
    // not asked about empty or non-finite points.
    if (m_pChart != nullptr && m_pChart->OnGetTooltipText(this, index, xText, yText, text)) return TRUE;

    if (m_nType == 4 || m_nCategory == 13) {
        const CKTChartValue size = GetValue(index, CHART_VALUE_SIZE);
        CString sizeText;
        // Without a size value the slots move along: Y becomes the size text and X the Y text. A
        // point with X = 3 and Y = 7 shows Y 3 and size 7.
        if (size.isEmpty) {
            sizeText = yText;
            y->GetDisplayedLabel(xv.value, yText);
        } else {
            y->GetDisplayedLabel(size.value, sizeText);
        }
        const CString format = TooltipFormat(kTooltipXYSize, 3);
        if (format.IsEmpty()) return FALSE;
        // The casts are needed because a variadic call has to receive plain character pointers for
        // "%s".
        text.Format(format, static_cast<LPCSTR>(xText), static_cast<LPCSTR>(yText), static_cast<LPCSTR>(sizeText));
    } else if (m_nCategory == 25) {
        const CKTChartValue z = GetValue(index, CHART_VALUE_Z);
        const CKTChartAxis* zAxis = GetAxis(2);
        if (z.isEmpty || zAxis == nullptr) return FALSE;
        CString zText;
        zAxis->GetDisplayedLabel(z.value, zText);
        const CString format = TooltipFormat(kTooltipXYZ, 3);
        if (format.IsEmpty()) return FALSE;
        text.Format(format, static_cast<LPCSTR>(xText), static_cast<LPCSTR>(yText), static_cast<LPCSTR>(zText));
    } else {
        const CString format = TooltipFormat(kTooltipXY, 2);
        if (format.IsEmpty()) return FALSE;
        text.Format(format, static_cast<LPCSTR>(xText), static_cast<LPCSTR>(yText));
    }
    return TRUE;
}
