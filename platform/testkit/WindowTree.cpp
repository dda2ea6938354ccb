/*
 * Walks the tree depth first, writing each window's line before those of its children. The root
 * gets no line, and a null root gives an empty string.
 */
#include "platform/testkit/WindowTree.h"

#include <cstdio>

namespace marlevo::testkit {

namespace {

void DumpChildren(HWND parent, int depth, std::string& out)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[128] = "";
        ::GetClassNameA(child, name, sizeof name);
        RECT rect{};
        ::GetWindowRect(child, &rect);
        // With the parent's client origin at screen (100,200), a child at (110,220) is written as
        // (10,20).
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        ::MapWindowPoints(nullptr, parent, corners, 2);
        char line[320];
        // WS_VISIBLE is the child's own style bit, so a child of a hidden parent can still read
        // "shown".
        std::snprintf(line, sizeof line, "%s id=%d (%ld,%ld,%ld,%ld) %s\n", name, ::GetDlgCtrlID(child),
                      static_cast<long>(corners[0].x), static_cast<long>(corners[0].y),
                      static_cast<long>(corners[1].x), static_cast<long>(corners[1].y),
                      (::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0 ? "shown" : "hidden");
        out.append(static_cast<size_t>(2 * depth), ' ');
        out += line;
        DumpChildren(child, depth + 1, out);
    }
}

}  // namespace

std::string DumpWindowTree(HWND root)
{
    std::string out;
    if (root != nullptr) DumpChildren(root, 0, out);
    return out;
}

}  // namespace marlevo::testkit
