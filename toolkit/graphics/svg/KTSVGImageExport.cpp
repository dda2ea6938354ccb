// CKTSVGImage: rendering the document into bitmaps, icons and the cache.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/gdi/ImageList.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/KTSVGImage.h"

namespace {

constexpr char kSvgNoSizeMessage[] = "CKTSVGImage::ExportToBitmap: SVG size is not specified.";
constexpr char kSvgTooLargeMessage[] = "CKTSVGImage::ExportToBitmap: SVG size is too large.";

// The document's drawing scales for one rendering, put back afterwards.
class SvgRenderScales {
public:
    // The old scales are saved before they are overwritten, and the destructor writes them back,
    // so the document must outlive this object.
    SvgRenderScales(CKTSVG& document, double scaleX, double scaleY)
        : m_document(document), m_savedX(document.m_renderScaleX), m_savedY(document.m_renderScaleY)
    {
        document.m_renderScaleX = scaleX;
        document.m_renderScaleY = scaleY;
    }
    ~SvgRenderScales()
    {
        m_document.m_renderScaleX = m_savedX;
        m_document.m_renderScaleY = m_savedY;
    }
    // A copy would write the saved scales back a second time, possibly over newer values.
    SvgRenderScales(const SvgRenderScales&) = delete;
    SvgRenderScales& operator=(const SvgRenderScales&) = delete;

private:
    CKTSVG& m_document;
    double m_savedX;
    double m_savedY;
};

// The alpha of each pixel from the coverage the second pass painted white.
void SvgCombinePasses(DWORD* colour, const DWORD* coverage, size_t count, BOOL grey)
{
    for (size_t i = 0; i < count; ++i) {
        if (grey) {
            DWORD blue = colour[i] & 0xFFu;
            // Zero is raised to 1, so no grey pixel ends up with an alpha of 0: blue 0 gives
            // 0x01010101 and blue 0x40 gives 0x40404040. Coverage is not read on this path.
            if (blue == 0) blue = 1;
            colour[i] = blue | (blue << 8) | (blue << 16) | (blue << 24);
        } else {
            // The low byte of the coverage becomes the alpha and the colour bytes stay: colour
            // 0x00204060 with coverage 0x80 gives 0x80204060.
            colour[i] = (colour[i] & 0x00FFFFFFu) | ((coverage[i] & 0xFFu) << 24);
        }
    }
}

}  // namespace

BOOL CKTSVGImage::GetExportSize(BOOL extraScale, double& width, double& height)
{
    width = m_document.m_width;
    height = m_document.m_height;
    // One side of 0 is enough for both to come from the bounds, so the proportions stay those of
    // the drawing. The computed fields keep the bounds before any extra scale.
    if (width == 0 || height == 0) {
        const CKTRect bounds = m_document.GetBounds();
        width = m_computedWidth = bounds.Width();
        height = m_computedHeight = bounds.Height();
    }
    // Written as a negated comparison so that NaN is turned away along with 0 and negative sizes.
    if (!(width > 0) || !(height > 0)) {
        AddMessage(kSvgNoSizeMessage);
        return FALSE;
    }
    // Both scales must be set, or neither is used. A document of 100 by 50 with scales of 2 and 3
    // counts as 200 by 150.
    if (extraScale && m_document.m_scaleX != 0 && m_document.m_scaleY != 0) {
        width *= m_document.m_scaleX;
        height *= m_document.m_scaleY;
    }
    return TRUE;
}

BOOL CKTSVGImage::CheckExportSize(double width, double height)
{
    // Checked before anything is allocated; NaN fails the comparisons too.
    if (width >= 1 && height >= 1 && width <= kMaxExportSide && height <= kMaxExportSide) return TRUE;
    AddMessage(width < 1 || height < 1 ? kSvgNoSizeMessage : kSvgTooLargeMessage);
    return FALSE;
}

