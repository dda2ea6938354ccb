#include "toolkit/themes/KTLookWindowKinds.h"

#include <cstring>

#include "platform/afxwin/CWnd.h"

bool KTIsWindowOfClass(const CWnd* window, const char* className)
{
    if (window == nullptr || className == nullptr) return false;
    for (const CRuntimeClass* kind = window->GetRuntimeClass(); kind != nullptr; kind = kind->m_pBaseClass) {
        if (kind->m_lpszClassName != nullptr && std::strcmp(kind->m_lpszClassName, className) == 0) return true;
    }
    return false;
}

CWnd* KTParentOf(CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr ? window->GetParent() : nullptr;
}
