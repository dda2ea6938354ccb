// Puts 32-bit pixels (B, G, R, A in memory) into X drawables: through a
// shared-memory segment when the server is on this machine and offers the
// extension, else through XPutImage.
//
// Thread contract: used by the presenter thread only (it owns the connection).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace marlevo::x11 {

class ImageUpload {
public:
    // Tries shared memory when `allowShared`; false is no error (plain uploads are used).
    bool Init(Display* display, bool allowShared);
    void Release();
    // The connection is gone: drops the segment without telling the server.
    void Forget();
    bool Shared() const { return m_shared; }

    // Copies `width` x `height` pixels, rows `stride` pixels apart, to (x, y) of the drawable.
    void Put(Drawable target, GC gc, Visual* visual, int depth, const uint32_t* pixels, int stride, int width,
             int height, int x, int y);

private:
    bool EnsureSegment(size_t bytes);
    void DropSegment();

    Display* m_display = nullptr;
    bool m_shared = false;
    int m_segmentId = -1;
    void* m_segmentAddress = nullptr;
    size_t m_segmentBytes = 0;
    unsigned long m_segmentHandle = 0;  // the server's ShmSeg
};

}  // namespace marlevo::x11
