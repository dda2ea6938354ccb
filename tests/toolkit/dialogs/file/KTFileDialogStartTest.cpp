// Where the file dialog starts, what it shows of the caller's record, and
// how it refuses to run half-built.
#include <gtest/gtest.h>

#include "FileDialogTestSupport.h"
#include "platform/base/SystemProfile.h"
#include "toolkit/dialogs/file/KTFileDialogIds.h"
#include "toolkit/dialogs/file/KTFolderPickerDialog.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

namespace filedlg_test {
namespace {

// What a dialog showed at its first idle.
struct Start {
    std::string folder, name;
    // The flags start out true and the numbers at zero; the step in Observe overwrites them all.
    DWORD selStart = 0, selEnd = 0;
    int typeIndex = 0;
    bool typeVisible = true, typeEnabled = true;
    CRect nameBox, typeBox;
    std::vector<std::string> listed;
};

// Runs the dialog to its end: the queued step copies what the controls show into `seen` and then
// cancels. The copies are needed because the windows are gone once DoModal returns. The caller
// sets up m_ofn beforehand, since the dialog is already closed when this returns.
Start Observe(ScriptedFileDialog& dialog)
{
    Start seen;
    dialog.steps.push_back([&](ScriptedFileDialog& d) {
        CKTFilePane& pane = d.P();
        // Messages still queued from the start are handled first, so the values read below are the
        // settled ones.
        Pump();
        seen.folder = static_cast<LPCSTR>(pane.GetCurrentFolder());
        seen.name = static_cast<LPCSTR>(pane.GetNameBoxText());
        DWORD start = 0, end = 0;
        // The two ends come back through the pointers as full DWORDs; the message's return value
        // packs them into 16 bits each.
        pane.NameBox().SendMessage(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        seen.selStart = start;
        seen.selEnd = end;
        seen.typeIndex = pane.GetFileTypeIndex();
        seen.typeVisible = pane.TypeBox().IsWindowVisible() != FALSE;
        seen.typeEnabled = pane.TypeBox().IsWindowEnabled() != FALSE;
        pane.NameBox().GetWindowRect(seen.nameBox);
        pane.TypeBox().GetWindowRect(seen.typeBox);
        seen.listed = ListedNames(pane);
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    return seen;
}

// The two long parts of the path below are 150 bytes each, under the usual 255-byte limit for a
// single name. The path is therefore long as a whole while no one name in it is too long.
class FileDialogStartTest : public FileDialogFixture {
protected:
    // A folder path of more than 300 bytes that does not exist.
    std::string LongMissing() const { return Tree("gone/" + std::string(150, 'g') + "/" + std::string(150, 'h')); }
};

TEST_F(FileDialogStartTest, StartFolderAndName)
{
    struct Case {
        const char* why;
        bool pickFolders;
        std::string file;        // lpstrFile
        std::string initialDir;  // lpstrInitialDir
        std::string recent;      // the workspace's recent folder
        // What the pane must show: the folder with its closing slash, and the text of the name
        // box.
        std::string folder, name;
    };
    // The cases follow the order of precedence: the file's own folder, then the initial folder,
    // then the recent one, then the current directory. The fourth case gives both "sub" and "dir"
    // and expects "sub/", so the initial folder beats the recent one. When picking folders, the
    // name box stays empty even if the given leaf is missing.
    const Case cases[] = {
        {"a file in a folder starts there with the name", false, Tree("dir/report.txt"), "", "", Tree("dir/"),
         "report.txt"},
        {"picking an existing folder enters it", true, Tree("dir"), "", "", Tree("dir/"), ""},
        {"picking a missing leaf starts in its parent", true, Tree("dir/missing"), "", "", Tree("dir/"), ""},
        {"no file: the initial folder", false, "", Tree("sub"), Tree("dir"), Tree("sub/"), ""},
        {"no file, no initial folder: the recent folder", false, "", "", Tree("dir"), Tree("dir/"), ""},
        {"nothing given: the current directory", false, "", "", "", Elsewhere() + "/", ""},
        // a start that cannot be shown falls back to the desktop, and the pane's
        // folder is the one on view, never empty
        {"a recent folder since deleted: the desktop", false, "", "", Tree("gone"), Home() + "/Desktop/", ""},
        {"a missing initial folder: the desktop", false, "", Tree("gone"), "", Home() + "/Desktop/", ""},
        {"a missing folder with a long path: the desktop", false, "", LongMissing(), "", Home() + "/Desktop/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set in each round, also to an empty text, because the workspace outlives the dialogs and
        // would carry one case's folder into the next.
        m_workspace->m_fileDialogRecentFolder = c.recent.c_str();
        std::unique_ptr<ScriptedFileDialog> dialog;
        CKTFileDialogExParams params;
        params.m_bPickFolders = c.pickFolders;
        dialog = std::make_unique<ScriptedFileDialog>(TRUE, nullptr, c.file.c_str(), OFN_HIDEREADONLY, nullptr, nullptr,
                                                      0, TRUE, &params);
        if (!c.initialDir.empty()) dialog->m_ofn.lpstrInitialDir = c.initialDir.c_str();
        const Start seen = Observe(*dialog);
        EXPECT_EQ(seen.folder, c.folder);
        EXPECT_EQ(seen.name, c.name);
        // For "report.txt" the selection must run from 0 to 10, the length of the name.
        if (!c.name.empty()) {
            EXPECT_EQ(seen.selStart, 0u) << "the name is selected whole";
            EXPECT_EQ(seen.selEnd, DWORD(c.name.size()));
        }
    }
}

// The address bar's items from its root down to the selected one.
std::vector<std::string> AddressItems(CKTFilePane& pane)
{
    // Climbs from the selected item to the root and puts each parent in front, so the result reads
    // from the root down. The walk ends at the item that has no parent.
    CKTFileDialogShellBreadcrumb& address = pane.Breadcrumb();
    std::vector<std::string> items;
    for (HBREADCRUMBITEM item = address.GetSelectedItem(); item != nullptr; item = address.GetParentItem(item))
        items.insert(items.begin(), static_cast<LPCSTR>(address.GetItemText(item)));
    return items;
}

TEST_F(FileDialogStartTest, AStartFolderInTheProfileIsReachedThroughTheDesktopsUserFolder)
{
    // a profile whose folder name is not the name the desktop shows for it
    const std::string profile = m_root + "/ann";
    // Parents come before their children: the empty entry makes the profile folder itself, and
    // "/docs" precedes "/docs/reports".
    for (const char* folder : {"", "/Desktop", "/docs", "/docs/reports"}) MakeFolder(profile + folder);
    setenv("HOME", profile.c_str(), 1);
    struct Case {
        const char* why;
        std::string initialDir;
        std::vector<std::string> below;  // the address bar's items below its root; empty: not below the user folder
    };
    // For the first case the address bar should hold four items: the root, the user folder, "docs"
    // and "reports". The first two are not compared by name, and the rest must equal `below`.
    const Case cases[] = {
        {"a folder in the profile", profile + "/docs/reports", {"docs", "reports"}},
        {"a folder elsewhere: through the computer", Elsewhere(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ScriptedFileDialog dialog(TRUE, nullptr, "", OFN_HIDEREADONLY, nullptr);
        dialog.m_ofn.lpstrInitialDir = c.initialDir.c_str();
        std::vector<std::string> address;
        std::string folder;
        // Starts at -1 so that a step that never ran cannot pass for a history of one.
        int history = -1;
        dialog.steps.push_back([&](ScriptedFileDialog& d) {
            Pump();
            address = AddressItems(d.P());
            folder = static_cast<LPCSTR>(d.P().GetCurrentFolder());
            history = d.P().GetHistoryCount();
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(folder, c.initialDir + "/");
        // Stops the test on a short list, because begin() + 2 below would otherwise step past its
        // end.
        ASSERT_GE(address.size(), 3u);
        if (!c.below.empty()) {
            EXPECT_EQ(std::vector<std::string>(address.begin() + 2, address.end()), c.below)
                << "root, the user folder, then the folders inside it";
            EXPECT_EQ(address.size(), 2 + c.below.size());
        } else {
            EXPECT_EQ(address.back(), "elsewhere");
            EXPECT_GT(address.size(), 3u) << "from the computer's root down";
        }
        EXPECT_EQ(history, 1) << "the desktop passed on the way is no place visited";
    }
}

TEST_F(FileDialogStartTest, FileTypesFromTheFilter)
{
    struct Case {
        const char* why;
        const char* filter;
        DWORD filterIndex;
        int typeIndex;
        bool typeShown;
        std::vector<std::string> listed;
    };
    // The lists are compared in order: folders first, then files, each group sorted by name. The
    // dotted names belong here because the dialogs below run with OFN_FORCESHOWHIDDEN.
    const std::vector<std::string> everything = {".hiddendir", "dir", "linkdir", "sub", ".hidden.txt", "a.txt",
                                                 "archive.zip", "b.log", "b.txt", "index.htm", "linkfile", "notes.md",
                                                 "notes.txt", "report.txt", "ro.txt"};
    const std::vector<std::string> folders = {".hiddendir", "dir", "linkdir", "sub"};
    // Puts the expected files behind the four folders, which stay listed whatever the type's
    // pattern is.
    auto with = [&](std::vector<std::string> files) {
        std::vector<std::string> names = folders;
        names.insert(names.end(), files.begin(), files.end());
        return names;
    };
    // The record's filter index counts from 1 and the pane's type index from 0, so 2 gives 1. An
    // index of 0, or 7 with two types, gives 0. The pattern "*.TXT;*.Log" must find a.txt and
    // b.log, so case does not matter, and "*.*" must also list names without a dot, such as
    // linkfile.
    const Case cases[] = {
        {"no filter: no types, every file", nullptr, 0, -1, false, everything},
        {"all files stands for no pattern", "All files|*.*||", 0, 0, true, everything},
        {"the first type by default", "Text|*.TXT;*.Log|All|*.*||", 0, 0, true,
         with({".hidden.txt", "a.txt", "b.log", "b.txt", "notes.txt", "report.txt", "ro.txt"})},
        {"the filter index picks its type", "Text|*.txt|Pages|*.htm;*.html|All|*.*||", 2, 1, true, with({"index.htm"})},
        {"an index past the types picks the first", "Text|*.txt|Logs|*.log||", 7, 0, true,
         with({".hidden.txt", "a.txt", "b.txt", "notes.txt", "report.txt", "ro.txt"})},
        {"a description without its pattern is dropped", "Logs|*.log|Text", 0, 0, true, with({"b.log"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ScriptedFileDialog dialog(TRUE, nullptr, nullptr, OFN_FORCESHOWHIDDEN, c.filter);
        dialog.m_ofn.nFilterIndex = c.filterIndex;
        dialog.m_ofn.lpstrInitialDir = m_tree.c_str();
        const Start seen = Observe(dialog);
        EXPECT_EQ(seen.typeIndex, c.typeIndex);
        EXPECT_EQ(seen.typeVisible, c.typeShown);
        EXPECT_EQ(seen.typeEnabled, c.typeShown);
        // The hidden type box still has its rectangle, which serves here as the measure for the
        // widened name box.
        if (!c.typeShown) EXPECT_EQ(seen.nameBox.right, seen.typeBox.right) << "the name box reaches the type box's edge";
        EXPECT_EQ(seen.listed, c.listed);
        // Picks out the case with index 7 by the start of its filter and checks that it really has
        // two types, which is what puts the index past the end. The count is read after the dialog
        // has closed.
        if (c.filter != nullptr && std::string(c.filter).find("Text|*.txt|Logs") == 0) {
            EXPECT_EQ(dialog.Pane().GetFileTypeCount(), 2);
        }
    }
}

TEST_F(FileDialogStartTest, SplitterOffsetOfZeroOrLessGivesTheTreeAThird)
{
    // Zero and -1 stand for no width chosen, while 150 must be taken as it is.
    for (int offset : {0, -1, 150}) {
        SCOPED_TRACE(offset);
        // Has to be set anew for each round, since closing a dialog writes the width it used back
        // into this field.
        m_workspace->m_fileDialogSplitterOffset = offset;
        ScriptedFileDialog dialog(TRUE);
        dialog.m_ofn.lpstrInitialDir = m_tree.c_str();
        int tree = 0, area = 0;
        dialog.steps.push_back([&](ScriptedFileDialog& d) {
            int minimum = 0;
            d.P().Splitter().GetColumnInfo(0, tree, minimum);
            CRect rect;
            // The view area holds the tree and the list together, so its width is the whole that
            // the third is taken from.
            d.P().GetDlgItem(int(CKTFilePane::kViewAreaId))->GetWindowRect(rect);
            area = rect.Width();
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // The third is a whole-number division: an area 500 wide would give the tree 166.
        EXPECT_EQ(tree, offset > 0 ? offset : area / 3);
        EXPECT_EQ(m_workspace->m_fileDialogSplitterOffset, tree) << "the width is kept when the pane goes";
    }
}

TEST_F(FileDialogStartTest, APaneWithoutItsControlsEndsTheDialog)
{
    // without the shell services the tree and the list refuse to be made
    m_workspace.reset();
    // Confirms the condition the test depends on: the global helper went away with the workspace.
    ASSERT_EQ(g_pShellItemHelper, nullptr);
    ScriptedFileDialog dialog(TRUE);
    // If the dialog got as far as its first idle, this step would press OK on it. The expected
    // IDCANCEL shows that it ended itself instead.
    dialog.steps.push_back([](ScriptedFileDialog& d) { ClickOK(d); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Gives the fixture a workspace again in place of the one dropped above.
    m_workspace = std::make_unique<CKTWorkspace>();
}

// A toolbar whose resource or pictures cannot be loaded ends the dialog as
// a missing control does, before OK could act on a half-built pane.
TEST_F(FileDialogStartTest, APaneWhoseToolbarCannotBeLoadedEndsTheDialog)
{
    // One resource is withheld per round, so the toolbar and its pictures are each shown to be
    // enough to end the dialog.
    for (UINT withheld : {KTFileDialogIds::kToolbar, KTFileDialogIds::kToolbarImages}) {
        SCOPED_TRACE(withheld);
        // Must come before DoModal, because the toolbar is loaded while the pane is being made.
        WithholdResource(WORD(withheld));
        ScriptedFileDialog dialog(TRUE);
        dialog.steps.push_back([](ScriptedFileDialog& d) { ClickOK(d); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ResetSystemProfile();
    }
}

TEST_F(FileDialogStartTest, TitlesAndTheOKButton)
{
    struct Case {
        const char* why;
        BOOL open;
        bool pick;
        const char* ofnTitle;
        const char* paramsTitle;
        const char* okText;
        const char* title;
        const char* button;
    };
    // The title is taken from the parameters first, then from the record, then from the kind of
    // dialog. The record's title leaves the button alone: "Export" on a Save dialog still goes
    // with "Save". Only m_strOKText replaces the button's text.
    const Case cases[] = {
        {"open", TRUE, false, nullptr, nullptr, nullptr, "Open", "&Open"},
        {"save", FALSE, false, nullptr, nullptr, nullptr, "Save As", "Save"},
        {"picking a folder", TRUE, true, nullptr, nullptr, nullptr, "Select Folder", "Select Folder"},
        {"the caller's title", FALSE, false, "Export", nullptr, nullptr, "Export", "Save"},
        {"the parameters win", TRUE, false, "Export", "Import", "Take this one, please", "Import",
         "Take this one, please"},
    };
    // Negative until the first case has stored its right edge, which the later cases are then
    // measured against.
    LONG okRight = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTFileDialogExParams params;
        params.m_bPickFolders = c.pick;
        if (c.paramsTitle != nullptr) params.m_strTitle = c.paramsTitle;
        if (c.okText != nullptr) params.m_strOKText = c.okText;
        ScriptedFileDialog dialog(c.open, nullptr, nullptr, 0, nullptr, nullptr, 0, TRUE, &params);
        dialog.m_ofn.lpstrInitialDir = m_tree.c_str();
        // Null in the cases without a caller's title, which lets the default title through.
        dialog.m_ofn.lpstrTitle = c.ofnTitle;
        CString title, button;
        CRect ok, cancel;
        dialog.steps.push_back([&](ScriptedFileDialog& d) {
            d.GetWindowText(title);
            d.GetDlgItem(IDOK)->GetWindowText(button);
            d.GetDlgItem(IDOK)->GetWindowRect(ok);
            d.GetDlgItem(IDCANCEL)->GetWindowRect(cancel);
            d.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_STREQ(title, c.title);
        EXPECT_STREQ(button, c.button);
        // Together with the width check below, this shows which way the button grows: with its
        // right edge fixed, more width can only move the left one.
        if (okRight < 0) okRight = ok.right;
        EXPECT_EQ(ok.right, okRight) << "the button keeps its right edge";
        if (c.okText != nullptr) EXPECT_GT(ok.Width(), cancel.Width()) << "a long text widens the button to the left";
    }
}

}  // namespace
}  // namespace filedlg_test
