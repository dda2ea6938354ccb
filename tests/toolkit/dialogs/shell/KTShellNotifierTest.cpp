// The shell change notifier against a scratch folder: one registration at a
// time, none after stopping or without a folder, changes reaching the
// window's handler on its own thread with their events and lists, a change
// still queued after stopping, and the calls without the services object
// or without the shell's functions.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/SystemProfile.h"
#include "platform/shell/ChangeNotify.h"
#include "platform/shell/ItemIdList.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/platform/shell/ShellTree.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/dialogs/shell/KTShellNotifier.h"

namespace shellnotifiertest {
namespace {

using marlevo::shell::DrainChangeNotifications;
using marlevo::test::ShellTree;
using marlevo::testkit::PumpUntilIdle;

// Lists are compared as paths, because text can be written down in the expectations and is
// readable in a failure. The defaulted comparison lets whole vectors be checked at once, order
// included.
struct Change {
    LONG event;
    std::string first;
    std::string second;
    bool operator==(const Change&) const = default;
};

// The test library uses this operator to print a mismatch. The event is shown in hex because the
// SHCNE values are single bits, and the stream is set back to decimal afterwards.
std::ostream& operator<<(std::ostream& out, const Change& change)
{
    return out << "{0x" << std::hex << change.event << std::dec << ", " << change.first << ", " << change.second << "}";
}

// A missing list gives an empty string, as for the second item of a create or delete. A list that
// has no path gives "<bad>", so the two can't be confused. The buffer limits this to paths shorter
// than MAX_PATH.
std::string PathOf(LPCITEMIDLIST list)
{
    char path[MAX_PATH];
    if (list == nullptr) return "";
    return SHGetPathFromIDListA(list, path) ? path : "<bad>";
}

// A window that watches one folder and keeps the changes it heard.
class WatchingWindow : public CWnd, public CKTShellNotifier {
public:
    std::string folder;
    std::vector<Change> changes;
    // Counts how often the notifier asked for the folder, which tells a start that gave up before
    // asking from one that got a null answer.
    int itemRequests = 0;

