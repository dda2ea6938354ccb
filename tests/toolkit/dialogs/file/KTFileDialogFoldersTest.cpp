// What the file dialog does with folders it cannot simply show: a start
// folder that is gone, a folder whose path is longer than 260 bytes, and a
// folder the user may not read. Whatever happens, the pane's folder is the
// one the address bar and the folder view show, and a name saved lands there.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>

#include "FileDialogTestSupport.h"
#include "platform/testkit/MessageBoxAnswerer.h"

namespace filedlg_test {
namespace {

using marlevo::testkit::ScriptedMessageBoxAnswerer;
constexpr MessageBoxAnswer kOK{IDOK, 0};

// The folder as the pane, the folder view and the address bar know it.
struct Shown {
    std::string pane, view, address;
};

Shown ShownBy(CKTFilePane& pane)
{
    Shown shown;
    shown.pane = static_cast<LPCSTR>(pane.GetCurrentFolder());
    CString view;
    pane.FolderView().GetCurrentFolderPath(view);
    shown.view = static_cast<LPCSTR>(view);
    shown.address = static_cast<LPCSTR>(pane.Breadcrumb().GetItemPath('/'));
    return shown;
}

std::string WithSlash(const std::string& path) { return !path.empty() && path.back() == '/' ? path : path + "/"; }

class FileDialogFoldersTest : public FileDialogFixture {
protected:
    // A folder below the tree whose path is at least 300 bytes long, made.
    std::string MakeLongFolder()
    {
        std::string path = Tree();
        for (char part : {'p', 'q', 'r'}) {
            path += "/" + std::string(100, part);
            MakeFolder(path);
        }
        EXPECT_GE(path.size(), 300u);
        return path;
    }

