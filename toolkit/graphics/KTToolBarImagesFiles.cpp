// The image store's loading and saving, sharing and the mapping between the
// standard 3-D colours and the system's.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/mfc/ReplacedDocument.h"
#include "platform/res/Resource.h"
#include "platform/res/ResourceBitmaps.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTPngImage.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"

namespace {

// Darkest to lightest; the row number is the link to SystemColorOfRow, which lists its system
// colours in the same order. Reordering one table without the other would break the mapping in
// both directions.
constexpr COLORREF kStandardColors[4] = {RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255)};

// A COLORREF keeps red in its low byte, while colour values copied straight from DIB memory have
// blue there. Swapping twice gives the colour back, so the same helper serves both ways.
COLORREF SwapRedBlue(COLORREF color)
{
    return RGB(GetBValue(color), GetGValue(color), GetRValue(color));
}

// Row must be 0 to 3; it is not checked here. The colours are read from the global data at each
// call, so a change there takes effect with the next mapping.
COLORREF SystemColorOfRow(int row)
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    const COLORREF system[4] = {data.clrBtnText, data.clrBtnShadow, data.clrBtnFace, data.clrBtnHilite};
    return system[row];
}

// Returns 0 for a null handle or one GetObject cannot describe as a bitmap, which callers use as
// their test for an unusable bitmap.
int BitmapDepth(HBITMAP bitmap)
{
    BITMAP description{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof description, &description) != int(sizeof description)) return 0;
    return description.bmBitsPixel;
}

// The mapping of one pixel colour: from -> to, and every other colour mapped
// to the system's unless only from is to change.
COLORREF MappedColor(COLORREF pixel, BOOL swapped, COLORREF from, COLORREF to, bool onlyFrom)
{
    // kNoColor as from switches the single-colour replacement off, so the pixel goes straight to
    // the standard mapping. With a real from, a match wins even when that colour is also one of
    // the standard four.
    if (from != CKTToolBarImages::kNoColor && pixel == from) return to;
    if (from != CKTToolBarImages::kNoColor && onlyFrom) return pixel;
    return MapStandardToSysColor(pixel, swapped);
}

// Edits the pixels in place, so the handle stays the same. Returns false before touching anything
// when the bits cannot be attached or a pixel has fewer than 3 bytes, which lets
// MapBitmapToSysColors fall back to the GDI route.
bool MapDibPixels(HBITMAP bitmap, BOOL swapped, COLORREF from, COLORREF to)
{
    CKTBitmapBits bits;
    if (!bits.AttachBitmap(bitmap) || bits.BytesPerPixel() < 3) return false;
    const int step = bits.BytesPerPixel();
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += step) {
            // Fully transparent 32-bit pixels show nothing: leave them.
            if (step == 4 && pixel[3] == 0) continue;
            // The DIB stores blue, green, red in that order, so the bytes are turned round to
            // build a COLORREF and turned back when written. With a from colour given, the other
            // pixels still pass through the standard mapping, because onlyFrom is false.
            const COLORREF mapped = MappedColor(RGB(pixel[2], pixel[1], pixel[0]), swapped, from, to, false);
            pixel[0] = GetBValue(mapped);
            pixel[1] = GetGValue(mapped);
            pixel[2] = GetRValue(mapped);
        }
    }
    return true;
}

