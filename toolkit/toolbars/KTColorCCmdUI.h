// The command update of a colour bar: it records whether a handler enabled
// the bar's command.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CCmdUI.h"

class CKTColorCCmdUI : public CCmdUI {
public:
    CKTColorCCmdUI() = default;
    void Enable(BOOL on = TRUE) override;

    BOOL m_bEnabled = TRUE;
};
