/*
 * Puts GDI calls behind a wrapper that owns one device context. Attach, directly or through
 * CreateCompatibleDC, sets the drawing handle and the attribute handle to the same DC, and Detach
 * clears both. Drawing, selection and mapping go to m_hDC, while text extents, text metrics and
 * character widths are measured on m_hAttribDC. Selections of pens, brushes, fonts and bitmaps
 * return the previous object in a wrapper, so the caller can put it back. Apart from a few null
 * checks the arguments pass straight through, and GDI's own result reports failure.
 */
#include "platform/afxgdi/Dc.h"

#include "platform/afxgdi/TemporaryWrappers.h"

namespace {
// The class library answers a point or size that the API hands back through its
// last parameter (the old origin, the current extent); zero when the call fails.
template <class Value, class Api, class... Args>
Value Answered(Api api, Args... args)
{
    Value value{};
    // The address of the result is appended as the last argument: Answered<POINT>(::MoveToEx, hdc,
    // 10, 20) calls MoveToEx(hdc, 10, 20, &value) and returns the position before the move. The
    // API's success flag is dropped, so a failure looks the same as a genuine zero answer.
    api(args..., &value);
    return value;
}
}  // namespace

// Ends with DeleteDC, which is right for created DCs. One obtained from GetDC or BeginPaint must
// be detached first, since it has to go back through ReleaseDC or EndPaint.
CDC::~CDC()
{
    if (m_hDC)
        ::DeleteDC(Detach());
}

// On FALSE nothing changes and the caller still owns hdc. A DC already held is never replaced
// silently; it has to be detached or deleted first.
BOOL CDC::Attach(HDC hdc)
{
    if (!hdc || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hdc;
    return TRUE;
}

// Clears both handles together, so no later measurement runs on a DC that has left the object.
HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

// A null source gives a memory DC that is compatible with the screen. A new memory DC starts with
// a one-by-one monochrome bitmap, so select a bitmap of the wanted size before drawing.
BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    // Detach runs before the API call, so the members are already null and the destructor will not
    // delete the DC again.
    return m_hDC ? ::DeleteDC(Detach()) : FALSE;
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// Takes the number that SaveDC returned, or a negative count back from the present state: -1
// undoes the latest save. States saved after the restored one are discarded.
BOOL CDC::RestoreDC(int savedDC) { return ::RestoreDC(m_hDC, savedDC); }

// The index decides whether a pen, brush, font or palette is meant, so the previous object comes
// back as the common base type. Stock objects need no deletion.
CGdiObject* CDC::SelectStockObject(int index)
{
    return marlevo::afxgdi::Temporary<CGdiObject>(::SelectObject(m_hDC, ::GetStockObject(index)));
}

// Returns the previous pen, which the caller should select again before the new one is deleted. A
// null wrapper passes a null handle, which GDI refuses, so the current pen stays.
CPen* CDC::SelectObject(CPen* pen)
{
    return marlevo::afxgdi::Temporary<CPen>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return marlevo::afxgdi::Temporary<CBrush>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr));
}

CFont* CDC::SelectObject(CFont* font)
{
    return marlevo::afxgdi::Temporary<CFont>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr));
}

// GDI accepts a bitmap only in a memory DC and in one DC at a time. Put the old bitmap back before
// using this one elsewhere.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return marlevo::afxgdi::Temporary<CBitmap>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}

// Returns the kind of the resulting clip region, not the previous region. GDI copies the region,
// so the caller may change or delete it afterwards; null removes the clipping.
int CDC::SelectObject(CRgn* region)
{
    return ::SelectClipRgn(m_hDC, region ? HRGN(*region) : nullptr);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    const HGDIOBJ handle = object ? object->m_hObject : nullptr;
    // For a region the API returns a complexity code where other objects give a handle, and
    // wrapping that number as an object would be wrong. Regions are therefore sent to the clip
    // call and the answer is null, which here does not signal failure.
    if (handle && ::GetObjectType(handle) == OBJ_REGION) {
        ::SelectClipRgn(m_hDC, static_cast<HRGN>(handle));
        return nullptr;
    }
    return marlevo::afxgdi::Temporary<CGdiObject>(::SelectObject(m_hDC, handle));
}