// Works on a copy and swaps it in at the end: on success the old bitmap is deleted and the
// reference holds a new handle, on failure the caller's bitmap is unchanged. Any other copy of the
// old handle is invalid after success.
bool MapBitmapPixelByPixel(HBITMAP& bitmap, BOOL swapped, COLORREF from, COLORREF to)
{
    BITMAP description{};
    if (GetObject(bitmap, sizeof description, &description) != int(sizeof description)) return false;
    HDC screen = GetDC(nullptr);
    // The copy takes the screen's format, so BitBlt converts the source's colours, palette ones
    // included, and GetPixel can read them as plain colours.
    HBITMAP copy = CreateCompatibleBitmap(screen, description.bmWidth, std::abs(description.bmHeight));
    ReleaseDC(nullptr, screen);
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    const bool made = copy != nullptr && source != nullptr && target != nullptr;
    if (made) {
        HGDIOBJ sourcePrevious = SelectObject(source, bitmap);
        HGDIOBJ targetPrevious = SelectObject(target, copy);
        BitBlt(target, 0, 0, description.bmWidth, std::abs(description.bmHeight), source, 0, 0, SRCCOPY);
        for (int y = 0; y < std::abs(description.bmHeight); ++y)
            for (int x = 0; x < description.bmWidth; ++x) {
                const COLORREF pixel = GetPixel(target, x, y);
                // Here onlyFrom is true: when from is a real colour, the other pixels keep theirs,
                // and the standard mapping runs only when from is kNoColor.
                const COLORREF mapped = MappedColor(pixel, swapped, from, to, true);
                if (mapped != pixel) SetPixel(target, x, y, mapped);
            }
        // Both bitmaps must leave their device contexts before the code below deletes the original
        // and hands out the copy; GDI does not delete a bitmap that is still selected.
        SelectObject(source, sourcePrevious);
        SelectObject(target, targetPrevious);
    }
    if (source != nullptr) DeleteDC(source);
    if (target != nullptr) DeleteDC(target);
    if (!made) {
        if (copy != nullptr) DeleteObject(copy);
        return false;
    }
    DeleteObject(bitmap);
    bitmap = copy;
    return true;
}

// A colon counts too, so a drive-relative name such as "C:a.bmp" is taken as it stands and not
// placed beside the executable.
bool HasFolderOrDrive(const CString& path)
{
    return path.FindOneOf("\\/:") >= 0;
}

// A bare file name names a file beside the executable.
CString ResolveImagePath(LPCSTR path)
{
    const CString name(path);
    if (HasFolderOrDrive(name)) return name;
    // The executable's path may be longer than MAX_PATH: the buffer grows
    // until the whole path fits.
    std::vector<char> module(MAX_PATH);
    DWORD length = 0;
    // A return value equal to the buffer size means the path was cut off, so the buffer doubles
    // from 260 characters and the call is repeated. The size limit ends the loop if the path never
    // fits.
    while ((length = GetModuleFileName(nullptr, module.data(), DWORD(module.size()))) >= module.size() &&
           module.size() < 0x100000)
        module.resize(module.size() * 2);
    // With no usable module path the bare name is returned, which leaves the file to be looked up
    // by the system's own rules.
    if (length == 0 || length >= module.size()) return name;
    CString folder(module.data(), int(length));
    const int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
    return slash < 0 ? name : folder.Left(slash + 1) + name;
}

// The extension is passed with its dot and compared without regard to case, so "Icons.PNG" matches
// ".png". A path shorter than the extension never matches.
bool HasExtension(const CString& path, LPCSTR extension)
{
    const int length = int(std::strlen(extension));
    return path.GetLength() >= length && path.Right(length).CompareNoCase(extension) == 0;
}

HBITMAP LoadPng(LPCSTR name, HINSTANCE module)
{
    CKTPngImage png;
    // The resource is looked up first, so a name with no PNG behind it simply gives null and
    // LoadResource can go on to the bitmap of that name.
    if (FindResource(module, name, KT_PNG_RESOURCE_TYPE) == nullptr || !png.LoadFromResource(name, module))
        return nullptr;
    // Detach hands the bitmap to the caller, who must delete it; otherwise it would still belong
    // to the local image object.
    return static_cast<HBITMAP>(png.Detach());
}

}  // namespace

COLORREF MapStandardToSysColor(COLORREF color, BOOL swapped)
{
    for (int row = 0; row < 4; ++row) {
        // The standard colours are greys, equal in all channels, so swapping them changes nothing;
        // the swap matters for the system colour returned, which may have a hue. For example,
        // RGB(192, 192, 192) becomes clrBtnFace, with red and blue exchanged if swapped is set.
        const COLORREF standard = swapped ? SwapRedBlue(kStandardColors[row]) : kStandardColors[row];
        if (color == standard) return swapped ? SwapRedBlue(SystemColorOfRow(row)) : SystemColorOfRow(row);
    }
    return color;
}

