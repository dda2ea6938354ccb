// The menu button: opening, choosing and cancelling its menu by mouse and
// keys (the menu answered by injected keys), the split button's two parts,
// the dialog popup toggled by a second press and closed when the button
// goes, where the menu opens, and what the button looks like.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/CMenu.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/controls/fixtures/browse.h"
#include "toolkit/controls/KTMenuButton.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/toolbars/KTDlgPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

using marlevo::testkit::PumpAppUntilIdle;

constexpr UINT kButtonId = 410;
// These identify the menu items and are expected in m_nMenuResult. The parent is notified under
// the button's own identifier instead, which is what Count looks for.
constexpr UINT kFirst = 501, kSecond = 502;
constexpr int kMenuButtonTolerance = 2;  // antialiased text; fills and glyphs exact

// The button is handed a runtime class and not an object, so the dialog type needs dynamic
// creation.
class MenuDialog : public CKTDialog {
    DECLARE_DYNCREATE(MenuDialog)
};
IMPLEMENT_DYNCREATE(MenuDialog, CKTDialog)

// Counts the commands its children send.
class CommandParent : public CWnd {
public:
    // Kept in order of arrival as wParam, which packs the control identifier and notification
    // code, and lParam, the sender's window handle.
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is noted and still passed on, so the usual command handling takes place.
        if (message == WM_COMMAND) commands.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Holds the parent window, a two-item menu and one button at a time. A test makes a button, drives
// it with injected input, pumps until idle, then reads the button's state and the commands the
// parent collected.
class KTMenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The animation type is a static setting that would outlast the test, which is why
        // TearDown puts the system one back.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kFirst, "First");
        menu.AppendMenu(MF_STRING, kSecond, "Second");
    }
    void TearDown() override
    {
        // A test may already have destroyed the window or deleted the button, so both are checked.
        // The child goes before its parent.
        if (button != nullptr && button->GetSafeHwnd() != nullptr) button->DestroyWindow();
        parent.DestroyWindow();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        marlevo::user::ResetInputState();
    }
    // The menu handle and split flag are set before the window is created. Commands are cleared at
    // the end, so that counting starts with the test's own input. The earlier button object is
    // deleted here, which ends the life of references to it.
    CKTMenuButton& MakeButton(BOOL split = FALSE, DWORD exStyle = 0)
    {
        button = std::make_unique<CKTMenuButton>();
        button->m_hMenu = menu.GetSafeHmenu();
        button->m_bDefaultClick = split;
        button->m_bVisualManagerStyle = TRUE;
        // The button is 120 by 26, so a click at (20, 13) falls at mid-height near the left and
        // one at (110, 13) ten pixels from the right edge, in the split button's arrow part.
        EXPECT_TRUE(button->CreateEx(exStyle, "BUTTON", "Options", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                     CRect(40, 40, 160, 66), &parent, kButtonId));
        button->SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(parent.GetSafeHwnd()).GetSafeHandle()));
        PumpAppUntilIdle();
        parent.commands.clear();
        return *button;
    }

public:
    // Public because the table's functions call it through a reference to the fixture class. A
    // test class derived from the fixture may reach protected members through its own type, but
    // not through a reference to the base.
    CPoint ScreenPoint(int x, int y) const
    {
        CPoint point(x, y);
        button->ClientToScreen(&point);
        return point;
    }

protected:
    // Counts notifications from the button with the given code; other commands reaching the parent
    // are left out.
    int Count(UINT code) const
    {
        int count = 0;
        for (const auto& command : parent.commands)
            if (LOWORD(command.first) == kButtonId && HIWORD(command.first) == code) ++count;
        return count;
    }

    // Members are destroyed in reverse order: the button goes first, then the menu and the parent,
    // and the desktop they live on goes last.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CommandParent parent;
    CMenu menu;
    std::unique_ptr<CKTMenuButton> button;
};

}  // namespace

