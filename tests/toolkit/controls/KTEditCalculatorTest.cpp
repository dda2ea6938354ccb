// The edit's calculator mode: its button opens the calculator popup under
// the edit, started at the text's number; keys typed or clicked there
// compute, and each result becomes the edit's text.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/controls/ControlsTestSupport.h"
#include "toolkit/controls/KTCalculatorPopup.h"
#include "toolkit/controls/KTEdit.h"

namespace {

using marlevo::testkit::PumpAppUntilIdle;

// The edit's parent: keeps the commands it hears.
class CommandParent : public CWnd {
public:
    // One WM_COMMAND taken apart: the control's id is the low word of wParam, the notice code its
    // high word, and lParam holds the window that sent it.
    struct Command {
        UINT id;
        UINT code;
        HWND sender;
    };
    std::vector<Command> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The command is kept before the base class handles it, so the list holds every WM_COMMAND
        // in order of arrival, whatever the base class makes of it.
        if (message == WM_COMMAND) commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// An edit that fills the calculator's owner-key hook.
class HookEdit : public CKTEdit {
public:
    std::vector<UINT> userCommands;
    // The null check doesn't end the test, so the command id is recorded even when it fails.
    void OnCalculatorUserCommand(CKTCalculator* calculator, UINT command) override
    {
        EXPECT_NE(calculator, nullptr);
        userCommands.push_back(command);
    }
};

class EditCalculatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The animation type is a static setting shared by every test in the process, which is why
        // TearDown sets it again. It must be set before a popup opens.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
        // The id 100 is the one Notices() filters on, so the two must change together.
        ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                  CRect(40, 20, 260, 44), &parent, 100));
        PumpAppUntilIdle();
    }
    void TearDown() override
    {
        // The popup is closed and the queue drained while the edit still exists; then the edit
        // goes before its parent. Tests that already closed the popup get null here and skip the
        // step.
        if (CWnd* popup = edit.GetCalculatorPopup(); popup != nullptr) popup->SendMessage(WM_CLOSE);
        PumpAppUntilIdle();
        edit.DestroyWindow();
        parent.DestroyWindow();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        marlevo::user::ResetInputState();
    }

    // Opens the calculator when it is closed and closes it when it is open. The button's rectangle
    // is in client coordinates and the click needs screen ones. The queue is pumped before
    // returning, so callers can look at the popup at once.
    void PressButton()
    {
        CRect rect = edit.GetButtonRect();
        edit.ClientToScreen(rect);
        marlevo::testkit::ClickAt(rect.CenterPoint());
        PumpAppUntilIdle();
    }
    // Null when no popup is open, since the downcast passes null through, so tests use it to check
    // for closing as well.
    CKTCalculatorPopup* Popup() { return DYNAMIC_DOWNCAST(CKTCalculatorPopup, edit.GetCalculatorPopup()); }
    // Needs an open popup, because the result of Popup() is dereferenced unchecked; tests assert
    // Popup() first.
    CKTCalculator& Calculator() { return Popup()->GetCalculator(); }
    // Clicks the calculator's keys with these captions.
    void ClickKeys(std::initializer_list<const char*> captions)
    {
        // The popup is looked up again for each caption, because a click such as "=" may have
        // closed it. A failed assertion here leaves only this helper, and the calling test goes
        // on.
        for (const char* caption : captions) {
            ASSERT_NE(Popup(), nullptr) << caption;
            int found = -1;
            // The search starts at index 1, so button 0 is never matched. There is no break: if
            // two buttons had the same caption, the last one would be clicked.
            for (int index = 1; index < Calculator().GetCount(); ++index)
                if (Calculator().GetButton(index)->m_strText == caption) found = index;
            ASSERT_GE(found, 0) << caption;
            CPoint point = Calculator().GetButton(found)->Rect().CenterPoint();
            Calculator().ClientToScreen(&point);
            marlevo::testkit::ClickAt(point);
            PumpAppUntilIdle();
        }
    }
    CString Text()
    {
        CString text;
        edit.GetWindowText(text);
        return text;
    }
    // Counts the notices of one code that came from this edit since the fixture was built or since
    // the test last cleared parent.commands.
    int Notices(UINT code) const
    {
        int count = 0;
        for (const auto& command : parent.commands)
            if (command.id == 100 && command.code == code && command.sender == edit.GetSafeHwnd()) ++count;
        return count;
    }

    // Declared first and so destroyed last: the parent and the edit go while the desktop still
    // exists.
    marlevo::testkit::HeadlessDesktop desktop{800, 600};
    CommandParent parent;
    HookEdit edit;
};

