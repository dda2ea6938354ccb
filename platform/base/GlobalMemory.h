// Global memory handles (HGLOBAL): blocks that keep their size and a lock
// count, handed between the clipboard, OLE data objects, streams and shared
// memory files. A GMEM_FIXED handle is the block's address; a moveable one
// is a separate token whose GlobalLock gives the address. Every handle is
// checked against the live table, so a freed or foreign handle fails with
// ERROR_INVALID_HANDLE instead of touching memory. Safe from any thread.
#pragma once

#include "platform/base/Types.h"

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_MODIFY 0x0080u
#define GMEM_SHARE 0x2000u
#define GMEM_DDESHARE 0x2000u
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

#ifndef ERROR_NOT_LOCKED
#define ERROR_NOT_LOCKED 158u
#endif

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Keeps the handle of a moveable block (its address may change); a fixed
// block gets a new handle. Null on failure, leaving the block as it was.
HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);
// Null on success, the handle when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL memory);
LPVOID GlobalLock(HGLOBAL memory);
// FALSE once the lock count reaches zero (last error NO_ERROR then).
BOOL GlobalUnlock(HGLOBAL memory);
// The requested size; 0 for a handle that is not a live block.
SIZE_T GlobalSize(HGLOBAL memory);
UINT GlobalFlags(HGLOBAL memory);
// The handle of the block that starts at address.
HGLOBAL GlobalHandle(LPCVOID address);
