// PNG files of 32-bit surfaces, through libpng: screenshots, golden images
// and the actual/difference images tests write when a comparison fails.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/gdi/Surface.h"

namespace marlevo::display {

// Writes RGBA; with keepAlpha false the alpha byte is written as opaque (GDI
// leaves alpha 0 where it draws, which would make a screenshot invisible).
bool WritePng(const gdi::Surface& surface, const std::string& path, bool keepAlpha);
// Reads any PNG into a top-down 32-bit surface (B, G, R, A); null on a bad file.
std::shared_ptr<gdi::Surface> ReadPng(const std::string& path);
// The same from a PNG held in memory (an icon image, a resource).
std::shared_ptr<gdi::Surface> ReadPngBytes(const unsigned char* data, size_t size);

}  // namespace marlevo::display
