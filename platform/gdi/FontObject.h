// The object behind an HFONT: the LOGFONT as given (face name in UTF-8).
// Realising it against a DC's size and DPI is the text engine's job.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/ObjectTable.h"

namespace marlevo::gdi {

class FontObject : public GdiObject {
public:
    FontObject() : GdiObject(OBJ_FONT) {}
    LOGFONTA logfont{};
};

}  // namespace marlevo::gdi
