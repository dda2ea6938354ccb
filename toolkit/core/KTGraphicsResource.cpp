/*
 * Links a resource to the manager that holds its native objects. AttachToManager stores the native
 * pointers and registers the resource, SetManager moves the rememberer entry from the old manager
 * to the new one, and ForgetManager clears the link without calling back into the manager.
 * Releasing the native objects is left to each kind's Destroy.
 */
#include "toolkit/core/KTGraphicsResource.h"

#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNAMIC(CKTGraphicsResource, CObject)

CKTGraphicsResource::~CKTGraphicsResource()
{
    // The manager must not walk into a deleted resource.
    if (m_manager != nullptr) {
        m_manager->UnregisterResource(this);
        m_manager->RemoveRememberer(this);
    }
}

CKTGraphicsManager* CKTGraphicsResource::ManagerToDestroyWith(BOOL unregister)
{
    if (m_manager != nullptr && unregister) m_manager->UnregisterResource(this);
    return m_manager;
}

void CKTGraphicsResource::ReleaseBackEnd()
{
    // Saved first because Destroy may end in AttachToManager with a null manager, which clears
    // m_manager. SetManager then restores it, or does nothing if it is unchanged.
    CKTGraphicsManager* const manager = m_manager;
    if (manager == nullptr) return;
    Destroy(FALSE);
    SetManager(manager);
}

void CKTGraphicsResource::AttachToManager(CKTGraphicsManager* manager, LPVOID native, LPVOID native2,
                                          LPVOID native3)
{
    if (manager != nullptr && manager->GetParentManager() != nullptr) manager = manager->GetParentManager();
    if (m_manager != nullptr && m_manager != manager) m_manager->UnregisterResource(this);
    m_nativeObject = native;
    m_nativeObject2 = native2;
    m_nativeObject3 = native3;
    SetManager(manager);
    if (manager != nullptr && !m_unmanaged) manager->RegisterResource(this);
}

void CKTGraphicsResource::SetManager(CKTGraphicsManager* manager)
{
    if (manager == m_manager) return;
    if (m_manager != nullptr) {
        m_manager->UnregisterResource(this);
        m_manager->RemoveRememberer(this);
    }
    m_manager = manager;
    if (m_manager != nullptr) m_manager->AddRememberer(this);
}

void CKTGraphicsResource::ForgetManager()
{
    m_manager = nullptr;
    m_nativeObject = nullptr;
    m_nativeObject2 = nullptr;
    m_nativeObject3 = nullptr;
}