// Works on bare handles without making wrappers, so the result can be kept and restored as a plain
// handle.
HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    return ::SelectObject(m_hDC, object);
}

CPen* CDC::GetCurrentPen() const { return marlevo::afxgdi::Temporary<CPen>(::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return marlevo::afxgdi::Temporary<CBrush>(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return marlevo::afxgdi::Temporary<CFont>(::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const { return marlevo::afxgdi::Temporary<CBitmap>(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }
// Palettes have their own API call because GDI's SelectObject does not take them. Selecting does
// not yet map any colours; RealizePalette has to follow.
CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    return marlevo::afxgdi::Temporary<CPalette>(
        ::SelectPalette(m_hDC, palette ? HPALETTE(*palette) : nullptr, forceBackground));
}
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

// The attribute setters from here to SetTextCharacterExtra return the previous value, so a caller
// can save it and set it back.
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int CDC::GetROP2() const { return ::GetROP2(m_hDC); }
int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
int CDC::SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
UINT CDC::SetTextAlign(UINT flags) { return ::SetTextAlign(m_hDC, flags); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hDC); }
int CDC::SetTextCharacterExtra(int extra) { return ::SetTextCharacterExtra(m_hDC, extra); }

CPoint CDC::SetBrushOrg(int x, int y) { return CPoint(Answered<POINT>(::SetBrushOrgEx, m_hDC, x, y)); }
CPoint CDC::SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
CPoint CDC::GetBrushOrg() const { return CPoint(Answered<POINT>(::GetBrushOrgEx, m_hDC)); }
int CDC::SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }

// The origin setters return the old origin, not the new one. Starting from (0,0),
// SetViewportOrg(10, 20) returns (0,0); OffsetViewportOrg(5, 5) then returns (10,20) and leaves
// the origin at (15,25).
CPoint CDC::SetViewportOrg(int x, int y) { return CPoint(Answered<POINT>(::SetViewportOrgEx, m_hDC, x, y)); }
CPoint CDC::SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
CPoint CDC::OffsetViewportOrg(int x, int y) { return CPoint(Answered<POINT>(::OffsetViewportOrgEx, m_hDC, x, y)); }
CPoint CDC::GetViewportOrg() const { return CPoint(Answered<POINT>(::GetViewportOrgEx, m_hDC)); }
CPoint CDC::SetWindowOrg(int x, int y) { return CPoint(Answered<POINT>(::SetWindowOrgEx, m_hDC, x, y)); }
CPoint CDC::SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
CPoint CDC::OffsetWindowOrg(int x, int y) { return CPoint(Answered<POINT>(::OffsetWindowOrgEx, m_hDC, x, y)); }
CPoint CDC::GetWindowOrg() const { return CPoint(Answered<POINT>(::GetWindowOrgEx, m_hDC)); }
// Extents count only in the isotropic and anisotropic map modes, so call SetMapMode first. In the
// isotropic mode set the window extent before this one, because GDI adjusts the viewport to keep
// the scale equal.
CSize CDC::SetViewportExt(int x, int y) { return CSize(Answered<SIZE>(::SetViewportExtEx, m_hDC, x, y)); }
CSize CDC::SetWindowExt(int x, int y) { return CSize(Answered<SIZE>(::SetWindowExtEx, m_hDC, x, y)); }
DWORD CDC::SetLayout(DWORD layout) { return ::SetLayout(m_hDC, layout); }
DWORD CDC::GetLayout() const { return ::GetLayout(m_hDC); }
void CDC::LPtoDP(LPPOINT points, int count) const { ::LPtoDP(m_hDC, points, count); }
// A RECT is four LONGs in the order of two POINTs, so both corners convert in one call: {0, 0,
// 100, 50} is read as (0,0) and (100,50). When the mapping turns the y axis over, top can come out
// greater than bottom.
void CDC::LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
void CDC::DPtoLP(LPPOINT points, int count) const { ::DPtoLP(m_hDC, points, count); }
void CDC::DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }

// The region is in device units, while IntersectClipRect and ExcludeClipRect below take logical
// coordinates. Under a shifted origin or a scaled mapping the same numbers mean different places.
int CDC::SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? HRGN(*region) : nullptr); }
// Combines the region with the current clipping as mode says. A null region is valid only with
// RGN_COPY, which removes the clipping.
int CDC::SelectClipRgn(CRgn* region, int mode)
{
    return ::ExtSelectClipRgn(m_hDC, region ? HRGN(*region) : nullptr, mode);
}
int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}
// The overloads that split a rectangle into its edges read it at once, so rect must not be null.
int CDC::IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}
int CDC::ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
int CDC::GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

