// The file dialog while it is open: what its folder view offers, the
// selection in the name box, the history, the commands and their keys.
#include <gtest/gtest.h>

#include "FileDialogTestSupport.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "toolkit/dialogs/file/KTFileDialogIds.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace filedlg_test {
namespace {

using marlevo::testkit::PressChord;
using marlevo::testkit::PressKey;

// The state a command's update handler sets.
class RecordedCmdUI : public CCmdUI {
public:
    BOOL enabled = FALSE;
    // -1 means that no handler set the mark, which keeps "never asked" apart from "cleared" (0).
    int radio = -1;
    // Records the state and touches no control, so a command can be asked about without a menu or
    // button that shows it.
    void Enable(BOOL on) override { enabled = on; }
    void SetRadio(BOOL on) override { radio = on ? 1 : 0; }
};

// Asks the pane for a command's state the way the framework does, by routing an update notice with
// a recorder in place of a real menu item. A command that no handler answers comes back disabled
// and with radio at -1.
RecordedCmdUI StateOf(CKTFilePane& pane, UINT command)
{
    RecordedCmdUI state;
    state.m_nID = command;
    pane.OnCmdMsg(command, int(CN_UPDATE_COMMAND_UI), &state, nullptr);
    return state;
}

// The names of the tree's children below a path's item (filled on the way).
std::vector<std::string> TreeChildren(CKTFileDialogShellTree& tree, const std::string& path)
{
    std::vector<std::string> names;
    // A path the tree cannot select gives an empty list, which fails the caller's comparison.
    if (!tree.SelectPath(path.c_str())) return names;
    HTREEITEM item = tree.GetSelectedItem();
    // The children are filled in when the item is expanded, so this has to come before they are
    // walked.
    tree.Expand(item, TVE_EXPAND);
    for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
        names.emplace_back(static_cast<LPCSTR>(tree.GetItemText(child)));
    return names;
}

class FilePaneNavigationTest : public FileDialogFixture {
protected:
    // Runs one step in an open dialog over the tree (or the given folder).
    void RunIn(ScriptedFileDialog& dialog, const std::string& folder, std::function<void(ScriptedFileDialog&)> step)
    {
        // Kept in a member because lpstrInitialDir only points at the text, which must outlive
        // this statement and the whole DoModal call.
        m_start = folder.empty() ? m_tree : folder;
        dialog.m_ofn.lpstrInitialDir = m_start.c_str();
        dialog.steps.push_back([step](ScriptedFileDialog& d) {
            Pump();
            step(d);
            // The step may have closed the dialog itself. A disabled window means that another
            // modal window is up over it, and ending the dialog beneath that one would be out of
            // order.
            if (d.GetSafeHwnd() != nullptr && ::IsWindowEnabled(d.GetSafeHwnd())) d.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
    }
    std::string m_start;
};

TEST_F(FilePaneNavigationTest, WhatTheFolderViewOffers)
{
    // A null filter or typedPattern leaves that input out. The listed names are compared in the
    // view's own order, folders before files.
    struct Case {
        const char* why;
        const char* filter;
        const char* typedPattern;
        bool pick;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"type patterns match whatever their case", "Text and logs|*.TXT;*.Log||", nullptr, false,
         {"dir", "linkdir", "sub", "a.txt", "b.log", "b.txt", "notes.txt", "report.txt", "ro.txt"}},
        {"a typed pattern overrides the type's", "Text|*.txt||", "*.md", false, {"dir", "linkdir", "sub", "notes.md"}},
        {"a compressed folder is a file when opening", "Archives|*.zip||", nullptr, false,
         {"dir", "linkdir", "sub", "archive.zip"}},
        {"picking a folder shows folders only", nullptr, nullptr, true, {"dir", "linkdir", "sub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTFileDialogExParams params;
        params.m_bPickFolders = c.pick;
        // Set outright, so the expected lists do not hang on a default.
        params.m_nShowHiddenFiles = 0;
        ScriptedFileDialog dialog(TRUE, nullptr, nullptr, 0, c.filter, nullptr, 0, TRUE, &params);
        std::vector<std::string> listed;
        RunIn(dialog, "", [&](ScriptedFileDialog& d) {
            // Goes straight to the view, so only the filtering is tested here and not how the name
            // box recognises a pattern.
            if (c.typedPattern != nullptr) d.P().FolderView().SetTypedPattern(c.typedPattern, TRUE);
            listed = ListedNames(d.P());
        });
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(FilePaneNavigationTest, TheTreeAndTheAddressBarOfferFoldersOnly)
{
    // Both settings run on the same tree, so the hidden folder must be the only difference between
    // the two lists.
    for (int hidden : {0, 1}) {
        SCOPED_TRACE(hidden);
        CKTFileDialogExParams params;
        params.m_nShowHiddenFolders = hidden;
        ScriptedFileDialog dialog(TRUE, nullptr, nullptr, 0, nullptr, nullptr, 0, TRUE, &params);
        std::vector<std::string> inTree, inAddress;
        RunIn(dialog, "", [&](ScriptedFileDialog& d) {
            CKTFileDialogShellBreadcrumb& crumb = d.P().Breadcrumb();
            // The selected item stands for the folder shown; its sub-items are what the address
            // bar would drop down.
            const HBREADCRUMBITEM here = crumb.GetSelectedItem();
            for (int i = 0; i < crumb.GetSubItemCount(here); ++i)
                inAddress.emplace_back(static_cast<LPCSTR>(crumb.GetItemText(crumb.GetSubItem(here, i))));
            inTree = TreeChildren(d.P().FolderTree(), m_tree);
        });
        std::vector<std::string> folders = {"dir", "linkdir", "sub"};
        // Goes to the front because a dot sorts before the letters.
        if (hidden) folders.insert(folders.begin(), ".hiddendir");
        EXPECT_EQ(inTree, folders) << "no compressed folder, hidden folders only when asked";
        // Only the tree's order is part of the test; the address bar's items are sorted first so
        // that just their names count.
        std::sort(inAddress.begin(), inAddress.end());
        EXPECT_EQ(inAddress, folders);
    }
}

TEST_F(FilePaneNavigationTest, DoubleClickingAFileChoosesItAndAFolderIsEntered)
{
    for (const char* name : {"a.txt", "dir"}) {
        SCOPED_TRACE(name);
        ScriptedFileDialog dialog(TRUE);
        std::string folderAfter;
        // RunIn is not used here: the test needs the result of DoModal and a second step that sees
        // what the double-click did.
        m_start = m_tree;
        dialog.m_ofn.lpstrInitialDir = m_start.c_str();
        dialog.steps.push_back([&](ScriptedFileDialog& d) {
            Pump();
            CKTFileDialogShellList& list = d.P().FolderView();
            for (int item = 0; item < list.GetItemCount(); ++item) {
                if (std::string(list.GetItemText(item, 0)) != name) continue;
                CRect rect;
                // The rectangle comes in the list's client coordinates while the click is given in
                // screen coordinates, hence the conversion. The label is used because it is sure
                // to belong to the item in any view style.
                list.GetItemRect(item, rect, LVIR_LABEL);
                list.ClientToScreen(rect);
                marlevo::testkit::DoubleClickAt(rect.CenterPoint());
            }
        });
        // For a.txt the double-click has already ended the dialog with IDOK, so this step serves
        // the folder: it notes where the dialog went and cancels.
        dialog.steps.push_back([&](ScriptedFileDialog& d) {
            folderAfter = static_cast<LPCSTR>(d.P().GetCurrentFolder());
            d.EndDialog(IDCANCEL);
        });
        const INT_PTR answer = dialog.DoModal();
        if (std::string(name) == "a.txt") {
            EXPECT_EQ(answer, IDOK);
            EXPECT_EQ(std::string(dialog.m_ofn.lpstrFile), Tree("a.txt"));
        } else {
            EXPECT_EQ(answer, IDCANCEL);
            EXPECT_EQ(folderAfter, Tree("dir/"));
        }
    }
}

TEST_F(FilePaneNavigationTest, TheToolbarNeverKeepsTheFocus)
{
    ScriptedFileDialog dialog(TRUE);
    RunIn(dialog, "", [&](ScriptedFileDialog& d) {
        // Starts from a known control, so the focus seen afterwards comes from the toolbar passing
        // it on.
        d.P().FolderView().SetFocus();
        d.P().ToolBar().SetFocus();
        const HWND focus = ::GetFocus(), bar = d.P().ToolBar().GetSafeHwnd();
        EXPECT_NE(focus, bar);
        // The bar's child windows count as the bar: handing the focus to one of them would still
        // be keeping it.
        EXPECT_FALSE(::IsChild(bar, focus));
        EXPECT_TRUE(::IsChild(d.GetSafeHwnd(), focus)) << "the focus moved on to the dialog's next control";
    });
}

TEST_F(FilePaneNavigationTest, HistoryKeepsNineteenFoldersAndBackGoesToThePreviousOne)
{
    std::vector<std::string> folders;
    for (int i = 1; i <= 20; ++i) {
        // Names f101 to f120: three digits each, so none is the beginning of another.
        folders.push_back(Tree("f" + std::to_string(100 + i)));
        MakeFolder(folders.back());
    }
    ScriptedFileDialog dialog(TRUE);
    // The dialog opens on f101, which is the first history entry. The loop shows the other 19,
    // making 20 visits for 19 places, so f101 drops out and entry 0 is f102.
    RunIn(dialog, folders.front(), [&](ScriptedFileDialog& d) {
        CKTFilePane& pane = d.P();
        for (size_t i = 1; i < folders.size(); ++i) ShowFolder(pane, folders[i]);
        EXPECT_EQ(pane.GetHistoryCount(), 19) << "the first folder went";
        EXPECT_EQ(pane.GetHistoryIndex(), 18) << "on the folder just shown";
        EXPECT_EQ(std::string(pane.GetHistoryPath(0)), folders[1]);
        EXPECT_FALSE(StateOf(pane, KTFileDialogIds::kForward).enabled) << "at the last entry";
        EXPECT_TRUE(StateOf(pane, KTFileDialogIds::kBack).enabled);
        // The last entry is f120, so Back leads to f119, the folder at index 18 of the vector.
        EXPECT_EQ(std::string(pane.GetNavigationTooltip(KTFileDialogIds::kBack)), "Back to \"f119\"");
        PressChord(marlevo::testkit::kChordAlt, VK_LEFT);
        Pump();
        // The current folder ends in a slash, while the history paths compared above do not.
        EXPECT_EQ(std::string(pane.GetCurrentFolder()), folders[18] + "/") << "back to the 19th";
        EXPECT_EQ(pane.GetHistoryCount(), 19) << "going back records nothing";
        while (pane.GetHistoryIndex() > 0) pane.GoBack();
        Pump();
        EXPECT_EQ(std::string(pane.GetCurrentFolder()), folders[1] + "/");
        EXPECT_FALSE(StateOf(pane, KTFileDialogIds::kBack).enabled) << "at the first entry";
        EXPECT_TRUE(StateOf(pane, KTFileDialogIds::kForward).enabled);
        // With nowhere to go back to there is no tooltip text at all, not a "Back to" without a
        // name.
        EXPECT_EQ(std::string(pane.GetNavigationTooltip(KTFileDialogIds::kBack)), "");
        EXPECT_EQ(std::string(pane.GetNavigationTooltip(KTFileDialogIds::kUp)), "Up to \"tree\"");
        // Shown from the first entry, with the whole list still ahead: the new folder must become
        // the last entry and the current one.
        ShowFolder(pane, m_tree);
        EXPECT_EQ(pane.GetHistoryIndex(), pane.GetHistoryCount() - 1) << "a new folder goes at the end";
    });
}

TEST_F(FilePaneNavigationTest, NewFolderTakesTheFirstFreeName)
{
    // sub has the plain name and (1) taken, so (2) is the first free one. dir gets the plain name
    // and (1) to (99), which uses up all the names the pane will try.
    MakeFolder(Tree("sub/New folder"));
    MakeFolder(Tree("sub/New folder (1)"));
    MakeFolder(Tree("dir/New folder"));
    for (int i = 1; i < 100; ++i) MakeFolder(Tree("dir/New folder (" + std::to_string(i) + ")"));
    ScriptedFileDialog dialog(TRUE);
    RunIn(dialog, Tree("sub"), [&](ScriptedFileDialog& d) {
        CKTFilePane& pane = d.P();
        // The keys go to the focused window, so the focus must be on the view for the shortcut to
        // be tried from there.
        pane.FolderView().SetFocus();
        PressChord(marlevo::testkit::kChordControl | marlevo::testkit::kChordShift, 'N');
        Pump();
        EXPECT_TRUE(Exists(Tree("sub/New folder (2)")));
        // The list view returns the handle of its label editor, or 0 when no label is being
        // edited.
        EXPECT_NE(pane.FolderView().SendMessage(LVM_GETEDITCONTROL), 0) << "its name is being edited";
        // Ends the label editing first; otherwise the editor would still be open when the pane
        // moves to another folder.
        PressKey(VK_ESCAPE);
        Pump();
        ShowFolder(pane, Tree("dir"));
        // An empty name is the sign that none is free, and MakeNewFolder then fails and creates
        // nothing, as the check after the dialog confirms.
        EXPECT_EQ(std::string(pane.NewFolderName()), "");
        EXPECT_FALSE(pane.MakeNewFolder()) << "every name is taken";
    });
    EXPECT_FALSE(Exists(Tree("dir/New folder (100)")));
}

TEST_F(FilePaneNavigationTest, TheNameBoxFollowsAMultiSelection)
{
    MakeFolder(Tree("many"));
    std::vector<std::string> many;
    // 51 files, m100.txt to m150.txt: one more than the name box will list.
    for (int i = 0; i < 51; ++i) {
        many.push_back("m" + std::to_string(100 + i) + ".txt");
        MakeFile(Tree("many/" + many.back()));
    }
    ScriptedFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    RunIn(dialog, "", [&](ScriptedFileDialog& d) {
        CKTFilePane& pane = d.P();
        SelectNames(pane, {"a.txt", "b.txt"});
        // Several names are quoted and parted by a blank; a single one, as in the next check,
        // stands without quotes.
        EXPECT_EQ(std::string(pane.GetNameBoxText()), "\"a.txt\" \"b.txt\"");
        SelectNames(pane, {"a.txt", "dir"});
        EXPECT_EQ(std::string(pane.GetNameBoxText()), "a.txt") << "folders are not listed";
        // Fills the box again, so that the empty text after the next call comes from clearing the
        // selection.
        SelectNames(pane, {"a.txt", "b.txt"});
        SelectNames(pane, {});
        EXPECT_EQ(std::string(pane.GetNameBoxText()), "") << "nothing left selected empties the box";
        ShowFolder(pane, Tree("many"));
        // The two sides of the limit: 50 names are still listed, the 51st empties the box instead
        // of cutting the list.
        SelectNames(pane, std::vector<std::string>(many.begin(), many.begin() + 50));
        EXPECT_NE(std::string(pane.GetNameBoxText()), "") << "fifty names are listed";
        SelectNames(pane, many);
        EXPECT_EQ(std::string(pane.GetNameBoxText()), "") << "fifty-one are too many";
    });
}

TEST_F(FilePaneNavigationTest, TheAddressKeysAndThoseLeftToItsEditor)
{
    ScriptedFileDialog dialog(TRUE);
    RunIn(dialog, "", [&](ScriptedFileDialog& d) {
        CKTFilePane& pane = d.P();
        pane.FolderView().SetFocus();
        // Alt+D and plain F4 both open the path editor, and each is put through the same checks.
        for (const auto& [modifiers, key] : {std::pair<UINT, BYTE>{marlevo::testkit::kChordAlt, 'D'}, {0u, VK_F4}}) {
            SCOPED_TRACE(key);
            PressChord(modifiers, key);
            Pump();
            // A failed assertion leaves only this lambda; RunIn still ends the dialog afterwards,
            // so the test does not hang.
            ASSERT_NE(pane.Breadcrumb().GetInplaceEdit(), nullptr) << "the path editor opened";
            // Noted with the editor already open, so whatever opening it changed is not blamed on
            // the two keys that follow.
            const DWORD view = pane.FolderView().GetView();
            const CString folder = pane.GetCurrentFolder();
            PressKey(VK_F7);
            PressChord(marlevo::testkit::kChordAlt, VK_UP);
            Pump();
            EXPECT_EQ(pane.FolderView().GetView(), view) << "F7 went to the editor";
            EXPECT_STREQ(pane.GetCurrentFolder(), folder) << "Alt+Up went to the editor";
            // Closes the editor and gives the focus back, so the second round, and the checks
            // after the loop, start as the first did.
            pane.Breadcrumb().DestroyInplaceEdit();
            pane.FolderView().SetFocus();
        }
        // The same two keys with the editor closed. They must act now, which shows that the checks
        // above passed because of the editor and not because the keys are dead.
        PressKey(VK_F7);
        Pump();
        EXPECT_EQ(pane.FolderView().GetView(), DWORD(LV_VIEW_SMALLICON)) << "F7 moves on from details to small icons";
        PressChord(marlevo::testkit::kChordAlt, VK_UP);
        Pump();
        // The tree lies directly in the home folder, so one step up ends there.
        EXPECT_EQ(std::string(pane.GetCurrentFolder()), Home() + "/");
    });
}

// F4 opens the path editor only alone: with Ctrl or Shift it does nothing
// here, and Alt+F4 closes the dialog as it closes any window.
TEST_F(FilePaneNavigationTest, AltF4ClosesTheDialogAndOnlyAPlainF4OpensThePathEditor)
{
    ScriptedFileDialog dialog(TRUE);
    dialog.m_ofn.lpstrInitialDir = m_tree.c_str();
    bool stayedOpen = false;
    dialog.steps.push_back([&](ScriptedFileDialog& d) {
        Pump();
        CKTFilePane& pane = d.P();
        pane.FolderView().SetFocus();
        for (UINT modifiers : {UINT(marlevo::testkit::kChordControl), UINT(marlevo::testkit::kChordShift)}) {
            SCOPED_TRACE(modifiers);
            PressChord(modifiers, VK_F4);
            Pump();
            EXPECT_EQ(pane.Breadcrumb().GetInplaceEdit(), nullptr) << "the path editor stays closed";
        }
        // Comes last in this step because it closes the dialog.
        PressChord(marlevo::testkit::kChordAlt, VK_F4);
        Pump();
        EXPECT_EQ(pane.Breadcrumb().GetInplaceEdit(), nullptr) << "Alt+F4 opens no editor";
    });
    // Runs only if Alt+F4 failed to close the dialog. It ends with IDOK, so that the result also
    // differs from the IDCANCEL expected of closing.
    dialog.steps.push_back([&](ScriptedFileDialog& d) {
        stayedOpen = true;
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(stayedOpen) << "Alt+F4 closed the dialog";
}

// While the path editor is open, F5 and Alt+Left and Alt+Right are its
// own: nothing is refreshed and the history does not move. Closed, F5
// refreshes (the pane reports its folder selected again) and the arrows
// go back and forward.
TEST_F(FilePaneNavigationTest, RefreshAndHistoryKeysAreLeftToTheOpenPathEditor)
{
    ScriptedFileDialog dialog(TRUE);
    RunIn(dialog, "", [&](ScriptedFileDialog& d) {
        CKTFilePane& pane = d.P();
        // Makes a history of two entries, the tree and then dir, so that Back has somewhere to go.
        ShowFolder(pane, Tree("dir"));
        // Presses one key with the path editor open or closed and returns how many times the pane
        // reported a selected folder meanwhile. The editor is closed again at the end, so the
        // calls below can follow one another.
        const auto press = [&](UINT modifiers, BYTE key, bool editorOpen) {
            pane.FolderView().SetFocus();
            if (editorOpen) {
                PressKey(VK_F4);
                Pump();
                EXPECT_NE(pane.Breadcrumb().GetInplaceEdit(), nullptr) << "the path editor opened";
            }
            // Counted after the editor has opened, and the difference is taken before it is
            // destroyed, so that neither adds to the figure.
            const int selections = d.itemSelectedCalls;
            if (modifiers == 0)
                PressKey(key);
            else
                PressChord(modifiers, key);
            Pump();
            const int refreshed = d.itemSelectedCalls - selections;
            if (pane.Breadcrumb().GetInplaceEdit() != nullptr) pane.Breadcrumb().DestroyInplaceEdit();
            Pump();
            return refreshed;
        };
        EXPECT_EQ(press(0, VK_F5, true), 0) << "F5 went to the editor";
        // At least one: how many reports a refresh makes is not fixed here.
        EXPECT_GE(press(0, VK_F5, false), 1) << "F5 refreshes";
        const auto alt = marlevo::testkit::kChordAlt;
        // From here each press starts where the last one ended: dir stays with the editor open,
        // Back goes to the tree, the tree stays with the editor open, Forward returns to dir. The
        // order cannot be changed without changing the expected folders.
        press(alt, VK_LEFT, true);
        EXPECT_EQ(std::string(pane.GetCurrentFolder()), Tree("dir") + "/") << "Alt+Left went to the editor";
        press(alt, VK_LEFT, false);
        EXPECT_EQ(std::string(pane.GetCurrentFolder()), Tree() + "/") << "back";
        press(alt, VK_RIGHT, true);
        EXPECT_EQ(std::string(pane.GetCurrentFolder()), Tree() + "/") << "Alt+Right went to the editor";
        press(alt, VK_RIGHT, false);
        EXPECT_EQ(std::string(pane.GetCurrentFolder()), Tree("dir") + "/") << "forward";
    });
}

TEST_F(FilePaneNavigationTest, DeleteMovesToTheTrashAndShiftDeleteAsksFirst)
{
    // One answer only, for Shift+Delete. The plain Delete is expected to ask nothing.
    marlevo::testkit::ScriptedMessageBoxAnswerer answerer({{"permanently delete", {IDYES, 0}}});
    ScriptedFileDialog dialog(TRUE);
    RunIn(dialog, "", [&](ScriptedFileDialog& d) {
        CKTFilePane& pane = d.P();
        SelectNames(pane, {"a.txt"});
        // Shows that the box was filled, so that its being empty after the deletion means
        // something.
        EXPECT_EQ(std::string(pane.GetNameBoxText()), "a.txt");
        // Delete must reach the folder view; in the name box it would edit the text.
        pane.FolderView().SetFocus();
        PressKey(VK_DELETE);
        Pump();
        EXPECT_FALSE(Exists(Tree("a.txt")));
        EXPECT_TRUE(Exists(TrashFiles() + "/a.txt")) << "in the trash";
        EXPECT_EQ(std::string(pane.GetNameBoxText()), "");
        SelectNames(pane, {"b.txt"});
        pane.FolderView().SetFocus();
        PressChord(marlevo::testkit::kChordShift, VK_DELETE);
        Pump();
        EXPECT_FALSE(Exists(Tree("b.txt")));
        // Missing from the folder is not enough, as a trashed file is missing too; it must not be
        // in the trash either.
        EXPECT_FALSE(Exists(TrashFiles() + "/b.txt")) << "gone for good";
    });
    EXPECT_EQ(answerer.Remaining(), 0u) << "the shell asked before deleting for good";
}

TEST_F(FilePaneNavigationTest, ViewStylesCarryTheirRadioMarkAndImage)
{
    struct Case {
        UINT command;
        DWORD view;
    };
    // Each command with the view it selects. The view constants run from 0 to 3, which lets the
    // last checks use them as image numbers.
    const Case cases[] = {{KTFileDialogIds::kViewLargeIcons, LV_VIEW_ICON},
                          {KTFileDialogIds::kViewSmallIcons, LV_VIEW_SMALLICON},
                          {KTFileDialogIds::kViewList, LV_VIEW_LIST},
                          {KTFileDialogIds::kViewDetails, LV_VIEW_DETAILS}};
    ScriptedFileDialog dialog(TRUE);
    RunIn(dialog, "", [&](ScriptedFileDialog& d) {
        CKTFilePane& pane = d.P();
        CKTFileDialogExplorerToolBar& bar = pane.ToolBar();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.view);
            // Sent and not posted, so the view has changed by the time the next line reads it.
            pane.SendMessage(WM_COMMAND, c.command);
            EXPECT_EQ(pane.FolderView().GetView(), c.view);
            // Asks all four commands after every change: the chosen one must be marked and the
            // others cleared. A command whose handler set no mark would give -1 and fail.
            for (const Case& other : cases)
                EXPECT_EQ(StateOf(pane, other.command).radio, other.command == c.command ? 1 : 0);
            const CKTToolbarButton* button = bar.GetButton(bar.CommandToIndex(KTFileDialogIds::kChangeView));
            ASSERT_NE(button, nullptr);
            // The view's own number is the image index, so the images must stay in the order of
            // the LV_VIEW constants: icon 0, details 1, small icon 2, list 3.
            EXPECT_EQ(button->GetImage(), int(c.view)) << "the button shows the view's image";
        }
        // One image for each of the four views; with fewer, the index above could point past the
        // end.
        EXPECT_EQ(bar.GetViewStyleImages().GetCount(), 4);
    });
}

}  // namespace
}  // namespace filedlg_test
