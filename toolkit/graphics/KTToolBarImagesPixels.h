// Pixel helpers the image store's units share (not part of its interface).
#pragma once

#include <functional>

#include <windows.h>

#include "platform/afxgdi/Geometry.h"
#include "toolkit/graphics/KTBitmapBits.h"

namespace KTImagePixels {

// The bitmap's width and height; false when it has none or cannot be read.
bool SizeOf(HBITMAP bitmap, CSize& size);

// Runs edit(pixel) on every visible (alpha above 0) pixel of a 32-bit
// bitmap; FALSE when its bits cannot be reached.
BOOL ForEachVisiblePixel(HBITMAP bitmap, const std::function<void(BYTE* pixel)>& edit);
// Hue, saturation and lightness of the colour a premultiplied pixel stands for.
void PremultipliedToHls(const BYTE* pixel, double& hue, double& saturation, double& lightness);

}  // namespace KTImagePixels
