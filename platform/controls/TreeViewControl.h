// The "SysTreeView32" control: items under items with lines, buttons, images
// and check boxes, expanded and collapsed by message, mouse and keys, a caret
// item with selection notifications, label editing, custom drawing and rows
// scrolled by item.
#pragma once

namespace marlevo::controls {

void RegisterTreeViewClass();

}  // namespace marlevo::controls
