/*
 * Holds the options, colours and legend entries of a surface whose data points form a grid, row
 * after row. The row length is found while points are added, and the Y range is cut into levels
 * that choose a brush for points and mesh triangles. RebuildLevelBrushes gathers base colours,
 * spreads them over the levels and hands the new brushes to the triangles, so it must run after a
 * change of anything it reads. The legend rectangles and texts are kept per entry for later
 * lookup.
 */
#include "toolkit/charts/KTChartSurfaceSeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartFormatStrings.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/DrawManager.h"

IMPLEMENT_DYNCREATE(CKTChartSurfaceSeries, CKTChartSeries)

namespace {

constexpr int kThemeColors = 5;
// Two significant digits, so 12345 shows as 1.2E+04.
const char* const kDefaultLabelFormat = "%.2G";

// The colour's own alpha is set to 1 so that the opacity alone decides how far the brush shows
// through.
CKTBrush SolidBrush(const CKTColor& color, double opacity)
{
    CKTColor solid = color;
    solid.a = 1.0;
    return CKTBrush(solid, opacity);
}

CKTColor FromHls(double hue, double lightness, double saturation)
{
    // Only the fraction of the hue counts: -0.25 becomes 0.75.
    return CKTColor::FromColorRef(CKTDrawManager::HlsToRgb(hue - std::floor(hue), lightness, saturation));
}

// A limit near 0 that is only a residue of the arithmetic shows as 0.
double Shown(double limit, double step)
{
    if (std::fabs(limit) >= 1.0 || step == 0.0 || !std::isfinite(step)) return limit;
    // Also turns -0.0 into 0, which would otherwise be printed with a minus sign.
    if (limit == 0.0) return 0.0;
    // Compares the orders of magnitude: with a step of 0.1 a limit of 1e-17 is 16 orders away and
    // becomes 0, while 0.05 is 0.3 away and stays.
    return std::fabs(std::fabs(std::log10(std::fabs(limit))) - std::fabs(std::log10(std::fabs(step)))) > 2.0 ? 0.0
                                                                                                             : limit;
}

}  // namespace

CKTChartSurfaceSeries::CKTChartSurfaceSeries()
{
    m_nCategory = kSurfaceType;
    ResetSurfaceOptions();
}

CKTChartSurfaceSeries::CKTChartSurfaceSeries(CKTChartVisualObject* chart) : CKTChartSeries(chart, kSurfaceType, 0)
{
    ResetSurfaceOptions();
}

void CKTChartSurfaceSeries::ResetSurfaceOptions()
{
    m_strDefaultName = "Surface";
    m_nColorMode = kPalette;
    m_nRowLength = -1;
    // No valid count, so that SetLevelCount below does not take its early return and the brushes
    // do get built.
    m_nLevelCount = -1;
    // This value reaches the brushes as their opacity, so 1 is fully opaque.
    m_dblTransparency = 1.0;
    m_bRangeLabels = FALSE;
    m_strLevelLabelFormat = kDefaultLabelFormat;
    m_dblCustomMinimum = m_dblCustomMaximum = 0.0;
    m_bTransparentLines = FALSE;
    m_nLevelRangeMode = 1;
    m_nSplitByLevels = 1;
    m_nFrameStyle = 1;
    m_bNoFill = FALSE;
    m_dblPlaneValue = 0.0;
    m_bFlatMode = FALSE;
    m_dblCornerHitRadius = 0.0;
    m_bLegendKeyWithoutOutline = TRUE;
    // Builds the brushes at once from the colour mode and opacity, so those have to be set above
    // this call.
    SetLevelCount(16);
    CreateChartImpl(kSurfaceType);
}

// Finds the row length while the first row is coming in: X values 0, 1, 2, 0 make it 3 at the
// fourth point. This needs X not to fall within the first row. Once found, the length is not
// looked for again until the series has been emptied.
int CKTChartSurfaceSeries::AddDataPoint(CKTChartDataPoint* point)
{
    const int index = CKTChartSeries::AddDataPoint(point);
    if (index < 0 || m_nRowLength != -1) return index;
    const CKTChartValue widest = GetMaxValue(CHART_VALUE_X);
    if (widest.isEmpty) return index;
    const CKTChartValue x = GetValue(index, CHART_VALUE_X);
    // The first point whose X falls back starts the second row.
    if (!x.isEmpty && x.value < widest.value) m_nRowLength = GetDataPointCount() - 1;
    return index;
}

void CKTChartSurfaceSeries::RemoveAllDataPoints()
{
    CKTChartSeries::RemoveAllDataPoints();
    m_nRowLength = -1;
}

