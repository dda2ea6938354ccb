/*
 * Implements the CFile operations over a heap block or a buffer lent by the caller. Write and
 * SetLength call GrowFile before touching memory, because it may replace m_lpBuffer. m_fileSize
 * never exceeds m_bufferSize, but m_position may lie beyond both after a Seek. m_autoDelete
 * records whether FreeBuffer must release the block.
 */
#include "platform/mfc/CMemFile.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/base/Kernel.h"

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes) { Attach(buffer, bufferSize, growBytes); }

// Virtual calls made here reach this class's Free, so a subclass with other storage must call
// FreeBuffer in its own destructor.
CMemFile::~CMemFile() { FreeBuffer(); }

void CMemFile::FreeBuffer()
{
    if (m_lpBuffer != nullptr && m_autoDelete) Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_bufferSize = m_fileSize = m_position = 0;
}

void CMemFile::Attach(BYTE* buffer, UINT bufferSize, UINT growBytes)
{
    FreeBuffer();
    m_lpBuffer = buffer;
    m_bufferSize = buffer != nullptr ? bufferSize : 0;
    m_nGrowBytes = growBytes;
    m_fileSize = growBytes == 0 ? m_bufferSize : 0;
    m_position = 0;
    m_autoDelete = false;
}

BYTE* CMemFile::Detach()
{
    // The length is reset too, so read it before detaching. The grow size stays: after a fixed
    // buffer is detached, writes still throw until the next Attach.
    BYTE* buffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_bufferSize = m_fileSize = m_position = 0;
    m_autoDelete = true;
    return buffer;
}

BYTE* CMemFile::Alloc(SIZE_T bytes) { return static_cast<BYTE*>(std::malloc(bytes)); }
BYTE* CMemFile::Realloc(BYTE* block, SIZE_T bytes) { return static_cast<BYTE*>(std::realloc(block, bytes)); }
void CMemFile::Free(BYTE* block) { std::free(block); }

void CMemFile::GrowFile(SIZE_T newSize)
{
    if (newSize <= m_bufferSize) return;
    if (m_nGrowBytes == 0) AfxThrowMemoryException();  // a fixed caller buffer
    SIZE_T size = m_bufferSize;
    // Capacity rises in whole steps: from 0 with a step of 1024, a need of 1500 bytes gives 2048.
    while (size < newSize) {
        if (size > std::numeric_limits<SIZE_T>::max() - m_nGrowBytes) AfxThrowMemoryException();
        size += m_nGrowBytes;
    }
    BYTE* grown = nullptr;
    if (m_lpBuffer == nullptr) {
        grown = Alloc(size);
    } else if (m_autoDelete) {
        grown = Realloc(m_lpBuffer, size);
    } else {
        // A caller's buffer that may grow is copied into memory of our own.
        grown = Alloc(size);
        if (grown != nullptr) std::memcpy(grown, m_lpBuffer, m_fileSize);
    }
    // The members are still unchanged here, so after a failed allocation the old block and its
    // contents remain usable.
    if (grown == nullptr) AfxThrowMemoryException();
    m_lpBuffer = grown;
    m_bufferSize = size;
    m_autoDelete = true;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (count == 0 || m_position >= m_fileSize) return 0;
    if (buffer == nullptr) AfxThrowInvalidArgException();
    const SIZE_T available = m_fileSize - m_position;
    const UINT take = available < count ? static_cast<UINT>(available) : count;
    std::memcpy(buffer, m_lpBuffer + m_position, take);
    m_position += take;
    return take;
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0) return;
    if (buffer == nullptr) AfxThrowInvalidArgException();
    const SIZE_T end = m_position + count;
    GrowFile(end);
    // Fills the gap left by seeking past the end. With length 10 and position 20, writing 5 bytes
    // zeroes bytes 10 to 19 and makes the length 25.
    if (m_position > m_fileSize) std::memset(m_lpBuffer + m_fileSize, 0, m_position - m_fileSize);
    std::memcpy(m_lpBuffer + m_position, buffer, count);
    m_position = end;
    if (end > m_fileSize) m_fileSize = end;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = 0;
    if (from == current) base = static_cast<LONGLONG>(m_position);
    if (from == end) base = static_cast<LONGLONG>(m_fileSize);
    const LONGLONG target = base + offset;
    if (target < 0) AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(ERROR_NEGATIVE_SEEK), m_strFileName);
    m_position = static_cast<SIZE_T>(target);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    if (newLength > std::numeric_limits<UINT>::max()) AfxThrowMemoryException();
    const auto length = static_cast<SIZE_T>(newLength);
    GrowFile(length);
    // Shrinking leaves old bytes in the block, so growing again has to clear them.
    if (length > m_fileSize) std::memset(m_lpBuffer + m_fileSize, 0, length - m_fileSize);
    m_fileSize = length;
    if (m_position > length) m_position = length;
}

void CMemFile::Close() { FreeBuffer(); }

void CMemFile::Abort() { FreeBuffer(); }
