// Drawing shared by the smart-docking markers and their central group: the
// images loaded as the markers use them, and a 32-bit canvas handed to a
// layered window with per-pixel alpha.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTToolBarImages;

namespace KTSmartDockingDraw {

constexpr COLORREF kShadeOuter = RGB(198, 198, 198);
constexpr COLORREF kShadeInner = RGB(206, 206, 206);

// Loads the bitmap resource (from the module, else the toolkit's
// resources) as one image whose keyed pixels are clear,
// resampled by the scale (a keyed image only with scaleKeyed), and
// re-tinted from one colour to another when both are given. FALSE, with
// the list empty, when the resource cannot be loaded.
BOOL LoadImage(CKTToolBarImages& images, UINT id, HINSTANCE module, COLORREF key, double scale, BOOL scaleKeyed,
               COLORREF toneFrom, COLORREF toneTo);
// The image's opaque pixels as a region (its own coordinates), its box
// enlarged by the extra size on the right and bottom; an empty region when
// there is no image.
HRGN ImageRegion(const CKTToolBarImages& images, int extra);
CSize ImageSize(const CKTToolBarImages& images);
void Draw(const CKTToolBarImages& images, HDC dc, CPoint at, BYTE alpha = 255);

// A marker window over a shape (its own coordinates), topmost and owned by
// the dock site: layered when the system has layered windows (keyed by the
// colour outside alpha mode), else clipped to the shape. FALSE when it
// cannot be made.
BOOL CreateMarkerWindow(CWnd& window, CWnd* dockSite, HRGN shape, BOOL layered, BOOL alphaMode, COLORREF key);

void FillSolid(HDC dc, const CRect& rect, COLORREF colour);
// A one-pixel frame in one colour (as Draw3dRect draws it with two equal colours).
void FrameSolid(HDC dc, const CRect& rect, COLORREF colour);
// Two shading lines inside a frame: vertical at its left edge, else
// horizontal at its top edge.
void ShadingLines(HDC dc, const CRect& frame, bool vertical);

// A top-down 32-bit DIB with a memory DC, clear (alpha 0) to begin with.
class Canvas {
public:
    explicit Canvas(CSize size);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    BOOL IsValid() const { return m_bits != nullptr; }
    HDC GetDC() const { return m_dc; }
    // An opaque one-pixel frame written into the pixels.
    void Frame(const CRect& rect, COLORREF colour);
    // What plain drawing left: pixels of the key colour clear, the rest opaque.
    void KeyToAlpha(COLORREF key);
    // Gives the pixels to the layered window: per-pixel alpha and the
    // constant alpha on top.
    BOOL Present(HWND window, BYTE alpha) const;

private:
    void Put(int x, int y, COLORREF colour);
    CSize m_size;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

}  // namespace KTSmartDockingDraw
