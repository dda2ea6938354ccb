// The size of an icon's image, for the drawing helpers that size by it.
#pragma once

#include "platform/base/Types.h"

namespace marlevo::gdi {

bool IconSize(HICON icon, SIZE& size);

}  // namespace marlevo::gdi
