// Puts worked-out items (CTreeNodePlan) into a CTreeCtrlEx: text, images,
// state image, colour and weight, then the children below each.
//
// Thread contract: user-interface thread, as the tree.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "ui/panes/TreeNodePlan.h"

class CTreeCtrlEx;

namespace treewriter {

// Inserts the item and its children under `parent` (sorted by text among its
// siblings when `after` is TVI_SORT) and returns the new item.
HTREEITEM InsertNode(CTreeCtrlEx& tree, HTREEITEM parent, const CTreeNodePlan& node, HTREEITEM after = TVI_SORT);

// Gives an existing item the text, images and style of `node` (children untouched).
void ApplyNode(CTreeCtrlEx& tree, HTREEITEM item, const CTreeNodePlan& node);

// Deletes every child of the item.
void DeleteChildren(CTreeCtrlEx& tree, HTREEITEM item);

}  // namespace treewriter
