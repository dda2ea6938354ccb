// Decodes arbitrary bytes as a PNG image, as the toolkit's image lists do
// with every PNG resource and file, and encodes what was decoded again.
#include <cstddef>
#include <cstdint>

#include "toolkit/graphics/KTPngImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CKTPngImage image;
    if (!image.LoadFromMemory(data, UINT(size))) return 0;
    BYTE* encoded = nullptr;
    const UINT encodedSize = CKTPngImage::EncodePng(static_cast<CBitmap*>(&image), encoded);
    if (encodedSize != 0) {
        CKTPngImage again;
        again.LoadFromMemory(encoded, encodedSize);
    }
    delete[] encoded;
    return 0;
}
