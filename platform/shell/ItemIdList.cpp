/*
 * Builds, measures, compares and cuts item lists, which are runs of records that each start with a
 * two-byte size and end at a size of zero. RecordBytes walks and checks a whole list, and most of
 * the calls here rest on its answer before they copy or compare bytes. New lists get their memory
 * from SHAlloc, which goes through the single static ShellMalloc to the COM task allocator, so
 * ILFree, SHFree and CoTaskMemFree are interchangeable.
 */
#include "platform/shell/ItemIdList.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>


const IID IID_IMalloc = {0x00000002, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// Lists longer than this are taken as damaged rather than walked further.
constexpr UINT kMaxListBytes = 0x10000 * 4;
// A record's size includes this field, so the smallest valid record is 2 bytes. The terminator is
// such a field alone, holding 0.
constexpr UINT kSizeField = sizeof(USHORT);

USHORT RecordSize(const BYTE* record)
{
    USHORT size;
    // Copied bytewise because a record may start at an odd address: after one of 5 bytes the next
    // begins at offset 5.
    std::memcpy(&size, record, sizeof size);
    return size;
}

// Bytes before the terminator, or -1 when a record is too short or the list too long.
long RecordBytes(LPCITEMIDLIST list)
{
    const BYTE* at = reinterpret_cast<const BYTE*>(list);
    UINT total = 0;
    while (true) {
        const USHORT size = RecordSize(at + total);
        if (size == 0) return static_cast<long>(total);
        // Tested before total grows, so the walk ends even when no terminator turns up. Sizes 4,
        // 6, 0 give 10; a size of 1 gives -1.
        if (size < kSizeField || total + size > kMaxListBytes) return -1;
        total += size;
    }
}

// Takes the byte count without a terminator and writes its own, so the source need not have one at
// that place. Zero bytes make a valid empty list.
LPITEMIDLIST CopyBytes(const BYTE* records, UINT bytes)
{
    auto* copy = static_cast<BYTE*>(SHAlloc(bytes + kSizeField));
    if (copy == nullptr) return nullptr;
    if (bytes > 0) std::memcpy(copy, records, bytes);
    std::memset(copy + bytes, 0, kSizeField);
    return reinterpret_cast<LPITEMIDLIST>(copy);
}

// The one allocator object; its reference count never reaches zero.
class ShellMalloc final : public IMalloc {
public:
    // Hands out the object without counting, since AddRef and Release answer constants and the
    // object is static.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IMalloc) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(void*) Alloc(SIZE_T bytes) override { return CoTaskMemAlloc(bytes); }
    STDMETHODIMP_(void*) Realloc(void* block, SIZE_T bytes) override { return CoTaskMemRealloc(block, bytes); }
    STDMETHODIMP_(void) Free(void* block) override { CoTaskMemFree(block); }
    STDMETHODIMP_(SIZE_T) GetSize(void* block) override
    {
        // This may be more than was asked for in Alloc, as the heap rounds blocks up.
        return block == nullptr ? static_cast<SIZE_T>(-1) : malloc_usable_size(block);
    }
    STDMETHODIMP_(int) DidAlloc(void* block) override { return block == nullptr ? -1 : 1; }
    STDMETHODIMP_(void) HeapMinimize() override {}
};

ShellMalloc g_allocator;

}  // namespace

HRESULT SHGetMalloc(LPMALLOC* allocator)
{
    if (allocator == nullptr) return E_INVALIDARG;
    *allocator = &g_allocator;
    return S_OK;
}

void* SHAlloc(SIZE_T bytes) { return g_allocator.Alloc(bytes); }
void SHFree(void* block) { g_allocator.Free(block); }

UINT ILGetSize(LPCITEMIDLIST list)
{
    if (list == nullptr) return 0;
    const long bytes = RecordBytes(list);
    return bytes < 0 ? 0 : static_cast<UINT>(bytes) + kSizeField;
}

// Looks at this one record and not at the rest of the list. On a terminator it answers null, and
// the result points into the caller's list, not to a copy.
LPITEMIDLIST ILGetNext(LPCITEMIDLIST list)
{
    if (list == nullptr) return nullptr;
    const USHORT size = list->mkid.cb;
    if (size < kSizeField) return nullptr;
    return reinterpret_cast<LPITEMIDLIST>(const_cast<BYTE*>(reinterpret_cast<const BYTE*>(list) + size));
}

