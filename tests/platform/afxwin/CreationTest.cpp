// Creation through the thread's hook: the object is attached and
// subclassed before the window's first message, PreCreateWindow may change
// the creation record, and a refused creation leaves nothing behind.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::SpyJournal;
using marlevo::testkit::SpyWnd;

namespace {

// Checks how a window object and its handle are joined during creation and parted when creation
// fails. Small CWnd subclasses override one step each (subclassing, WM_CREATE, the creation
// record) and keep what they saw, and the tests compare that with the handle map and the thread
// state once CreateEx returns. The thread's m_pWndInit is the shared state: it names the object
// while its window is being created and has to be null again afterwards.
class CreationTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop;
    SpyJournal journal;
};

TEST_F(CreationTest, TheCreationMessagesReachTheObject)
{
    SpyWnd window("top", &journal);
    ASSERT_TRUE(window.CreateSpied(WS_OVERLAPPEDWINDOW, CRect(0, 0, 120, 90), nullptr));
    const std::vector<std::string> expected = {"top:WM_GETMINMAXINFO", "top:WM_NCCREATE", "top:WM_NCCALCSIZE",
                                               "top:WM_CREATE"};
    EXPECT_EQ(journal.Take({WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}), expected);
    EXPECT_EQ(CWnd::FromHandlePermanent(window.m_hWnd), &window);
    // The answer 1 comes from the library's window procedure, so it shows that the window is
    // subclassed as well as mapped.
    EXPECT_EQ(::SendMessageA(window.m_hWnd, WM_QUERYAFXWNDPROC, 0, 0), 1);
}

// Records what the thread state names while the object is subclassed.
class InitWatcher : public CWnd {
public:
    // Starts as a pointer that is neither null nor a real object, so a recorded null can be told
    // from a hook that never ran. It is only compared, never dereferenced.
    CWnd* initSeen = reinterpret_cast<CWnd*>(1);
    int calls = 0;

protected:
    void PreSubclassWindow() override
    {
        ++calls;
        initSeen = AfxGetThreadState()->m_pWndInit;
    }
};

TEST_F(CreationTest, PreSubclassWindowSeesTheObjectBeingCreatedButNotASubclassedControl)
{
    InitWatcher created;
    ASSERT_TRUE(created.CreateEx(0, SpyWnd::ClassName(), "made", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(created.calls, 1);
    EXPECT_EQ(created.initSeen, &created);

    // Made with the plain API, so no object belongs to it yet. For a child window the menu
    // argument carries the control id, 42, which SubclassDlgItem looks up below.
    HWND control = ::CreateWindowExA(0, SpyWnd::ClassName(), "ctl", WS_CHILD, 0, 0, 10, 10, created.m_hWnd,
                                     reinterpret_cast<HMENU>(42), nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    InitWatcher subclassed;
    ASSERT_TRUE(subclassed.SubclassDlgItem(42, &created));
    EXPECT_EQ(subclassed.calls, 1);
    // Attaching to an existing window is not a creation, so the thread names no object at that
    // moment.
    EXPECT_EQ(subclassed.initSeen, nullptr);
    // Unsubclassing hands back the handle and drops the map entry, while the control's window
    // lives on.
    EXPECT_EQ(subclassed.UnsubclassWindow(), control);
    EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr);
}

// Makes a plain window of its own while it is created.
class MakesChildInCreate : public CWnd {
public:
    HWND inner = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        // Runs while the outer creation is still under way. Were the outer object still pending in
        // the thread state here, this window would be attached to it by mistake.
        inner = ::CreateWindowExA(0, SpyWnd::ClassName(), "inner", WS_CHILD, 0, 0, 5, 5, m_hWnd, nullptr, nullptr,
                                  nullptr);
        return CWnd::OnCreate(cs);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MakesChildInCreate, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(CreationTest, AWindowMadeInsideWmCreateIsNotCaptured)
{
    MakesChildInCreate outer;
    ASSERT_TRUE(outer.CreateEx(0, SpyWnd::ClassName(), "outer", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    ASSERT_NE(outer.inner, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(outer.m_hWnd), &outer);
    EXPECT_EQ(CWnd::FromHandlePermanent(outer.inner), nullptr);
    // 0 is what a window without the library's procedure answers, so the inner window was left
    // alone.
    EXPECT_EQ(::SendMessageA(outer.inner, WM_QUERYAFXWNDPROC, 0, 0), 0);
}

// Refuses in WM_CREATE; counts PostNcDestroy.
class Refuser : public CWnd {
public:
    int postNcDestroy = 0;
    HWND seen = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT)
    {
        // Kept because m_hWnd is null again by the time CreateEx returns, and the test needs the
        // old handle to look it up.
        seen = m_hWnd;
        // Returning -1 from WM_CREATE makes the system destroy the window and the creation call
        // return null.
        return -1;
    }
    void PostNcDestroy() override { ++postNcDestroy; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Refuser, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(CreationTest, ARefusedCreationLeavesNoMapEntry)
{
    Refuser refuser;
    EXPECT_FALSE(refuser.CreateEx(0, SpyWnd::ClassName(), "no", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_NE(refuser.seen, nullptr);
    EXPECT_EQ(refuser.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(refuser.seen), nullptr);
    EXPECT_EQ(CWnd::FromHandle(refuser.seen), nullptr);
    // The window did exist for a moment, so its end is reported once, just as for a window that
    // was fully created.
    EXPECT_EQ(refuser.postNcDestroy, 1);
    EXPECT_EQ(AfxGetThreadState()->m_pWndInit, nullptr);

    CWnd unknownClass;
    // With an unknown class no window is made and no message arrives, so the pending pointer has
    // to be cleared without the help of either.
    EXPECT_FALSE(unknownClass.CreateEx(0, "NoSuchClassAnywhere", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    EXPECT_EQ(unknownClass.m_hWnd, nullptr);
    EXPECT_EQ(AfxGetThreadState()->m_pWndInit, nullptr);
}

// Changes the creation record.
class Restyler : public CWnd {
protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style |= WS_BORDER;
        // Replaces the width of 20 passed to CreateEx, and the test reads 77 back from the real
        // window.
        cs.cx = 77;
        cs.lpszName = "renamed";
        return TRUE;
    }
};

TEST_F(CreationTest, PreCreateWindowMayChangeTheCreationRecord)
{
    Restyler window;
    ASSERT_TRUE(window.CreateEx(0, SpyWnd::ClassName(), "original", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    EXPECT_TRUE(window.GetStyle() & WS_BORDER);
    CRect rect;
    window.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 77);
    CString text;
    window.GetWindowText(text);
    EXPECT_EQ(text, "renamed");
}

}  // namespace