// Gives CLR_INVALID when the point lies outside the clip region, so test for that before using the
// result as a colour.
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
COLORREF CDC::SetPixel(POINT point, COLORREF color) { return ::SetPixel(m_hDC, point.x, point.y, color); }
BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }
CPoint CDC::MoveTo(int x, int y) { return CPoint(Answered<POINT>(::MoveToEx, m_hDC, x, y)); }
CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
// Draws from the current position up to, but not including, the end point, which then becomes the
// new current position.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }
CPoint CDC::GetCurrentPosition() const { return CPoint(Answered<POINT>(::GetCurrentPositionEx, m_hDC)); }
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
// The count must be one more than a multiple of three: 4 points make one curve and 7 make two,
// since each further curve starts at the last end point.
BOOL CDC::PolyBezier(const POINT* points, int count) { return ::PolyBezier(m_hDC, points, DWORD(count)); }
BOOL CDC::Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
BOOL CDC::Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    return ::RoundRect(m_hDC, left, top, right, bottom, width, height);
}
BOOL CDC::RoundRect(LPCRECT rect, POINT ellipse)
{
    return RoundRect(rect->left, rect->top, rect->right, rect->bottom, ellipse.x, ellipse.y);
}
BOOL CDC::Ellipse(int left, int top, int right, int bottom) { return ::Ellipse(m_hDC, left, top, right, bottom); }
BOOL CDC::Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
// The first two points bound the ellipse and the last two set the directions where the arc starts
// and ends. They need not lie on the curve. Pie and Chord read their arguments in the same way.
BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr); }
void CDC::FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr); }
// Inverting the same rectangle twice restores the picture; DrawFocusRect has the same property,
// which is how a focus frame is removed.
void CDC::InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
// The rectangle is not const because BF_ADJUST makes the API shrink it to the inner area.
BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT state)
{
    return ::DrawFrameControl(m_hDC, rect, type, state);
}

// With no text and a count of zero, ETO_OPAQUE paints just the rectangle in the background colour,
// so no brush has to be created or selected.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    // The class library fills through an opaque text call: the background colour stays changed.
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Sizes become edges here. A negative size gives a reversed rectangle: x = 10 with cx = -1
    // yields left 10 and right 9, a form that Draw3dRect uses for its far edges.
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    // Turns edges into sizes for the overload below: left 5 and right 25 give a width of 20.
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// Paints four one-pixel strips and leaves the inside alone. For 0, 0, 10, 10 the top strip covers
// x 0 to 8 and the left strip y 0 to 8, each one short, so the top right and bottom left corners
// go to bottomRight. The other two start at the outer edge, 10, and reach back to 9 through a size
// of -1. The background colour is bottomRight afterwards.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

