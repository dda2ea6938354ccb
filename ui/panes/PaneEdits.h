// What the inputs and outputs panes both do to the application's lists: the
// Vantorel refusal, saving both configuration files, the next free ID and
// moving an item one place up or down.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/Locks.h"

class CMarlevoApp;

namespace paneedit {

// True, after telling the operator, while Vantorel drives the configuration.
bool VantorelRefuses(CMarlevoApp& app);

// Inputs and outputs refer to each other, so both files are written together.
void SaveConfiguration(CMarlevoApp& app);

// One more than the largest ID in the list, the IDs read as unsigned. When
// that passes the largest int (an item holds 2147483647), the lowest ID above
// zero that no item holds: a proposal is never negative.
template <class List>
int NextFreeId(const List& list)
{
    uint32_t largest = 0;
    for (const auto& item : list)
        largest = std::max(largest, static_cast<uint32_t>(item->m_id));
    const int next = static_cast<int>(largest + 1);
    if (next >= 0)
        return next;
    for (int id = 1;; ++id)  // ends: the list holds fewer IDs than there are ints
        if (std::none_of(list.begin(), list.end(), [id](const auto& item) { return item->m_id == id; }))
            return id;
}

// Everything that names input `oldId` as its source (outputs, subtitle items
// reading it; a level controller follows its output's source) names `newId`
// instead, under the lists lock.
void CarryInputId(CMarlevoApp& app, int oldId, int newId);

// Swaps `item` with its neighbour `step` places away under the lists lock;
// false when the item is not listed. A move past either end changes nothing.
template <class Lock, class List, class Item>
bool MoveInList(Lock& lock, List& list, const Item* item, int step)
{
    CLockHold hold(lock);
    auto at = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == item; });
    if (at == list.end())
        return false;
    const auto index = at - list.begin();
    const auto target = index + step;
    if (target >= 0 && target < std::ptrdiff_t(list.size()))
        std::swap(list[size_t(index)], list[size_t(target)]);
    return true;
}

}  // namespace paneedit
