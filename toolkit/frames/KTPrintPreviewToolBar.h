// The print preview's toolbar: the preview commands on the class library's
// preview bar, with tips from the toolkit's own strings. Going away, it
// leaves the frame's dock manager.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolBar.h"

class CKTPrintPreviewToolBar : public CKTToolBar {
    DECLARE_DYNCREATE(CKTPrintPreviewToolBar)
public:
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
