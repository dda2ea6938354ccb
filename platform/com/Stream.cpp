/*
 * Implements IStream over a global memory block. Each MemoryStream has its own position and
 * reference count, while the block and its logical size sit in a Backing held by shared_ptr, so
 * clones see each other's writes and size changes. Write and SetSize go through Grow, which may
 * replace the block's handle; the other methods therefore take the handle from the Backing each
 * time and lock it only around the copy. The two creation functions differ in where the block
 * comes from and who frees it, and GetHGlobalFromStream hands the current handle back.
 */
#include "platform/com/Stream.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <memory>

const IID IID_ISequentialStream = {0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d}};
const IID IID_IStream = {0x0000000c, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// The data a stream and its clones share: a global block and the stream's
// size (the block may be larger).
struct Backing {
    HGLOBAL memory = nullptr;
    // Bytes from here to the end of the block are spare capacity, which Read does not return.
    SIZE_T size = 0;
    bool deleteOnRelease = false;
    // Runs when the last stream sharing this data goes; without deleteOnRelease the block stays
    // with whoever supplied it.
    ~Backing()
    {
        if (deleteOnRelease && memory != nullptr) GlobalFree(memory);
    }
};

class MemoryStream final : public IStream {
public:
    explicit MemoryStream(std::shared_ptr<Backing> backing) : m_backing(std::move(backing)) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is kept in a local because the member no longer exists after the delete.
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

    STDMETHODIMP Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (buffer == nullptr && count > 0) return STG_E_INVALIDPOINTER;
        // Seek may leave the position beyond the end, where a plain subtraction would wrap to a
        // huge count. With size 10 and position 8, a read of 5 takes 2 bytes and returns S_FALSE.
        const SIZE_T available = m_position < m_backing->size ? m_backing->size - m_position : 0;
        const ULONG take = available < count ? static_cast<ULONG>(available) : count;
        if (take > 0) {
            const auto* data = static_cast<const BYTE*>(GlobalLock(m_backing->memory));
            std::memcpy(buffer, data + m_position, take);
            GlobalUnlock(m_backing->memory);
        }
        m_position += take;
        if (read != nullptr) *read = take;
        return take == count ? S_OK : S_FALSE;
    }

    STDMETHODIMP Write(const void* buffer, ULONG count, ULONG* written) override
    {
        // Cleared first so that every failure below reports nothing written.
        if (written != nullptr) *written = 0;
        if (buffer == nullptr && count > 0) return STG_E_INVALIDPOINTER;
        if (count == 0) return S_OK;
        const SIZE_T end = m_position + count;
        // The unsigned sum wraps when it exceeds SIZE_T, which shows as an end before the start.
        if (end < m_position) return STG_E_MEDIUMFULL;
        // Growing comes before the lock because reallocation can move the data and would leave a
        // locked pointer stale.
        if (!Grow(end)) return STG_E_MEDIUMFULL;
        auto* data = static_cast<BYTE*>(GlobalLock(m_backing->memory));
        std::memcpy(data + m_position, buffer, count);
        GlobalUnlock(m_backing->memory);
        m_position = end;
        // Overwriting bytes inside the stream leaves its size alone; only a write past the end
        // extends it.
        if (end > m_backing->size) m_backing->size = end;
        if (written != nullptr) *written = count;
        return S_OK;
    }

    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        LONGLONG base = 0;
        if (origin == STREAM_SEEK_CUR) base = static_cast<LONGLONG>(m_position);
        else if (origin == STREAM_SEEK_END) base = static_cast<LONGLONG>(m_backing->size);
        else if (origin != STREAM_SEEK_SET) return STG_E_INVALIDFUNCTION;
        const LONGLONG target = base + move.QuadPart;
        // Only a target before the start is refused, and the position then stays as it was. With
        // size 10, moving -3 from the end gives 7.
        if (target < 0) return STG_E_SEEKERROR;
        m_position = static_cast<SIZE_T>(target);
        if (newPosition != nullptr) newPosition->QuadPart = m_position;
        return S_OK;
    }

    STDMETHODIMP SetSize(ULARGE_INTEGER newSize) override
    {
        if (newSize.QuadPart > std::numeric_limits<UINT>::max()) return STG_E_MEDIUMFULL;
        const auto size = static_cast<SIZE_T>(newSize.QuadPart);
        // Shrinking keeps the block as it is and lowers only the logical size; the position is not
        // adjusted, so it can end up past the end.
        if (!Grow(size)) return STG_E_MEDIUMFULL;
        m_backing->size = size;
        return S_OK;
    }

    STDMETHODIMP CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override
    {
        if (target == nullptr) return STG_E_INVALIDPOINTER;
        const SIZE_T available = m_position < m_backing->size ? m_backing->size - m_position : 0;
        // A count larger than what remains copies just the rest of the stream.
        const SIZE_T take = count.QuadPart < available ? static_cast<SIZE_T>(count.QuadPart) : available;
        ULONG done = 0;
        HRESULT hr = S_OK;
        if (take > 0) {
            const auto* data = static_cast<const BYTE*>(GlobalLock(m_backing->memory));
            hr = target->Write(data + m_position, static_cast<ULONG>(take), &done);
            GlobalUnlock(m_backing->memory);
        }
        m_position += take;
        if (read != nullptr) read->QuadPart = take;
        if (written != nullptr) written->QuadPart = done;
        return hr;
    }

    // Writes land in the block at once, so there is nothing to commit, and Revert reports success
    // without undoing anything.
    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP Revert() override { return S_OK; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

    STDMETHODIMP Stat(STATSTG* stat, DWORD) override
    {
        if (stat == nullptr) return STG_E_INVALIDPOINTER;
        // Leaves the name null whatever the flags ask for, so the caller has no string to free.
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_backing->size;
        return S_OK;
    }

    STDMETHODIMP Clone(IStream** clone) override
    {
        if (clone == nullptr) return STG_E_INVALIDPOINTER;
        // The new object starts with one reference, which belongs to the caller.
        auto* copy = new MemoryStream(m_backing);
        copy->m_position = m_position;
        *clone = copy;
        return S_OK;
    }

    // Grow can store a different handle, so one fetched earlier must be fetched again after the
    // stream has grown.
    HGLOBAL Memory() const { return m_backing->memory; }

private:
    ~MemoryStream() = default;

    bool Grow(SIZE_T size)
    {
        // A block already large enough is kept. Otherwise a request for 100 bytes gives 4096, and
        // one for 10000 gives 15000.
        if (size <= GlobalSize(m_backing->memory)) return true;
        // Double as it grows, so that many small writes stay cheap.
        const SIZE_T capacity = size < SIZE_T{4096} ? SIZE_T{4096} : size + size / 2;
        HGLOBAL grown = GlobalReAlloc(m_backing->memory, capacity, GMEM_MOVEABLE);
        // A failed reallocation leaves the old block valid, so the stored handle is replaced only
        // after this check.
        if (grown == nullptr) return false;
        m_backing->memory = grown;
        return true;
    }

    std::atomic<ULONG> m_references{1};
    std::shared_ptr<Backing> m_backing;
    SIZE_T m_position = 0;
};

}  // namespace

