// Path data (the "d" attribute) into figures: one CKTComplexGeometry per
// subpath, with every command of the syntax plus a bearing command "B",
// and the places and directions of the start and end markers.
#pragma once

#include <memory>
#include <vector>

#include <afx.h>

#include "platform/mfc/Array.h"
#include "toolkit/core/KTComplexGeometry.h"

struct KTSvgPathMarkers {
    BOOL wantStart = FALSE;  // filled only for the markers asked for
    BOOL wantEnd = FALSE;
    CKTPoint startPoint;
    double startAngle = 0.0;
    CKTPoint endPoint;
    double endAngle = 0.0;
};

using KTSvgFigures = std::vector<std::unique_ptr<CKTComplexGeometry>>;

// FALSE (and no figures) for empty text. Commands that cannot be used and
// argument groups that break off are reported into messages when given;
// parsing goes on with the next token.
BOOL SvgReadPathData(const CString& text, KTSvgFigures& figures, CStringArray* messages, KTSvgPathMarkers& markers);

// atan2 in degrees; a horizontal direction is 0, or -180 when it points left.
double SvgDirectionAngle(double dx, double dy);