LPITEMIDLIST ILFindLastID(LPCITEMIDLIST list)
{
    if (list == nullptr) return nullptr;
    // With the whole chain checked here, ILGetNext cannot answer null inside the loop below.
    if (RecordBytes(list) < 0) return nullptr;
    LPCITEMIDLIST last = list;
    for (LPCITEMIDLIST at = list; at->mkid.cb != 0; at = ILGetNext(at)) last = at;
    return const_cast<LPITEMIDLIST>(last);
}

BOOL ILRemoveLastID(LPITEMIDLIST list)
{
    if (list == nullptr || list->mkid.cb == 0) return FALSE;
    LPITEMIDLIST last = ILFindLastID(list);
    if (last == nullptr) return FALSE;
    // The last record's size field becomes the new terminator: sizes 4, 6, 0 become 4, 0. The
    // block itself keeps its length.
    last->mkid.cb = 0;
    return TRUE;
}

LPITEMIDLIST ILClone(LPCITEMIDLIST list)
{
    if (list == nullptr) return nullptr;
    const long bytes = RecordBytes(list);
    if (bytes < 0) return nullptr;
    return CopyBytes(reinterpret_cast<const BYTE*>(list), static_cast<UINT>(bytes));
}

LPITEMIDLIST ILCloneFirst(LPCITEMIDLIST list)
{
    if (list == nullptr) return nullptr;
    const USHORT size = list->mkid.cb;
    // A size of 0 is let through and gives a copy of the empty list.
    if (size != 0 && size < kSizeField) return nullptr;
    return CopyBytes(reinterpret_cast<const BYTE*>(list), size);
}

LPITEMIDLIST ILCombine(LPCITEMIDLIST first, LPCITEMIDLIST second)
{
    // With both sides null this clones null, and the answer is null.
    if (first == nullptr) return ILClone(second);
    if (second == nullptr) return ILClone(first);
    const long head = RecordBytes(first);
    const long tail = RecordBytes(second);
    // The limit holds for the sum as well, so two lists that are valid alone can still be refused
    // together.
    if (head < 0 || tail < 0 || static_cast<UINT>(head + tail) > kMaxListBytes) return nullptr;
    auto* combined = static_cast<BYTE*>(SHAlloc(static_cast<SIZE_T>(head + tail) + kSizeField));
    if (combined == nullptr) return nullptr;
    std::memcpy(combined, first, static_cast<size_t>(head));
    std::memcpy(combined + head, second, static_cast<size_t>(tail));
    std::memset(combined + head + tail, 0, kSizeField);
    return reinterpret_cast<LPITEMIDLIST>(combined);
}

BOOL ILIsEqual(LPCITEMIDLIST first, LPCITEMIDLIST second)
{
    if (first == nullptr || second == nullptr) return FALSE;
    const long a = RecordBytes(first);
    const long b = RecordBytes(second);
    // Two malformed lists both measure -1; without the first test they would pass as equally long
    // and -1 would become a huge length for memcmp. Two empty lists are equal.
    if (a < 0 || a != b) return FALSE;
    return std::memcmp(first, second, static_cast<size_t>(a)) == 0 ? TRUE : FALSE;
}

BOOL ILIsParent(LPCITEMIDLIST parent, LPCITEMIDLIST child, BOOL immediate)
{
    if (parent == nullptr || child == nullptr) return FALSE;
    const long head = RecordBytes(parent);
    const long whole = RecordBytes(child);
    // The child must be longer, so a list is not its own parent, while the empty list is a parent
    // of any other valid one.
    if (head < 0 || whole < 0 || whole <= head) return FALSE;
    if (std::memcmp(parent, child, static_cast<size_t>(head)) != 0) return FALSE;
    if (!immediate) return TRUE;
    const auto* rest = reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(child) + head);
    // One record must fill the whole remainder. With a parent of 4 bytes and a child of 10, the
    // next record must have size 6.
    return rest->mkid.cb == whole - head ? TRUE : FALSE;
}

void ILFree(LPITEMIDLIST list) { SHFree(list); }
