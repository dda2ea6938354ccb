// Interface maps: how a CCmdTarget-derived class names the COM interfaces
// it implements as nested parts. In the class:
//
//     BEGIN_INTERFACE_PART(Accessible, IAccessible)
//         STDMETHOD(get_accName)(VARIANT child, BSTR* name) override;
//         ...
//     END_INTERFACE_PART(Accessible)
//     DECLARE_INTERFACE_MAP()
//
// and in its source:
//
//     BEGIN_INTERFACE_MAP(CMyObject, CCmdTarget)
//         INTERFACE_PART(CMyObject, IID_IAccessible, Accessible)
//     END_INTERFACE_MAP()
//
// A part's methods reach their object with METHOD_PROLOGUE(CMyObject, Accessible),
// which declares pThis. IMPLEMENT_IUNKNOWN_PARTS gives a part the three
// IUnknown calls forwarded to the object's External* ones.
#pragma once

#include <cstddef>

#include "platform/com/Dispatch.h"

// Builds static tables that pair an interface id with the byte offset of the nested part that
// implements it. Each class's map links to its base's, so a lookup can climb from the most derived
// class. The same offset serves both ways: added to an object it gives the part, and taken off a
// part's address it gives back the object. Parts keep no reference count of their own, because
// their IUnknown calls go to the object around them.
struct AFX_INTERFACEMAP_ENTRY {
    const void* piid;  // null ends the map
    size_t nOffset;    // of the part within the object
};

// The base is reached by calling a function, so its table is set up by the time it is read,
// whichever source file was initialised first.
struct AFX_INTERFACEMAP {
    const AFX_INTERFACEMAP* (*pfnGetBaseMap)();
    // No length is stored, so a walk over the entries relies on the closing null piid.
    const AFX_INTERFACEMAP_ENTRY* pEntry;
};

// The parts are members of classes with virtual functions; their offsets
// are what the compiler lays out (no virtual bases are involved).
#define MARLEVO_PART_OFFSET(theClass, member)                                      \
    ([]() {                                                                        \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") \
        return offsetof(theClass, member);                                         \
        _Pragma("GCC diagnostic pop")                                              \
    }())

// Leaves the class in a private section, so members declared after it need their own access label.
// The static function gives this class's map, for derived maps to link to; the virtual one gives
// the map of the object's real class.
#define DECLARE_INTERFACE_MAP()                              \
protected:                                                   \
    static const AFX_INTERFACEMAP* GetThisInterfaceMap();    \
    const AFX_INTERFACEMAP* GetInterfaceMap() const override; \
                                                             \
private:

// Opens a function and an array that END_INTERFACE_MAP closes. The typedef carries the base's name
// there, since the closing macro takes no argument.
#define BEGIN_INTERFACE_MAP(theClass, baseClass)                                          \
    const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return GetThisInterfaceMap(); } \
    const AFX_INTERFACEMAP* theClass::GetThisInterfaceMap()                               \
    {                                                                                     \
        typedef baseClass TheBaseClass;                                                   \
        static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[] = {
// One part may stand under several ids: CWnd lists Accessible for both IAccessible and IDispatch,
// with the same offset.
#define INTERFACE_PART(theClass, iid, localClass) {&(iid), MARLEVO_PART_OFFSET(theClass, m_x##localClass)},
#define END_INTERFACE_MAP()                                                                    \
    {nullptr, 0}                                                                               \
    }                                                                                          \
    ;                                                                                          \
    static const AFX_INTERFACEMAP interfaceMap = {&TheBaseClass::GetThisInterfaceMap, &_interfaceEntries[0]}; \
    return &interfaceMap;                                                                      \
    }

// Declares the three IUnknown methods without bodies, so each part also needs
// IMPLEMENT_IUNKNOWN_PARTS or definitions of its own.
#define BEGIN_INTERFACE_PART(localClass, baseClass)                     \
    class X##localClass : public baseClass {                            \
    public:                                                             \
        STDMETHOD_(ULONG, AddRef)() override;                           \
        STDMETHOD_(ULONG, Release)() override;                          \
        STDMETHOD(QueryInterface)(REFIID iid, LPVOID* object) override;
// The part is a member held by value: it lives exactly as long as its object and must not be
// deleted by itself.
#define END_INTERFACE_PART(localClass) \
    }                                  \
    m_x##localClass;                   \
    friend class X##localClass;

// With m_xAccessible 200 bytes into the object, a part at address 1200 gives a pThis of 1000. This
// holds only for the part inside a theClass object, not for one created alone.
#define METHOD_PROLOGUE(theClass, localClass)                                                          \
    theClass* pThis = reinterpret_cast<theClass*>(reinterpret_cast<BYTE*>(this) -                     \
                                                  MARLEVO_PART_OFFSET(theClass, m_x##localClass));    \
    (void)pThis;
#define METHOD_PROLOGUE_EX METHOD_PROLOGUE
#define METHOD_PROLOGUE_EX_ METHOD_PROLOGUE

// A client holding only the part's pointer still keeps the whole object alive, as the count is the
// object's. QueryInterface goes there too, so one part can lead to the interfaces of the others.
#define IMPLEMENT_IUNKNOWN_PARTS(theClass, localClass)                                          \
    STDMETHODIMP_(ULONG) theClass::X##localClass::AddRef()                                     \
    {                                                                                          \
        METHOD_PROLOGUE(theClass, localClass)                                                  \
        return pThis->ExternalAddRef();                                                        \
    }                                                                                          \
    STDMETHODIMP_(ULONG) theClass::X##localClass::Release()                                    \
    {                                                                                          \
        METHOD_PROLOGUE(theClass, localClass)                                                  \
        return pThis->ExternalRelease();                                                       \
    }                                                                                          \
    STDMETHODIMP theClass::X##localClass::QueryInterface(REFIID iid, LPVOID* object)           \
    {                                                                                          \
        METHOD_PROLOGUE(theClass, localClass)                                                  \
        return HRESULT(pThis->ExternalQueryInterface(&iid, object));                           \
    }
