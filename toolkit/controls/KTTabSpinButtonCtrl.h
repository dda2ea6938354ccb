// The up-down control of a tab window: the themed spin that tells the look
// it belongs to tabs, so its arrows take the tabs' colours. It starts
// without the look's drawing; the tab window switches that with its own.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/KTSpinButtonCtrl.h"

class CKTTabSpinButtonCtrl : public CKTSpinButtonCtrl {
    DECLARE_DYNCREATE(CKTTabSpinButtonCtrl)

public:
    CKTTabSpinButtonCtrl();

    BOOL IsTabSpin() const override { return TRUE; }
};