// Removing some of the points keeps the row length; only an empty series starts looking for it
// again.
void CKTChartSurfaceSeries::RemoveDataPoints(int first, int count, BOOL freeExtra)
{
    CKTChartSeries::RemoveDataPoints(first, count, freeExtra);
    if (GetDataPointCount() == 0) m_nRowLength = -1;
}

void CKTChartSurfaceSeries::AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x,
                                                   const std::vector<double>* size, BOOL recalc)
{
    AddDataPoints(y, x, size, recalc);
}

// Counts outside 1..kMaxLevels are brought to the nearer end. Only the brushes are renewed here:
// the level limits and triangles follow at the next RecalcScreenPositions.
void CKTChartSurfaceSeries::SetLevelCount(int count)
{
    if (count == m_nLevelCount) return;
    m_nLevelCount = std::clamp(count, 1, kMaxLevels);
    RebuildLevelBrushes();
}

// Mode 1 takes the range the Y axis displays and mode 2 the custom limits; other modes, and mode 1
// without an axis, use the range of the data. A series without Y values gives 0 to 0.
void CKTChartSurfaceSeries::GetLevelRange(double& minimum, double& maximum) const
{
    const CKTChartValue lo = GetMinValue(CHART_VALUE_Y), hi = GetMaxValue(CHART_VALUE_Y);
    minimum = lo.isEmpty ? 0.0 : lo.value;
    maximum = hi.isEmpty ? 0.0 : hi.value;
    const CKTChartAxis* y = GetAxis(1);
    if (m_nLevelRangeMode == 1 && y != nullptr) {
        minimum = y->GetMinDisplayedValue();
        maximum = y->GetMaxDisplayedValue();
    } else if (m_nLevelRangeMode == 2) {
        minimum = m_dblCustomMinimum;
        maximum = m_dblCustomMaximum;
    }
}

int CKTChartSurfaceSeries::GetDataPointLevel(int index) const
{
    const CKTChartValue v = GetValue(index, CHART_VALUE_Y);
    double lo = 0.0, hi = 0.0;
    GetLevelRange(lo, hi);
    // No range, or no number: level 0; never a number outside 0..n.
    if (v.isEmpty || !std::isfinite(v.value) || !(hi > lo) || !std::isfinite(hi - lo)) return 0;
    // For a range of 0 to 10 in 5 levels, 4 falls in level 2 and the maximum 10 in level 5. That
    // top value is why there is one brush more than there are levels.
    const double level = std::trunc((v.value - lo) / (hi - lo) * m_nLevelCount);
    if (!std::isfinite(level)) return 0;
    return static_cast<int>(std::clamp(level, 0.0, static_cast<double>(m_nLevelCount)));
}

BOOL CKTChartSurfaceSeries::SetLevelLabelFormat(const CString& format)
{
    if (!KTChartIsAcceptedNumberFormat(format)) return FALSE;
    m_strLevelLabelFormat = format;
    return TRUE;
}

// With a range of 0 to 10 in 5 levels, level 1 reads "2", or "2 - 4" when range labels are on.
void CKTChartSurfaceSeries::GetLevelLabel(int level, CString& text) const
{
    text.Empty();
    if (m_nLevelCount < 1) return;
    double lo = 0.0, hi = 0.0;
    GetLevelRange(lo, hi);
    const double step = (hi - lo) / m_nLevelCount;
    const double from = Shown(level * step + lo, step), to = Shown(level * step + lo + step, step);
    // The text is used as a printf-style format for one double, so a format that is not accepted
    // gives way to the default.
    const CString format = KTChartIsAcceptedNumberFormat(m_strLevelLabelFormat) ? m_strLevelLabelFormat
                                                                              : CString(kDefaultLabelFormat);
    text.Format(format, from);
    if (!m_bRangeLabels) return;
    // Each limit with the format on its own, never a format built from it.
    CString upper;
    upper.Format(format, to);
    text += " - " + upper;
}

// Adds fills and lines in pairs, so both lists have equal length. Both stay empty when no colour
// source is at hand, for example without a chart.
void CKTChartSurfaceSeries::CollectColors(std::vector<CKTColor>& fills, std::vector<CKTColor>& lines) const
{
    CKTChartVisualObject* chart = GetChart();
    // Custom mode without custom colours goes on to the theme colours below.
    if (m_nColorMode == kCustom && !m_arCustomColors.empty()) {
        for (CKTColor c : m_arCustomColors) {
            fills.push_back(c);
            // The loop works on a copy, so the line gets darker while the stored custom colour and
            // the fill stay as they are.
            c.MakeDarker(0.1);
            lines.push_back(c);
        }
        return;
    }
    if (chart == nullptr) return;
    if (m_nColorMode == kOwnShades) {
        CKTChartVisualObject::DataPointLook look;
        if (chart->GetDataPointLook(const_cast<CKTChartSurfaceSeries*>(this), -1, 0, look)) {
            fills.push_back(look.fill->GetColor());
            lines.push_back(look.line->GetColor());
        }
        return;
    }
    const int count = m_nColorMode == kShades ? 1 : kThemeColors;
    for (int k = 0; k < count; ++k) {
        const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
        chart->m_Theme.GetSeriesColors(brushes, k, 0);
        if (brushes[0] == nullptr || brushes[1] == nullptr) continue;
        fills.push_back(brushes[0]->GetColor());
        lines.push_back(brushes[1]->GetColor());
    }
}

