/*
 * Holds the state and helpers that the docking windows have in common. The message ids are
 * registered while the program's globals are initialised, whereas the section names, the switches,
 * the margin and the table of window classes come into being on first use. The remaining functions
 * build registry keys and bring stored rectangles back into range.
 */
#include "toolkit/docking/KTDockingStatics.h"

#include <algorithm>
#include <map>
#include <string>

#include "toolkit/core/KTRegistry.h"

// The ids are known only at run time, so they cannot be case labels, and they are 0 until this
// initialisation has run. Registering the same name elsewhere gives the same id.
UINT VIVI_ON_MOVE_DOCK_BAR = RegisterWindowMessageA("VIVI_ON_MOVE_DOCK_BAR");
UINT VIVI_ONCHANGE_ACTIVE_TAB = RegisterWindowMessageA("VIVI_ONCHANGE_ACTIVE_TAB");
UINT VIVI_CHANGE_TAB_SELECTION = RegisterWindowMessageA("VIVI_CHANGE_TAB_SELECTION");
UINT VIVI_ON_CHANGING_ACTIVE_TAB = RegisterWindowMessageA("VIVI_ON_CHANGING_ACTIVE_TAB");
UINT VIVI_NEW_TAB = RegisterWindowMessageA("VIVI_NEW_TAB");
UINT VIVI_ON_GET_TAB_TOOLTIP = RegisterWindowMessageA("VIVI_ON_GET_TAB_TOOLTIP");
UINT VIVI_ON_MOVE_TAB = RegisterWindowMessageA("VIVI_ON_MOVE_TAB");
UINT VIVI_ON_RENAME_TAB = RegisterWindowMessageA("VIVI_ON_RENAME_TAB");
UINT VIVI_GETDRAGBOUNDS = RegisterWindowMessageA("VIVI_GETDRAGBOUNDS");
UINT VIVI_ON_CANCELTABMOVE = RegisterWindowMessageA("VIVI_ON_CANCELTABMOVE");
UINT VIVI_ON_DRAGCOMPLETE = RegisterWindowMessageA("VIVI_ON_DRAGCOMPLETE");
UINT VIVI_ON_HSCROLL = RegisterWindowMessageA("VIVI_ON_HSCROLL");
UINT VIVI_ON_MOVETABCOMPLETE = RegisterWindowMessageA("VIVI_ON_MOVETABCOMPLETE");
UINT VIVI_ON_TABGROUPMOUSEMOVE = RegisterWindowMessageA("VIVI_ON_TABGROUPMOUSEMOVE");
UINT REVODUVEVE_POPUPMENU = RegisterWindowMessageA("REVODUVEVE_POPUPMENU");
UINT KTMSG_CHECKEMPTYMINIFRAME = RegisterWindowMessageA("KTMSG_CHECKEMPTYMINIFRAME");
UINT KTMSG_DESTROYDISSOLVEDPANE = RegisterWindowMessageA("KTMSG_DESTROYDISSOLVEDPANE");

namespace KTDocking {

const CString& MenuBarSection()
{
    static const CString name("RUDMenuBar");
    return name;
}

const CString& DockManagersSection()
{
    static const CString name("DAVIDockManagers");
    return name;
}

const CString& TearOffBarsSection()
{
    static const CString name("ControlBars-TearOff");
    return name;
}

Switches& Global()
{
    // One instance for the process, handed out by reference, so a change made by one caller is
    // seen by all the others.
    static Switches switches;
    return switches;
}

CString BarStateKey(LPCSTR section, LPCSTR prefix, LPCSTR profile, const CWnd& bar, int id, UINT uid)
{
    const CString path = MakeRegistryPath(section, profile);
    // A bar without a window has no control id to ask for, so its key uses 0.
    if (id == -1) id = bar.GetSafeHwnd() != nullptr ? bar.GetDlgCtrlID() : 0;
    CString key;
    // The id is decimal and the unique id follows it in hexadecimal with no separator: prefix
    // "Bar", id 7 and uid 255 end in "Bar-7ff", while uid -1 ends in "Bar-7".
    if (uid == static_cast<UINT>(-1))
        key.Format("%s%s-%d", static_cast<LPCSTR>(path), prefix, id);
    else
        key.Format("%s%s-%d%x", static_cast<LPCSTR>(path), prefix, id, uid);
    return key;
}

int& AutoHideMargin()
{
    static int margin = 0;
    return margin;
}

LPCSTR WindowClass(LPCSTR baseName)
{
    // Entries are never removed and a map does not move its nodes, so the returned pointer stays
    // valid while later classes are added.
    static std::map<std::string, std::string> registered;
    auto found = registered.find(baseName);
    if (found != registered.end()) return found->second.c_str();
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = baseName;
    RegisterClassA(&wc);
    return registered.emplace(baseName, baseName).first->second.c_str();
}

CRect BoundedRect(CRect rect)
{
    // Normalising first puts left before right and top before bottom, and clamping keeps that
    // order.
    rect.NormalizeRect();
    // At least 1, so the lower bound stays below the upper even if the metric comes back as 0.
    const int cx = std::max(1, ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
    const int cy = std::max(1, ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    // The range runs from -cx to cx. With cx 1920, a rectangle from 3000 to 3200 ends with both
    // edges at 1920, so the result can be empty.
    rect.left = std::clamp(static_cast<int>(rect.left), -cx, cx);
    rect.right = std::clamp(static_cast<int>(rect.right), -cx, cx);
    rect.top = std::clamp(static_cast<int>(rect.top), -cy, cy);
    rect.bottom = std::clamp(static_cast<int>(rect.bottom), -cy, cy);
    return rect;
}

}  // namespace KTDocking
