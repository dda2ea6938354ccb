// Stand-in controls for the dialog manager's tests: window classes that
// answer WM_GETDLGCODE and the button, edit, list and combo messages the
// dialog manager and data exchange send, and record what reaches them.
// "SpyButton", "SpyEdit", "SpyStatic", "SpyList", "SpyCombo" and "SpyTab" are
// always theirs; the standard names ("Button", "Edit", ..., "SysTabControl32")
// are registered as spies only while no real control of that name exists.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace dialogtest {

void RegisterSpyControls();

// A spy tab control picks item wParam as a click would: TCN_SELCHANGING (a
// non-zero answer vetoes), then TCN_SELCHANGE to its parent.
constexpr UINT kSpyTabClick = WM_APP + 77;
// The selected item of a spy list, combo box or tab control.
int SelectionOf(HWND control);

// "<id>:<what>" records of every spy control, in order ("7:setfont", "7:setsel 0 -1", "7:click").
std::vector<std::string>& SpyLog();
std::vector<std::string> TakeSpyLog();

// The creation parameter a spy received (the template's creation data), as bytes.
std::vector<BYTE> CreationDataOf(HWND control);
// The items of a spy list or combo box.
std::vector<std::string> ItemsOf(HWND control);
int LimitOf(HWND control);

}  // namespace dialogtest
