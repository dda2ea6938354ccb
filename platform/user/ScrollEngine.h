// Internal to the platform: the state, layout, painting and mouse tracking
// shared by the frame's scroll bars and the "ScrollBar" control.
#pragma once

#include "platform/base/Types.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/ScrollBar.h"

namespace marlevo::user {

struct ScrollState {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    UINT disabledArrows = 0;  // ESB_DISABLE_* set by EnableScrollBar
    bool tracking = false;    // the thumb is being dragged: it is drawn at trackPos
    int pressed = 0;          // the ScrollPart drawn pushed
};

enum ScrollPart { kScrollNone, kScrollLineUp, kScrollPageUp, kScrollThumb, kScrollPageDown, kScrollLineDown };

// The last position the state allows.
int LastScrollPosition(const ScrollState& state);
// Whether the range is larger than the page (the bar has something to scroll).
bool ScrollNeeded(const ScrollState& state);
// Applies the fields `info` names, clamped; false when nothing changed.
bool ApplyScrollInfo(ScrollState& state, const SCROLLINFO& info);

// Positions along the bar, from its top (or left) edge.
struct ScrollGeometry {
    int length = 0;
    int arrow = 0;
    int thumbStart = 0, thumbEnd = 0;  // equal when no thumb is shown
};
ScrollGeometry LayoutScrollBar(const RECT& bar, bool vertical, const ScrollState& state, bool enabled);
ScrollPart ScrollPartAt(const RECT& bar, bool vertical, const ScrollState& state, bool enabled, POINT point);

// Draws a bar into `bar`; `track` fills the track (null: the scroll-bar colour).
void PaintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollState& state, bool enabled, HBRUSH track);

// The state of a bar of a window (SB_HORZ, SB_VERT, SB_CTL), copied or changed under its lock.
bool ReadScrollState(HWND window, int bar, ScrollState& state);
bool WriteScrollState(HWND window, int bar, const ScrollState& state);

// Follows a press at `point` (screen) on a bar whose rectangle is `barScreen`:
// sends `message` (WM_VSCROLL / WM_HSCROLL) with `control` as lParam to
// `target` for the arrows and page areas (repeated while held) and the thumb,
// then SB_ENDSCROLL. `capture` holds the mouse meanwhile; `repaint` redraws the bar.
struct ScrollTrack {
    HWND owner = nullptr;  // whose state
    int bar = SB_CTL;
    bool vertical = true;
    RECT barScreen{};
    HWND capture = nullptr;
    HWND target = nullptr;
    UINT message = 0;
    HWND control = nullptr;
    void (*repaint)(HWND owner, int bar) = nullptr;
};
void TrackScrollBar(const ScrollTrack& track, POINT point);

// SB_CTL helpers for the control's messages: answer as SBM_SETSCROLLINFO does.
int SetScrollState(HWND window, int bar, const SCROLLINFO& info, bool redraw, bool* changed = nullptr);

}  // namespace marlevo::user
