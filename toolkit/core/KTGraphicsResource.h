// Device-independent description of something a graphics back end turns
// into a native object (brush, stroke style, text format, image, geometry).
// The caller owns the resource; the manager that first draws with it makes
// the native object lazily and links it here.
//
// States: unlinked (no manager), linked (native object, manager stored,
// registered unless unmanaged) and released (no native object, manager
// remembered). A manager that goes away makes every resource that still
// remembers it forget it, so no resource ever calls into a dead manager.
// Thread contract: user-interface thread only, like the managers.
#pragma once

#include <afx.h>

class CKTGraphicsManager;

class CKTGraphicsResource : public CObject {
    DECLARE_DYNAMIC(CKTGraphicsResource)

public:
    CKTGraphicsResource() = default;
    ~CKTGraphicsResource() override;

    virtual BOOL IsEmpty() const { return m_nativeObject == nullptr; }
    // Releases the native objects through the manager's destroy operation
    // for this kind; unregister also takes the resource out of the registry.
    virtual void Destroy(BOOL unregister) = 0;
    // Releases the native objects but keeps remembering the manager.
    virtual void ReleaseBackEnd();
    // The description in the stored format of its kind; kinds without one
    // (images, geometries) store nothing.
    virtual void SerializeFromArchive(CArchive&) {}

    // Called by back ends once they made (or, with no manager, released)
    // the native objects. An off-screen manager registers with its parent.
    void AttachToManager(CKTGraphicsManager* manager, LPVOID native, LPVOID native2 = nullptr,
                         LPVOID native3 = nullptr);

    CKTGraphicsManager* GetManager() const { return m_manager; }
    LPVOID GetNativeObject() const { return m_nativeObject; }
    LPVOID GetSecondNativeObject() const { return m_nativeObject2; }
    LPVOID GetThirdNativeObject() const { return m_nativeObject3; }
    BOOL IsUnmanaged() const { return m_unmanaged; }
    void SetUnmanaged(BOOL unmanaged) { m_unmanaged = unmanaged; }

protected:
    // The first half of every kind's Destroy: the manager whose destroy
    // operation must run next (null when none), the resource already taken
    // out of its registry when unregister is set.
    CKTGraphicsManager* ManagerToDestroyWith(BOOL unregister);
    // Changes the remembered manager, keeping the managers' bookkeeping of
    // who remembers them true.
    void SetManager(CKTGraphicsManager* manager);

private:
    friend class CKTGraphicsManager;
    // Called by a manager being destroyed: the native objects died with it.
    void ForgetManager();

    LPVOID m_nativeObject = nullptr;
    CKTGraphicsManager* m_manager = nullptr;
    LPVOID m_nativeObject2 = nullptr;
    LPVOID m_nativeObject3 = nullptr;
    BOOL m_unmanaged = FALSE;
};
