// The themed edit's browse actions: a dialog dropped down under the edit
// (and closed by the next press), the file dialog started in the folder and
// with the name the text gives, the text and notices after a choice, and
// the report of a file name the dialog cannot take.
#include <gtest/gtest.h>

#include <afx.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/commdlg/CommDlgRes.h"
#include "platform/controls/EditMessages.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/controls/fixtures/browse.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/toolbars/KTDlgPopupMenu.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "tests/core/CurrentDirectoryKept.h"
#include "tests/core/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using marlevo::testkit::PumpAppUntilIdle;

// The dialog the edits drop down: a small child dialog.
class DroppedDialog : public CKTDialog {
    // Gives the class the runtime information by which an object can be made from RUNTIME_CLASS.
    // The tests hand the edit this class and a template, not a finished dialog.
    DECLARE_DYNCREATE(DroppedDialog)
};
IMPLEMENT_DYNCREATE(DroppedDialog, CKTDialog)

// The edits' parent: answers each wait of a modal dialog with the next
// scripted step (none left: the dialog is cancelled and counted) and keeps
// the commands its children send.
class ScriptedParent : public CWnd {
public:
    // Taken from the front, one for each wait, and called with the dialog's handle. A step that
    // leaves the dialog open needs another step behind it for the next wait.
    std::deque<std::function<void(HWND)>> steps;
    // TearDown expects zero, so a dialog that opens without a script fails the test instead of
    // hanging it.
    int unexpectedWaits = 0;
    std::vector<std::pair<UINT, HWND>> commands;  // (id, code) and the sender of each change and update notice

protected:
    // A modal dialog whose queue has run empty sends its owner WM_ENTERIDLE. That is the way in
    // while OnBrowse is still blocked in the dialog's loop: the step runs from here and can fill
    // in and close the dialog. The list control lst1 tells the file dialog from other dialogs.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only the file dialog is answered here; message boxes have their answerer.
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && ::GetDlgItem(HWND(lParam), lst1) != nullptr) {
            const HWND dialog = reinterpret_cast<HWND>(lParam);
            if (steps.empty()) {
                ++unexpectedWaits;
                ::EndDialog(dialog, IDCANCEL);
            } else {
                // The step leaves the queue before it runs. It may cause another wait and come
                // back into this procedure, which must then find the next step and not the same
                // one.
                auto step = std::move(steps.front());
                steps.pop_front();
                step(dialog);
            }
            return 0;
        }
        // A control's notice has its code in the high word, its id in the low word and its window
        // in lParam; menus and accelerators send a zero lParam and are passed over. The word pair
        // is stored whole: EN_CHANGE (0x0300) from id 100 is kept as 0x03000064.
        const UINT code = HIWORD(wParam);
        if (message == WM_COMMAND && lParam != 0 && (code == EN_CHANGE || code == EN_UPDATE))
            commands.emplace_back(UINT(wParam), reinterpret_cast<HWND>(lParam));
        // Recorded notices go on to the normal handling too, so listening changes nothing for the
        // edits.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// An edit whose browse settings the tests give, and which can refuse balloons.
class BrowseEdit : public CKTEdit {
public:
    using CKTEdit::m_bPopupResizable;
    using CKTEdit::m_bPopupRightAligned;
    using CKTEdit::m_lstCalcAdditionalCommands;
    using CKTEdit::m_lstCalcExtCommands;
    using CKTEdit::m_nPopupDialogTemplate;
    using CKTEdit::m_pPopupDialog;
    using CKTEdit::m_pPopupDialogClass;
    using CKTEdit::m_strCalcDisplayFormat;

    // TRUE makes the edit's request for a balloon fail, which leads it to report by message box.
    BOOL balloonsFail = FALSE;
    // The dialog last given to the hook, to be compared with the one the edit holds.
    CWnd* preparedDialog = nullptr;
    std::vector<CString> illegalNames;

    void OnPreparePopupDialog(CWnd* dialog) override { preparedDialog = dialog; }
    BOOL OnIllegalFileName(CString& fileName) override
    {
        // Noted before the base class runs, since that gets the name by a reference it could
        // change. The base call stays because its report is what the test looks at.
        illegalNames.push_back(fileName);
        return CKTEdit::OnIllegalFileName(fileName);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Answered before CKTEdit sees the message, so no balloon of either kind appears.
        if (message == EM_SHOWBALLOONTIP && balloonsFail) return FALSE;
        return CKTEdit::WindowProc(message, wParam, lParam);
    }
};

