/*
 * Numbers the brushes of a theme record, copies one record into another and derives the 3-D wall
 * brushes from a plot fill. A table of member pointers turns an index into a brush, so the copy
 * can walk index ranges instead of naming members. The wall method stands apart from the table: it
 * sets the side, back and floor faces first, then makes their shades from the finished faces and
 * overrides some of them.
 */
#include "toolkit/charts/KTChartThemeColors.h"

#include "toolkit/charts/DAVISeriesColors.h"

namespace {

constexpr double kWallShift = 0.1;       // walls run from the plot colour darker to lighter by this
constexpr double kSideWallShade = 0.015;
constexpr double kFloorShift = 0.12;
constexpr double kEdgeLightening = 0.1;
constexpr double kFloorShadeDarkening = 0.07;
constexpr int kWallGradient = CKTBrush::kRadialTopRight;
constexpr int kFloorGradient = CKTBrush::kRadialBottomLeft;

using Member = CKTBrush CKTChartThemeColors::*;
// The position here is the brush's index, in the order of the header's declarations, and
// kCopyRanges relies on it. A new brush needs an entry here, a larger kBrushCount and a place in
// the ranges; a missing entry would leave a null member pointer.
constexpr Member kMembers[CKTChartThemeColors::kBrushCount] = {
    &CKTChartThemeColors::m_brChartFillColor,      &CKTChartThemeColors::m_brChartLineColor,
    &CKTChartThemeColors::m_brPlotFillColor,       &CKTChartThemeColors::m_brPlotLineColor,
    &CKTChartThemeColors::m_brTitleTextColor,      &CKTChartThemeColors::m_brTitleFillColor,
    &CKTChartThemeColors::m_brTitleLineColor,      &CKTChartThemeColors::m_brExtraTextColor,
    &CKTChartThemeColors::m_brLegendEntryFillColor, &CKTChartThemeColors::m_brLegendEntryLineColor,
    &CKTChartThemeColors::m_brLegendFillColor,     &CKTChartThemeColors::m_brLegendLineColor,
    &CKTChartThemeColors::m_brLegendEntryTextColor, &CKTChartThemeColors::m_brSelectionFillColor,
    &CKTChartThemeColors::m_brSelectionLineColor,  &CKTChartThemeColors::m_brAxisLineColor,
    &CKTChartThemeColors::m_brAxisMajorGridColor,  &CKTChartThemeColors::m_brAxisMinorGridColor,
    &CKTChartThemeColors::m_brAxisInterlaceColor,  &CKTChartThemeColors::m_brExtraInterlaceColor,
    &CKTChartThemeColors::m_brExtraPlotColor1,     &CKTChartThemeColors::m_brExtraPlotColor2,
    &CKTChartThemeColors::m_brFloorColor,          &CKTChartThemeColors::m_brSideWallColor,
    &CKTChartThemeColors::m_brBackWallColor,       &CKTChartThemeColors::m_brFloorShade1,
    &CKTChartThemeColors::m_brFloorShade2,         &CKTChartThemeColors::m_brFloorShade3,
    &CKTChartThemeColors::m_brSideWallShade1,      &CKTChartThemeColors::m_brSideWallShade2,
    &CKTChartThemeColors::m_brSideWallShade3,      &CKTChartThemeColors::m_brBackWallShade1,
    &CKTChartThemeColors::m_brBackWallShade2,      &CKTChartThemeColors::m_brBackWallShade3,
    &CKTChartThemeColors::m_brAxisLabelFillColor,  &CKTChartThemeColors::m_brAxisLabelLineColor,
    &CKTChartThemeColors::m_brAxisLabelTextColor,  &CKTChartThemeColors::m_brAxisNameFillColor,
    &CKTChartThemeColors::m_brAxisNameLineColor,   &CKTChartThemeColors::m_brAxisNameTextColor,
    &CKTChartThemeColors::m_brExtraGradient1,      &CKTChartThemeColors::m_brExtraGradient2,
};

// The order a copy walks the record in: the element brushes, the label,
// name and extra brushes, then interlace and walls.
constexpr int kCopyRanges[][2] = {{0, 17}, {34, 41}, {18, 33}};

}  // namespace

