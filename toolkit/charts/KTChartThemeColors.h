// The brushes of every chart element that a colour theme supplies:
// backgrounds, title, legend, zoom selection, axes, grid, 3-D walls.
// Drawing code takes one of these whenever an element's own format leaves
// its brush empty.
#pragma once

#include "toolkit/core/KTBrush.h"

struct CKTChartThemeColors {
    static constexpr int kBrushCount = 42;

    CKTBrush m_brChartFillColor;
    CKTBrush m_brChartLineColor;
    CKTBrush m_brPlotFillColor;
    CKTBrush m_brPlotLineColor;
    CKTBrush m_brTitleTextColor;
    CKTBrush m_brTitleFillColor;
    CKTBrush m_brTitleLineColor;
    CKTBrush m_brExtraTextColor;
    CKTBrush m_brLegendEntryFillColor;
    CKTBrush m_brLegendEntryLineColor;
    CKTBrush m_brLegendFillColor;
    CKTBrush m_brLegendLineColor;
    CKTBrush m_brLegendEntryTextColor;
    CKTBrush m_brSelectionFillColor;
    CKTBrush m_brSelectionLineColor;
    CKTBrush m_brAxisLineColor;
    CKTBrush m_brAxisMajorGridColor;
    CKTBrush m_brAxisMinorGridColor;
    CKTBrush m_brAxisInterlaceColor;
    CKTBrush m_brExtraInterlaceColor;
    CKTBrush m_brExtraPlotColor1;
    CKTBrush m_brExtraPlotColor2;
    CKTBrush m_brFloorColor;
    CKTBrush m_brSideWallColor;
    CKTBrush m_brBackWallColor;
    CKTBrush m_brFloorShade1;
    CKTBrush m_brFloorShade2;
    CKTBrush m_brFloorShade3;
    CKTBrush m_brSideWallShade1;
    CKTBrush m_brSideWallShade2;
    CKTBrush m_brSideWallShade3;
    CKTBrush m_brBackWallShade1;
    CKTBrush m_brBackWallShade2;
    CKTBrush m_brBackWallShade3;
    CKTBrush m_brAxisLabelFillColor;
    CKTBrush m_brAxisLabelLineColor;
    CKTBrush m_brAxisLabelTextColor;
    CKTBrush m_brAxisNameFillColor;
    CKTBrush m_brAxisNameLineColor;
    CKTBrush m_brAxisNameTextColor;
    CKTBrush m_brExtraGradient1;
    CKTBrush m_brExtraGradient2;

    // Brush by its place in the record (0..41).
    CKTBrush& Brush(int index);
    const CKTBrush& Brush(int index) const;

    // Copies every brush (leaving a target brush alone when the source one
    // is empty, or when the target one is, as the flags ask).
    void CopyFrom(const CKTChartThemeColors& source, BOOL skipEmptySource = FALSE, BOOL skipEmptyTarget = FALSE);

    // Floor, side and back walls with their face shades from the plot fill.
    void UpdateWallColors(const CKTBrush& plotFill, BOOL dark);
};
