// Stack objects that select a GDI object or a text attribute into a DC for
// the lifetime of a block and restore exactly what they changed when they go
// out of scope. No virtual functions; one DC, one thread.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Dc.h"

class CSolidBrushSelector {
public:
    CSolidBrushSelector(CDC& dc, COLORREF color);
    ~CSolidBrushSelector();
    CSolidBrushSelector(const CSolidBrushSelector&) = delete;
    CSolidBrushSelector& operator=(const CSolidBrushSelector&) = delete;

private:
    CDC& m_dc;
    HGDIOBJ m_previous = nullptr;
    CBrush m_brush;
};

class CPenSelector {
public:
    CPenSelector(CDC& dc, COLORREF color, int width = 1, int penStyle = PS_SOLID);
    ~CPenSelector();
    CPenSelector(const CPenSelector&) = delete;
    CPenSelector& operator=(const CPenSelector&) = delete;
    // Selects an existing pen (nothing is created); a null pen or one without a handle selects nothing.
    static CPenSelector CPenSelectorFromPen(CDC& dc, CPen* pen);

private:
    CPenSelector(CDC& dc, CPen* pen);
    CDC& m_dc;
    HGDIOBJ m_previous = nullptr;
    CPen m_pen;
};

class CFontSelector {
public:
    // A null font selects the regular font for the DPI of the window that owns the DC;
    // text colour -1 leaves the colour alone.
    CFontSelector(CDC& dc, CFont* font, COLORREF textColor = COLORREF(-1), BOOL transparent = FALSE);
    ~CFontSelector();
    CFontSelector(const CFontSelector&) = delete;
    CFontSelector& operator=(const CFontSelector&) = delete;

private:
    CDC& m_dc;
    HGDIOBJ m_previousFont = nullptr;
    CFont m_font;
    COLORREF m_previousTextColor = COLORREF(-1);
    int m_previousBkMode = -1;
};

class CTextColorSelector {
public:
    // -1 and 0xFF000000 leave the colour as it is.
    CTextColorSelector(CDC& dc, COLORREF color);
    ~CTextColorSelector();
    CTextColorSelector(const CTextColorSelector&) = delete;
    CTextColorSelector& operator=(const CTextColorSelector&) = delete;

private:
    CDC& m_dc;
    COLORREF m_previous = COLORREF(-1);
};

