#include "toolkit/themes/KTLookInstall.h"

#include "toolkit/core/KTCleanUpHooks.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2007.h"

void KTLooksOnSysColorChange()
{
    globalData.UpdateSysColors();
    const int style = CKTVisualManager2007::GetColorStyle();
    CKTVisualManager2007::FreeStyleResources();
    CRuntimeClass* lookClass = CKTVisualManager::GetStoredClass();
    if (lookClass == nullptr) return;
    CKTVisualManager2007::SelectColorStyle(style);
    CKTVisualManager::SetDefaultManager(lookClass);
}

void KTInstallLooks()
{
    KTGetCleanUpHooks().freeLook2007StyleResources = &CKTVisualManager2007::FreeStyleResources;
}
