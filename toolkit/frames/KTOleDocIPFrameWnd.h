// The toolkit's in-place frame of a document-object server: the class
// library's document in-place frame with the toolkit's bars, docking and
// frame implementation. Its dock manager learns the frame when the window
// is made.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxframe/COleDocIPFrameWnd.h"
#include "toolkit/frames/KTOleInPlaceFrame.h"

class CKTOleDocIPFrameWnd : public TKTOleInPlaceFrame<COleDocIPFrameWnd> {
    DECLARE_DYNCREATE(CKTOleDocIPFrameWnd)
public:
    CKTOleDocIPFrameWnd() : TKTOleInPlaceFrame<COleDocIPFrameWnd>(FALSE) {}

protected:
    BOOL IsItemFrame() const override { return FALSE; }
};
