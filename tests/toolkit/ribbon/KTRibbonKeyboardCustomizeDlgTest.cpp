// The keyboard dialog on the application's ribbon, with the frame's
// shortcuts from the test module and the keyboard manager: the categories
// offered, keys typed into the key edit and what "Assigned to:" says, Assign
// moving a key of another command, the frame's veto, Remove down to no key,
// Reset All, and the table installed after each step; a modal run.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/customize/KTRibbonKeyboardCustomizeDlg.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTToolBarMessages.h"

namespace keyboard_dialog_test {
namespace {

namespace rf = ribbon_fixture;
namespace tk = marlevo::testkit;
using rf::RibbonFrameHost;

// Doubles as the frame's m_nIDHelp and the accelerator resource id in SetUp, so both have to stay
// the same number.
constexpr UINT kAccelerators = 128;
// ACCEL::cmd is a WORD, so the ids are narrowed once here to compare with it directly.
constexpr WORD kLoginId = WORD(rf::kLogin), kPreferencesId = WORD(rf::kPreferences);

// The frame that asks before a key is assigned; answers "no" while told to.
class VetoFrame : public CFrameWnd {
public:
    // Returned as the message's result, so a nonzero value refuses the key. FALSE lets assignments
    // through until a test sets it.
    BOOL veto = FALSE;
    std::vector<ACCEL> asked;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // lParam points at the proposed ACCEL, which is copied so that it can still be examined
        // after the call returns. The question is answered here and does not reach CFrameWnd.
        if (message == VIVI_ON_BEFORE_ASSIGN_RIBBON_KEY()) {
            asked.push_back(*reinterpret_cast<const ACCEL*>(lParam));
            return veto;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

std::vector<ACCEL> Installed(HACCEL table)
{
    // With a null buffer CopyAcceleratorTable returns only the record count, which sizes the
    // vector for the second call. An empty result skips that call.
    std::vector<ACCEL> records(size_t(CopyAcceleratorTable(table, nullptr, 0)));
    if (!records.empty()) CopyAcceleratorTable(table, records.data(), int(records.size()));
    return records;
}

// "flags:key:command" per record, flags without the no-invert bit.
std::string Describe(const std::vector<ACCEL>& records)
{
    // The mask 0x1D is FVIRTKEY 1, FSHIFT 4, FCONTROL 8 and FALT 16, which leaves out FNOINVERT 2.
    // Ctrl+G stored as 11 therefore prints as 9, and expected strings hold whether or not a record
    // carries that flag.
    std::string out;
    for (const ACCEL& r : records)
        out += std::to_string(r.fVirt & 0x1D) + ":" + std::to_string(r.key) + ":" + std::to_string(r.cmd) + " ";
    return out;
}

std::vector<std::string> Texts(CListBox& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        texts.emplace_back(text.GetString());
    }
    return texts;
}

// Two frames play different parts: edits are read back from the accelerator table of host.frame,
// the application's main window, while the dialog's parent is the veto frame, which receives the
// question before an assignment. The tests call the dialog's handlers directly and then compare
// its lists with the installed table.
class KTRibbonKeyboardCustomizeDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        app.m_pMainWnd = host.frame;
        host.frame->m_nIDHelp = kAccelerators;
        host.frame->m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCE(kAccelerators));
        ASSERT_NE(host.frame->m_hAccelTable, nullptr);
        ASSERT_TRUE(veto->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
        // Created modeless, so a test keeps control between steps and can call the handlers
        // itself. The main window and its table are set up first, and the parent window must exist
        // by now.
        ASSERT_TRUE(dialog.Create(17076, veto));
        dialog.ShowWindow(SW_SHOW);
        RibbonFrameHost::Pump();
    }
    void TearDown() override
    {
        // The dialog goes before its parent. Destroying the veto window also deletes the VetoFrame
        // object, so the pointer must not be used after the next line.
        dialog.DestroyWindow();
        veto->DestroyWindow();
        CKTKeyboardManager::FreeAccelCache();
        app.m_pMainWnd = nullptr;
    }