void CKTChartSurfaceSeries::RebuildLevelBrushes()
{
    std::vector<CKTColor> fills, lines;
    CollectColors(fills, lines);
    // Leaves before anything is cleared, so the old brushes stay in use when there are no colours
    // to build from. A spectrum makes its own hues and goes on.
    if (fills.empty() && m_nColorMode != kSpectrum) return;
    m_arFillBrushes.clear();
    m_arLineBrushes.clear();
    m_arBackFillBrushes.clear();
    m_arBackLineBrushes.clear();
    BuildLevelBrushes(fills, m_dblTransparency, TRUE);
    BuildLevelBrushes(lines, m_bTransparentLines ? m_dblTransparency : 1.0, FALSE);
    // Clearing and refilling the vectors has left the triangles' brush pointers stale, so they
    // must be set again before anything is drawn.
    AssignLevelBrushes();
}

// Makes brushes for levels 0 to n, n included, together with the back-side brushes. Custom colours
// follow the palette rule and the series' own colour follows the shades rule.
void CKTChartSurfaceSeries::BuildLevelBrushes(const std::vector<CKTColor>& colors, double opacity, BOOL fill)
{
    const int n = m_nLevelCount;
    const int b = static_cast<int>(colors.size());
    int rule = m_nColorMode == kCustom ? kPalette : m_nColorMode == kOwnShades ? kShades : m_nColorMode;
    // A spectrum of one level has no hues to spread: it takes the first colour.
    if (rule == kSpectrum && n == 1) rule = kPalette;
    std::vector<CKTBrush>& out = fill ? m_arFillBrushes : m_arLineBrushes;
    std::vector<CKTBrush>& back = fill ? m_arBackFillBrushes : m_arBackLineBrushes;
    for (int i = 0; i <= n; ++i) {
        CKTBrush brush;
        if (rule == kShades) {
            if (b == 0) return;
            CKTColor c = colors[0];
            if (n > 1) {
                double h = 0.0, s = 0.0, l = 0.0;
                CKTDrawManager::RgbToHls(c.ToColorRef(), h, s, l);
                // The lightness climbs with the level from 0.05 at level 0 to 0.9 at level n. With
                // a single level the colour is used as it is.
                l = i * 0.85 / n + 0.05;
                c = FromHls(h, fill ? l : l / 2.0, s);
            }
            brush = SolidBrush(c, opacity);
            if (n > 1) brush.MakeLighter(0.1);
        } else if (rule == kSpectrum) {
            // The rule change above keeps n at 2 or more here, so the divisor is not 0. For n = 5,
            // level 1 gets the hue 0.75 and level 3 gets 0.25; level 5 comes out at -0.25, which
            // FromHls wraps.
            const double hue = static_cast<double>(n - i - 1) / (n - 1);
            brush = SolidBrush(FromHls(hue, fill ? 0.5 : 0.4, 0.75), opacity);
        } else if (rule == kPalette) {
            if (b == 0) return;
            // With more colours than levels each level has its own; i goes up to n, which is still
            // below b.
            if (b > n) {
                brush = SolidBrush(colors[i], opacity);
            } else {
                // Otherwise each colour serves a run of k levels, and the last colour takes what
                // is left over. For 16 levels and 5 colours k is 3: levels 0, 1 and 2 show the
                // first colour one step darker, plain and one step lighter, and the fifth colour
                // starts at level 12.
                const int k = n / b;
                const int f = std::min(b - 1, i / k);
                const int r = f == b - 1 && n - k * f >= k ? n - k * f : k;
                const int g = i % r;
                CKTColor c = colors[f];
                if (g < r / 2) {
                    for (int t = 0; t < r / 2 - g; ++t) c.MakeDarker(0.1);
                } else if (g > r / 2 && g < r) {
                    for (int t = 0; t < r - g; ++t) c.MakeLighter(0.1);
                }
                brush = SolidBrush(c, opacity);
            }
        } else {
            return;
        }
        // The back side is the same brush made darker, added in step so that one level number fits
        // both vectors.
        CKTBrush darker = brush;
        darker.MakeDarker(0.25);
        out.push_back(brush);
        back.push_back(darker);
    }
}