// Each row opens the menu in its own way, sends the answering keys and compares the result. The
// first Down in an open menu highlights First, so two Downs reach Second. In the row opened by
// Down, that key is spent on opening and another is needed to choose.
TEST_F(KTMenuButtonTest, OpenChooseAndCancelTable)
{
    const struct Row {
        const char* why;
        BOOL split;
        std::function<void(KTMenuButtonTest&)> open;
        std::vector<BYTE> answer;  // keys the open menu takes
        int chosen;
        int commands;  // WM_COMMAND from the button: the chosen command or a click (BN_CLICKED is 0)
    } rows[] = {
        {"a click opens, Down and Enter choose the first", FALSE,
         [](KTMenuButtonTest& t) { marlevo::testkit::ClickAt(t.ScreenPoint(20, 13)); }, {VK_DOWN, VK_RETURN},
         int(kFirst), 1},
        {"a click, two Downs: the second", FALSE,
         [](KTMenuButtonTest& t) { marlevo::testkit::ClickAt(t.ScreenPoint(20, 13)); },
         {VK_DOWN, VK_DOWN, VK_RETURN}, int(kSecond), 1},
        {"Escape cancels: no command, nothing chosen", FALSE,
         [](KTMenuButtonTest& t) { marlevo::testkit::ClickAt(t.ScreenPoint(20, 13)); }, {VK_ESCAPE}, 0, 0},
        {"Space opens", FALSE, [](KTMenuButtonTest&) { marlevo::testkit::PressKey(VK_SPACE); }, {VK_DOWN, VK_RETURN},
         int(kFirst), 1},
        {"Down opens", FALSE, [](KTMenuButtonTest&) { marlevo::testkit::PressKey(VK_DOWN); }, {VK_DOWN, VK_RETURN},
         int(kFirst), 1},
        {"Enter opens", FALSE, [](KTMenuButtonTest&) { marlevo::testkit::PressKey(VK_RETURN); },
         {VK_DOWN, VK_RETURN}, int(kFirst), 1},
        {"the split button's arrow part opens", TRUE,
         [](KTMenuButtonTest& t) { marlevo::testkit::ClickAt(t.ScreenPoint(110, 13)); }, {VK_DOWN, VK_RETURN},
         int(kFirst), 1},
        {"the split button's main part is a plain click", TRUE,
         [](KTMenuButtonTest& t) { marlevo::testkit::ClickAt(t.ScreenPoint(20, 13)); }, {}, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTMenuButton& target = MakeButton(row.split);
        // Neither an item identifier nor zero, so an expected 0 proves that the button wrote the
        // result and did not just leave it alone.
        target.m_nMenuResult = 77;
        target.SetFocus();
        PumpAppUntilIdle();
        row.open(*this);
        // The answers are sent without pumping in between, so the open menu finds its keys without
        // help from the test, which does not run while a menu loop holds control.
        for (BYTE key : row.answer) marlevo::testkit::PressKey(key);
        PumpAppUntilIdle();
        EXPECT_EQ(target.m_nMenuResult, row.chosen);
        // BN_CLICKED is 0, so a choice and a plain click count alike and m_nMenuResult tells them
        // apart: 501 or 502 against 0. Escape must give no notification at all.
        EXPECT_EQ(Count(0), row.commands) << "no click after a press that opened the menu";
        EXPECT_FALSE(target.IsMenuOpen());
        if (row.commands > 0) EXPECT_EQ(parent.commands.front().second, LPARAM(target.GetSafeHwnd()));
        button->DestroyWindow();
    }
}

TEST_F(KTMenuButtonTest, EnterIsIgnoredWhileAToolkitPopupIsOpen)
{
    CKTMenuButton& target = MakeButton();
    target.SetFocus();
    PumpAppUntilIdle();
    // Another toolkit popup menu is the open one.
    CKTPopupMenu other;
    // Registering the object is enough to make it the active menu; it needs no window of its own.
    CKTPopupMenu::SetActiveMenu(&other);
    marlevo::testkit::PressKey(VK_RETURN);
    marlevo::testkit::PressKey(VK_ESCAPE);  // would end a menu wrongly opened
    PumpAppUntilIdle();
    // The active menu is a static pointer to a local object, so it is cleared before that object
    // goes out of scope.
    CKTPopupMenu::SetActiveMenu(nullptr);
    // A new button reports (0, 0) until it opens a menu. This one sits at (40, 40), so a menu
    // opened from one of its corners would give another point.
    EXPECT_EQ(target.LastMenuPoint(), CPoint(0, 0)) << "Enter went to the plain button: no menu was opened";
}

// The expected corner follows from the flags. Right alignment swaps the left edge for the right
// one, and for a dialog popup a right-to-left layout swaps it once more, so the last row, with
// both, is back at the left.
TEST_F(KTMenuButtonTest, MenuPositionsTable)
{
    const struct Row {
        const char* why;
        BOOL right, rightAlign, dialog;
        DWORD exStyle;
        const char* corner;  // the button's corner the menu opens from
    } rows[] = {
        {"below, left-aligned", FALSE, FALSE, FALSE, 0, "bottom-left"},
        {"to the right, top-aligned", TRUE, FALSE, FALSE, 0, "top-right"},
        {"below, right-aligned: from the right edge", FALSE, TRUE, FALSE, 0, "bottom-right"},
        {"a dialog popup right to left: from the right edge", FALSE, FALSE, TRUE, WS_EX_LAYOUTRTL, "bottom-right"},
        {"a right-aligned dialog popup right to left: from the left edge", FALSE, TRUE, TRUE, WS_EX_LAYOUTRTL,
         "bottom-left"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTMenuButton& target = MakeButton(FALSE, row.exStyle);
        target.m_bRightArrow = row.right;
        target.m_bRightAlign = row.rightAlign;
        if (row.dialog) {
            target.m_pDialogClass = RUNTIME_CLASS(MenuDialog);
            target.m_nDialogParam = IDD_BROWSE_POPUP;
        }
        CRect window;
        // The parent has no border and stands at the screen's origin, so the rectangle is (40, 40,
        // 160, 66): bottom-left is (40, 66), top-right (160, 40) and bottom-right (160, 66).
        target.GetWindowRect(window);
        target.SetFocus();
        PumpAppUntilIdle();
        marlevo::testkit::PressKey(VK_SPACE);
        // An ordinary menu must be ended by a key before the test can go on. A dialog popup stays
        // open while the test runs and is closed below, after the check.
        if (!row.dialog) marlevo::testkit::PressKey(VK_ESCAPE);
        PumpAppUntilIdle();
        const std::string corner = row.corner;
        // A corner name other than the first two falls through to bottom-right.
        const CPoint expected = corner == "bottom-left"  ? CPoint(window.left, window.bottom)
                                : corner == "top-right"  ? CPoint(window.right, window.top)
                                                         : CPoint(window.right, window.bottom);
        EXPECT_EQ(target.LastMenuPoint(), expected);
        if (row.dialog) target.ClosePopupDialog();
        PumpAppUntilIdle();
        button->DestroyWindow();
    }
}

TEST_F(KTMenuButtonTest, TheDialogPopupIsToggledByASecondPressAndClosedWithTheButton)
{
    CKTMenuButton& target = MakeButton();
    target.m_pDialogClass = RUNTIME_CLASS(MenuDialog);
    target.m_nDialogParam = IDD_BROWSE_POPUP;
    target.m_bStayPressed = TRUE;
    target.m_nPopupOption = 7;
    marlevo::testkit::ClickAt(ScreenPoint(20, 13));
    PumpAppUntilIdle();
    ASSERT_NE(target.GetPopupMenu(), nullptr);
    ASSERT_NE(target.GetOpenDialog(), nullptr);
    // GetPopupMenu hands out the general popup type; the cast proves that the dialog kind was made
    // and gives access to its option.
    auto* dialogPopup = dynamic_cast<CKTDlgPopupMenu*>(target.GetPopupMenu());
    ASSERT_NE(dialogPopup, nullptr);
    EXPECT_EQ(dialogPopup->m_nOption, 7) << "the popup option goes with it";
    EXPECT_TRUE(target.IsMenuOpen());
    EXPECT_TRUE(target.IsPushed()) << "stays pressed while its popup is open";

    // The same call both opens and closes: with the popup open it takes it down and leaves no
    // active menu behind.
    target.OnShowMenu();  // a second press
    PumpAppUntilIdle();
    EXPECT_EQ(target.GetPopupMenu(), nullptr);
    EXPECT_FALSE(target.IsMenuOpen());
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);

    // Destroyed with the popup open: the popup goes first and never reaches
    // back into the freed button (AddressSanitizer watches).
    target.OnShowMenu();
    PumpAppUntilIdle();
    ASSERT_NE(target.GetPopupMenu(), nullptr) << "open again";
    // The handle is copied first, because the popup object cannot be asked for it once the button
    // is gone.
    HWND popup = target.GetPopupMenu()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(popup));
    // Deletes the button object while its window and popup still exist, so the clean-up has to
    // come from destruction itself and not from an earlier DestroyWindow.
    button.reset();
    EXPECT_FALSE(::IsWindow(popup));
    // Lets messages still waiting be delivered, which is when a late call into the deleted button
    // would show.
    PumpAppUntilIdle();
}

