/*
 * Builds a ribbon category with four panels for tests. MakeHomeCategory creates the category with
 * its two image strips and passes it to FillHomeCategory, which can also fill a category made
 * elsewhere. The panels have to be added in the order of HomePanel, because that enum holds their
 * indexes.
 */
#include "tests/toolkit/ribbon/HomeCategory.h"

#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCheckBox.h"
#include "toolkit/ribbon/KTRibbonPanel.h"

namespace ribbon_fixture {

namespace {

CKTRibbonButton* Button(UINT id, LPCSTR text, int smallIndex)
{
    return new CKTRibbonButton(id, text, smallIndex, -1, FALSE, 1, FALSE);
}

}  // namespace

std::unique_ptr<CKTRibbonCategory> MakeHomeCategory(CKTRibbonBar* bar)
{
    auto category = std::make_unique<CKTRibbonCategory>(bar, "&Home", kHomeSmallStrip, kHomeLargeStrip,
                                                        CSize(16, 16), CSize(32, 32));
    FillHomeCategory(*category);
    return category;
}

void FillHomeCategory(CKTRibbonCategory& category)
{
    // The strip lives only during this call; each icon is extracted from it and handed to its
    // panel.
    CKTToolBarImages panelImages;
    panelImages.SetImageSize(CSize(16, 16));
    panelImages.LoadById(kPanelStrip, AfxGetResourceHandle());

    CKTRibbonPanel* window = category.AddPanel("Window", panelImages.ExtractIcon(2));
    // The part of a text after the line break is the key tip, so this box is labelled "Inputs" and
    // answers to "1".
    window->Add(new CKTRibbonCheckBox(kInputsPane, "Inputs\n1", 0, TRUE, 1, FALSE));
    window->Add(new CKTRibbonCheckBox(kOutputsPane, "Outputs\n1", 0, TRUE, 1, FALSE));
    window->Add(new CKTRibbonCheckBox(kLogPane, "Log View\no", 0, TRUE, 1, FALSE));

    CKTRibbonPanel* tools = category.AddPanel("Tools", nullptr);
    tools->Add(Button(kPreferences, "Preferences", 0));

    CKTRibbonPanel* inputs = category.AddPanel("Inputs", panelImages.ExtractIcon(1));
    inputs->Add(Button(kAddInput, "Add Input", 1));
    inputs->Add(Button(kDeleteInput, "Delete Input", 3));
    inputs->Add(Button(kConfigureInput, "Configure Input", 0));
    inputs->AddSeparator();
    inputs->Add(Button(kStartProcessor, "Start Processor", 7));
    inputs->Add(Button(kStopProcessor, "Stop Processor", 8));

    CKTRibbonPanel* privilege = category.AddPanel("Privilege", panelImages.ExtractIcon(1));
    privilege->Add(Button(kLogin, "Login", 12));
    privilege->Add(Button(kLogout, "Logout", 11));
}

}  // namespace ribbon_fixture
