/*
 * Wraps the FreeType calls that open a face, set its size and create an outline stroker; the
 * caller owns what is returned and must release it.
 */
#include "processors/FontFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include "platform/base/Path.h"

namespace {

constexpr float kMinimumOutlineThickness = 0.001f;

}  // namespace

FT_Face OpenFontFace(FT_Library library, const std::string& winPath)
{
    if (!library) {
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, HostPath(winPath.c_str()).c_str(), 0, &face) != 0) {
        return nullptr;
    }
    return face;
}

bool PrepareFontFace(FT_Face face, int pixelSize)
{
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        return false;
    }
    // Width 0 means "same as height"; a pixel size of 0 or less is raised to 1.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize > 0 ? pixelSize : 1));
    return true;
}

FT_Stroker CreateOutlineStroker(FT_Library library, int pixelSize, float thickness)
{
    if (thickness <= kMinimumOutlineThickness || !library) {
        return nullptr;
    }
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) != 0) {
        return nullptr;
    }
    // 64 units make one pixel: size 40 with thickness 0.05 gives 128, a radius of 2 pixels.
    const auto radius = static_cast<FT_Fixed>(static_cast<float>(pixelSize * 64) * thickness);
    FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    return stroker;
}
