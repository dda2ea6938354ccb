/*
 * Provides the Global memory functions on top of the C heap, with one process-wide table that
 * knows each live block. GlobalAlloc enters a block under its handle and under its data address;
 * the other calls look it up there, and GlobalFree removes both entries. A fixed block's handle is
 * its data address, while a moveable block has a separate token, so its handle survives a
 * reallocation that moves the data. A single mutex guards the table, and callers use the returned
 * data outside it.
 */
#include "platform/base/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/base/Kernel.h"

namespace {

struct Block {
    BYTE* data = nullptr;
    // The size asked for, which may be 0 although one byte was allocated.
    SIZE_T size = 0;
    UINT flags = 0;
    // Counts GlobalLock calls on moveable blocks; it stays 0 for fixed ones.
    UINT locks = 0;
};

// Moveable handles are addresses of these tokens (never of the data).
struct MoveableToken {
    char unused;
};

class GlobalTable {
public:
    static GlobalTable& Instance()
    {
        static GlobalTable table;
        return table;
    }

    // Guards both maps, which must change together: each block has one entry in each.
    std::mutex lock;
    std::unordered_map<HGLOBAL, Block> blocks;    // handle -> block
    std::unordered_map<const void*, HGLOBAL> byAddress;  // data address -> handle

    // The pointer refers into the map and is dead once that entry is erased.
    Block* Find(HGLOBAL handle)  // lock held
    {
        const auto it = blocks.find(handle);
        return it == blocks.end() ? nullptr : &it->second;
    }
};

BYTE* AllocateData(SIZE_T bytes, bool zero)
{
    // A zero-byte block still gets a distinct address.
    void* data = zero ? std::calloc(bytes == 0 ? 1 : bytes, 1) : std::malloc(bytes == 0 ? 1 : bytes);
    return static_cast<BYTE*>(data);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    BYTE* data = AllocateData(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (data == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    GlobalTable& table = GlobalTable::Instance();
    std::lock_guard<std::mutex> guard(table.lock);
    HGLOBAL handle = (flags & GMEM_MOVEABLE) != 0 ? static_cast<HGLOBAL>(new MoveableToken{}) : static_cast<HGLOBAL>(data);
    // Only these two flags are remembered; GMEM_ZEROINIT concerns this one allocation.
    table.blocks[handle] = Block{data, bytes, flags & (GMEM_MOVEABLE | GMEM_SHARE), 0};
    table.byAddress[data] = handle;
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags)
{
    GlobalTable& table = GlobalTable::Instance();
    std::lock_guard<std::mutex> guard(table.lock);
    Block* block = table.Find(memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Returns before the size is looked at: the block keeps its length and its stored flags.
    if ((flags & GMEM_MODIFY) != 0) return memory;  // only attributes would change
    const bool moveable = (block->flags & GMEM_MOVEABLE) != 0;
    if (!moveable && block->locks > 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // On failure realloc leaves the old data valid, and the table has not been touched yet, so the
    // caller still owns the block. On success the data may have moved, so an address from an
    // earlier GlobalLock must be fetched again.
    auto* data = static_cast<BYTE*>(std::realloc(block->data, bytes == 0 ? 1 : bytes));
    if (data == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // block->size is still the old size here. Growing from 16 to 24 bytes clears bytes 16 to 23
    // and keeps the rest.
    if ((flags & GMEM_ZEROINIT) != 0 && bytes > block->size) std::memset(data + block->size, 0, bytes - block->size);
    table.byAddress.erase(block->data);
    // Copied out first, because erasing the entry below destroys what block points to. The lock
    // count carries over to the resized block.
    Block updated{data, bytes, block->flags, block->locks};
    // A fixed block's handle changes with its address, so callers must go on with the returned
    // handle.
    HGLOBAL handle = moveable ? memory : static_cast<HGLOBAL>(data);
    table.blocks.erase(memory);
    table.blocks[handle] = updated;
    table.byAddress[data] = handle;
    return handle;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    if (memory == nullptr) return nullptr;
    GlobalTable& table = GlobalTable::Instance();
    std::lock_guard<std::mutex> guard(table.lock);
    Block* block = table.Find(memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        // A non-null result means failure: the handle comes back when it is unknown, null when the
        // block was freed.
        return memory;
    }
    const bool moveable = (block->flags & GMEM_MOVEABLE) != 0;
    table.byAddress.erase(block->data);
    std::free(block->data);
    table.blocks.erase(memory);
    if (moveable) delete static_cast<MoveableToken*>(memory);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL memory)
{
    GlobalTable& table = GlobalTable::Instance();
    std::lock_guard<std::mutex> guard(table.lock);
    Block* block = table.Find(memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A fixed block is not counted; its address equals its handle and needs no matching unlock.
    if ((block->flags & GMEM_MOVEABLE) != 0) ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    GlobalTable& table = GlobalTable::Instance();
    std::lock_guard<std::mutex> guard(table.lock);
    Block* block = table.Find(memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Fixed blocks end here on every call, since their count never rises.
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --block->locks;
    if (block->locks == 0) {
        // FALSE with NO_ERROR reports that the last lock was released. After two locks, the first
        // unlock returns TRUE, the second FALSE with NO_ERROR, and a third FALSE with
        // ERROR_NOT_LOCKED.
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

SIZE_T GlobalSize(HGLOBAL memory)
{
    GlobalTable& table = GlobalTable::Instance();
    std::lock_guard<std::mutex> guard(table.lock);
    Block* block = table.Find(memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Can be 0 for a valid zero-byte block too; the last error is left as it was in that case.
    return block->size;
}

UINT GlobalFlags(HGLOBAL memory)
{
    GlobalTable& table = GlobalTable::Instance();
    std::lock_guard<std::mutex> guard(table.lock);
    Block* block = table.Find(memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0x8000u;  // GMEM_INVALID_HANDLE
    }
    // The low byte holds the lock count modulo 256, so 256 locks read as 0.
    return (block->locks & 0xFFu) | (block->flags & GMEM_SHARE);
}

HGLOBAL GlobalHandle(LPCVOID address)
{
    GlobalTable& table = GlobalTable::Instance();
    std::lock_guard<std::mutex> guard(table.lock);
    // Matches only the start of a block's data; an address inside the block is not found.
    const auto it = table.byAddress.find(address);
    if (it == table.byAddress.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}
