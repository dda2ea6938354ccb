// The application's login dialog as it is written on the themed dialog, for
// the tests: template 214, the themed look after the base initialisation,
// the stored password compared after shifting every typed character by one,
// "Invalid Password!" for a wrong one. Scripted steps run at the modal
// loop's idle: a step that answers false is tried again at the next idle.
#pragma once

#include <afx.h>

#include <functional>
#include <string>
#include <vector>

#include "res/app/resource.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

namespace dlgtest {

constexpr int kPasswordBytes = 200;
constexpr LPARAM kMaxIdleRetries = 500;

// The stored form of a password: every character's code plus one.
inline std::string StoredPassword(const std::string& password)
{
    std::string stored = password;
    for (char& c : stored) c = char(static_cast<unsigned char>(c) + 1);
    return stored;
}

class LoginDialog : public CKTDialog {
public:
    explicit LoginDialog(std::string storedPassword)
        : CKTDialog(UINT(IDD_LOGIN)), m_stored(std::move(storedPassword))
    {
    }
    std::vector<std::function<bool(LoginDialog&)>> steps;
    int okCalls = 0;
    bool themedAfterInit = false;

    std::string PasswordText()
    {
        char text[kPasswordBytes] = {};
        GetDlgItemText(IDC_PASSWORD, text, kPasswordBytes);
        return text;
    }

protected:
    BOOL OnInitDialog() override
    {
        CKTDialog::OnInitDialog();
        EnableThemedLook(TRUE);
        themedAfterInit = IsThemedLook() != FALSE;
        return TRUE;
    }
    void OnOK() override
    {
        ++okCalls;
        char typed[kPasswordBytes] = {};
        GetDlgItemText(IDC_PASSWORD, typed, kPasswordBytes);
        for (char* c = typed; *c != '\0'; ++c) *c = char(static_cast<unsigned char>(*c) + 1);
        if (m_stored == typed) {
            CKTDialog::OnOK();
            return;
        }
        AfxMessageBox("Invalid Password!");
    }
    LRESULT OnKickIdle(WPARAM, LPARAM count)
    {
        if (m_step >= steps.size() || (count != 0 && !m_retrying)) return FALSE;
        if (steps[m_step](*this)) {
            ++m_step;
            m_retrying = false;
            return FALSE;
        }
        m_retrying = true;
        return count < kMaxIdleRetries;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_stored;
    size_t m_step = 0;
    bool m_retrying = false;
};

}  // namespace dlgtest
