// A bar that is a tab: of a tabbed pane's tab window directly, or through
// the docking wrapper that stands for it there. Its visibility, whether it
// may float and showing or hiding it go through its tab.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTBaseControlBar;
class CKTBaseTabWnd;

namespace KTDocking {

// The tab window holding the bar as a tab and the window standing for the
// bar there (the wrapper's or the bar's own); null when the bar is no tab.
CKTBaseTabWnd* TabWindowOf(const CKTBaseControlBar& bar, CWnd** standIn = nullptr);
// The bar is a tab and its tab is visible while the tab window is.
BOOL IsTabVisible(const CKTBaseControlBar& bar);
// The tab's detachable flag; -1 when the tab is not found.
int IsTabDetachable(const CKTBaseControlBar& bar);
// Shows or hides the bar's tab (and the tabbed pane with its first or last
// visible tab).
void ShowTab(CKTBaseControlBar& bar, BOOL show, BOOL delay, BOOL activate);

}  // namespace KTDocking
