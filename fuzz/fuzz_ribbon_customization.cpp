// Ribbon customisation texts through the customisation data: every text the
// data accepts is saved, loaded and saved again to the same text, and the
// data loaded back holds what the first load held.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(std::string_view(reinterpret_cast<const char*>(data), size));
    CKTRibbonCustomizationData first;
    if (!first.LoadFromXML(text)) return 0;
    CString saved;
    if (!first.SaveToXML(saved)) std::abort();  // the header is always written
    CKTRibbonCustomizationData second;
    CString again;
    if (!second.LoadFromXML(saved) || !second.SaveToXML(again) || again != saved) {
        std::fprintf(stderr, "saved:\n%s\nloaded and saved again:\n%s\n", saved.GetString(), again.GetString());
        std::abort();
    }
    if (second.m_nVersionStamp != first.m_nVersionStamp || second.m_arCustomCategories.size() !=
                                                               first.m_arCustomCategories.size())
        std::abort();
    return 0;
}