// Two edits on one bare parent: the second is there for the case where one edit's popup must give
// way to another's. The file mode tests build on this fixture and use the first edit.
class EditBrowseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without an animation the popup has its final place and size as soon as the queue is
        // empty, which the rectangle checks rely on. The setting is static, and TearDown sets it
        // to the system's choice.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr, 0));
        // The edits get the ids 100 and 101 and lie one above the other, from y 20 to 44 and from
        // 60 to 84, both from x 40 to 260.
        for (BrowseEdit* edit : {&first, &second}) {
            const int top = edit == &first ? 20 : 60;
            ASSERT_TRUE(edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                       CRect(40, top, 260, top + 24), &parent, edit == &first ? 100 : 101));
        }
        PumpAppUntilIdle();
    }
    void TearDown() override
    {
        // The two checks cover both ways a script can miss: more waits than steps, and steps that
        // no dialog ever asked for.
        EXPECT_EQ(parent.unexpectedWaits, 0) << "a dialog waited for more than the script gave";
        EXPECT_TRUE(parent.steps.empty()) << "steps left over";
        // A test that stopped early may leave a popup open. It is closed while the edit that
        // opened it still has its window.
        for (BrowseEdit* edit : {&first, &second})
            if (edit->m_pPopupDialog != nullptr) edit->ClosePopupDialog();
        PumpAppUntilIdle();
        first.DestroyWindow();
        second.DestroyWindow();
        parent.DestroyWindow();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        // Injected keys and buttons leave a state that outlasts the windows; the next test starts
        // from a clean one.
        marlevo::user::ResetInputState();
    }

    // Nothing is created here: the edit makes the dialog from class and template when its button
    // is pressed. A later call with the other alignment takes effect at the next opening.
    static void UsePopupDialog(BrowseEdit& edit, BOOL rightAligned = FALSE)
    {
        edit.m_pPopupDialogClass = RUNTIME_CLASS(DroppedDialog);
        edit.m_nPopupDialogTemplate = IDD_BROWSE_POPUP;
        edit.m_bPopupRightAligned = rightAligned;
        edit.SetBrowseMode(CKTEdit::BrowseMode_PopupDialog);
    }
    static void PressButton(BrowseEdit& edit)
    {
        // The rectangle is in the edit's client coordinates and the click needs screen
        // coordinates. A real click also runs the code that closes an open popup on a press, which
        // a direct call of OnBrowse would not.
        CRect rect = edit.GetButtonRect();
        edit.ClientToScreen(rect);
        marlevo::testkit::ClickAt(rect.CenterPoint());
        PumpAppUntilIdle();
    }
    // The dialog is a child and the popup is the frame around it. Null means that no dialog is
    // open or that its frame is of another kind.
    static HWND PopupOf(BrowseEdit& edit)
    {
        if (edit.m_pPopupDialog == nullptr) return nullptr;
        CFrameWnd* frame = edit.m_pPopupDialog->GetParentFrame();
        return DYNAMIC_DOWNCAST(CKTDlgPopupMenu, frame) != nullptr ? frame->GetSafeHwnd() : nullptr;
    }
    static CRect WindowRectOf(HWND window)
    {
        CRect rect;
        ::GetWindowRect(window, rect);
        return rect;
    }

    // Declared first and so destroyed last, after the window objects that live on it.
    marlevo::testkit::HeadlessDesktop desktop{800, 600};
    ScriptedParent parent;
    BrowseEdit first, second;
};

