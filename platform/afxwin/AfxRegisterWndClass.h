// Window classes the class library registers on demand.
#pragma once

#include <windows.h>

// A class with DefWindowProc as its procedure (windows created by the class
// library get AfxWndProc at creation). One class per distinct set of
// arguments; its name stays valid, and the same, for the process's life.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
