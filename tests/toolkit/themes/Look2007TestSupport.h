// Shared set-up of the skinned look's tests: its two test modules, the
// look made current from a module, and a look that counts its loads.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/res/Resource.h"
#include "toolkit/themes/KTVisualManager2007.h"

HINSTANCE MarlevoResources_look2007test();
HINSTANCE MarlevoResources_look2007bad();
HINSTANCE MarlevoResources_look2007app();

// Counts the descriptions it reads (each call of ReadStyle).
class CCountingLook2007 : public CKTVisualManager2007 {
    DECLARE_DYNCREATE(CCountingLook2007)

public:
    BOOL ReadStyle(CKTTagManager& manager) override;
    static int s_loads;
};

namespace look2007test {

// Runs the body twice on a 144-DPI desktop with the global data rebuilt for
// it: in a process aware of the system DPI, then in one aware of each
// monitor's (whose skins stay unscaled). The system awareness and its global
// data come back afterwards.
void ForBothDpiAwarenesses(const std::function<void(bool perMonitor)>& body);

// The numbers of every element whose value is a list of numbers, by name
// (how many numbers each list has): colours have three, rectangles four.
std::vector<std::pair<std::string, int>> NumberLists(const std::string& text);

// The skinned look as the current look (through the look class), its
// style taken from the given module; null when it did not become current.
CKTVisualManager2007* MakeCurrent(CRuntimeClass* lookClass = RUNTIME_CLASS(CCountingLook2007));
CKTVisualManager2007* Current();

// Distinct system colours, no look, no style state, the test module as
// the current resource module; everything given back afterwards.
class Look2007Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void UseModule(HINSTANCE module) { AfxSetResourceHandle(module); }

private:
    HINSTANCE m_previous = nullptr;
};

// The same over the program's own generated styles: Load makes the skinned
// look current in one of its four colour styles.
class Look2007AppStylesTest : public Look2007Test {
protected:
    void SetUp() override;
    CKTVisualManager2007* Load(int style);
};

// The skinned look current in the program's black style, drawing its skins.
class Look2007BlackStyleTest : public Look2007AppStylesTest {
protected:
    void SetUp() override;
    CKTVisualManager2007* look = nullptr;
};

}  // namespace look2007test