// The reverse of MapStandardToSysColor. When two system colours are equal, the lower row wins, so
// a round trip need not give back the standard colour it started from.
COLORREF MapSysColorToStandard(COLORREF color, BOOL swapped)
{
    for (int row = 0; row < 4; ++row) {
        const COLORREF system = swapped ? SwapRedBlue(SystemColorOfRow(row)) : SystemColorOfRow(row);
        if (color == system) return swapped ? SwapRedBlue(kStandardColors[row]) : kStandardColors[row];
    }
    return color;
}

COLORREF TintNearGrayColor(COLORREF color)
{
    const int red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
    // A colour counts as near grey when no two channels differ by more than 10: (120, 128, 125) is
    // tinted, (120, 131, 125) is returned unchanged.
    if (std::abs(red - green) > 10 || std::abs(green - blue) > 10 || std::abs(red - blue) > 10) return color;
    const COLORREF face = KTGetGlobalData().clrBarFace;
    auto tint = [](int faceChannel, int value) {
        // 192 is the neutral level that gives the bar face colour itself; darker values scale it
        // down and lighter ones up. With a face channel of 240, a value of 128 gives 240 * (1 -
        // 64/255), cut to 179, and 255 gives about 299, clamped to 255.
        return BYTE(std::clamp(int(faceChannel * (1.0 + (value - 192) / 255.0)), 0, 255));
    };
    return RGB(tint(GetRValue(face), red), tint(GetGValue(face), green), tint(GetBValue(face), blue));
}

// Takes the handle by reference because the fallback replaces the bitmap; callers must go on with
// the handle they get back.
BOOL MapBitmapToSysColors(HBITMAP& bitmap, BOOL swapped, COLORREF from, COLORREF to)
{
    if (bitmap == nullptr) return FALSE;
    // A colour to replace needs a replacement: without this test kNoColor itself would be written
    // into the pixels.
    if (from != CKTToolBarImages::kNoColor && to == CKTToolBarImages::kNoColor) return FALSE;
    // The option that maps standard colours stays on in this toolkit, so
    // greys are mapped, never tinted.
    if (BitmapDepth(bitmap) >= 24 && MapDibPixels(bitmap, swapped, from, to)) return TRUE;
    return MapBitmapPixelByPixel(bitmap, swapped, from, to);
}

BOOL UnpremultiplyBitmapAlpha(HBITMAP bitmap)
{
    CKTBitmapBits bits;
    // Only 32-bit pixels carry alpha, so other depths are refused unchanged. The edit is in place
    // and must run once: a second pass would brighten the partly transparent pixels again.
    if (!bits.AttachBitmap(bitmap) || bits.BytesPerPixel() != 4) return FALSE;
    for (int line = 0; line < bits.Height(); ++line) {
        BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            // At alpha 0 there is nothing to divide by, and at 255 straight and premultiplied
            // values are the same.
            if (alpha == 0 || alpha == 255) continue;
            // This is channel * 255 / alpha rounded to nearest in whole numbers: 64 at alpha 128
            // gives (32640 + 128) / 256 = 128. The cap holds channels that exceed their alpha,
            // which would otherwise wrap in a byte.
            for (int c = 0; c < 3; ++c) pixel[c] = BYTE(std::min(255, (pixel[c] * 510 + alpha) / (2 * alpha)));
        }
    }
    return TRUE;
}

