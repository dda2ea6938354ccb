// Lifetimes of window objects: self-deletion after the last message, an
// object deleted while its window lives, temporaries freed at idle, handles
// that outlive their windows, and objects closed or deleted from inside
// their own handlers.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/afxwin/CWeakWnd.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::SpyJournal;
using marlevo::testkit::SpyWnd;

namespace {

class LifetimeTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop;
    SpyJournal journal;
};

// A popup that deletes itself when its window is gone.
class SelfDeletingPopup : public SpyWnd {
public:
    SelfDeletingPopup(SpyJournal* journal, bool* deleted) : SpyWnd("popup", journal), m_deleted(deleted) {}
    ~SelfDeletingPopup() override { *m_deleted = true; }

protected:
    void PostNcDestroy() override { delete this; }

private:
    bool* m_deleted;
};

TEST_F(LifetimeTest, ASelfDeletingPopupGoesAfterItsLastMessage)
{
    bool deleted = false;
    auto* popup = new SelfDeletingPopup(&journal, &deleted);
    ASSERT_TRUE(popup->CreateSpied(WS_POPUP | WS_VISIBLE, CRect(10, 10, 60, 60), nullptr));
    HWND handle = popup->m_hWnd;
    journal.Take();
    ::DestroyWindow(handle);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(journal.Take({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<std::string>{"popup:WM_DESTROY", "popup:WM_NCDESTROY"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
}

// Control wrappers deleted in their dialog's WM_DESTROY while their windows still live.
class DialogLike : public SpyWnd {
public:
    explicit DialogLike(SpyJournal* journal) : SpyWnd("dialog", journal) {}
    SpyWnd* control = nullptr;

protected:
    void OnDestroy()
    {
        delete control;  // the control's window still lives here
        control = nullptr;
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DialogLike, SpyWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(LifetimeTest, DeletingAnObjectWhoseWindowLivesDestroysTheWindowAndNothingReachesIt)
{
    DialogLike dialog(&journal);
    ASSERT_TRUE(dialog.CreateSpied(WS_POPUP, CRect(0, 0, 100, 100), nullptr));
    dialog.control = new SpyWnd("control", &journal);
    ASSERT_TRUE(dialog.control->CreateSpied(WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &dialog, 5));
    HWND control = dialog.control->m_hWnd;
    journal.Take();

    dialog.DestroyWindow();
    EXPECT_FALSE(::IsWindow(control));
    EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr);
    EXPECT_EQ(journal.Count("control", WM_DESTROY), 0);  // the object was gone before its window
    EXPECT_EQ(journal.Count("control", WM_NCDESTROY), 0);
    EXPECT_EQ(journal.Count("dialog", WM_NCDESTROY), 1);

    // A plain delete of a live window's object: the window goes too.
    auto* alone = new SpyWnd("alone", &journal);
    ASSERT_TRUE(alone->CreateSpied(WS_POPUP, CRect(0, 0, 10, 10), nullptr));
    HWND aloneHandle = alone->m_hWnd;
    delete alone;
    EXPECT_FALSE(::IsWindow(aloneHandle));
    EXPECT_EQ(CWnd::FromHandlePermanent(aloneHandle), nullptr);
}

// Keeps the temporary object a handler got for a window that has none.
class TemporaryUser : public CWnd {
public:
    CWnd* temporary = nullptr;

protected:
    void OnSetFocus(CWnd* old) { temporary = old; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TemporaryUser, CWnd)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

TEST_F(LifetimeTest, ATemporaryUsedInAHandlerLivesUntilTheNextIdle)
{
    CWinApp app("temporaries");
    TemporaryUser user;
    ASSERT_TRUE(user.CreateEx(0, SpyWnd::ClassName(), "user", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND plain = ::CreateWindowExA(0, SpyWnd::ClassName(), "plain", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                                   nullptr, nullptr);
    ::SendMessageA(user.m_hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(plain), 0);
    ASSERT_NE(user.temporary, nullptr);
    EXPECT_EQ(user.temporary->m_hWnd, plain);
    EXPECT_EQ(CWnd::FromHandle(plain), user.temporary);  // the same temporary until idle
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);

    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_EQ(CWnd::FromHandle(plain), user.temporary);  // the first pass keeps them
    EXPECT_FALSE(app.OnIdle(1));                          // the second frees them
    CWnd* fresh = CWnd::FromHandle(plain);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_hWnd, plain);
    ::DestroyWindow(plain);
    CWnd::DeleteTempMap();
}

TEST_F(LifetimeTest, AStaleHandleNeverReachesAnObject)
{
    HWND stale = nullptr;
    {
        SpyWnd first("first", &journal);
        ASSERT_TRUE(first.CreateSpied(WS_POPUP, CRect(0, 0, 10, 10), nullptr));
        stale = first.m_hWnd;
        first.DestroyWindow();
    }
    SpyWnd second("second", &journal);
    ASSERT_TRUE(second.CreateSpied(WS_POPUP, CRect(0, 0, 10, 10), nullptr));
    journal.Take();
    EXPECT_EQ(CWnd::FromHandlePermanent(stale), nullptr);
    EXPECT_EQ(CWnd::FromHandle(stale), nullptr);
    EXPECT_EQ(::SendMessageA(stale, WM_APP, 0, 0), 0);
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_FALSE(second.Attach(second.m_hWnd));  // one object per window

    CWnd wrapper;
    EXPECT_FALSE(wrapper.Attach(stale));
    EXPECT_FALSE(wrapper.SubclassWindow(stale));
    EXPECT_EQ(wrapper.m_hWnd, nullptr);
}

// A weak reference reads as alive only while its object keeps the window it
// had: a destroyed window, a deleted object and a stale handle all read as gone.
TEST_F(LifetimeTest, AWeakReferenceTellsAWindowThatWent)
{
    const CWeakWnd empty;
    EXPECT_FALSE(empty.IsAlive());

    SpyWnd kept("kept", &journal);
    EXPECT_FALSE(CWeakWnd(&kept).IsAlive()) << "no window yet";
    ASSERT_TRUE(kept.CreateSpied(WS_POPUP, CRect(0, 0, 10, 10), nullptr));
    const CWeakWnd keptRef(&kept);
    EXPECT_TRUE(keptRef.IsAlive());
    EXPECT_EQ(keptRef.Get<SpyWnd>(), &kept);
    kept.DestroyWindow();
    EXPECT_FALSE(keptRef.IsAlive()) << "the object lives, its window went";
    EXPECT_TRUE(keptRef.IsObjectAlive());
    ASSERT_TRUE(kept.CreateSpied(WS_POPUP, CRect(0, 0, 10, 10), nullptr));
    EXPECT_FALSE(keptRef.IsAlive()) << "a new window of the same object is not the one taken";
    kept.DestroyWindow();

    auto* deleted = new SpyWnd("deleted", &journal);
    ASSERT_TRUE(deleted->CreateSpied(WS_POPUP, CRect(0, 0, 10, 10), nullptr));
    const CWeakWnd deletedRef(deleted);
    const CWeakWnd deletedTwice(deleted);
    delete deleted;
    EXPECT_FALSE(deletedRef.IsAlive());
    EXPECT_FALSE(deletedRef.IsObjectAlive());
    EXPECT_FALSE(deletedTwice.IsObjectAlive()) << "every reference to the object hears of it";
    EXPECT_EQ(deletedRef.Get(), nullptr);

    bool gone = false;
    auto* popup = new SelfDeletingPopup(&journal, &gone);
    ASSERT_TRUE(popup->CreateSpied(WS_POPUP, CRect(0, 0, 10, 10), nullptr));
    const CWeakWnd popupRef(popup);
    ::DestroyWindow(popup->m_hWnd);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(popupRef.IsAlive());
    EXPECT_FALSE(popupRef.IsObjectAlive());
}

// A popup that closes itself on a command it then declines: the default
// handling of the declined message never reaches the deleted object.
class ClosingOnCommand : public CWnd {
public:
    explicit ClosingOnCommand(bool* deleted) : m_deleted(deleted) {}
    ~ClosingOnCommand() override { *m_deleted = true; }

protected:
    BOOL OnCommand(WPARAM, LPARAM) override
    {
        DestroyWindow();
        return FALSE;
    }
    void PostNcDestroy() override { delete this; }

private:
    bool* m_deleted;
};

TEST_F(LifetimeTest, AHandlerThatDestroysItsAutoDeletingWindowAndDeclinesLeavesNothingToDefault)
{
    bool deleted = false;
    auto* popup = new ClosingOnCommand(&deleted);
    ASSERT_TRUE(popup->CreateEx(0, SpyWnd::ClassName(), "closing", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const HWND window = popup->m_hWnd;
    EXPECT_EQ(::SendMessageA(window, WM_COMMAND, 7, 0), 0);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(window));
}

// An auto-deleting window closed from inside its own handlers: the object
// stays whole until the outermost of them returns (the handler may go on
// reading it), and goes then; its filter (PreTranslateMessage) counts too.
class ClosingFromInside : public CWnd {
public:
    explicit ClosingFromInside(std::vector<std::string>* log) : m_log(log) {}
    ~ClosingFromInside() override { m_log->push_back("deleted"); }

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message != WM_KEYDOWN)
            return FALSE;
        DestroyWindow();
        m_log->push_back(m_name + " filtered after closing");
        return TRUE;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        if (wParam == 1) {
            SendMessage(WM_COMMAND, 2);  // the close comes one message deeper
            m_log->push_back(m_name + " outer handler after closing");
            return TRUE;
        }
        DestroyWindow();
        m_log->push_back(m_name + " handler after closing");
        return TRUE;
    }
    void PostNcDestroy() override { delete this; }

private:
    std::vector<std::string>* m_log;
    std::string m_name = "popup";
};

TEST_F(LifetimeTest, AnAutoDeletingWindowClosedFromInsideItsHandlerGoesWhenTheHandlerReturns)
{
    struct Case {
        const char* how;
        UINT message;
        WPARAM wParam;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"in a command", WM_COMMAND, 2, {"popup handler after closing", "deleted"}},
        {"one message deeper", WM_COMMAND, 1,
         {"popup handler after closing", "popup outer handler after closing", "deleted"}},
        {"in its filter", WM_KEYDOWN, VK_ESCAPE, {"popup filtered after closing", "deleted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<std::string> log;
        auto* popup = new ClosingFromInside(&log);
        ASSERT_TRUE(popup->CreateEx(0, SpyWnd::ClassName(), "closing", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        const HWND window = popup->m_hWnd;
        const CWeakWnd weak(popup);
        if (c.message == WM_KEYDOWN) {
            MSG msg{window, c.message, c.wParam, 0, 0, {0, 0}};
            EXPECT_TRUE(CWnd::WalkPreTranslateTree(nullptr, &msg));
        } else {
            ::SendMessageA(window, c.message, c.wParam, 0);
        }
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_FALSE(weak.IsObjectAlive());
    }
}

// A window that tells its owner something and reads its own members after:
// the owner may answer by deleting it (a plain delete: the object does not
// delete itself), from a handler of the window or from a call of its own.
class TellingChild : public CWnd {
public:
    explicit TellingChild(std::vector<std::string>* log) : m_log(log) {}
    ~TellingChild() override { m_log->push_back("deleted"); }

    // A call from outside the window's messages (as an application's).
    void TellFromACall()
    {
        const CWndInUse inUse(this);
        TellOwner();
        m_log->push_back(m_name + " call after telling");
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        if (wParam == 1) {
            SendMessage(WM_COMMAND, 2);  // told one message deeper
            m_log->push_back(m_name + " outer handler after telling");
            return TRUE;
        }
        TellOwner();
        m_log->push_back(m_name + " handler after telling");
        return TRUE;
    }

private:
    void TellOwner() { GetParent()->SendMessage(WM_APP, 0, reinterpret_cast<LPARAM>(this)); }

    std::vector<std::string>* m_log;
    std::string m_name = "child";
};

// Deletes the child that tells it something.
class DeletingOwner : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_APP)
            return CWnd::WindowProc(message, wParam, lParam);
        delete reinterpret_cast<TellingChild*>(lParam);
        return 0;
    }
};

TEST_F(LifetimeTest, AnObjectItsOwnerDeletesFromInsideItsHandlerGoesWhenTheHandlerReturns)
{
    struct Case {
        const char* how;
        WPARAM command;  // 0: a call of its own
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"in a command", 2, {"child handler after telling", "deleted"}},
        {"one message deeper", 1, {"child handler after telling", "child outer handler after telling", "deleted"}},
        {"in a call that holds it", 0, {"child call after telling", "deleted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        DeletingOwner owner;
        ASSERT_TRUE(owner.CreateEx(0, SpyWnd::ClassName(), "owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
        std::vector<std::string> log;
        auto* child = new TellingChild(&log);
        ASSERT_TRUE(child->CreateEx(0, SpyWnd::ClassName(), "child", WS_CHILD, 0, 0, 10, 10, owner.m_hWnd,
                                    reinterpret_cast<HMENU>(5)));
        const HWND window = child->m_hWnd;
        const CWeakWnd weak(child);
        if (c.command != 0)
            ::SendMessageA(window, WM_COMMAND, c.command, 0);
        else
            child->TellFromACall();
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_FALSE(weak.IsObjectAlive());
        owner.DestroyWindow();
    }
}

// A bar that is a member of its popup and ends the popup from its own
// handler (closes its window, or, as the popup's owner would, deletes it),
// then reads its own members.
class MemberBar : public CWnd {
public:
    MemberBar(std::vector<std::string>* log, bool deletesPopup) : m_log(log), m_deletesPopup(deletesPopup) {}

protected:
    BOOL OnCommand(WPARAM, LPARAM) override
    {
        CWnd* popup = GetParent();
        if (m_deletesPopup)
            delete popup;
        else
            popup->DestroyWindow();
        m_log->push_back(m_name + " handler after its popup went");
        return TRUE;
    }

private:
    std::vector<std::string>* m_log;
    bool m_deletesPopup;
    std::string m_name = "bar";
};

class PopupWithBar : public CWnd {
public:
    PopupWithBar(std::vector<std::string>* log, bool autoDeletes)
        : m_bar(log, !autoDeletes), m_log(log), m_autoDeletes(autoDeletes)
    {
    }
    ~PopupWithBar() override { m_log->push_back("popup deleted"); }

    MemberBar m_bar;

protected:
    void PostNcDestroy() override
    {
        if (m_autoDeletes) delete this;
    }

private:
    std::vector<std::string>* m_log;
    bool m_autoDeletes;
};

TEST_F(LifetimeTest, APopupEndedFromItsMemberBarsHandlerGoesWhenTheHandlerReturns)
{
    struct Case {
        const char* how;
        bool autoDeletes;  // else the bar deletes the popup as its owner would
    };
    const Case cases[] = {{"closed, deleting itself", true}, {"deleted with its window alive", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<std::string> log;
        auto* popup = new PopupWithBar(&log, c.autoDeletes);
        ASSERT_TRUE(popup->CreateEx(0, SpyWnd::ClassName(), "popup", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
        ASSERT_TRUE(popup->m_bar.CreateEx(0, SpyWnd::ClassName(), "bar", WS_CHILD, 0, 0, 50, 20, popup->m_hWnd,
                                          reinterpret_cast<HMENU>(6)));
        const HWND popupWindow = popup->m_hWnd;
        const HWND barWindow = popup->m_bar.m_hWnd;
        const CWeakWnd weak(popup);
        ::SendMessageA(barWindow, WM_COMMAND, 1, 0);
        EXPECT_EQ(log, (std::vector<std::string>{"bar handler after its popup went", "popup deleted"}));
        EXPECT_FALSE(::IsWindow(barWindow));
        EXPECT_FALSE(::IsWindow(popupWindow));
        EXPECT_FALSE(weak.IsObjectAlive());
    }
}

}  // namespace
