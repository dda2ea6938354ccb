// The file dialog on a small screen (800 x 600 and 640 x 480) over a folder
// of 600 files: it lies on the work area with each of its buttons reachable,
// its list shows the last file by the scroll bar, the wheel and the keys,
// and Esc leaves its modal loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FileDialogTestSupport.h"
#include "platform/testkit/Reachability.h"
#include "toolkit/core/KTGlobalData.h"

namespace filedlg_test {
namespace {

using marlevo::testkit::ModalExit;

class SmallScreenFileDialogTest : public FileDialogFixture {};

TEST_F(SmallScreenFileDialogTest, ALongFolderOnEachSmallScreen)
{
    MakeFolder(Tree("many"));
    for (int n = 0; n < 600; ++n) MakeFile(Tree("many/recording " + std::to_string(1000 + n) + ".ts"));
    for (const marlevo::testkit::SmallScreen& screen : marlevo::testkit::kSmallScreens) {
        SCOPED_TRACE(screen.name);
        m_desktop.reset();
        m_desktop = std::make_unique<marlevo::testkit::HeadlessDesktop>(screen.width, screen.height, 96);
        KTRebuildGlobalDataForTest();
        const std::string folder = Tree("many");
        CKTFileDialogEx dialog(TRUE, "ts", nullptr, OFN_FILEMUSTEXIST, "Recordings|*.ts|All files|*.*||");
        dialog.m_ofn.lpstrInitialDir = folder.c_str();
        marlevo::testkit::WindowReach seen;
        INT_PTR result = 0;
        const ModalExit exit = marlevo::testkit::RunModalAndLeave([&] { result = dialog.DoModal(); }, [&](HWND window) {
            Pump();
            seen = marlevo::testkit::LookAtWindow(window);
        });
        marlevo::testkit::PrintReachLine("file dialog, 600 files", screen.name, seen, marlevo::testkit::ModalExitName(exit));
        EXPECT_TRUE(seen.reach.Reachable()) << seen.reach.Describe();
        EXPECT_GT(seen.reach.buttons, 0);
        EXPECT_GT(seen.lists, 0u) << "the file list holds more than it shows";
        EXPECT_TRUE(seen.ListsReachable()) << "the last file";
        EXPECT_TRUE(exit == ModalExit::Escape || exit == ModalExit::Close) << marlevo::testkit::ModalExitName(exit);
        EXPECT_EQ(result, IDCANCEL);
    }
}

}  // namespace
}  // namespace filedlg_test
