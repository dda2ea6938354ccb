// Arbitrary text read as the inside of a skinned-look style description, by
// the 2007 look and by the flat ribbon look of 2010 (its own VERSION and
// RIBBON readers): neither may crash nor hang, whatever the tags hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManager2010.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CKTVisualManager2007* look = new CKTVisualManager2007(TRUE);
    static CKTVisualManager2010* flat = new CKTVisualManager2010(TRUE);
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (CKTVisualManager2007* reader : {look, static_cast<CKTVisualManager2007*>(flat)}) {
        reader->ResetStyleData();
        CKTTagManager manager(text.c_str());
        reader->ReadStyle(manager);
    }
    return 0;
}
