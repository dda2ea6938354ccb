// The application's login dialog on the themed dialog: its own template
// (214), the themed look switched on after the base initialisation, OK that
// ends with IDOK through the themed dialog's OK handling, and a wrong
// password answered by one message box while the dialog stays open.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/res/Resource.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "res/app/resource.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

HINSTANCE MarlevoResources_dialogtests();

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PressKey;
using marlevo::testkit::ScriptedMessageBoxAnswerer;
using marlevo::testkit::TypeText;

constexpr int kPasswordBytes = 200;

// The stored form of a password: every character's code plus one.
std::string Stored(const std::string& password)
{
    std::string stored = password;
    for (char& c : stored) c = char(static_cast<unsigned char>(c) + 1);
    return stored;
}

// The login dialog as the application writes it, with scripted steps run
// at the modal loop's first idle after each step.
class LoginDialog : public CKTDialog {
public:
    explicit LoginDialog(std::string storedPassword)
        : CKTDialog(UINT(IDD_LOGIN)), m_stored(std::move(storedPassword))
    {
    }
    std::vector<std::function<void(LoginDialog&)>> steps;
    int okCalls = 0;
    bool themedAfterInit = false;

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
        if (count == 0 && m_step < steps.size()) steps[m_step++](*this);
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_stored;
    size_t m_step = 0;
};

BEGIN_MESSAGE_MAP(LoginDialog, CKTDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

std::string PasswordText(CWnd& dialog)
{
    char text[kPasswordBytes] = {};
    dialog.GetDlgItemText(IDC_PASSWORD, text, kPasswordBytes);
    return text;
}

class LoginDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_dialogtests());
    }
    void TearDown() override { AfxSetResourceHandle(m_previous); }

    HeadlessDesktop desktop{800, 600};
    HINSTANCE m_previous = nullptr;
};

TEST_F(LoginDialogTest, TheRightPasswordAndEnterEndWithOk)
{
    LoginDialog dialog(Stored("sesame"));
    dialog.steps = {[](LoginDialog&) { TypeText("sesame\n"); }};
    EXPECT_EQ(dialog.RunModal(), IDOK);
    EXPECT_EQ(dialog.okCalls, 1);
    EXPECT_TRUE(dialog.themedAfterInit);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST_F(LoginDialogTest, AWrongPasswordShowsOneMessageAndKeepsTheDialogOpen)
{
    ScriptedMessageBoxAnswerer answers;
    answers.Expect("Invalid Password!", MessageBoxAnswer{IDOK});
    LoginDialog dialog(Stored("sesame"));
    std::string kept;
    bool openAfterRefusal = false;
    dialog.steps = {
        [](LoginDialog&) { TypeText("guess\n"); },
        [&](LoginDialog& d) {
            openAfterRefusal = d.IsWindowVisible() != FALSE;
            kept = PasswordText(d);
            PressKey(VK_ESCAPE);
        },
    };
    EXPECT_EQ(dialog.RunModal(), IDCANCEL);
    EXPECT_EQ(answers.Presented().size(), 1u);
    EXPECT_EQ(answers.Remaining(), 0u);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(kept, "guess") << "the typed text stays";
    EXPECT_EQ(dialog.okCalls, 1);
}

TEST_F(LoginDialogTest, EscapeCancels)
{
    LoginDialog dialog(Stored("sesame"));
    dialog.steps = {[](LoginDialog&) { PressKey(VK_ESCAPE); }};
    EXPECT_EQ(dialog.RunModal(), IDCANCEL);
    EXPECT_EQ(dialog.okCalls, 0);
}

}  // namespace