    LPITEMIDLIST GetNotifyItem(BOOL& mustFree) override
    {
        ++itemRequests;
        // The list is made anew for each request and nothing here keeps it, so the notifier is
        // told to free it.
        mustFree = TRUE;
        if (folder.empty() || g_pShellItemHelper == nullptr) return nullptr;
        LPITEMIDLIST list = nullptr;
        return SUCCEEDED(g_pShellItemHelper->ItemFromPath(folder.c_str(), list)) ? list : nullptr;
    }
    void OnShellChange(LPITEMIDLIST first, LPITEMIDLIST second, LONG event) override
    {
        // The paths are taken out during the call, so the record doesn't depend on how long the
        // lists live.
        changes.push_back({event, PathOf(first), PathOf(second)});
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // This is the link between the two base classes: the shell posts the message to the
        // window, HandleShellNotify unpacks it, and that calls OnShellChange above. Without this
        // line no change would be recorded.
        if (message == KTM_ON_SHELL_NOTIFY) return HandleShellNotify(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ShellNotifier : public ShellTree {
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        window.folder = Home("docs");
    }
    void TearDown() override
    {
        // Notifications stop while both the window and the services object still exist, since
        // stopping goes through the services. A test that has already stopped them just gets FALSE
        // here.
        window.StopNotifications();
        window.DestroyWindow();
        delete g_pShellItemHelper;
        g_pShellItemHelper = nullptr;
        ResetSystemProfile();
        ShellTree::TearDown();
    }
    // Reads inotify's queue and pumps until the window took what was posted
    // (bounded: the queue is finite once drained).
    void Deliver()
    {
        DrainChangeNotifications();
        PumpUntilIdle();
    }
    // Called by the tests and not by SetUp, so that a test can run without services or withhold
    // shell functions before the object is made. TearDown deletes the object.
    static void Services() { g_pShellItemHelper = new CShellItemHelper; }

    WatchingWindow window;
};

TEST_F(ShellNotifier, WithoutTheServicesObjectNothingRegisters)
{
    EXPECT_FALSE(window.StartNotifications(window.GetSafeHwnd(), SHCNE_ALLEVENTS, TRUE));
    // Starting fails before the folder is even asked for, so no list is made that nobody would
    // free.
    EXPECT_EQ(window.itemRequests, 0);
    EXPECT_FALSE(window.StopNotifications());
    EXPECT_EQ(window.HandleShellNotify(1, ::GetCurrentProcessId()), 0);
    MakeFile(Home("docs/new.txt"));
    Deliver();
    EXPECT_TRUE(window.changes.empty());
}

TEST_F(ShellNotifier, ChangesReachTheWindowWithTheirEventsAndLists)
{
    Services();
    // The last argument asks for subfolders too, which is needed to hear of the new file in
    // docs/c. Only the three events named in the mask may arrive.
    ASSERT_TRUE(window.StartNotifications(window.GetSafeHwnd(), SHCNE_CREATE | SHCNE_RENAMEITEM | SHCNE_DELETE, TRUE));
    MakeFile(Home("docs/c/new.txt"), "");
    ASSERT_EQ(std::rename(Home("docs/A.txt").c_str(), Home("docs/Z.txt").c_str()), 0);
    ASSERT_EQ(std::remove(Home("docs/b.txt").c_str()), 0);
    Deliver();
    // A rename is one event that carries both paths, old and new. The other two fill only the
    // first. The vector also fixes the order in which the changes were made.
    const std::vector<Change> expected = {
        {SHCNE_CREATE, Home("docs/c/new.txt"), ""},
        {SHCNE_RENAMEITEM, Home("docs/A.txt"), Home("docs/Z.txt")},
        {SHCNE_DELETE, Home("docs/b.txt"), ""},
    };
    EXPECT_EQ(window.changes, expected);
}

TEST_F(ShellNotifier, StartingTwiceKeepsOneRegistrationAndStoppingLeavesNone)
{
    Services();
    ASSERT_TRUE(window.StartNotifications(window.GetSafeHwnd(), SHCNE_CREATE, FALSE));
    const ULONG first = window.GetRegistrationId();
    ASSERT_TRUE(window.StartNotifications(window.GetSafeHwnd(), SHCNE_CREATE, FALSE));
    EXPECT_NE(window.GetRegistrationId(), 0u);
    // Deregistering a live registration would succeed, so FALSE shows that the second start had
    // already ended the first one.
    EXPECT_FALSE(SHChangeNotifyDeregister(first)) << "the first registration was stopped";
    MakeFile(Home("docs/one.txt"));
    Deliver();
    // Two registrations alive together would record the file twice, so exactly one entry is
    // expected.
    EXPECT_EQ(window.changes, (std::vector<Change>{{SHCNE_CREATE, Home("docs/one.txt"), ""}}));

    EXPECT_TRUE(window.StopNotifications());
    EXPECT_EQ(window.GetRegistrationId(), 0u);
    EXPECT_FALSE(window.StopNotifications()) << "nothing registered";
    MakeFile(Home("docs/two.txt"));
    Deliver();
    EXPECT_EQ(window.changes.size(), 1u);
}

TEST_F(ShellNotifier, ANullItemStaysUnregistered)
{
    Services();
    // An empty folder makes GetNotifyItem answer null. One request and no registration id show
    // that the notifier asked and then gave up.
    window.folder.clear();
    EXPECT_FALSE(window.StartNotifications(window.GetSafeHwnd(), SHCNE_ALLEVENTS, TRUE));
    EXPECT_EQ(window.itemRequests, 1);
    EXPECT_EQ(window.GetRegistrationId(), 0u);
}

TEST_F(ShellNotifier, AChangeStillQueuedAfterStoppingCallsNothing)
{
    Services();
    ASSERT_TRUE(window.StartNotifications(window.GetSafeHwnd(), SHCNE_ALLEVENTS, FALSE));
    MakeFile(Home("docs/late.txt"));
    // The change is only posted here, not yet delivered, because nothing pumps. PM_NOREMOVE then
    // proves that the message is waiting and leaves it there; without that check the test would
    // also pass if nothing had been queued.
    DrainChangeNotifications();
    MSG queued{};
    ASSERT_TRUE(::PeekMessageA(&queued, window.GetSafeHwnd(), KTM_ON_SHELL_NOTIFY, KTM_ON_SHELL_NOTIFY, PM_NOREMOVE));
    window.StopNotifications();
    PumpUntilIdle();
    EXPECT_TRUE(window.changes.empty());
}

TEST_F(ShellNotifier, WithoutTheShellsFunctionsEveryCallAnswersZero)
{
    // The exports are withheld before the services object is made, so its lookup by name can't
    // find them.
    for (const char* name : {"SHChangeNotifyRegister", "SHChangeNotifyDeregister", "SHChangeNotification_Lock",
                             "SHChangeNotification_Unlock"})
        WithholdExport("shell32.dll", name);
    Services();
    EXPECT_FALSE(window.StartNotifications(window.GetSafeHwnd(), SHCNE_ALLEVENTS, TRUE));
    EXPECT_FALSE(window.StopNotifications());
    EXPECT_EQ(window.HandleShellNotify(1, ::GetCurrentProcessId()), 0);
    MakeFile(Home("docs/unseen.txt"));
    Deliver();
    EXPECT_TRUE(window.changes.empty());
}

}  // namespace
}  // namespace shellnotifiertest
