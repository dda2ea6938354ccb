#include "processors/TeletextTables.h"

#include <array>
#include <bit>
#include <string>

namespace {

constexpr std::array<BYTE, 16> kHamming84CodeWords = {
    0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F, 0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

// The 8/4 code has distance 4, so a byte lies within one bit of at most one
// code word; bytes two bits away from every word are uncorrectable.
constexpr std::array<BYTE, 256> MakeHamming84Table()
{
    std::array<BYTE, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = kHammingUncorrectable;
        for (int value = 0; value < 16; ++value) {
            if (std::popcount(static_cast<unsigned>(b ^ kHamming84CodeWords[value])) <= 1) {
                table[b] = static_cast<BYTE>(value);
            }
        }
    }
    return table;
}

constexpr std::array<BYTE, 256> MakeOddParityTable()
{
    std::array<BYTE, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = static_cast<BYTE>(std::popcount(static_cast<unsigned>(b)) & 1);
    }
    return table;
}

constexpr std::array<BYTE, 256> MakeReverseTable()
{
    std::array<BYTE, 256> table{};
    for (int b = 0; b < 256; ++b) {
        int r = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (b & (1 << bit)) {
                r |= 0x80 >> bit;
            }
        }
        table[b] = static_cast<BYTE>(r);
    }
    return table;
}

// Characters installed at 0x23 0x24 0x40 0x5B 0x5C 0x5D 0x5E 0x5F 0x60 0x7B 0x7C 0x7D 0x7E.
constexpr const char16_t* kNationalSubsets[kTeletextNationalSubsets] = {
    u"£$@«½»^#-¼¦¾÷",  // 0 English
    u"éïàëêùî#èâôûç",  // 1 French
    u"#¤ÉÄÖÅÜ_éäöåü",  // 2 Swedish, Finnish, Hungarian
    u"#ůčťžýířéáěúš",  // 3 Czech, Slovak
    u"#$§ÄÖÜ^_°äöüß",  // 4 German
    u"ç$¡áéíóú¿üñèà",  // 5 Portuguese, Spanish
    u"£$é°ç»^#ùàòèì",  // 6 Italian
    u"#¤ŢÂŞĂÎıţâşăî",  // 7 Rumanian
    u"#ńąŻŚŁćóężśłź",  // 8 Polish
    u"TğİŞÖÇÜĞışöçü",  // 9 Turkish
    u"#ËČĆŽĐŠëčćžđš",  // 10 Serbian, Croatian, Slovenian
    u"#õŠÄÖŽÜÕšäöžü",  // 11 Estonian
    u"#$ŠėęŽčūšąųžį",  // 12 Lettish, Lithuanian
};

constexpr bool EveryTableRowIsComplete()
{
    for (const char16_t* subset : kNationalSubsets) {
        if (std::char_traits<char16_t>::length(subset) != kTeletextNationalPositions) {
            return false;
        }
    }
    return true;
}
static_assert(EveryTableRowIsComplete(), "a national subset lacks a character");

constexpr std::array<signed char, 128> MakeDesignationMap()
{
    std::array<signed char, 128> map{};
    for (auto& m : map) {
        m = -1;
    }
    for (int code = 0; code <= 7; ++code) {
        map[code] = static_cast<signed char>(code);
    }
    map[0x08] = 8;  map[0x09] = 1;  map[0x0A] = 2;  map[0x0B] = 3;  map[0x0C] = 4;  map[0x0E] = 6;
    map[0x10] = 0;  map[0x11] = 1;  map[0x12] = 2;  map[0x13] = 9;  map[0x14] = 4;  map[0x15] = 5;
    map[0x16] = 6;  map[0x1D] = 10; map[0x1F] = 7;
    map[0x22] = 11; map[0x23] = 3;  map[0x24] = 4;  map[0x26] = 12;
    map[0x33] = 9;
    return map;
}

constexpr auto kDesignationMap = MakeDesignationMap();

constexpr char16_t kG2Latin[96] = {
    0x0020, 0x00A1, 0x00A2, 0x00A3, 0x0024, 0x00A5, 0x0023, 0x00A7,
    0x00A4, 0x2018, 0x201C, 0x00AB, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00D7, 0x00B5, 0x00B6, 0x00B7,
    0x00F7, 0x2019, 0x201D, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x0020, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,
    0x0308, 0x0000, 0x030A, 0x0327, 0x005F, 0x030B, 0x0328, 0x030C,
    0x2015, 0x00B9, 0x00AE, 0x00A9, 0x2122, 0x266A, 0x20AC, 0x2030,
    0x03B1, 0x0000, 0x0000, 0x0000, 0x215B, 0x215C, 0x215D, 0x215E,
    0x03A9, 0x00C6, 0x0110, 0x00AA, 0x0126, 0x0000, 0x0132, 0x013F,
    0x0141, 0x00D8, 0x0152, 0x00BA, 0x00DE, 0x0166, 0x014A, 0x0149,
    0x0138, 0x00E6, 0x0111, 0x00F0, 0x0127, 0x0131, 0x0133, 0x0140,
    0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0x0167, 0x014B, 0x0020,
};

