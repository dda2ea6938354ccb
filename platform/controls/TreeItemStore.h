// The items of a tree view: nodes linked to their parent and siblings, named
// by handles that are never reused in the process (a stale or foreign handle
// finds nothing), with the count of rows each expanded branch shows kept up
// to date, so scrolling and painting cost only the rows on screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/TreeView.h"

namespace marlevo::controls {

class SortedChildIndex;

// cChildren as given: derive from the real children unless told.
constexpr int kChildrenFromItems = -2;

struct TreeNode {
    HTREEITEM handle = nullptr;
    TreeNode* parent = nullptr;  // null for the hidden root
    TreeNode* first = nullptr;
    TreeNode* last = nullptr;
    TreeNode* prev = nullptr;
    TreeNode* next = nullptr;
    std::string text;
    bool textCallback = false;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    int children = kChildrenFromItems;
    LPARAM param = 0;
    int integral = 1;
    int level = -1;
    // Rows shown below this node when it is expanded.
    int rowsBelow = 0;
    int width = -1;  // label width in pixels, -1 until measured

    bool Expanded() const { return (state & TVIS_EXPANDED) != 0; }
    bool HasChildren() const;
};

class TreeItemStore {
public:
    TreeItemStore();
    ~TreeItemStore();
    TreeItemStore(const TreeItemStore&) = delete;
    TreeItemStore& operator=(const TreeItemStore&) = delete;

    TreeNode& Root() { return *m_root; }
    // The live node of a handle of this tree, else null.
    TreeNode* Find(HTREEITEM handle) const;
    size_t Count() const { return m_nodes.size(); }
    // All rows shown (the root's expanded children and theirs).
    int ShownRows() const { return m_root->rowsBelow; }

    // A new node linked under `parent` after `after` (null: first; parent->last: last).
    TreeNode* Insert(TreeNode& parent, TreeNode* after);
    // A new node under `parent` at the sorted place of `text` among its
    // children: after the last one whose label is not above it, case-blind.
    TreeNode* InsertSorted(TreeNode& parent, const std::string& text);
    // To be told after a node's label changed.
    void LabelChanged(const TreeNode& node);
    // Unlinks a childless node and frees it; its handle answers nothing afterwards.
    void Remove(TreeNode& leaf);
    // Relinks the children of `parent` in the given order (all of them, each once).
    void Reorder(TreeNode& parent, const std::vector<TreeNode*>& order);
    // Expands or collapses, keeping the shown-row counts.
    void SetExpanded(TreeNode& node, bool expanded);

    // Whether every ancestor is expanded.
    bool Shown(const TreeNode& node) const;
    // The row of a shown node counted from the first root item.
    int RowOf(const TreeNode& node) const;
    // The node at a row, null past the end.
    TreeNode* AtRow(int row) const;
    TreeNode* NextShown(const TreeNode& node) const;
    TreeNode* PrevShown(const TreeNode& node) const;
    TreeNode* LastShown() const;

private:
    int RowsOf(const TreeNode& node) const { return 1 + (node.Expanded() ? node.rowsBelow : 0); }
    void AddRows(TreeNode* from, int delta);
    TreeNode* Link(TreeNode& parent, TreeNode* after);
    SortedChildIndex& IndexOf(const TreeNode& parent);

    std::unique_ptr<TreeNode> m_root;
    std::unordered_map<uintptr_t, TreeNode*> m_nodes;
    // Built on the first sorted insert under a parent; dropped when its children move otherwise.
    std::unordered_map<const TreeNode*, std::unique_ptr<SortedChildIndex>> m_indexes;
};

}  // namespace marlevo::controls
