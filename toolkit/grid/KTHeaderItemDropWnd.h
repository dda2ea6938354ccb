// The drop marker of a header drag: two red arrows, one pointing down over
// the header row and one up under it, with the insertion edge between
// their tips. The arrows are the window's region.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTHeaderItemDropWnd : public CWnd {
public:
    // `gap`: the distance between the arrow tips (the header's height);
    // the arrows are scaled to `dpi` (the grid window's).
    virtual BOOL Create(int gap, int dpi = 96);
    // The arrows' width at the given DPI (9 pixels at 96).
    static int ArrowWidth(int dpi);

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
