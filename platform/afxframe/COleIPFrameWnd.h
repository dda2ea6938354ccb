// COleIPFrameWnd: The frame of a server's item edited in place. Without in-place activation it is a frame and a run-time class to ask for.
#pragma once

#include "platform/afxframe/CFrameWnd.h"

class COleIPFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(COleIPFrameWnd)
public:
    COleIPFrameWnd() = default;
    ~COleIPFrameWnd() override = default;
};
