// The link from a dialog in a menu button's popup back to the button: the
// text and command of the closing, the popup forgotten, the rectangle and
// text, and nothing at all once the button's window is gone.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/controls/KTMenuButton.h"
#include "toolkit/dialogs/dialog/KTParentMenuButtonPtr.h"

using namespace dlgtest;

namespace {

// Records what reaches the button's closing handler. The override passes the call on to the base
// class, so the button's normal handling still runs while the test counts.
class HeardMenuButton : public CKTMenuButton {
public:
    int closings = 0;
    DWORD_PTR extra = 0;
    void OnDropDownClosed(UINT command, DWORD_PTR value) override
    {
        ++closings;
        extra = value;
        CKTMenuButton::OnDropDownClosed(command, value);
    }
    void Open(CWnd* popup) { m_pPopupMenu = popup; }
};

class ParentMenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                                    nullptr, 0));
        // The rectangle makes the button 120 - 20 = 100 wide and 55 - 30 = 25 high, the size
        // expected from GetParentRect below.
        ASSERT_TRUE(button.Create("Pick", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 30, 120, 55), &parent, 7));
    }

    marlevo::testkit::HeadlessDesktop desktop;
    CWnd parent;
    HeardMenuButton button;
};

// Each closing reaches the button exactly once with its command and extra value, even when the
// command is 0 or the text is null. Only the change of text depends on both being present.
TEST_F(ParentMenuButtonTest, TheDialogTellsItsButtonHowThePopupClosed)
{
    struct Case {
        const char* text;
        UINT command;
        const char* shown;
        const char* why;
    } const cases[] = {
        {"Red", 5, "Red", "a text and a command: the button takes the text"},
        {"Blue", 0, "Red", "no command: the text stays"},
        {nullptr, 6, "Red", "no text"},
    };
    CKTParentMenuButtonPtr link(&button);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The count runs on across the rows, so each row compares with the value just before its
        // own call.
        const int before = button.closings;
        link.ClosePopup(c.text, c.command, 42);
        EXPECT_EQ(button.closings, before + 1);
        EXPECT_EQ(button.GetMenuResult(), c.command);
        EXPECT_EQ(button.extra, 42u);
        CString text;
        link.GetText(text);
        EXPECT_EQ(text, c.shown);
    }
    link.SetText("Green");
    CString text;
    button.GetWindowText(text);
    EXPECT_EQ(text, "Green");

    // This CWnd never gets a window; its address alone marks a popup as open, and OnPopupClosed
    // has to clear it.
    CWnd popup;
    button.Open(&popup);
    link.OnPopupClosed();
    EXPECT_EQ(button.GetPopupMenu(), nullptr);

    CRect rect;
    EXPECT_EQ(link.GetParentRect(rect), &button);
    // The button is created without a border style, so its window rectangle starts at its own
    // client origin and a literal can be expected.
    EXPECT_EQ(rect, CRect(0, 0, 100, 25)) << "the window rectangle in the button's client coordinates";
}

TEST_F(ParentMenuButtonTest, WithoutAButtonOrItsWindowNothingHappens)
{
    CKTParentMenuButtonPtr none(nullptr);
    none.ClosePopup("Red", 5, 0);
    none.OnPopupClosed();
    CRect rect(1, 2, 3, 4);
    EXPECT_EQ(none.GetParentRect(rect), nullptr);
    CString text = "kept";
    none.GetText(text);
    EXPECT_EQ(text, "kept");

    CKTParentMenuButtonPtr link(&button);
    // The button object outlives its window, so the link's pointer stays valid and closings can
    // still be read. The count of 0 shows that the closing handler was not reached.
    button.DestroyWindow();
    link.ClosePopup("Red", 5, 0);
    EXPECT_EQ(button.closings, 0);
    EXPECT_EQ(link.GetParentRect(rect), nullptr);
}

// Covers the whole path: the dialog's OK handling calls the link it was given, and the link tells
// the button, with IDOK as the command.
TEST_F(ParentMenuButtonTest, ADialogInThePopupTellsTheButtonOnOk)
{
    TemplateDialog dialog(MakeTemplate({}, {0, 0, 80, 40}, WS_CHILD | WS_VISIBLE));
    dialog.SetClosePopupHandler(new CKTParentMenuButtonPtr(&button));
    ASSERT_TRUE(dialog.Make(&parent));
    dialog.HandleOK();
    EXPECT_EQ(button.closings, 1);
    EXPECT_EQ(button.GetMenuResult(), UINT(IDOK));
    // Destroying the dialog after OK must not report a second closing, so the count is read again
    // afterwards.
    dialog.DestroyWindow();
    EXPECT_EQ(button.closings, 1) << "told once";
}

}  // namespace
