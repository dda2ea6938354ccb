// The pointer as the display shows it: where it is, its shape, the show
// count and the rectangle it is confined to. The window manager keeps it up
// to date; a presenter (X11) listens to show the shape.
//
// Thread contract: any thread; one mutex guards the record. The listener runs
// on the changing thread, after the lock is released.
#pragma once

#include <functional>

#include "platform/base/Types.h"

namespace marlevo::display {

struct CursorRecord {
    POINT position{0, 0};
    HCURSOR shape = nullptr;
    int showCount = 0;   // shown while >= 0
    bool clipped = false;
    RECT clip{0, 0, 0, 0};  // screen coordinates, right and bottom exclusive
};

class Cursor {
public:
    static Cursor& instance();

    CursorRecord record() const;
    // Returns the previous shape.
    HCURSOR setShape(HCURSOR shape);
    // Returns the new show count.
    int show(bool visible);
    // Confines the pointer (null frees it); the rectangle is cut to `screen`.
    // Returns false for an empty rectangle.
    bool setClip(const RECT* rect, const RECT& screen);
    // The point moved into the clip rectangle, if any.
    POINT constrain(POINT point) const;
    void setPosition(POINT point);
    void setListener(std::function<void(const CursorRecord&)> listener);
    // Shown, no shape, free (between tests).
    void reset();

private:
    Cursor() = default;
    void notify();
};

}  // namespace marlevo::display
