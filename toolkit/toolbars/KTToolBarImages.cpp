#include "toolkit/toolbars/KTToolBarImages.h"

#include <algorithm>
#include <cstring>

#include "platform/res/Resource.h"
#include "platform/res/ResourceBitmaps.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/ImageStoreEntry.h"
#include "toolkit/graphics/BitmapEffects.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTPngImage.h"

namespace {

bool SizeOf(HBITMAP bitmap, CSize& size)
{
    BITMAP description{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof description, &description) != int(sizeof description))
        return false;
    size = CSize(description.bmWidth, std::abs(description.bmHeight));
    return size.cx > 0 && size.cy > 0;
}

void SetOpaque(const CKTBitmapBits& bits)
{
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4) pixel[3] = 255;
    }
}

bool AllAlphaZero(const CKTBitmapBits& bits)
{
    for (int line = 0; line < bits.Height(); ++line) {
        const BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4)
            if (pixel[3] != 0) return false;
    }
    return true;
}

// Copies display rows of one 32-bit bitmap into another at a column offset.
void CopyRows(const CKTBitmapBits& from, const CKTBitmapBits& to, int column)
{
    const int lines = std::min(from.Height(), to.Height());
    const int pixels = std::min(from.Width(), to.Width() - column);
    for (int line = 0; line < lines && pixels > 0; ++line)
        std::memcpy(to.Row(line) + column * 4, from.Row(line), size_t(pixels) * 4);
}

// The bitmap drawn onto a new 32-bit section through GDI, made opaque.
HBITMAP DrawOntoSection(HBITMAP bitmap, const CSize& size)
{
    HBITMAP copy = CKTDrawManager::CreateDibSection32(size, nullptr);
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    if (copy != nullptr && source != nullptr && target != nullptr) {
        HGDIOBJ sourcePrevious = SelectObject(source, bitmap);
        HGDIOBJ targetPrevious = SelectObject(target, copy);
        BitBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, sourcePrevious);
        SelectObject(target, targetPrevious);
        CKTBitmapBits bits;
        if (bits.AttachBitmap(copy)) SetOpaque(bits);
    }
    if (source != nullptr) DeleteDC(source);
    if (target != nullptr) DeleteDC(target);
    return copy;
}

}  // namespace

HBITMAP DuplicateBitmapPremultiplied(HBITMAP bitmap)
{
    CSize size;
    if (!SizeOf(bitmap, size)) return nullptr;
    CKTBitmapBits source;
    if (!source.AttachBitmap(bitmap) || source.BytesPerPixel() != 4) return DrawOntoSection(bitmap, size);
    HBITMAP copy = CKTDrawManager::CreateDibSection32(size, nullptr);
    CKTBitmapBits target;
    if (copy == nullptr || !target.AttachBitmap(copy)) {
        if (copy != nullptr) DeleteObject(copy);
        return nullptr;
    }
    CopyRows(source, target, 0);
    if (AllAlphaZero(target)) SetOpaque(target);
    return copy;
}

BOOL PremultiplyBitmapAlpha(HBITMAP bitmap)
{
    CKTBitmapBits bits;
    if (!bits.AttachBitmap(bitmap) || bits.BytesPerPixel() != 4) return FALSE;
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4)
            for (int c = 0; c < 3; ++c) pixel[c] = BYTE((pixel[c] * pixel[3] + 127) / 255);
    }
    return TRUE;
}

CKTToolBarImages::~CKTToolBarImages()
{
    Clear();
}

void CKTToolBarImages::Clear()
{
    if (m_strip != nullptr) DeleteObject(m_strip);
    m_strip = nullptr;
    m_count = 0;
}

void CKTToolBarImages::SetImageSize(const CSize& size)
{
    m_imageSize = size;
    Recount();
}

void CKTToolBarImages::Recount()
{
    CSize strip;
    m_count = (SizeOf(m_strip, strip) && m_imageSize.cx > 0) ? strip.cx / m_imageSize.cx : 0;
}

int CKTToolBarImages::AppendStrip(HBITMAP premultiplied)
{
    if (premultiplied == nullptr) return -1;
    if (m_strip == nullptr) {
        m_strip = premultiplied;
    } else {
        CSize old, added;
        SizeOf(m_strip, old);
        SizeOf(premultiplied, added);
        HBITMAP joined = CKTDrawManager::CreateDibSection32(CSize(old.cx + added.cx, std::max(old.cy, added.cy)), nullptr);
        CKTBitmapBits oldBits, addedBits, joinedBits;
        if (joined == nullptr || !joinedBits.AttachBitmap(joined) || !oldBits.AttachBitmap(m_strip) ||
            !addedBits.AttachBitmap(premultiplied)) {
            if (joined != nullptr) DeleteObject(joined);
            DeleteObject(premultiplied);
            return -1;
        }
        CopyRows(oldBits, joinedBits, 0);
        CopyRows(addedBits, joinedBits, old.cx);
        DeleteObject(m_strip);
        DeleteObject(premultiplied);
        m_strip = joined;
    }
    Recount();
    return m_count - 1;
}

BOOL CKTToolBarImages::ReplaceStrip(HBITMAP loaded)
{
    // Narrower than one image still loads: the count is then 0.
    Clear();
    AddImage(loaded);
    DeleteObject(loaded);
    return m_strip != nullptr;
}

int CKTToolBarImages::AddImage(HBITMAP bitmap)
{
    return AppendStrip(DuplicateBitmapPremultiplied(bitmap));
}