// The copy is a DIB section, so its bits can be reached directly whatever kind the source was. The
// caller owns it.
HBITMAP DuplicateBitmap(HBITMAP bitmap)
{
    if (bitmap == nullptr) return nullptr;
    return static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// Builds one movable block of header, colour table and pixel rows, the form WriteDibFile expects.
// The caller frees it with GlobalFree; the bitmap itself is only read.
HGLOBAL BitmapToPackedDib(HBITMAP bitmap, DWORD compression)
{
    BITMAP description{};
    // BI_BITFIELDS needs colour masks after the header, and the block sized below has no room for
    // them.
    if (compression == BI_BITFIELDS || bitmap == nullptr ||
        GetObject(bitmap, sizeof description, &description) != int(sizeof description))
        return nullptr;
    const int bits = description.bmBitsPixel;
    const int tableEntries = bits >= 1 && bits <= 8 ? 1 << bits : 0;
    const int height = std::abs(description.bmHeight);
    // DIB rows are padded to whole 4-byte units: 10 pixels at 24 bits are 240 bits, rounded up to
    // 256, so 32 bytes a row.
    const SIZE_T imageBytes = SIZE_T(((description.bmWidth * bits + 31) & ~31) / 8) * SIZE_T(height);
    const SIZE_T headerBytes = sizeof(BITMAPINFOHEADER) + SIZE_T(tableEntries) * sizeof(RGBQUAD);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, headerBytes + imageBytes);
    if (block == nullptr) return nullptr;
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(block));
    std::memset(info, 0, headerBytes);
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = description.bmWidth;
    // A positive height asks GetDIBits for rows stored bottom-up, the usual order in bitmap files.
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = WORD(bits);
    info->bmiHeader.biCompression = compression;
    info->bmiHeader.biSizeImage = DWORD(imageBytes);
    info->bmiHeader.biClrUsed = DWORD(tableEntries);
    HDC dc = CreateCompatibleDC(nullptr);
    const int lines = dc != nullptr ? GetDIBits(dc, bitmap, 0, UINT(height), reinterpret_cast<BYTE*>(info) + headerBytes,
                                                info, DIB_RGB_COLORS)
                                    : 0;
    if (dc != nullptr) DeleteDC(dc);
    for (int entry = 0; entry < tableEntries; ++entry) {
        RGBQUAD& quad = info->bmiColors[entry];
        // GetDIBits has filled the table by now, so this must follow it. Passing blue in the red
        // position makes a swapped COLORREF, hence TRUE, and hence GetRValue yields blue again
        // below. Palette entries in system colours are thus stored as standard ones; images above
        // 8 bits have no table and skip this.
        const COLORREF standard = MapSysColorToStandard(RGB(quad.rgbBlue, quad.rgbGreen, quad.rgbRed), TRUE);
        quad.rgbBlue = GetRValue(standard);
        quad.rgbGreen = GetGValue(standard);
        quad.rgbRed = GetBValue(standard);
    }
    GlobalUnlock(block);
    // Fewer lines than asked for means an incomplete image, so the block is freed and not
    // returned.
    if (lines != height) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

BOOL WriteDibFile(LPCSTR path, HGLOBAL packedDib)
{
    if (path == nullptr || packedDib == nullptr) return FALSE;
    const SIZE_T size = GlobalSize(packedDib);
    const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(packedDib));
    if (info == nullptr || size < sizeof(BITMAPINFOHEADER)) {
        if (info != nullptr) GlobalUnlock(packedDib);
        return FALSE;
    }
    // A zero biClrUsed in a palette image means the full table, such as 256 entries at 8 bits;
    // above 8 bits the pixels follow the header directly.
    const DWORD entries = info->bmiHeader.biBitCount <= 8 ? (info->bmiHeader.biClrUsed != 0
                                                                  ? info->bmiHeader.biClrUsed
                                                                  : 1u << info->bmiHeader.biBitCount)
                                                         : 0;
    // The file header is laid out by hand in 14 bytes, which avoids structure padding: signature
    // at 0, file size at 2, pixel offset at 10. With a 40-byte info header and 16 colours the
    // offset is 14 + 40 + 64 = 118.
    BYTE header[14] = {};
    const DWORD fileSize = DWORD(size + 14);
    const DWORD offset = 14 + info->bmiHeader.biSize + 4 * entries;
    header[0] = 'B';
    header[1] = 'M';
    std::memcpy(header + 2, &fileSize, 4);
    std::memcpy(header + 10, &offset, 4);
    const bool written = WriteReplacingDocument(path, [&](CFile& file) {
        file.Write(header, sizeof header);
        file.Write(info, UINT(size));
        return true;
    });
    GlobalUnlock(packedDib);
    return written ? TRUE : FALSE;
}

// The three containers describe the same loads, with ids and modules matched by position, so they
// are emptied together.
void CKTToolBarImages::ForgetResources()
{
    m_resourceIds.clear();
    m_resourceModules.clear();
    m_firstImageOfResource.clear();
}

