// The themed message box shown as a light box over the dimmed main frame:
// the same content, layout, commands and clipboard copy as the message box,
// in a light box whose frame adds 10 scaled pixels each way. Made only when
// a caller asks for it by runtime class through the box's record.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/KTLightBoxDialog.h"
#include "toolkit/dialogs/KTMessageBoxImpl.h"

class CKTMessageLightBox : public CKTLightBoxDialog, public CKTMessageBoxImpl {
    DECLARE_DYNCREATE(CKTMessageLightBox)

public:
    CKTMessageLightBox();
    // The record's light-box options shape the light box.
    explicit CKTMessageLightBox(const DAVI_MSGBOXPARAMS* params);

    // A new record: the message box and its light-box options.
    void SetBoxParams(const DAVI_MSGBOXPARAMS* params);

    BOOL ContinueModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The hide animation runs to its end before the box closes.
    void OnBeforeClose() override;
    // No wider than the frame it lies on when that frame is small.
    int GetMaxTextWidth(CRect& work) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The content grows by the light-box frame; the button area follows the client's bottom.
    void GrowForFrame();
    void StretchButtonArea();
};
