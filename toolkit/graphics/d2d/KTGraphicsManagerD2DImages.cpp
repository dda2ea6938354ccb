// Images of the Direct2D back end: files and resources through the imaging
// component (SVG through the toolkit's engine), icons and bitmap handles,
// scaled by a requested size or the DPI; drawing, copying and export.
#include <algorithm>

#include "platform/res/Resource.h"
#include "platform/d2d/D2D1Helper.h"
#include "platform/wic/WinCodec.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"
#include "toolkit/graphics/svg/KTSVGImage.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"

namespace {

// Turns toolkit images into native bitmaps, attaches them to the image, and draws, copies and
// exports them. CreateImage is the hub: OpenImageSource either delivers a finished bitmap or a
// decoder, whose first frame DecodeFrame scales and converts. Bitmaps are created on m_target and
// drawn on m_current. Effects and export use a second manager without a parent that paints into a
// DIB; since it is a family of its own, it works on copies of the image.
constexpr UINT kResourceIdMask = 0xFFFF;

template <typename Interface>
void ReleaseIfAny(Interface* object)
{
    if (object != nullptr) object->Release();
}

bool IsSvgPath(const CString& path)
{
    // The last dot counts, and the extension is compared with its dot: "a.SVG" is a drawing,
    // "a.svg.png" is not.
    const int dot = path.ReverseFind('.');
    return dot >= 0 && path.Mid(dot).CompareNoCase(".svg") == 0;
}

bool IsSvgType(LPCSTR type)
{
    // A resource type can be a small integer in place of a pointer, so this is ruled out before
    // the text is compared.
    return type != nullptr && !IS_INTRESOURCE(type) && lstrcmpiA(type, "SVG") == 0;
}

}  // namespace

// Makes a native bitmap with its own pixels; the handle stays with the caller.
ID2D1Bitmap* CKTGraphicsManagerD2D::CreateBitmapFromHBITMAP(HBITMAP bitmap, BOOL ignoreAlpha)
{
    IWICImagingFactory* imaging = GetImagingFactory();
    if (bitmap == nullptr || m_target == nullptr || imaging == nullptr) return nullptr;
    IWICBitmap* source = nullptr;
    if (imaging->CreateBitmapFromHBITMAP(bitmap, nullptr, ignoreAlpha ? WICBitmapIgnoreAlpha : WICBitmapUsePremultipliedAlpha,
                                         &source) < 0 ||
        source == nullptr)
        return nullptr;
    ID2D1Bitmap* native = nullptr;
    // Direct2D takes just some pixel formats. The bitmap is tried as it is first, and after a
    // failure once more through a converter to premultiplied 32-bit pixels.
    if (m_target->CreateBitmapFromWicBitmap(source, nullptr, &native) < 0 || native == nullptr) {
        native = nullptr;
        IWICFormatConverter* converter = nullptr;
        if (imaging->CreateFormatConverter(&converter) >= 0 && converter != nullptr &&
            converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                  WICBitmapPaletteTypeMedianCut) >= 0 &&
            m_target->CreateBitmapFromWicBitmap(converter, nullptr, &native) < 0)
            native = nullptr;
        ReleaseIfAny(converter);
    }
    source->Release();
    return native;
}

// An exported drawing's bitmap as a native bitmap; the bitmap is deleted.
ID2D1Bitmap* CKTGraphicsManagerD2D::TakeExportedBitmap(HBITMAP exported)
{
    if (exported == nullptr) return nullptr;
    // FALSE means that the alpha channel is used, as premultiplied. The handle is deleted
    // afterwards even when no native bitmap could be made.
    ID2D1Bitmap* native = CreateBitmapFromHBITMAP(exported, FALSE);
    DeleteObject(exported);
    return native;
}

