// CWeakWnd: a weak reference to a window object. A handler takes one before
// a call that can destroy its window (a notification the owner answers by
// closing it, a command that closes its popup, a callback) and asks it after
// that call, before it touches a member again:
//
//     const CWeakWnd self(this);
//     NotifyOwner();
//     if (!self) return;   // the window is gone, and an auto-deleting object with it
//
// It answers two questions without touching the object: whether the object
// still exists (its CWnd destructor has not run), and whether it still has
// the window it had when the reference was taken (read against the thread's
// handle map; the object is detached before PostNcDestroy can delete it,
// and a handle is never reused, as it carries a generation).
//
// Thread contract: taken, asked and dropped on the thread that owns the
// window, which is the thread that deletes the object (the handle maps and
// the references' register are per thread).
#pragma once

#include "platform/afxwin/CWnd.h"

class CWeakWnd {
public:
    CWeakWnd() = default;
    explicit CWeakWnd(const CWnd* wnd);
    ~CWeakWnd();
    CWeakWnd(const CWeakWnd&) = delete;
    CWeakWnd& operator=(const CWeakWnd&) = delete;

    // True while the object exists and is attached to the window it had when taken.
    bool IsAlive() const { return m_pWnd != nullptr && m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == m_pWnd; }
    explicit operator bool() const { return IsAlive(); }
    // True while the object exists, with or without a window (its last
    // message, WM_NCDESTROY, detaches it before an auto-deleting one goes).
    bool IsObjectAlive() const { return m_pWnd != nullptr; }

    // The object while it is alive, else null.
    template <class T = CWnd>
    T* Get() const
    {
        return IsAlive() ? static_cast<T*>(const_cast<CWnd*>(m_pWnd)) : nullptr;
    }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Told by the CWnd destructor: every reference to the object reads as gone.
    static void ForgetObject(const CWnd* wnd);

private:
    HWND m_hWnd = nullptr;
    const CWnd* m_pWnd = nullptr;  // compared, never read through; null once the object is deleted
};

// CWndInUse: the window's object is in use by a call of its own for the
// scope's life, as while one of its messages runs. A call made from outside
// the window's messages that tells the owner something (a selection the
// application sets) takes one first: an object its owner deletes meanwhile,
// or whose auto-deleting window is destroyed meanwhile, goes when the
// outermost use ends, not under the call.
//
//     const CWndInUse inUse(this);
//     NotifyOwner(...);   // the owner may delete this object: it stays until inUse ends
//
// An object without a window is not held. Thread contract as CWeakWnd's.
class CWndInUse {
public:
    explicit CWndInUse(const CWnd* wnd);
    ~CWndInUse();
    CWndInUse(const CWndInUse&) = delete;
    CWndInUse& operator=(const CWndInUse&) = delete;

private:
    HWND m_hWnd = nullptr;
};
