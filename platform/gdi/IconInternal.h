// What the icon code shares with DrawState and image lists.
#pragma once

#include <memory>

#include "platform/gdi/Surface.h"

namespace marlevo::gdi {

bool IconSize(HICON icon, SIZE& size);
// A shared icon (LoadIcon, LoadCursor, LR_SHARED) outlives DestroyIcon, which
// then answers TRUE and leaves it alone.
void MarkIconShared(HICON icon);
// A premultiplied copy of a 32-bit image with straight alpha; null when no
// pixel has any alpha (the image is then drawn as an opaque one with a mask).
std::shared_ptr<Surface> PremultipliedCopy(const Surface& color);

}  // namespace marlevo::gdi
