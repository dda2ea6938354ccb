// COleCntrFrameWnd: The container's frame that an in-place frame works against. Thin: a run-time class to ask for.
#pragma once

#include "platform/afxframe/CFrameWnd.h"

class COleCntrFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(COleCntrFrameWnd)
public:
    COleCntrFrameWnd() = default;
    ~COleCntrFrameWnd() override = default;
};