// There is no bounds check, so the caller keeps index within 0..41.
CKTBrush& CKTChartThemeColors::Brush(int index)
{
    return this->*kMembers[index];
}

const CKTBrush& CKTChartThemeColors::Brush(int index) const
{
    return this->*kMembers[index];
}

void CKTChartThemeColors::CopyFrom(const CKTChartThemeColors& source, BOOL skipEmptySource, BOOL skipEmptyTarget)
{
    if (&source == this) return;
    // Both ends of a range are included: 18 + 8 + 16 brushes make up the 42, with none visited
    // twice.
    for (const auto& range : kCopyRanges) {
        for (int i = range[0]; i <= range[1]; ++i) Brush(i).CopyFrom(source.Brush(i), skipEmptySource, skipEmptyTarget);
    }
}

// plotFill must not be one of the wall, floor or shade brushes written here, since it may still be
// read after they have changed.
void CKTChartThemeColors::UpdateWallColors(const CKTBrush& plotFill, BOOL dark)
{
    const CKTColor& base = plotFill.GetColor();
    CKTColor darker = base;
    darker.MakeDarker(kWallShift);
    CKTColor lighter = base;
    lighter.MakeLighter(kWallShift);
    const bool hasImage = !plotFill.GetImage().IsEmpty();

    if (hasImage) {
        m_brSideWallColor.CopyFrom(plotFill);
        m_brSideWallColor.MakeDarker(kWallShift);
        m_brBackWallColor.CopyFrom(plotFill);
        m_brBackWallColor.MakeLighter(kWallShift);
    } else {
        // Both walls start from the same gradient; only the small shade applied to the side wall
        // below tells them apart.
        m_brSideWallColor.SetColors(darker, lighter, kWallGradient, 1.0);
        m_brBackWallColor.SetColors(darker, lighter, kWallGradient, 1.0);
    }
    // The walls have already taken their colours, so darker can now be shifted for the floor. The
    // shifted value also becomes the side wall's first shade when there is no image.
    if (dark) {
        m_brSideWallColor.MakeLighter(kSideWallShade);
        darker.MakeLighter(kFloorShift);
    } else {
        m_brSideWallColor.MakeDarker(kSideWallShade);
        darker.MakeDarker(kFloorShift);
    }
    if (hasImage)
        m_brFloorColor.CopyFrom(plotFill);
    else
        m_brFloorColor.SetColors(darker, lighter, kFloorGradient, 1.0);

    // Must follow the last change to the three faces. The first shade of both walls is replaced
    // below; their second and third shades stay as made here.
    DAVISeriesColors::MakeFaceShades(m_brSideWallColor, m_brSideWallShade1, m_brSideWallShade2, m_brSideWallShade3);
    DAVISeriesColors::MakeFaceShades(m_brBackWallColor, m_brBackWallShade1, m_brBackWallShade2, m_brBackWallShade3);
    DAVISeriesColors::MakeFaceShades(m_brFloorColor, m_brFloorShade1, m_brFloorShade2, m_brFloorShade3);

    if (hasImage) {
        m_brSideWallShade1.CopyFrom(plotFill);
        m_brBackWallShade1.CopyFrom(plotFill);
    } else {
        m_brSideWallShade1.SetColor(darker, 1.0);
        m_brBackWallShade1.SetColor(lighter, 1.0);
    }
    // Applied after the replacement above, which would otherwise discard it.
    m_brSideWallShade1.MakeLighter(kEdgeLightening);
    m_brBackWallShade1.MakeLighter(kEdgeLightening);
    m_brFloorShade1.MakeDarker(kFloorShadeDarkening);
}
