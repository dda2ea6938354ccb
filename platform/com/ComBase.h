// The component model's core: IUnknown, GUID helpers, per-thread
// initialisation and CoCreateInstance over an in-process class registry.
// Classes that are absent on purpose (the taskbar list, the shell's
// auto-complete) are simply not registered, so creating them answers
// REGDB_E_CLASSNOTREG as on a system without them.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/base/Types.h"

#define STDMETHODCALLTYPE
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define PURE = 0

typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
typedef LONG SCODE;

#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0)
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106)
#define E_ACCESSDENIED ((HRESULT)0x80070005)
#define E_HANDLE ((HRESULT)0x80070006)
#define STG_E_INVALIDFUNCTION ((HRESULT)0x80030001)
#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009)
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070)
#define STG_E_SEEKERROR ((HRESULT)0x80030019)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005)
#define DISP_E_OVERFLOW ((HRESULT)0x8002000A)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008)
#define HRESULT_FROM_WIN32(x) \
    ((HRESULT)(x) <= 0 ? ((HRESULT)(x)) : ((HRESULT)(((x)&0x0000FFFF) | (7 << 16) | 0x80000000)))

#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_MULTITHREADED 0x0
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)

inline bool operator==(const GUID& a, const GUID& b)
{
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    for (size_t i = 0; i < sizeof(GUID); ++i) {
        if (x[i] != y[i]) return false;
    }
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline BOOL IsEqualGUID(REFGUID a, REFGUID b) { return a == b ? TRUE : FALSE; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)

struct IUnknown {
    STDMETHOD(QueryInterface)(REFIID iid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;

protected:
    ~IUnknown() = default;  // released through Release, never deleted through the interface
};
typedef IUnknown* LPUNKNOWN;

extern const IID IID_IUnknown;
extern const GUID GUID_NULL;
#define IID_NULL GUID_NULL
#define CLSID_NULL GUID_NULL

// The interface id a COM interface type declares through MARLEVO_INTERFACE_ID.
template <class Interface>
const IID& InterfaceId();
#define MARLEVO_INTERFACE_ID(Interface, iid) \
    template <>                              \
    inline const IID& InterfaceId<Interface>() { return iid; }
#define __uuidof(Interface) InterfaceId<Interface>()
#define IID_PPV_ARGS(pp) __uuidof(std::remove_pointer_t<std::remove_reference_t<decltype(*(pp))>>), reinterpret_cast<void**>(pp)

// Per thread: the first call answers S_OK, later ones S_FALSE (each needs
// its CoUninitialize); asking for the other concurrency model while
// initialised answers RPC_E_CHANGED_MODE.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();
namespace marlevo::com {
// OleInitialize holds on the calling thread (drag and drop and the OLE
// clipboard need it; CoInitialize alone is not enough).
bool IsOleInitialized();
}  // namespace marlevo::com

// Creates an object of a registered class. CO_E_NOTINITIALIZED on a thread
// that did not initialise, REGDB_E_CLASSNOTREG for an unknown class,
// CLASS_E_NOAGGREGATION for an outer object.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object);

// The in-process class registry. The factory makes an object with one
// reference and answers its QueryInterface as usual.
typedef HRESULT (*ComClassFactoryFunction)(REFIID iid, void** object);
void RegisterComClass(REFCLSID clsid, ComClassFactoryFunction factory);
// Removes a class (tests use it to take an optional class away); true when it was there.
bool UnregisterComClass(REFCLSID clsid);

LPVOID CoTaskMemAlloc(SIZE_T bytes);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T bytes);
void CoTaskMemFree(LPVOID block);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case; returns the
// characters written with the terminator (39), 0 when the buffer is short.
int StringFromGUID2(REFGUID guid, LPWSTR text, int maxChars);
// Accepts the braced form, any case. E_INVALIDARG (CO_E_CLASSSTRING) for anything else.
HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid);
#define IIDFromString CLSIDFromString
