// The X11 display: every visible top-level surface of the screen is shown in
// an X window of its own at the same place, filled from the composed screen
// (so layered alpha and regions look as they do headless), and X pointer and
// key events are turned into the same injected input the headless screen
// takes. Everything above presentation is shared with the headless display.
//
// Thread contract: Start/Stop from the application's main thread. One
// presenter thread owns the X connection; the screen tells it what changed
// through its compose listener (a self-pipe wakes the thread), and it injects
// input from X events into the window manager from that thread.
#pragma once

namespace marlevo::x11 {

// Opens the server named by `displayName` (DISPLAY when null), sizes the
// virtual screen to the X screen and starts presenting. False, with the
// screen left headless, when no server answers.
bool StartX11Display(const char* displayName = nullptr);
void StopX11Display();
bool X11DisplayRunning();
// Waits (at most `timeoutMs` of real time) until everything composed so far
// is on the X server. False on time-out or when not running.
bool FlushX11Display(unsigned timeoutMs = 2000);

// The display the system runs on: X11 when DISPLAY names a reachable
// server, else the headless screen. Returns true for X11.
bool StartDisplayFromEnvironment();

}  // namespace marlevo::x11
