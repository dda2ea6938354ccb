// The X11 display: every visible top-level surface is shown in an X window
// of its own at the same place. Frames are ordinary windows the desktop's
// window manager manages (without its decoration: the layer draws their
// caption and borders); popups, menus and tooltips are override-redirect
// windows. X pointer and key events become the same injected input the
// headless screen takes; moves, resizes, close requests and focus changes
// made on the X side reach the windows as the layer's own calls. The
// clipboard is joined to the X selections, the cursor set by the layer shows
// on the X windows, and the monitors and DPI come from the server. While
// the program's screen-saver and power time-outs are all 0, the server's
// screen saver and power saving are suspended for the display's connection.
//
// Thread contract: Start/Stop from the application's main thread. One
// presenter thread owns the X connection; the screen tells it what changed
// through its compose listener (a self-pipe wakes the thread), and it injects
// input from X events from that thread. Calls that wait for window owner
// threads run on a worker thread of their own (see UserCalls.h).
#pragma once

#include "platform/base/Types.h"

namespace marlevo::x11 {

struct X11Options {
    bool sharedMemory = true;          // pictures through shared memory when the server is local
    unsigned clipboardTimeoutMs = 1000;  // how long GetClipboardData waits for another client's text
};

// What the display found on the server.
struct X11Status {
    bool running = false;
    bool sharedMemory = false;
    bool shape = false;
    bool compositor = false;   // someone owns _NET_WM_CM_Sn: layered windows get ARGB visuals
    bool argbVisual = false;
    bool windowManager = false;
    bool screenSaverSuspended = false;  // the program's time-outs are all 0 (see SystemParametersInfo)
};

// Opens the server named by `displayName` (DISPLAY when null), takes its
// monitors and DPI into the virtual screen and starts presenting. False, with
// the screen left headless, when no server answers.
bool StartX11Display(const char* displayName = nullptr, const X11Options& options = X11Options());
void StopX11Display();
bool X11DisplayRunning();
X11Status GetX11Status();
// Waits (at most `timeoutMs` of real time) until everything composed so far
// is on the X server. False on time-out or when not running. The default
// leaves room for a loaded machine, where putting a whole screen's picture
// on the server through a sanitizer build has taken more than two seconds;
// it returns as soon as the picture is there.
bool FlushX11Display(unsigned timeoutMs = 15000);
// The X window presenting a top-level window; 0 when it has none.
unsigned long X11WindowOf(HWND window);

// The display the system runs on: X11 when DISPLAY names a reachable
// server, else the headless screen. Returns true for X11.
bool StartDisplayFromEnvironment();

}  // namespace marlevo::x11