HBITMAP CKTSVGImage::ExportToBitmap(const CSize& size, COLORREF background, BOOL keepAspect, BOOL extraScale)
{
    double width = 0;
    double height = 0;
    // The limit applies to the bitmap asked for; the document's own size only sets the scales.
    if (!GetExportSize(extraScale, width, height) || !CheckExportSize(size.cx, size.cy)) return nullptr;
    double scaleX = size.cx / width;
    double scaleY = size.cy / height;
    CKTPoint offset;
    // The smaller scale fits both sides and the rest is split evenly. A document of 100 by 50 in
    // 64 by 64 has scales of 0.64 and 1.28, takes 0.64, is drawn 64 by 32 and gets a vertical
    // offset of 16. The maximum with 0 stops a rounding error from making an offset slightly
    // negative.
    if (keepAspect) {
        scaleX = scaleY = std::min(scaleX, scaleY);
        offset.x = std::max(0.0, (size.cx - width * scaleX) / 2);
        offset.y = std::max(0.0, (size.cy - height * scaleY) / 2);
    }
    return Render(size, offset, scaleX, scaleY, background);
}

HBITMAP CKTSVGImage::ExportToBitmapScaled(double scale, COLORREF background, double verticalScale, BOOL extraScale)
{
    double width = 0;
    double height = 0;
    if (!GetExportSize(extraScale, width, height)) return nullptr;
    // A vertical scale of 0 or less means the same scale both ways.
    const double scaleY = verticalScale > 0 ? verticalScale : scale;
    // Rounding up keeps a partly covered last pixel: a width of 33 at 1.5 is 49.5 and gives 50.
    // The sides are checked as doubles, because casting a value too large for int is undefined.
    const double pixelsX = std::ceil(width * scale);
    const double pixelsY = std::ceil(height * scaleY);
    if (!CheckExportSize(pixelsX, pixelsY)) return nullptr;
    const CSize size(static_cast<int>(pixelsX), static_cast<int>(pixelsY));
    return Render(size, CKTPoint(), scale, scaleY, background);
}

// An opaque background needs one pass. With kAlphaBackground a second pass draws the coverage into
// another bitmap, and SvgCombinePasses turns that into the alpha byte of the first. The caller
// owns the returned bitmap.
HBITMAP CKTSVGImage::Render(const CSize& size, const CKTPoint& offset, double scaleX, double scaleY,
                            COLORREF background)
{
    const BOOL alpha = background == kAlphaBackground;
    LPVOID colourBits = nullptr;
    LPVOID coverageBits = nullptr;
    HBITMAP colour = CKTDrawManager::CreateDibSection32(size, &colourBits);
    HBITMAP coverage = alpha ? CKTDrawManager::CreateDibSection32(size, &coverageBits) : nullptr;
    std::unique_ptr<CKTGraphicsManager> made;
    CKTGraphicsManager* manager = m_manager;
    // The unique_ptr holds only a manager created here; one given through SetGraphicsManager is
    // not owned and must not be deleted.
    if (manager == nullptr) {
        made.reset(CKTGraphicsManager::CreateInstance(0, TRUE));
        manager = made.get();
    }
    // Any of the three can be missing while the others exist, so each bitmap is tested before it
    // is deleted.
    if (colour == nullptr || (alpha && coverage == nullptr) || manager == nullptr) {
        if (colour != nullptr) ::DeleteObject(colour);
        if (coverage != nullptr) ::DeleteObject(coverage);
        return nullptr;
    }
    m_document.PrepareManager(*manager);
    RenderPass(*manager, colour, size, offset, scaleX, scaleY, background, FALSE);
    if (alpha) {
        RenderPass(*manager, coverage, size, offset, scaleX, scaleY, background, TRUE);
        SvgCombinePasses(static_cast<DWORD*>(colourBits), static_cast<const DWORD*>(coverageBits),
                         static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy), m_grey);
        ::DeleteObject(coverage);
    }
    return colour;
}