// A decoder for a file or a resource of a type the imaging component reads;
// SVG drawings and bitmaps become native bitmaps at once (and the scale is used up).
IWICBitmapDecoder* CKTGraphicsManagerD2D::OpenImageSource(const CKTImage& image, double& scale, ID2D1Bitmap*& direct)
{
    // The sources are tried in a fixed order: path, icon, bitmap handle, resource. The first one
    // that is set decides, even if it then fails to load. At most one of the returned decoder and
    // direct is filled in, and the caller owns it.
    IWICImagingFactory* imaging = GetImagingFactory();
    IWICBitmapDecoder* decoder = nullptr;
    if (!image.GetPath().IsEmpty()) {
        if (IsSvgPath(image.GetPath())) {
            CKTSVGImage drawing;
            if (drawing.LoadFromFile(image.GetPath()))
                direct = TakeExportedBitmap(drawing.ExportToBitmapScaled(scale, CKTSVGImage::kAlphaBackground, 0.0, FALSE));
            // The drawing was already exported at this scale, so it is reset to keep it from being
            // applied twice.
            scale = 1.0;
            return nullptr;
        }
        // The wide copy has to be a named variable, since the decoder call reads it through a raw
        // pointer.
        const std::u16string path = WideText(image.GetPath());
        if (imaging->CreateDecoderFromFilename(reinterpret_cast<LPCWSTR>(path.c_str()), nullptr, GENERIC_READ,
                                               WICDecodeMetadataCacheOnLoad, &decoder) < 0)
            decoder = nullptr;
        return decoder;
    }
    // Icons and bitmap handles keep their own size: neither the scale nor a requested size is
    // applied to them here.
    if (image.GetIcon() != nullptr) {
        IWICBitmap* icon = nullptr;
        if (imaging->CreateBitmapFromHICON(image.GetIcon(), &icon) >= 0 && icon != nullptr) {
            if (m_target->CreateBitmapFromWicBitmap(icon, nullptr, &direct) < 0) direct = nullptr;
            icon->Release();
        }
        return nullptr;
    }
    if (image.GetBitmap() != nullptr) {
        direct = CreateBitmapFromHBITMAP(image.GetBitmap(), image.GetBitmapFlag());
        return nullptr;
    }
    // Resource ids are 16 bits wide and zero stands for no resource, so an image without any
    // source ends here with null.
    if ((image.GetResourceId() & kResourceIdMask) == 0) return nullptr;
    return OpenResource(image, scale, direct);
}

IWICBitmapDecoder* CKTGraphicsManagerD2D::OpenResource(const CKTImage& image, double& scale, ID2D1Bitmap*& direct)
{
    HINSTANCE module = AfxGetResourceHandle();
    LPCSTR name = MAKEINTRESOURCE(image.GetResourceId() & kResourceIdMask);
    LPCSTR type = image.GetResourceType();
    if (type == nullptr) {
        // Without a given type the first match wins, so a drawing is preferred to a PNG, and a PNG
        // to a bitmap under the same id.
        for (LPCSTR candidate : {LPCSTR("SVG"), LPCSTR("PNG"), LPCSTR(RT_BITMAP)}) {
            if (FindResourceA(module, name, candidate) != nullptr) {
                type = candidate;
                break;
            }
        }
        if (type == nullptr) return nullptr;
    }
    // RT_BITMAP is an integer type, so comparing the pointer values is enough.
    if (type == RT_BITMAP) {
        // The DIB section flag keeps the pixel format of the resource instead of converting it to
        // that of the display. A null handle is passed on and gives a null bitmap.
        auto* loaded = static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        direct = TakeExportedBitmap(loaded);
        return nullptr;
    }
    if (IsSvgType(type)) {
        CKTSVGImageList drawings;
        if (drawings.LoadFromResource(name, module))
            direct = TakeExportedBitmap(drawings.ExportToBitmap(scale, CKTSVGImage::kAlphaBackground, 0));
        scale = 1.0;
        return nullptr;
    }
    HRSRC found = FindResourceA(module, name, type);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    // Resource memory belongs to the loaded module and is not freed here. The stream reads it in
    // place, so the module must stay loaded while the decoder is in use.
    auto* data = static_cast<BYTE*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    const DWORD size = found != nullptr ? SizeofResource(module, found) : 0;
    if (data == nullptr || size == 0) return nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICImagingFactory* imaging = GetImagingFactory();
    if (imaging->CreateStream(&stream) >= 0 && stream != nullptr && stream->InitializeFromMemory(data, size) >= 0 &&
        imaging->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnLoad, &decoder) < 0)
        decoder = nullptr;
    // The decoder keeps its own reference to the stream, so the local one can go.
    ReleaseIfAny(stream);
    return decoder;
}

