#include "controls/html/HtmlLinkShell.h"

#include <mutex>

namespace {

// What ShellExecute answers for a target it handed over.
constexpr INT_PTR kHandedOver = 33;

std::mutex g_lock;  // guards the two below
HtmlLinkShellFunction g_function = nullptr;
std::vector<HtmlShellRequest> g_requests;

INT_PTR RecordRequest(HWND, const char* verb, const char* file, const char*, const char*, int show)
{
    g_requests.push_back(HtmlShellRequest{verb ? verb : "", file ? file : "", show});
    return kHandedOver;
}

}  // namespace

void SetHtmlLinkShell(HtmlLinkShellFunction function)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_function = function;
}

INT_PTR OpenHtmlLinkTarget(const std::string& target)
{
    HtmlLinkShellFunction function;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        function = g_function;
        if (!function)
            return RecordRequest(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOW);
    }
    return function(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOW);
}

std::vector<HtmlShellRequest> TakeHtmlShellRequests()
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::vector<HtmlShellRequest> taken;
    taken.swap(g_requests);
    return taken;
}
