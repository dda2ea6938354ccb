// The invisible pane that stands in a tab row as the preview of a tab a
// drag would add: it paints nothing of its own.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/docking/KTDockingControlBar.h"

class CKTDummyDockingControlBar : public CKTDockingControlBar {
public:
    CKTDummyDockingControlBar() = default;
    ~CKTDummyDockingControlBar() override = default;

    // Made hidden, without caption, with control id -2, as a child of the parent.
    BOOL CreateDummy(CWnd* parent);

protected:
    // The page of the preview tab shows what lies beneath: no background.
    void DoPaint(CDC*) override {}
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    DECLARE_MESSAGE_MAP()
};
