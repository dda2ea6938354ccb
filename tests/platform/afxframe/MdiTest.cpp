// MDI: three documents in children of an MDI frame; the window list on the
// window menu; Ctrl+F6 cycling through them; commands reaching the active
// child's view first; a maximised child's system menu and buttons on the
// frame's menu bar; closing the active child activating the next.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "FrameFixtures.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using namespace frametest;

namespace {

// SetUp leaves three open documents with the third child active, and each test starts from that
// state. Commands go in with SendMessage or as injected keys. The helpers read the outcome back
// from window text and menus, so the tests check what a user would see.
class MdiTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;
    CMDIFrameWnd* frame = nullptr;
    CMultiDocTemplate* docTemplate = nullptr;
    std::vector<CDocument*> documents;

    void SetUp() override
    {
        // The routing record lives outside the fixture, so it is reset here. Otherwise names left
        // in `willing` or `taken` by one test would decide the next.
        TheRouting() = Routing{};
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(IDR_MDI_FRAME));
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        docTemplate = new CMultiDocTemplate(IDR_MDI_DOC, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                            RUNTIME_CLASS(TestView));
        app.AddDocTemplate(docTemplate);
        // Each opened document gets its own child and takes over the activation, so Note3 ends up
        // on top with Note2 and Note1 below it. The cycling tests depend on this order.
        for (int i = 0; i < 3; ++i) {
            documents.push_back(docTemplate->OpenDocumentFile(nullptr));
            ASSERT_NE(documents.back(), nullptr);
        }
        marlevo::testkit::PumpAppUntilIdle();
    }
    void TearDown() override { DrainAfterTest(app); }

    std::string ActiveTitle()
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        // With no child left the answer is an empty string, so a title comparison fails with a
        // readable mismatch instead of using a null child.
        if (!child)
            return "";
        CString text;
        child->GetWindowText(text);
        return text.GetString();
    }
    // The modifiers go down before the key and come up in reverse order. Each press needs its
    // release, or keys injected later would still count as modified. Pumping at the end lets the
    // keys take effect before the caller looks.
    void CtrlKey(BYTE key, bool shift = false)
    {
        using namespace marlevo::user;
        InjectKey(VK_CONTROL, true);
        if (shift)
            InjectKey(VK_SHIFT, true);
        marlevo::testkit::PressKey(key);
        if (shift)
            InjectKey(VK_SHIFT, false);
        InjectKey(VK_CONTROL, false);
        marlevo::testkit::PumpAppUntilIdle();
    }
    std::vector<std::string> WindowList()
    {
        std::vector<std::string> items;
        // The popup is looked up again on each call because the frame's menu bar changes with the
        // active child, so a handle kept from an earlier call could belong to a bar no longer
        // shown.
        HMENU windowMenu = frame->GetWindowMenuPopup(::GetMenu(frame->m_hWnd));
        for (int i = 0, n = ::GetMenuItemCount(windowMenu); i < n; ++i) {
            const UINT id = ::GetMenuItemID(windowMenu, i);
            // The menu's ordinary commands and its separators have lower ids than the child
            // entries and are passed over.
            if (id < AFX_IDM_FIRST_MDICHILD)
                continue;
            char text[64] = {};
            ::GetMenuStringA(windowMenu, UINT(i), text, int(sizeof(text)), MF_BYPOSITION);
            const bool checked = ::GetMenuState(windowMenu, UINT(i), MF_BYPOSITION) & MF_CHECKED;
            // The active child's entry gets " *" appended, so one string comparison covers both
            // text and check mark, as in "&3 Note3 *".
            items.push_back(std::string(text) + (checked ? " *" : ""));
        }
        return items;
    }
};

TEST_F(MdiTest, ThreeDocumentsAreListedOnTheTemplatesWindowMenuWithTheActiveChecked)
{
    // The list keeps the order of creation, while the activation order is the reverse, 3-2-1.
    EXPECT_EQ(ActiveTitle(), "Note3");
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"&1 Note1", "&2 Note2", "&3 Note3 *"}));
    // The active child's template menu is on the frame.
    EXPECT_EQ(::GetMenu(frame->m_hWnd), docTemplate->m_hMenuShared);
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, "Workspace - Note3");
    // Choosing an entry of the list activates its child.
    frame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
    EXPECT_EQ(ActiveTitle(), "Note1");
}

