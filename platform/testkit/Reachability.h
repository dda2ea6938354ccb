// Whether a person can get at what a window shows on a small screen: the
// window on its monitor's work area, each of its buttons on the screen and
// in the keyboard's tab cycle, a list's last row brought into view by the
// scroll bar, the wheel and the keys, and a modal loop that Esc or Close
// leaves. The small-screen tests open each window kind with too much in it
// and ask these questions; every answer that is not "yes" says what cannot
// be reached.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace marlevo::testkit {

// The small screens every window must fit.
struct SmallScreen {
    int width;
    int height;
    const char* name;
};
inline constexpr SmallScreen kSmallScreens[] = {{800, 600, "800x600"}, {640, 480, "640x480"}};

// How a control out of view came into view in a window that scrolls its
// content: by the window's scroll bars (the mouse), by the wheel, and by Tab
// moving the focus onto it (the keyboard).
struct ScrollReach {
    bool mouse = false;
    bool wheel = false;
    bool keyboard = false;
    bool All() const { return mouse && wheel && keyboard; }
};

struct ReachReport {
    bool onWorkArea = true;
    int buttons = 0;                       // visible, enabled push buttons looked at
    int scrolledTo = 0;                    // of them, out of view until scrolled to
    bool scrollMouse = true;               // each one came into view by the scroll bars,
    bool scrollWheel = true;               // by the wheel
    bool scrollKeyboard = true;            // and by Tab
    std::vector<std::string> unreachable;  // what a person cannot get at, in words
    bool Reachable() const { return onWorkArea && unreachable.empty(); }
    std::string Describe() const;
};

// The window lies on its monitor's work area; each visible, enabled push
// button below it lies wholly on the work area, inside the window and
// inside its parents' client areas, and (in a dialog) is in the tab cycle.
// A button out of view inside a window that scrolls its content counts as
// reachable when the scroll bars, the wheel and Tab each bring it into view.
ReachReport CheckReach(HWND window);

// Brings the control into view in `holder`, a window between it and `top`
// that scrolls its content, by the holder's bars, its wheel and by Tab.
ScrollReach ReachByScrolling(HWND control, HWND holder, HWND top);

// How a list's last row came into view: by the scroll bar dragged to its
// end (the mouse), by turns of the wheel, and by End (Ctrl+End in an edit).
// A list box, list view, tree view (its last item shown) or multi-line
// edit; `rows` is what it holds.
struct LastRowReach {
    int rows = 0;
    bool mouse = false;
    bool wheel = false;
    bool keyboard = false;
    bool All() const { return mouse && wheel && keyboard; }
};
LastRowReach ReachLastRow(HWND list);

// The lists (list boxes, list views, tree views, multi-line edits) below the window
// that hold more rows than they show.
std::vector<HWND> OverfullLists(HWND window);

// What a person met in one window: its reach and, over its overfull lists,
// whether each one's last row came by the mouse, the wheel and the keys.
struct WindowReach {
    ReachReport reach;
    size_t lists = 0;
    bool mouse = true;
    bool wheel = true;
    bool keyboard = true;
    bool ListsReachable() const { return mouse && wheel && keyboard; }
};
WindowReach LookAtWindow(HWND window);
// One line of the small-screen table, printed by the tests:
// "reach | window | screen | window on the work area | buttons | lists | mouse | wheel | keyboard | leaves by".
void PrintReachLine(const char* window, const char* screen, const WindowReach& seen, const char* leavesBy);

// How a modal loop was left.
enum class ModalExit { Escape, Close, Forced, NeverIdle };
const char* ModalExitName(ModalExit exit);

// Runs `open`, which enters a modal loop. At the loop's first idle moment
// `look` gets the loop's window; then Esc is pressed; when the loop goes
// on, its window's Close is used, and when it still goes on it is ended by
// force (a loop without a way out). Says which of them ended the loop.
ModalExit RunModalAndLeave(const std::function<void()>& open, const std::function<void(HWND)>& look);

}  // namespace marlevo::testkit
