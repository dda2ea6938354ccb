/*
 * Swaps the MFC resource handle; the member initialiser saves the old one before the constructor
 * body replaces it.
 */
#include "toolkit/core/KTLocalResource.h"

#include "platform/res/Resource.h"
#include "toolkit/core/ToolkitResources.h"

CKTLocalResource::CKTLocalResource() : m_previous(AfxGetResourceHandle())
{
    AfxSetResourceHandle(KTGetResourceModule());
}

CKTLocalResource::~CKTLocalResource() { AfxSetResourceHandle(m_previous); }
