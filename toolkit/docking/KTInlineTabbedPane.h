// Tabbed panes without a control id (those the framework makes when panes
// are docked onto each other) are kept inline in their group's record: the
// ids of their tabs, the pane itself, its style and its tab state. Loading
// makes the pane hidden and remembers its tab ids until the layout is
// applied; the panes made by a load that fails are destroyed again.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

class CArchive;
class CKTBaseTabbedBar;
class CKTDockingControlBar;
class CKTDockManager;
class CWnd;

namespace KTInlineTabbed {

// A slot of this pane is written inline (a tabbed pane without id, with tabs).
BOOL IsInline(const CKTDockingControlBar* pane);
// Writes the record after the -1 the slot holds.
void Store(CArchive& archive, const CKTBaseTabbedBar* pane);
// Reads the record after the -1 and makes the pane (hidden) under the parent.
CKTBaseTabbedBar* Load(CArchive& archive, CWnd* parent);
// The panes made since the last call (a layout load starts and ends with it).
std::vector<HWND> TakeMade();
// Gives a loaded pane its tabs back; one that gets none goes.
void TakeTabs(CKTBaseTabbedBar* pane, CKTDockManager& manager);

}  // namespace KTInlineTabbed
