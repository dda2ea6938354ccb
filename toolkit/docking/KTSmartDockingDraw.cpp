/*
 * Loads marker images, builds the windows they appear in, and fills those windows from a 32-bit
 * pixel canvas. An image is brought to 32 bits on loading, so its clear pixels can shape a region,
 * and that region sizes the popup window. Without layering the region also clips the window; with
 * it, either a colour key hides the background or, in alpha mode, a Canvas supplies the pixels. A
 * Canvas is drawn through its DC or Frame, may have its key colour turned into alpha, and is then
 * handed over by Present.
 */
#include "toolkit/docking/KTSmartDockingDraw.h"

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace KTSmartDockingDraw {

BOOL LoadImage(CKTToolBarImages& images, UINT id, HINSTANCE module, COLORREF key, double scale, BOOL scaleKeyed,
               COLORREF toneFrom, COLORREF toneTo)
{
    images.Clear();
    // The application's images come from its resources, else the toolkit's.
    const BOOL loaded = id != 0 && (images.LoadById(id, module, FALSE, "bitmap") ||
                                    (module != KTGetResourceModule() &&
                                     images.LoadById(id, KTGetResourceModule(), FALSE, "bitmap")));
    if (!loaded) {
        images.Clear();
        return FALSE;
    }
    images.UseWholeBitmapAsOneImage();
    // Read before the conversion below, which would make every image look like a 32-bit one. A
    // 24-bit image at scale 1.5 thus keeps its size unless scaleKeyed is set, while a 32-bit one
    // is scaled.
    const BOOL keyed = images.GetBitsPerPixel() < 32;
    images.SetTransparentColor(key);
    // Keyed pixels become clear, so the image blends, scales and yields its
    // region the same way at every depth.
    images.ConvertTo32Bit(key);
    if (scale != 1.0 && (!keyed || scaleKeyed)) images.ScaleBy(scale);
    if (toneFrom != CKTToolBarImages::kNoColor && toneTo != CKTToolBarImages::kNoColor)
        images.RecolorImages(toneFrom, toneTo);
    return TRUE;
}

HRGN ImageRegion(const CKTToolBarImages& images, int extra)
{
    // Even without an image the caller gets a region handle, which it must delete.
    if (!images.IsValid()) return ::CreateRectRgn(0, 0, 0, 0);
    HRGN region = RegionFromBitmap(images.GetImageWell(), CKTToolBarImages::kNoColor, CSize(extra, extra));
    return region != nullptr ? region : ::CreateRectRgn(0, 0, 0, 0);
}

CSize ImageSize(const CKTToolBarImages& images)
{
    return images.IsValid() ? images.GetImageSize() : CSize(0, 0);
}

void Draw(const CKTToolBarImages& images, HDC dc, CPoint at, BYTE alpha)
{
    if (!images.IsValid()) return;
    images.DrawInRect(dc, CRect(at, images.GetImageSize()), 0, CKTToolBarImages::kNear, CKTToolBarImages::kNear,
                      CRect(), alpha);
}

BOOL CreateMarkerWindow(CWnd& window, CWnd* dockSite, HRGN shape, BOOL layered, BOOL alphaMode, COLORREF key)
{
    CRect box;
    ::GetRgnBox(shape, &box);
    const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | (layered ? WS_EX_LAYERED : 0);
    // The size runs from the origin to the far corner of the box, so shape and window coordinates
    // agree: a box of (4,6)-(40,30) gives a 40 by 30 window.
    if (!window.CreateEx(exStyle, AfxRegisterWndClass(CS_SAVEBITS | CS_OWNDC), nullptr, WS_POPUP,
                         CRect(0, 0, box.right, box.bottom), dockSite, 0))
        return FALSE;
    if (!layered) {
        // SetWindowRgn hands the region over to the system, so a copy is given and the caller
        // still owns its shape.
        HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(copy, shape, nullptr, RGN_COPY);
        ::SetWindowRgn(window.GetSafeHwnd(), copy, FALSE);
    } else if (!alphaMode) {
        // Not done in alpha mode, because UpdateLayeredWindow, which Present relies on, fails once
        // these attributes are set.
        KTGetGlobalData().SetLayeredWindowAttributes(window.GetSafeHwnd(), key, 0, LWA_COLORKEY);
    }
    return TRUE;
}

void FillSolid(HDC dc, const CRect& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void FrameSolid(HDC dc, const CRect& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void ShadingLines(HDC dc, const CRect& frame, bool vertical)
{
    // For a vertical pair in a frame of (0,0)-(50,20), outer is (1,1)-(2,19) and inner
    // (2,1)-(3,19), both inside the one-pixel border.
    CRect outer(frame.left + 1, frame.top + 1, vertical ? frame.left + 2 : frame.right - 1,
                vertical ? frame.bottom - 1 : frame.top + 2);
    CRect inner = outer;
    inner.OffsetRect(vertical ? 1 : 0, vertical ? 0 : 1);
    FillSolid(dc, outer, kShadeOuter);
    FillSolid(dc, inner, kShadeInner);
}

// ---- Canvas ------------------------------------------------------------------------------------

Canvas::Canvas(CSize size) : m_size(size)
{
    if (size.cx <= 0 || size.cy <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    // A negative height puts the top row first, so Put can index by y * width + x; 32-bit rows
    // need no padding.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m_bitmap == nullptr || bits == nullptr) return;
    m_dc = ::CreateCompatibleDC(nullptr);
    if (m_dc == nullptr) return;
    m_old = ::SelectObject(m_dc, m_bitmap);
    // Set last, so IsValid also vouches for the DC and the selected bitmap.
    m_bits = static_cast<DWORD*>(bits);
    for (int i = 0; i < size.cx * size.cy; ++i) m_bits[i] = 0;
}

Canvas::~Canvas()
{
    // The bitmap must be selected out of the DC before it can be deleted.
    if (m_dc != nullptr) {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    if (m_bitmap != nullptr) ::DeleteObject(m_bitmap);
}

void Canvas::Put(int x, int y, COLORREF colour)
{
    if (x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy) return;
    // COLORREF keeps red in the low byte, the DIB keeps blue there: RGB(255,128,0) is stored as
    // 0xFFFF8000.
    m_bits[y * m_size.cx + x] =
        0xFF000000u | (DWORD(GetRValue(colour)) << 16) | (DWORD(GetGValue(colour)) << 8) | GetBValue(colour);
}

void Canvas::Frame(const CRect& rect, COLORREF colour)
{
    // Pending GDI drawing is flushed before the pixels are written directly, or it could land on
    // top of them later.
    if (!IsValid() || rect.IsRectEmpty()) return;
    ::GdiFlush();
    for (int x = rect.left; x < rect.right; ++x) {
        Put(x, rect.top, colour);
        Put(x, rect.bottom - 1, colour);
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        Put(rect.left, y, colour);
        Put(rect.right - 1, y, colour);
    }
}

void Canvas::KeyToAlpha(COLORREF key)
{
    if (!IsValid()) return;
    ::GdiFlush();
    // GDI drawing generally leaves the alpha byte at 0, so the comparison ignores it. Untouched
    // pixels are black and turn opaque unless the key is black too.
    const DWORD keyPixel = (DWORD(GetRValue(key)) << 16) | (DWORD(GetGValue(key)) << 8) | GetBValue(key);
    for (int i = 0; i < m_size.cx * m_size.cy; ++i)
        m_bits[i] = (m_bits[i] & 0x00FFFFFFu) == keyPixel ? 0u : (m_bits[i] | 0xFF000000u);
}

BOOL Canvas::Present(HWND window, BYTE alpha) const
{
    if (!IsValid() || window == nullptr) return FALSE;
    ::GdiFlush();
    RECT rect;
    ::GetWindowRect(window, &rect);
    // Passing the current position keeps the window in place, while its size becomes that of the
    // canvas.
    POINT position{rect.left, rect.top};
    SIZE size{m_size.cx, m_size.cy};
    POINT source{0, 0};
    // AC_SRC_ALPHA expects premultiplied colours; fully clear zeros and fully opaque pixels, as
    // Frame and KeyToAlpha write them, already meet that.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    return KTGetGlobalData().UpdateLayeredWindow(window, nullptr, &position, &size, m_dc, &source, 0, &blend,
                                                 ULW_ALPHA);
}

}  // namespace KTSmartDockingDraw
