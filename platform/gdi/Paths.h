// World transforms (GM_ADVANCED), paths and parallelogram blits. Included
// through Gdi.h.
#pragma once

#include "platform/base/Types.h"

#define MWT_IDENTITY 1
#define MWT_LEFTMULTIPLY 2
#define MWT_RIGHTMULTIPLY 3

#define PT_CLOSEFIGURE 0x01
#define PT_LINETO 0x02
#define PT_BEZIERTO 0x04
#define PT_MOVETO 0x06

// Only in GM_ADVANCED; a matrix without an inverse is refused.
BOOL SetWorldTransform(HDC hdc, const XFORM* lpxf);
BOOL GetWorldTransform(HDC hdc, LPXFORM lpxf);
BOOL ModifyWorldTransform(HDC hdc, const XFORM* lpxf, DWORD mode);
BOOL CombineTransform(LPXFORM lpxfOut, const XFORM* lpxf1, const XFORM* lpxf2);

// Between BeginPath and EndPath the line and shape calls (MoveToEx, LineTo,
// Polyline(To), PolyPolyline, Polygon, PolyPolygon, PolyBezier(To), Rectangle,
// Ellipse) add figures instead of drawing. Points are kept in device units.
BOOL BeginPath(HDC hdc);
BOOL EndPath(HDC hdc);
BOOL AbortPath(HDC hdc);
BOOL CloseFigure(HDC hdc);
// Curves are flattened into lines.
BOOL FlattenPath(HDC hdc);
// With a null buffer (or cpt 0) answers the number of points.
int GetPath(HDC hdc, LPPOINT apt, LPBYTE aj, int cpt);
BOOL FillPath(HDC hdc);
BOOL StrokePath(HDC hdc);
BOOL StrokeAndFillPath(HDC hdc);
// The closed path's interior under the polygon fill mode, in device units.
HRGN PathToRegion(HDC hdc);
BOOL SelectClipPath(HDC hdc, int mode);

// The source rectangle onto the parallelogram whose upper-left, upper-right
// and lower-left corners are lpPoint[0..2]; an optional mask keeps pixels
// where its bits are 1.
BOOL PlgBlt(HDC hdcDest, const POINT* lpPoint, HDC hdcSrc, int xSrc, int ySrc, int width, int height,
            HBITMAP hbmMask, int xMask, int yMask);
