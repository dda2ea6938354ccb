/*
 * Brings the skinned look into a known state for a test and clears it away afterwards. The look,
 * its default class, the loaded style data and the resource module are all process-wide, so set-up
 * and tear-down both drop the look first, then the style data. The module and the colour style
 * must be chosen before MakeCurrent, because a look reads its style when it is made.
 */
#include "Look2007TestSupport.h"

#include <algorithm>

#include "ThemeTestSupport.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2007.h"

IMPLEMENT_DYNCREATE(CCountingLook2007, CKTVisualManager2007)

int CCountingLook2007::s_loads = 0;

BOOL CCountingLook2007::ReadStyle(CKTTagManager& manager)
{
    ++s_loads;
    return CKTVisualManager2007::ReadStyle(manager);
}

namespace look2007test {

std::vector<std::pair<std::string, int>> NumberLists(const std::string& text)
{
    std::vector<std::pair<std::string, int>> lists;
    // "<A>1, 2, 3</A>" gives ("A", 3). The search resumes just behind the last "<", so an element
    // holding other elements fails the character test below, yet its inner ones are still found.
    for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        const size_t close = text.find('>', open);
        if (close == std::string::npos || text[open + 1] == '/') continue;
        const std::string name = text.substr(open + 1, close - open - 1);
        const size_t end = text.find("</" + name + ">", close);
        if (end == std::string::npos) continue;
        const std::string value = text.substr(close + 1, end - close - 1);
        if (value.empty() || value.find_first_not_of("0123456789, ") != std::string::npos) continue;
        lists.emplace_back(name, static_cast<int>(std::count(value.begin(), value.end(), ',')) + 1);
    }
    return lists;
}

CKTVisualManager2007* Current()
{
    return dynamic_cast<CKTVisualManager2007*>(CKTVisualManager::CurrentOrNull());
}

CKTVisualManager2007* MakeCurrent(CRuntimeClass* lookClass)
{
    // The cast gives null when the look that became current is of another kind.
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
    // Without this the style data loaded for the previous colour style would still be there for
    // the new look.
    CKTVisualManager2007::FreeStyleResources();
    CKTVisualManager2007::SelectColorStyle(style);
    return MakeCurrent(RUNTIME_CLASS(CKTVisualManager2007));
}

void Look2007BlackStyleTest::SetUp()
{
    Look2007AppStylesTest::SetUp();
    look = Load(CKTVisualManager2007::ColorStyleBlack);
    // A fatal failure in SetUp keeps the test body from running, so tests may use look unchecked.
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->CanDrawSkins());
}

void ForBothDpiAwarenesses(const std::function<void(bool perMonitor)>& body)
{
    for (const bool perMonitor : {false, true}) {
        SCOPED_TRACE(perMonitor ? "per-monitor aware" : "system aware");
        marlevo::testkit::HeadlessDesktop desktop(320, 240, 144);
        if (perMonitor) EXPECT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        KTRebuildGlobalDataForTest();
        body(perMonitor);
        // Put back while the desktop still exists; the first pass relies on starting out system
        // aware.
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    }
    // Runs after the last 144-DPI desktop is gone, so the data no longer describes it.
    KTRebuildGlobalDataForTest();
}

}  // namespace look2007test
