// The stored-state version a button archive is laid out by: writers always
// use the current layout; readers follow the stored version only while the
// workspace loads state (an archive written now, such as drag data, has the
// current layout).
#pragma once

#include <windows.h>

// FALSE without a workspace (no version-dependent fields then).
BOOL KTButtonArchiveVersion(BOOL storing, int& version);

// A saved width or height as loaded: outside 1 .. 32,767 pixels it is damage
// (a larger one overflows the button's rectangle), so the button keeps `own`
// and says so on the debug output.
int KTArchivedExtent(int stored, int own, const char* what);
