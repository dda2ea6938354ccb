// One hexagon cell of the colour pickers' hexagon and grey strip: its six
// corners, the colour it reports and the colour it is painted in.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Dc.h"

class CKTCellObj : public CObject {
public:
    // A cell of the size centred on (x, y); the drawing colour starts as the colour.
    CKTCellObj(int x, int y, int size, COLORREF color);

    // The corners of a hexagon of the size centred on (x, y): left-upper,
    // top, right-upper, right-lower, bottom, left-lower.
    static void MakeCorners(int x, int y, int size, POINT corners[6]);
    // A colour component moved onto 0, 128, 192 or 255 when it lies within
    // the tolerance of it; tolerance 0 keeps it.
    static int SnapColorComponent(int component, int tolerance);
    static COLORREF SnapColor(COLORREF color, int tolerance);

    // Whether the point lies inside the cell's hexagon (or on its edge).
    BOOL HitTest(CPoint point) const;
    // Fills and outlines the hexagon in the drawing colour.
    void Draw(CDC* dc) const;
    // The marks of the current cell: a two-pixel frame (white focused,
    // grey not) one pixel higher, then two black frames.
    void DrawMark(CDC* dc, BOOL focused) const;

    POINT m_Corners[6] = {};
    COLORREF m_Color = 0;      // the snapped colour, reported and matched
    COLORREF m_DrawColor = 0;  // the colour or, on palette displays, its palette index
    int m_nX = 0;
    int m_nY = 0;
    int m_nSize = 0;
};
