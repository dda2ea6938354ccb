/*
 * Keeps the contents of a memory file in a global memory block. The block stays locked while the
 * file uses it, so that the base class can work through a plain pointer, and Alloc, Realloc and
 * Free keep handle and lock in step. Detach and SetHandle pass a whole block out of or into the
 * file.
 */
#include "platform/mfc/CSharedFile.h"

IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CSharedFile::CSharedFile(UINT allocFlags, UINT growBytes) : CMemFile(growBytes), m_nAllocFlags(allocFlags) {}

// Virtual calls still reach this class's Free while this destructor runs; in the base destructor
// they no longer would.
CSharedFile::~CSharedFile() { FreeBuffer(); }

BYTE* CSharedFile::Alloc(SIZE_T bytes)
{
    m_hGlobalMemory = GlobalAlloc(m_nAllocFlags, bytes);
    if (m_hGlobalMemory == nullptr) return nullptr;
    return static_cast<BYTE*>(GlobalLock(m_hGlobalMemory));
}

BYTE* CSharedFile::Realloc(BYTE* block, SIZE_T bytes)
{
    (void)block;
    // A locked movable block cannot be moved, so the lock is dropped before growing and taken
    // again on either outcome.
    GlobalUnlock(m_hGlobalMemory);
    HGLOBAL grown = GlobalReAlloc(m_hGlobalMemory, bytes, GMEM_MOVEABLE);
    if (grown == nullptr) {
        GlobalLock(m_hGlobalMemory);  // the old block stays the file's
        return nullptr;
    }
    m_hGlobalMemory = grown;
    return static_cast<BYTE*>(GlobalLock(m_hGlobalMemory));
}

void CSharedFile::Free(BYTE* block)
{
    (void)block;
    if (m_hGlobalMemory == nullptr) return;
    GlobalUnlock(m_hGlobalMemory);
    GlobalFree(m_hGlobalMemory);
    m_hGlobalMemory = nullptr;
}

HGLOBAL CSharedFile::Detach()
{
    HGLOBAL memory = m_hGlobalMemory;
    if (memory == nullptr) return nullptr;
    GlobalUnlock(memory);
    // The block may be larger than the text written. If trimming fails, it is handed out at its
    // old size.
    if (GlobalSize(memory) != m_fileSize) {
        HGLOBAL trimmed = GlobalReAlloc(memory, m_fileSize, GMEM_MOVEABLE);
        if (trimmed != nullptr) memory = trimmed;
    }
    m_hGlobalMemory = nullptr;
    m_lpBuffer = nullptr;
    m_bufferSize = m_fileSize = m_position = 0;
    m_autoDelete = true;
    return memory;
}

void CSharedFile::SetHandle(HGLOBAL memory, BOOL allowGrow)
{
    FreeBuffer();
    if (memory == nullptr) return;
    BYTE* data = static_cast<BYTE*>(GlobalLock(memory));
    // The handle has not been stored yet, so on this path it still belongs to the caller.
    if (data == nullptr) AfxThrowInvalidArgException();
    m_hGlobalMemory = memory;
    m_lpBuffer = data;
    m_bufferSize = m_fileSize = GlobalSize(memory);
    m_position = 0;
    m_autoDelete = true;
    if (!allowGrow) m_nGrowBytes = 0;
}