// The colour and coverage passes differ only in the bitmap and in m_alphaPass. Size, offset and
// scales must be the same in both, or the alpha would not line up with the colours.
void CKTSVGImage::RenderPass(CKTGraphicsManager& manager, HBITMAP bitmap, const CSize& size, const CKTPoint& offset,
                             double scaleX, double scaleY, COLORREF background, BOOL alphaPass)
{
    m_document.m_alphaPass = alphaPass ? 1 : 0;
    HDC memory = ::CreateCompatibleDC(nullptr);
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    CDC dc;
    dc.Attach(memory);
    const int offsetX = static_cast<int>(offset.x);
    const int offsetY = static_cast<int>(offset.y);
    // The offset centres the drawing whatever the back end can transform.
    ::SetViewportOrgEx(memory, offsetX, offsetY, nullptr);
    manager.BindDC(&dc, CRect(offsetX, offsetY, offsetX + size.cx, offsetY + size.cy));
    // Gradients with stops are drawn through bitmaps where a back end can
    // choose, so that their stops show.
    const BOOL bitmapGradients = manager.UsesBitmapGradients();
    manager.SetBitmapGradients(TRUE);
    if (manager.BeginDraw()) {
        // The viewport origin has moved by the offset, so the fill starts at minus the offset to
        // reach the whole bitmap: with an offset of 16 and a height of 64 it runs from -16 to 48.
        // With kAlphaBackground nothing is filled.
        if (background != kAlphaBackground)
            manager.FillRectangle(CKTRect(-offsetX, size.cx - offsetX, -offsetY, size.cy - offsetY),
                                  CKTBrush(CKTColor::FromColorRef(background)));
        {
            const SvgRenderScales scales(m_document, scaleX, scaleY);
            m_document.Draw(manager);
        }
        manager.EndDraw();
    }
    // The manager may be one that lives on after this call, so it gets its own gradient setting
    // back.
    manager.SetBitmapGradients(bitmapGradients);
    m_document.m_alphaPass = 0;
    // The manager has to let go of the local dc before that object is destroyed.
    manager.BindDC(nullptr);
    // Detached so that the destructor of dc does not delete the handle a second time after
    // DeleteDC.
    dc.Detach();
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
}

HICON CKTSVGImage::ExportToIcon(const CSize& size)
{
    HBITMAP bitmap = ExportToBitmap(size, kAlphaBackground, TRUE, FALSE);
    if (bitmap == nullptr) return nullptr;
    // Colours drawn onto a blank bitmap come out weighted by their coverage; this undoes the
    // weighting before the image list takes them.
    UnpremultiplyBitmapAlpha(bitmap);
    HIMAGELIST list = ImageList_Create(size.cx, size.cy, ILC_COLOR32, 1, 0);
    HICON icon = nullptr;
    if (list != nullptr) {
        // ImageList_Add copies the bitmap and ImageList_GetIcon makes a new icon, so list and
        // bitmap can both go. The caller must destroy the icon.
        if (ImageList_Add(list, bitmap, nullptr) >= 0) icon = ImageList_GetIcon(list, 0, ILD_NORMAL);
        ImageList_Destroy(list);
    }
    ::DeleteObject(bitmap);
    return icon;
}

void CKTSVGImage::DrawScaled(HDC dc, const CRect& rect, BOOL disabled, BYTE alpha, BOOL keepCache, BOOL keepAspect,
                             BOOL extraScale)
{
    const CSize size = rect.Size();
    const CSize cached = m_cache.GetImageSize();
    if (m_cache.GetCount() == 0 || cached.cx != size.cx || cached.cy != size.cy) {
        m_cache.Clear();
        m_cache.SetImageSize(size);
        HBITMAP bitmap = ExportToBitmap(size, kAlphaBackground, keepAspect, extraScale);
        // The cache stays empty here, so the next draw tries the export again.
        if (bitmap == nullptr) return;
        m_cache.AddImage(bitmap);
        // The order sets the indexes used below: the first copy is turned grey while it is alone
        // in the cache, then the normal one is added. Image 0 is therefore the disabled look and
        // image 1 the normal one.
        m_cache.MakeGrayscale(1.0);
        m_cache.AddImage(bitmap);
        ::DeleteObject(bitmap);
    }
    m_cache.DrawInRect(dc, rect, disabled ? 0 : 1, 0, 0, CRect(), alpha);
    if (!keepCache) m_cache.Clear();
}