    // Picks a category by its text and a command by its id.
    void Choose(const char* category, UINT command)
    {
        // SetCurSel sends no selection-change notification, so the handlers are called by hand
        // after each selection. The category comes first because the command is looked up in the
        // list it leaves. A failed ASSERT leaves only this helper, not the calling test.
        const int row = dialog.m_wndCategories.FindStringExact(-1, category);
        ASSERT_GE(row, 0) << category;
        dialog.m_wndCategories.SetCurSel(row);
        dialog.OnSelChangeCategory();
        const int index = dialog.m_wndCommands.FindCommandIndex(command);
        ASSERT_GE(index, 0) << command;
        dialog.m_wndCommands.SetCurSel(index);
        dialog.OnSelChangeCommand();
    }
    void Type(UINT modifiers, BYTE key)
    {
        // The chord goes to whichever window has the focus, so the key edit takes it first.
        // Pumping afterwards lets the dialog handle the input before a test reads its state.
        dialog.m_wndNewKey.SetFocus();
        tk::PressChord(modifiers, key);
        RibbonFrameHost::Pump();
    }
    std::string Table() const { return Describe(Installed(host.frame->m_hAccelTable)); }
    BOOL AssignEnabled() { return dialog.m_wndAssign.IsWindowEnabled(); }
    BOOL RemoveEnabled() { return dialog.m_wndRemove.IsWindowEnabled(); }

    // Members are built in this order and destroyed in reverse. The dialog's initialiser uses
    // host.bar and veto, so it has to stay last.
    RibbonFrameHost host;
    CWinApp app{"Marlevo"};
    CKTKeyboardManager manager;
    VetoFrame* veto = new VetoFrame;  // deletes itself with its window
    CKTRibbonKeyboardCustomizeDlg dialog{host.bar.get(), veto};
};

TEST(KTRibbonKeyboardCustomizeDlgKeys, CombinationsDifferingOnlyOutsideTheMaskAreTheSame)
{
    // The first two rows differ in FNOINVERT or the bit 0x80, and the first also in its command,
    // yet count as the same key. A change in Shift, Ctrl, Alt, FVIRTKEY or the key code makes a
    // different one.
    const struct {
        ACCEL first, second;
        BOOL same;
    } rows[] = {
        {{FVIRTKEY | FCONTROL, 'G', 1}, {FVIRTKEY | FCONTROL | FNOINVERT, 'G', 2}, TRUE},
        {{FVIRTKEY | FCONTROL, 'G', 1}, {FVIRTKEY | FCONTROL | 0x80, 'G', 1}, TRUE},
        {{FVIRTKEY | FCONTROL, 'G', 1}, {FVIRTKEY | FCONTROL | FSHIFT, 'G', 1}, FALSE},
        {{FVIRTKEY | FALT, 'G', 1}, {FVIRTKEY | FCONTROL, 'G', 1}, FALSE},
        {{FVIRTKEY, 'G', 1}, {0, 'G', 1}, FALSE},
        {{FVIRTKEY, 'G', 1}, {FVIRTKEY, 'H', 1}, FALSE},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CKTRibbonKeyboardCustomizeDlg::IsSameKey(row.first, row.second), row.same)
            << int(row.first.fVirt) << " " << int(row.second.fVirt);
}

TEST_F(KTRibbonKeyboardCustomizeDlgTest, TheListsOfferTheCategoriesAndTheCommandsKeys)
{
    EXPECT_EQ(Texts(dialog.m_wndCategories), (std::vector<std::string>{"Marlevo", "Home", "All Commands"}));
    CString target;
    dialog.m_wndTarget.GetWindowText(target);
    EXPECT_STREQ(target, "Default");
    Choose("Home", rf::kLogin);
    EXPECT_EQ(Texts(dialog.m_wndCurrentKeys), (std::vector<std::string>{"Ctrl+G", "Ctrl+Shift+L"}));
    EXPECT_FALSE(RemoveEnabled()) << "no key selected";
    dialog.m_wndCurrentKeys.SetCurSel(1);
    dialog.OnSelChangeCurrentKey();
    EXPECT_TRUE(RemoveEnabled());

    // "All Commands" lists each command once.
    Choose("All Commands", rf::kAddInput);
    CString description;
    dialog.GetDlgItemText(16514, description);
    EXPECT_STREQ(description, "Adds an input to the processor") << "the frame's prompt for the command";
    std::vector<UINT> ids;
    for (int i = 0; i < dialog.m_wndCommands.GetCount(); ++i) ids.push_back(dialog.m_wndCommands.GetCommand(i)->GetID());
    // A sorted copy is needed because std::unique drops only neighbouring duplicates. Equal sizes
    // then prove that no id was listed twice.
    std::vector<UINT> unique = ids;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique.size(), ids.size());
    EXPECT_NE(std::find(ids.begin(), ids.end(), rf::kExit), ids.end()) << "the main category's commands too";
}

