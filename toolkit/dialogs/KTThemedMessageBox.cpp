/*
 * Turns the convenience calls into one record and runs the box it describes. ShowThemedMessageBox
 * and ShowThemedMessageBoxForActive pass language 0 to ShowThemedMessageBoxEx, which fills a
 * record on its stack and hands it to DoThemedMessageBox. There the answer comes from an unseen
 * box, a box of the record's class or the plain box. The shown boxes run modally, so the record
 * outlives them.
 */
#include "toolkit/dialogs/KTThemedMessageBox.h"

#include <memory>

#include "platform/dialog/MessageBoxPresentation.h"
#include "toolkit/dialogs/KTMessageBox.h"
#include "toolkit/dialogs/KTMessageLightBox.h"

int ShowThemedMessageBox(CWnd* owner, LPCSTR text, LPCSTR caption, UINT style, LPCSTR checkText, int* checkResult,
                         LPCSTR header)
{
    return ShowThemedMessageBoxEx(owner, text, caption, style, 0, checkText, checkResult, header);
}

int ShowThemedMessageBoxForActive(LPCSTR text, UINT style, LPCSTR checkText, int* checkResult, LPCSTR header)
{
    return ShowThemedMessageBoxEx(CWnd::GetActiveWindow(), text, AfxGetAppName(), style, 0, checkText, checkResult,
                                  header);
}

int ShowThemedMessageBoxEx(CWnd* owner, LPCSTR text, LPCSTR caption, UINT style, WORD language, LPCSTR checkText,
                           int* checkResult, LPCSTR header)
{
    DAVI_MSGBOXPARAMS params;
    InitMessageBoxParams(&params);
    // The defaults leave the size of the system's block here; the box's own fields are filled
    // below, so the record states its full size.
    params.cbSize = sizeof params;
    params.hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    params.lpszText = text;
    params.lpszCaption = caption;
    params.dwStyle = style;
    params.dwLanguageId = language;
    params.bNoThemedLook = CKTMessageBoxImpl::s_bNoThemedLook;
    params.bNoThemedFrame = CKTMessageBoxImpl::s_bNoThemedFrame;
    params.lpszHeader = header;
    if (checkText != nullptr && checkResult != nullptr) {
        params.bHasCheckBox = 1;
        params.bCheckBoxChecked = *checkResult;
        params.lpszCheckBoxText = checkText;
        params.pCheckResult = checkResult;
    }
    return DoThemedMessageBox(&params);
}

int DoThemedMessageBox(DAVI_MSGBOXPARAMS* params)
{
    if (params == nullptr) return 0;
    if (!CanPresentMessageBox()) {
        // Nobody can answer: the default button, and the check box as it stands.
        CKTMessageBox unseen(params);
        const int answer = unseen.DefaultAnswer();
        // With IDOK as the default button, a box that starts checked stores 1 and an unchecked one
        // stores 0.
        if (params->pCheckResult != nullptr) *params->pCheckResult = params->bCheckBoxChecked ? answer : 0;
        return answer;
    }
    if (params->pBoxClass != nullptr) {
        // The box is owned here and destroyed on return. If creation fails or gives an object of
        // another class, both casts yield null and the plain box below is used.
        std::unique_ptr<CObject> object(params->pBoxClass->CreateObject());
        if (auto* box = dynamic_cast<CKTMessageBox*>(object.get())) {
            box->SetParams(params);
            return int(box->RunModal());
        }
        if (auto* lightBox = dynamic_cast<CKTMessageLightBox*>(object.get())) {
            // SetBoxParams, unlike SetParams, also carries over the light-box options.
            lightBox->SetBoxParams(params);
            return int(lightBox->RunModal());
        }
    }
    CKTMessageBox box(params);
    return int(box.RunModal());
}
