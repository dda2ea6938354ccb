// What the tasks pane draws: a special group, a collapsed group, a window
// task, a separator and a badge in the base, XP and 2003 looks, at 96 and
// 144 DPI, and in the 2012 studio look's three styles.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/AppSpy.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "tests/toolkit/panes/TasksPaneFixture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTCommandManager.h"

namespace kt_tasks_pane_paint_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using taskspanetest::TasksPaneTest;

namespace {

// Client size in pixels at 96 DPI; the 144 DPI test scales it by 3/2 to 330 by 450.
constexpr int kWidth = 220, kHeight = 300;

}  // namespace

// Each golden test picks a look, then calls Fill to build the pane and Check to compare it. A test
// that calls Fill more than once must free the hosted window and the pane in between, because Fill
// overwrites both pointers.
class KTTasksPanePaintTest : public TasksPaneTest {
protected:
    void TearDown() override
    {
        // Null when the test has already freed the window or never called Fill. The child goes
        // before the base class tears down its parent.
        if (hosted != nullptr) {
            hosted->DestroyWindow();
            delete hosted;
        }
        // The badge is kept in the command manager by command ID, not in the pane, so it would
        // outlive the test.
        TheCommandManager()->RemoveBadge(taskspanetest::kHandled + 1);
        TasksPaneTest::TearDown();
    }
    // The pane of every golden: a special group with a badge, a window task
    // and a separator, a collapsed group and a plain one.
    void Fill(int width, int height)
    {
        MakePane(width, height);
        SetImages(CSize(16, 16), 4);
        const int special = pane->AddGroup(0, "Special", FALSE, TRUE);
        pane->AddTask(special, "Open", 0, taskspanetest::kHandled);
        pane->AddTask(special, "Messages", 1, taskspanetest::kHandled + 1);
        TheCommandManager()->SetBadge(taskspanetest::kHandled + 1, 3);
        pane->AddSeparator(special);
        pane->AddLabel(special, "A label", -1, TRUE);
        const int collapsed = AddTasks(0, "Collapsed", 2, taskspanetest::kHandled + 10);
        pane->CollapseGroup(pane->GetGroup(collapsed), TRUE);
        const int plain = pane->AddGroup(0, "Plain");
        pane->AddTask(plain, "Save", 2, taskspanetest::kHandled + 2);
        // The pane receives only the window handle, so the CWnd object stays with the fixture and
        // has to be destroyed and deleted by it.
        hosted = new CWnd;
        hosted->Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pane, 95);
        pane->AddWindow(plain, hosted->GetSafeHwnd(), 24);
        pane->AddTask(plain, "Disabled", 3, taskspanetest::kHandled + 3);
        // Index 2 is "Disabled": "Save" is 0 and the hosted window takes 1.
        pane->GetTask(plain, 2)->m_bEnabled = FALSE;
        pane->AdjustLayout();
    }
    void Check(const char* name, int width, int height)
    {
        PixelCanvas canvas(width, -height);
        Paint(canvas);
        // EXPECT, not ASSERT: after a mismatch the loops still free the hosted window and go on to
        // the next look.
        EXPECT_TRUE(taskspanetest::MatchesTasksGolden(canvas, name));
    }
    CWnd* hosted = nullptr;
};

TEST_F(KTTasksPanePaintTest, GoldenInTheBaseXpAnd2003Looks)
{
    struct Case {
        CRuntimeClass* look;
        const char* name;
    };
    const Case cases[] = {{RUNTIME_CLASS(CKTVisualManager), "tasks_pane_96"},
                          {RUNTIME_CLASS(CKTVisualManagerXP), "tasks_pane_xp_96"},
                          {RUNTIME_CLASS(CKTVisualManager2003), "tasks_pane_2003_96"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The look is set before Fill, so the pane is created and laid out under the look it is
        // painted in.
        CKTVisualManager::SetDefaultManager(c.look);
        Fill(kWidth, kHeight);
        Check(c.name, kWidth, kHeight);
        hosted->DestroyWindow();
        delete hosted;
        // Cleared so that TearDown does not destroy and delete the window a second time.
        hosted = nullptr;
        pane->DestroyWindow();
    }
    // The default look is global and would otherwise carry over into later tests.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

// The same pane in the three styles of the 2012 studio look.
TEST_F(KTTasksPanePaintTest, GoldenInThe2012StudioLook)
{
    struct Case {
        CKTVisualManagerVS2012::VS2012Style style;
        const char* name;
    };
    const Case cases[] = {{CKTVisualManagerVS2012::VS2012_Light, "tasks_pane_vs2012_light_96"},
                          {CKTVisualManagerVS2012::VS2012_Dark, "tasks_pane_vs2012_dark_96"},
                          {CKTVisualManagerVS2012::VS2012_Blue, "tasks_pane_vs2012_blue_96"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKTVisualManagerVS2012::m_Style = c.style;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        Fill(kWidth, kHeight);
        Check(c.name, kWidth, kHeight);
        hosted->DestroyWindow();
        delete hosted;
        hosted = nullptr;
        pane->DestroyWindow();
    }
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
}

TEST_F(KTTasksPanePaintTest, GoldenInTheBaseLookAt144Dpi)
{
    // The frame belongs to the 96 DPI desktop, so it goes before the scaled one takes over.
    frame->DestroyWindow();
    {
        HeadlessDesktop scaled(640, 480, 144);
        KTRebuildGlobalDataForTest();
        // Run by hand to set the fixture up again, now on the 144 DPI desktop.
        SetUp();
        Fill(kWidth * 3 / 2, kHeight * 3 / 2);
        Check("tasks_pane_144", kWidth * 3 / 2, kHeight * 3 / 2);
        hosted->DestroyWindow();
        delete hosted;
        hosted = nullptr;
        pane->DestroyWindow();
        // Everything made at 144 DPI must be gone before the closing brace ends the scaled
        // desktop.
        frame->DestroyWindow();
    }
    // Outside the block, so the global data is rebuilt from the original desktop. SetUp then runs
    // a third time to give TearDown a complete fixture.
    KTRebuildGlobalDataForTest();
    SetUp();
}

TEST_F(KTTasksPanePaintTest, TheScrollAreasAreDrawnWhileThereIsSomethingToScroll)
{
    MakePane(kWidth, 160);
    AddTasks(0, "Long", 20, taskspanetest::kHandled);
    // Twenty tasks in 160 pixels leave 8 pixels for each, so the content overflows. One line down
    // hides some of it above while more remains below.
    pane->ScrollTasks(SB_LINEDOWN);
    Check("tasks_pane_scrolled_96", kWidth, 160);
}

}  // namespace kt_tasks_pane_paint_test
