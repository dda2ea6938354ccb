// Deferred positioning: batches of window moves applied together (every
// window is asked, then all move, then each is told).
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/GenerationSlots.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// A layout pass moves one row of bars or the controls of one dialog; far
// more than this in one batch means a runaway caller.
constexpr size_t kMaxBatch = 4096;

struct Batch {
    std::vector<WINDOWPOS> moves;
    HWND parent = nullptr;  // the windows of a batch share it
};

using Slots = GenerationSlots<std::unique_ptr<Batch>>;

struct BatchTable {
    std::mutex lock;
    Slots slots;
};

BatchTable& Batches()
{
    static auto* table = new BatchTable;
    return *table;
}

std::unique_ptr<Batch> TakeBatch(HDWP handle)
{
    auto& table = Batches();
    std::lock_guard guard(table.lock);
    return table.slots.Remove(Slots::ValueOf(handle));
}

HWND ParentLink(const WindowPtr& window)
{
    WindowPtr parent = (StyleOf(window) & WS_CHILD) ? ParentOf(window) : nullptr;
    return parent ? parent->handle : nullptr;
}

// A window deferred again: what the new call moves, sizes or reorders replaces
// the earlier values; what it leaves alone keeps them.
void Merge(WINDOWPOS& earlier, const WINDOWPOS& later)
{
    if (!(later.flags & SWP_NOMOVE)) {
        earlier.x = later.x;
        earlier.y = later.y;
        earlier.flags &= ~SWP_NOMOVE;
    }
    if (!(later.flags & SWP_NOSIZE)) {
        earlier.cx = later.cx;
        earlier.cy = later.cy;
        earlier.flags &= ~SWP_NOSIZE;
    }
    if (!(later.flags & SWP_NOZORDER)) {
        earlier.hwndInsertAfter = later.hwndInsertAfter;
        earlier.flags &= ~SWP_NOZORDER;
    }
    constexpr UINT kKept = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    earlier.flags |= later.flags & ~kKept;
    if (later.flags & SWP_SHOWWINDOW)
        earlier.flags &= ~SWP_HIDEWINDOW;
    if (later.flags & SWP_HIDEWINDOW)
        earlier.flags &= ~SWP_SHOWWINDOW;
}

}  // namespace
}  // namespace marlevo::user

using namespace marlevo;
using namespace marlevo::user;

HDWP BeginDeferWindowPos(int expectedCount)
{
    if (expectedCount < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto batch = std::make_unique<Batch>();
    batch->moves.reserve(std::min(size_t(expectedCount), kMaxBatch));
    auto& table = Batches();
    std::lock_guard guard(table.lock);
    return Slots::HandleOf<HDWP>(table.slots.Insert(std::move(batch)));
}

HDWP DeferWindowPos(HDWP handle, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowPtr window = LookupWindow(hwnd);
    auto& table = Batches();
    std::unique_ptr<Batch> failed;  // freed outside the lock
    std::lock_guard guard(table.lock);
    std::unique_ptr<Batch>* slot = table.slots.Find(Slots::ValueOf(handle));
    if (!slot) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Batch& batch = **slot;
    const HWND parent = window ? ParentLink(window) : nullptr;
    const bool sameParent = batch.moves.empty() || parent == batch.parent;
    auto same = std::find_if(batch.moves.begin(), batch.moves.end(), [&](const WINDOWPOS& p) { return p.hwnd == hwnd; });
    if (!window || window->messageOnly || !sameParent || (same == batch.moves.end() && batch.moves.size() >= kMaxBatch)) {
        // The platform frees the whole batch when one move is refused.
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        failed = table.slots.Remove(Slots::ValueOf(handle));
        return nullptr;
    }
    if (insertAfter == hwnd)
        flags |= SWP_NOZORDER;
    const WINDOWPOS move{hwnd, insertAfter, x, y, cx, cy, flags};
    if (same != batch.moves.end()) {
        Merge(*same, move);
    } else {
        batch.parent = parent;
        batch.moves.push_back(move);
    }
    return handle;
}

BOOL EndDeferWindowPos(HDWP handle)
{
    std::unique_ptr<Batch> batch = TakeBatch(handle);
    if (!batch) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::vector<std::pair<WindowPtr, WINDOWPOS>> moves;
    for (const WINDOWPOS& move : batch->moves)
        if (WindowPtr window = LookupWindow(move.hwnd))  // a window may have gone since it was deferred
            moves.emplace_back(window, move);
    return ApplyWindowPositions(moves);
}
