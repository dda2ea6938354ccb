// What the application object needs of its main window. The window itself lives
// with the user interface; the application makes it through a factory that the
// program installs, so this layer does not depend on the windows above it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <windows.h>

class CFrameHost;

class CMainFrameWindow {
public:
    virtual ~CMainFrameWindow() = default;
    // Creates the window (its creation duties run inside); false when it cannot.
    virtual bool LoadFrame() = 0;
    // Null before LoadFrame and after the window is destroyed.
    virtual HWND GetSafeHwnd() const = 0;
    // After the window has gone, at shut-down: an error line for the daily log file
    // (and the console) that no log window can take any more.
    virtual void LogAfterClose(const std::string& text) { (void)text; }
};

using CMainFrameFactory = std::function<std::unique_ptr<CMainFrameWindow>(CFrameHost& host)>;
