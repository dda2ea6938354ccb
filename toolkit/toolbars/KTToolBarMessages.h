// The window messages the toolbars register by name, one variable per name
// (the frame and the menu bar read the same ones). "REVODUVEVE_POPUPMENU"
// is the docking panes' (KTDockingStatics.h).
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/core/KTRegisteredMessage.h"

extern KTRegisteredMessage REVODUVEVE_RESETTOOLBAR;
extern KTRegisteredMessage REVODUVEVE_CREATE;  // to the frame: make a user toolbar
extern KTRegisteredMessage REVODUVEVE_CUSTOMIZE;
extern KTRegisteredMessage REVODUVEVE_DELETE;  // to the frame: delete a user toolbar
extern KTRegisteredMessage REVODUVEVE_CUSTOMIZEHELP;
extern KTRegisteredMessage REVODUVEVE_RESETCONTEXTMENU;
extern KTRegisteredMessage REVODUVEVE_RESETKEYBAORD;
extern KTRegisteredMessage REVODUVEVE_RESETMENU;     // a menu bar's stored menu is unusable
extern KTRegisteredMessage REVODUVEVE_RESETRPROMPT;  // a toolbar's reset is asked for
extern KTRegisteredMessage REVODUVEVE_SHOWREGULARMENU;
// Sent to the main frame when the button appearance dialog loads an SVG
// image (the record is KTUpdateSvgIconRecord).
extern KTRegisteredMessage VIVI_ONUPDATESVGICON;
