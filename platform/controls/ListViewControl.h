// The "SysListView32" control: items with sub-items in report view under a
// "SysHeader32" child, or as icons, small icons or a list; selection, focus
// and check boxes with change notifications, label editing, sorting, custom
// drawing and scrolling by items (report) or pixels and columns.
#pragma once

namespace marlevo::controls {

void RegisterListViewClass();

}  // namespace marlevo::controls
