// CDialogBar: a control bar made from a dialog template (a child dialog):
// as tall (or wide) as its template along its frame's side, its controls
// enabled and checked at idle by the command handlers, and the commands
// of its controls passed to its owner (the frame, which routes them).
#pragma once

#include "platform/afxframe/CControlBar.h"

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    BOOL Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id);
    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // The controls' commands and notifications the bar leaves go to its owner.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CSize m_sizeDefault;  // the template's size
};
