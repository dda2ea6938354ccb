// The content dialog of a notification popup window: text measuring, the
// layout of icon, heading, message and link, and commands to the window.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/WindowTree.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTPopupDlg.h"

using marlevo::testkit::DumpWindowTree;
using marlevo::testkit::HeadlessDesktop;

namespace {

// Stands for the popup window: counts what the dialog tells it.
class TestPopupWindow : public CKTPopupWindow {
public:
    int closes = 0;
    int presses = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counted and not passed on, so the window outlives the message and can be told to close a
        // second time.
        if (message == WM_CLOSE) {
            ++closes;
            return 0;
        }
        // Only watched: the press still goes to the real window procedure.
        if (message == WM_LBUTTONDOWN) ++presses;
        return CKTPopupWindow::WindowProc(message, wParam, lParam);
    }
};

// Joins the words with single spaces, giving 5 * count - 1 characters: 299 for 60 words, 2999 for
// 600. The spaces are where the text can wrap.
std::string Words(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += i == 0 ? "word" : " word";
    return text;
}

// Spells a rectangle the way the window tree dump does, so that it can be searched for in the
// dump.
std::string Rect(const CRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Provides an 800 by 600 desktop with a popup window on it, and leaves the dialog to be made by
// each test, as its parameters differ. An empty heading or link or a null icon stands for a part
// that is left out.
class KTPopupDlgTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 300),
                                    nullptr, 0));
    }
    void TearDown() override
    {
        // The dialog is the window's child and goes first; a test that failed early may not have
        // created it.
        if (dialog.GetSafeHwnd() != nullptr) dialog.DestroyWindow();
        window.DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    ::testing::AssertionResult Make(const char* message, const char* heading = "", HICON icon = nullptr,
                                    const char* link = "")
    {
        CKTPopupWindowParams params;
        params.strText = message;
        params.strHeading = heading;
        params.hIcon = icon;
        params.strURL = link;
        // The link button gets this as its control id, and the tests look for it by that number.
        params.nURLCmdID = 4321;
        if (!dialog.CreateFromParams(params, &window)) return ::testing::AssertionFailure() << "not created";
        return ::testing::AssertionSuccess();
    }
    // The height is measured for the dialog's window, so the dialog has to be created first.
    int TextHeight() { return KTGetGlobalUtils().GetTextHeight(dialog.GetSafeHwnd()); }

    HeadlessDesktop desktop{800, 600};
    TestPopupWindow window;
    CKTPopupDlg dialog;
};

}  // namespace

