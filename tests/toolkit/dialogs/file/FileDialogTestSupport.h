// What the file dialog tests share: a headless desktop with the shell
// services made by the workspace's start-up step, a scratch home ($HOME and
// the trash point into it while a test runs) holding a small tree of real
// files, and a file dialog that runs one scripted step each time its modal
// loop idles.
//
//   tree/{a.txt, b.txt, b.log, notes.txt, notes.md, index.htm, archive.zip,
//         ro.txt (read-only), .hidden.txt, report.txt}
//   tree/dir/{report.txt, x.log, y.log}   tree/sub/   tree/.hiddendir/
//   tree/linkdir -> dir   tree/linkfile -> a.txt
// The working directory is <root>/elsewhere, a folder no test shows.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "tests/NoAccessOverride.h"
#include "toolkit/dialogs/file/KTFileDialogEx.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace filedlg_test {

// Runs its steps at the first idles of its modal loop, one per idle, and
// ends with -2 when the script runs out, so no test waits for a person.
class ScriptedFileDialog : public CKTFileDialogEx {
public:
    using CKTFileDialogEx::CKTFileDialogEx;
    using Step = std::function<void(ScriptedFileDialog&)>;
    std::vector<Step> steps;
    int itemSelectedCalls = 0;
    int folderChangedCalls = 0;

    CKTFilePane& P() { return Pane(); }
    void OnFolderChanged() override { ++folderChangedCalls; }
    void OnItemSelected(CListCtrl*, int, LPCSTR, BOOL) override { ++itemSelectedCalls; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    size_t m_step = 0;
};

class FileDialogFixture : public ::testing::Test {
protected:
    virtual int Dpi() const { return 96; }
    void SetUp() override;
    void TearDown() override;

    // A path below the scratch tree (no argument: the tree itself, without a separator).
    std::string Tree(const std::string& relative = {}) const
    {
        return relative.empty() ? m_tree : m_tree + "/" + relative;
    }
    std::string Home() const { return m_root + "/home"; }
    // The process's working directory while a test runs: outside the tree.
    std::string Elsewhere() const { return m_root + "/elsewhere"; }
    std::string TrashFiles() const { return m_root + "/data/Trash/files"; }
    static void MakeFolder(const std::string& path);
    static void MakeFile(const std::string& path, const std::string& text = "x");
    static bool Exists(const std::string& path);

    std::unique_ptr<marlevo::testkit::HeadlessDesktop> m_desktop;
    std::unique_ptr<CKTWorkspace> m_workspace;
    std::string m_root, m_tree;
    std::string m_savedHome, m_savedData, m_savedCwd;
    bool m_hadHome = false, m_hadData = false;
};

// ---- driving the dialog ----
// Types the text into the name box as a user would (WM_SETTEXT and the box's change notice).
void TypeName(CKTFilePane& pane, const std::string& text);
// Presses the dialog's Open/Save button (BM_CLICK).
void ClickOK(CKTFileDialogEx& dialog);
// Pumps the thread's messages until none is left, each offered to the
// window tree first as the dialog's modal loop does.
void Pump();
// Shows the folder in the pane as the address bar would.
void ShowFolder(CKTFilePane& pane, const std::string& path);
// Selects the folder view's items of these names (clearing any other selection).
void SelectNames(CKTFilePane& pane, const std::vector<std::string>& names);
// The names the folder view lists, in order.
std::vector<std::string> ListedNames(CKTFilePane& pane);
// The caller's multi-selection result: the parts up to the double NUL.
std::vector<std::string> MultiParts(const char* buffer, size_t size);

}  // namespace filedlg_test
