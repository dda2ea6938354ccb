/*
 * Turns each Win32 create call into a member that hands the new handle to Attach, which is where a
 * wrapper takes ownership. Attach accepts a handle only into an empty wrapper, so an object must
 * be emptied with DeleteObject or Detach before it is created again. Query and region calls pass
 * m_hObject straight to GDI and return GDI's own result, with FALSE or 0 for failure. Palettes
 * that belong to someone else take another path, through the per-thread map behind FromHandle.
 */
#include "platform/afxgdi/GdiObject.h"

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/TemporaryWrappers.h"

// The derived wrappers add no handle of their own, so this one destructor serves them all. An
// empty or detached wrapper passes through without a GDI call.
CGdiObject::~CGdiObject()
{
    DeleteObject();
}

// A null handle is refused, so a failed create call nested in Attach comes back as FALSE. A held
// handle is never overwritten: the wrapper keeps the old one and answers FALSE.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject || m_hObject)
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

// Ownership goes to the caller, who must delete the handle; the wrapper is empty and can be
// attached again.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach runs first, so the wrapper is empty whatever GDI answers and the destructor cannot
    // delete the same handle twice. The object should be selected out of its device context before
    // this.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index)
{
    // Stock objects belong to the system; the DeleteObject that later runs on one does no harm.
    return Attach(::GetStockObject(index));
}

int CGdiObject::GetObject(int count, LPVOID buffer) const
{
    return ::GetObjectA(m_hObject, count, buffer);
}

UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}

CPen::CPen(int style, int width, COLORREF color)
{
    // A constructor has no result to return, so a failed creation shows only as a null m_hObject.
    CreatePen(style, width, color);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN logPen)
{
    return Attach(::CreatePenIndirect(logPen));
}

// The extended form: style combines pen type, line style, caps and joins. styleCount and styles
// matter only with PS_USERSTYLE and are otherwise 0 and null. A cosmetic pen needs width 1.
BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    return Attach(::ExtCreatePen(DWORD(style), DWORD(width), brush, DWORD(styleCount), styles));
}

// Returns the number of bytes written, 0 on failure. A pen made by ExtCreatePen is described by
// EXTLOGPEN instead, which needs GetObject with a larger buffer.
int CPen::GetLogPen(LOGPEN* logPen) const
{
    return ::GetObjectA(m_hObject, sizeof(LOGPEN), logPen);
}

CBrush::CBrush(COLORREF color)
{
    CreateSolidBrush(color);
}

CBrush::CBrush(int hatch, COLORREF color)
{
    CreateHatchBrush(hatch, color);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color)
{
    return Attach(::CreateHatchBrush(hatch, color));
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    // The brush does not take over the bitmap: its wrapper still owns and deletes it.
    return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    return Attach(::CreateBrushIndirect(logBrush));
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const
{
    return ::GetObjectA(m_hObject, sizeof(LOGBRUSH), logBrush);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    // The A call takes a LOGFONTA, so this compiles only where LOGFONT means that type, with
    // UNICODE undefined.
    return Attach(::CreateFontIndirectA(logFont));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName)
{
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

int CFont::GetLogFont(LOGFONT* logFont) const
{
    return ::GetObjectA(m_hObject, sizeof(LOGFONT), logFont);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP bitmap)
{
    return Attach(::CreateBitmapIndirect(bitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // The bitmap takes the colour format of what the context holds. A fresh memory context holds a
    // 1 by 1 monochrome bitmap, so pass a window or screen context to get colour.
    return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    return ::GetObjectA(m_hObject, sizeof(BITMAP), bitmap);
}

CSize CBitmap::GetBitmapDimension() const
{
    // Stays zero when the call fails or no dimension was ever set. This is the size stored by
    // SetBitmapDimensionEx in tenths of a millimetre; the pixel size comes from GetBitmap.
    SIZE s{0, 0};
    ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &s);
    return CSize(s);
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    // The right and bottom edges lie outside: with (0, 0, 10, 10), the point (9, 9) is in the
    // region and (10, 10) is not.
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateRectRgnIndirect(rect));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateEllipticRgnIndirect(rect));
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // x3 and y3 are the width and height of the ellipse that rounds the corners, not a third
    // point.
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int mode)
{
    return Attach(::CreatePolygonRgn(points, count, mode));
}

// The result replaces the region held here, so this wrapper must already hold one, for example
// from CreateRectRgn(0, 0, 0, 0). Returns the kind of region that results, or ERROR.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    return ::CombineRgn(*this, a ? HRGN(*a) : nullptr, b ? HRGN(*b) : nullptr, mode);
}

int CRgn::CopyRgn(const CRgn* source)
{
    // RGN_COPY reads only the first source, hence the null second one. As with CombineRgn, a
    // region must exist here beforehand.
    return ::CombineRgn(*this, source ? HRGN(*source) : nullptr, nullptr, RGN_COPY);
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    ::SetRectRgn(*this, x1, y1, x2, y2);
}

void CRgn::SetRectRgn(LPCRECT rect)
{
    ::SetRectRgn(*this, rect->left, rect->top, rect->right, rect->bottom);
}

int CRgn::OffsetRgn(int x, int y)
{
    // Returns the region's kind (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR, not a BOOL.
    return ::OffsetRgn(*this, x, y);
}

int CRgn::OffsetRgn(POINT point)
{
    return ::OffsetRgn(*this, point.x, point.y);
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    return ::GetRgnBox(*this, rect);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(*this, x, y);
}

BOOL CRgn::PtInRegion(POINT point) const
{
    return ::PtInRegion(*this, point.x, point.y);
}

BOOL CRgn::RectInRegion(LPCRECT rect) const
{
    return ::RectInRegion(*this, rect);
}

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    return other ? ::EqualRgn(*this, *other) : FALSE;
}

CPalette* CPalette::FromHandle(HPALETTE palette)
{
    // A null handle gives null. Otherwise the thread's map supplies the wrapper and keeps owning
    // it, so callers must not delete the pointer or keep it beyond the thread.
    return marlevo::afxgdi::Temporary<CPalette>(palette);
}

BOOL CPalette::CreatePalette(LPLOGPALETTE logPalette)
{
    return Attach(::CreatePalette(logPalette));
}

int CPalette::GetEntryCount()
{
    // For a palette, GetObject writes a single WORD, the number of entries; a failed call is
    // reported as 0 entries.
    WORD count = 0;
    return ::GetObjectA(m_hObject, sizeof count, &count) ? int(count) : 0;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const
{
    return ::GetPaletteEntries(*this, start, count, entries);
}

UINT CPalette::SetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries)
{
    return ::SetPaletteEntries(*this, start, count, entries);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF color) const
{
    return ::GetNearestPaletteIndex(*this, color);
}
