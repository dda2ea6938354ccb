// A child window the looks take for a frame's status bar by its class name.
#pragma once

#include <afx.h>

#include "platform/afxwin/CWnd.h"

class NamedStatusBar : public CWnd {
public:
    CRuntimeClass* GetRuntimeClass() const override { return &s_kind; }
    inline static CRuntimeClass s_kind = {"CKTStatusBar", static_cast<int>(sizeof(CWnd)), 0xFFFF, nullptr,
                                          RUNTIME_CLASS(CWnd)};
};