    // Runs a Save dialog that starts in `start` (lpstrInitialDir), runs `step`
    // in it, then types `name` and presses Save. The chosen path, empty when
    // the dialog stayed.
    std::string SaveIn(const std::string& start, const std::string& name,
                       const std::function<void(ScriptedFileDialog&)>& step = {},
                       const CKTFileDialogExParams* params = nullptr)
    {
        ScriptedFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT, nullptr, nullptr, 0, TRUE, params);
        dialog.m_ofn.lpstrInitialDir = start.c_str();
        dialog.steps.push_back([&](ScriptedFileDialog& d) {
            Pump();
            if (step) step(d);
            TypeName(d.P(), name);
            d.P().NameBox().SetFocus();
            ClickOK(d);
        });
        dialog.steps.push_back([&](ScriptedFileDialog& d) { d.EndDialog(IDCANCEL); });
        return dialog.DoModal() == IDOK ? std::string(dialog.m_ofn.lpstrFile) : std::string();
    }
};

// A start folder that cannot be shown leaves the desktop on view, and the
// pane's folder is the desktop's: Save puts the name there, never at "/".
TEST_F(FileDialogFoldersTest, ANameSavedAfterAStartThatCannotBeShownLandsInTheFolderOnView)
{
    const std::string desktop = Home() + "/Desktop/";
    struct Case {
        const char* why;
        std::string initialDir, recent;
    };
    const Case cases[] = {
        {"a recent folder since deleted", "", Tree("gone")},
        {"a missing initial folder", Tree("gone"), ""},
        {"a missing folder with a 300-byte path", Tree("gone/" + std::string(300, 'g')), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_workspace->m_fileDialogRecentFolder = c.recent.c_str();
        Shown shown;
        const std::string chosen = SaveIn(c.initialDir, "x.txt", [&](ScriptedFileDialog& d) { shown = ShownBy(d.P()); });
        EXPECT_EQ(shown.pane, desktop);
        EXPECT_EQ(WithSlash(shown.view), desktop);
        EXPECT_EQ(WithSlash(shown.address), desktop);
        EXPECT_EQ(chosen, desktop + "x.txt");
    }
}

// A folder whose path is 300 bytes long is listed with sizes and dates like
// any other, the address bar and the tree show it, and Save answers its
// whole path.
TEST_F(FileDialogFoldersTest, AFolderWithAThreeHundredBytePathIsListedAndSavedInWhole)
{
    const std::string folder = MakeLongFolder();
    MakeFile(folder + "/kept.txt", std::string(1500, 'k'));
    MakeFolder(folder + "/inner");
    std::vector<std::string> names, sizes, dates;
    Shown shown;
    std::string treePath;
    CKTFileDialogExParams params;
    params.m_nExpandToCurrentFolder = 1;  // the tree follows the folder on view
    const std::string chosen = SaveIn(folder, "new.txt", [&](ScriptedFileDialog& d) {
        CKTFilePane& pane = d.P();
        pane.SetViewStyle(LV_VIEW_DETAILS);
        shown = ShownBy(pane);
        CKTFileDialogShellList& list = pane.FolderView();
        for (int item = 0; item < list.GetItemCount(); ++item) {
            names.emplace_back(static_cast<LPCSTR>(list.GetItemText(item, 0)));
            sizes.emplace_back(static_cast<LPCSTR>(list.GetItemText(item, 1)));
            dates.emplace_back(static_cast<LPCSTR>(list.GetItemText(item, 3)));
        }
        CString path;
        pane.FolderTree().GetItemPath(path);
        treePath = static_cast<LPCSTR>(path);
    }, &params);
    EXPECT_EQ(shown.pane, folder + "/");
    EXPECT_EQ(shown.view, folder);
    EXPECT_EQ(shown.address, folder);
    EXPECT_EQ(treePath, folder) << "the tree selects the folder";
    ASSERT_EQ(names, (std::vector<std::string>{"inner", "kept.txt"}));
    EXPECT_EQ(sizes, (std::vector<std::string>{"", "2 KB"}));
    EXPECT_NE(dates[0], "") << "a folder has its date";
    EXPECT_NE(dates[1], "") << "a file has its date";
    EXPECT_EQ(chosen, folder + "/new.txt");
}

// A folder the user may not read (write and search only): entering it,
// from the address bar or by name, says so, and the address bar, the folder
// view and the pane stay on the folder shown before, where a following
// Save lands.
TEST_F(FileDialogFoldersTest, AFolderThatMayNotBeReadIsReportedAndTheFolderShownStays)
{
    const std::string locked = Tree("locked");
    MakeFolder(locked);
    MakeFile(locked + "/secret.txt");
    ASSERT_EQ(chmod(locked.c_str(), 0311), 0);
    NoAccessOverride asAUser;
    DIR* probe = opendir(locked.c_str());
    ASSERT_EQ(probe, nullptr) << "the folder refuses its listing";
    struct Case {
        const char* why;
        std::function<void(CKTFileDialogEx&, CKTFilePane&)> enter;
    };
    const Case cases[] = {
        {"the address bar", [&](CKTFileDialogEx&, CKTFilePane& pane) { ShowFolder(pane, locked); }},
        {"a typed name", [&](CKTFileDialogEx& d, CKTFilePane& pane) {
             TypeName(pane, "locked");
             pane.NameBox().SetFocus();
             ClickOK(d);
             Pump();
         }},
        {"a double-click in the folder view", [&](CKTFileDialogEx&, CKTFilePane& pane) {
             SelectNames(pane, {"locked"});
             pane.FolderView().OpenItem(pane.FolderView().GetNextItem(-1, LVNI_SELECTED));
             Pump();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ScriptedMessageBoxAnswerer answerer({{"Access is denied", kOK}});
        Shown shown;
        const std::string chosen = SaveIn(Tree(), "new.txt", [&](ScriptedFileDialog& d) {
            c.enter(d, d.P());
            shown = ShownBy(d.P());
        });
        EXPECT_EQ(answerer.Remaining(), 0u) << "the refusal was told";
        EXPECT_EQ(shown.pane, Tree() + "/");
        EXPECT_EQ(shown.view, Tree());
        EXPECT_EQ(shown.address, Tree());
        EXPECT_EQ(chosen, Tree("new.txt"));
        std::remove(Tree("new.txt").c_str());
    }
}

}  // namespace
}  // namespace filedlg_test