TEST_F(EditCalculatorTest, ButtonOpensTheCalculatorUnderTheEditAtTheTextsNumberAndTheNextPressClosesIt)
{
    // A decimal comma is read as a point, so "1,5" starts the display at "1.5". Text without a
    // number, empty or "abc", starts it at 0.
    const struct Case {
        const char* text;
        const char* display;
    } cases[] = {{"1,5", "1.5"}, {"-2.25", "-2.25"}, {"", "0"}, {"abc", "0"}};
    edit.EnableCalculatorButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit.SetWindowText(c.text);
        PressButton();
        ASSERT_NE(Popup(), nullptr);
        // The raw handle is kept because Popup() is null once the popup has closed, while IsWindow
        // can still be asked about the handle.
        const HWND popup = Popup()->GetSafeHwnd();
        ASSERT_TRUE(::IsWindowVisible(popup));
        EXPECT_EQ(Calculator().GetDisplayText(), CString(c.display));
        EXPECT_EQ(CWnd::GetFocus(), &Calculator()) << "the calculator takes the keys";
        CRect editRect, popupRect;
        edit.GetWindowRect(editRect);
        ::GetWindowRect(popup, popupRect);
        // Both rectangles are in screen coordinates, so equality means that the popup touches the
        // edit's lower border without a gap.
        EXPECT_EQ(popupRect.top, editRect.bottom);
        EXPECT_EQ(popupRect.left, editRect.left);
        // Opening must not rewrite the text: for the first row the edit still reads "1,5" after
        // closing, not the "1.5" of the display.
        PressButton();
        EXPECT_EQ(edit.GetCalculatorPopup(), nullptr);
        EXPECT_FALSE(::IsWindow(popup)) << "the second press closes the popup";
        EXPECT_EQ(Text(), CString(c.text)) << "no key pressed, the text stays";
    }
}

TEST_F(EditCalculatorTest, RightToLeftReadingOpensAtTheRightEdgeAndEscapeClosesWithoutAResult)
{
    edit.ModifyStyleEx(0, WS_EX_RTLREADING);
    edit.EnableCalculatorButton();
    edit.SetWindowText("4");
    PressButton();
    ASSERT_NE(Popup(), nullptr);
    const HWND popup = Popup()->GetSafeHwnd();
    CRect editRect, popupRect;
    edit.GetWindowRect(editRect);
    ::GetWindowRect(popup, popupRect);
    EXPECT_EQ(popupRect.top, editRect.bottom);
    // Two placements pass. Either the popup's left side is at the edit's right edge, or its right
    // side is there once the shadow is taken off: with the edit ending at x = 260, a shadow of 4
    // would put the popup's right at 264.
    EXPECT_TRUE(popupRect.left == editRect.right || popupRect.right - Popup()->GetShadowDepth() == editRect.right)
        << "the popup starts at the edit's right edge";
    // This leaves 4+5 pending, so a result written by mistake would show as "9".
    marlevo::testkit::TypeText("+5");
    marlevo::testkit::PressKey(VK_ESCAPE);
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(popup));
    EXPECT_EQ(edit.GetCalculatorPopup(), nullptr);
    EXPECT_EQ(Text(), CString("4")) << "no equals, no result";
}

TEST_F(EditCalculatorTest, TheCalculatorGoesWithItsEdit)
{
    edit.EnableCalculatorButton();
    PressButton();
    ASSERT_NE(Popup(), nullptr);
    const HWND popup = Popup()->GetSafeHwnd();
    // The handle was taken before this call, as the edit can't be asked for its popup's window
    // afterwards. TearDown destroys the edit again, which does nothing for a CWnd without a
    // window.
    edit.DestroyWindow();
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(popup));
    EXPECT_EQ(edit.GetCalculatorPopup(), nullptr);
}