TEST_F(KTRibbonKeyboardCustomizeDlgTest, TypedKeysSayWhereTheyAreAssigned)
{
    Choose("Home", rf::kPreferences);
    Type(tk::kChordControl, 'P');
    EXPECT_STREQ(dialog.GetAssignedToText(), "Preferences");
    EXPECT_FALSE(AssignEnabled()) << "the command's own key";
    EXPECT_TRUE(dialog.GetDlgItem(16528)->IsWindowVisible());

    Type(tk::kChordControl, 'G');  // Login's, stored with the no-invert flag
    EXPECT_STREQ(dialog.GetAssignedToText(), "Login");
    EXPECT_TRUE(AssignEnabled());

    Type(tk::kChordControl | tk::kChordAlt, 'K');
    EXPECT_STREQ(dialog.GetAssignedToText(), "[Unassigned]");
    EXPECT_TRUE(AssignEnabled());
}

TEST_F(KTRibbonKeyboardCustomizeDlgTest, AssignMovesAKeyVetoKeepsAllAndRemoveEmptiesTheList)
{
    // In table order: Ctrl+P for Preferences (32871), then Ctrl+G and Ctrl+Shift+L for Login
    // (32946). Flags 9 are FVIRTKEY 1 plus FCONTROL 8, and 13 adds FSHIFT 4.
    const std::string initial = "9:80:32871 9:71:32946 13:76:32946 ";
    ASSERT_EQ(Table(), initial);
    Choose("Home", rf::kPreferences);

    // Another command's key moves to this one: no second entry.
    Type(tk::kChordControl, 'G');
    dialog.OnAssign();
    // The Ctrl+G record keeps its place and only its command changes from 32946 to 32871, so the
    // table still has three records.
    EXPECT_EQ(Table(), "9:80:32871 9:71:32871 13:76:32946 ");
    EXPECT_EQ(Texts(dialog.m_wndCurrentKeys), (std::vector<std::string>{"Ctrl+P", "Ctrl+G"}));
    EXPECT_FALSE(dialog.m_wndNewKey.IsKeyDefined()) << "the key edit is cleared";
    // Moving a key asks the parent frame exactly once, and the record it gets already names the
    // new command, not the key's former one.
    ASSERT_EQ(veto->asked.size(), 1u);
    EXPECT_EQ(veto->asked[0].cmd, kPreferencesId);

    // A free key grows the table at its end.
    Type(tk::kChordControl | tk::kChordShift, 'Q');
    dialog.OnAssign();
    EXPECT_EQ(Table(), "9:80:32871 9:71:32871 13:76:32946 13:81:32871 ");

    // The frame says no: nothing changes.
    veto->veto = TRUE;
    Type(tk::kChordControl | tk::kChordShift, 'W');
    dialog.OnAssign();
    EXPECT_EQ(Table(), "9:80:32871 9:71:32871 13:76:32946 13:81:32871 ");
    EXPECT_EQ(dialog.m_wndCurrentKeys.GetCount(), 3);
    veto->veto = FALSE;

    // Removing every key of the command, the first listed each time.
    for (const char* after : {"9:71:32871 13:76:32946 13:81:32871 ", "13:76:32946 13:81:32871 ", "13:76:32946 "}) {
        // The list shrinks after each removal, so index 0 is the next key: Ctrl+P, Ctrl+G, then
        // Ctrl+Shift+Q. The selection handler runs each time before Remove.
        dialog.m_wndCurrentKeys.SetCurSel(0);
        dialog.OnSelChangeCurrentKey();
        dialog.OnRemove();
        EXPECT_EQ(Table(), after);
    }
    EXPECT_EQ(dialog.m_wndCurrentKeys.GetCount(), 0);
    EXPECT_FALSE(RemoveEnabled());

    // Login's remaining key is still listed for it.
    Choose("Home", rf::kLogin);
    EXPECT_EQ(Texts(dialog.m_wndCurrentKeys), (std::vector<std::string>{"Ctrl+Shift+L"}));
    // Ctrl+G does not return to Login: it was moved to Preferences and then removed there, which
    // leaves one record in all.
    EXPECT_EQ(dialog.GetWorkingEntries().size(), 1u);
}

