// The toolkit's themed message box: a dialog on the toolkit's empty
// template whose content, layout and commands are its message-box part.
// It answers as the system's box does for the same style bits, can be
// dragged by its background and copies itself to the clipboard on Ctrl+C.
// While a test's message-box answerer is installed, the box asks it each
// time it waits for input, as the system's box does.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/KTMessageBoxImpl.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

class CKTMessageBox : public CKTDialog, public CKTMessageBoxImpl {
    DECLARE_DYNCREATE(CKTMessageBox)

public:
    // The toolkit's empty template every box is made on.
    static constexpr UINT kTemplateId = 17302;

    CKTMessageBox();
    explicit CKTMessageBox(const DAVI_MSGBOXPARAMS* params);

    BOOL ContinueModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void StretchButtonArea();
};