// Per diacritical mode 0x11..0x1F: the base letters that have a precomposed
// form with that mark, and the precomposed letters in the same order.
struct CDiacriticRow {
    const char16_t* bases;
    const char16_t* letters;
};

constexpr CDiacriticRow kDiacriticRows[15] = {
    {u"AEIOUaeiou", u"ÀÈÌÒÙàèìòù"},                                     // 0x11 grave
    {u"ACEILNORSUYZacegilnorsuyz", u"ÁĆÉÍĹŃÓŔŚÚÝŹáćéģíĺńóŕśúýź"},       // 0x12 acute
    {u"ACEGHIJOSUWYaceghijosuwy", u"ÂĈÊĜĤÎĴÔŜÛŴŶâĉêĝĥîĵôŝûŵŷ"},         // 0x13 circumflex
    {u"AINOUainou", u"ÃĨÑÕŨãĩñõũ"},                                     // 0x14 tilde
    {u"AEIOUaeiou", u"ĀĒĪŌŪāēīōū"},                                     // 0x15 macron
    {u"AGUagu", u"ĂĞŬăğŭ"},                                             // 0x16 breve
    {u"CEGIZcegz", u"ĊĖĠİŻċėġż"},                                       // 0x17 dot above
    {u"AEIOUYaeiouy", u"ÄËÏÖÜŸäëïöüÿ"},                                 // 0x18 diaeresis
    {u"", u""},                                                         // 0x19
    {u"AUau", u"ÅŮåů"},                                                 // 0x1A ring above
    {u"CGKLNRSTcklnrst", u"ÇĢĶĻŅŖŞŢçķļņŗşţ"},                           // 0x1B cedilla
    {u"", u""},                                                         // 0x1C
    {u"OUou", u"ŐŰőű"},                                                 // 0x1D double acute
    {u"AEIUaeiu", u"ĄĘĮŲąęįų"},                                         // 0x1E ogonek
    {u"CDELNRSTZcdelnrstz", u"ČĎĚĽŇŘŠŤŽčďěľňřšťž"},                     // 0x1F caron
};

constexpr bool DiacriticRowsAreComplete()
{
    for (const CDiacriticRow& row : kDiacriticRows) {
        if (std::char_traits<char16_t>::length(row.bases) != std::char_traits<char16_t>::length(row.letters)) {
            return false;
        }
    }
    return true;
}
static_assert(DiacriticRowsAreComplete(), "a diacritic row pairs letters unevenly");

}  // namespace

constinit const std::array<BYTE, 256> g_teletextHamming84 = MakeHamming84Table();
constinit const std::array<BYTE, 256> g_teletextOddParity = MakeOddParityTable();
constinit const std::array<BYTE, 256> g_teletextReverseBits = MakeReverseTable();

const BYTE g_teletextNationalCodes[kTeletextNationalPositions] = {
    0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};

const char16_t* TeletextNationalSubset(int subset)
{
    if (subset < 0 || subset >= kTeletextNationalSubsets) {
        return nullptr;
    }
    return kNationalSubsets[subset];
}

int TeletextSubsetForDesignation(int code)
{
    if (code < 0 || code >= static_cast<int>(kDesignationMap.size())) {
        return -1;
    }
    return kDesignationMap[code];
}

char16_t TeletextG2Character(int code)
{
    if (code < 0x20 || code > 0x7F) {
        return 0;
    }
    return kG2Latin[code - 0x20];
}

char16_t TeletextDiacriticLetter(int mode, int letter)
{
    if (mode < 0x11 || mode > 0x1F) {
        return 0;
    }
    const CDiacriticRow& row = kDiacriticRows[mode - 0x11];
    for (int i = 0; row.bases[i] != 0; ++i) {
        if (row.bases[i] == letter) {
            return row.letters[i];
        }
    }
    return 0;
}

int32_t UnHam2418(uint32_t triplet)
{
    // Syndrome: each set bit i of 0..22 contributes i + 33 (position i + 1
    // plus the overall parity in bit 5), bit 23 only to the parity. A good
    // triplet (odd parity) gives 0x3F, a single error the bit to correct.
    BYTE test = 0;
    for (int i = 0; i < 23; ++i) {
        if (triplet & (1u << i)) {
            test ^= static_cast<BYTE>(i + 33);
        }
    }
    if (triplet & (1u << 23)) {
        test ^= 32;
    }
    if ((test & 0x1F) != 0x1F) {
        if (test & 0x20) {
            return -1;
        }
        triplet ^= 1u << (30 - test);
    }
    return static_cast<int32_t>(((triplet >> 2) & 0x01) | ((triplet >> 3) & 0x0E) |
                                ((triplet >> 4) & 0x7F0) | ((triplet >> 5) & 0x3F800));
}
