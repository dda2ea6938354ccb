// What the backstage view paints in the base look, against golden pictures
// at 96 and 144 DPI: the command column with the selected "Info" page's
// command checked and the page (a small form with a static text and an
// edit) with its caption strip; the recent page with a pinned document, a
// separator, two recent ones and their places. Tolerance 2 levels per channel (the text's
// edges); the fills match exactly within it.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/afxframe/CRecentFileList.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace backstagegoldentest {

using namespace backstage_fixture;
using ribbon_fixture::RibbonFrameHost;

constexpr int kTolerance = 2;

::testing::AssertionResult ViewPaintsAsGolden(const std::string& name)
{
    return BackstageViewMatchesGolden(name, kTolerance);
}

class BackstageGolden : public ::testing::TestWithParam<int> {};

TEST_P(BackstageGolden, TheCommandColumnAndAFormPageWithItsCaption)
{
    const int dpi = GetParam();
    BackstageHost host(dpi, 640 * dpi / 96, 420 * dpi / 96);
    host.bar->EnableBackstagePageCaptions(TRUE);
    ASSERT_NE(host.Open(0), nullptr);
    RibbonFrameHost::Pump();
    EXPECT_TRUE(ViewPaintsAsGolden("backstage_view_info_" + std::to_string(dpi)));
}

TEST_P(BackstageGolden, TheRecentPageWithAPinnedDocument)
{
    const int dpi = GetParam();
    CWinApp app("Marlevo");
    app.m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 16);
    app.m_pRecentFileList->Add("C:\\Streams\\night.ts");
    app.m_pRecentFileList->Add("D:\\Capture\\news.ts");
    CKTWorkspace workspace;
    workspace.SetPinned(TRUE, "C:\\Streams\\morning.ts", TRUE);
    {
        BackstageHost host(dpi, 640 * dpi / 96, 420 * dpi / 96);
        host.AddRecentPage(3);
        ASSERT_NE(host.Open(5), nullptr);
        RibbonFrameHost::Pump();
        EXPECT_TRUE(ViewPaintsAsGolden("backstage_recent_page_" + std::to_string(dpi)));
    }
    delete app.m_pRecentFileList;
    app.m_pRecentFileList = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Dpi, BackstageGolden, ::testing::Values(96, 144));

}  // namespace backstagegoldentest