// The first frame, scaled when asked, converted to premultiplied pixels.
ID2D1Bitmap* CKTGraphicsManagerD2D::DecodeFrame(IWICBitmapDecoder* decoder, const CKTImage& image, double scale)
{
    IWICImagingFactory* imaging = GetImagingFactory();
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    IWICBitmapScaler* scaler = nullptr;
    ID2D1Bitmap* native = nullptr;
    if (decoder->GetFrame(0, &frame) >= 0 && frame != nullptr && imaging->CreateFormatConverter(&converter) >= 0 &&
        converter != nullptr) {
        IWICBitmapSource* source = frame;
        const CKTSize requested = image.GetRequestedSize();
        // A requested size needs both dimensions and then takes precedence over the scale; if one
        // of them is zero, the scale is used.
        const bool sized = requested.cx != 0.0 && requested.cy != 0.0;
        if (sized || scale != 1.0) {
            UINT w = 0, h = 0;
            frame->GetSize(&w, &h);
            // Requested sizes are truncated, scaled ones rounded: 15 pixels at 1.5 give 22.5 + 0.5
            // = 23.
            UINT width = sized ? UINT(requested.cx) : UINT(w * scale + 0.5);
            UINT height = sized ? UINT(requested.cy) : UINT(h * scale + 0.5);
            // A side that came out as zero follows from the other by the proportions: a 40 by 10
            // frame asked for as 0.5 by 20 gets the width 40 * 20 / 10 = 80.
            if (width == 0 && h != 0) width = UINT(double(w) * height / h);
            else if (height == 0 && w != 0) height = UINT(double(h) * width / w);
            // If the scaler cannot be set up, source still points to the frame and the image is
            // used at its own size.
            if (imaging->CreateBitmapScaler(&scaler) >= 0 && scaler != nullptr &&
                scaler->Initialize(frame, width, height, WICBitmapInterpolationModeCubic) >= 0)
                source = scaler;
        }
        // The converter reads through the scaler or the frame, and the pixels are fetched when the
        // native bitmap is created, so the objects are released after that.
        if (converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                  WICBitmapPaletteTypeMedianCut) >= 0 &&
            m_target->CreateBitmapFromWicBitmap(converter, nullptr, &native) < 0)
            native = nullptr;
    }
    ReleaseIfAny(scaler);
    ReleaseIfAny(converter);
    ReleaseIfAny(frame);
    return native;
}

// The image drawn without its effects into a DIB by a painter of its own,
// the effects applied to the pixels there; null when any step fails. The
// painter keeps alpha, so what was transparent stays transparent.
ID2D1Bitmap* CKTGraphicsManagerD2D::CreateImageWithEffects(const CKTImage& image)
{
    CKTImage plain(image);
    // Without this the painter's CreateImage would see the effects again and come back to this
    // method without end.
    plain.ResetEffects();
    CKTGraphicsManagerParams params;
    params.premultipliedAlpha = 1;
    // With no parent, the painter realises the plain copy itself instead of handing it to this
    // manager.
    CKTGraphicsManagerD2D painter(nullptr, 1, &params);
    const CKTSize size = painter.GetImageSize(plain);
    const CSize pixels(int(size.cx), int(size.cy));
    // GetImageSize returns an empty size when the image cannot be loaded, which ends the attempt
    // here.
    if (pixels.cx == 0 || pixels.cy == 0) return nullptr;
    HBITMAP dib = CKTDrawManager::CreateDibSection32(pixels, nullptr);
    if (dib == nullptr) return nullptr;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    HGDIOBJ previous = memory.SelectObject(dib);
    painter.BindDC(&memory, CRect(0, 0, pixels.cx, pixels.cy));
    if (painter.BeginDraw()) {
        // Cleared to full transparency, so pixels the image leaves uncovered stay transparent.
        painter.GetCurrentTarget()->Clear(D2D1::ColorF(0, 0, 0, 0));
        painter.DrawImage(plain, CKTPoint(0, 0), size, 1.0, 0);
        painter.EndDraw();
    }
    // The DIB must leave the device context before its pixels are changed and before it is
    // deleted, as GDI does not delete a selected bitmap.
    memory.SelectObject(previous);
    ID2D1Bitmap* native = ImageFromBitmap(image, dib) ? CreateBitmapFromHBITMAP(dib, image.GetBitmapFlag()) : nullptr;
    DeleteObject(dib);
    return native;
}

