// Every test program on the toolkit's window library starts the library as
// the program's start-up does, before its first test.
#include <gtest/gtest.h>

#include "platform/registry/RegistryStore.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

// What the toolkit keeps for the whole process goes back to its start after
// each test. The global data is made for the desktop of its first use: a
// test on a desktop of its own (another DPI, an X display) leaves it made for
// a screen that is gone, and the next test makes it afresh for its own. The
// menu options, the commands' usage counts and the basic commands are the
// user's and the application's, which a test of menus sets as it needs: a
// basic command left behind makes the next test's popups hide the commands
// that are not. The registry holds what windows remember of their last
// showing (a dialog's size), which the next test's window would take. The
// look is made afresh, of the class the program started with: a look keeps
// what it drew for the DPI and the settings of the test that made it.
class FreshToolkitState : public ::testing::EmptyTestEventListener {
public:
    explicit FreshToolkitState(CRuntimeClass* startLook) : m_startLook(startLook) {}
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (CKTVisualManager::GetStoredClass() != m_startLook) CKTVisualManager::SetDefaultManager(m_startLook);
        CKTVisualManager::DestroyCurrent();
        KTRebuildGlobalDataForTest();
        KTMenuOptions::Reset();
        CKTToolBar::UsageCounter().Reset();
        KTToolBarClass::BasicCommands().RemoveAll();
        CRegistryStore::Instance().Reset();
    }

private:
    CRuntimeClass* const m_startLook;
};

class StartToolkitWindows : public ::testing::Environment {
public:
    void SetUp() override
    {
        KTStartToolkitWindows();
        ::testing::UnitTest::GetInstance()->listeners().Append(
            new FreshToolkitState(CKTVisualManager::GetStoredClass()));
    }
};

[[maybe_unused]] ::testing::Environment* const g_startToolkitWindows =
    ::testing::AddGlobalTestEnvironment(new StartToolkitWindows);

}  // namespace
