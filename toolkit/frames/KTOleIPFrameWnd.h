// The toolkit's in-place frame of a server item: the class library's
// in-place frame with the toolkit's bars, docking and frame implementation.
// Its dock manager knows the frame from construction.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxframe/COleIPFrameWnd.h"
#include "toolkit/frames/KTOleInPlaceFrame.h"

class CKTOleIPFrameWnd : public TKTOleInPlaceFrame<COleIPFrameWnd> {
    DECLARE_DYNCREATE(CKTOleIPFrameWnd)
public:
    CKTOleIPFrameWnd() : TKTOleInPlaceFrame<COleIPFrameWnd>(TRUE) {}

protected:
    BOOL IsItemFrame() const override { return TRUE; }
};
