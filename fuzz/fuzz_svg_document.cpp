// Hands arbitrary text to the SVG engine as a whole document: it is read,
// drawn on a recording back end and exported at a small size. Reading,
// drawing and export never crash and end in bounded time, whatever the
// nesting, "use" chains, gradient references or style sheets say.
#include <cstddef>
#include <cstdint>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/KTSVGImage.h"

namespace {

constexpr std::size_t kMaxText = 1 << 16;
constexpr int kExportSide = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > kMaxText) return 0;
    CKTSVGImage image;
    if (!image.LoadFromBuffer(reinterpret_cast<const char*>(data), static_cast<UINT>(size))) return 0;
    HBITMAP bitmap = image.ExportToBitmap(CSize(kExportSide, kExportSide), CKTSVGImage::kAlphaBackground, TRUE, TRUE);
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    image.InvertColors();
    image.ToggleMirror();
    bitmap = image.ExportToBitmapScaled(0.5, RGB(255, 255, 255), 0, FALSE);
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    return 0;
}
