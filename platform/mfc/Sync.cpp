/*
 * Wraps Win32 mutexes, events and critical sections behind Lock and Unlock, with CSingleLock
 * holding one of them for a scope. Handle-based objects share the base class's wait and handle
 * closing, while critical sections replace Lock with their own. CSingleLock records whether it
 * holds the object, so its destructor releases only what it acquired.
 */
#include "platform/mfc/Sync.h"

CSyncObject::~CSyncObject()
{
    if (m_hObject != nullptr) CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD timeout)
{
    const DWORD result = WaitForSingleObject(m_hObject, timeout);
    // An abandoned mutex, whose owner thread ended without releasing it, still passes to the
    // waiter, so it must count as locked and be unlocked later.
    return (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ? TRUE : FALSE;
}

CCriticalSection::CCriticalSection() { InitializeCriticalSection(&m_sect); }

CCriticalSection::~CCriticalSection() { DeleteCriticalSection(&m_sect); }

BOOL CCriticalSection::Lock()
{
    EnterCriticalSection(&m_sect);
    return TRUE;
}

// The timeout is ignored: entering a critical section waits until it is free.
BOOL CCriticalSection::Lock(DWORD) { return Lock(); }

BOOL CCriticalSection::Unlock()
{
    LeaveCriticalSection(&m_sect);
    return TRUE;
}

CMutex::CMutex(BOOL initiallyOwn, LPCSTR name, LPSECURITY_ATTRIBUTES security)
{
    m_hObject = CreateMutexA(security, initiallyOwn, name);
}

BOOL CMutex::Unlock() { return ReleaseMutex(m_hObject); }

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, LPCSTR name, LPSECURITY_ATTRIBUTES security)
{
    // CreateEventA takes manual reset before the initial state, the reverse of this constructor's
    // order.
    m_hObject = CreateEventA(security, manualReset, initiallyOwn, name);
}

BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }

BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }

// Waiting consumed an auto-reset event; there is nothing to give back.
BOOL CEvent::Unlock() { return TRUE; }

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_object(object)
{
    if (initialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD timeout)
{
    // A second Lock while holding returns TRUE without waiting again, so one Unlock is enough.
    if (m_object == nullptr || m_acquired) return m_acquired ? TRUE : FALSE;
    m_acquired = m_object->Lock(timeout) != FALSE;
    return m_acquired ? TRUE : FALSE;
}

BOOL CSingleLock::Unlock()
{
    if (!m_acquired) return TRUE;
    m_acquired = false;
    return m_object->Unlock();
}
