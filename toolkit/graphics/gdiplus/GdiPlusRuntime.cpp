/*
 * Starts and stops GDI+ for the process and turns Windows bitmaps, icons and 8-bit text into GDI+
 * objects. Startup and Shutdown change one shared record under one lock, which also guards the
 * count that GetStartCount reads. A 32-bit bitmap has its DIB rows read in place, or from a
 * temporary DIB copy, and written into a locked GDI+ bitmap; the icon conversion takes the same
 * path for its premultiplied picture. GDI+ objects need a running GDI+, so Startup must have
 * succeeded before the conversions are used. Results returned as raw pointers belong to the
 * caller.
 */
#include "toolkit/graphics/gdiplus/GdiPlusRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/base/CodePage.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/graphics/BitmapEffects.h"

using namespace Gdiplus;

namespace {

constexpr float kFloatEpsilon = 1.1920929e-7f;
constexpr int kBytesPerPixel = 4;
constexpr int kColorMatrixAlpha = 3;

// Guards the start count, and with it the token: concurrent starts start once.
std::mutex& GdiPlusStartCountLock()
{
    // Built on the first call, so the lock exists even when GDI+ is started while other static
    // objects are still being set up.
    static std::mutex lock;
    return lock;
}
int g_startCount = 0;

// The 32-bit pixels of a DIB section: first row in memory and whether rows
// run top-down. False for anything else.
bool DibBits(HBITMAP bitmap, const BYTE*& bits, bool& topDown)
{
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a DIB section; for a device bitmap it returns
    // the smaller size of a BITMAP. Comparing the size tells the two apart.
    if (GetObject(bitmap, sizeof(section), &section) != int(sizeof(section)) || section.dsBm.bmBits == nullptr)
        return false;
    // The pointer is borrowed from the section and is valid only while the bitmap exists.
    bits = static_cast<const BYTE*>(section.dsBm.bmBits);
    topDown = section.dsBmih.biHeight < 0;
    return true;
}

// A device bitmap copied into a new top-down 32-bit DIB section; null when
// either DC or the section cannot be made.
HBITMAP CopyToDibSection(HBITMAP bitmap, int width, int height)
{
    HBITMAP copy = CKTDrawManager::CreateDibSection32(CSize(width, -height), nullptr);
    if (copy == nullptr) return nullptr;
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    if (source != nullptr && target != nullptr) {
        HGDIOBJ oldSource = SelectObject(source, bitmap);
        HGDIOBJ oldTarget = SelectObject(target, copy);
        BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
        // The old objects go back before the DCs are deleted. The copy is then selected nowhere,
        // which DeleteObject needs later.
        SelectObject(source, oldSource);
        SelectObject(target, oldTarget);
    }
    if (source != nullptr) DeleteDC(source);
    if (target != nullptr) DeleteDC(target);
    return copy;
}

// The rows of a 32-bit DIB into a new GDI+ bitmap of the format, upright.
Bitmap* BitmapFromRows(const BYTE* bits, bool topDown, int width, int height, PixelFormat format)
{
    // Held by a smart pointer so that a failed lock below frees the bitmap; release hands it over
    // only once the rows are in.
    auto result = std::make_unique<Bitmap>(width, height, format);
    BitmapData data{};
    const Rect all{0, 0, width, height};
    if (result->LockBits(&all, ImageLockModeWrite, format, &data) != Ok || data.Scan0 == nullptr) return nullptr;
    const std::size_t rowBytes = std::size_t(width) * kBytesPerPixel;
    auto* target = static_cast<BYTE*>(data.Scan0);
    // One block copy is possible only when both sides run top-down and have the same row length. A
    // width of 100 gives rows of 400 bytes, so the stride must be exactly 400.
    if (topDown && data.Stride == INT(rowBytes)) {
        std::memcpy(target, bits, rowBytes * std::size_t(height));
    } else {
        for (int row = 0; row < height; ++row) {
            // A bottom-up DIB stores its last row first. With a height of 3, target rows 0, 1 and
            // 2 read source rows 2, 1 and 0.
            const int sourceRow = topDown ? row : height - 1 - row;
            std::memcpy(target + std::ptrdiff_t(row) * data.Stride, bits + std::ptrdiff_t(sourceRow) * rowBytes,
                        rowBytes);
        }
    }
    result->UnlockBits(&data);
    return result.release();
}

}  // namespace

