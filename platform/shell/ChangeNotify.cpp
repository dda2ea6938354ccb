/*
 * Turns inotify events on watched folders into shell change messages. Register stores a
 * registration and AddTree puts watches on its folders; a detached thread, or Drain on the
 * caller's thread, reads the queue and Handle translates each event. Post stores the item lists as
 * a Notice under a fresh handle and sends only that handle to the window, which exchanges it
 * through Lock and gives it back through Unlock. One mutex guards all of this state. The two
 * halves of a move arrive as separate events, so the first is held back until its partner, another
 * event or the end of the queue settles it.
 */
#include "platform/shell/ChangeNotify.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/ShellItems.h"
#include "platform/user/Messages.h"

using namespace marlevo::shell;

namespace {

// IN_ONLYDIR makes adding a watch fail for anything but a folder, and IN_EXCL_UNLINK silences
// children already unlinked. Writes are reported when the file is closed, not one by one.
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                                IN_ONLYDIR | IN_EXCL_UNLINK;
constexpr size_t kMaxWatchesPerRegistration = 8192;  // a recursive watch stops growing here
constexpr size_t kMaxPendingNotices = 4096;          // unlocked changes kept per registration
constexpr size_t kReadBuffer = 64 * 1024;

// One registration's view of a watched folder. inotify gives the same descriptor for the same
// folder, so several registrations can share one descriptor, each with its own path, records and
// depth.
struct Watch {
    ULONG registration;
    std::string path;
    ItemRecords records;
    bool recursive;
};

struct Registration {
    HWND window;
    UINT message;
    LONG events;
    std::vector<ItemRecords> roots;  // the watched lists, for overflow refreshes
    size_t watches = 0;
};

// Owns both lists. They are freed by Unlock, or, while the notice is not locked, when it is
// dropped as too old or its registration ends.
struct Notice {
    ULONG registration;
    LPITEMIDLIST lists[2] = {nullptr, nullptr};
    LONG event = 0;
    bool locked = false;
};

// A move's first half, waiting for its second.
struct MovedFrom {
    uint32_t cookie;
    ItemRecord record;
    std::vector<Watch> watches;
};

// The public methods and Run take m_lock; the other private methods expect it held. The mutex is
// not recursive, so a private method that called a public one would deadlock.
class ChangeHub {
public:
    ULONG Register(HWND window, LONG events, UINT message, const std::vector<std::pair<ItemRecords, bool>>& roots);
    BOOL Deregister(ULONG registration);
    HANDLE Lock(HANDLE change, LPITEMIDLIST** lists, LONG* event);
    BOOL Unlock(HANDLE lock);
    void Drain();

private:
    bool Open();  // m_lock held
    void Run();
    void ReadAll();  // m_lock held
    void Handle(const inotify_event& event);
    void AddTree(ULONG registration, const std::string& path, const ItemRecords& records, bool recursive);
    void Post(const Watch& watch, LONG event, const ItemRecords& first, const ItemRecords* second);
    void FlushMove();
    void Forget(int descriptor);

    std::mutex m_lock;  // guards everything below; the watcher thread reads under it too
    int m_inotify = -1;
    std::map<ULONG, Registration> m_registrations;
    // Starts at 1 because 0 is the answer for a failed registration.
    ULONG m_nextRegistration = 1;
    std::map<int, std::vector<Watch>> m_watches;  // by watch descriptor
    std::map<uintptr_t, Notice> m_notices;        // by change handle; handles are never reused
    std::deque<uintptr_t> m_order;                // notices in posting order, for dropping the oldest
    uintptr_t m_nextNotice = 0x5000;
    std::optional<MovedFrom> m_movedFrom;
};

ChangeHub& Hub()
{
    static ChangeHub* hub = new ChangeHub;  // lives as long as the process; its thread never ends
    return *hub;
}

ItemRecords With(const ItemRecords& records, const ItemRecord& record)
{
    ItemRecords result = records;
    result.push_back(record);
    return result;
}

// Opens inotify and starts the watcher on the first registration. If inotify cannot be opened the
// descriptor stays negative, and the next registration tries again. IN_NONBLOCK matters: ReadAll
// reads until nothing is left, and a blocking read would hang there with the lock held.
bool ChangeHub::Open()
{
    if (m_inotify >= 0) return true;
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0) return false;
    std::thread([this] { Run(); }).detach();
    return true;
}

