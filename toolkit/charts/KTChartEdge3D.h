// One edge of a 3-D chart's cube: its two vertex indices, the axis it
// carries for the current rotation (-1: none) and the two edges beside it
// that, with it, frame the wall the axis lies on.
#pragma once

struct CKTChartEdge3D {
    int vertex1 = 0;
    int vertex2 = 0;
    int axisId = -1;
    int secondId = -1;
    int neighbour1 = -1;
    int neighbour2 = -1;
};
