// One document window as the frames list it for the windows navigator: the
// window, its label and path, and its icon (destroyed by the list's owner
// when ownsIcon is set).
#pragma once

#include <afx.h>

struct CKTWindowsNavigatorItem {
    HWND hWnd = nullptr;
    CString label;
    CString path;
    HICON icon = nullptr;
    int ownsIcon = 0;
};
