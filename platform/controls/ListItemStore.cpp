/*
 * Maps a flat item index to a block and an offset, and keeps blocks small as items come and go.
 * Access goes through locate, which walks the block sizes; insert splits a block that outgrows the
 * limit and erase drops one that empties. No empty block is left behind, which upperBound needs
 * for its look at a block's last item.
 */
#include "platform/controls/ListItemStore.h"

#include <tuple>
#include <utility>

namespace marlevo::controls {

std::pair<size_t, size_t> ListItemStore::locate(size_t index) const
{
    size_t base = 0;
    for (size_t block = 0; block < m_blocks.size(); ++block) {
        if (index < base + m_blocks[block].size())
            return {block, index - base};
        base += m_blocks[block].size();
    }
    // Past the end there is no such block, so at and erase need index < size().
    return {m_blocks.size(), 0};
}

ListItem& ListItemStore::at(size_t index)
{
    auto [block, offset] = locate(index);
    return m_blocks[block][offset];
}

const ListItem& ListItemStore::at(size_t index) const
{
    auto [block, offset] = locate(index);
    return m_blocks[block][offset];
}

void ListItemStore::insert(size_t index, ListItem item)
{
    if (m_blocks.empty())
        m_blocks.emplace_back();
    size_t block, offset;
    if (index >= m_size) {
        block = m_blocks.size() - 1;
        offset = m_blocks[block].size();
    } else {
        std::tie(block, offset) = locate(index);
    }
    auto& target = m_blocks[block];
    target.insert(target.begin() + ptrdiff_t(offset), std::move(item));
    ++m_size;
    // At 513 items the block keeps 256 and a new one behind it takes 257.
    if (target.size() > kBlockLimit) {
        // Split in halves so neighbouring inserts stay cheap.
        std::vector<ListItem> upper(std::make_move_iterator(target.begin() + ptrdiff_t(kBlockLimit / 2)),
                                    std::make_move_iterator(target.end()));
        target.resize(kBlockLimit / 2);
        m_blocks.insert(m_blocks.begin() + ptrdiff_t(block) + 1, std::move(upper));
    }
}

ListItem ListItemStore::erase(size_t index)
{
    auto [block, offset] = locate(index);
    auto& target = m_blocks[block];
    ListItem removed = std::move(target[offset]);
    target.erase(target.begin() + ptrdiff_t(offset));
    --m_size;
    if (target.empty())
        m_blocks.erase(m_blocks.begin() + ptrdiff_t(block));
    return removed;
}

void ListItemStore::clear()
{
    m_blocks.clear();
    m_size = 0;
}

}  // namespace marlevo::controls
