// The class library's synchronisation objects over the kernel's. Critical
// sections and mutexes are recursive: the owning thread may lock again and
// unlocks as often as it locked.
#pragma once

#include "platform/base/Kernel.h"
#include "platform/mfc/Object.h"

class CSyncObject : public CObject {
public:
    ~CSyncObject() override;
    // TRUE when the object was acquired within the time-out (milliseconds).
    virtual BOOL Lock(DWORD timeout = INFINITE);
    virtual BOOL Unlock() = 0;
    operator HANDLE() const { return m_hObject; }

    HANDLE m_hObject = nullptr;  // kernel object; null for critical sections

protected:
    CSyncObject() = default;
};

class CCriticalSection : public CSyncObject {
public:
    CCriticalSection();
    ~CCriticalSection() override;
    BOOL Lock();
    // The time-out is not used: a critical section is always waited for.
    BOOL Lock(DWORD timeout) override;
    BOOL Unlock() override;
    operator CRITICAL_SECTION*() { return &m_sect; }

    CRITICAL_SECTION m_sect;
};

class CMutex : public CSyncObject {
public:
    explicit CMutex(BOOL initiallyOwn = FALSE, LPCSTR name = nullptr, LPSECURITY_ATTRIBUTES security = nullptr);
    BOOL Unlock() override;
};

class CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, LPCSTR name = nullptr,
                    LPSECURITY_ATTRIBUTES security = nullptr);
    BOOL SetEvent();
    BOOL ResetEvent();
    BOOL Unlock() override;
};

// Scoped hold of one synchronisation object; unlocks on destruction.
class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD timeout = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_acquired ? TRUE : FALSE; }

private:
    CSyncObject* m_object;
    bool m_acquired = false;
};
