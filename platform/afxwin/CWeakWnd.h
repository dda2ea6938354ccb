// CWeakWnd: a weak reference to a window object. A handler takes one before
// a call that can destroy its window (a notification the owner answers by
// closing it, a command that closes its popup, a callback) and asks it after
// that call, before it touches a member again:
//
//     const CWeakWnd self(this);
//     NotifyOwner();
//     if (!self) return;   // the window is gone, and an auto-deleting object with it
//
// It is the pair (handle, object) read against the thread's handle map: the
// object is detached from its handle before PostNcDestroy can delete it, and
// a handle is never reused (it carries a generation), so a dead window or a
// deleted object never reads as alive, and the object is never touched to
// find out.
//
// Thread contract: taken and asked on the thread that owns the window (the
// handle maps are per thread).
#pragma once

#include "platform/afxwin/CWnd.h"

class CWeakWnd {
public:
    CWeakWnd() = default;
    explicit CWeakWnd(const CWnd* wnd) : m_hWnd(wnd != nullptr ? wnd->m_hWnd : nullptr), m_pWnd(wnd) {}

    // True while the object is attached to the window it had when taken.
    bool IsAlive() const { return m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == m_pWnd; }
    explicit operator bool() const { return IsAlive(); }

    // The object while it is alive, else null.
    template <class T = CWnd>
    T* Get() const
    {
        return IsAlive() ? static_cast<T*>(const_cast<CWnd*>(m_pWnd)) : nullptr;
    }
    HWND GetSafeHwnd() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
    const CWnd* m_pWnd = nullptr;  // compared, never read through
};
