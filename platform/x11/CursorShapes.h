// X cursors for the layer's cursor handles: the standard shapes as the X
// cursor font's glyphs when the handle is one of the system's standard
// cursors, any other cursor as an ARGB cursor image with its hot spot.
//
// Thread contract: presenter thread only.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/base/Types.h"

namespace marlevo::x11 {

// A cursor handle's picture as premultiplied ARGB, top row first.
struct CursorPicture {
    int width = 0;
    int height = 0;
    POINT hotSpot{0, 0};
    std::vector<uint32_t> argb;
};
bool ReadCursorPicture(HCURSOR cursor, CursorPicture& picture);
// The X cursor-font glyph of a standard cursor resource id (IDC_ARROW...), -1 for others.
int FontGlyphOfStandardCursor(unsigned id);

class CursorShapes {
public:
    // None for a null handle (the parent's cursor shows) or one that cannot be read.
    Cursor Get(Display* display, HCURSOR cursor);
    // Frees the X cursors made so far.
    void Release(Display* display);
    // Also forgets the standard cursor handles (the display stops).
    void Reset(Display* display);
    // The connection is gone: forgets everything without telling the server.
    void Forget();

private:
    unsigned StandardIdOf(HCURSOR cursor);

    std::map<HCURSOR, Cursor> m_made;
    std::map<HCURSOR, unsigned> m_standard;  // the system's standard cursor handles, once resolved
    bool m_standardResolved = false;
};

}  // namespace marlevo::x11
