/*
 * Checks shell change notifications from registration to delivery. A test watches a folder of the
 * fixture's tree, changes it with ordinary file calls, and reads the posted messages from a
 * window's queue. The helpers drain pending notifications before they peek, because peeking does
 * not wait. Reading locks each change, turns its item lists into paths and unlocks it, so tests
 * compare whole lists in which order and unexpected extras both count. Registrations are
 * remembered and end before the window is destroyed.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/shell/ChangeNotify.h"
#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace {

using marlevo::shell::DrainChangeNotifications;

// Registration and the queue filters share this value; if they differed, the helpers would find no
// changes. The WM_APP range is reserved for applications, so system messages do not collide with
// it.
constexpr UINT kChangeMessage = WM_APP + 7;

// Holds the paths as strings of its own, so it stays valid after the notification is unlocked.
// Equality compares all three fields, which lets a test compare whole vectors.
struct Change {
    LONG event;
    std::string first;
    std::string second;
    bool operator==(const Change&) const = default;
};

// Makes failed comparisons readable. Event codes are bit flags, hence hex: a new folder prints as
// 0x8. The stream is set back to decimal for whatever is printed next.
std::ostream& operator<<(std::ostream& out, const Change& change)
{
    return out << "{0x" << std::hex << change.event << std::dec << ", " << change.first << ", " << change.second << "}";
}

// Keeps an absent list apart from an unreadable one: null gives an empty string, as for the second
// list of a create, while a list without a path gives "<bad>".
std::string PathOf(LPCITEMIDLIST list)
{
    char path[MAX_PATH];
    if (list == nullptr) return "";
    return SHGetPathFromIDListA(list, path) ? path : "<bad>";
}

class ChangeNotification : public ShellTree {
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "ShellChangeTestWindow";
        // The result is not checked, since the class outlives a single test: a later registration
        // of the same name fails, and the existing class still serves. The window check below is
        // the one that counts.
        RegisterClassA(&windowClass);
        m_window = CreateWindowExA(0, "ShellChangeTestWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override
    {
        // Runs before DestroyWindow, so no registration is left naming a window that is gone.
        for (ULONG id : m_registrations) SHChangeNotifyDeregister(id);
        DestroyWindow(m_window);
        ShellTree::TearDown();
    }
    // Registers one folder and returns the id, or 0 when refused. Only nonzero ids are kept for
    // TearDown. The default sources include new delivery, which the lock calls in the reading
    // helpers depend on.
    ULONG Watch(const std::string& path, bool recursive, LONG events = SHCNE_ALLEVENTS,
                int sources = SHCNRF_InterruptLevel | SHCNRF_ShellLevel | SHCNRF_NewDelivery)
    {
        ScopedList list(Parse(path));
        SHChangeNotifyEntry entry{list, recursive ? TRUE : FALSE};
        const ULONG id = SHChangeNotifyRegister(m_window, sources, events, kChangeMessage, 1, &entry);
        if (id != 0) m_registrations.push_back(id);
        return id;
    }
    // The changes posted so far, each locked, read and unlocked.
    std::vector<Change> Changes()
    {
        DrainChangeNotifications();
        std::vector<Change> changes;
        MSG message{};
        // Removes what it reads, so a second call returns only the changes since the first.
        while (PeekMessageA(&message, m_window, kChangeMessage, kChangeMessage, PM_REMOVE)) {
            LPITEMIDLIST* lists = nullptr;
            LONG event = 0;
            // With new delivery, wParam carries the change handle and lParam the id of the process
            // that owns it; both are needed for the lock.
            HANDLE lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(message.wParam),
                                                    static_cast<DWORD>(message.lParam), &lists, &event);
            if (lock == nullptr) {
                // A failed lock is recorded, not skipped, so a stale message still shows up in the
                // result.
                changes.push_back(Change{0, "<no lock>", ""});
                continue;
            }
            // The lists belong to the lock, so their paths must be copied out before the unlock.
            changes.push_back(Change{event, PathOf(lists[0]), PathOf(lists[1])});
            SHChangeNotification_Unlock(lock);
        }
        return changes;
    }
    // Returns the messages without locking them, because a handle can be locked only once and the
    // caller wants to do that itself.
    std::vector<MSG> Messages()
    {
        DrainChangeNotifications();
        std::vector<MSG> messages;
        MSG message{};
        while (PeekMessageA(&message, m_window, kChangeMessage, kChangeMessage, PM_REMOVE)) messages.push_back(message);
        return messages;
    }

    HWND m_window = nullptr;
    std::vector<ULONG> m_registrations;
};

TEST_F(ChangeNotification, CreateRenameAndDeleteArriveInOrderWithTheirLists)
{
    ASSERT_NE(Watch(Home("docs"), true), 0u);
    ASSERT_EQ(mkdir(Home("docs/n").c_str(), 0755), 0);
    // This read also empties the queue, so the list expected below starts with the file made next.
    EXPECT_EQ(Changes(), (std::vector<Change>{{SHCNE_MKDIR, Home("docs/n"), ""}}));

    MakeFile(Home("docs/n/inner.txt"));  // the new folder is watched too
    ASSERT_EQ(std::rename(Home("docs/A.txt").c_str(), Home("docs/Z.txt").c_str()), 0);
    ASSERT_EQ(std::rename(Home("docs/D").c_str(), Home("docs/E").c_str()), 0);
    ASSERT_EQ(std::remove(Home("docs/b.txt").c_str()), 0);
    ASSERT_EQ(rmdir(Home("docs/c/sub").c_str()), 0);
    // Making the file yields two changes, a create and an update, while a rename yields one that
    // carries both the old and the new path.
    const std::vector<Change> expected = {
        {SHCNE_CREATE, Home("docs/n/inner.txt"), ""},
        {SHCNE_UPDATEITEM, Home("docs/n/inner.txt"), ""},
        {SHCNE_RENAMEITEM, Home("docs/A.txt"), Home("docs/Z.txt")},
        {SHCNE_RENAMEFOLDER, Home("docs/D"), Home("docs/E")},
        {SHCNE_DELETE, Home("docs/b.txt"), ""},
        {SHCNE_RMDIR, Home("docs/c/sub"), ""},
    };
    EXPECT_EQ(Changes(), expected);
}

TEST_F(ChangeNotification, MovesOutOfAndIntoTheTreeAreDeletesAndCreates)
{
    ASSERT_NE(Watch(Home("docs"), false), 0u);
    // The watch covers only one end of each move, so it reports a delete with the old path or a
    // create with the new one, never a rename.
    ASSERT_EQ(std::rename(Home("docs/A.txt").c_str(), Home("A.txt").c_str()), 0);
    ASSERT_EQ(std::rename(Home("Desktop/notes.txt").c_str(), Home("docs/notes.txt").c_str()), 0);
    MakeFile(Home("docs/c/not-watched.txt"));
    EXPECT_EQ(Changes(), (std::vector<Change>{{SHCNE_DELETE, Home("docs/A.txt"), ""},
                                              {SHCNE_CREATE, Home("docs/notes.txt"), ""}}))
        << "a watch that is not recursive ignores its subfolders";
}

TEST_F(ChangeNotification, OnlyTheAskedEventsCome)
{
    // File and folder events are separate bits, so making and removing new.txt in between must
    // leave no trace.
    ASSERT_NE(Watch(Home("docs"), true, SHCNE_MKDIR | SHCNE_RMDIR), 0u);
    MakeFile(Home("docs/new.txt"));
    ASSERT_EQ(mkdir(Home("docs/m").c_str(), 0755), 0);
    ASSERT_EQ(std::remove(Home("docs/new.txt").c_str()), 0);
    ASSERT_EQ(rmdir(Home("docs/m").c_str()), 0);
    EXPECT_EQ(Changes(), (std::vector<Change>{{SHCNE_MKDIR, Home("docs/m"), ""}, {SHCNE_RMDIR, Home("docs/m"), ""}}));
}

TEST_F(ChangeNotification, AHandleIsGoodForOneLock)
{
    ASSERT_NE(Watch(Home("docs"), false), 0u);
    MakeFile(Home("docs/x.txt"), "");
    const std::vector<MSG> messages = Messages();
    ASSERT_FALSE(messages.empty());
    const HANDLE change = reinterpret_cast<HANDLE>(messages[0].wParam);
    const DWORD process = static_cast<DWORD>(messages[0].lParam);
    EXPECT_EQ(process, GetCurrentProcessId());
    LPITEMIDLIST* lists = nullptr;
    LONG event = 0;
    // The refusal does not use the handle up: the same handle locks with the right process id
    // next.
    EXPECT_EQ(SHChangeNotification_Lock(change, process + 1, &lists, &event), nullptr) << "another process's handle";
    HANDLE lock = SHChangeNotification_Lock(change, process, &lists, &event);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(event, SHCNE_CREATE);
    EXPECT_EQ(SHChangeNotification_Lock(change, process, &lists, &event), nullptr) << "locked already";
    EXPECT_TRUE(SHChangeNotification_Unlock(lock));
    EXPECT_FALSE(SHChangeNotification_Unlock(lock));
    EXPECT_EQ(SHChangeNotification_Lock(change, process, &lists, &event), nullptr) << "used";
    EXPECT_EQ(SHChangeNotification_Lock(reinterpret_cast<HANDLE>(0x1234), process, &lists, &event), nullptr);
}

TEST_F(ChangeNotification, DeregisteringDropsUnreadChangesAndStopsNew)
{
    const ULONG id = Watch(Home("docs"), false);
    ASSERT_NE(id, 0u);
    MakeFile(Home("docs/x.txt"));
    // Posts the change while the registration still stands, so a message is already queued when it
    // ends.
    DrainChangeNotifications();
    ASSERT_TRUE(SHChangeNotifyDeregister(id));
    EXPECT_FALSE(SHChangeNotifyDeregister(id));
    // The id is no longer registered, so TearDown must not try it again.
    m_registrations.clear();
    MakeFile(Home("docs/y.txt"));
    const std::vector<Change> changes = Changes();
    ASSERT_FALSE(changes.empty());
    // The message outlives the registration but its handle does not. Had y.txt been reported, its
    // path would appear here instead.
    for (const Change& change : changes) EXPECT_EQ(change.first, "<no lock>") << "stale handles answer null";
}

TEST_F(ChangeNotification, BadRegistrationsAreRefused)
{
    EXPECT_EQ(Watch(Home("docs"), false, SHCNE_ALLEVENTS, SHCNRF_ShellLevel), 0u) << "only new delivery";
    // The first two bytes are the item's size, little-endian: 1, less than the size field itself
    // takes.
    const BYTE malformed[] = {1, 0, 0, 0};
    SHChangeNotifyEntry entry{reinterpret_cast<LPCITEMIDLIST>(malformed), FALSE};
    EXPECT_EQ(SHChangeNotifyRegister(m_window, SHCNRF_NewDelivery, SHCNE_ALLEVENTS, kChangeMessage, 1, &entry), 0u);
    EXPECT_EQ(SHChangeNotifyRegister(nullptr, SHCNRF_NewDelivery, SHCNE_ALLEVENTS, kChangeMessage, 1, &entry), 0u);
    EXPECT_EQ(SHChangeNotifyRegister(m_window, SHCNRF_NewDelivery, SHCNE_ALLEVENTS, kChangeMessage, 0, nullptr), 0u);
}

}  // namespace
}  // namespace marlevo::test
