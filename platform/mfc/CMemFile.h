// A file in memory: the same reads, writes and seeks as CFile over a buffer
// that grows in steps of the grow size. A caller's buffer can be attached;
// with a grow size of 0 it is fixed, and writing past its end throws
// CMemoryException*. Not synchronised: one thread at a time.
#pragma once

#include "platform/mfc/CFile.h"

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    // Takes the caller's buffer as the file's contents (its whole size is the
    // length when growBytes is 0, else the length starts at 0). The buffer
    // stays the caller's: Detach hands it back.
    void Attach(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    // Hands out the buffer (the caller owns it if the file allocated it) and
    // leaves the file empty.
    BYTE* Detach();

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_fileSize; }
    void SetLength(ULONGLONG newLength) override;
    void Flush() override {}
    void Close() override;
    void Abort() override;

protected:
    // The storage the file grows in; CSharedFile puts it in global memory.
    virtual BYTE* Alloc(SIZE_T bytes);
    virtual BYTE* Realloc(BYTE* block, SIZE_T bytes);
    virtual void Free(BYTE* block);
    // Makes room for at least newSize bytes, in steps of the grow size.
    virtual void GrowFile(SIZE_T newSize);
    void FreeBuffer();

    SIZE_T m_nGrowBytes = 0;
    SIZE_T m_position = 0;
    SIZE_T m_bufferSize = 0;
    SIZE_T m_fileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    bool m_autoDelete = true;  // the file allocated the buffer and frees it
};
