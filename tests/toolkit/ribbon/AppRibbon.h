// The application's ribbon on a bar, as the main frame builds it: the main
// category "Marlevo" with "E&xit", the "&Home" category of the fixture and
// the three tab-row buttons.
#pragma once

#include <afx.h>

#include "tests/toolkit/ribbon/HomeCategory.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"

namespace ribbon_fixture {

enum AppCommand : UINT {
    kExit = 57665,
    kAbout = 57664,
    kCopy = 57634,
};

// Resource ids of the main category's strips.
constexpr UINT kMainSmallStrip = 155, kMainLargeStrip = 156;

struct AppRibbon {
    CKTRibbonMainPanel* mainPanel = nullptr;
    CKTRibbonCategory* home = nullptr;
};

// Adds what the main frame adds, in its order; the test module must be the resource module.
AppRibbon BuildAppRibbon(CKTRibbonBar& bar);

}  // namespace ribbon_fixture
