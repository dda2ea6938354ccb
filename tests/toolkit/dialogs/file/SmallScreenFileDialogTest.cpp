// The file dialog over a folder of 600 files and the folder browser over
// 300 folders on a small screen (800 x 600 and 640 x 480): each lies on the
// work area with each of its buttons reachable, the file list shows the
// last file by the scroll bar, the wheel and the keys, and Esc leaves its
// modal loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "FileDialogTestSupport.h"
#include "platform/testkit/Reachability.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/shell/KTBrowseForFolderDlg.h"

namespace filedlg_test {
namespace {

using marlevo::testkit::ModalExit;

class SmallScreenFileDialogTest : public FileDialogFixture,
                                  public ::testing::WithParamInterface<marlevo::testkit::SmallScreen> {
protected:
    // On the screen of the case: `run` enters the dialog's modal loop (and
    // gives its result); the dialog is looked at when it first waits, then left.
    void LookOnTheScreen(const char* name, bool needsList, const std::function<INT_PTR()>& run)
    {
        const marlevo::testkit::SmallScreen& screen = GetParam();
        m_desktop.reset();
        m_desktop = std::make_unique<marlevo::testkit::HeadlessDesktop>(screen.width, screen.height, 96);
        KTRebuildGlobalDataForTest();
        marlevo::testkit::WindowReach seen;
        INT_PTR result = 0;
        const ModalExit exit = marlevo::testkit::RunModalAndLeave([&] { result = run(); }, [&](HWND window) {
            Pump();
            seen = marlevo::testkit::LookAtWindow(window);
        });
        marlevo::testkit::PrintReachLine(name, screen.name, seen, marlevo::testkit::ModalExitName(exit));
        EXPECT_TRUE(seen.reach.Reachable()) << seen.reach.Describe();
        EXPECT_GT(seen.reach.buttons, 0);
        if (needsList) EXPECT_GT(seen.lists, 0u) << "the list holds more than it shows";
        EXPECT_TRUE(seen.ListsReachable()) << "a list's last row";
        EXPECT_TRUE(exit == ModalExit::Escape || exit == ModalExit::Close) << marlevo::testkit::ModalExitName(exit);
        EXPECT_EQ(result, IDCANCEL);
    }
};

TEST_P(SmallScreenFileDialogTest, ALongFolder)
{
    MakeFolder(Tree("many"));
    for (int n = 0; n < 600; ++n) MakeFile(Tree("many/recording " + std::to_string(1000 + n) + ".ts"));
    const std::string folder = Tree("many");
    LookOnTheScreen("file dialog, 600 files", true, [&] {
        CKTFileDialogEx dialog(TRUE, "ts", nullptr, OFN_FILEMUSTEXIST, "Recordings|*.ts|All files|*.*||");
        dialog.m_ofn.lpstrInitialDir = folder.c_str();
        return dialog.DoModal();
    });
}

// The folder browser over a folder of 300 folders, with a long label: the
// folder tree shows its last folder by the scroll bar, the wheel and End.
TEST_P(SmallScreenFileDialogTest, TheFolderBrowser)
{
    MakeFolder(Tree("folders"));
    for (int n = 0; n < 300; ++n) MakeFolder(Tree("folders/output " + std::to_string(1000 + n)));
    std::string label;
    while (label.size() < 600) label += "Choose the folder the recordings of every output are written to. ";
    const std::string folder = Tree("folders");
    LookOnTheScreen("folder browser, 300 folders, 600-character label", true, [&] {
        CKTBrowseForFolderDlg dialog(nullptr, folder.c_str(), label.c_str(), BIF_EDITBOX);
        return dialog.DoModal();
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenFileDialogTest, ::testing::ValuesIn(marlevo::testkit::kSmallScreens),
                         [](const ::testing::TestParamInfo<marlevo::testkit::SmallScreen>& info) {
                             return std::string("Screen") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace filedlg_test
