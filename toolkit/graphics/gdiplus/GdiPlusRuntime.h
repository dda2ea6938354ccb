// The process-wide GDI+ runtime and the conversions through which the GDI+
// back end turns the toolkit's Windows objects into GDI+ objects.
//
// GDI+ is started by the first GDI+ graphics manager and shut down once, at
// exit, by the toolkit's global clean-up (CleanUpToolkitGlobals). The count
// of start-ups in force is guarded by its own lock; the record itself is
// used from the user-interface thread, but Startup and Shutdown hold the
// lock throughout, so starts racing from several threads still start once.
#pragma once

#include <memory>
#include <string>

#include "platform/gdiplus/GdiPlus.h"

class GdiPlusRuntime {
public:
    static GdiPlusRuntime& Instance();

    // Starts GDI+ when no token is held; with the flag the background thread
    // is left to the caller through the notification hook. Whether GDI+ runs.
    BOOL Startup(BOOL suppressBackgroundThread);
    // Shuts GDI+ down when a token is held; the count never drops below 0.
    int Shutdown();
    // Start-ups in force: 0 or 1.
    static int GetStartCount();

    GdiPlusRuntime(const GdiPlusRuntime&) = delete;
    GdiPlusRuntime& operator=(const GdiPlusRuntime&) = delete;

private:
    GdiPlusRuntime() = default;

    Gdiplus::GdiplusStartupInput m_input;
    ULONG_PTR m_token = 0;  // 0 while GDI+ is not running
    Gdiplus::GdiplusStartupOutput m_output{};
    ULONG_PTR m_hookToken = 0;
};

// A 32-bit bitmap copied row by row (upright) into 32bppRGB when alpha is
// ignored, else 32bppPARGB; a device bitmap goes through a DIB copy first;
// other depths through GDI+'s own conversion. Null for no bitmap or no bits.
Gdiplus::Bitmap* GdiPlusBitmapFromHBITMAP(HBITMAP bitmap, BOOL ignoreAlpha);
// With the flag the icon's premultiplied 32-bit picture, else (or when that
// fails) GDI+'s own icon conversion. Null for no icon.
Gdiplus::Bitmap* GdiPlusBitmapFromIcon(HICON icon, BOOL useAlpha);
// Four 90-degree corner arcs of at most twice the radii, closed; null for a
// rectangle without area or a radius of 0 or less.
Gdiplus::GraphicsPath* GdiPlusCreateRoundedRectPath(const Gdiplus::RectF& rect, float radiusX, float radiusY);
// Image attributes that scale alpha by the opacity (the identity colour
// matrix with the alpha entry set), for bitmaps.
std::unique_ptr<Gdiplus::ImageAttributes> GdiPlusAlphaAttributes(float opacity);
// A texture over the whole image at the opacity (limited to 0..1).
Gdiplus::TextureBrush* GdiPlusCreateTextureBrush(Gdiplus::Image* image, Gdiplus::WrapMode wrapMode, float opacity);
// A family that does not exist gives the generic sans-serif family.
Gdiplus::Font* GdiPlusCreateFont(LPCSTR familyName, float size, INT style, Gdiplus::Unit unit);
// An 8-bit (UTF-8) text as UTF-16; a length of -1 reads up to the terminator.
std::u16string GdiPlusWideText(LPCSTR text, int length = -1);
