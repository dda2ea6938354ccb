// What the main window asks of the application, and nothing more. The window lives
// with the user interface above this layer; it reaches the application only through
// this interface, so the application never depends on the window's code.
//
// Thread contract: every call comes from the UI thread.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "app/LogSourceDirectory.h"

class CAppSettings;

class CFrameHost : public CLogSourceDirectory {
public:
    virtual ~CFrameHost() = default;

    virtual CAppSettings& Settings() = 0;
    // What loading found worth telling the operator, once the window is up.
    virtual const std::vector<std::string>& StartUpNotes() const = 0;
    // Starts the web interface; false when it cannot listen.
    virtual bool StartWebInterface() = 0;
    virtual void OpenMirror() = 0;

    virtual void StartAll(HWND owner) = 0;
    // A stop or close was asked for while StartAll dispatches window messages:
    // StartAll ends after the object it is starting.
    virtual void AbandonStartAll() = 0;
    virtual bool StopAll() = 0;
    virtual bool IsStarted() const = 0;
};
