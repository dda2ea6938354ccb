// Item-id list arithmetic and the shell allocator. Every list these calls
// make comes from the shell allocator (SHGetMalloc, SHAlloc) and is freed
// with ILFree, SHFree or CoTaskMemFree. A record whose size is below the
// two bytes of the size itself makes the list malformed: the size queries
// answer 0 and the copying calls null.
#pragma once

#include "platform/shell/ShellTypes.h"

// The process's shell allocator, with a reference for the caller.
HRESULT SHGetMalloc(LPMALLOC* allocator);
void* SHAlloc(SIZE_T bytes);
void SHFree(void* block);

// Bytes of the list with its terminator (2 for the empty list, 0 for null or malformed).
UINT ILGetSize(LPCITEMIDLIST list);
// The record after the first (the terminator after the last); null for a null or empty list.
LPITEMIDLIST ILGetNext(LPCITEMIDLIST list);
// The last record; the list itself when it is empty; null for null.
LPITEMIDLIST ILFindLastID(LPCITEMIDLIST list);
// Cuts the last record off in place; FALSE for an empty or null list.
BOOL ILRemoveLastID(LPITEMIDLIST list);
LPITEMIDLIST ILClone(LPCITEMIDLIST list);
// A copy of the first record alone.
LPITEMIDLIST ILCloneFirst(LPCITEMIDLIST list);
// The first list's records followed by the second's; a null side gives a copy of the other.
LPITEMIDLIST ILCombine(LPCITEMIDLIST first, LPCITEMIDLIST second);
// Byte-for-byte equal lists.
BOOL ILIsEqual(LPCITEMIDLIST first, LPCITEMIDLIST second);
// True when the parent's records start the child's (immediate: exactly one record more).
BOOL ILIsParent(LPCITEMIDLIST parent, LPCITEMIDLIST child, BOOL immediate);
void ILFree(LPITEMIDLIST list);
