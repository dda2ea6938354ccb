// The mesh of a surface series: two triangles per grid cell, each cut into
// level polygons (the parts of the triangle between two level limits), and
// the window-free geometry that builds, reduces and hits them.
#pragma once

#include <array>
#include <vector>

#include "platform/base/Types.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTBrush;

// One band of a triangle between two level limits.
struct CKTChartSurfaceLevel {
    // Model coordinates while being built, screen coordinates afterwards.
    std::vector<CKTPoint> polygon;
    // Model points where the triangle crosses the band's upper limit; they
    // start the polygon of the next band.
    std::vector<CKTPoint> upperCrossings;
    int level = 0;
    // The level's brushes (not owned).
    const CKTBrush* fill = nullptr;
    const CKTBrush* line = nullptr;
    const CKTBrush* backFill = nullptr;
    const CKTBrush* backLine = nullptr;
};

// One half of a grid cell.
struct CKTChartSurfaceTriangle {
    CKTPoint model[3];
    CKTPoint transformed[3];  // rotated by the diagram, not yet on the screen
    CKTPoint screen[3];
    CKTRect bounds;           // of the transformed corners
    double minDepth = 0.0;
    double maxDepth = 0.0;
    std::vector<CKTChartSurfaceLevel> levels;  // lowest level first
    std::array<double, 4> plane{1.0, 1.0, 1.0, 1.0};
    CKTPoint normal{0.0, 0.0, 1.0};
    BOOL backFacing = 0;
    BOOL drawn = 0;
    BOOL firstOfCell = 1;
    BOOL empty = 0;  // a corner has no screen point
    int pointIndex = -1;  // the cell's first point
    int number = -1;      // position in the mesh
    // Screen edges 0-1, 1-2 and 2-0: slope and the y at x = 0 (the x of a
    // vertical edge).
    double slopes[3] = {};
    double intercepts[3] = {};
    BOOL vertical[3] = {};

    // Whether both points lie on screen edge k (0..2) within the tolerance;
    // FALSE for an empty triangle or another edge number.
    BOOL IsOnEdge(const CKTPoint& p1, const CKTPoint& p2, int edge, double tolerance) const;
};

// Cuts a triangle's model corners into level polygons. The limits are
// levelCount + 1 heights, step the height of one level. Without split (or
// when the step is 0 or no number) the triangle is one polygon of the
// level of its lowest corner (split) or its first corner (no split).
void KTChartSurfaceSplitLevels(const CKTPoint (&model)[3], const std::vector<double>& limits, double step,
                               BOOL split, std::vector<CKTChartSurfaceLevel>& levels);

// Drops points that repeat an earlier one within 2^-21 in x, y and z, then
// orders more than three around their centroid so that the outline does not
// cross itself.
void KTChartSurfaceReducePolygon(std::vector<CKTPoint>& polygon);

// Slopes and intercepts of the three screen edges.
void KTChartSurfaceCalcEdges(CKTChartSurfaceTriangle& triangle);

// The nearest triangle (smallest minimum depth) whose screen triangle holds
// the point; its position or -1.
int KTChartSurfaceFindTriangle(const std::vector<CKTChartSurfaceTriangle>& triangles, const CKTPoint& point);

// The point a hit on a triangle reports: the cell's first point, or with a
// radius the corner nearest to the click within it (-1 when none is).
int KTChartSurfaceHitPoint(const std::vector<CKTChartSurfaceTriangle>& triangles, int position, int rowLength,
                           double radius, const CKTPoint& point);
