// DrawState: an icon, bitmap, text or caller-drawn image, as it is or in the
// disabled (embossed) and mono looks. The looks are built from a white canvas
// the image is drawn on: every pixel that is not white is foreground.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/IconInternal.h"

namespace {

constexpr UINT kTypeMask = 0x000F;
constexpr COLORREF kWhite = RGB(255, 255, 255);

bool ImageSize(HDC hdc, UINT type, LPARAM lData, WPARAM wData, int& cx, int& cy)
{
    if (cx && cy)
        return true;
    SIZE size{0, 0};
    switch (type) {
    case DST_ICON:
        if (!marlevo::gdi::IconSize(reinterpret_cast<HICON>(lData), size))
            return false;
        break;
    case DST_BITMAP: {
        BITMAP bm{};
        if (!GetObjectA(reinterpret_cast<HBITMAP>(lData), sizeof bm, &bm))
            return false;
        size = SIZE{bm.bmWidth, bm.bmHeight};
        break;
    }
    case DST_TEXT:
    case DST_PREFIXTEXT: {
        const auto* text = reinterpret_cast<LPCSTR>(lData);
        RECT r{0, 0, 0, 0};
        DrawTextA(hdc, text, wData ? int(wData) : -1, &r,
                  DT_CALCRECT | DT_SINGLELINE | (type == DST_TEXT ? DT_NOPREFIX : 0));
        size = SIZE{r.right, r.bottom};
        break;
    }
    default: return false;  // a caller-drawn image needs its size
    }
    if (!cx)
        cx = size.cx;
    if (!cy)
        cy = size.cy;
    return true;
}

// Draws the image with its top-left corner at (x, y) of hdc.
BOOL DrawImage(HDC hdc, UINT type, DRAWSTATEPROC callback, LPARAM lData, WPARAM wData, int x, int y, int cx,
               int cy, UINT flags)
{
    switch (type) {
    case DST_ICON: return DrawIconEx(hdc, x, y, reinterpret_cast<HICON>(lData), cx, cy, 0, nullptr, DI_NORMAL);
    case DST_BITMAP: {
        HDC source = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(source, reinterpret_cast<HBITMAP>(lData));
        const BOOL ok = old ? BitBlt(hdc, x, y, cx, cy, source, 0, 0, SRCCOPY) : FALSE;
        if (old)
            SelectObject(source, old);
        DeleteDC(source);
        return ok;
    }
    case DST_TEXT:
    case DST_PREFIXTEXT: {
        RECT r{x, y, x + cx, y + cy};
        UINT format = DT_SINGLELINE | DT_NOCLIP | ((flags & DSS_RIGHT) ? DT_RIGHT : DT_LEFT);
        if (type == DST_TEXT)
            format |= DT_NOPREFIX;
        if (flags & DSS_HIDEPREFIX)
            format |= DT_HIDEPREFIX;
        if (flags & DSS_PREFIXONLY)
            format |= DT_PREFIXONLY;
        const int mode = SetBkMode(hdc, TRANSPARENT);
        DrawTextA(hdc, reinterpret_cast<LPCSTR>(lData), wData ? int(wData) : -1, &r, format);
        SetBkMode(hdc, mode);
        return TRUE;
    }
    case DST_COMPLEX: {
        if (!callback)
            return FALSE;
        POINT old{};
        OffsetViewportOrgEx(hdc, x, y, &old);
        const BOOL ok = callback(hdc, lData, wData, cx, cy);
        SetViewportOrgEx(hdc, old.x, old.y, nullptr);
        return ok;
    }
    default: return FALSE;
    }
}

// Paints brush through the foreground of a mask (0 bits) at (x, y).
void FillForeground(HDC hdc, HDC maskDc, int x, int y, int cx, int cy, HBRUSH brush)
{
    const int saved = SaveDC(hdc);
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, kWhite);
    SelectObject(hdc, brush);
    BitBlt(hdc, x, y, cx, cy, maskDc, 0, 0, 0x00B8074A);  // where the mask is 0: the brush
    RestoreDC(hdc, saved);
}

}  // namespace

BOOL DrawStateA(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC qfnCallBack, LPARAM lData, WPARAM wData, int x, int y,
                int cx, int cy, UINT uFlags)
{
    const UINT type = uFlags & kTypeMask;
    if (!hdc || (uFlags & DSS_UNION) || !ImageSize(hdc, type, lData, wData, cx, cy) || cx <= 0 || cy <= 0)
        return FALSE;
    if (!(uFlags & (DSS_DISABLED | DSS_MONO)))
        return DrawImage(hdc, type, qfnCallBack, lData, wData, x, y, cx, cy, uFlags);

    // The image on white, in black where it is text, then reduced to a mask.
    HDC canvas = CreateCompatibleDC(hdc);
    HBITMAP canvasBitmap = CreateBitmap(cx, cy, 1, 32, nullptr);
    HGDIOBJ oldCanvas = SelectObject(canvas, canvasBitmap);
    SelectObject(canvas, GetCurrentObject(hdc, OBJ_FONT));
    PatBlt(canvas, 0, 0, cx, cy, WHITENESS);
    SetTextColor(canvas, RGB(0, 0, 0));
    BOOL ok = DrawImage(canvas, type, qfnCallBack, lData, wData, 0, 0, cx, cy, uFlags);

    HDC maskDc = CreateCompatibleDC(hdc);
    HBITMAP mask = CreateBitmap(cx, cy, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    SetBkColor(canvas, kWhite);
    BitBlt(maskDc, 0, 0, cx, cy, canvas, 0, 0, SRCCOPY);
    if (ok) {
        if (uFlags & DSS_DISABLED) {
            FillForeground(hdc, maskDc, x + 1, y + 1, cx, cy, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
            FillForeground(hdc, maskDc, x, y, cx, cy, GetSysColorBrush(COLOR_BTNSHADOW));
        } else {
            HBRUSH brush = hbrFore ? hbrFore : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
            FillForeground(hdc, maskDc, x, y, cx, cy, brush);
        }
    }
    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDc);
    SelectObject(canvas, oldCanvas);
    DeleteObject(canvasBitmap);
    DeleteDC(canvas);
    return ok;
}
