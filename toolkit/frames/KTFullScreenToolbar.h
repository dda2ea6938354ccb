// The small floating toolbar of full-screen mode: one "Close Full Screen"
// button with the frame's restore command. It cannot be closed.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolBar.h"

class CKTFullScreenToolbar : public CKTToolBar {
    DECLARE_DYNCREATE(CKTFullScreenToolbar)
public:
    BOOL CanBeClosed() const override { return FALSE; }
};
