// Calls that belong on a window's own thread (painting, window DCs, focus,
// capture, destruction) report, in debug builds, being made from another
// thread: a line on stderr for the first few and a count that tests read.
// The call itself goes on, or fails as it documents; this is a diagnostic,
// never an abort. Release builds check nothing.
#pragma once

#include "platform/base/Types.h"

namespace marlevo::user {

void CheckOwnerThread(HWND window, DWORD ownerThread, const char* call);
// Calls reported so far in this process (always 0 in release builds).
unsigned ForeignThreadWindowCalls();

}  // namespace marlevo::user
