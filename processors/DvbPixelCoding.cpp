#include "processors/DvbPixelCoding.h"

#include <cstddef>

#include "processors/BitWriter.h"

namespace {

constexpr int kMaxRun2Bit = 284;
constexpr int kMaxRun4Bit = 280;
constexpr int kMaxRun8Bit = 127;

// Length of the run of equal pixels starting at `start`, at most `maxRun`.
int RunLength(const BYTE* line, int start, int width, int maxRun)
{
    int n = 1;
    while (start + n < width && n < maxRun && line[start + n] == line[start])
        ++n;
    return n;
}

// Calls `writeRun(value, n)` for each run of the line, left to right.
template <typename WriteRun>
void ForEachRun(const BYTE* line, int width, int maxRun, WriteRun writeRun)
{
    for (int x = 0; x < width;) {
        const int n = RunLength(line, x, width, maxRun);
        writeRun(line[x], n);
        x += n;
    }
}

// A run sent as a switch prefix, the run length less the code's shortest
// run, then the pixel value. The 2-bit and 4-bit codings each have a ladder
// of these codes for ever longer runs.
struct CLengthCode {
    int longestRun;
    DWORD prefix;
    int prefixBits;
    int shortestRun;
    int lengthBits;
};

constexpr CLengthCode k2BitRunCodes[] = {
    {10, 0b001, 3, 3, 3},             // 001 LLL CC: 3 to 10 pixels
    {27, 0b000010, 6, 12, 4},         // 00 0 0 10 LLLL CC: 12 to 27 pixels
    {kMaxRun2Bit, 0b000011, 6, 29, 8},  // 00 0 0 11 LLLLLLLL CC: 29 to 284 pixels
};

constexpr CLengthCode k4BitColourRunCodes[] = {
    {7, 0b000010, 6, 4, 2},             // 0000 1 0 LL CCCC: 4 to 7 pixels
    {24, 0b00001110, 8, 9, 4},          // 0000 1 1 10 LLLL CCCC: 9 to 24 pixels
    {kMaxRun4Bit, 0b00001111, 8, 25, 8},  // 0000 1 1 11 LLLLLLLL CCCC: 25 to 280 pixels
};

// Writes the run with the first code of the ladder that reaches `n`.
template <size_t N>
void WriteLengthCodedRun(CBitWriter& w, const CLengthCode (&ladder)[N], int n, DWORD value, int valueBits)
{
    for (const CLengthCode& code : ladder) {
        if (n <= code.longestRun || &code == &ladder[N - 1]) {
            w.WriteBits(code.prefix, code.prefixBits);
            w.WriteBits(DWORD(n - code.shortestRun), code.lengthBits);
            w.WriteBits(value, valueBits);
            return;
        }
    }
}

void Write2BitRun(CBitWriter& w, BYTE value, int n)
{
    const DWORD c = value & 0x03;
    if (n == 1 || n == 11 || n == 28) {
        if (c != 0)
            w.WriteBits(c, 2);
        else
            w.WriteBits(0b0001, 4);  // 00 0 1: one pixel of 0
        if (--n == 0)
            return;
    }
    if (n == 2 && c != 0) {
        w.WriteBits((c << 2) | c, 4);
    } else if (n == 2) {
        w.WriteBits(0b000001, 6);  // 00 0 0 01: two pixels of 0
    } else {
        WriteLengthCodedRun(w, k2BitRunCodes, n, c, 2);
    }
}

void Write4BitRun(CBitWriter& w, BYTE value, int n)
{
    const DWORD c = value & 0x0F;
    if (n == 1 || n == 8) {
        if (c != 0)
            w.WriteBits(c, 4);
        else
            w.WriteBits(0b00001100, 8);  // 0000 1 1 00: one pixel of 0
        if (--n == 0)
            return;
    }
    if (n == 3 && c != 0) {
        w.WriteBits((c << 8) | (c << 4) | c, 12);
    } else if (n == 2 && c != 0) {
        w.WriteBits((c << 4) | c, 8);
    } else if (n == 2) {
        w.WriteBits(0b00001101, 8);  // 0000 1 1 01: two pixels of 0
    } else if (c == 0 && n <= 9) {
        w.WriteBits(0b00000, 5);
        w.WriteBits(DWORD(n - 2), 3);
    } else {
        WriteLengthCodedRun(w, k4BitColourRunCodes, n, c, 4);
    }
}

void Write8BitRun(CBitWriter& w, BYTE value, int n)
{
    if (value != 0 && n <= 2) {
        for (int i = 0; i < n; ++i)
            w.WriteByte(value);
    } else if (value != 0) {
        w.WriteByte(0x00);
        w.WriteBits(0x80 | DWORD(n), 8);  // switch 1, run length
        w.WriteByte(value);
    } else {
        w.WriteByte(0x00);
        w.WriteBits(DWORD(n), 8);  // switch 0, run length of pixel 0
    }
}

}  // namespace

void Encode2BitPixelLine(CBitWriter& writer, const BYTE* line, int width)
{
    ForEachRun(line, width, kMaxRun2Bit, [&](BYTE value, int n) { Write2BitRun(writer, value, n); });
    writer.WriteBits(0b000000, 6);  // 00 0 0 00: end of string
    writer.AlignToByte();
}

void Encode4BitPixelLine(CBitWriter& writer, const BYTE* line, int width)
{
    ForEachRun(line, width, kMaxRun4Bit, [&](BYTE value, int n) { Write4BitRun(writer, value, n); });
    writer.WriteByte(0x00);  // 0000 0 000: end of string
    writer.AlignToByte();
}

void Encode8BitPixelLine(CBitWriter& writer, const BYTE* line, int width)
{
    ForEachRun(line, width, kMaxRun8Bit, [&](BYTE value, int n) { Write8BitRun(writer, value, n); });
    writer.WriteWord16(0x0000);  // 00000000 0 0000000: end of string
    writer.AlignToByte();
}

void WritePixelDataField(CBitWriter& writer, const CSubtitlePixelView& bitmap, int clutEntries, bool topField)
{
    for (int y = topField ? 0 : 1; y < bitmap.height; y += 2) {
        const BYTE* line = bitmap.pixels + size_t(y) * size_t(bitmap.stride);
        if (clutEntries == 4) {
            writer.WriteByte(kDataType2BitCodes);
            Encode2BitPixelLine(writer, line, bitmap.width);
        } else if (clutEntries == 16) {
            writer.WriteByte(kDataType4BitCodes);
            Encode4BitPixelLine(writer, line, bitmap.width);
        } else {
            writer.WriteByte(kDataType8BitCodes);
            Encode8BitPixelLine(writer, line, bitmap.width);
        }
        writer.WriteByte(kEndOfObjectLine);
    }
}