TEST_F(KTMenuButtonTest, GoldenPlainSplitAndPressedOpen)
{
    const struct Row {
        const char* name;
        BOOL split;
        BOOL pressedOpen;
    } rows[] = {{"menu_button_plain", FALSE, FALSE}, {"menu_button_split", TRUE, FALSE},
                {"menu_button_pressed_open", FALSE, TRUE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CKTMenuButton& target = MakeButton(row.split);
        // The pressed look needs an open popup while the picture is taken. A dialog popup allows
        // that because OnShowMenu returns with it still open, and m_bStayPressed keeps the button
        // down meanwhile.
        if (row.pressedOpen) {
            target.m_pDialogClass = RUNTIME_CLASS(MenuDialog);
            target.m_nDialogParam = IDD_BROWSE_POPUP;
            target.m_bStayPressed = TRUE;
            target.OnShowMenu();
            PumpAppUntilIdle();
            ASSERT_TRUE(target.IsMenuOpen());
        }
        target.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        auto screen = controls_test::ScreenOf(target);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(row.name), kMenuButtonTolerance,
                                                          row.name));
        // The popup is closed before its button's window is destroyed, so the next row starts with
        // none open.
        if (row.pressedOpen) target.ClosePopupDialog();
        PumpAppUntilIdle();
        button->DestroyWindow();
    }
}