// As in the three lookups below, a level out of range gives null. The pointer leads into the
// vector and is good only until the next RebuildLevelBrushes.
const CKTBrush* CKTChartSurfaceSeries::GetFillBrush(int level) const
{
    return level >= 0 && level < static_cast<int>(m_arFillBrushes.size()) ? &m_arFillBrushes[level] : nullptr;
}

const CKTBrush* CKTChartSurfaceSeries::GetLineBrush(int level) const
{
    return level >= 0 && level < static_cast<int>(m_arLineBrushes.size()) ? &m_arLineBrushes[level] : nullptr;
}

const CKTBrush* CKTChartSurfaceSeries::GetBackFillBrush(int level) const
{
    return level >= 0 && level < static_cast<int>(m_arBackFillBrushes.size()) ? &m_arBackFillBrushes[level] : nullptr;
}

const CKTBrush* CKTChartSurfaceSeries::GetBackLineBrush(int level) const
{
    return level >= 0 && level < static_cast<int>(m_arBackLineBrushes.size()) ? &m_arBackLineBrushes[level] : nullptr;
}

// Colours are chosen in this order: what the point's own format sets, then the level, then the
// series format and the theme. A negative index asks for the series itself, which has no level.
BOOL CKTChartSurfaceSeries::GetDataPointColors(const CKTBrush* brushes[DAVISeriesColors::kBrushCount], int index) const
{
    CKTChartVisualObject* chart = GetChart();
    if (chart == nullptr) return FALSE;
    const CKTChartDataPoint* point = index >= 0 ? GetDataPointAt(index) : nullptr;
    const DAVIChartFormatSeries* own = point != nullptr ? point->GetFormat() : nullptr;
    const DAVIChartFormatSeries& format = own != nullptr ? *own : m_format;
    // The level fills in what the point's own format leaves empty.
    const CKTBrush* level[3] = {};
    if (index >= 0) {
        const int b = GetDataPointLevel(index);
        if (own == nullptr || own->m_seriesArea.m_brFillColor.IsEmpty()) level[0] = GetFillBrush(b);
        if (own == nullptr || own->m_seriesArea.m_outlineFormat.m_brLineColor.IsEmpty()) level[1] = GetLineBrush(b);
        level[2] = GetBackFillBrush(b);
    }
    for (int k = 0; k < DAVISeriesColors::kBrushCount; ++k) brushes[k] = nullptr;
    brushes[0] = &format.m_seriesArea.m_brFillColor;
    brushes[1] = &format.m_seriesArea.m_outlineFormat.m_brLineColor;
    chart->m_Theme.GetSeriesColors(brushes, m_nColorIndex, 0);
    // The level brushes go in after the theme has filled its slots, otherwise the theme's colours
    // would be the ones seen.
    for (int k = 0; k < 3; ++k) {
        if (level[k] != nullptr) brushes[k] = level[k];
    }
    return TRUE;
}

// AddLegendLevel only appends, so a new layout of the legend has to start from here.
void CKTChartSurfaceSeries::ClearLevelLegend()
{
    m_arLegendKeyRects.clear();
    m_arLegendLabelRects.clear();
    m_arLegendTexts.clear();
}

// The three lists grow together, so one index names the key, label and text of the same entry.
void CKTChartSurfaceSeries::AddLegendLevel(const CKTRect& key, const CKTRect& label, const CString& text)
{
    m_arLegendKeyRects.push_back(key);
    m_arLegendLabelRects.push_back(label);
    m_arLegendTexts.push_back(text);
}

// Moves an existing entry and leaves its text alone; an index without an entry is ignored.
void CKTChartSurfaceSeries::SetLevelRects(int index, const CKTRect& key, const CKTRect& label)
{
    if (index < 0 || index >= static_cast<int>(m_arLegendKeyRects.size())) return;
    m_arLegendKeyRects[index] = key;
    m_arLegendLabelRects[index] = label;
}

BOOL CKTChartSurfaceSeries::GetLevelRects(int index, CKTRect& key, CKTRect& label) const
{
    if (index < 0 || index >= static_cast<int>(m_arLegendKeyRects.size())) return FALSE;
    key = m_arLegendKeyRects[index];
    label = m_arLegendLabelRects[index];
    return TRUE;
}

BOOL CKTChartSurfaceSeries::GetLevelLegendText(int index, CString& text) const
{
    if (index < 0 || index >= static_cast<int>(m_arLegendTexts.size())) return FALSE;
    text = m_arLegendTexts[index];
    return TRUE;
}

int CKTChartSurfaceSeries::GetLevelLegendEntryCount() const
{
    const CKTChartVisualObject* chart = GetChart();
    // Without a chart, or in a chart of another category, the series counts as one entry and not
    // one per level.
    if (chart == nullptr || chart->m_Category != kSurfaceType) return 1;
    return static_cast<int>(m_arLegendKeyRects.size());
}