IStream* SHCreateMemStream(const BYTE* init, UINT size)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) return nullptr;
    if (init != nullptr && size > 0) {
        std::memcpy(GlobalLock(memory), init, size);
        GlobalUnlock(memory);
    }
    auto backing = std::make_shared<Backing>();
    backing->memory = memory;
    // Without initial bytes the stream starts empty, and the allocated size serves only as
    // capacity.
    backing->size = init != nullptr ? size : 0;
    backing->deleteOnRelease = true;
    return new MemoryStream(std::move(backing));
}

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, LPSTREAM* stream)
{
    if (stream == nullptr) return E_INVALIDARG;
    *stream = nullptr;
    auto backing = std::make_shared<Backing>();
    if (memory == nullptr) {
        memory = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (memory == nullptr) return E_OUTOFMEMORY;
        backing->size = 0;
    } else {
        // Locking serves as a test of the handle, and is undone at once.
        if (GlobalLock(memory) == nullptr) return E_INVALIDARG;
        GlobalUnlock(memory);
        backing->size = GlobalSize(memory);
    }
    backing->memory = memory;
    // This also applies to a block allocated here: with FALSE the caller must fetch the handle
    // through GetHGlobalFromStream and free it.
    backing->deleteOnRelease = deleteOnRelease != FALSE;
    *stream = new MemoryStream(std::move(backing));
    return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* memory)
{
    if (stream == nullptr || memory == nullptr) return E_INVALIDARG;
    // Accepts streams from either creation function and refuses other IStream implementations,
    // whose storage is unknown here. The handle is not duplicated, so a block the stream frees on
    // release must not be freed by the caller.
    auto* ours = dynamic_cast<MemoryStream*>(stream);
    if (ours == nullptr) return E_INVALIDARG;
    *memory = ours->Memory();
    return S_OK;
}
