// Streams: ISequentialStream and IStream, and the memory streams the
// system offers (SHCreateMemStream over a copy of bytes,
// CreateStreamOnHGlobal over a global memory block that grows with writes).
// A stream object is used from one thread at a time; clones share the data
// and keep their own position.
#pragma once

#include "platform/base/GlobalMemory.h"
#include "platform/com/Variant.h"

typedef enum tagSTREAM_SEEK { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 } STREAM_SEEK;

#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1
#define STGTY_STREAM 2

typedef struct tagSTATSTG {
    LPOLESTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
} STATSTG;

struct ISequentialStream : public IUnknown {
    STDMETHOD(Read)(void* buffer, ULONG count, ULONG* read) PURE;
    STDMETHOD(Write)(const void* buffer, ULONG count, ULONG* written) PURE;

protected:
    ~ISequentialStream() = default;
};

struct IStream : public ISequentialStream {
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) PURE;
    STDMETHOD(SetSize)(ULARGE_INTEGER newSize) PURE;
    STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) PURE;
    STDMETHOD(Commit)(DWORD flags) PURE;
    STDMETHOD(Revert)() PURE;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) PURE;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) PURE;
    STDMETHOD(Stat)(STATSTG* stat, DWORD flags) PURE;
    STDMETHOD(Clone)(IStream** clone) PURE;

protected:
    ~IStream() = default;
};
typedef IStream* LPSTREAM;

extern const IID IID_ISequentialStream;
extern const IID IID_IStream;
MARLEVO_INTERFACE_ID(IUnknown, IID_IUnknown)
MARLEVO_INTERFACE_ID(ISequentialStream, IID_ISequentialStream)
MARLEVO_INTERFACE_ID(IStream, IID_IStream)

// A stream over a copy of the bytes (null when out of memory).
IStream* SHCreateMemStream(const BYTE* init, UINT size);
// A stream over the block (a new one when null); its size starts as the
// block's. deleteOnRelease: the last release frees the block.
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, LPSTREAM* stream);
// The block under a stream made by CreateStreamOnHGlobal.
HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* memory);
