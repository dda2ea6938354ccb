// A memory file in global memory, so that its contents can be handed over as
// an HGLOBAL (clipboard, OLE data objects) and files can be opened over a
// block received that way. Not synchronised: one thread at a time.
#pragma once

#include "platform/base/GlobalMemory.h"
#include "platform/mfc/CMemFile.h"

class CSharedFile : public CMemFile {
    DECLARE_DYNAMIC(CSharedFile)
public:
    explicit CSharedFile(UINT allocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT growBytes = 4096);
    ~CSharedFile() override;

    // Hands out the block, trimmed to the file's length so that GlobalSize
    // tells a reader exactly how much was written; the file is empty after.
    HGLOBAL Detach();
    // Opens the file over a block: its whole size is the length. With
    // allowGrow the file may outgrow (and then reallocate) the block; the
    // block becomes the file's and is freed with it unless detached.
    void SetHandle(HGLOBAL memory, BOOL allowGrow = TRUE);

protected:
    BYTE* Alloc(SIZE_T bytes) override;
    BYTE* Realloc(BYTE* block, SIZE_T bytes) override;
    void Free(BYTE* block) override;

    UINT m_nAllocFlags;
    HGLOBAL m_hGlobalMemory = nullptr;
};