TEST_F(EditBrowseTest, PopupDialogDropsDownUnderTheEdgeItsOptionNamesAndTheNextPressClosesIt)
{
    const struct Case {
        const char* name;
        BOOL rightAligned;
    } cases[] = {{"left", FALSE}, {"right", TRUE}};
    // Both rows use the same edit, so the second also shows that a popup can be opened again after
    // it was closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsePopupDialog(first, c.rightAligned);
        PressButton(first);
        ASSERT_NE(first.m_pPopupDialog, nullptr);
        EXPECT_EQ(first.preparedDialog, first.m_pPopupDialog) << "the hook sees the dialog before it shows";
        // Kept now, because PopupOf gives null once the edit has dropped its dialog.
        const HWND popup = PopupOf(first);
        ASSERT_TRUE(::IsWindow(popup));
        EXPECT_TRUE(::IsWindowVisible(first.m_pPopupDialog->GetSafeHwnd()));
        const CRect edit = WindowRectOf(first.GetSafeHwnd()), dropped = WindowRectOf(popup);
        EXPECT_EQ(dropped.top, edit.bottom);
        // One pixel beyond the edit on the side it opens from; the shadow lies beyond the right edge.
        const int shadow = DYNAMIC_DOWNCAST(CKTPopupMenu, CWnd::FromHandlePermanent(popup))->GetShadowDepth();
        // The parent has no border and lies at 0,0, so the edit spans 40 to 260 on the screen.
        // Opened from the left the popup starts at 39; opened from the right it ends at 261, not
        // counting the shadow.
        if (c.rightAligned) EXPECT_EQ(dropped.right - shadow, edit.right + 1);
        else EXPECT_EQ(dropped.left, edit.left - 1);
        PressButton(first);
        EXPECT_EQ(first.m_pPopupDialog, nullptr);
        EXPECT_FALSE(::IsWindow(popup)) << "the second press closes the popup";
    }
}

TEST_F(EditBrowseTest, OpeningAPopupDialogClosesTheOneAnotherEditHasOpen)
{
    UsePopupDialog(first);
    UsePopupDialog(second);
    PressButton(first);
    const HWND firstPopup = PopupOf(first);
    ASSERT_TRUE(::IsWindow(firstPopup));
    // A toolkit frame hears that the popup opened and keeps it as the active one.
    CKTPopupMenu::SetActiveMenu(DYNAMIC_DOWNCAST(CKTPopupMenu, CWnd::FromHandlePermanent(firstPopup)));
    // Called directly and not by a click, because a press outside the first popup could close it
    // by itself. Here the opening of the second must do it.
    second.OnBrowse();
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(firstPopup));
    EXPECT_EQ(first.m_pPopupDialog, nullptr) << "the closed popup's opener forgets it";
    EXPECT_TRUE(::IsWindow(PopupOf(second)));
}

TEST_F(EditBrowseTest, ADialogClassThatMakesNoDialogOpensNothing)
{
    UsePopupDialog(first);
    // CWnd can be made from its runtime class but is no dialog, so making the object succeeds and
    // the edit must still turn it down.
    first.m_pPopupDialogClass = RUNTIME_CLASS(CWnd);
    PressButton(first);
    EXPECT_EQ(first.m_pPopupDialog, nullptr);
    // No empty popup frame may stay behind as the active menu either.
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
}

// ---------------------------------------------------------------- file mode

