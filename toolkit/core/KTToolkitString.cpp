/*
 * Loads through a 256-byte stack buffer, so longer text is cut to 255 characters.
 */
#include "toolkit/core/KTToolkitString.h"

#include "toolkit/core/ToolkitResources.h"

CString KTLoadToolkitString(UINT id)
{
    char buffer[256] = {};
    return ::LoadStringA(KTGetResourceModule(), id, buffer, int(sizeof buffer)) > 0 ? CString(buffer) : CString();
}
