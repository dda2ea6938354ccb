/*
 * Builds a PES packet that clears a teletext subtitle page by sending two page headers and no
 * rows. The first header names the page with the erase and subtitle bits set; the second, for page
 * 1FF in serial mode, ends that page. The PES header and timestamp are laid out first, then each
 * page header is protected byte by byte and bit-reversed into its EBU data unit.
 */
#include "processors/TeletextClearPes.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint64_t kPtsModulo = uint64_t(1) << 33;
constexpr size_t kDataIdentifierOffset = 45;
constexpr size_t kFirstUnitOffset = 46;
// A unit is id, length and 44 bytes, 46 in all, so the second starts at 46 + 46 = 92 and ends at
// 138.
constexpr size_t kSecondUnitOffset = 92;
constexpr size_t kHeaderCharacters = 32;
constexpr BYTE kEbuData = 0x10;
constexpr BYTE kUnitSubtitle = 0x03;
constexpr BYTE kUnitNonSubtitle = 0x02;
constexpr BYTE kUnitLength = 0x2C;
constexpr BYTE kFramingCode = 0xE4;  // as EBU data carries it

// Control bits of a page header, as the nibbles of header bytes 3, 5, 6 and 7.
struct CHeaderControl {
    bool erasePage = false;        // C4
    bool subtitle = false;         // C6
    bool suppressHeader = false;   // C7
    bool interrupted = false;      // C9
    bool magazineSerial = false;   // C11
};

constexpr BYTE kHamming84[16] = {0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F,
                                 0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

// One data unit: id, length, line byte, framing code, then the page header
// packet, every byte behind the framing code in PES bit order.
void WriteHeaderUnit(BYTE* out, BYTE unitId, BYTE lineByte, int page, const CHeaderControl& control,
                     const char* text)
{
    // Page 0x888 gives magazine 0, units 8 and tens 8.
    const int magazine = (page >> 8) & 7;  // magazine 8 is sent as 0
    BYTE packet[42];
    packet[0] = TeletextHamming84(magazine);           // packet 0: row bit clear
    packet[1] = TeletextHamming84(0);
    packet[2] = TeletextHamming84(page & 0x0F);        // units
    packet[3] = TeletextHamming84((page >> 4) & 0x0F); // tens
    packet[4] = TeletextHamming84(0);                  // subcode S1
    packet[5] = TeletextHamming84(control.erasePage ? 0x8 : 0);  // S2, C4
    packet[6] = TeletextHamming84(0);                  // S3
    packet[7] = TeletextHamming84(control.subtitle ? 0x8 : 0);   // S4, C5, C6
    // C7 is bit 0 and C9 bit 2 of this nibble; both set give 5.
    packet[8] = TeletextHamming84((control.suppressHeader ? 0x1 : 0) | (control.interrupted ? 0x4 : 0));
    packet[9] = TeletextHamming84(control.magazineSerial ? 0x1 : 0);
    for (size_t i = 0; i < kHeaderCharacters; ++i)
        packet[10 + i] = TeletextOddParity(text[i]);
    out[0] = unitId;
    out[1] = kUnitLength;
    out[2] = lineByte;
    out[3] = kFramingCode;
    // Reversal comes last, since the parity and Hamming codes are formed on the unreversed bytes.
    // With the four bytes above, out needs room for 46.
    for (size_t i = 0; i < sizeof packet; ++i)
        out[4 + i] = ReverseBits(packet[i]);
}

void HeaderText(char (&text)[64], const char* lead, int page, const SYSTEMTIME& time)
{
    std::memset(text, ' ', sizeof text);
    // With a lead of nine characters the text fills the 32 header characters exactly: 9 + 3 + 1 +
    // 10 + 1 + 8. The remainders hold each number to its width, as a wider one would push the
    // clock out of the header.
    std::snprintf(text, sizeof text, "%s%.3X %.2d/%.2d/%.4d %02d:%02d:%02d       ", lead, page & 0xFFF,
                  int(time.wDay) % 100, int(time.wMonth) % 100, int(time.wYear) % 10000, int(time.wHour) % 100,
                  int(time.wMinute) % 100, int(time.wSecond) % 100);
}

}  // namespace

void WritePesPtsField(BYTE* destination, uint64_t pts)
{
    pts %= kPtsModulo;
    // The 33 bits are split into 3, 15 and 15, each group closed by a marker bit. 90000 gives the
    // bytes 21 00 05 BF 21.
    destination[0] = BYTE(0x20 | ((pts >> 29) & 0x0E) | 0x01);
    destination[1] = BYTE(pts >> 22);
    destination[2] = BYTE(((pts >> 14) & 0xFE) | 0x01);
    destination[3] = BYTE(pts >> 7);
    destination[4] = BYTE(((pts << 1) & 0xFE) | 0x01);
}

uint64_t ReadPesPtsField(const BYTE* field)
{
    // The masks and the last shift drop the prefix and marker bits without checking them.
    return (uint64_t(field[0] & 0x0E) << 29) | (uint64_t(field[1]) << 22) | (uint64_t(field[2] & 0xFE) << 14) |
           (uint64_t(field[3]) << 7) | (uint64_t(field[4]) >> 1);
}

BYTE TeletextHamming84(int nibble)
{
    return kHamming84[nibble & 0x0F];
}

BYTE TeletextOddParity(int character)
{
    const int c = character & 0x7F;
    // 0x41 has two set bits and becomes 0xC1; 0x43 has three and stays as it is.
    return BYTE(__builtin_parity(unsigned(c)) ? c : c | 0x80);
}

BYTE ReverseBits(BYTE value)
{
    // Swaps nibbles, then pairs, then single bits: 0x27 becomes 0xE4.
    value = BYTE(((value & 0xF0) >> 4) | ((value & 0x0F) << 4));
    value = BYTE(((value & 0xCC) >> 2) | ((value & 0x33) << 2));
    return BYTE(((value & 0xAA) >> 1) | ((value & 0x55) << 1));
}

std::array<BYTE, kTeletextClearPesSize> BuildTeletextClearPes(int page, uint64_t pts, const SYSTEMTIME& time)
{
    std::array<BYTE, kTeletextClearPesSize> pes{};
    // 0x0084 counts the 132 bytes behind it, 138 in all. 0x80 announces a PTS alone, and 0x24
    // gives 36 bytes of header data, which end right before offset 45.
    const BYTE head[] = {0x00, 0x00, 0x01, 0xBD, 0x00, 0x84, 0x8F, 0x80, 0x24};
    std::memcpy(pes.data(), head, sizeof head);
    WritePesPtsField(&pes[9], pts);
    // The five PTS bytes and these 31 stuffing bytes make up the 36.
    std::memset(&pes[14], 0xFF, kDataIdentifierOffset - 14);
    pes[kDataIdentifierOffset] = kEbuData;

    char text[64];
    HeaderText(text, "         ", page, time);
    CHeaderControl subtitleControl;
    subtitleControl.erasePage = subtitleControl.subtitle = true;
    subtitleControl.suppressHeader = subtitleControl.interrupted = true;
    WriteHeaderUnit(&pes[kFirstUnitOffset], kUnitSubtitle, 0xE7, page, subtitleControl, text);

    HeaderText(text, "KAVLON   ", 0x1FF, time);
    CHeaderControl serialControl;
    serialControl.magazineSerial = true;
    WriteHeaderUnit(&pes[kSecondUnitOffset], kUnitNonSubtitle, 0xE8, 0x1FF, serialControl, text);
    return pes;
}
