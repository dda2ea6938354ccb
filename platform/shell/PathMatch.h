// Wildcard matching of file names ("shlwapi.dll"): the pattern list is one or more
// patterns separated by ';' (leading blanks ignored), '*' matching any run
// of characters and '?' one character, case ignored for ASCII letters.
// "*.*" also matches names without a dot.
#pragma once

#include "platform/base/Types.h"

BOOL PathMatchSpecA(LPCSTR path, LPCSTR patterns);
BOOL PathMatchSpecW(LPCWSTR path, LPCWSTR patterns);