class EditFileBrowseTest : public EditBrowseTest {
protected:
    void SetUp() override
    {
        // The base comes first, since it creates the edit whose mode is set below.
        EditBrowseTest::SetUp();
        folder = scratch.Path();
        fs::create_directories(folder / "Sub");
        // Each file holds its own name. The stream is a temporary that closes at the end of the
        // statement, so the files are complete before a dialog lists them.
        for (const char* name : {"a.txt", "b.txt", "Sub/inner.txt"}) std::ofstream(folder / name) << name;
        first.SetBrowseMode(CKTEdit::BrowseMode_File);
        // Drops any notices the setup caused, so a test counts only its own.
        parent.commands.clear();
    }
    std::string In(const char* name) const { return (folder / name).string(); }
    static std::string Text(HWND dialog, int id)
    {
        // Zeroed, so a control that does not exist reads as empty. Longer text is cut to 1023
        // characters.
        char text[1024] = {};
        ::GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    // Types the name and clicks the button instead of ending the dialog, so the dialog itself
    // resolves the name against the folder it shows.
    static void Choose(HWND dialog, const char* name)
    {
        ::SetDlgItemTextA(dialog, edt1, name);
        ::SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
    }
    // Sets the text; the edit's own notices of it are not counted.
    void SetText(const std::string& text)
    {
        first.SetWindowText(text.c_str());
        // With the flag cleared, a set one afterwards can only come from the browsing. The pump
        // runs before the list is emptied so that notices still in the queue are dropped too.
        first.SetModify(FALSE);
        PumpAppUntilIdle();
        parent.commands.clear();
    }
    CString TextOf(CWnd& window) const
    {
        CString text;
        window.GetWindowText(text);
        return text;
    }

    // A folder of this run's own; the file dialog may move the current
    // directory into it, and it is back before the folder goes.
    TempFolder scratch;
    // Members are destroyed in reverse order, so this must stay below the temporary folder for the
    // directory to be restored first.
    CurrentDirectoryKept startDirectory;
    fs::path folder;
};

TEST_F(EditFileBrowseTest, TheTextNamesTheFolderAndTheFileTheDialogStartsWith)
{
    // A path is split at its last separator, slash or backslash, unless the whole of it is an
    // existing folder: Sub/inner.txt gives Sub and inner.txt, while Sub alone gives Sub and no
    // name. The default folder counts only where the text names none.
    const struct Case {
        const char* name;
        std::string text;
        std::string defaultFolder;
        std::string shownFolder;
        std::string shownName;
    } cases[] = {
        {"folder and name", In("Sub/inner.txt"), "", In("Sub"), "inner.txt"},
        {"backslash before the name", In("Sub") + "\\inner.txt", "", In("Sub"), "inner.txt"},
        {"an existing folder", In("Sub"), "", In("Sub"), ""},
        {"a name alone takes the default folder", "b.txt", folder.string(), folder.string(), "b.txt"},
        {"empty takes the default folder", "", In("Sub"), In("Sub"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        first.m_strDefaultFolder = c.defaultFolder.c_str();
        std::string shownFolder, shownName;
        // Capturing by reference holds because the step runs inside the OnBrowse call below, while
        // these strings still exist. It reads what the dialog starts with and then cancels.
        parent.steps.push_back([&](HWND dialog) {
            shownFolder = Text(dialog, stc1);
            shownName = Text(dialog, edt1);
            ::SendDlgItemMessageA(dialog, IDCANCEL, BM_CLICK, 0, 0);
        });
        first.OnBrowse();
        // Read before the pump and checked again after it: the focus must be back as soon as
        // OnBrowse returns, and must stay there.
        const HWND focusAfter = ::GetFocus();
        PumpAppUntilIdle();
        EXPECT_EQ(focusAfter, first.GetSafeHwnd());
        EXPECT_EQ(shownFolder, c.shownFolder);
        EXPECT_EQ(shownName, c.shownName);
        EXPECT_EQ(std::string(TextOf(first)), c.text) << "a cancelled dialog changes nothing";
        EXPECT_EQ(::GetFocus(), first.GetSafeHwnd());
        EXPECT_TRUE(parent.commands.empty());
    }
}

TEST_F(EditFileBrowseTest, AChosenFileBecomesTheTextWithOneChangeAndOneUpdateNotice)
{
    SetText(In("a.txt"));
    // A bare name is enough: the dialog starts in the folder of a.txt, so b.txt becomes the full
    // path there.
    parent.steps.push_back([](HWND dialog) { Choose(dialog, "b.txt"); });
    first.OnBrowse();
    PumpAppUntilIdle();
    EXPECT_EQ(std::string(TextOf(first)), In("b.txt"));
    EXPECT_TRUE(first.GetModify());
    const std::pair<UINT, HWND> change{MAKEWPARAM(100, EN_CHANGE), first.GetSafeHwnd()},
        update{MAKEWPARAM(100, EN_UPDATE), first.GetSafeHwnd()};
    // The edit's own notices of the new text come first; the two posted ones end the list.
    ASSERT_GE(parent.commands.size(), 2u);
    // The size check above also guards this index, since two taken from a smaller unsigned size
    // would wrap round to a huge number.
    EXPECT_EQ(parent.commands[parent.commands.size() - 2], change);
    EXPECT_EQ(parent.commands.back(), update);
}

TEST_F(EditFileBrowseTest, OnlyTheSamePathChangesNothingANameInAnotherCaseIsAnotherFile)
{
    // Letter case counts in the comparison. Choosing a.txt over the text a.txt leaves text, flag
    // and notices alone; choosing it over A.TXT is a change and reports as one.
    const struct Case {
        const char* why;
        std::string text;
        const char* chosen;
        std::string after;
    } cases[] = {
        {"the same path", In("a.txt"), "a.txt", In("a.txt")},
        {"a text naming no file, the existing one chosen", In("A.TXT"), "a.txt", In("a.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetText(c.text);
        parent.steps.push_back([&c](HWND dialog) { Choose(dialog, c.chosen); });
        first.OnBrowse();
        PumpAppUntilIdle();
        EXPECT_EQ(std::string(TextOf(first)), c.after);
        // Worked out from the row itself: false for the first, true for the second. Flag and
        // notices must both agree with it.
        const bool changed = c.after != c.text;
        EXPECT_EQ(bool(first.GetModify()), changed);
        EXPECT_EQ(parent.commands.empty(), !changed);
    }
}

TEST_F(EditFileBrowseTest, AnIllegalNameIsReportedAndOpensNoDialog)
{
    // The report takes up to two steps: first a balloon and, if that is refused, a message box,
    // themed or standard by the edit's style. The question mark makes the name illegal.
    const struct Case {
        const char* name;
        BOOL visualManagerStyle;
        BOOL balloonsFail;
        bool messageBox;
    } cases[] = {
        {"balloon", FALSE, FALSE, false},
        {"standard message box", FALSE, TRUE, true},
        {"themed message box", TRUE, TRUE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edit and its record serve all three rows, so names from the row before must go.
        first.illegalNames.clear();
        first.m_bVisualManagerStyle = c.visualManagerStyle;
        first.balloonsFail = c.balloonsFail;
        SetText("report?.txt");
        // In place before OnBrowse, since a message box blocks until it is answered. The balloon
        // row expects none, and the count below proves that none came.
        marlevo::testkit::ScriptedMessageBoxAnswerer answerer;
        if (c.messageBox) answerer.Expect("Incorrect filename.", MessageBoxAnswer{IDOK});
        // No step is scripted, so a file dialog that opened all the same would be cancelled,
        // counted and reported by TearDown.
        first.OnBrowse();
        PumpAppUntilIdle();
        EXPECT_EQ(first.illegalNames, std::vector<CString>{"report?.txt"});
        EXPECT_EQ(answerer.Remaining(), 0u);
        ASSERT_EQ(answerer.Presented().size(), c.messageBox ? 1u : 0u);
        if (c.messageBox) {
            EXPECT_EQ(answerer.Presented()[0].text, "report?.txt\r\nIncorrect filename.");
            // The type also carries the button bits; the mask leaves only the icon.
            EXPECT_EQ(answerer.Presented()[0].type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
        }
        EXPECT_EQ(::GetFocus(), first.GetSafeHwnd());
        // Takes the first row's balloon away before the next row begins.
        first.SendMessage(EM_HIDEBALLOONTIP);
    }
}

// ---------------------------------------------------------------- calculator mode

TEST_F(EditBrowseTest, CalculatorButtonTakesCopiesOfItsListsAndKeepsTheFormatWhenNoneIsGiven)
{
    CStringList texts;
    texts.AddTail("Net");
    texts.AddTail("Gross");
    CList<UINT, UINT> commands;
    commands.AddTail(50);
    first.EnableCalculatorButton(&texts, &commands, "%.2lf");
    // Emptied after the call: the counts of two and one below hold only if the edit copied the
    // entries and did not keep the pointer.
    texts.RemoveAll();
    EXPECT_EQ(first.GetBrowseMode(), CKTEdit::BrowseMode_Calculator);
    EXPECT_EQ(first.m_lstCalcAdditionalCommands.GetCount(), 2);
    EXPECT_EQ(first.m_lstCalcExtCommands.GetCount(), 1);
    EXPECT_EQ(first.m_strCalcDisplayFormat, CString("%.2lf"));
    EXPECT_EQ(first.GetBrowseImages().GetCount(), 4) << "the built-in images";
    EXPECT_FALSE(first.GetButtonRect().IsRectEmpty());
    // Without arguments the call empties both lists, yet the format from the first call stays.
    // Switching back to the default format therefore takes more than leaving the argument out.
    first.EnableCalculatorButton();
    EXPECT_EQ(first.m_lstCalcAdditionalCommands.GetCount(), 0);
    EXPECT_EQ(first.m_lstCalcExtCommands.GetCount(), 0);
    EXPECT_EQ(first.m_strCalcDisplayFormat, CString("%.2lf"));
}

}  // namespace
