// The command-UI record of a tasks pane's tasks: its index is the group's,
// its id the command's, its other pointer the pane. Enabling acts on every
// task of that group with that command (the pane may force one off); a
// text (cut at its first tab) renames them.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxwin/CCmdUI.h"

class CKTTasksPane;

class CKTTaskCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override;
    void SetText(LPCSTR text) override;

private:
    CKTTasksPane* Pane() const;
};