void ChangeHub::Run()
{
    while (true) {
        pollfd ready{m_inotify, POLLIN, 0};
        // The wait happens outside the lock, so registering and locking go on while nothing
        // changes. Drain may empty the queue between the wake-up and the lock; ReadAll then finds
        // nothing and returns.
        if (poll(&ready, 1, -1) < 0) continue;
        std::lock_guard<std::mutex> guard(m_lock);
        ReadAll();
    }
}

void ChangeHub::Drain()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_inotify >= 0) ReadAll();
}

void ChangeHub::ReadAll()
{
    alignas(inotify_event) static char buffer[kReadBuffer];  // used under m_lock only
    while (true) {
        const ssize_t bytes = read(m_inotify, buffer, sizeof buffer);
        if (bytes <= 0) break;
        for (ssize_t at = 0; at < bytes;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            Handle(*event);
            // Events vary in length: a 16-byte header followed by len bytes of padded name. With a
            // len of 16 the next event starts 32 bytes further on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    // A first half still unmatched when the queue is empty counts as a move out of the watched
    // folders.
    FlushMove();
}

void ChangeHub::AddTree(ULONG registration, const std::string& path, const ItemRecords& records, bool recursive)
{
    Registration& owner = m_registrations[registration];
    if (owner.watches >= kMaxWatchesPerRegistration) return;
    // The watch is set before the folder is listed, so a subfolder made in between is found by the
    // listing, by an event, or by both. Being found twice does no harm, as the second time only
    // replaces the entry.
    const int descriptor = inotify_add_watch(m_inotify, path.c_str(), kWatchMask);
    if (descriptor < 0) return;
    std::vector<Watch>& watches = m_watches[descriptor];
    // A descriptor already known to this registration is updated in place and not counted again
    // towards its limit.
    const auto same = std::find_if(watches.begin(), watches.end(),
                                   [registration](const Watch& w) { return w.registration == registration; });
    if (same != watches.end()) {
        *same = Watch{registration, path, records, recursive};  // a watched folder under a new name
    } else {
        watches.push_back(Watch{registration, path, records, recursive});
        ++owner.watches;
    }
    if (!recursive) return;
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) return;
    // The names are gathered and the folder closed before going deeper, so a deep tree does not
    // hold one open directory per level.
    std::vector<std::string> children;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        const std::string child = path == "/" ? "/" + name : path + "/" + name;
        // lstat does not follow symbolic links, so a link to a parent folder cannot send the walk
        // round in circles.
        if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) children.push_back(name);
    }
    closedir(folder);
    for (const std::string& name : children) {
        const std::string child = path == "/" ? "/" + name : path + "/" + name;
        AddTree(registration, child, With(records, ItemRecord{ItemKind::Folder, name}), true);
    }
}

// Does nothing when the registration is gone or did not ask for this event. Otherwise it makes its
// own lists from the records; the second is used for renames only.
void ChangeHub::Post(const Watch& watch, LONG event, const ItemRecords& first, const ItemRecords* second)
{
    const auto found = m_registrations.find(watch.registration);
    if (found == m_registrations.end() || (found->second.events & event) == 0) return;
    Notice notice{watch.registration};
    notice.event = event;
    notice.lists[0] = MakeList(first);
    if (second != nullptr) notice.lists[1] = MakeList(*second);
    const uintptr_t handle = m_nextNotice++;
    m_notices.emplace(handle, notice);
    m_order.push_back(handle);
    // The oldest changes nobody locked go first when a window stops reading.
    while (m_order.size() > kMaxPendingNotices * std::max<size_t>(1, m_registrations.size())) {
        const auto oldest = m_notices.find(m_order.front());
        m_order.pop_front();
        if (oldest != m_notices.end() && !oldest->second.locked) {
            ILFree(oldest->second.lists[0]);
            ILFree(oldest->second.lists[1]);
            m_notices.erase(oldest);
        }
    }
    // The message carries no pointers, only the handle and the process id that
    // SHChangeNotification_Lock checks.
    PostMessageA(found->second.window, found->second.message, static_cast<WPARAM>(handle),
                 static_cast<LPARAM>(GetCurrentProcessId()));
}

