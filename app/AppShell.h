// What the application object asks, at start-up and shut-down, of the user
// interface around it: the class library's application object, the
// toolkit's workspace and the display live above this layer, so the program
// installs them through this interface, as it installs the main window's
// factory.
//
// Thread contract: every call comes from the UI thread.
#pragma once

#include "platform/base/Types.h"

class CMainFrameWindow;

class CAppShell {
public:
    virtual ~CAppShell() = default;

    // Before any window: OLE for this thread, DPI awareness, the registry key
    // and the workspace with its menu and keyboard managers. False ends
    // start-up.
    virtual bool PrepareUserInterface() = 0;
    // A message box during start-up: above whatever start-up shows (the
    // splash steps aside), with the keyboard focus. Its answer.
    virtual int ShowStartUpMessage(const char* text, UINT type);
    // Stored keyboard customisations are never restored.
    virtual void ForgetStoredShortcuts() = 0;
    // The main window was loaded: its saved layout and placement come back and
    // it is shown where a display shows it.
    virtual void PresentMainWindow(CMainFrameWindow& window) = 0;
    // The message loop until the quit message; its exit code.
    virtual int RunMessageLoop() = 0;
    // Last at shut-down: the toolkit's global resources go.
    virtual void ReleaseUserInterface() = 0;
};
