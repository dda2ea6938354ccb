// The backstage view in the flat ribbon look's three colour styles at 96
// DPI: the command column on the backstage area, the open page's button in
// its page skin with the mark of the open page, and a command hot; the
// recent page with a pinned document, its separators and the chosen
// document's mark. Tolerance 2 levels per channel (the text's edges).
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/afxframe/CRecentFileList.h"
#include "platform/afxwin/CWinApp.h"
#include "tests/toolkit/ribbon/ScopedStyledLook.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager2010.h"

namespace backstage2010goldentest {

using namespace backstage_fixture;
using ribbon_fixture::RibbonFrameHost;

constexpr int kFlatBackstageTolerance = 2;

const struct {
    CKTVisualManager2010::Office2010Style style;
    const char* name;
} kFlatBackstageStyles[] = {{CKTVisualManager2010::Office2010_Blue, "blue"},
                            {CKTVisualManager2010::Office2010_Silver, "silver"},
                            {CKTVisualManager2010::Office2010_Black, "black"}};

::testing::AssertionResult FlatViewPaintsAsGolden(const std::string& name)
{
    return BackstageViewMatchesGolden(name, kFlatBackstageTolerance);
}

class Backstage2010Golden : public ::testing::TestWithParam<int> {};

TEST_P(Backstage2010Golden, TheCommandColumnAndTheRecentPage)
{
    const auto& c = kFlatBackstageStyles[GetParam()];
    const ScopedLook2010 scoped(c.style);
    ASSERT_NE(scoped.look, nullptr);
    ASSERT_TRUE(scoped.look->IsStyleInUse());
    CWinApp app("Marlevo");
    app.m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 16);
    app.m_pRecentFileList->Add("C:\\Streams\\night.ts");
    app.m_pRecentFileList->Add("D:\\Capture\\news.ts");
    CKTWorkspace workspace;
    workspace.SetPinned(TRUE, "C:\\Streams\\morning.ts", TRUE);
    {
        BackstageHost host(96, 640, 420);
        host.bar->EnableBackstagePageCaptions(TRUE);
        ASSERT_NE(host.Open(0), nullptr);
        CKTBaseRibbonElement* command = BackstageHost::Element(kCloseDocument);
        ASSERT_NE(command, nullptr);
        command->m_bIsHighlighted = TRUE;
        RibbonFrameHost::Pump();
        BackstageHost::View()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(FlatViewPaintsAsGolden(std::string("o2010_") + c.name + "_backstage_info_96"));
    }
    {
        BackstageHost host(96, 640, 420);
        host.AddRecentPage(3);
        ASSERT_NE(host.Open(5), nullptr);
        RibbonFrameHost::Pump();
        EXPECT_TRUE(FlatViewPaintsAsGolden(std::string("o2010_") + c.name + "_backstage_recent_96"));
    }
    delete app.m_pRecentFileList;
    app.m_pRecentFileList = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Styles, Backstage2010Golden, ::testing::Range(0, 3));

}  // namespace backstage2010goldentest
