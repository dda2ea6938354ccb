// Stand-in controls for the dialog manager's tests: window classes
// ("SpyButton", "SpyEdit", "SpyStatic", "SpyList", "SpyCombo") that answer
// WM_GETDLGCODE and the button, edit, list and combo messages the dialog
// manager and data exchange send, and record what reaches them, so the
// tests see exactly what the dialog manager asked.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace dialogtest {

void RegisterSpyControls();

// "<id>:<what>" records of every spy control, in order ("7:setfont", "7:setsel 0 -1", "7:click").
std::vector<std::string>& SpyLog();
std::vector<std::string> TakeSpyLog();

// The creation parameter a spy received (the template's creation data), as bytes.
std::vector<BYTE> CreationDataOf(HWND control);
// The items of a spy list or combo box.
std::vector<std::string> ItemsOf(HWND control);
int LimitOf(HWND control);

}  // namespace dialogtest
