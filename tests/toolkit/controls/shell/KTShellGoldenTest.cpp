// Pictures of the shell tree, the shell list and the shell breadcrumb over
// a fixed folder tree on the scratch desktop (fixed names, sizes and
// times, the UTC zone), in the base look at 96 and 144 DPI: the tree with
// a desktop folder open and selected, the breadcrumb showing a folder two
// levels down, the list in the report view
// sorted by name, and in the icon view with thumbnails (a hidden picture
// drawn at half strength).
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>

#include "ShellControlsTestSupport.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/controls/shell/KTShellBreadcrumb.h"
#include "toolkit/controls/shell/KTShellList.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/controls/shell/KTShellTree.h"

namespace shellgoldentest {
namespace {

using marlevo::testkit::PumpUntilIdle;
using marlevo::testkit::ScopedTimeZone;

constexpr int kShellGoldenTolerance = 2;  // text edges; fills are exact
constexpr time_t kFixedTime = 1767268800;  // 2026-01-01 12:00 UTC

class ShellGoldenTest : public shell_test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        MakeFolder("recordings");
        MakeFolder("streams");
        MakeFolder("streams/logos");
        MakeFile("streams/Channel one.ts", 1500, kFixedTime);
        MakeFile("streams/Channel two.ts", 2000000, kFixedTime + 3600);
        CopyPicture("streams/red.png", "red_wide.png");
        CopyPicture("streams/blue.png", "blue_tall.png");
        CopyPicture("streams/.hidden.png", "red_wide.png");
        for (const char* name : {"streams/logos", "streams/red.png", "streams/blue.png", "streams/.hidden.png"})
            SetModified(name, kFixedTime - 86400);
    }
    void UseDpi(int dpi)
    {
        m_stage.reset();
        m_stage = std::make_unique<controls_test::Stage>(dpi, 700, 500);
    }
    void ExpectGolden(CWnd& window, const std::string& name)
    {
        // the parent paints first, then the control over it
        PumpUntilIdle();
        window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
        auto screen = controls_test::ScreenOf(window);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kShellGoldenTolerance,
                                                          name));
    }
};

TEST_F(ShellGoldenTest, TheTreeWithADesktopFolderOpen)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        UseDpi(dpi);
        CKTShellTree tree;
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                    TVS_SHOWSELALWAYS,
                                Stage().ScaledRect(0, 0, 240, 220), &Stage().Parent(), 60));
        ASSERT_TRUE(tree.SelectPath(Path("streams").c_str(), TRUE));
        ExpectGolden(tree, dpi == 96 ? "shell_tree" : "shell_tree_144");
        tree.DestroyWindow();
    }
}

TEST_F(ShellGoldenTest, TheBreadcrumbTwoFoldersDown)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        UseDpi(dpi);
        CKTShellBreadcrumb crumb;
        ASSERT_TRUE(crumb.Create(Stage().ScaledRect(0, 0, 300, 24), &Stage().Parent(), 63,
                                 WS_CHILD | WS_VISIBLE | WS_BORDER));
        crumb.SendMessage(WM_SETFONT,
                          WPARAM(globalUtils.GetDefaultGuiFont(Stage().Parent().GetSafeHwnd()).GetSafeHandle()));
        ASSERT_TRUE(crumb.SelectPath(Path("streams/logos").c_str(), '\\'));
        ExpectGolden(crumb, dpi == 96 ? "shell_breadcrumb" : "shell_breadcrumb_144");
        crumb.DestroyWindow();
    }
}

TEST_F(ShellGoldenTest, TheListInTheReportAndIconViews)
{
    ScopedTimeZone zone("UTC0");
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        UseDpi(dpi);
        CKTShellList report;
        ASSERT_TRUE(report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                                  Stage().ScaledRect(0, 0, 560, 160), &Stage().Parent(), 61));
        ASSERT_EQ(report.DisplayFolder(Path("streams").c_str()), S_OK);
        report.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        ExpectGolden(report, dpi == 96 ? "shell_list_report" : "shell_list_report_144");
        report.DestroyWindow();

        CKTShellList icons;
        ASSERT_TRUE(icons.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_ICON | LVS_AUTOARRANGE,
                                 Stage().ScaledRect(0, 0, 480, 200), &Stage().Parent(), 62));
        icons.SetDisplayOption(TRUE);
        icons.SetEnumFlags(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
        icons.m_bSortAfterFill = TRUE;
        ASSERT_EQ(icons.DisplayFolder(Path("streams").c_str()), S_OK);
        PumpUntilIdle();
        icons.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpThumbnailWorker();
        ExpectGolden(icons, dpi == 96 ? "shell_list_icons" : "shell_list_icons_144");
        icons.DestroyWindow();
    }
}

}  // namespace
}  // namespace shellgoldentest
