// The class library's GDI object wrappers: each owns its handle and deletes
// it on destruction unless detached.
#pragma once

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/Object.h"

// Owns at most one GDI handle, with null meaning empty. The derived classes add typed create calls
// and conversions but no data, so ownership is settled here alone.
class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    // A copy would hold the same handle and delete it a second time, so wrappers cannot be copied;
    // move a handle with Detach and Attach.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Public, and written directly by the temporary wrappers, which bypass Attach and must detach
    // before destruction. Code that assigns it takes over the ownership rules.
    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Lets a wrapper stand where a Win32 call expects a handle. Ownership stays here, so the
    // handle is valid only while the wrapper keeps it.
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    BOOL CreateStockObject(int index);
    // count is the buffer size in bytes; with a null buffer, GDI returns the size needed.
    int GetObject(int count, LPVOID buffer) const;
    UINT GetObjectType() const;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(LPLOGPEN logPen);
    // Told apart from the three-argument overload by the LOGBRUSH pointer in third place.
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr);
    // The cast does not check the object's type, so a handle given to Attach must be a pen. The
    // same holds for the typed conversions of the other wrappers.
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    int GetLogPen(LOGPEN* logPen) const;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Explicit, so a plain number or COLORREF does not silently become a brush.
    explicit CBrush(COLORREF color);
    CBrush(int hatch, COLORREF color);
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    // A null bitmap gives FALSE.
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    int GetLogBrush(LOGBRUSH* logBrush) const;
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR faceName);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    int GetLogFont(LOGFONT* logFont) const;
};

class CBitmap : public CGdiObject {
public:
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(LPBITMAP bitmap);
    // A null dc gives FALSE, and the context is needed only during the call.
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    int GetBitmap(BITMAP* bitmap) const;
    CSize GetBitmapDimension() const;
};

class CPalette : public CGdiObject {
public:
    // A wrapper for a palette no wrapper owns (per thread, never deleting it).
    static CPalette* FromHandle(HPALETTE palette);
    BOOL CreatePalette(LPLOGPALETTE logPalette);
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    int GetEntryCount();
    UINT GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const;
    // Returns the number of entries set, 0 on failure. A context that already uses the palette
    // shows the change only after the palette is realized again.
    UINT SetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries);
    UINT GetNearestPaletteIndex(COLORREF color) const;
};

// Coordinates are plain numbers with no context attached. The create calls need an empty wrapper,
// while CombineRgn, CopyRgn, SetRectRgn and OffsetRgn change a region that already exists.
class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
    BOOL CreateEllipticRgnIndirect(LPCRECT rect);
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL CreatePolygonRgn(const POINT* points, int count, int mode);
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* source);
    void SetRectRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(LPCRECT rect);
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point);
    int GetRgnBox(LPRECT rect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const;
    BOOL RectInRegion(LPCRECT rect) const;
    // Compares shape and position, not handles; a null other gives FALSE.
    BOOL EqualRgn(const CRgn* other) const;
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};
