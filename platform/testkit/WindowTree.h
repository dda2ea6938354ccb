// A text dump of a window tree for layout tests: one line per window below
// the root, children in z-order (topmost first), each indented by its depth.
#pragma once

#include <string>

#include <windows.h>

namespace marlevo::testkit {

// "<class> id=<id> (l,t,r,b) shown|hidden" per window, the rectangle in
// its parent's client coordinates; "  " of indent per level below the root.
std::string DumpWindowTree(HWND root);

}  // namespace marlevo::testkit
