// The application's "&Home" category made from the test strips: the panels
// "Window", "Tools", "Inputs" and "Privilege" with the application's buttons,
// check boxes and separator. Later ribbon tests reuse and extend it.
#pragma once

#include <memory>

#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonCategory.h"

namespace ribbon_fixture {

// The commands of the category's elements.
enum HomeCommand : UINT {
    kInputsPane = 32869,
    kOutputsPane = 32957,
    kLogPane = 32804,
    kPreferences = 32871,
    kAddInput = 32860,
    kDeleteInput = 32861,
    kConfigureInput = 32853,
    kStartProcessor = 32856,
    kStopProcessor = 32857,
    kLogin = 32946,
    kLogout = 32947,
};

// Resource ids of the strips (the test module's copies of the application's ids).
constexpr UINT kHomeSmallStrip = 157, kHomeLargeStrip = 158, kPanelStrip = 154;

// Panel indexes in the category.
enum HomePanel { kWindowPanel = 0, kToolsPanel, kInputsPanel, kPrivilegePanel };

// Makes the category on the bar; the test module must be the resource module.
std::unique_ptr<CKTRibbonCategory> MakeHomeCategory(CKTRibbonBar* bar);
// Adds the panels and elements of "&Home" to a category.
void FillHomeCategory(CKTRibbonCategory& category);

}  // namespace ribbon_fixture
