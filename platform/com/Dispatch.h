// Automation's object interface IDispatch with its argument records. The
// platform's objects carry no type libraries: they answer with no type
// information, unknown names and no members (DispatchWithoutTypeInfo).
#pragma once

#include "platform/com/Variant.h"

typedef LONG DISPID;
typedef DISPID MEMBERID;

#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)

#define DISPATCH_METHOD 0x1u
#define DISPATCH_PROPERTYGET 0x2u
#define DISPATCH_PROPERTYPUT 0x4u
#define DISPATCH_PROPERTYPUTREF 0x8u

#define DISP_E_UNKNOWNINTERFACE ((HRESULT)0x80020001)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003)
#define DISP_E_PARAMNOTFOUND ((HRESULT)0x80020004)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006)
#define DISP_E_BADINDEX ((HRESULT)0x8002000B)
#define TYPE_E_ELEMENTNOTFOUND ((HRESULT)0x8002802B)

typedef struct tagDISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
} DISPPARAMS;

typedef struct tagEXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(struct tagEXCEPINFO*);
    SCODE scode;
} EXCEPINFO, *LPEXCEPINFO;

struct ITypeInfo;

struct IDispatch : public IUnknown {
    STDMETHOD(GetTypeInfoCount)(UINT* count) PURE;
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) PURE;
    STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) PURE;
    STDMETHOD(Invoke)(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argumentError) PURE;

protected:
    ~IDispatch() = default;
};
typedef IDispatch* LPDISPATCH;

extern const IID IID_IDispatch;
MARLEVO_INTERFACE_ID(IDispatch, IID_IDispatch)

namespace marlevo::com {
// The answers of an object without a type library: no type information,
// every name unknown (its id DISPID_UNKNOWN), no member to invoke.
HRESULT NoTypeInfoCount(UINT* count);
HRESULT NoTypeInfo(ITypeInfo** info);
HRESULT NoIdsOfNames(LPOLESTR* names, UINT count, DISPID* ids);
}  // namespace marlevo::com

// IDispatch's four calls answered as an object without a type library; for
// any interface set derived from IDispatch.
template <class Interfaces>
class DispatchWithoutTypeInfo : public Interfaces {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) override { return marlevo::com::NoTypeInfoCount(count); }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return marlevo::com::NoTypeInfo(info); }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        return marlevo::com::NoIdsOfNames(names, count, ids);
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

protected:
    DispatchWithoutTypeInfo() = default;
    ~DispatchWithoutTypeInfo() = default;
};

// Drops the stubs that would let another process reach the object; in one
// process there are none, so there is nothing to cut.
HRESULT CoDisconnectObject(LPUNKNOWN object, DWORD reserved);
