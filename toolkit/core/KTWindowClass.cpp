/*
 * Turns a base name into a registered window class and returns its name. The lookup goes from the
 * local cache to the system and registers only when both miss.
 */
#include "toolkit/core/KTWindowClass.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/mfc/Exception.h"

LPCSTR RegisterToolkitWindowClass(LPCSTR baseName)
{
    static std::map<std::string, std::string> names;
    constexpr UINT kStyle = CS_DBLCLKS;
    const HCURSOR cursor = ::LoadCursorA(nullptr, IDC_ARROW);
    // Windows takes a system colour index plus one as a class brush, which keeps index 0 distinct
    // from a null brush.
    const HBRUSH brush = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    char name[256];
    std::snprintf(name, sizeof name, "%s:%x:%x:%x:%x", baseName, 0u, kStyle,
                  static_cast<UINT>(reinterpret_cast<UINT_PTR>(cursor)), static_cast<UINT>(reinterpret_cast<UINT_PTR>(brush)));
    auto found = names.find(name);
    if (found != names.end()) return found->second.c_str();
    WNDCLASSA wc{};
    if (!::GetClassInfoA(nullptr, name, &wc)) {
        wc = WNDCLASSA{};
        wc.style = kStyle;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hCursor = cursor;
        wc.hbrBackground = brush;
        wc.lpszClassName = name;
        if (::RegisterClassA(&wc) == 0) AfxThrowResourceException();
    }
    // Map nodes do not move, so the returned pointer stays valid as later names are added.
    return names.emplace(name, name).first->second.c_str();
}