GdiPlusRuntime& GdiPlusRuntime::Instance()
{
    static GdiPlusRuntime runtime;
    return runtime;
}

// A start while a token is held returns TRUE and changes nothing, so the background thread setting
// of the first successful start stays in force until Shutdown.
BOOL GdiPlusRuntime::Startup(BOOL suppressBackgroundThread)
{
    const std::lock_guard<std::mutex> guard(GdiPlusStartCountLock());
    if (m_token != 0) return TRUE;
    m_input.SuppressBackgroundThread = suppressBackgroundThread;
    if (GdiplusStartup(&m_token, &m_input, &m_output) != Ok) {
        // A token of 0 means not running, so a failed start can be tried again.
        m_token = 0;
        return FALSE;
    }
    // With its background thread suppressed, GDI+ hands back hook functions that the caller must
    // run. The hook token is kept because Shutdown needs it to unhook.
    if (suppressBackgroundThread && m_output.NotificationHook != nullptr) m_output.NotificationHook(&m_hookToken);
    ++g_startCount;
    return TRUE;
}

// GDI+ objects must be destroyed before this runs. A second call finds no token and does nothing.
int GdiPlusRuntime::Shutdown()
{
    const std::lock_guard<std::mutex> guard(GdiPlusStartCountLock());
    if (m_token == 0) return 0;
    // The hook is removed first, because it belongs to the GDI+ session that the next call ends.
    if (m_hookToken != 0 && m_output.NotificationUnhook != nullptr) m_output.NotificationUnhook(m_hookToken);
    GdiplusShutdown(m_token);
    g_startCount = std::max(0, g_startCount - 1);
    // Both tokens are cleared so that a later Startup begins afresh and no old hook is removed
    // twice.
    m_token = 0;
    m_hookToken = 0;
    return 0;
}

int GdiPlusRuntime::GetStartCount()
{
    const std::lock_guard<std::mutex> guard(GdiPlusStartCountLock());
    return g_startCount;
}

Bitmap* GdiPlusBitmapFromHBITMAP(HBITMAP bitmap, BOOL ignoreAlpha)
{
    BITMAP info{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof(info), &info) == 0) return nullptr;
    if (info.bmBitsPixel != 32) return Bitmap::FromHBITMAP(bitmap, nullptr);
    const int width = info.bmWidth, height = std::abs(info.bmHeight);
    const BYTE* bits = nullptr;
    bool topDown = false;
    HBITMAP copy = nullptr;
    if (!DibBits(bitmap, bits, topDown)) {
        copy = CopyToDibSection(bitmap, width, height);
        if (copy == nullptr || !DibBits(copy, bits, topDown)) {
            if (copy != nullptr) DeleteObject(copy);
            return nullptr;
        }
    }
    // Both formats take the same bytes; only their meaning differs. 32bppRGB ignores the fourth
    // byte, while 32bppPARGB reads it as alpha and takes the colours as already multiplied by it.
    Bitmap* result =
        BitmapFromRows(bits, topDown, width, height, ignoreAlpha ? PixelFormat32bppRGB : PixelFormat32bppPARGB);
    // The rows have been copied into the result, so the temporary section is no longer needed,
    // whether or not the conversion succeeded.
    if (copy != nullptr) DeleteObject(copy);
    return result;
}

Bitmap* GdiPlusBitmapFromIcon(HICON icon, BOOL useAlpha)
{
    if (icon == nullptr) return nullptr;
    if (useAlpha) {
        if (HBITMAP premultiplied = IconToPremultipliedBitmap(icon)) {
            Bitmap* result = GdiPlusBitmapFromHBITMAP(premultiplied, FALSE);
            // The intermediate bitmap is deleted before the result is tested, so it does not leak
            // when the conversion fails and the icon conversion below takes over.
            DeleteObject(premultiplied);
            if (result != nullptr) return result;
        }
    }
    return Bitmap::FromHICON(icon);
}