// Reports a held first half as a deletion, since no second half followed: a file moved to an
// unwatched folder gives SHCNE_DELETE, a folder SHCNE_RMDIR. The member is cleared before posting.
void ChangeHub::FlushMove()
{
    if (!m_movedFrom) return;
    const MovedFrom moved = *m_movedFrom;
    m_movedFrom.reset();
    const LONG event = moved.record.IsFolder() ? SHCNE_RMDIR : SHCNE_DELETE;
    for (const Watch& watch : moved.watches) Post(watch, event, With(watch.records, moved.record), nullptr);
}

// Runs when the kernel drops a watch, for instance because the folder was deleted, and gives the
// count back so that its registrations can watch other folders. After Deregister the entry is
// already gone and nothing happens.
void ChangeHub::Forget(int descriptor)
{
    const auto found = m_watches.find(descriptor);
    if (found == m_watches.end()) return;
    for (const Watch& watch : found->second) {
        const auto owner = m_registrations.find(watch.registration);
        if (owner != m_registrations.end() && owner->second.watches > 0) --owner->second.watches;
    }
    m_watches.erase(found);
}

void ChangeHub::Handle(const inotify_event& event)
{
    // The kernel's queue was full and events were lost, so which items changed is unknown. Each
    // registration is told that its root folders need reading again.
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
        FlushMove();
        for (const auto& [id, registration] : m_registrations) {
            for (const ItemRecords& root : registration.roots)
                Post(Watch{id, {}, root, false}, SHCNE_UPDATEDIR, root, nullptr);
        }
        return;
    }
    if ((event.mask & IN_IGNORED) != 0) {
        Forget(event.wd);
        return;
    }
    const auto found = m_watches.find(event.wd);
    // An event without a name concerns the watched folder itself, not an entry in it.
    if (found == m_watches.end() || event.len == 0) return;
    const std::vector<Watch> watches = found->second;  // posting may not change it, but adding watches may
    const std::string name = event.name;
    const bool folder = (event.mask & IN_ISDIR) != 0;
    const ItemRecord record{folder ? ItemKind::Folder : ItemKind::File, name};

    // The two halves of one move share a cookie. Renaming a.txt to b.txt in a watched folder gives
    // two events but a single SHCNE_RENAMEITEM, with a.txt in the first list and b.txt in the
    // second.
    if ((event.mask & IN_MOVED_TO) != 0 && m_movedFrom && m_movedFrom->cookie == event.cookie) {
        const MovedFrom moved = *m_movedFrom;
        m_movedFrom.reset();
        const LONG kind = folder ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM;
        for (const Watch& watch : watches) {
            // The old place as the registration saw it (the same folder or another watched one).
            ItemRecords before = With(watch.records, moved.record);
            for (const Watch& old : moved.watches) {
                if (old.registration == watch.registration) before = With(old.records, moved.record);
            }
            const ItemRecords after = With(watch.records, record);
            Post(watch, kind, before, &after);
            // Watches follow the folder and not its name, so after a rename the stored paths are
            // out of date here and in every subfolder. Walking the tree again replaces them under
            // the same descriptors.
            if (folder && watch.recursive) AddTree(watch.registration, watch.path + "/" + name, after, true);
        }
        return;
    }
    // An event that does not complete the held move ends the wait for it. The deletion is posted
    // first, which keeps the messages in the order of the changes.
    FlushMove();
    if ((event.mask & IN_MOVED_FROM) != 0) {
        m_movedFrom = MovedFrom{event.cookie, record, watches};
        return;
    }
    for (const Watch& watch : watches) {
        const ItemRecords item = With(watch.records, record);
        // An IN_MOVED_TO that gets this far has no matching first half: the item came from a
        // folder not watched, so it is reported as new.
        if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
            Post(watch, folder ? SHCNE_MKDIR : SHCNE_CREATE, item, nullptr);
            if (folder && watch.recursive) AddTree(watch.registration, watch.path + "/" + name, item, true);
        } else if ((event.mask & IN_DELETE) != 0) {
            Post(watch, folder ? SHCNE_RMDIR : SHCNE_DELETE, item, nullptr);
        } else if ((event.mask & (IN_CLOSE_WRITE | IN_ATTRIB)) != 0) {
            Post(watch, folder ? SHCNE_UPDATEDIR : SHCNE_UPDATEITEM, item, nullptr);
        }
    }
}