TEST_F(KTPopupDlgTest, TextBoxesGrowInStepsOfThreeHeightsByOne)
{
    ASSERT_TRUE(Make("Hi"));
    const int h = TextHeight();
    ASSERT_GT(h, 0);
    const struct Case {
        const char* why;
        std::string text;
        bool grows, fits;
    } cases[] = {
        {"one word: the first box", "Hi", false, true},
        {"a word that cannot wrap fits one line: the first box", std::string(100, 'x'), false, true},
        {"a long message", Words(60), true, true},
        {"a text larger than the work area: the box stops there", Words(600), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CSize size = dialog.GetTextSize(c.text.c_str());
        // Half the margin of 10 is added to both sides of the size. With a text height of 16 a
        // step is 48 wide, so a first box is reported as 53; less 5 that is 48, a whole step.
        const int box = size.cx - 10 / 2;  // less half the vertical margin
        EXPECT_EQ(box % (3 * h), 0) << "whole steps of three heights";
        const int steps = box / (3 * h);
        if (!c.grows) {
            EXPECT_EQ(steps, 1);
        } else {
            EXPECT_GT(steps, 1);
        }
        if (c.fits) {
            // Each step adds three heights across and one down, so after n steps the text may be n
            // heights tall.
            EXPECT_LE(size.cy - 10 / 2, steps * h) << "the text fits its box";
        } else {
            EXPECT_GT(box, 800) << "the box grew past the work area's width and stopped";
        }
        // The box grows only while it is within the work area, so it can overshoot by less than
        // one step. With a height of 16 it would stop at 17 * 48 = 816, below the limit of 848.
        EXPECT_LE(box, 800 + 3 * h) << "never much wider than the work area";
    }
    EXPECT_EQ(dialog.GetTextSize(""), CSize(0, 0));
}

TEST_F(KTPopupDlgTest, AMessageOver512CharactersIsCutTo511AndAnEllipsis)
{
    const std::string long600(600, 'm');
    ASSERT_TRUE(Make(long600.c_str()));
    EXPECT_EQ(dialog.GetMessageText(), CString(std::string(511, 'm').c_str()) + "...");
    CString shown;
    dialog.GetMessageStatic()->GetWindowText(shown);
    // The control shows the cut text as well: 511 characters and three dots.
    EXPECT_EQ(shown.GetLength(), 514);
}

TEST_F(KTPopupDlgTest, ControlRectanglesWithAndWithoutIconAndHeading)
{
    HICON icon = ::LoadIconA(nullptr, IDI_INFORMATION);
    ASSERT_NE(icon, nullptr);
    const struct Case {
        const char* why;
        bool icon, heading;
    } cases[] = {{"message and link", false, false}, {"icon", true, false}, {"heading", false, true},
                 {"icon and heading", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // One dialog object serves all rows, so the window of the previous row is destroyed before
        // the next is created.
        if (dialog.GetSafeHwnd() != nullptr) dialog.DestroyWindow();
        ASSERT_TRUE(Make("The stream is back", c.heading ? "Input 3" : "", c.icon ? icon : nullptr, "Open the log"));
        const CSize message = dialog.GetTextSize("The stream is back"), link = dialog.GetTextSize("Open the log");
        // Message and link share the width of the wider one, so their right edges line up.
        const int width = std::max(message.cx, link.cx);
        // The icon moves the text column from 10 to 52: margin, icon width and a gap of 10.
        const int x = c.icon ? 10 + 32 + 10 : 10;
        int y = 10;
        const std::string tree = DumpWindowTree(dialog.GetSafeHwnd());
        if (c.icon) {
            EXPECT_NE(tree.find("Static id=" + std::to_string(0xFFFF) + " (10,10,42,42) hidden"), std::string::npos)
                << tree;
        }
        if (c.heading) {
            CRect heading;
            // The window rectangle is in screen coordinates and has to be turned into the dialog's
            // own before it is compared.
            dialog.GetHeadingStatic()->GetWindowRect(heading);
            dialog.ScreenToClient(heading);
            EXPECT_EQ(heading.TopLeft(), CPoint(x, 10));
            // A heading pushes message and link down; without one the message starts at the top
            // margin.
            y = heading.bottom + 10;
        }
        const CRect text(x, y, x + width, y + message.cy);
        const CRect button(x, text.bottom + 10, x + width, text.bottom + 10 + link.cy);
        EXPECT_NE(tree.find(Rect(text) + " shown"), std::string::npos) << tree;
        EXPECT_NE(tree.find("id=4321 " + Rect(button) + " shown"), std::string::npos) << tree;
        const int iconPart = c.icon ? 42 : 0;
        // The width is the text plus a margin of 10 on either side, plus 42 for an icon and its
        // gap. The height goes by the lower of the two columns: the icon ends at 42, which makes
        // 52 with the margin, or the link's bottom plus 10 if that is more.
        EXPECT_EQ(dialog.StoredOffset(), CSize(width + 20 + iconPart, std::max(c.icon ? 52 : 0, button.bottom + 10)));
    }
}

TEST_F(KTPopupDlgTest, OkAndCancelFromTheKeyboardCloseThePopupWindow)
{
    ASSERT_TRUE(Make("Hello", "", nullptr, "Open"));
    // An lParam of 0 means that no control sent the command, as with Enter or Escape.
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(window.closes, 1);
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(window.closes, 2);
    // A control's own command is the dialog's.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(4321, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.GetLinkButton()->GetSafeHwnd()));
    // The link's command came with the button's handle and its own id, so it must not be taken for
    // a request to close.
    EXPECT_EQ(window.closes, 2);
    // A press on the dialog goes on to the window, which may move.
    dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(window.presses, 1);
}
