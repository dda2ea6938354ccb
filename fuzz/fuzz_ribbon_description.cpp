// Ribbon descriptions and customisation texts: every input that reads is
// written, read and written again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/ribbon/description/KTRibbonCustomizationInfo.h"
#include "toolkit/ribbon/description/KTRibbonInfo.h"
#include "toolkit/ribbon/description/KTTagManager.h"

namespace {

// The input itself is never compared, only the first writing with the second, so a reader may
// accept text that its writer would spell differently.
template <class Description>
void WriteReadWrite(const CString& text)
{
    Description first;
    if (!first.FromTag(text))
        return;
    CString written;
    first.ToTag(written);
    Description second;
    CString again;
    // If the written text is refused, again stays empty, so the comparison below also catches a
    // writer whose non-empty output its own reader rejects.
    if (second.FromTag(written))
        second.ToTag(again);
    if (again != written) {
        std::fprintf(stderr, "written:\n%s\nread and written again:\n%s\n", written.GetString(), again.GetString());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(std::string_view(reinterpret_cast<const char*>(data), size));
    // The format is static state, set from the length on each run so that an input replays alike:
    // 5 bytes give 1, 6 give 0.
    CKTTagManager::s_format = size % 2;
    WriteReadWrite<CKTRibbonInfo>(text);
    WriteReadWrite<CKTRibbonCustomizationInfo>(text);
    return 0;
}
