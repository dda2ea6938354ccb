// Ribbon customisation texts applied to a ribbon: every text the data
// accepts is applied to a windowless bar shaped like the application's
// (two tabs, a context tab, groups with commands); what the bar then holds
// is saved, loaded and saved again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/testkit/MessageSpy.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

namespace {

// Category keys 1 to 3, group keys 1 to 6, commands 100 to 111.
void BuildRibbon(CKTRibbonBar& bar)
{
    const struct {
        const char* name;
        UINT context;
        const char* groups;
    } categories[] = {{"&Home", 0, "ABC"}, {"&View", 0, "DE"}, {"&Tools", 7, "F"}};
    UINT command = 100;
    for (const auto& made : categories) {
        CKTRibbonCategory* category = made.context == 0
                                          ? bar.AddCategory(made.name, 0, 0)
                                          : bar.AddContextCategory(made.name, "Input", made.context, 1, 0, 0);
        for (const char* group = made.groups; *group != '\0'; ++group) {
            CKTRibbonPanel* panel = category->AddPanel(std::string(1, *group).c_str(), nullptr);
            for (int i = 0; i < 2; ++i, ++command) panel->Add(new CKTRibbonButton(command, "Command"));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A screen for the bar's measuring, kept for the whole run.
    static marlevo::testkit::HeadlessDesktop desktop(640, 480);
    KTStartToolkitWindows();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(std::string_view(reinterpret_cast<const char*>(data), size));
    CKTRibbonBar bar;
    BuildRibbon(bar);
    bar.EnableCustomizationPersistence(TRUE);
    CKTRibbonCustomizationData loaded;
    if (!loaded.LoadFromXML(text, &bar)) return 0;
    bar.ApplyCustomization(loaded);
    CString saved;
    if (!bar.GetCustomizationData()->SaveToXML(saved)) std::abort();  // the header is always written
    CKTRibbonCustomizationData second;
    CString again;
    if (!second.LoadFromXML(saved, &bar) || !second.SaveToXML(again) || again != saved) {
        std::fprintf(stderr, "saved:\n%s\nloaded and saved again:\n%s\n", saved.GetString(), again.GetString());
        std::abort();
    }
    // Applying what was saved changes nothing more.
    bar.ApplyCustomization(second);
    CString third;
    if (!bar.GetCustomizationData()->SaveToXML(third) || third != saved) std::abort();
    return 0;
}
