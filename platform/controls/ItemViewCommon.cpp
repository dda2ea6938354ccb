/*
 * Helpers for item views: cutting UTF-8 text to a buffer, measuring and underlining fonts, drawing
 * check images, and reading mouse and scroll positions. Most are independent and keep nothing
 * between calls; the underlined fonts are the exception, cached for the life of the process. The
 * press helper calls back into the view, so its result decides whether the caller may go on using
 * the window.
 */
#include "platform/controls/ItemViewCommon.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/controls/ControlCommon.h"
#include "platform/gdi/UserDraw.h"

namespace marlevo::controls {

// When the cut would fall on a continuation byte (10xxxxxx), it backs up to the character's start.
// With "abé" (4 bytes) and size 4, n starts at 3, lands on the second byte of "é" and drops to 2,
// giving "ab".
void CopyText(const std::string& text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    size_t n = std::min(text.size(), size_t(size - 1));
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u)
        --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// Counts up to three trailing continuation bytes and compares them with what the lead byte calls
// for. A lone 0xC3 needs one and has none, so the answer is false; empty text counts as whole.
bool EndsOnCharacter(const std::string& text)
{
    size_t k = text.size();
    int trailing = 0;
    while (k > 0 && (static_cast<unsigned char>(text[k - 1]) & 0xC0u) == 0x80u && trailing < 3) {
        --k;
        ++trailing;
    }
    if (k == 0)
        return trailing == 0;
    const auto lead = static_cast<unsigned char>(text[k - 1]);
    const int needed = lead >= 0xF0u ? 3 : lead >= 0xE0u ? 2 : lead >= 0xC0u ? 1 : 0;
    return trailing >= needed;
}

SIZE ImageListSize(HIMAGELIST list)
{
    int cx = 0, cy = 0;
    if (list && ImageList_GetIconSize(list, &cx, &cy))
        return SIZE{cx, cy};
    return SIZE{0, 0};
}

// Image 0 stays entirely in the key colour and so comes out transparent. The caller owns the
// returned list.
HIMAGELIST MakeCheckImages(HWND window)
{
    const int size = ScaleForWindow(window, 16);
    const int box = ScaleForWindow(window, 13);
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 3, 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    const COLORREF key = RGB(255, 0, 255);
    for (int k = 0; k < 3; ++k) {
        // Made from the screen DC, because a fresh memory DC would give a monochrome bitmap.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
        HGDIOBJ old = SelectObject(dc, bitmap);
        FillSolid(dc, RECT{0, 0, size, size}, key);
        if (k > 0) {
            const int at = (size - box) / 2;
            RECT area{at, at, at + box, at + box};
            DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONCHECK | (k == 2 ? DFCS_CHECKED : 0));
        }
        // The bitmap has to leave the DC before the image list can read it.
        SelectObject(dc, old);
        ImageList_AddMasked(list, bitmap, key);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return list;
}

COLORREF ColourOr(COLORREF chosen, int systemColour)
{
    return chosen == CLR_DEFAULT || chosen == CLR_NONE ? GetSysColor(systemColour) : chosen;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

POINT PointOfLParam(LPARAM lParam)
{
    // The casts keep the sign: 0xFFFF becomes -1, a point left of or above the client area.
    return POINT{short(LOWORD(lParam)), short(HIWORD(lParam))};
}

// Right and bottom edges are exclusive: in a client 100 wide, x = 99 is inside and x = 100 is
// outside. Past a corner, two flags combine.
UINT OutsideFlags(HWND window, POINT point, UINT above, UINT below, UINT toLeft, UINT toRight)
{
    RECT client{};
    GetClientRect(window, &client);
    UINT flags = 0;
    if (point.y < 0)
        flags |= above;
    if (point.y >= client.bottom)
        flags |= below;
    if (point.x < 0)
        flags |= toLeft;
    if (point.x >= client.right)
        flags |= toRight;
    return flags;
}

int FontHeightOf(HWND window, HFONT font)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, ControlFont(window, font));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return int(metrics.tmHeight);
}

int TextWidthOf(HWND window, HFONT font, const std::string& text)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, ControlFont(window, font));
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text.data(), int(std::min<size_t>(text.size(), 1 << 20)), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return int(size.cx);
}

HFONT UnderlinedFont(HFONT base)
{
    // One per face description, kept: a handle may be freed and given to another font.
    static std::map<std::string, HFONT>* made = new std::map<std::string, HFONT>;
    LOGFONTA logFont{};
    GetObjectA(base, sizeof logFont, &logFont);
    logFont.lfUnderline = TRUE;
    // The raw bytes are the key, so equal descriptions share one font whatever handle they came
    // from. The map owns it; callers must not delete it. A failed creation leaves null and is
    // tried again next time.
    HFONT& font = (*made)[std::string(reinterpret_cast<const char*>(&logFont), sizeof logFont)];
    if (!font)
        font = CreateFontIndirectA(&logFont);
    return font;
}

void TrackPointer(HWND window, bool hover)
{
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | (hover ? TME_HOVER : 0u), window, HOVER_DEFAULT};
    TrackMouseEvent(&track);
}

// The message carries only 16 bits, so position 70000 would arrive as 4464; the bar's own track
// position has the full range.
int ThumbPosition(HWND window, int bar, WPARAM wParam, bool ownBar)
{
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    if (ownBar && LOWORD(wParam) == SB_THUMBTRACK && GetScrollInfo(window, bar, &info))
        return info.nTrackPos;
    return HIWORD(wParam);
}

bool PrepareForPress(HWND window, UINT_PTR editTimer, void (*endEdit)(HWND, bool), bool& hadFocus)
{
    // Read first, since ending the edit can move the focus.
    hadFocus = GetFocus() == window;
    KillTimer(window, editTimer);
    endEdit(window, false);
    // Ending the edit runs outside code that may destroy the window; taking the focus can do so
    // too, hence the second check below.
    if (!IsWindow(window))
        return false;
    if (!hadFocus)
        SetFocus(window);
    return IsWindow(window) != FALSE;
}

bool BeyondDragDistance(POINT from, POINT to)
{
    // Strictly greater: with a system distance of 4, a move of 4 is still a click and 5 is a drag.
    return std::abs(to.x - from.x) > GetSystemMetrics(SM_CXDRAG) || std::abs(to.y - from.y) > GetSystemMetrics(SM_CYDRAG);
}

}  // namespace marlevo::controls
