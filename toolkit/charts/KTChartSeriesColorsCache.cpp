/*
 * Keeps a list of colour sets whose first m_nBaseCount entries are clones of the base sets and
 * whose later entries are derived from them on demand. Build comes first, since it empties the
 * list and fixes the count and step that Generate uses. GetColorsIndex then prepares a slot and
 * returns its index, and GetColors reads that slot without creating anything.
 */
#include "toolkit/charts/KTChartSeriesColorsCache.h"

#include "toolkit/charts/DAVISeriesColors.h"

namespace {

constexpr double kLabelFillLightness = 0.97;
// The fills whose gradient type follows the series.
constexpr int kFillBrushes[] = {0, 2, 3, 4, 5};
constexpr int kDarkenedBrushes[] = {5, 6, 7, 8, 9};

bool IsBaseSetEmpty(const DAVISeriesColors& set)
{
    for (int index : {0, 1, 7, 8, 11}) {
        if (!set.Brush(index).IsEmpty()) return false;
    }
    return true;
}

void SetGradientType(CKTBrush& brush, int gradientType)
{
    // SetColors takes all the values together, so the current colours and opacity are passed back
    // to change the type alone.
    brush.SetColors(brush.GetColor(), brush.GetGradientColor(), gradientType, brush.GetOpacity());
}

}  // namespace

CKTChartSeriesColorsCache::~CKTChartSeriesColorsCache()
{
    Clear();
}

void CKTChartSeriesColorsCache::Clear()
{
    for (INT_PTR i = 0; i < m_arColors.GetSize(); ++i) delete m_arColors[i];
    m_arColors.RemoveAll();
    m_nBaseCount = 0;
}

void CKTChartSeriesColorsCache::Build(const DAVISeriesColors baseSets[kBaseSetCount], double step)
{
    Clear();
    m_dblStep = step;
    for (int i = 0; i < kBaseSetCount; ++i) {
        // Stopping at the first empty set keeps the base entries contiguous, which the modulo in
        // Generate relies on.
        if (IsBaseSetEmpty(baseSets[i])) break;
        auto* clone = new DAVISeriesColors;
        clone->CopyFrom(baseSets[i]);
        const CKTBrush& line = clone->m_brElementLineColor;
        if (line.GetColor().IsEmpty() && line.GetGradientColor().IsEmpty() && line.GetImage().IsEmpty() &&
            line.GetGradientStops().empty())
            clone->m_brElementLineColor.CopyFrom(clone->m_brElementFillColor);
        DAVISeriesColors::MakeFaceShades(clone->m_brElementFillColor, clone->m_brElementFillShade1,
                                         clone->m_brElementFillShade2, clone->m_brElementFillShade3);
        m_arColors.Add(clone);
        ++m_nBaseCount;
    }
}

const DAVISeriesColors* CKTChartSeriesColorsCache::GetColors(int index) const
{
    if (index < 0 || index >= m_arColors.GetSize()) return nullptr;
    return m_arColors[index];
}

int CKTChartSeriesColorsCache::GetColorsIndex(int index, int gradientType)
{
    if (m_nBaseCount == 0 || m_arColors.IsEmpty()) return -1;
    if (index < 0) index = 0;  // a negative colour index reads the first set
    if (index > kMaxColorIndex) return -1;
    if (index < m_arColors.GetSize() && m_arColors[index] != nullptr) {
        // A set is shared by all users of its index, so the gradient type of the latest request
        // applies to each of them.
        for (int brush : kFillBrushes) SetGradientType(m_arColors[index]->Brush(brush), gradientType);
        return index;
    }
    DAVISeriesColors* generated = Generate(index, gradientType);
    // Asking for index 12 when five sets exist grows the list to 13 and leaves slots 5 to 11 null
    // until they are requested.
    if (index >= m_arColors.GetSize()) m_arColors.SetSize(index + 1);
    m_arColors[index] = generated;
    return index;
}

DAVISeriesColors* CKTChartSeriesColorsCache::Generate(int index, int gradientType) const
{
    // The integer division is intended: with five base sets and a step of 0.2, index 12 gives 2 ×
    // 0.2 = 0.4 of darkening and base set 2.
    const double darkening = (index / m_nBaseCount) * m_dblStep;
    int source = index % m_nBaseCount;
    if (source >= m_arColors.GetSize() || m_arColors[source] == nullptr) source = 0;

    auto* set = new DAVISeriesColors;
    set->CopyFrom(*m_arColors[source]);
    SetGradientType(set->m_brElementFillColor, gradientType);
    // The fallback copies the fill before it is darkened; otherwise the line would be darkened
    // twice.
    if (set->m_brElementLineColor.IsEmpty()) set->m_brElementLineColor.CopyFrom(set->m_brElementFillColor);
    set->m_brElementFillColor.MakeDarker(darkening);
    // The face shades are made after the darkening so that they match the final fill.
    DAVISeriesColors::MakeFaceShades(set->m_brElementFillColor, set->m_brElementFillShade1,
                                     set->m_brElementFillShade2, set->m_brElementFillShade3);
    set->m_brElementLineColor.MakeDarker(darkening);
    for (int brush : kDarkenedBrushes) set->Brush(brush).MakeDarker(darkening);
    set->m_brDataLabelFillColor.SetLightness(kLabelFillLightness);
    set->m_brDataLabelLineColor.MakeDarker(darkening);
    set->m_brDataLabelTextColor.MakeDarker(darkening);
    return set;
}

void CKTChartSeriesColorsCache::SetOpacity(double opacity)
{
    // The base sets change too, so a set generated later copies its fill opacity from them.
    for (INT_PTR i = 0; i < m_arColors.GetSize(); ++i) {
        DAVISeriesColors* set = m_arColors[i];
        if (set == nullptr) continue;
        for (int brush : kFillBrushes) {
            CKTBrush& fill = set->Brush(brush);
            fill.SetColors(fill.GetColor(), fill.GetGradientColor(), fill.GetGradientType(), opacity);
        }
    }
}
