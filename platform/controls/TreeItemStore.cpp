/*
 * Keeps a tree of nodes in doubly linked sibling lists, with a map from handles to nodes and a
 * running count of shown rows per branch. Insert and InsertSorted both end in Link, which creates
 * the node, joins it to its siblings, registers its handle and passes one more row upwards.
 * AddRows and SetExpanded keep rowsBelow right, and RowOf and AtRow rely on it to skip whole
 * branches. The per-parent sorted indexes speed up sorted inserts and are dropped or marked when
 * another change could break their order.
 */
#include "platform/controls/TreeItemStore.h"

#include <atomic>

#include "platform/controls/SortedChildIndex.h"

namespace marlevo::controls {
namespace {

// Handles count up across every tree of the process, so one tree never
// accepts another's item and a deleted item's handle never comes back.
std::atomic<uintptr_t> g_nextHandle{0x1000};

}  // namespace

bool TreeNode::HasChildren() const
{
    if (children == kChildrenFromItems)
        return first != nullptr;
    return children != 0;
}

TreeItemStore::TreeItemStore() : m_root(std::make_unique<TreeNode>())
{
    // The hidden root counts as expanded and has level -1, so its children are at level 0 and
    // their rows are shown. It is not put in m_nodes, so Find(TVI_ROOT) gives null and Count
    // leaves it out.
    m_root->handle = TVI_ROOT;
    m_root->state = TVIS_EXPANDED;
}

TreeItemStore::~TreeItemStore()
{
    for (auto& entry : m_nodes)
        delete entry.second;
}

TreeNode* TreeItemStore::Find(HTREEITEM handle) const
{
    auto found = m_nodes.find(reinterpret_cast<uintptr_t>(handle));
    return found == m_nodes.end() ? nullptr : found->second;
}

void TreeItemStore::AddRows(TreeNode* from, int delta)
{
    // A collapsed node still takes the change into its own rowsBelow, but the walk stops there
    // because its ancestors show none of those rows. SetExpanded hands the stored count on when
    // the node opens.
    for (TreeNode* node = from; node && delta; node = node->parent) {
        node->rowsBelow += delta;
        if (!node->Expanded())
            break;
    }
}

TreeNode* TreeItemStore::Insert(TreeNode& parent, TreeNode* after)
{
    m_indexes.erase(&parent);
    return Link(parent, after);
}

SortedChildIndex& TreeItemStore::IndexOf(const TreeNode& parent)
{
    auto& index = m_indexes[&parent];
    if (!index)
        index = std::make_unique<SortedChildIndex>(parent);
    return *index;
}

TreeNode* TreeItemStore::InsertSorted(TreeNode& parent, const std::string& text)
{
    // Appending already sorted input takes this path and needs no search. An equal label goes
    // after the existing one. An index is updated here if there is one, but not built.
    if (!parent.last || CompareLabels(parent.last->text, text) <= 0) {
        auto found = m_indexes.find(&parent);
        TreeNode* node = Link(parent, parent.last);
        if (found != m_indexes.end() && found->second->Sorted())
            found->second->Put(found->second->Find(text), node);
        return node;
    }
    SortedChildIndex& index = IndexOf(parent);
    if (index.Sorted()) {
        const SortedChildIndex::Slot slot = index.Find(text);
        TreeNode* node = Link(parent, index.Before(slot));
        index.Put(slot, node);
        return node;
    }
    // With unsorted children the walk stops at the first label above the text.
    TreeNode* after = nullptr;
    for (TreeNode* child = parent.first; child && CompareLabels(child->text, text) <= 0; child = child->next)
        after = child;
    return Link(parent, after);
}

void TreeItemStore::LabelChanged(const TreeNode& node)
{
    auto found = m_indexes.find(node.parent);
    if (found == m_indexes.end() || !found->second->Sorted())
        return;
    // Comparing the two neighbours is enough, since the other labels have not moved.
    if ((node.prev && CompareLabels(node.prev->text, node.text) > 0) ||
        (node.next && CompareLabels(node.text, node.next->text) > 0))
        found->second->MarkUnsorted();
}

TreeNode* TreeItemStore::Link(TreeNode& parent, TreeNode* after)
{
    auto* node = new TreeNode;
    node->handle = reinterpret_cast<HTREEITEM>(g_nextHandle.fetch_add(1));
    node->parent = &parent;
    node->level = parent.level + 1;
    node->prev = after;
    node->next = after ? after->next : parent.first;
    (node->prev ? node->prev->next : parent.first) = node;
    (node->next ? node->next->prev : parent.last) = node;
    m_nodes.emplace(reinterpret_cast<uintptr_t>(node->handle), node);
    AddRows(&parent, 1);
    return node;
}

void TreeItemStore::Remove(TreeNode& leaf)
{
    TreeNode& parent = *leaf.parent;
    m_indexes.erase(&parent);
    // Indexes are keyed by node address, which a later allocation may reuse, so the leaf's own
    // entry must go before it is freed.
    m_indexes.erase(&leaf);
    AddRows(&parent, -RowsOf(leaf));
    (leaf.prev ? leaf.prev->next : parent.first) = leaf.next;
    (leaf.next ? leaf.next->prev : parent.last) = leaf.prev;
    m_nodes.erase(reinterpret_cast<uintptr_t>(leaf.handle));
    delete &leaf;
}

void TreeItemStore::Reorder(TreeNode& parent, const std::vector<TreeNode*>& order)
{
    m_indexes.erase(&parent);
    TreeNode* prev = nullptr;
    for (TreeNode* node : order) {
        node->prev = prev;
        (prev ? prev->next : parent.first) = node;
        prev = node;
    }
    if (prev)
        prev->next = nullptr;
    parent.last = prev;
}

void TreeItemStore::SetExpanded(TreeNode& node, bool expanded)
{
    if (node.Expanded() == expanded)
        return;
    // The node's rowsBelow stays as it is; its ancestors gain or lose that many rows.
    const int delta = expanded ? node.rowsBelow : -node.rowsBelow;
    if (expanded)
        node.state |= TVIS_EXPANDED;
    else
        node.state &= ~TVIS_EXPANDED;
    AddRows(node.parent, delta);
}

bool TreeItemStore::Shown(const TreeNode& node) const
{
    for (const TreeNode* up = node.parent; up; up = up->parent)
        if (!up->Expanded())
            return false;
    return true;
}

int TreeItemStore::RowOf(const TreeNode& node) const
{
    // Adds the rows of earlier siblings at each level. If A is expanded with two children and B
    // follows, B is at row 3 and A's second child at 1 + 1 = 2.
    int row = 0;
    for (const TreeNode* at = &node; at->parent; at = at->parent) {
        for (const TreeNode* sibling = at->prev; sibling; sibling = sibling->prev)
            row += RowsOf(*sibling);
        if (at->parent->parent)
            ++row;  // the parent's own row
    }
    return row;
}

TreeNode* TreeItemStore::AtRow(int row) const
{
    if (row < 0 || row >= ShownRows())
        return nullptr;
    TreeNode* node = m_root->first;
    while (node) {
        const int rows = RowsOf(*node);
        // The row lies in this branch: 0 is the node itself, otherwise its own row is taken off
        // and the search goes down. Other branches are skipped whole.
        if (row < rows) {
            if (row == 0)
                return node;
            --row;
            node = node->first;
        } else {
            row -= rows;
            node = node->next;
        }
    }
    return nullptr;
}

TreeNode* TreeItemStore::NextShown(const TreeNode& node) const
{
    if (node.Expanded() && node.first)
        return node.first;
    for (const TreeNode* at = &node; at && at->parent; at = at->parent)
        if (at->next)
            return at->next;
    return nullptr;
}

TreeNode* TreeItemStore::PrevShown(const TreeNode& node) const
{
    if (!node.prev)
        return node.parent && node.parent->parent ? node.parent : nullptr;
    TreeNode* at = node.prev;
    while (at->Expanded() && at->last)
        at = at->last;
    return at;
}

TreeNode* TreeItemStore::LastShown() const
{
    TreeNode* at = m_root->last;
    while (at && at->Expanded() && at->last)
        at = at->last;
    return at;
}

}  // namespace marlevo::controls
