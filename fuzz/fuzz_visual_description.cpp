// Visual container descriptions: any input is read and the result written
// and read again, without a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/visual/description/KTVisualInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(std::string_view(reinterpret_cast<const char*>(data), size));
    CKTTagManager::s_format = size % 2;
    CKTVisualInfo first;
    if (!first.ReadFromXml(text))
        return 0;
    CString written;
    first.WriteToXml(written);
    CKTVisualInfo second;
    second.ReadFromXml(written);
    return 0;
}
