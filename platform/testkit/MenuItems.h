// The items of a menu handle as values tests compare: command id and text,
// a separator as id 0 with no text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

namespace marlevo::testkit {

struct MenuItem {
    UINT id = 0;
    std::string text;
    bool operator==(const MenuItem&) const = default;
};

std::vector<MenuItem> MenuItemsOf(HMENU menu);

// "{id, "text"}" in test failure messages.
void PrintTo(const MenuItem& item, std::ostream* out);

}  // namespace marlevo::testkit