int CKTToolBarImages::AddIcon(HICON icon, BOOL alpha)
{
    HBITMAP bitmap = IconToPremultipliedBitmap(icon);
    if (bitmap == nullptr) return -1;
    if (!alpha) {
        CKTBitmapBits bits;
        if (bits.AttachBitmap(bitmap)) SetOpaque(bits);
    }
    CSize size;
    if (m_strip == nullptr && SizeOf(bitmap, size)) m_imageSize = size;
    return AppendStrip(bitmap);
}

BOOL CKTToolBarImages::LoadResource(LPCSTR name, HINSTANCE module)
{
    if (name == nullptr) return FALSE;
    if (module == nullptr) module = AfxGetResourceHandle();
    CKTPngImage png;
    HBITMAP loaded = nullptr;
    if (FindResource(module, name, KT_PNG_RESOURCE_TYPE) != nullptr && png.LoadFromResource(name, module)) {
        PremultiplyBitmapAlpha(png);
        loaded = static_cast<HBITMAP>(png.Detach());
    } else {
        loaded = static_cast<HBITMAP>(LoadImage(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    }
    if (loaded == nullptr) return FALSE;
    return ReplaceStrip(loaded);
}

BOOL CKTToolBarImages::LoadById(UINT id, HINSTANCE module)
{
    return LoadResource(MAKEINTRESOURCE(id & 0xFFFFu), module);
}

BOOL CKTToolBarImages::LoadFromFile(LPCSTR path)
{
    if (path == nullptr || *path == '\0') return FALSE;
    const CString name(path);
    HBITMAP loaded = nullptr;
    if (name.Right(4).CompareNoCase(".png") == 0) {
        CKTPngImage png;
        if (png.LoadFromFile(path)) {
            PremultiplyBitmapAlpha(png);
            loaded = static_cast<HBITMAP>(png.Detach());
        }
    } else if (name.Right(4).CompareNoCase(".svg") != 0) {
        loaded = static_cast<HBITMAP>(LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    }
    if (loaded == nullptr) return FALSE;
    return ReplaceStrip(loaded);
}

void CKTToolBarImages::UseWholeBitmapAsOneImage()
{
    CSize size;
    if (!SizeOf(m_strip, size)) return;
    m_imageSize = size;
    m_count = 1;
}

BOOL CKTToolBarImages::CopyTo(CKTToolBarImages& target) const
{
    if (&target == this) return TRUE;
    target.Clear();
    target.m_imageSize = m_imageSize;
    target.m_mapTo3DColors = m_mapTo3DColors;
    if (m_strip == nullptr) return TRUE;
    target.m_strip = DuplicateBitmapPremultiplied(m_strip);
    if (target.m_strip == nullptr) return FALSE;
    target.m_count = m_count;
    return TRUE;
}

BOOL CKTToolBarImages::DrawInRect(HDC dc, const CRect& destination, int index, int horizontal, int vertical,
                                  const CRect& source, BYTE alpha) const
{
    CSize strip;
    if (dc == nullptr || index < 0 || index >= m_count || !SizeOf(m_strip, strip)) return FALSE;
    CRect image(index * m_imageSize.cx, 0, (index + 1) * m_imageSize.cx, m_imageSize.cy);
    const CRect bounds(0, 0, strip.cx, strip.cy);
    image.IntersectRect(&image, &bounds);
    CRect part = image;
    if (!source.IsRectEmpty()) {
        CRect wanted = source;
        wanted.OffsetRect(image.left, image.top);
        part.IntersectRect(&wanted, &image);
    }
    if (part.IsRectEmpty()) return FALSE;
    CRect target = destination;
    auto place = [](int alignment, LONG low, LONG high, LONG natural, LONG& from, LONG& to) {
        if (alignment < kNear || alignment > kFar) return false;
        from = alignment == kNear ? low : (alignment == kCentre ? low + (high - low - natural) / 2 : high - natural);
        to = from + natural;
        return true;
    };
    const bool placedAcross = place(horizontal, destination.left, destination.right, part.Width(), target.left, target.right);
    const bool placedDown = place(vertical, destination.top, destination.bottom, part.Height(), target.top, target.bottom);
    if (placedAcross || placedDown) {
        // Placed at its own size: cut source and target by the same amounts.
        CRect clipped;
        clipped.IntersectRect(&target, &destination);
        part.left += clipped.left - target.left;
        part.top += clipped.top - target.top;
        part.right -= target.right - clipped.right;
        part.bottom -= target.bottom - clipped.bottom;
        target = clipped;
    }
    if (target.IsRectEmpty() || part.IsRectEmpty()) return FALSE;
    HDC memory = CreateCompatibleDC(nullptr);
    if (memory == nullptr) return FALSE;
    HGDIOBJ previous = SelectObject(memory, m_strip);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    KTAlphaBlendProc alphaBlend = KTImageStoreAlphaBlend();
    const BOOL drawn = alphaBlend != nullptr
                           ? alphaBlend(dc, target.left, target.top, target.Width(), target.Height(), memory, part.left,
                                        part.top, part.Width(), part.Height(), blend)
                           : AlphaBlend(dc, target.left, target.top, target.Width(), target.Height(), memory, part.left,
                                        part.top, part.Width(), part.Height(), blend);
    SelectObject(memory, previous);
    DeleteDC(memory);
    return drawn;
}
