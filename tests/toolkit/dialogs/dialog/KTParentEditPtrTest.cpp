// The link from a dialog in a themed edit's popup back to the edit: the
// text of the closing, the popup forgotten, the rectangle and text, and
// nothing at all once the edit's window is gone.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/dialogs/dialog/KTParentEditPtr.h"

namespace {

// An edit whose open popup the test can set and read.
class PopupEdit : public CKTEdit {
public:
    // The edit keeps a bare pointer, so a CWnd that never got a window is enough to stand for an
    // open popup.
    void Open(CWnd* popup) { m_pPopupDialog = popup; }
    CWnd* Popup() const { return m_pPopupDialog; }
};

// The desktop is the first member, so it is built before both windows and destroyed after them.
class ParentEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                                    nullptr, 0));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 30, 160, 52), &parent, 9));
        edit.SetWindowText("Start");
    }

    marlevo::testkit::HeadlessDesktop desktop;
    CWnd parent;
    PopupEdit edit;
};

TEST_F(ParentEditTest, TheDialogTellsItsEditHowThePopupClosed)
{
    struct Case {
        const char* text;
        UINT command;
        const char* shown;
        // The rows build on each other: the first puts "Red" into the edit, and the next two prove
        // that a zero command or a null text leaves it there. Reordering them would change what is
        // expected.
        const char* why;
    } const cases[] = {
        {"Red", 5, "Red", "a text and a command: the edit takes the text"},
        {"Blue", 0, "Red", "no command: the text stays"},
        {nullptr, 6, "Red", "no text"},
    };
    CKTParentEditPtr link(&edit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        link.ClosePopup(c.text, c.command, 42);
        CString text;
        link.GetText(text);
        EXPECT_EQ(text, c.shown);
    }
    // Unlike ClosePopup, SetText needs no command to change the edit's text.
    link.SetText("Green");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "Green");

    CWnd popup;
    edit.Open(&popup);
    link.OnPopupClosed();
    EXPECT_EQ(edit.Popup(), nullptr);

    CRect rect;
    EXPECT_EQ(link.GetParentRect(rect), &edit);
    // The edit has a border, so its window rectangle need not start at its client origin. The
    // expected value is therefore computed here, and the size is checked apart from it: 160 - 20 =
    // 140 wide and 52 - 30 = 22 high.
    CRect expected;
    edit.GetWindowRect(expected);
    edit.ScreenToClient(expected);
    EXPECT_EQ(rect, expected) << "the window rectangle in the edit's client coordinates";
    EXPECT_EQ(rect.Size(), CSize(140, 22));
}

TEST_F(ParentEditTest, WithoutAnEditOrItsWindowNothingHappens)
{
    CKTParentEditPtr none(nullptr);
    none.ClosePopup("Red", 5, 0);
    none.OnPopupClosed();
    CRect rect(1, 2, 3, 4);
    EXPECT_EQ(none.GetParentRect(rect), nullptr);
    CString text = "kept";
    none.GetText(text);
    EXPECT_EQ(text, "kept");

    CKTParentEditPtr link(&edit);
    CWnd popup;
    edit.Open(&popup);
    // Only the window goes; the C++ object lives on in the fixture. The link still holds a valid
    // pointer and has to notice the missing window itself, and the popup pointer can still be read
    // afterwards.
    edit.DestroyWindow();
    link.ClosePopup("Red", 5, 0);
    link.OnPopupClosed();
    EXPECT_EQ(edit.Popup(), &popup) << "a link to a gone window touches nothing";
    EXPECT_EQ(link.GetParentRect(rect), nullptr);
}

}  // namespace
