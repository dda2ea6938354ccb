// The children of one tree node in sibling order, kept in blocks so a
// label's sorted place among thousands of siblings is found by halving
// rather than by walking, and a node is slotted in without moving them all.
// It also knows whether the siblings are in label order; when they are not,
// the caller walks them as before.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace marlevo::controls {

struct TreeNode;

class SortedChildIndex {
public:
    // Indexes the children of `parent` as they stand.
    explicit SortedChildIndex(const TreeNode& parent);

    struct Slot {
        size_t block;
        size_t offset;
    };

    bool Sorted() const { return m_sorted; }
    // Out of label order for good (until rebuilt): the blocks are dropped.
    void MarkUnsorted();

    // The slot just past the last child not above `text`; only meaningful while Sorted().
    Slot Find(const std::string& text) const;
    // The child a node put at `slot` follows, null when it comes first.
    TreeNode* Before(Slot slot) const;
    // Records `node`, already linked after Before(slot), at `slot`.
    void Put(Slot slot, TreeNode* node);

private:

    std::vector<std::vector<TreeNode*>> m_blocks;
    bool m_sorted = true;
};

// Case-blind label order of the tree views.
int CompareLabels(const std::string& a, const std::string& b);

}  // namespace marlevo::controls
