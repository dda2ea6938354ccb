// Small drawing steps the look's sources share: one-pixel lines, a shape in
// a fill and an outline colour, brush handles and the two global modes; and
// for the derived looks, glyph colours against a background and frames and
// lines that go through the draw manager on glass.
#pragma once

#include <initializer_list>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"

// White on a dark background, black on a light one.
COLORREF KTGlyphColorFor(COLORREF background);
// A one-pixel frame of one colour; on glass with opaque alpha.
void KTFrameRect(CDC* dc, const CRect& rect, COLORREF color);
// The width of the toolbars' menu images, scaled for the window being painted.
int KTMenuImageWidth();
// A one-pixel line with the pen (GDI, end point excluded), or on glass in the colour.
void KTDrawLine(CDC* dc, CPoint from, CPoint to, CPen& pen, COLORREF color);
// A planner caption's text, 2 pixels in from each side, on one line centred
// vertically (alignment 0 left, 1 centre, 2 right); the DC's text colour comes back.
void KTDrawPlannerCaptionText(CDC* dc, CRect rect, const CString& text, COLORREF color, int alignment);
// A round slider thumb: a circle across the slider (the rectangle's height
// when vertical, its width otherwise), centred; when half that size rounds
// below `smallest` the rectangle is filled in the highlight (the bar shadow
// when disabled) instead. Both through the draw manager.
void KTDrawRoundThumb(CDC* dc, CRect rect, BOOL vertical, BOOL disabled, int smallest, COLORREF fill,
                      COLORREF outline);

namespace ktlook {

constexpr COLORREF kNoColor = COLORREF(-1);
// How much a hot part is lightened.
constexpr int kLightenPercent = 105;

inline bool HighContrast() { return globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast; }
inline bool OnGlass() { return CKTDrawOnGlass::IsDrawOnGlass() != FALSE; }
inline HBRUSH BrushOf(CBrush& brush) { return static_cast<HBRUSH>(brush.GetSafeHandle()); }
inline void FillWithBrush(CDC* dc, CRect rect, CBrush& brush) { ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(brush)); }

// Lines through the points with the DC's current pen.
inline void PolylineOf(CDC* dc, std::initializer_list<POINT> points)
{
    const POINT* p = points.begin();
    dc->MoveTo(p[0]);
    for (size_t i = 1; i < points.size(); ++i) dc->LineTo(p[i]);
}

// A solid line in a pen of its own; the DC's pen comes back.
inline void Line(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color, int width = 1)
{
    CPen pen;
    pen.CreatePen(PS_SOLID, width, color);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    dc->SelectObject(old);
}

// Selects a solid brush and a one-pixel pen for drawing shapes; gives the DC's back on leaving.
class ShapeColors {
public:
    ShapeColors(CDC* dc, COLORREF fill, COLORREF outline) : m_dc(dc)
    {
        m_brush.CreateSolidBrush(fill);
        m_pen.CreatePen(PS_SOLID, 1, outline);
        m_oldBrush = dc->SelectObject(&m_brush);
        m_oldPen = dc->SelectObject(&m_pen);
    }
    ~ShapeColors()
    {
        m_dc->SelectObject(m_oldPen);
        m_dc->SelectObject(m_oldBrush);
    }
    ShapeColors(const ShapeColors&) = delete;
    ShapeColors& operator=(const ShapeColors&) = delete;

private:
    CDC* m_dc;
    CBrush m_brush;
    CPen m_pen;
    CBrush* m_oldBrush = nullptr;
    CPen* m_oldPen = nullptr;
};

}  // namespace ktlook
