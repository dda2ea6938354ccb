// Arbitrary text read as the inside of a skinned-look style description:
// the look must neither crash nor hang, whatever the tags hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CKTVisualManager2007* look = new CKTVisualManager2007(TRUE);
    const std::string text(reinterpret_cast<const char*>(data), size);
    look->ResetStyleData();
    CKTTagManager manager(text.c_str());
    look->ReadStyle(manager);
    return 0;
}