// Owns the loaded bitmap from the call on and deletes it on success and failure alike, so callers
// must not use it afterwards. An id of 0 means there is no resource id to record.
BOOL CKTToolBarImages::TakeLoaded(HBITMAP loaded, BOOL append, UINT id, HINSTANCE module)
{
    const int depth = BitmapDepth(loaded);
    if (depth == 0) {
        if (loaded != nullptr) DeleteObject(loaded);
        return FALSE;
    }
    if (depth >= 32) {
        PremultiplyBitmapAlpha(loaded, m_premultiplyCheck);
    } else if (((depth > 8 && m_mapTo3DColors) || KTGetGlobalData().bIsBlackHighContrast) && !m_keepColors) {
        MapBitmapToSysColors(loaded, FALSE, kNoColor, kNoColor);
    }
    BOOL taken = FALSE;
    if (append) {
        const int first = m_count;
        const int oldDepth = m_bitsPerPixel;
        const bool empty = m_strip == nullptr;
        const BOOL modified = m_modified;
        taken = AddImage(loaded) >= 0;
        m_modified = modified;  // a resource appended is no edit of the list
        if (taken) {
            // The recorded depth is that of the deepest source: appending an 8-bit bitmap to a
            // 24-bit list keeps 24, while an empty list takes the new bitmap's depth.
            m_bitsPerPixel = empty ? depth : std::max(oldDepth, depth);
            if (id != 0) {
                m_firstImageOfResource[id] = first;
                m_resourceIds.push_back(id);
                m_resourceModules.push_back(module);
            }
        }
    } else {
        // A failed load leaves the images as they were.
        HBITMAP strip = DuplicateBitmapPremultiplied(loaded);
        if (strip != nullptr) {
            // Clear comes only after the duplicate exists. The image size is carried across it and
            // put back before the images are recounted.
            const CSize imageSize = m_imageSize;
            Clear();
            m_imageSize = imageSize;
            m_strip = strip;
            m_bitsPerPixel = depth;
            RecountImages();
            taken = TRUE;
        }
    }
    DeleteObject(loaded);
    return taken;
}

BOOL CKTToolBarImages::LoadResource(LPCSTR name, HINSTANCE module, BOOL append, LPCSTR type)
{
    // A shared list shows another list's images, so loading into it is refused.
    if (m_shared || name == nullptr) return FALSE;
    if (module == nullptr) module = AfxGetResourceHandle();
    // A resource named by a string has no number; it gets id 0, is not recorded, and so can be
    // appended more than once.
    const UINT id = IS_INTRESOURCE(name) ? UINT(reinterpret_cast<UINT_PTR>(name)) : 0;
    // Appending an id that is already in the list counts as success and adds nothing.
    if (append && id != 0 && std::find(m_resourceIds.begin(), m_resourceIds.end(), id) != m_resourceIds.end())
        return TRUE;
    const CString kind(type != nullptr ? type : "");
    // A null or unknown type leaves all three flags false, which selects the automatic order of
    // SVG, PNG, then bitmap.
    const bool onlySvg = kind.CompareNoCase("svg") == 0;
    const bool onlyPng = kind.CompareNoCase("png") == 0;
    const bool onlyBitmap = kind.CompareNoCase("bitmap") == 0;
    // SVG first (in the automatic order too); a document that does not
    // read gives way to the PNG and bitmap of the same name.
    if (onlySvg || (!onlyPng && !onlyBitmap)) {
        CKTSVGImageList svg;
        if (svg.LoadFromResource(name, module) && svg.GetCount() > 0) {
            if (!append) ForgetResources();
            if (TakeSvgList(svg, append, id, module)) return TRUE;
        }
        if (onlySvg) return FALSE;
    }
    HBITMAP loaded = onlyBitmap ? nullptr : LoadPng(name, module);
    if (loaded == nullptr && !onlyPng) {
        UINT flags = LR_CREATEDIBSECTION;
        // In black high contrast the flag is left out, since TakeLoaded then does the mapping
        // itself.
        if (m_mapTo3DColors && !KTGetGlobalData().bIsBlackHighContrast) flags |= LR_LOADMAP3DCOLORS;
        loaded = static_cast<HBITMAP>(LoadImage(module, name, IMAGE_BITMAP, 0, 0, flags));
    }
    if (loaded == nullptr) return FALSE;
    if (!append) ForgetResources();
    return TakeLoaded(loaded, append, id, module);
}