TEST_F(EditCalculatorTest, TypedKeysComputeAndEnterPutsTheResultInTheEditAndCloses)
{
    // Two decimals are formatted and trailing zeros trimmed: 1.5 becomes "1.50" and shows as
    // "1.5", and the result 5 becomes "5.00" and is written as "5".
    edit.EnableCalculatorButton(nullptr, nullptr, "%.2f");
    edit.SetWindowText("1,5");
    // Cleared so that the modified flag checked at the end can only come from the calculator's
    // result.
    edit.SetModify(FALSE);
    PressButton();
    ASSERT_NE(Popup(), nullptr);
    const HWND popup = Popup()->GetSafeHwnd();
    EXPECT_EQ(Calculator().GetDisplayText(), CString("1.5")) << "the edit's display format, trailing zeros trimmed";
    // Setting the text above may have sent notices of its own; from here on only those of the
    // result are counted.
    parent.commands.clear();
    // The steps run from left to right: 1.5*4 gives 6, and -1 stays pending until Enter makes it
    // 5.
    marlevo::testkit::TypeText("*4-1");
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), CString("1,5")) << "nothing reaches the edit before equals";
    marlevo::testkit::PressKey(VK_RETURN);
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), CString("5"));
    EXPECT_TRUE(edit.GetModify());
    // The edit's own notices of the new text, then the ones after the update.
    EXPECT_EQ(Notices(EN_CHANGE), 2);
    EXPECT_EQ(Notices(EN_UPDATE), 2);
    EXPECT_FALSE(::IsWindow(popup)) << "Enter closes the calculator";
    EXPECT_EQ(edit.GetCalculatorPopup(), nullptr);
}

TEST_F(EditCalculatorTest, ClickedKeysComputeAndAClickOnEqualsGivesTheEditItsResultAndCloses)
{
    edit.EnableCalculatorButton();
    PressButton();
    ASSERT_NE(Popup(), nullptr);
    // The empty edit starts the display at 0, and the first digit replaces it, so this is 7+8 =
    // 15.
    ClickKeys({"7", "+", "8", "="});
    EXPECT_EQ(Text(), CString("15"));
    EXPECT_EQ(Popup(), nullptr) << "a click on equals closes the calculator";
    PressButton();
    ASSERT_NE(Popup(), nullptr);
    // The calculator reopens at the edit's text, so this is 15/0, which has no value. The popup
    // then stays open for the next keys.
    ClickKeys({"/", "0", "="});
    ASSERT_NE(Popup(), nullptr) << "no value: the calculator stays";
    EXPECT_TRUE(Calculator().IsError());
    EXPECT_EQ(Text(), CString("15")) << "no value, the text stays";
    // C clears the error. The new result equals the text already in the edit, so nothing is
    // written, yet the popup closes.
    ClickKeys({"C", "1", "5", "="});
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Notices(EN_CHANGE), 2) << "one change of two notices; an unchanged result tells nobody";
}

TEST_F(EditCalculatorTest, ATypedEqualsWritesTheEditAndKeepsThePopup)
{
    edit.EnableCalculatorButton();
    PressButton();
    ASSERT_NE(Popup(), nullptr);
    const HWND popup = Popup()->GetSafeHwnd();
    marlevo::testkit::TypeText("6*7=");
    PumpAppUntilIdle();
    EXPECT_EQ(Text(), CString("42"));
    ASSERT_TRUE(::IsWindow(popup)) << "the typed character keeps the calculator open";
    EXPECT_EQ(Calculator().GetDisplayText(), CString("42"));
    // Enter repeats the last operation on the shown result: 42*7 = 294.
    marlevo::testkit::PressKey(VK_RETURN);
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(popup)) << "Enter closes it";
    EXPECT_EQ(Text(), CString("294")) << "Enter is equals again: the multiplication repeated";
    // Two results were written, 42 and 294, with two notices each.
    EXPECT_EQ(Notices(EN_CHANGE), 4);
}

