/*
 * Reads a menu by position into plain values, so a test can compare it with an expected list; a
 * label keeps at most 127 characters.
 */
#include "platform/testkit/MenuItems.h"

namespace marlevo::testkit {

std::vector<MenuItem> MenuItemsOf(HMENU menu)
{
    std::vector<MenuItem> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        ::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        items.push_back({::GetMenuItemID(menu, i), text});
    }
    return items;
}

void PrintTo(const MenuItem& item, std::ostream* out) { *out << "{" << item.id << ", \"" << item.text << "\"}"; }

}  // namespace marlevo::testkit
