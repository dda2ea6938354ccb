/*
 * Holds a parent's children as blocks of node pointers, so a label's place takes two binary
 * searches: one over the last node of each block, one inside the block found. The constructor
 * fills the blocks from the sibling chain and gives up at the first pair out of order. To insert,
 * a caller runs Find, links the node after Before(slot), then calls Put with the same slot. The
 * index must not change in between, since a slot is just a pair of positions.
 */
#include "platform/controls/SortedChildIndex.h"

#include <algorithm>

#include "platform/base/StringApi.h"
#include "platform/controls/TreeItemStore.h"

namespace marlevo::controls {
namespace {

// A block is split in two when it grows past this many children.
constexpr size_t kBlockLimit = 512;

}  // namespace

int CompareLabels(const std::string& a, const std::string& b)
{
    return lstrcmpiA(a.c_str(), b.c_str());
}

SortedChildIndex::SortedChildIndex(const TreeNode& parent)
{
    std::vector<TreeNode*> block;
    for (TreeNode* child = parent.first; child; child = child->next) {
        if (child->prev && CompareLabels(child->prev->text, child->text) > 0) {
            MarkUnsorted();
            return;
        }
        block.push_back(child);
        // Blocks start half full at 256 nodes, so each takes 256 more before Put splits it.
        if (block.size() == kBlockLimit / 2) {
            m_blocks.push_back(std::move(block));
            // A moved-from vector has no promised content, so it is emptied before reuse.
            block.clear();
        }
    }
    if (!block.empty())
        m_blocks.push_back(std::move(block));
}

void SortedChildIndex::MarkUnsorted()
{
    m_sorted = false;
    m_blocks.clear();
    m_blocks.shrink_to_fit();
}

SortedChildIndex::Slot SortedChildIndex::Find(const std::string& text) const
{
    const auto notAbove = [&](const TreeNode* node) { return CompareLabels(node->text, text) <= 0; };
    // Equal labels count as not above, so a new node lands after its equals. b.back() relies on no
    // block being empty.
    const auto block = std::partition_point(m_blocks.begin(), m_blocks.end(),
                                            [&](const std::vector<TreeNode*>& b) { return notAbove(b.back()); });
    if (block == m_blocks.end())
        return {m_blocks.size(), 0};
    const auto at = std::partition_point(block->begin(), block->end(), notAbove);
    return {size_t(block - m_blocks.begin()), size_t(at - block->begin())};
}

TreeNode* SortedChildIndex::Before(Slot slot) const
{
    if (slot.offset > 0)
        return m_blocks[slot.block][slot.offset - 1];
    return slot.block > 0 ? m_blocks[slot.block - 1].back() : nullptr;
}

void SortedChildIndex::Put(Slot slot, TreeNode* node)
{
    if (m_blocks.empty()) {
        m_blocks.push_back({node});
        return;
    }
    // Find's past-the-end slot becomes the end of the last block, which matches the node Before
    // returns for it.
    if (slot.block == m_blocks.size())
        slot = {m_blocks.size() - 1, m_blocks.back().size()};
    auto& block = m_blocks[slot.block];
    block.insert(block.begin() + std::ptrdiff_t(slot.offset), node);
    if (block.size() > kBlockLimit) {
        // At 513 nodes, 256 stay and 257 move to a new block right behind, which keeps the order.
        std::vector<TreeNode*> tail(block.begin() + std::ptrdiff_t(kBlockLimit / 2), block.end());
        block.resize(kBlockLimit / 2);
        m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(slot.block + 1), std::move(tail));
    }
}

}  // namespace marlevo::controls
