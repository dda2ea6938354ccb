// The class library's root object and its run-time class information:
// names, base-class chains and dynamic creation, looked up by name when an
// archive names the class it stored.
#pragma once

#include "platform/base/Types.h"

class CObject;
class CArchive;

// Set in a class's schema when its Serialize reads older schemas itself
// (through CArchive::GetObjectSchema) instead of refusing them.
#define VERSIONABLE_SCHEMA 0x80000000u

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                     // 0xFFFF for classes that are not serialisable
    CObject* (*m_pfnCreateObject)();    // null for classes without dynamic creation
    CRuntimeClass* m_pBaseClass;        // null for CObject

    // A new default-constructed object, or null when the class has no
    // dynamic creation or construction fails.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // Classes declared with IMPLEMENT_DYNAMIC/DYNCREATE/SERIAL; null when unknown.
    static CRuntimeClass* FromName(LPCSTR className);
    static void Register(CRuntimeClass* runtimeClass);

    // The class record of an archive: schema WORD, name length WORD, name.
    void Store(CArchive& archive) const;
    // Reads a class record; null when the name is too long, cut short or not
    // registered. The stored schema goes to *schema.
    static CRuntimeClass* Load(CArchive& archive, UINT* schema);
};

// Reads an object of (a class derived from) requested; IMPLEMENT_SERIAL's
// extraction operator uses it so that it needs no archive declaration.
CObject* AfxReadObjectFromArchive(CArchive& archive, const CRuntimeClass* requested);

// Registers a class at start-up; one instance per IMPLEMENT_* use.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* runtimeClass) { CRuntimeClass::Register(runtimeClass); }
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                 \
public:                                             \
    static CRuntimeClass class##class_name;         \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name)    \
    friend CArchive& operator>>(CArchive& archive, class_name*& object);

#define MARLEVO_CONCAT_INNER(a, b) a##b
#define MARLEVO_CONCAT(a, b) MARLEVO_CONCAT_INNER(a, b)

#define MARLEVO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                     \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)),  \
                                                   schema, create, RUNTIME_CLASS(base_class_name)};     \
    static AFX_CLASSINIT MARLEVO_CONCAT(marlevoClassInit_, __COUNTER__)(RUNTIME_CLASS(class_name));     \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    MARLEVO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                          \
    CObject* class_name::CreateObject() { return new class_name; }                \
    MARLEVO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                                  \
    CObject* class_name::CreateObject() { return new class_name; }                                         \
    MARLEVO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)          \
    CArchive& operator>>(CArchive& archive, class_name*& object)                                           \
    {                                                                                                      \
        object = static_cast<class_name*>(AfxReadObjectFromArchive(archive, RUNTIME_CLASS(class_name)));   \
        return archive;                                                                                    \
    }

class CObject {
public:
    static CRuntimeClass classCObject;

    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    BOOL IsSerializable() const;
    // The root stores nothing; classes that archive their state override it.
    virtual void Serialize(CArchive& archive);

protected:
    CObject() = default;
};
