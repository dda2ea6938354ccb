/*
 * Keeps a process-wide list of class records and answers questions about an object's class from
 * them. AFX_CLASSINIT objects add records through Register during static initialisation, and
 * FromName later searches the same list under the same lock. Kind checks need no list: they follow
 * the base-class pointers from the record that the virtual GetRuntimeClass returns.
 */
#include "platform/mfc/Object.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Filled by static initialisers, read later from any thread.
struct ClassRegistry {
    std::mutex lock;
    std::vector<CRuntimeClass*> classes;
};

ClassRegistry& Registry()
{
    // Built on first use, so a static initialiser in another source file can register a class
    // before this file's own statics are set up.
    static ClassRegistry registry;
    return registry;
}

}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static AFX_CLASSINIT marlevoClassInitCObject(&CObject::classCObject);

CObject* CRuntimeClass::CreateObject() const
{
    if (m_pfnCreateObject == nullptr) return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at this record, so a class counts as derived from itself; a null base
    // matches nothing.
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
        if (c == base) return true;
    }
    return false;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className)
{
    if (className == nullptr) return nullptr;
    ClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // With duplicate names, the one registered first is returned.
    for (CRuntimeClass* c : registry.classes) {
        if (std::strcmp(c->m_lpszClassName, className) == 0) return c;
    }
    return nullptr;
}

void CRuntimeClass::Register(CRuntimeClass* runtimeClass)
{
    ClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.classes.push_back(runtimeClass);
}

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass) ? TRUE : FALSE;
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF ? TRUE : FALSE; }

void CObject::Serialize(CArchive&) {}
