// Where the tip drawer hands a link target to open: the shell's
// ShellExecute unless another function is installed with SetHtmlLinkShell.
#pragma once

#include <string>

#include <windows.h>

// ShellExecuteA's shape: a result above 32 means the target was handed over.
using HtmlLinkShellFunction = INT_PTR (*)(HWND window, const char* verb, const char* file, const char* parameters,
                                          const char* directory, int show);

// Installs the function that opens link targets; null restores the shell.
void SetHtmlLinkShell(HtmlLinkShellFunction function);
// Opens the target, whole: it is never split into a program and arguments.
INT_PTR OpenHtmlLinkTarget(const std::string& target);