// Like CreateGeometry, this returns a pointer that belongs to the image and must not be released
// by the caller; null means failure or an image of another family.
LPVOID CKTGraphicsManagerD2D::CreateImage(CKTImage& image)
{
    if (CKTGraphicsManagerD2D* parent = ParentD2D()) return parent->CreateImage(image);
    if (image.GetNativeObject() != nullptr)
        return IsSameRootManager(image.GetManager()) ? image.GetNativeObject() : nullptr;
    if (m_target == nullptr || GetImagingFactory() == nullptr) return nullptr;
    // A colour effect that cannot be applied leaves the plain image.
    const bool effect = image.GetEffectValue() != CKTImage::kNeutralEffect || !image.GetColorTheme().IsEmpty();
    if (effect) {
        if (ID2D1Bitmap* recoloured = CreateImageWithEffects(image)) {
            image.AttachToManager(this, recoloured);
            return recoloured;
        }
    }
    // The scale is an in and out value: OpenImageSource sets it to 1 for drawings, which are
    // already exported at the right size.
    double scale = image.IsScaledWithDpi() ? globalUtils.GetDpiScaleForWindow(PaintingWindow()) : 1.0;
    ID2D1Bitmap* native = nullptr;
    // Without a decoder, native already holds the bitmap that OpenImageSource made, or null.
    if (IWICBitmapDecoder* decoder = OpenImageSource(image, scale, native)) {
        native = DecodeFrame(decoder, image, scale);
        decoder->Release();
    }
    image.AttachToManager(this, native);
    return native;
}

void CKTGraphicsManagerD2D::DestroyImage(CKTImage& image)
{
    // Without an imaging factory the pointer is just forgotten; the image is detached in either
    // case.
    if (GetImagingFactory() != nullptr && image.GetNativeObject() != nullptr)
        static_cast<ID2D1Bitmap*>(image.GetNativeObject())->Release();
    image.AttachToManager(nullptr, nullptr);
}

// Asking for the size realises the image if needed. The size is in device-independent units, so it
// equals the pixel size at 96 DPI: 144 pixels at 144 DPI give 96.
CKTSize CKTGraphicsManagerD2D::GetImageSize(const CKTImage& image)
{
    auto* native = static_cast<ID2D1Bitmap*>(CreateImage(const_cast<CKTImage&>(image)));
    if (native == nullptr) return {};
    const D2D1_SIZE_F size = native->GetSize();
    return CKTSize(size.width, size.height);
}

BOOL CKTGraphicsManagerD2D::CopyImage(const CKTImage& source, CKTImage& destination, const CKTRect& part)
{
    // The source must be realised already, as it is not created here. The destination is left
    // alone if this check fails.
    auto* from = static_cast<ID2D1Bitmap*>(source.GetNativeObject());
    if (m_target == nullptr || from == nullptr) return FALSE;
    DestroyImage(destination);
    const D2D1_SIZE_U whole = from->GetPixelSize();
    // A part without width or height stands for the whole image.
    const bool all = part.left == part.right || part.top == part.bottom;
    // The part is read as edges and kept inside the image.
    const LONG left = all ? 0 : std::clamp(LONG(part.left), LONG(0), LONG(whole.width));
    const LONG top = all ? 0 : std::clamp(LONG(part.top), LONG(0), LONG(whole.height));
    // With an image 100 pixels wide, a part from -10 to 150 becomes 0 to 100. A part from 120 to
    // 150 becomes 100 to 100 and is refused below, with the destination already emptied.
    const LONG right = all ? LONG(whole.width) : std::clamp(LONG(part.right), LONG(0), LONG(whole.width));
    const LONG bottom = all ? LONG(whole.height) : std::clamp(LONG(part.bottom), LONG(0), LONG(whole.height));
    if (right <= left || bottom <= top) return FALSE;
    FLOAT dpiX = 0, dpiY = 0;
    from->GetDpi(&dpiX, &dpiY);
    // The copy takes over the pixel format and the DPI of the source; copying between bitmaps
    // needs matching formats.
    const D2D1_BITMAP_PROPERTIES properties{from->GetPixelFormat(), dpiX, dpiY};
    ID2D1Bitmap* copy = nullptr;
    if (m_target->CreateBitmap(D2D1::SizeU(UINT32(right - left), UINT32(bottom - top)), nullptr, 0, &properties, &copy) < 0 ||
        copy == nullptr)
        return FALSE;
    const D2D1_POINT_2U origin{0, 0};
    const D2D1_RECT_U area{UINT32(left), UINT32(top), UINT32(right), UINT32(bottom)};
    const BOOL copied = copy->CopyFromBitmap(&origin, from, &area) >= 0 ? TRUE : FALSE;
    // Attached even if the pixels could not be copied, so the new bitmap has an owner; the return
    // value tells the difference.
    destination.AttachToManager(this, copy);
    return copied;
}

