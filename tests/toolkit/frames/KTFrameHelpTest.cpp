// The frame's help calls: the class library's help gets every call but one
// with data 0 while the frame's context-help mode runs.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

class FrameHelpTest : public FrameHooksTest {};

TEST_F(FrameHelpTest, HelpCallsGoToTheClassLibraryOutsideTheContextHelpMode)
{
    auto* frame = new CKTFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    struct Case {
        const char* name;
        BOOL inContextHelp;
        DWORD_PTR data;
        bool reachesLibrary;
    } cases[] = {
        {"data 0 outside the mode", FALSE, 0, true},
        {"a topic outside the mode", FALSE, 0x20042, true},
        {"data 0 while the mode runs", TRUE, 0, false},
        {"a topic while the mode runs", TRUE, 0x20042, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->m_bContextHelp = c.inContextHelp;
        for (int html = 0; html < 2; ++html) {
            const int before = app.m_nHelpRequests;
            app.m_dwLastHelpData = 0xDEAD;
            if (html) {
                frame->HtmlHelp(c.data);
            } else {
                frame->WinHelp(c.data);
            }
            EXPECT_EQ(app.m_nHelpRequests - before, c.reachesLibrary ? 1 : 0) << (html ? "html" : "win");
            if (c.reachesLibrary) {
                EXPECT_EQ(app.m_dwLastHelpData, c.data);
            }
        }
    }
    frame->m_bContextHelp = FALSE;
    frame->DestroyWindow();
}

// The context-help command starts the class library's help mode with the
// toolbars' mouse hook in; leaving the mode takes the hook out again. The
// help calls of the MDI frame follow the SDI frame's rules.
TEST_F(FrameHelpTest, TheContextHelpModeHoldsTheToolbarsMouseHookWhileItRuns)
{
    auto check = [&](auto* frame) {
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100)));
        ASSERT_FALSE(CKTToolBar::IsMouseHookInstalled());
        frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
        EXPECT_TRUE(frame->m_bHelpMode);
        EXPECT_TRUE(CKTToolBar::IsMouseHookInstalled());
        EXPECT_FALSE(frame->m_bContextHelp) << "set only while the command runs";
        frame->ExitHelpMode();
        EXPECT_FALSE(frame->m_bHelpMode);
        EXPECT_FALSE(CKTToolBar::IsMouseHookInstalled());

        frame->m_bContextHelp = TRUE;
        const int before = app.m_nHelpRequests;
        frame->WinHelp(0);
        frame->HtmlHelp(0);
        EXPECT_EQ(app.m_nHelpRequests, before) << "data 0 belongs to the running mode";
        frame->WinHelp(0x20042);
        EXPECT_EQ(app.m_nHelpRequests, before + 1);
        EXPECT_EQ(app.m_dwLastHelpData, 0x20042u);
        frame->m_bContextHelp = FALSE;
        frame->DestroyWindow();
    };
    {
        SCOPED_TRACE("SDI frame");
        check(new CKTFrameWnd);
    }
    SCOPED_TRACE("MDI frame");
    check(new CKTMDIFrameWnd);
}

}  // namespace
