/*
 * Copies pixel rows into an X image and sends it to a drawable. Put prefers one shared-memory
 * segment, kept between calls and replaced when a larger picture arrives, and falls back to a heap
 * copy sent through the connection. Init must come before Put; a failure to create or attach the
 * segment turns sharing off until the next Init.
 */
#include "platform/x11/ImageUpload.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>

namespace marlevo::x11 {
namespace {

constexpr size_t kMaxSegmentBytes = size_t(64) << 20;  // larger pictures go through plain requests

// An X error handler receives no user pointer, so the result of the attach travels through this
// global.
bool g_attachFailed = false;

int NoteAttachError(Display*, XErrorEvent*)
{
    g_attachFailed = true;
    return 0;
}

}  // namespace

// Release detaches an old segment through the old display, which must still be open; after a lost
// connection Forget has to come first. A true result shows that the extension exists, while the
// attach itself is first tried in EnsureSegment.
bool ImageUpload::Init(Display* display, bool allowShared)
{
    Release();
    m_display = display;
    m_shared = allowShared && XShmQueryExtension(display);
    return m_shared;
}

void ImageUpload::Release()
{
    // Must precede clearing m_display, which DropSegment needs to detach the server's side.
    DropSegment();
    m_shared = false;
    m_display = nullptr;
}

void ImageUpload::Forget()
{
    // Cleared first, so that DropSegment unmaps the memory here and sends nothing.
    m_display = nullptr;
    DropSegment();
    m_shared = false;
}

void ImageUpload::DropSegment()
{
    if (m_segmentAddress) {
        XShmSegmentInfo info{};
        info.shmseg = m_segmentHandle;
        info.shmid = m_segmentId;
        info.shmaddr = static_cast<char*>(m_segmentAddress);
        if (m_display) {
            XShmDetach(m_display, &info);
            XSync(m_display, False);
        }
        shmdt(m_segmentAddress);
    }
    m_segmentAddress = nullptr;
    m_segmentId = -1;
    m_segmentBytes = 0;
    m_segmentHandle = 0;
}

// A segment of at least `bytes`, attached to the server; false (and shared
// memory given up) when the server cannot attach it, as for a remote server.
bool ImageUpload::EnsureSegment(size_t bytes)
{
    if (m_segmentAddress && m_segmentBytes >= bytes)
        return true;
    DropSegment();
    // m_shared stays set: an oversized picture goes the plain way while later, smaller ones can
    // still share. 4096 x 4096 pixels are exactly 64 MiB and still fit.
    if (bytes > kMaxSegmentBytes)
        return false;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        m_shared = false;
        return false;
    }
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        m_shared = false;
        return false;
    }
    XShmSegmentInfo info{};
    info.shmid = id;
    info.shmaddr = static_cast<char*>(address);
    info.readOnly = True;
    // Brings in errors from earlier requests while the previous handler is still installed, so
    // they are not mistaken for a failed attach.
    XSync(m_display, False);
    g_attachFailed = false;
    auto previous = XSetErrorHandler(NoteAttachError);
    const Status attached = XShmAttach(m_display, &info);
    // XShmAttach merely queues the request. Its error arrives with this round trip, which must
    // happen before the handler is put back.
    XSync(m_display, False);
    XSetErrorHandler(previous);
    shmctl(id, IPC_RMID, nullptr);  // freed once both sides detach
    if (!attached || g_attachFailed) {
        shmdt(address);
        m_shared = false;
        return false;
    }
    m_segmentId = id;
    m_segmentAddress = address;
    m_segmentBytes = bytes;
    m_segmentHandle = info.shmseg;
    return true;
}

void ImageUpload::Put(Drawable target, GC gc, Visual* visual, int depth, const uint32_t* pixels, int stride, int width,
                      int height, int x, int y)
{
    if (width <= 0 || height <= 0)
        return;
    const size_t rowBytes = size_t(width) * 4;
    const size_t bytes = rowBytes * size_t(height);
    if (m_shared && EnsureSegment(bytes)) {
        XShmSegmentInfo info{};
        info.shmseg = m_segmentHandle;
        info.shmid = m_segmentId;
        info.shmaddr = static_cast<char*>(m_segmentAddress);
        // The image keeps a pointer to `info`, which XShmPutImage reads, so `info` has to live
        // until the put is done.
        XImage* image = XShmCreateImage(m_display, visual, unsigned(depth), ZPixmap, info.shmaddr, &info,
                                        unsigned(width), unsigned(height));
        if (image) {
            // The stride counts pixels and bytes_per_line counts bytes: with a stride of 4, row 2
            // starts at pixel 8 of the source.
            for (int row = 0; row < height; ++row)
                std::memcpy(info.shmaddr + size_t(row) * size_t(image->bytes_per_line), pixels + size_t(row) * stride,
                            rowBytes);
            XShmPutImage(m_display, target, gc, image, 0, 0, x, y, unsigned(width), unsigned(height), False);
            // The segment is reused at once: the server must have read it first.
            XSync(m_display, False);
            // The data is the segment, kept for the next Put, so it must not reach XDestroyImage.
            image->data = nullptr;
            XDestroyImage(image);
            return;
        }
    }
    // Taken from malloc because XDestroyImage releases the data with free.
    char* copy = static_cast<char*>(std::malloc(bytes));
    if (!copy)
        return;
    for (int row = 0; row < height; ++row)
        std::memcpy(copy + size_t(row) * rowBytes, pixels + size_t(row) * stride, rowBytes);
    XImage* image = XCreateImage(m_display, visual, unsigned(depth), ZPixmap, 0, copy, unsigned(width),
                                 unsigned(height), 32, int(rowBytes));
    if (!image) {
        std::free(copy);
        return;
    }
    XPutImage(m_display, target, gc, image, 0, 0, x, y, unsigned(width), unsigned(height));
    XDestroyImage(image);  // frees `copy`
}

}  // namespace marlevo::x11
