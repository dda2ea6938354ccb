// The grid control. Declared here with what the colour bar needs of it
// today: a colour item of the grid opens a colour bar that the grid owns;
// the grid takes the colour chosen there, may draw the bar's colour boxes,
// and is told when the bar closes. The grid itself (rows, items, columns,
// filtering, clipboard and export) grows on this declaration.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CWnd.h"

class CKTGridCtrl : public CWnd {
    DECLARE_DYNAMIC(CKTGridCtrl)
public:
    // The colour chosen in the colour bar the grid owns (-1: automatic).
    virtual void UpdateColor(COLORREF /*color*/) {}
    // May draw a box of the bar itself: FALSE leaves it to the bar.
    virtual BOOL OnDrawColorBox(CDC* /*dc*/, const CRect& /*rect*/, COLORREF /*color*/, BOOL /*automatic*/,
                                BOOL /*checked*/, BOOL /*disabled*/)
    {
        return FALSE;
    }
    // The colour bar the grid owns is closing.
    virtual void OnColorBarClosed() {}
};
