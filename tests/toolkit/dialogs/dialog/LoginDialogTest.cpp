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
#include "tests/toolkit/dialogs/dialog/LoginDialogForTest.h"

HINSTANCE MarlevoResources_dialogtests();

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PressKey;
using marlevo::testkit::ScriptedMessageBoxAnswerer;
using marlevo::testkit::TypeText;

using dlgtest::LoginDialog;
using dlgtest::StoredPassword;

// The dialog's template is looked up through the current resource handle, so the handle is
// switched before a test runs and put back afterwards. The handle is process-wide state, and later
// tests would otherwise inherit it.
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

// The step types the password and a newline that acts as Enter. OnOK shifts each typed character
// by one, so "sesame" becomes "tftbnf" and equals the stored form.
TEST_F(LoginDialogTest, TheRightPasswordAndEnterEndWithOk)
{
    LoginDialog dialog(StoredPassword("sesame"));
    dialog.steps = {[](LoginDialog&) { TypeText("sesame\n"); return true; }};
    EXPECT_EQ(dialog.RunModal(), IDOK);
    EXPECT_EQ(dialog.okCalls, 1);
    EXPECT_TRUE(dialog.themedAfterInit);
    // RunModal has destroyed the window by the time it returns, though the dialog object still
    // exists.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST_F(LoginDialogTest, AWrongPasswordShowsOneMessageAndKeepsTheDialogOpen)
{
    ScriptedMessageBoxAnswerer answers;
    // The answer has to be in place before RunModal, because the message box opens inside the
    // modal loop while nothing else could close it.
    answers.Expect("Invalid Password!", MessageBoxAnswer{IDOK});
    LoginDialog dialog(StoredPassword("sesame"));
    std::string kept;
    bool openAfterRefusal = false;
    // The second step runs at a later idle, once the refusal is over. It reads the dialog's state
    // while the window still exists, then presses Escape so that RunModal can return.
    dialog.steps = {
        [](LoginDialog&) { TypeText("guess\n"); return true; },
        [&](LoginDialog& d) {
            openAfterRefusal = d.IsWindowVisible() != FALSE;
            kept = d.PasswordText();
            PressKey(VK_ESCAPE);
            return true;
        },
    };
    EXPECT_EQ(dialog.RunModal(), IDCANCEL);
    // One box presented and no answer left over means that the refusal was shown exactly once.
    EXPECT_EQ(answers.Presented().size(), 1u);
    EXPECT_EQ(answers.Remaining(), 0u);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(kept, "guess") << "the typed text stays";
    // Escape goes through cancelling and not through OnOK, so only the wrong attempt is counted.
    EXPECT_EQ(dialog.okCalls, 1);
}

TEST_F(LoginDialogTest, EscapeCancels)
{
    LoginDialog dialog(StoredPassword("sesame"));
    dialog.steps = {[](LoginDialog&) { PressKey(VK_ESCAPE); return true; }};
    EXPECT_EQ(dialog.RunModal(), IDCANCEL);
    EXPECT_EQ(dialog.okCalls, 0);
}

}  // namespace
