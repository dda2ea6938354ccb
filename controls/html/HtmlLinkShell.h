// Where the tip drawer hands a link target to open. The shell's
// ShellExecute is not part of the platform yet, so by default the requests
// are kept in a list (the shell, once it lands, is installed with
// SetHtmlLinkShell); tests read them back.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

struct HtmlShellRequest {
    std::string verb;
    std::string file;  // the target, whole: never split into a program and arguments
    int show = 0;
};

// ShellExecuteA's shape: a result above 32 means the target was handed over.
using HtmlLinkShellFunction = INT_PTR (*)(HWND window, const char* verb, const char* file, const char* parameters,
                                          const char* directory, int show);

// Installs the function that opens link targets; null restores the recording default.
void SetHtmlLinkShell(HtmlLinkShellFunction function);
INT_PTR OpenHtmlLinkTarget(const std::string& target);
// The requests the recording default received since the last call.
std::vector<HtmlShellRequest> TakeHtmlShellRequests();