// Draws the image into a new DIB of its size; the caller owns the returned handle and has to
// delete it.
HBITMAP CKTGraphicsManagerD2D::ExportImageToBitmap(const CKTImage& image)
{
    if (CreateImage(const_cast<CKTImage&>(image)) == nullptr) return nullptr;
    const CKTSize size = GetImageSize(image);
    const CSize pixels(int(size.cx), int(size.cy));
    HBITMAP dib = CKTDrawManager::CreateDibSection32(pixels, nullptr);
    if (dib == nullptr) return nullptr;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    HGDIOBJ previous = memory.SelectObject(dib);
    {
        // The painter is a family of its own: it realises a copy of the
        // image, which must not keep the native copy made in this family.
        CKTImage copy(image);
        copy.Destroy(TRUE);
        // The inner block ends the painter's life before the DIB is taken out of the device
        // context it is bound to.
        CKTGraphicsManagerD2D painter(nullptr, 1, nullptr);
        painter.BindDC(&memory, CRect(0, 0, pixels.cx, pixels.cy));
        if (painter.BeginDraw()) {
            painter.Clear(CKTColor());
            // Unlike in CreateImageWithEffects, the copy keeps its effects, so they are part of
            // the exported picture.
            painter.DrawImage(copy, CKTPoint(0, 0), size, 1.0, 1);
            painter.EndDraw();
        }
    }
    memory.SelectObject(previous);
    return dib;
}

void CKTGraphicsManagerD2D::DrawImage(const CKTImage& image, const CKTPoint& topLeft, const CKTSize& size, double opacity,
                                      int interpolation, const CKTRect& source)
{
    if (m_current == nullptr || size.cx < 0 || size.cy < 0) return;
    auto* native = static_cast<ID2D1Bitmap*>(CreateImage(const_cast<CKTImage&>(image)));
    if (native == nullptr) return;
    CKTSize shown = size;
    // A zero in either dimension selects the bitmap's own size for both: 0 by 50 is not drawn 50
    // high.
    if (shown.cx == 0 || shown.cy == 0) {
        const D2D1_SIZE_F own = native->GetSize();
        shown = CKTSize(own.width, own.height);
    }
    const D2D1_RECT_F destination = ToRect(CKTRect(topLeft.x, topLeft.x + shown.cx, topLeft.y, topLeft.y + shown.cy));
    // A source rectangle without width or height means the whole bitmap, which Direct2D expects as
    // a null pointer.
    const bool part = source.left != source.right && source.top != source.bottom;
    const D2D1_RECT_F from = ToRect(source);
    // The manager opacity applies whenever it is in force, as for brushes.
    if (GetOpacity() >= 0.0) opacity *= GetOpacity();
    // The two opacities are multiplied, so 0.8 under a manager opacity of 0.5 gives 0.4, and the
    // product is then limited to 0 to 1.
    m_current->DrawBitmap(native, &destination, float(std::clamp(opacity, 0.0, 1.0)),
                          interpolation != 0 ? D2D1_BITMAP_INTERPOLATION_MODE_LINEAR
                                             : D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
                          part ? &from : nullptr);
}