TEST_F(MdiTest, CtrlF6CyclesThroughTheChildrenAndCtrlShiftF6GoesBack)
{
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) {
        CtrlKey(VK_F6);
        order.push_back(ActiveTitle());
    }
    // Each step sends the active child to the bottom. From 3-2-1 the order becomes 2-1-3, then
    // 1-3-2, then 3-2-1 again, which gives Note2, Note1, Note3.
    EXPECT_EQ(order, (std::vector<std::string>{"Note2", "Note1", "Note3"}));
    CtrlKey(VK_F6, true);
    // Going back brings up the bottom child. In the order 3-2-1 that is Note1, where a forward
    // step would have given Note2.
    EXPECT_EQ(ActiveTitle(), "Note1");
}

TEST_F(MdiTest, CommandsReachTheActiveChildsViewFirst)
{
    // Both would accept the command, so finding just "view" in `taken` shows that the view is
    // asked earlier and that routing stops at the first taker.
    TheRouting().willing = {"view", "app"};
    frame->SendMessage(WM_COMMAND, ID_TEST_ROUTED);
    EXPECT_EQ(TheRouting().taken, std::vector<std::string>{"view"});
    // Without this, "view" from the first command would still be at the front.
    TheRouting().taken.clear();
    TheRouting().willing = {"app"};
    frame->SendMessage(WM_COMMAND, ID_TEST_ROUTED);
    ASSERT_FALSE(TheRouting().taken.empty());
    EXPECT_EQ(TheRouting().taken.front(), "app");
}

TEST_F(MdiTest, AMaximisedChildPutsItsSystemMenuAndButtonsOnTheFramesBar)
{
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    HMENU bar = ::GetMenu(frame->m_hWnd);
    const int before = ::GetMenuItemCount(bar);
    frame->MDIMaximize(child);
    BOOL maximized = FALSE;
    EXPECT_EQ(frame->MDIGetActive(&maximized), child);
    EXPECT_TRUE(maximized);
    // One item goes in at the front and three at the end. With 5 items before, the system menu is
    // at 0, the old items at 1 to 5 and the buttons at 6 to 8, so the close button is at `before +
    // 3`.
    EXPECT_EQ(::GetMenuItemCount(bar), before + 4);
    EXPECT_EQ(::GetSubMenu(bar, 0), ::GetSystemMenu(child->m_hWnd, FALSE));
    EXPECT_EQ(::GetMenuItemID(bar, before + 3), UINT(SC_CLOSE));
    // The child's client fills the MDI client.
    CRect clientArea, childClient;
    ::GetClientRect(frame->m_hWndMDIClient, &clientArea);
    child->GetClientRect(&childClient);
    EXPECT_EQ(childClient.Size(), clientArea.Size());
    // Another child becomes active maximised; restoring takes the items off.
    frame->MDINext();
    EXPECT_NE(frame->MDIGetActive(&maximized), child);
    EXPECT_TRUE(maximized);
    frame->MDIRestore(frame->MDIGetActive());
    EXPECT_EQ(::GetMenuItemCount(bar), before);
}

TEST_F(MdiTest, ClosingTheActiveChildActivatesTheNextAndClosesItsDocument)
{
    frame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 1);  // Note2 active, Note3 below it
    ASSERT_EQ(ActiveTitle(), "Note2");
    frame->MDIGetActive()->SendMessage(WM_CLOSE);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(ActiveTitle(), "Note3");
    // The entries are renumbered when a child goes, so Note3 moves from 3 to 2.
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"&1 Note1", "&2 Note3 *"}));
    EXPECT_EQ(app.GetOpenDocumentCount(), 2);
    CtrlKey(VK_F4);  // closes the active one
    EXPECT_EQ(ActiveTitle(), "Note1");
    frame->MDIGetActive()->SendMessage(WM_CLOSE);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_EQ(::GetMenu(frame->m_hWnd), frame->m_hMenuDefault);  // the frame's own menu is back
}

}  // namespace