ULONG ChangeHub::Register(HWND window, LONG events, UINT message,
                          const std::vector<std::pair<ItemRecords, bool>>& roots)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!Open()) return 0;
    const ULONG id = m_nextRegistration++;
    // The entry must exist and be filled before AddTree runs, which counts its watches in it.
    // References into a std::map stay valid while other entries come and go.
    Registration& registration = m_registrations[id];
    registration.window = window;
    registration.events = events;
    registration.message = message;
    for (const auto& [records, recursive] : roots) {
        registration.roots.push_back(records);
        AddTree(id, RecordsPath(records), records, recursive);
    }
    return id;
}

BOOL ChangeHub::Deregister(ULONG registration)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_registrations.erase(registration) == 0) return FALSE;
    for (auto watch = m_watches.begin(); watch != m_watches.end();) {
        std::erase_if(watch->second, [registration](const Watch& w) { return w.registration == registration; });
        // The kernel watch is removed only when no other registration shares the folder.
        if (watch->second.empty()) {
            inotify_rm_watch(m_inotify, watch->first);
            watch = m_watches.erase(watch);
        } else {
            ++watch;
        }
    }
    for (auto notice = m_notices.begin(); notice != m_notices.end();) {
        // A locked notice outlives its registration, because the caller still holds pointers to
        // its lists; Unlock frees it.
        if (notice->second.registration == registration && !notice->second.locked) {
            ILFree(notice->second.lists[0]);
            ILFree(notice->second.lists[1]);
            notice = m_notices.erase(notice);
        } else {
            ++notice;
        }
    }
    if (m_movedFrom) std::erase_if(m_movedFrom->watches, [registration](const Watch& w) { return w.registration == registration; });
    return TRUE;
}

// Succeeds once per handle. The lists handed out are the notice's own array, which stays in place
// in its map node, so they are valid until Unlock and must not be freed by the caller.
HANDLE ChangeHub::Lock(HANDLE change, LPITEMIDLIST** lists, LONG* event)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_notices.find(reinterpret_cast<uintptr_t>(change));
    if (found == m_notices.end() || found->second.locked) return nullptr;
    found->second.locked = true;
    if (lists != nullptr) *lists = found->second.lists;
    if (event != nullptr) *event = found->second.event;
    return change;
}

// Refuses a handle that was not locked first, and a second Unlock of the same handle, since the
// first one erased the notice.
BOOL ChangeHub::Unlock(HANDLE lock)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_notices.find(reinterpret_cast<uintptr_t>(lock));
    if (found == m_notices.end() || !found->second.locked) return FALSE;
    ILFree(found->second.lists[0]);
    ILFree(found->second.lists[1]);
    m_notices.erase(found);
    return TRUE;
}

}  // namespace

ULONG SHChangeNotifyRegister(HWND window, int sources, LONG events, UINT message, int entryCount,
                             const SHChangeNotifyEntry* entries)
{
    if (window == nullptr || !IsWindow(window) || entryCount <= 0 || entries == nullptr) return 0;
    if ((sources & SHCNRF_NewDelivery) == 0) return 0;
    std::vector<std::pair<ItemRecords, bool>> roots;
    for (int i = 0; i < entryCount; ++i) {
        ItemRecords records;
        // One malformed list refuses the whole registration, before any watch has been set.
        if (!ReadList(entries[i].pidl, records)) return 0;
        roots.emplace_back(std::move(records), entries[i].fRecursive != FALSE);
    }
    return Hub().Register(window, events, message, roots);
}

BOOL SHChangeNotifyDeregister(ULONG registration) { return Hub().Deregister(registration); }

HANDLE SHChangeNotification_Lock(HANDLE change, DWORD processId, LPITEMIDLIST** lists, LONG* event)
{
    if (processId != GetCurrentProcessId()) return nullptr;
    return Hub().Lock(change, lists, event);
}

BOOL SHChangeNotification_Unlock(HANDLE lock) { return Hub().Unlock(lock); }

namespace marlevo::shell {
void DrainChangeNotifications() { Hub().Drain(); }
}  // namespace marlevo::shell
