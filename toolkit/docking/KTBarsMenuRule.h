// The bars menu a right click on a bar asks for: none while a popup menu is
// open or the toolbars are customised; otherwise the menu of the bar's dock
// site (when it is a frame and `dockSiteFirst`), else of the registered
// top-level frame, else of the bar's own top-level frame.
#pragma once

#include <afx.h>

class CKTBaseControlBar;

namespace KTDocking {

BOOL ShowRightClickBarsMenu(CKTBaseControlBar& bar, CPoint point, BOOL dockSiteFirst);

}  // namespace KTDocking
