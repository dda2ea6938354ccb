#include "toolkit/themes/KTLookInstall.h"

#include "toolkit/core/KTCleanUpHooks.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// The skinned look's colour style survives: it is freed, then selected
// again before the stored look class is made again. The old look goes
// first, so the selection only stores the style and the new look loads it
// once.
void RemakeLookInItsColorStyle()
{
    const int style = CKTVisualManager2007::GetColorStyle();
    CKTVisualManager2007::FreeStyleResources();
    CRuntimeClass* lookClass = CKTVisualManager::GetStoredClass();
    if (lookClass == nullptr) return;
    CKTVisualManager::DestroyCurrent(FALSE);
    CKTVisualManager2007::SelectColorStyle(style);
    CKTVisualManager::SetDefaultManager(lookClass);
}

// The 2012 studio look that follows the system's accent takes the new one.
BOOL FollowSystemAccent()
{
    auto* look = dynamic_cast<CKTVisualManagerVS2012*>(CKTVisualManager::CurrentOrNull());
    if (look == nullptr || CKTVisualManagerVS2012::m_AccentColorType != -1) return FALSE;
    look->UpdateColors();
    return TRUE;
}

BOOL OnLookColorChange(KTLookColorChange change)
{
    if (change == KTLookColorChange::kSystemAccent) return FollowSystemAccent();
    RemakeLookInItsColorStyle();
    return TRUE;
}

}  // namespace

void KTLooksOnSysColorChange()
{
    globalData.UpdateSysColors();
    RemakeLookInItsColorStyle();
}

void KTInstallLooks()
{
    KTGetCleanUpHooks().freeLook2007StyleResources = &CKTVisualManager2007::FreeStyleResources;
    KTSetLookColorChangeHandler(&OnLookColorChange);
}
