// The command-update object of ribbon elements: the frame's update handlers
// set the state of the element being updated. An element changes, and is
// redrawn in the window the update runs for, only where its state differs.
#pragma once

#include "platform/afxwin/CCmdUI.h"

class CKTBaseRibbonElement;

class CKTRibbonCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetRadio(BOOL on = TRUE) override;
    void SetText(LPCSTR text) override;

    // The element being updated (null: nothing to change).
    CKTBaseRibbonElement* m_pUpdated = nullptr;

private:
    void RedrawUpdated();
};