BOOL CKTToolBarImages::LoadById(UINT id, HINSTANCE module, BOOL append, LPCSTR type)
{
    return LoadResource(MAKEINTRESOURCE(id & 0xFFFFu), module, append, type);
}

BOOL CKTToolBarImages::LoadFromFile(LPCSTR path)
{
    if (m_shared || path == nullptr || *path == '\0') return FALSE;
    const CString resolved = ResolveImagePath(path);
    HBITMAP loaded = nullptr;
    CKTSVGImageList svg;
    if (HasExtension(resolved, ".png")) {
        CKTPngImage png;
        if (png.LoadFromFile(resolved)) loaded = static_cast<HBITMAP>(png.Detach());
    } else if (HasExtension(resolved, ".svg")) {
        // The SVG list stays empty in the other branches, so from here on either the bitmap handle
        // or the list carries the images, not both.
        if (!svg.LoadFromFile(resolved) || svg.GetCount() == 0) return FALSE;
    } else {
        UINT flags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
        if (m_mapTo3DColors) flags |= LR_LOADMAP3DCOLORS;
        loaded = static_cast<HBITMAP>(LoadImage(nullptr, resolved, IMAGE_BITMAP, 0, 0, flags));
    }
    if (loaded == nullptr && svg.GetCount() == 0) return FALSE;
    // Copied before the load because both ways of taking the images clear the list first.
    const std::vector<UINT> ids = m_resourceIds;
    const std::vector<HINSTANCE> modules = m_resourceModules;
    const std::map<UINT, int> firsts = m_firstImageOfResource;
    if (!(loaded != nullptr ? TakeLoaded(loaded, FALSE, 0, nullptr) : TakeSvgList(svg, FALSE, 0, nullptr)))
        return FALSE;
    // The id lists stay with a file load.
    m_resourceIds = ids;
    m_resourceModules = modules;
    m_firstImageOfResource = firsts;
    m_loadedFromFile = TRUE;
    // The resolved path is kept, so SaveToFile with a null path writes back to the file that was
    // read, wherever a bare name led.
    m_fileName = resolved;
    const DWORD attributes = GetFileAttributes(resolved);
    // The failure value has all bits set and would pass for read-only, so it is ruled out first. A
    // read-only list refuses saving, attaching and detaching.
    m_readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return TRUE;
}

BOOL CKTToolBarImages::SaveToFile(LPCSTR path)
{
    if (m_strip == nullptr || m_readOnly) return FALSE;
    const CString target = path != nullptr ? CString(path) : m_fileName;
    if (target.IsEmpty()) return FALSE;
    // An unchanged list already matches its own file, so success is reported without writing.
    // Another target is still written.
    if (!m_modified && target == m_fileName) return TRUE;
    // Without SVG sources there is nothing to write as SVG.
    if (HasExtension(target, ".svg")) return FALSE;
    BOOL saved = FALSE;
    if (HasExtension(target, ".png")) {
        // The strip is 32-bit whatever depth it was loaded from.
        CKTPngImage png;
        // The image object gets a duplicate, so the strip stays with this list whatever becomes of
        // that object.
        png.Attach(DuplicateBitmap(m_strip));
        saved = png.GetSafeHandle() != nullptr && png.SaveToFile(target);
    } else {
        // Files keep straight alpha, as loading expects.
        HBITMAP copy = DuplicateBitmap(m_strip);
        // Unpremultiplying works in place, so it is done on the copy; the strip must stay
        // premultiplied for drawing.
        if (copy != nullptr && BitmapDepth(copy) == 32) UnpremultiplyBitmapAlpha(copy);
        HGLOBAL dib = copy != nullptr ? BitmapToPackedDib(copy, 0) : nullptr;
        saved = dib != nullptr && WriteDibFile(target, dib);
        if (dib != nullptr) GlobalFree(dib);
        if (copy != nullptr) DeleteObject(copy);
    }
    // The flag is cleared only after a successful write, so a failed save can be tried again.
    if (saved) m_modified = FALSE;
    return saved;
}

