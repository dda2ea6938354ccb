/*
 * Turns a finished plan into tree items, recursing into the children once their parent is in
 * place. A new item gets its looks from the same routine that restyles an existing one, so both
 * follow the same rules.
 */
#include "ui/panes/TreeNodeWriter.h"

#include "controls/TreeCtrlEx.h"

namespace treewriter {

void ApplyNode(CTreeCtrlEx& tree, HTREEITEM item, const CTreeNodePlan& node)
{
    tree.SetItemText(item, node.text.c_str());
    tree.SetItemImage(item, node.image, node.selectedImage);
    if (node.stateImage != 0)
        tree.SetItemState(item, INDEXTOSTATEIMAGEMASK(UINT(node.stateImage)), TVIS_STATEIMAGEMASK);
    // Written for both values, so an item that was bold loses its weight when the plan no longer
    // asks for it.
    tree.SetItemState(item, node.bold ? TVIS_BOLD : 0, TVIS_BOLD);
    if (node.colour != CTreeNodePlan::kNoColour)
        tree.StoreItemColor(item, node.colour);
}

HTREEITEM InsertNode(CTreeCtrlEx& tree, HTREEITEM parent, const CTreeNodePlan& node, HTREEITEM after)
{
    HTREEITEM item = tree.InsertItem(node.text.c_str(), node.image, node.selectedImage, parent, after);
    if (item == nullptr)
        return nullptr;
    tree.SetItemData(item, 0);
    ApplyNode(tree, item, node);
    for (const CTreeNodePlan& child : node.children)
        InsertNode(tree, item, child, TVI_SORT);
    return item;
}

void DeleteChildren(CTreeCtrlEx& tree, HTREEITEM item)
{
    for (HTREEITEM child = tree.GetChildItem(item); child != nullptr;) {
        // Fetched first, because the child's handle is invalid once it is deleted.
        HTREEITEM next = tree.GetNextSiblingItem(child);
        tree.DeleteItem(child);
        child = next;
    }
}

}  // namespace treewriter