TEST_F(KTRibbonKeyboardCustomizeDlgTest, ResetAllRestoresTheResourceTableAndTellsTheFrame)
{
    Choose("Home", rf::kPreferences);
    Type(tk::kChordAlt, VK_F9);
    dialog.OnAssign();
    // The three records of the resource plus Alt+F9, so a reset has something to undo.
    ASSERT_EQ(Installed(host.frame->m_hAccelTable).size(), 4u);

    // No: nothing happens; Yes: the resource's table, and the frame is told.
    tk::ScriptedMessageBoxAnswerer answers({{"reset the keyboard assignments?", {IDNO, 0}},
                                            {"reset the keyboard assignments?", {IDYES, 0}}});
    dialog.OnResetAll();
    EXPECT_EQ(Installed(host.frame->m_hAccelTable).size(), 4u);
    dialog.OnResetAll();
    EXPECT_EQ(Table(), "9:80:32871 9:71:32946 13:76:32946 ");
    EXPECT_EQ(Texts(dialog.m_wndCurrentKeys), (std::vector<std::string>{"Ctrl+P"}));
    // Both scripted answers were used, so each call of OnResetAll asked its question.
    EXPECT_EQ(answers.Remaining(), 0u);
    int told = 0;
    // The count covers both calls, so the declined reset must not have told the frame anything.
    for (const auto& entry : host.frame->registered) told += entry.message == UINT(REVODUVEVE_RESETKEYBAORD);
    EXPECT_EQ(told, 1);
}

TEST_F(KTRibbonKeyboardCustomizeDlgTest, ManyKeysAssignedAndRemovedInARow)
{
    Choose("Home", rf::kPreferences);
    // VK_F1 to VK_F12 are consecutive codes, giving twelve free keys: 3 + 12 = 15 records in the
    // table and 1 + 12 = 13 keys listed for Preferences.
    for (BYTE key = VK_F1; key <= VK_F12; ++key) {
        Type(tk::kChordControl | tk::kChordAlt, key);
        dialog.OnAssign();
    }
    EXPECT_EQ(Installed(host.frame->m_hAccelTable).size(), 15u);
    EXPECT_EQ(dialog.m_wndCurrentKeys.GetCount(), 13);
    // Removes from the end of the list, the opposite of the earlier test. The count is read again
    // on each pass, and the loop ends only if every removal shortens the list.
    while (dialog.m_wndCurrentKeys.GetCount() > 0) {
        dialog.m_wndCurrentKeys.SetCurSel(dialog.m_wndCurrentKeys.GetCount() - 1);
        dialog.OnSelChangeCurrentKey();
        dialog.OnRemove();
    }
    EXPECT_EQ(Table(), "9:71:32946 13:76:32946 ");
}

// A dialog run modally: the steps run while its loop is idle.
class ScriptedKeyboardDlg : public CKTRibbonKeyboardCustomizeDlg {
public:
    using CKTRibbonKeyboardCustomizeDlg::CKTRibbonKeyboardCustomizeDlg;
    // Fill this before DoModal. Each step runs once, in order, and the last one has to end the
    // dialog or DoModal does not return.
    std::vector<std::function<void(ScriptedKeyboardDlg&)>> steps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // MFC's modal loop sends WM_KICKIDLE when its queue is empty. The index advances before
        // the step's body runs, so a step that pumps messages itself cannot be entered twice.
        if (message == WM_KICKIDLE && m_step < steps.size()) steps[m_step++](*this);
        return CKTRibbonKeyboardCustomizeDlg::WindowProc(message, wParam, lParam);
    }

private:
    size_t m_step = 0;
};

TEST(KTRibbonKeyboardCustomizeDlgModal, RunsModallyOnTheToolkitTemplateAndCloses)
{
    RibbonFrameHost host;
    ScriptedKeyboardDlg dialog(host.bar.get(), host.frame);
    CString caption;
    int categories = 0;
    // The window exists only while DoModal runs, so the step copies the caption and the count into
    // locals for the checks afterwards. IDCANCEL, passed to EndDialog, becomes DoModal's result.
    dialog.steps = {[&](ScriptedKeyboardDlg& d) {
        d.GetWindowText(caption);
        categories = d.m_wndCategories.GetCount();
        d.EndDialog(IDCANCEL);
    }};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_STREQ(caption, "Customize Keyboard");
    EXPECT_EQ(categories, 3);
}

}  // namespace
}  // namespace keyboard_dialog_test
