// The items of a list box in blocks of bounded size, so that inserting into
// a list of a million entries moves at most one block instead of the list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace marlevo::controls {

struct ListItem {
    std::string text;
    ULONG_PTR data = 0;
    int height = 0;  // variable owner-draw lists only
    bool selected = false;
};

class ListItemStore {
public:
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    ListItem& at(size_t index);
    const ListItem& at(size_t index) const;
    void insert(size_t index, ListItem item);
    ListItem erase(size_t index);
    void clear();
    // Calls visit(index, item) from `first` on until it answers false or the items end.
    template <typename Visit>
    void forEach(size_t first, Visit visit)
    {
        Walk(m_blocks, first, visit);
    }
    template <typename Visit>
    void forEach(size_t first, Visit visit) const
    {
        Walk(m_blocks, first, visit);
    }

    // For items in order: the first index whose item comesAfter(item, index)
    // says sorts after the new one (the end when none does). Blocks are
    // searched by their last items, then inside the one block.
    template <typename ComesAfter>
    size_t upperBound(ComesAfter comesAfter) const
    {
        size_t low = 0, high = m_blocks.size();
        std::vector<size_t> bases;
        bases.reserve(m_blocks.size() + 1);
        size_t base = 0;
        for (const auto& block : m_blocks) {
            bases.push_back(base);
            base += block.size();
        }
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            const auto& block = m_blocks[middle];
            if (comesAfter(block.back(), bases[middle] + block.size() - 1))
                high = middle;
            else
                low = middle + 1;
        }
        if (low == m_blocks.size())
            return m_size;
        const auto& block = m_blocks[low];
        size_t first = 0, last = block.size();
        while (first < last) {
            const size_t middle = first + (last - first) / 2;
            if (comesAfter(block[middle], bases[low] + middle))
                last = middle;
            else
                first = middle + 1;
        }
        return bases[low] + first;
    }

private:
    template <typename Blocks, typename Visit>
    static void Walk(Blocks& blocks, size_t first, Visit& visit)
    {
        size_t base = 0;
        for (auto& block : blocks) {
            if (first >= base + block.size()) {
                base += block.size();
                continue;
            }
            for (size_t i = first > base ? first - base : 0; i < block.size(); ++i) {
                if (!visit(base + i, block[i]))
                    return;
            }
            base += block.size();
        }
    }

    static constexpr size_t kBlockLimit = 512;
    // The block holding `index` and the index inside it.
    std::pair<size_t, size_t> locate(size_t index) const;

    std::vector<std::vector<ListItem>> m_blocks;
    size_t m_size = 0;
};

}  // namespace marlevo::controls
