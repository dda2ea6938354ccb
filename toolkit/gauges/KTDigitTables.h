// What the segment digit kinds share: a layout of points scaled from the
// width it was drawn at to another, and the table of lit segments per
// character.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/core/KTGeometryTypes.h"

// The layout scaled from its width to another (multiplied first, so that
// the edges land exactly on whole units), segment after segment.
template <size_t Segments, size_t Points>
std::vector<CKTPoint> KTDigitScaledLayout(const CKTPoint (&layout)[Segments][Points], double width,
                                          double layoutWidth)
{
    std::vector<CKTPoint> points;
    for (const auto& segment : layout)
        for (const CKTPoint& p : segment)
            points.push_back(CKTPoint(p.x * width / layoutWidth, p.y * width / layoutWidth));
    return points;
}

// The lit segments of a character for the seven- or sixteen-segment kind:
// letters a-g or numbers separated by blanks ("" none lit). FALSE when the
// kind draws nothing for the character.
BOOL KTDigitLitSegments(char c, BOOL sixteen, const char*& lit);
