// The file dialog's splitter between the folder tree and the folder view:
// it passes the view's folder changes on to the pane.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/frames/KTSplitterWnd.h"

class CKTFileDialogSplitterWnd : public CKTSplitterWnd {
    DECLARE_DYNAMIC(CKTFileDialogSplitterWnd)

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
