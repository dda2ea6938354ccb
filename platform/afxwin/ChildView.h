// A control's child (a label edit, a header) as an object of its class: the
// object that holds it when there is one, else a stand-in that the control
// keeps and never attaches.
#pragma once

#include "platform/afxwin/CWnd.h"

template <class T>
T* ChildAs(HWND window, T& standIn)
{
    if (!window)
        return nullptr;
    if (T* known = dynamic_cast<T*>(CWnd::FromHandlePermanent(window)))
        return known;
    standIn.m_hWnd = window;
    return &standIn;
}
