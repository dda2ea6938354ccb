// The window DCs: CPaintDC brackets painting (BeginPaint/EndPaint),
// CClientDC and CWindowDC hold the client or whole-window DC until they go.
#pragma once

#include "platform/afxgdi/Dc.h"

class CWnd;

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);  // null: the screen
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* window);  // null: the screen
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
