// The file dialog's placement and its "FileDialog" values (the tree's width
// and the last folder chosen) kept in a file-backed registry: saved, read
// back from the file by a new workspace, and used by the next dialog.
#include <gtest/gtest.h>

#include <cstdio>

#include "FileDialogTestSupport.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/registry/RegistryStore.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

namespace filedlg_test {
namespace {

// Built as a member of the fixture, so the registry key is set in its constructor before a test's
// SetUp or body runs.
class RegistryApp : public CWinApp {
public:
    RegistryApp() : CWinApp("FileDialogs") { SetRegistryKey("Marlevo Tests"); }
};

class FileDialogRegistryTest : public FileDialogFixture {
protected:
    // The store is one object shared by the whole process, so what it held before is dropped
    // first. The base fixture runs ahead of that because m_file is a path below m_root.
    void SetUp() override
    {
        FileDialogFixture::SetUp();
        m_file = m_root + "/registry.reg";
        CRegistryStore& store = CRegistryStore::Instance();
        store.DetachFile();
        store.Reset();
        ASSERT_TRUE(store.AttachFile(m_file));
    }
    void TearDown() override
    {
        CRegistryStore& store = CRegistryStore::Instance();
        store.DetachFile();
        store.Reset();
        FileDialogFixture::TearDown();
    }
    // Writes the registry into its file, forgets it and reads the file back.
    void ThroughTheFile()
    {
        // Flush has to come before Reset, which empties the memory copy. After the second attach,
        // a value found in the store can only have come from the file.
        CRegistryStore& store = CRegistryStore::Instance();
        ASSERT_TRUE(store.Flush());
        store.DetachFile();
        store.Reset();
        ASSERT_TRUE(store.AttachFile(m_file));
    }

    RegistryApp m_app;
    std::string m_file;
};

TEST_F(FileDialogRegistryTest, PlacementAndTheFileDialogValuesComeBack)
{
    constexpr int kTreeWidth = 150;
    CRect placed;
    {
        ScriptedFileDialog dialog(TRUE);
        dialog.m_ofn.lpstrInitialDir = m_tree.c_str();
        dialog.steps.push_back([&](ScriptedFileDialog& d) {
            CRect rect;
            d.GetWindowRect(rect);
            // Both the corner and the size change (40 wider, 30 higher than the dialog opened), so
            // a restored position with a default size would still fail the comparison below.
            placed = CRect(CPoint(60, 50), CSize(rect.Width() + 40, rect.Height() + 30));
            d.MoveWindow(placed);
            // SetColumnInfo only records the width; RecalcLayout applies it to the panes.
            d.P().Splitter().SetColumnInfo(0, kTreeWidth, 0);
            d.P().Splitter().RecalcLayout();
            // The dialog started in m_tree, so finding "dir/" as the recent folder later proves
            // that it follows the folder of the chosen file and not the start folder.
            ShowFolder(d.P(), Tree("dir"));
            TypeName(d.P(), "report.txt");
            ClickOK(d);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(m_workspace->m_fileDialogSplitterOffset, kTreeWidth);
    EXPECT_EQ(std::string(m_workspace->m_fileDialogRecentFolder), Tree("dir/"));
    ASSERT_TRUE(m_workspace->SaveState());
    ThroughTheFile();

    // The old workspace goes before the new one is made. Assigning over it would build the second
    // while the first still lived, and both deal with the global shell helper.
    m_workspace.reset();
    m_workspace = std::make_unique<CKTWorkspace>();
    ASSERT_TRUE(m_workspace->InitShellItemHelper());
    m_workspace->LoadState();
    EXPECT_EQ(m_workspace->m_fileDialogSplitterOffset, kTreeWidth);
    EXPECT_EQ(std::string(m_workspace->m_fileDialogRecentFolder), Tree("dir/"));

    // No initial folder is given here, which leaves the recent folder to decide where this dialog
    // opens.
    ScriptedFileDialog again(TRUE);
    CRect shown;
    std::string folder;
    int tree = 0;
    again.steps.push_back([&](ScriptedFileDialog& d) {
        d.GetWindowRect(shown);
        folder = static_cast<LPCSTR>(d.P().GetCurrentFolder());
        int minimum = 0;
        d.P().Splitter().GetColumnInfo(0, tree, minimum);
        d.EndDialog(IDCANCEL);
    });
    again.DoModal();
    EXPECT_EQ(shown, placed) << "the dialog comes back where it was left";
    EXPECT_EQ(folder, Tree("dir/")) << "in the last folder chosen";
    EXPECT_EQ(tree, kTreeWidth);
}

}  // namespace
}  // namespace filedlg_test