// Both pointers are dereferenced here, so neither may be null, unlike the brush in FillRect. The
// other region calls below have the same need.
BOOL CDC::FillRgn(CRgn* region, CBrush* brush) { return ::FillRgn(m_hDC, *region, *brush); }
BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    return ::FrameRgn(m_hDC, *region, *brush, width, height);
}
BOOL CDC::InvertRgn(CRgn* region) { return ::InvertRgn(m_hDC, *region); }
BOOL CDC::PaintRgn(CRgn* region) { return ::PaintRgn(m_hDC, *region); }

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
// A null source passes a null DC, which suits raster operations that read no source, such as
// BLACKNESS or PATCOPY.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSrc, ySrc, rop);
}
// Scaling follows the mode from SetStretchBltMode. When the source and destination sizes differ in
// sign, the picture is mirrored.
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSrc, ySrc, srcWidth,
                        srcHeight, rop);
}
// The mask is a reference because it is required. It must be monochrome: rop holds one operation
// for its set pixels and another for its clear ones.
BOOL CDC::MaskBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, CBitmap& mask, int xMask,
                  int yMask, DWORD rop)
{
    return ::MaskBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSrc, ySrc, mask, xMask, yMask,
                     rop);
}
// With AC_SRC_ALPHA in the blend, the source colours must already be multiplied by their alpha.
// The source rectangle has to lie wholly inside the source surface.
BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, BLENDFUNCTION blend)
{
    return ::AlphaBlend(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSrc, ySrc, srcWidth,
                        srcHeight, blend);
}
// Source pixels of the colour transparent are skipped, and the others are copied with scaling if
// the sizes differ.
BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                         int srcHeight, UINT transparent)
{
    return ::TransparentBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSrc, ySrc, srcWidth,
                            srcHeight, transparent);
}
// The mode decides how mesh is read: as GRADIENT_RECT entries for the two rectangle modes, as
// GRADIENT_TRIANGLE entries for triangles. meshCount counts those entries, not the vertices they
// index.
BOOL CDC::GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, DWORD mode)
{
    return ::GradientFill(m_hDC, vertices, vertexCount, mesh, meshCount, mode);
}

// The count is the exact length; unlike DrawText, this call does not take -1 for a terminated
// string. The CString overloads supply their own length.
BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
BOOL CDC::TextOut(int x, int y, const CString& text)
{
    return ::TextOutA(m_hDC, x, y, text.GetString(), text.GetLength());
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT dx)
{
    return ::ExtTextOutA(m_hDC, x, y, options, rect, text, count, dx);
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx)
{
    return ::ExtTextOutA(m_hDC, x, y, options, rect, text.GetString(), UINT(text.GetLength()), dx);
}
// A count of -1 stands for a null-terminated string. With DT_CALCRECT nothing is drawn and rect
// receives the size needed.
int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format)
{
    return ::DrawTextA(m_hDC, text, count, rect, format);
}
int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return ::DrawTextA(m_hDC, text.GetString(), text.GetLength(), rect, format);
}
// The text is writable because DT_MODIFYSTRING lets the API store the shortened string with its
// ellipsis. The buffer then needs room for up to four more characters.
int CDC::DrawTextEx(LPTSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params)
{
    return ::DrawTextExA(m_hDC, text, count, rect, format, params);
}
CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    // Starts at zero, so a failed call reports an empty size. The text is measured as one line in
    // the font selected in m_hAttribDC; line breaks do not add height.
    SIZE s{0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, text, count, &s);
    return CSize(s);
}
CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
CSize CDC::GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetricsA(m_hAttribDC, metrics); }
int CDC::GetTextFace(int count, LPTSTR faceName) const { return ::GetTextFaceA(m_hDC, count, faceName); }
int CDC::GetTextFace(CString& faceName) const
{
    // LF_FACESIZE includes the terminator, so a longer name is cut. The buffer starts zeroed,
    // which makes faceName empty if the call fails.
    char buffer[LF_FACESIZE] = {};
    const int n = ::GetTextFaceA(m_hDC, LF_FACESIZE, buffer);
    faceName = buffer;
    return n;
}
BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT buffer) const
{
    return ::GetCharWidth32A(m_hAttribDC, first, last, buffer);
}
// Spreads breakExtra over breakCount break characters in the text output that follows. Call it
// with zeros after the line, or the next one is stretched too.
int CDC::SetTextJustification(int breakExtra, int breakCount)
{
    return ::SetTextJustification(m_hDC, breakExtra, breakCount);
}
