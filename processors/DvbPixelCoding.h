// Run-length pixel coding of DVB subtitle objects (2, 4 and 8 bits per pixel).
#pragma once

#include <cstddef>

#include "platform/base/Types.h"

class CBitWriter;

// Read-only window on a bitmap of CLUT entry numbers.
struct CSubtitlePixelView {
    const BYTE* pixels = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

constexpr BYTE kDataType2BitCodes = 0x10;
constexpr BYTE kDataType4BitCodes = 0x11;
constexpr BYTE kDataType8BitCodes = 0x12;
constexpr BYTE kEndOfObjectLine = 0xF0;

// One line's code string, its end code and the byte alignment behind it.
// Each pixel's low 2, 4 or 8 bits are sent.
void Encode2BitPixelLine(CBitWriter& writer, const BYTE* line, int width);
void Encode4BitPixelLine(CBitWriter& writer, const BYTE* line, int width);
void Encode8BitPixelLine(CBitWriter& writer, const BYTE* line, int width);

// The pixel-data sub-block of one field: lines 0, 2, 4 ... (top) or 1, 3, 5 ...
// (bottom), each as data_type, code string and end_of_object_line_code. The
// coding follows the CLUT's entry count: 4 gives 2-bit, 16 gives 4-bit, any
// other 8-bit codes.
void WritePixelDataField(CBitWriter& writer, const CSubtitlePixelView& bitmap, int clutEntries, bool topField);
