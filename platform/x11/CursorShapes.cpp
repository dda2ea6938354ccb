/*
 * Turns a cursor handle into an X cursor by two routes. Get answers from the cache first, then
 * tries the handle against the table of standard cursors, and as a last resort reads the handle's
 * bitmaps into premultiplied ARGB and hands them to Xcursor. The cache and the table of standard
 * handles are filled on demand. The cached cursors belong to the display they were made on, so
 * Release, Reset or Forget has to run before a different display is used.
 */
#include "platform/x11/CursorShapes.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>

#include <windows.h>

#include "platform/base/VirtualModules.h"

namespace marlevo::x11 {
namespace {

// Bounds the X cursors kept on the server. Reaching it empties the whole cache, since no order of
// use is recorded.
constexpr size_t kMaxCachedCursors = 64;
// Checked before any pixel buffer is sized, so one plane takes at most 256 x 256 x 4 bytes, and
// twice that for a two-high mask.
constexpr int kMaxCursorSide = 256;

struct StandardShape {
    unsigned id;   // the documented resource id (IDC_*)
    unsigned glyph;  // XC_* of the cursor font
};
// Serves two lookups: id to glyph, and the list of ids whose system handles StandardIdOf asks for.
// Two ids may share a glyph, as the wait and arrow-with-hourglass cursors do, but an id must
// appear once because the first match wins.
constexpr StandardShape kStandardShapes[] = {
    {32512, XC_left_ptr},            // arrow
    {32513, XC_xterm},               // I-beam
    {32514, XC_watch},               // wait
    {32515, XC_crosshair},           // cross
    {32516, XC_sb_up_arrow},         // up arrow
    {32642, XC_bottom_right_corner}, // size NW-SE
    {32643, XC_bottom_left_corner},  // size NE-SW
    {32644, XC_sb_h_double_arrow},   // size W-E
    {32645, XC_sb_v_double_arrow},   // size N-S
    {32646, XC_fleur},               // size all
    {32648, XC_X_cursor},            // no
    {32649, XC_hand2},               // hand
    {32650, XC_watch},               // arrow and hourglass
    {32651, XC_question_arrow},      // help
};

// Xcursor expects colour already multiplied by alpha. 0x80FF0000 becomes 0x80800000: (255 * 128 +
// 127) / 255 is 128.
uint32_t Premultiply(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    // Adding 127 rounds to nearest instead of down, and the division happens before the shift. A
    // result never exceeds the alpha, which premultiplied pixels require.
    auto channel = [&](int shift) { return (((argb >> shift) & 0xFF) * a + 127) / 255 << shift; };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

// Reads a bitmap of any depth as 32-bit rows, so masks and colour share one layout. Fewer rows
// than asked for counts as failure, which keeps half-read pictures out.
bool ReadBits(HDC dc, HBITMAP bitmap, int width, int height, std::vector<uint32_t>& bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bits.assign(size_t(width) * size_t(height), 0);
    return GetDIBits(dc, bitmap, 0, UINT(height), bits.data(), &info, DIB_RGB_COLORS) == height;
}

// Colour plus AND mask, or a two-high monochrome mask (AND on top, XOR below),
// to premultiplied ARGB. Pixels the screen would invert show black.
bool Compose(HDC dc, const ICONINFO& icon, CursorPicture& picture)
{
    BITMAP mask{};
    if (!icon.hbmMask || !GetObjectA(icon.hbmMask, sizeof mask, &mask))
        return false;
    const int width = mask.bmWidth;
    // Without a colour bitmap the mask holds both halves, so a 32 x 64 mask describes a 32 x 32
    // cursor.
    const int height = icon.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
    if (width <= 0 || height <= 0 || width > kMaxCursorSide || height > kMaxCursorSide)
        return false;
    std::vector<uint32_t> andBits, colour;
    if (!ReadBits(dc, icon.hbmMask, width, icon.hbmColor ? height : height * 2, andBits))
        return false;
    if (icon.hbmColor && !ReadBits(dc, icon.hbmColor, width, height, colour))
        return false;
    // A 32-bit read of a bitmap without alpha leaves the top byte zero throughout. One non-zero
    // byte is taken as proof of real alpha, and the AND mask is then ignored for the whole
    // picture.
    bool hasAlpha = false;
    for (uint32_t pixel : colour)
        hasAlpha = hasAlpha || (pixel >> 24) != 0;
    picture.width = width;
    picture.height = height;
    picture.argb.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            // A set mask bit reads back as white and a clear one as black. The top byte carries no
            // meaning here and is masked off.
            const bool transparent = (andBits[at] & 0x00FFFFFFu) != 0;
            uint32_t out;
            if (hasAlpha) {
                out = Premultiply(colour[at]);
            } else if (icon.hbmColor) {
                const uint32_t rgb = colour[at] & 0x00FFFFFFu;
                // Where the mask is set, black colour leaves the screen as it is; any other colour
                // would be XORed with the screen, and that is what becomes opaque black.
                out = transparent ? (rgb ? 0xFF000000u : 0u) : (0xFF000000u | rgb);
            } else {
                // The XOR half starts width * height pixels in: for a 32 x 64 mask, pixel (0, 0)
                // has its XOR bit at index 1024. AND/XOR pairs give 0/0 black, 0/1 white, 1/0
                // transparent and 1/1 black.
                const bool xorBit = (andBits[at + size_t(width) * size_t(height)] & 0x00FFFFFFu) != 0;
                out = transparent ? (xorBit ? 0xFF000000u : 0u) : (xorBit ? 0xFFFFFFFFu : 0xFF000000u);
            }
            picture.argb[at] = out;
        }
    // The hot spot must lie inside the image: 40 in a 32-wide cursor becomes 31. The sizes are at
    // least 1 here, so the subtraction cannot wrap.
    picture.hotSpot = POINT{LONG(std::min<DWORD>(icon.xHotspot, DWORD(width - 1))),
                            LONG(std::min<DWORD>(icon.yHotspot, DWORD(height - 1)))};
    return true;
}

}  // namespace

// GetIconInfo hands out copies of the bitmaps that the caller must delete, so both are deleted
// whether or not Compose succeeded.
bool ReadCursorPicture(HCURSOR cursor, CursorPicture& picture)
{
    ICONINFO icon{};
    if (!cursor || !GetIconInfo(cursor, &icon))
        return false;
    HDC dc = CreateCompatibleDC(nullptr);
    const bool read = dc && Compose(dc, icon, picture);
    if (dc)
        DeleteDC(dc);
    if (icon.hbmMask)
        DeleteObject(icon.hbmMask);
    if (icon.hbmColor)
        DeleteObject(icon.hbmColor);
    return read;
}

int FontGlyphOfStandardCursor(unsigned id)
{
    for (const StandardShape& shape : kStandardShapes)
        if (shape.id == id)
            return int(shape.glyph);
    return -1;
}

// The system's standard cursor handles, asked once of the system library by
// name: where no such export exists, every cursor goes by its picture.
unsigned CursorShapes::StandardIdOf(HCURSOR cursor)
{
    if (!m_standardResolved) {
        // Set before the lookup, so a missing module or export is not searched for again on each
        // new cursor; Reset and Forget allow another try.
        m_standardResolved = true;
        using LoadCursorProc = HCURSOR (*)(HINSTANCE, LPCSTR);
        HMODULE user = FindVirtualModule("user32.dll");
        // Through void*: the export's type is known only by its name.
        FARPROC exported = user ? VirtualModuleExport(user, "LoadCursorA") : nullptr;
        auto load = reinterpret_cast<LoadCursorProc>(reinterpret_cast<void*>(exported));
        for (const StandardShape& shape : kStandardShapes)
            if (HCURSOR handle = load ? load(nullptr, MAKEINTRESOURCEA(shape.id)) : nullptr)
                m_standard.emplace(handle, shape.id);
    }
    auto found = m_standard.find(cursor);
    return found != m_standard.end() ? found->second : 0;
}

Cursor CursorShapes::Get(Display* display, HCURSOR cursor)
{
    if (!cursor)
        return None;
    auto found = m_made.find(cursor);
    if (found != m_made.end())
        return found->second;
    Cursor made = None;
    // Zero means not a standard cursor. A non-zero id came from kStandardShapes, so the glyph
    // lookup cannot give -1 here.
    if (const unsigned id = StandardIdOf(cursor))
        made = XCreateFontCursor(display, unsigned(FontGlyphOfStandardCursor(id)));
    CursorPicture picture;
    // Also reached when the font cursor could not be made. Failures are not cached, so the next
    // Get tries again.
    if (!made && ReadCursorPicture(cursor, picture)) {
        XcursorImage* image = XcursorImageCreate(picture.width, picture.height);
        if (image) {
            image->xhot = XcursorDim(picture.hotSpot.x);
            image->yhot = XcursorDim(picture.hotSpot.y);
            std::copy(picture.argb.begin(), picture.argb.end(), image->pixels);
            // The pixels go to the server here, so the client-side image can be destroyed straight
            // away.
            made = XcursorImageLoadCursor(display, image);
            XcursorImageDestroy(image);
        }
    }
    if (!made)
        return None;
    // Emptied before the new cursor is added, or it would be freed with the rest. The server keeps
    // a freed cursor alive while a window still uses it.
    if (m_made.size() >= kMaxCachedCursors)
        Release(display);  // handles come and go; a full cache starts over
    m_made.emplace(cursor, made);
    return made;
}

void CursorShapes::Release(Display* display)
{
    for (auto& [handle, cursor] : m_made)
        XFreeCursor(display, cursor);
    m_made.clear();
}

// Makes no X call, since a closed connection takes its cursors with it.
void CursorShapes::Forget()
{
    m_made.clear();
    m_standard.clear();
    m_standardResolved = false;
}

void CursorShapes::Reset(Display* display)
{
    Release(display);
    m_standard.clear();  // looked up again on the next start: the system's cursors may have changed
    m_standardResolved = false;
}

}  // namespace marlevo::x11
