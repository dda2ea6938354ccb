// One edge of a 3-D chart's cube or shape: its two vertex indices, the
// axis it carries for the current rotation (-1: none) and the two edges
// beside it that, with it, frame the wall the axis lies on. The two wide
// fields are kept for the faces that meet at the edge (-1: not known).
#pragma once

#include <cstdint>

struct CKTChartEdge3D {
    int vertex1 = 0;
    int vertex2 = 1;
    int axisId = -1;
    int secondId = -1;
    int neighbour1 = -1;
    int neighbour2 = -1;
    std::int64_t face1 = -1;
    std::int64_t face2 = -1;

    CKTChartEdge3D() = default;
    CKTChartEdge3D(int first, int second) : vertex1(first), vertex2(second) {}
};
