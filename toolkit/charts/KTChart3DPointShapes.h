// What the 3-D line, area and bar renderers share: the length of one value
// unit of an axis in model coordinates, the automatic cube depth the line
// and area kinds ask for, the end every point shape goes through and the
// screen bounds of one side.
#pragma once

#include <afx.h>

#include "toolkit/core/KTGeometryTypes.h"

class CKTChartAxis;
class CKTChartDiagram3D;
class CKTChartSeries;
class CKTChartShape3D;

// Half the model length of one value unit of the axis; 0 without an axis
// or a positive major unit.
double KTHalfUnitSize(const CKTChartAxis* axis);
// Whether the layout left the cube's depth for the renderers to choose.
BOOL KTIsDiagramDepthAutomatic(const CKTChartDiagram3D* diagram);
// The depth a line or area series asks for while the depth is automatic:
// a tenth (or a share of the visible series) on a value X axis, else
// half a category.
void KTRequestLineDepth(CKTChartSeries* series);
// Projects the shape, names its series and point, and gives the point a
// copy when it keeps one.
void KTFinishPointShape(CKTChartSeries* series, int index, CKTChartShape3D& shape, BOOL keep);
// The normalised screen bounds of one side of a projected shape; empty
// for a shape without screen points.
CKTRect KTSideScreenBounds(const CKTChartShape3D& shape, int side);
// The X rotation as the program set it, in [0, 360).
double KTSetXRotation(const CKTChartDiagram3D* diagram);
// Whether a series of a depth kind stands in a flat chart (and is drawn flat).
BOOL KTIsInFlatChart(const CKTChartSeries* series);
// Whether the viewer looks at the front of the cube (a set X rotation of at
// most 90 or at least 270 degrees).
BOOL KTIsFrontView(const CKTChartDiagram3D* diagram);
