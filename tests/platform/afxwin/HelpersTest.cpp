// The family helpers of window objects: messages to descendants, finding
// descendants by id, owners and top-level windows, styles, centring and
// the window rectangle for a client rectangle.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::SpyJournal;
using marlevo::testkit::SpyWnd;

namespace {

// Builds a three-level family of spy windows, with a plain window that has no object beside the
// grandchild, and asks the CWnd helpers about it. The spies write each message to one shared
// journal, while the plain window's messages are counted through a replaced window procedure.
// Between them they show which windows a broadcast reached and by which route. The other tests
// walk the family by id, parent and owner, and measure styles and rectangles.
constexpr UINT kProbe = WM_APP + 40;

class HelpersTest : public ::testing::Test {
protected:
    // Parents come first, since each child needs its parent's window to exist. The journal is
    // emptied at the end, so the tests don't see creation messages.
    void SetUp() override
    {
        ASSERT_TRUE(top.CreateSpied(WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr));
        ASSERT_TRUE(child.CreateSpied(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &top, 1));
        ASSERT_TRUE(grandchild.CreateSpied(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &child, 2));
        // A child of "child" with id 3, made without an object, so that searches and broadcasts
        // restricted to permanent objects have something to skip.
        plain = ::CreateWindowExA(0, SpyWnd::ClassName(), "plain", WS_CHILD, 0, 0, 5, 5, child.m_hWnd,
                                  reinterpret_cast<HMENU>(3), nullptr, nullptr);
        journal.Take();
    }
    marlevo::testkit::HeadlessDesktop desktop;
    // Declared before the spies that hold its address, so it outlives them and can still take the
    // messages of their destruction.
    SpyJournal journal;
    SpyWnd top{"top", &journal};
    SpyWnd child{"child", &journal};
    SpyWnd grandchild{"grandchild", &journal};
    HWND plain = nullptr;
};

// Counts what reaches the plain window's own procedure (hooks and all).
int g_plainProbes = 0;
// Put in place of the plain window's procedure. It sees a probe only if the message is really sent
// to the window.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kProbe)
        ++g_plainProbes;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(HelpersTest, SendMessageToDescendantsDeepShallowAndOnlyPermanent)
{
    ::SetWindowLongPtrA(plain, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc));
    struct Case {
        const char* why;
        BOOL deep, onlyPermanent;
        int child, grandchild, plainProbes;
    };
    // The last three numbers are the expected probes at child, grandchild and plain window. The
    // shallow case stops after the child, so it gives 1, 0, 0.
    const Case cases[] = {
        {"deep, every window", TRUE, FALSE, 1, 1, 1},
        {"shallow: the direct children only", FALSE, FALSE, 1, 0, 0},
        {"only permanent: straight to the objects, no other window sees it", TRUE, TRUE, 1, 1, 0},
    };
    for (const Case& c : cases) {
        g_plainProbes = 0;
        top.SendMessageToDescendants(kProbe, 0, 0, c.deep, c.onlyPermanent);
        EXPECT_EQ(journal.Count("child", kProbe), c.child) << c.why;
        EXPECT_EQ(journal.Count("grandchild", kProbe), c.grandchild) << c.why;
        // The sender itself is not among its descendants, so it gets nothing in any case.
        EXPECT_EQ(journal.Count("top", kProbe), 0) << c.why;
        EXPECT_EQ(g_plainProbes, c.plainProbes) << c.why;
        journal.Take();
    }
}

TEST_F(HelpersTest, DescendantsByIdAndTheFamilyUpwards)
{
    EXPECT_EQ(top.GetDescendantWindow(2), &grandchild);
    // TRUE limits the search to windows with permanent objects. Without it, the lookup below wraps
    // the same window in a temporary one.
    EXPECT_EQ(top.GetDescendantWindow(3, TRUE), nullptr);  // no object of its own
    ASSERT_NE(top.GetDescendantWindow(3), nullptr);
    EXPECT_EQ(top.GetDescendantWindow(3)->m_hWnd, plain);
    EXPECT_EQ(grandchild.GetTopLevelParent(), &top);
    EXPECT_EQ(grandchild.GetParentOwner(), &top);
    EXPECT_EQ(grandchild.GetParentFrame(), nullptr);  // no frame windows here

    SpyWnd owned("owned", &journal);
    // For a popup the parent argument names its owner, so the upward walks below go through
    // ownership and not through a parent.
    ASSERT_TRUE(owned.CreateEx(0, SpyWnd::ClassName(), "owned", WS_POPUP, 0, 0, 10, 10, top.m_hWnd, nullptr));
    EXPECT_EQ(owned.GetTopLevelOwner(), &top);
    EXPECT_EQ(owned.GetTopLevelParent(), &top);
    EXPECT_EQ(CWnd::GetSafeOwner(&grandchild), &top);  // a popup is never owned by a child

    EXPECT_EQ(grandchild.GetOwner(), &child);  // a child's owner is its parent...
    grandchild.SetOwner(&owned);               // ...until it is given another
    EXPECT_EQ(grandchild.GetOwner(), &owned);
    // SetOwner changes only what GetOwner answers, and the window's real parent stays as it was.
    EXPECT_EQ(grandchild.GetParent(), &child);
}

TEST_F(HelpersTest, StylesCentringAndWindowRects)
{
    EXPECT_TRUE(child.ModifyStyle(0, WS_BORDER));
    EXPECT_FALSE(child.ModifyStyle(0, WS_BORDER));  // no change
    EXPECT_TRUE(child.GetStyle() & WS_BORDER);
    // The extra flag has the frame recalculated, so the client area measured further down takes
    // the new edges into account.
    EXPECT_TRUE(child.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED));
    EXPECT_TRUE(child.GetExStyle() & WS_EX_CLIENTEDGE);

    CRect client(10, 10, 50, 50);
    CRect outside = client;
    child.CalcWindowRect(&outside, CWnd::adjustOutside);
    CRect border = client;
    child.CalcWindowRect(&border, CWnd::adjustBorder);
    // A smaller left means the rectangle grew further outwards: outside, then border, then client.
    EXPECT_LT(outside.left, border.left);  // the client edge counts only outside
    EXPECT_LT(border.left, client.left);    // the border always

    grandchild.CenterWindow();
    CRect rect;
    grandchild.GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, so the rectangle is moved into the child's
    // client coordinates before the centres are compared.
    child.ScreenToClient(&rect);
    CRect parentClient;
    child.GetClientRect(&parentClient);
    EXPECT_EQ(rect.CenterPoint(), parentClient.CenterPoint());

    grandchild.m_nFlags |= WF_STAYACTIVE | WF_KEEPMINIACTIVE;  // open to derived classes
    EXPECT_EQ(grandchild.m_nFlags & (WF_STAYACTIVE | WF_KEEPMINIACTIVE), WF_STAYACTIVE | WF_KEEPMINIACTIVE);
}

}  // namespace
