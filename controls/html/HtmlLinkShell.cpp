/*
 * Passes link targets to one replaceable function pointer, with ShellExecuteA standing in while
 * none is installed.
 */
#include "controls/html/HtmlLinkShell.h"

#include <mutex>

#include <shellapi.h>

namespace {

std::mutex g_lock;  // guards the function below
HtmlLinkShellFunction g_function = nullptr;

INT_PTR OpenThroughShell(HWND window, const char* verb, const char* file, const char* parameters,
                         const char* directory, int show)
{
    return reinterpret_cast<INT_PTR>(ShellExecuteA(window, verb, file, parameters, directory, show));
}

}  // namespace

void SetHtmlLinkShell(HtmlLinkShellFunction function)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_function = function;
}

INT_PTR OpenHtmlLinkTarget(const std::string& target)
{
    // Copied under the lock but called after its release, so a slow open does not hold up
    // SetHtmlLinkShell, and an opener that installs another function does not deadlock.
    HtmlLinkShellFunction function;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        function = g_function != nullptr ? g_function : &OpenThroughShell;
    }
    return function(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOW);
}
