#include "toolkit/themes/KTLookInstall.h"

#include "toolkit/core/KTCleanUpHooks.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// The skinned looks' colour styles (2007 and 2010) survive: they are
// freed, then selected again before the stored look class is made again.
// The old look goes first, so the selections only store the styles and the
// new look loads its own once.
void RemakeLookInItsColorStyle()
{
    const int style2007 = CKTVisualManager2007::GetColorStyle();
    const CKTVisualManager2010::Office2010Style style2010 = CKTVisualManager2010::GetColorStyle();
    CKTVisualManager2007::FreeStyleResources();
    CRuntimeClass* lookClass = CKTVisualManager::GetStoredClass();
    if (lookClass == nullptr) return;
    CKTVisualManager::DestroyCurrent(FALSE);
    CKTVisualManager2007::SelectColorStyle(style2007);
    CKTVisualManager2010::SelectColorStyle(style2010);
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
