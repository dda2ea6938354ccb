// The toolbar buttons that keep pickers and font lists, read from arbitrary
// archive bytes as a saved toolbar hands them over: the font combo, the
// calendar button and the colour button. A damaged archive must end in the
// archive exception with nothing leaked; a palette count no palette can
// hold is refused before anything is allocated for it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/toolbars/KTCalendarMenuButton.h"
#include "toolkit/toolbars/KTColorMenuButton.h"
#include "toolkit/toolbars/KTToolbarFontCombo.h"

namespace {

template <class Button>
void Load(const uint8_t* data, size_t size)
{
    CMemFile file;
    file.Write(data, static_cast<UINT>(size));
    file.SeekToBegin();
    auto button = std::make_unique<Button>();
    try {
        CArchive archive(&file, CArchive::load);
        button->SerializeButton(archive);
    } catch (CException* error) {
        error->Delete();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The first byte picks the button; the rest is its archive.
    switch (data[0] % 3) {
    case 0: Load<CKTToolbarFontCombo>(data + 1, size - 1); break;
    case 1: Load<CKTCalendarMenuButton>(data + 1, size - 1); break;
    default: Load<CKTColorMenuButton>(data + 1, size - 1); break;
    }
    return 0;
}
