// COleDocIPFrameWnd: The in-place frame of a document server. Thin, as its base: a run-time class to ask for.
#pragma once

#include "platform/afxframe/COleIPFrameWnd.h"

class COleDocIPFrameWnd : public COleIPFrameWnd {
    DECLARE_DYNCREATE(COleDocIPFrameWnd)
public:
    COleDocIPFrameWnd() = default;
    ~COleDocIPFrameWnd() override = default;
};
