// Pictures of the MDI frame in the base look: three documents in MDI tabs,
// and two tab groups side by side with the resize strip between them, at
// 96 and 144 DPI.
#include <gtest/gtest.h>

#include <string>

#include "MDIFixture.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/ribbon/KTRibbonFrameCaptionBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"

namespace {

// Base look, deterministic text: small per-channel drift only.
constexpr int kTolerance = 2;

struct Picture {
    const char* name;
    int dpi;
    BOOL groups;
};

void MakeDocuments(CKTMDIFrameWnd& frame, BOOL groups)
{
    if (groups)
        frame.EnableMDITabbedGroups(TRUE);
    else
        frame.EnableMDITabs(TRUE);
    for (const char* title : {"Inputs.xml", "Outputs.xml", "settings.ini"})
        mditest::NewChild(frame, title, mditest::kTabManagedStyle);
    if (!groups) return;
    CKTMainClientAreaWnd& area = frame.GetClientArea();
    CKTTabWnd* first = area.TabGroups().front();
    CRect rect;
    first->GetWindowRect(rect);
    rect.left = rect.CenterPoint().x;
    CKTTabWnd* second = area.CreateNewTabGroup(first, rect, TRUE);
    // The active document moves to the new group.
    auto* moved = static_cast<CKTMDIChildWnd*>(first->GetActiveTabWnd());
    first->RemoveTab(first->GetActiveTab(), TRUE);
    moved->SetTabGroup(nullptr);
    first->SetActiveInMDITabGroup(FALSE);
    second->SetActiveInMDITabGroup(TRUE);
    area.UpdateMDITabbedGroups(TRUE);
    frame.RecalcLayout();
}

TEST(MDIGoldenTest, TabsAndTabGroupsInTheBaseLook)
{
    const Picture pictures[] = {
        {"mdi_tabs_96", 96, FALSE},
        {"mdi_tabs_144", 144, FALSE},
        {"mdi_tab_groups_96", 96, TRUE},
        {"mdi_tab_groups_144", 144, TRUE},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        marlevo::testkit::HeadlessDesktop desktop{900, 700, p.dpi};
        workspacetest::TestApp app;
        // The global data of this screen: fonts and metrics at its DPI.
        KTRebuildGlobalDataForTest();
        const CRect rect(0, 0, 480 * p.dpi / 96, 300 * p.dpi / 96);
        CKTMDIFrameWnd* frame = mditest::NewFrame(rect);
        ASSERT_NE(frame, nullptr);
        ::SetMenu(frame->GetSafeHwnd(), nullptr);
        frame->RecalcLayout();
        MakeDocuments(*frame, p.groups);
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        marlevo::testkit::PixelCanvas canvas(rect.Width(), rect.Height());
        ASSERT_TRUE(PrintWindow(frame->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/mdi/golden/" + p.name + ".png", kTolerance,
            p.name));
        frame->DestroyWindow();
    }
    // Later tests find the global data of the standard screen.
    marlevo::testkit::HeadlessDesktop standard{320, 240, 96};
    KTRebuildGlobalDataForTest();
}

// The documents as tabs in the frame's caption bar, each with its close
// glyph, the new-document button and the frame's title after them.
TEST(MDIGoldenTest, CaptionTabsWithCloseGlyphsInTheBaseLook)
{
    for (int dpi : {96, 144}) {
        const std::string name = "mdi_caption_tabs_" + std::to_string(dpi);
        SCOPED_TRACE(name);
        marlevo::testkit::HeadlessDesktop desktop{900, 700, dpi};
        workspacetest::TestApp app;
        KTRebuildGlobalDataForTest();
        const CRect rect(0, 0, 600 * dpi / 96, 120 * dpi / 96);
        CKTMDIFrameWnd* frame = mditest::NewFrame(rect);
        ASSERT_NE(frame, nullptr);
        ::SetMenu(frame->GetSafeHwnd(), nullptr);
        ASSERT_TRUE(frame->Impl().EnableCaptionBar(TRUE, nullptr));
        CKTRibbonBar* bar = frame->Impl().GetCaptionBar();
        bar->UpdateCaptionMDITabs(TRUE);
        bar->GetCaptionMDITabs()->EnableNewTabButton(TRUE);
        for (const char* title : {"Inputs.xml", "Outputs.xml", "settings.ini"})
            mditest::NewChild(*frame, title, mditest::kTabManagedStyle);
        frame->RecalcLayout();
        bar->RecalcLayout();
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        // The caption bar alone: the frame's own border and caption are the look's.
        CRect client;
        bar->GetClientRect(client);
        ASSERT_FALSE(client.IsRectEmpty());
        marlevo::testkit::PixelCanvas canvas(client.Width(), client.Height());
        ASSERT_TRUE(PrintWindow(bar->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/mdi/golden/" + name + ".png", kTolerance,
            name));
        frame->DestroyWindow();
    }
    marlevo::testkit::HeadlessDesktop standard{320, 240, 96};
    KTRebuildGlobalDataForTest();
}

}  // namespace