// Copies handles and pointers, not pixels: the target shows this list's strip and SVG images
// without owning them, so it must not be used after this list changes or frees them. Sharing with
// itself does nothing.
void CKTToolBarImages::MakeSharedCopy(CKTToolBarImages& target) const
{
    if (&target == this) return;
    if (target.m_shared) {
        // What a shared list shows is not its own to delete.
        target.m_svg.clear();
        target.m_svgCount = 0;
    }
    target.m_shared = FALSE;
    target.Clear();
    target.m_shared = TRUE;
    target.m_readOnly = TRUE;
    target.m_imageSize = m_imageSize;
    target.m_strip = m_strip;
    target.m_loadedFromFile = m_loadedFromFile;
    target.m_count = m_count;
    target.m_bitsPerPixel = m_bitsPerPixel;
    target.m_svg = m_svg;
    target.m_svgCount = m_svgCount;
}

BOOL CKTToolBarImages::MapToSysColors(BOOL swapped, COLORREF from, COLORREF to)
{
    if (m_strip == nullptr) return FALSE;
    // The strip is passed by reference and may come back as a new bitmap. Bitmaps derived from the
    // old colours are then dropped.
    if (!MapBitmapToSysColors(m_strip, swapped, from, to)) return FALSE;
    DeleteDerivedBitmaps();
    return TRUE;
}

// Takes ownership only on success, when the given bitmap is deleted after its copy is made; on
// FALSE it still belongs to the caller. The list must have no strip yet. A size of (0, 0) keeps
// the current image size.
BOOL CKTToolBarImages::AttachBitmap(HBITMAP bitmap, CSize size)
{
    if (m_strip != nullptr || bitmap == nullptr || m_readOnly) return FALSE;
    const int depth = BitmapDepth(bitmap);
    if (depth == 0) return FALSE;
    // The strip is kept 32-bit premultiplied whatever it was given as.
    HBITMAP strip = DuplicateBitmapPremultiplied(bitmap);
    if (strip == nullptr) return FALSE;
    DeleteObject(bitmap);
    m_strip = strip;
    // Records the depth of the bitmap as given, not the strip's 32 bits, so IncreaseColorDepth can
    // still compare against it.
    m_bitsPerPixel = depth;
    if (size != CSize(0, 0)) m_imageSize = size;
    RecountImages();
    DeleteDerivedBitmaps();
    return TRUE;
}

// The strip passes to the caller, who must delete it; it is the premultiplied form the list keeps.
// Null means either a read-only list or no strip.
HBITMAP CKTToolBarImages::DetachBitmap()
{
    if (m_readOnly) return nullptr;
    HBITMAP strip = m_strip;
    m_strip = nullptr;
    m_count = 0;
    DeleteDerivedBitmaps();
    return strip;
}

BOOL CKTToolBarImages::LoadFromImageList(CImageList& imageList)
{
    if (m_readOnly) return FALSE;
    // The list is emptied before the source is examined, so an empty or unreadable image list
    // leaves no images here.
    Clear();
    const int count = imageList.GetSafeHandle() != nullptr ? imageList.GetImageCount() : 0;
    if (count <= 0) return FALSE;
    int cx = 0, cy = 0;
    if (!imageList.GetIconSize(&cx, &cy) || cx <= 0 || cy <= 0) return FALSE;
    m_imageSize = CSize(cx, cy);
    for (int i = 0; i < count; ++i) {
        HICON icon = imageList.ExtractIcon(i);
        // An image that gives no icon is skipped, so later images then get lower indexes than in
        // the source list.
        if (icon == nullptr) continue;
        AddIcon(icon, TRUE);
        // ExtractIcon creates a new icon for each call, which has to be destroyed here or it would
        // leak once per image.
        DestroyIcon(icon);
    }
    m_bitsPerPixel = 32;
    return m_count > 0;
}

// The bitmap only lends its depth; its pixels are not used. Below 32 bits just the recorded number
// rises, for example from 8 to 24, and a depth that is not higher gives FALSE.
BOOL CKTToolBarImages::IncreaseColorDepth(HBITMAP bitmap)
{
    const int depth = BitmapDepth(bitmap);
    if (m_strip == nullptr || depth == 0 || m_bitsPerPixel >= depth) return FALSE;
    if (depth >= 32) return ConvertTo32Bit(kNoColor);
    m_bitsPerPixel = depth;
    DeleteDerivedBitmaps();
    return TRUE;
}
