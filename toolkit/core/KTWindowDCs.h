// The class library's window DCs that also tell DPI questions which window
// is being painted: each pushes its window on the painting-window stack
// while it lives.
#pragma once

#include "platform/afxwin/WindowDc.h"

class CKTClientDC : public CClientDC {
public:
    explicit CKTClientDC(CWnd* window);
    ~CKTClientDC() override;
};

class CKTPaintDC : public CPaintDC {
public:
    explicit CKTPaintDC(CWnd* window);
    ~CKTPaintDC() override;
};

class CKTWindowDC : public CWindowDC {
public:
    explicit CKTWindowDC(CWnd* window);
    ~CKTWindowDC() override;
};

// The handle a window object stands for in DPI questions: the class
// library's top-window object is the painting sentinel, null is null.
HWND KTWindowForDpi(const CWnd* window);
