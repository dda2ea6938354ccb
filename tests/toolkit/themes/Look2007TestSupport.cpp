#include "Look2007TestSupport.h"

#include "ThemeTestSupport.h"
#include "toolkit/themes/KTVisualManager2007.h"

IMPLEMENT_DYNCREATE(CCountingLook2007, CKTVisualManager2007)

int CCountingLook2007::s_loads = 0;

BOOL CCountingLook2007::ReadStyle(CKTTagManager& manager)
{
    ++s_loads;
    return CKTVisualManager2007::ReadStyle(manager);
}

namespace look2007test {

CKTVisualManager2007* Current()
{
    return dynamic_cast<CKTVisualManager2007*>(CKTVisualManager::CurrentOrNull());
}

CKTVisualManager2007* MakeCurrent(CRuntimeClass* lookClass)
{
    CKTVisualManager::SetDefaultManager(lookClass);
    return dynamic_cast<CKTVisualManager2007*>(CKTVisualManager::Current());
}

void Look2007Test::SetUp()
{
    themetest::UseDistinctColors();
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
    CKTVisualManager2007::FreeStyleResources();
    CCountingLook2007::s_loads = 0;
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_look2007test());
}

void Look2007Test::TearDown()
{
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
    CKTVisualManager2007::FreeStyleResources();
    AfxSetResourceHandle(m_previous);
    themetest::RestoreSystem();
}

void Look2007AppStylesTest::SetUp()
{
    Look2007Test::SetUp();
    UseModule(MarlevoResources_look2007app());
}

CKTVisualManager2007* Look2007AppStylesTest::Load(int style)
{
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager2007::FreeStyleResources();
    CKTVisualManager2007::SelectColorStyle(style);
    return MakeCurrent(RUNTIME_CLASS(CKTVisualManager2007));
}

void Look2007BlackStyleTest::SetUp()
{
    Look2007AppStylesTest::SetUp();
    look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->CanDrawSkins());
}

}  // namespace look2007test
