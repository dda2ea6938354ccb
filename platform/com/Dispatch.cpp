/*
 * Supplies the answers of an automation object without a type library; once the pointers are
 * checked, the outputs are filled even when a failure is returned.
 */
#include "platform/com/Dispatch.h"

const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace marlevo::com {

HRESULT NoTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_INVALIDARG;
    *count = 0;
    return S_OK;
}

HRESULT NoTypeInfo(ITypeInfo** info)
{
    if (info == nullptr)
        return E_INVALIDARG;
    *info = nullptr;
    // A count of zero leaves no valid index, so no index is needed as a parameter.
    return DISP_E_BADINDEX;
}

HRESULT NoIdsOfNames(LPOLESTR* names, UINT count, DISPID* ids)
{
    if (names == nullptr || ids == nullptr)
        return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

}  // namespace marlevo::com

HRESULT CoDisconnectObject(LPUNKNOWN object, DWORD)
{
    return object == nullptr ? E_INVALIDARG : S_OK;
}
