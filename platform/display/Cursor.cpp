/*
 * Keeps one pointer record for the process and tells a single listener about changes. Each change
 * is made under the lock, and notify() then takes the lock again to copy the record and the
 * listener before calling out. A method must therefore leave its locked block before it calls
 * notify(), as the mutex is not recursive.
 */
#include "platform/display/Cursor.h"

#include <algorithm>
#include <mutex>

namespace marlevo::display {
namespace {

struct Shared {
    std::mutex lock;
    CursorRecord record;
    std::function<void(const CursorRecord&)> listener;
};

Shared& State()
{
    static auto* shared = new Shared;  // used by late destructors too
    return *shared;
}

}  // namespace

Cursor& Cursor::instance()
{
    static Cursor cursor;
    return cursor;
}

CursorRecord Cursor::record() const
{
    auto& state = State();
    std::lock_guard guard(state.lock);
    return state.record;
}

void Cursor::notify()
{
    std::function<void(const CursorRecord&)> listener;
    CursorRecord copy;
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        // Copies let the listener call back into Cursor without deadlock; it sees the record as it
        // is now, perhaps with another thread's later change.
        listener = state.listener;
        copy = state.record;
    }
    if (listener)
        listener(copy);
}

HCURSOR Cursor::setShape(HCURSOR shape)
{
    HCURSOR previous;
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        previous = state.record.shape;
        state.record.shape = shape;
    }
    if (previous != shape)
        notify();
    return previous;
}

int Cursor::show(bool visible)
{
    int count;
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        // Hides nest: two show(false) calls take 0 to -2, and two show(true) calls bring it back.
        count = state.record.showCount += visible ? 1 : -1;
    }
    notify();
    return count;
}

bool Cursor::setClip(const RECT* rect, const RECT& screen)
{
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        if (!rect) {
            state.record.clipped = false;
        } else {
            RECT cut{std::max(rect->left, screen.left), std::max(rect->top, screen.top),
                     std::min(rect->right, screen.right), std::min(rect->bottom, screen.bottom)};
            // A refused rectangle leaves the earlier clip in force and notifies no one.
            if (cut.left >= cut.right || cut.top >= cut.bottom)
                return false;
            state.record.clipped = true;
            state.record.clip = cut;
        }
    }
    notify();
    return true;
}

POINT Cursor::constrain(POINT point) const
{
    auto& state = State();
    std::lock_guard guard(state.lock);
    if (!state.record.clipped)
        return point;
    const RECT& clip = state.record.clip;
    // With clip {0, 0, 50, 50}, the point (70, 20) becomes (49, 20). setClip stores no empty
    // rectangle, so the bounds stay in order, as std::clamp requires.
    return POINT{std::clamp(point.x, clip.left, clip.right - 1), std::clamp(point.y, clip.top, clip.bottom - 1)};
}

void Cursor::setPosition(POINT point)
{
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        state.record.position = point;
    }
    notify();
}

void Cursor::setListener(std::function<void(const CursorRecord&)> listener)
{
    auto& state = State();
    std::lock_guard guard(state.lock);
    state.listener = std::move(listener);
}

void Cursor::reset()
{
    {
        auto& state = State();
        std::lock_guard guard(state.lock);
        // The listener stays installed and hears of the fresh record.
        state.record = CursorRecord();
    }
    notify();
}

}  // namespace marlevo::display
