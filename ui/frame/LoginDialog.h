// "Login" (template 214): asks the operator for the configuration password
// and ends with OK only when the typed text is the password kept in
// settings.ini. A refused password shows "Invalid Password!", keeps the
// dialog open with the typed text and is logged, as the dialog tells.
//
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/dialog/KTDialog.h"

class CLoginDialog : public CKTDialog {
public:
    static constexpr UINT kTemplateId = 214;
    static constexpr int kPasswordId = 1061;
    static constexpr int kPasswordBuffer = 200;  // at most 199 bytes are read
    static constexpr const char* kRefusal = "Invalid Password!";
    static constexpr const char* kRefusalLog = "Login failed: invalid password";

    explicit CLoginDialog(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
};
