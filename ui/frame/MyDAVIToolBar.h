// The toolbar class of the panes (inputs, outputs, log). Its saved state keeps
// only the bar's docking state and its reset items: the buttons always stay as
// the code created them, whatever button list an older version stored. It is
// never locked for customisation, whatever its lock flag says.
//
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolBar.h"

class CMyDAVIToolBar : public CKTToolBar {
public:
    // Index -1: the bar's control id; uid -1: no further id.
    BOOL RestoreState(LPCSTR profile, int index = -1, UINT uid = UINT(-1)) override;
    BOOL StoreState(LPCSTR profile, int index = -1, UINT uid = UINT(-1)) override;
    BOOL IsLocked() const override { return FALSE; }
    // Its buttons come from code, not from a resource: nothing to reset to.
    BOOL CanBeRestored() const override { return FALSE; }

private:
    void FitRowToBar();
};