GraphicsPath* GdiPlusCreateRoundedRectPath(const RectF& rect, float radiusX, float radiusY)
{
    // Negative sizes are turned round on a copy: X 10 with Width -4 becomes X 6 with Width 4.
    RectF r = rect;
    if (r.Width < 0) {
        r.X += r.Width;
        r.Width = -r.Width;
    }
    if (r.Height < 0) {
        r.Y += r.Height;
        r.Height = -r.Height;
    }
    // Written so that a value that is not a number, or an endless one, refuses too.
    const bool placed = std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
    if (!placed || !(r.Width > kFloatEpsilon) || !(r.Height > kFloatEpsilon) || !(radiusX > 0) || !(radiusY > 0) ||
        !std::isfinite(radiusX) || !std::isfinite(radiusY))
        return nullptr;
    // An arc is given by the box of its full ellipse, hence twice the radius. The limit keeps
    // opposite corners from overlapping: a width of 10 with a radius of 8 gives 10, not 16, and
    // the arcs meet in the middle.
    const float w = std::min(r.Width, 2 * radiusX), h = std::min(r.Height, 2 * radiusY);
    auto* path = new GraphicsPath();
    // The arcs run clockwise from the left edge. GDI+ joins each arc to the end of the one before
    // with a line, which makes the straight sides; CloseFigure adds the left one.
    path->AddArc(r.X, r.Y, w, h, 180, 90);
    path->AddArc(r.X + r.Width - w, r.Y, w, h, 270, 90);
    path->AddArc(r.X + r.Width - w, r.Y + r.Height - h, w, h, 0, 90);
    path->AddArc(r.X, r.Y + r.Height - h, w, h, 90, 90);
    path->CloseFigure();
    return path;
}

std::unique_ptr<ImageAttributes> GdiPlusAlphaAttributes(float opacity)
{
    ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
    // This entry multiplies the alpha of each pixel: at an opacity of 0.5 an alpha of 200 becomes
    // 100. The other diagonal entries stay 1, so colours are unchanged.
    matrix.m[kColorMatrixAlpha][kColorMatrixAlpha] = opacity;
    auto attributes = std::make_unique<ImageAttributes>();
    attributes->SetColorMatrix(&matrix, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
    return attributes;
}

TextureBrush* GdiPlusCreateTextureBrush(Image* image, WrapMode wrapMode, float opacity)
{
    if (image == nullptr) return nullptr;
    // An opacity that is not a number shows nothing.
    opacity = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
    // At full opacity no attributes are built and the brush gets a null pointer, which means no
    // colour adjustment.
    const std::unique_ptr<ImageAttributes> attributes = opacity != 1.0f ? GdiPlusAlphaAttributes(opacity) : nullptr;
    const RectF whole{0, 0, REAL(image->GetWidth()), REAL(image->GetHeight())};
    auto* brush = new TextureBrush(image, whole, attributes.get());
    brush->SetWrapMode(wrapMode);
    return brush;
}

Font* GdiPlusCreateFont(LPCSTR familyName, float size, INT style, Unit unit)
{
    // The converted name is kept in a local so that its characters outlive the Font constructor. A
    // null family name is treated as an empty one.
    const std::u16string name = GdiPlusWideText(familyName != nullptr ? familyName : "");
    return new Font(reinterpret_cast<const WCHAR*>(name.c_str()), size, style, unit);
}

std::u16string GdiPlusWideText(LPCSTR text, int length)
{
    if (text == nullptr || length == 0) return {};
    // The first call only measures, the second fills the string. A result of 0 means failure and
    // gives an empty text.
    const int wide = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    if (wide <= 0) return {};
    std::u16string result(std::size_t(wide), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, length, reinterpret_cast<LPWSTR>(result.data()), wide);
    // With a negative length the count includes the terminator: "abc" measures 4, and the last
    // unit is removed to leave 3. With an explicit length nothing is removed, even if the text
    // ends in a zero.
    if (length < 0 && !result.empty() && result.back() == u'\0') result.pop_back();
    return result;
}
