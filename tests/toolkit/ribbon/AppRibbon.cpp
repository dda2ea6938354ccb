/*
 * Fills a given ribbon bar with a main category, a home category and three buttons on the tab row,
 * and returns pointers to the two categories' objects. The bar is changed in place, and the strip
 * images are loaded from the module's resources.
 */
#include "tests/toolkit/ribbon/AppRibbon.h"

#include "toolkit/ribbon/KTRibbonButton.h"

namespace ribbon_fixture {

AppRibbon BuildAppRibbon(CKTRibbonBar& bar)
{
    AppRibbon ribbon;
    ribbon.mainPanel = bar.AddMainCategory("Marlevo", kMainSmallStrip, kMainLargeStrip);
    // Either pointer may be null if the bar refuses the category; filling is then skipped and the
    // caller finds the null in the result.
    if (ribbon.mainPanel != nullptr) ribbon.mainPanel->Add(new CKTRibbonButton(kExit, "E&xit", 8, 8, FALSE, 1, FALSE));
    ribbon.home = bar.AddCategory("&Home", kHomeSmallStrip, kHomeLargeStrip);
    if (ribbon.home != nullptr) FillHomeCategory(*ribbon.home);

    auto* style = new CKTRibbonButton(0, "Style\ns");
    style->AddSubItem(new CKTRibbonButton(32831, "&Blue Theme"));
    style->AddSubItem(new CKTRibbonButton(32832, "B&lack Theme"));
    auto* help = new CKTRibbonButton(0, "Help\nh");
    help->AddSubItem(new CKTRibbonButton(32877, "&Manual (F1)"));
    help->AddSubItem(new CKTRibbonButton(32879, "&About"));
    CKTToolBarImages panelImages;
    panelImages.SetImageSize(CSize(16, 16));
    panelImages.LoadById(kPanelStrip, AfxGetResourceHandle());
    auto* about = new CKTRibbonButton(kAbout, panelImages.ExtractIcon(0), "\na", TRUE);
    bar.AddToTabRow(style);
    bar.AddToTabRow(help);
    bar.AddToTabRow(about);
    return ribbon;
}

}  // namespace ribbon_fixture
