// CDC: the class library's device-context wrapper. It deletes the DC it holds
// (created or attached) on destruction unless detached; the selection calls take and return wrapper pointers as the
// class library does, backed by per-thread temporary wrappers for handles
// that no wrapper owns.
#pragma once

#include "platform/afxgdi/GdiObject.h"
#include "platform/mfc/CString.h"

// An object begins without a DC and gets one through Attach or CreateCompatibleDC. Until then the
// forwarded calls pass a null handle and GDI fails them, so check the result of the filling call.
class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;
    // Two copies would both delete the same DC.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The handle the destructor deletes. Setting it directly skips Attach and leaves m_hAttribDC
    // behind, and then text would be drawn on one DC and measured on another.
    HDC m_hDC = nullptr;
    // Read by GetTextExtent, GetTextMetrics and GetCharWidth, and not used for drawing. It is
    // never deleted on its own, because it normally names the same DC as m_hDC.
    HDC m_hAttribDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    // A per-thread temporary wrapper that never deletes the DC, freed at the
    // thread's idle clean-up (defined with the window side, platform/afxwin).
    static CDC* FromHandle(HDC dc);
    // Lets a CDC stand where an API function expects an HDC. The object keeps ownership, so the
    // handle must not be deleted through this.
    operator HDC() const { return m_hDC; }
    // The object must be empty and hdc not null; from then on the object deletes the DC.
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    // The base answer is FALSE; a derived class that draws to a printer can override it, and
    // drawing code can ask without knowing the class.
    virtual BOOL IsPrinting() const { return FALSE; }

    // One save covers the selected objects, colours, clipping and mapping together, so a matching
    // RestoreDC replaces many single resets.
    int SaveDC();
    BOOL RestoreDC(int savedDC);
    CGdiObject* SelectStockObject(int index);
    // The wrapper passed in must outlive its selection, since GDI should not lose a pen that is
    // still in use by a DC. The returned pointer may be a temporary wrapper of this thread: use it
    // to restore the old pen, and do not delete it or hand it to another thread.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // The result is an int, so there is no earlier region to put back. Use SaveDC and RestoreDC
    // when the old clipping is needed again.
    int SelectObject(CRgn* region);
    // Any wrapper, as kept from an earlier selection to put back; without it the
    // object's address would pass as a handle.
    CGdiObject* SelectObject(CGdiObject* object);
    // HGDIOBJ is a plain void pointer, so bare HPEN or HFONT handles arrive here, as does any
    // pointer type without an overload of its own.
    HGDIOBJ SelectObject(HGDIOBJ object);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    // With forceBackground TRUE the palette stays a background one even when the window is in
    // front, so it does not take over the system colours.
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette();
    int GetDeviceCaps(int index) const;

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetROP2(int mode);
    int GetROP2() const;
    int SetStretchBltMode(int mode);
    int SetPolyFillMode(int mode);
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetTextCharacterExtra(int extra);
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT point);
    CPoint GetBrushOrg() const;
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point);
    CPoint OffsetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point);
    CPoint OffsetWindowOrg(int x, int y);
    CPoint GetWindowOrg() const;
    // Returns the previous extent, which serves to restore it, and not the ratio now in force.
    CSize SetViewportExt(int x, int y);
    CSize SetWindowExt(int x, int y);
    DWORD SetLayout(DWORD layout);
    DWORD GetLayout() const;
    // The default count converts a single point; for an array pass its length, or only the first
    // point changes.
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;

    int SelectClipRgn(CRgn* region);
    // Use this form to add to or cut from the present clipping; the one without a mode replaces
    // it.
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT rect);
    int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL RectVisible(LPCRECT rect) const;

    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const;
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT point, COLORREF color);
    BOOL SetPixelV(int x, int y, COLORREF color);
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point);
    // Starts at the current position, so a MoveTo normally comes first.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point);
    CPoint GetCurrentPosition() const;
    // Leaves the figure open and does not move the current position, while Polygon joins the last
    // point to the first and fills the inside.
    BOOL Polyline(const POINT* points, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL PolyBezier(const POINT* points, int count);
    // Takes edges, while FillSolidRect, PatBlt and the other block transfers take sizes.
    // Rectangle(10, 10, 30, 20) is 20 wide and 10 high; FillSolidRect with the same numbers
    // reaches x 40 and y 30.
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect);
    BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
    BOOL RoundRect(LPCRECT rect, POINT ellipse);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT rect);
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    // Returns nothing, so a failed fill goes unnoticed here. The right and bottom edges are not
    // painted.
    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect);
    void DrawFocusRect(LPCRECT rect);
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
    BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state);
    // Set the background colour again before drawing opaque text, or that text gets this fill
    // colour behind it.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
    BOOL InvertRgn(CRgn* region);
    BOOL PaintRgn(CRgn* region);

    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);
    BOOL MaskBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, CBitmap& mask, int xMask,
                 int yMask, DWORD rop);
    BOOL AlphaBlend(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, BLENDFUNCTION blend);
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, UINT transparent);
    BOOL GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, DWORD mode);

    BOOL TextOut(int x, int y, LPCTSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text);
    // rect may be null unless options asks for clipping or an opaque background. dx gives the
    // advance of each character, and null uses the font's own spacing.
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT dx);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx);
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    int DrawTextEx(LPTSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params);
    // Select the font before measuring, since the result depends on it, and use the same font for
    // the output.
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const;
    CSize GetOutputTextExtent(const CString& text) const;
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
    // The count is the size of the buffer in characters, including the terminator.
    int GetTextFace(int count, LPTSTR faceName) const;
    int GetTextFace(CString& faceName) const;
    // The buffer needs last - first + 1 integers: the range from A to Z takes 26.
    BOOL GetCharWidth(UINT first, UINT last, LPINT buffer) const;
    int SetTextJustification(int breakExtra, int breakCount);
};
