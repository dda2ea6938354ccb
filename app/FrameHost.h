// What the main window asks of the application, and nothing more. The window lives
// with the user interface above this layer; it reaches the application only through
// this interface, so the application never depends on the window's code.
//
// Thread contract: every call comes from the UI thread, except DescribeLogSource,
// which any thread may call (it takes the lists lock).
#pragma once

#include <string>
#include <vector>

#include <windows.h>

class CAppSettings;
class CTSInputContainer;

class CFrameHost {
public:
    virtual ~CFrameHost() = default;

    virtual CAppSettings& Settings() = 0;
    // What loading found worth telling the operator, once the window is up.
    virtual const std::vector<std::string>& StartUpNotes() const = 0;
    // Starts the web interface; false when it cannot listen.
    virtual bool StartWebInterface() = 0;
    virtual void OpenMirror() = 0;

    virtual void StartAll(HWND owner) = 0;
    virtual bool StopAll() = 0;
    virtual bool IsStarted() const = 0;

    // The ID and name of the listed input a log entry came from; false when the
    // source is not (or no longer) in the list. The pointer is compared, never followed
    // unless it is listed.
    virtual bool DescribeLogSource(const CTSInputContainer* source, int& inputId, std::string& name) = 0;
};