TEST_F(EditCalculatorTest, AnUnchangedResultIsNotWrittenAgain)
{
    edit.EnableCalculatorButton();
    edit.SetWindowText("5");
    parent.commands.clear();
    edit.SetModify(FALSE);
    PressButton();
    ASSERT_NE(Popup(), nullptr);
    // The first digit replaces the displayed 5 instead of making 55, so the result equals the
    // edit's text.
    marlevo::testkit::TypeText("5");
    marlevo::testkit::PressKey(VK_RETURN);
    PumpAppUntilIdle();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Text(), CString("5"));
    EXPECT_FALSE(edit.GetModify());
    EXPECT_EQ(Notices(EN_CHANGE), 0);
}

TEST_F(EditCalculatorTest, EscapeAClickOutsideTheContextMenuAndAltKeysCloseThePopup)
{
    edit.EnableCalculatorButton();
    // The context menu message is posted, so it is handled in the pump that follows, like the
    // injected input. Its position of -1, -1 is what Windows sends for a menu called up from the
    // keyboard.
    const std::function<void()> closers[] = {
        [] { marlevo::testkit::PressKey(VK_ESCAPE); },
        [] { marlevo::testkit::ClickAt(CPoint(450, 350)); },
        [] { marlevo::testkit::RightClickAt(CPoint(450, 350)); },
        [this] { Calculator().PostMessage(WM_CONTEXTMENU, WPARAM(Calculator().GetSafeHwnd()), MAKELPARAM(-1, -1)); },
        [] { marlevo::testkit::PressChord(marlevo::testkit::kChordAlt, 'X'); },
    };
    int index = 0;
    for (const auto& close : closers) {
        SCOPED_TRACE(index++);
        edit.SetWindowText("3");
        PressButton();
        ASSERT_NE(Popup(), nullptr);
        const HWND popup = Popup()->GetSafeHwnd();
        // Leaves 3+4 pending, so a closer that computed the result would turn the text into "7".
        marlevo::testkit::TypeText("+4");
        PumpAppUntilIdle();
        close();
        PumpAppUntilIdle();
        EXPECT_FALSE(::IsWindow(popup));
        EXPECT_EQ(edit.GetCalculatorPopup(), nullptr);
        EXPECT_EQ(Text(), CString("3")) << "no equals, no result";
        EXPECT_EQ(CWnd::GetFocus(), &edit) << "the focus goes back to the edit";
    }
}

TEST_F(EditCalculatorTest, OwnerKeysReachTheEditsHook)
{
    CStringList texts;
    texts.AddTail("Tax");
    texts.AddTail("&Net");
    // With no list of commands the owner keys are numbered from 100 in the order of the list:
    // "Tax" is 100 and "&Net" 101.
    edit.EnableCalculatorButton(&texts);
    PressButton();
    ASSERT_NE(Popup(), nullptr);
    ClickKeys({"Tax"});
    marlevo::testkit::TypeText("N");
    PumpAppUntilIdle();
    EXPECT_EQ(edit.userCommands, (std::vector<UINT>{100, 101})) << "clicked, then typed by its & key";
    EXPECT_EQ(Text(), CString()) << "an owner key changes nothing itself";
    EXPECT_NE(Popup(), nullptr);
}

// Tolerance 16 per channel: antialiased captions; fills and frames are exact.
TEST_F(EditCalculatorTest, CalculatorPicture)
{
    CStringList texts;
    texts.AddTail("Tax");
    // This list runs parallel to the captions and gives "Tax" the command 300 instead of a number
    // counted from 100.
    CList<UINT, UINT> commands;
    commands.AddTail(300);
    edit.EnableCalculatorButton(&texts, &commands, "%.2f");
    edit.SetWindowText("12.5");
    PressButton();
    ASSERT_NE(Popup(), nullptr);
    // RDW_UPDATENOW paints the frame and the child windows before the call returns, so the picture
    // taken next is complete.
    Popup()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    auto screen = controls_test::ScreenOf(*Popup());
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden("calculator_popup"), 16,
                                                      "calculator_popup"));
}

}  // namespace
