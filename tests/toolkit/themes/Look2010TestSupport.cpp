/*
 * Extends the 2007 look's test set-up to the flat ribbon look, which keeps style data of its own.
 * MakeCurrent2010 clears that data and stores the style before it makes the look, since the style
 * is read at that moment.
 */
#include "Look2010TestSupport.h"

#include "platform/mfc/COleVariant.h"

IMPLEMENT_DYNCREATE(CCountingLook2010, CKTVisualManager2010)
IMPLEMENT_DYNCREATE(CFailingLook2010, CKTVisualManager2010)

int CCountingLook2010::s_loads = 0;

BOOL CCountingLook2010::ReadStyle(CKTTagManager& manager)
{
    ++s_loads;
    return CKTVisualManager2010::ReadStyle(manager);
}

BOOL CFailingLook2010::ReadGlobalsSection(const CString&)
{
    AfxThrowOleException(E_FAIL);
}

namespace look2010test {

CKTVisualManager2010* Current2010()
{
    return dynamic_cast<CKTVisualManager2010*>(CKTVisualManager::Current());
}

CKTVisualManager2010* MakeCurrent2010(CKTVisualManager2010::Office2010Style style, CRuntimeClass* lookClass)
{
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager2010::FreeStyleResources();
    CKTVisualManager2010::SelectColorStyle(style);
    CKTVisualManager::SetDefaultManager(lookClass);
    return dynamic_cast<CKTVisualManager2010*>(CKTVisualManager::Current());
}

void Look2010Test::SetUp()
{
    // The base goes first, because it selects its own test module, which UseModule then replaces.
    Look2007Test::SetUp();
    CKTVisualManager2010::FreeStyleResources();
    CCountingLook2010::s_loads = 0;
    UseModule(MarlevoResources_look2010test());
}

void Look2010Test::TearDown()
{
    Look2007Test::TearDown();
    // Freed after the base has destroyed the look that may still use it.
    CKTVisualManager2010::FreeStyleResources();
}

}  // namespace look2010test
