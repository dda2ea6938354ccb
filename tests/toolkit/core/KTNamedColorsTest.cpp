#include <gtest/gtest.h>

#include "toolkit/core/KTColor.h"

namespace {

// The pickers' list as COLORREF (0x00BBGGRR), in order. Fuchsia and Aqua
// carry their one-step shift; every other entry is the standard keyword value.
const COLORREF kGoldenNamedColors[] = {
    0x000000,  // Black
    0x701919,  // MidnightBlue
    0x82004B,  // Indigo
    0x800080,  // Purple
    0x000080,  // Maroon
    0x2A2AA5,  // Brown
    0x8F8FBC,  // RosyBrown
    0x6BB7BD,  // DarkKhaki
    0x578B2E,  // SeaGreen
    0x006400,  // DarkGreen
    0x908070,  // SlateGray
    0x8B8B00,  // DarkCyan
    0x9314FF,  // DeepPink
    0x8515C7,  // MediumVioletRed
    0x4F4F2F,  // DarkSlateGray
    0x800000,  // Navy
    0x8B3D48,  // DarkSlateBlue
    0x8B008B,  // DarkMagenta
    0x00008B,  // DarkRed
    0x2222B2,  // Firebrick
    0x87B8DE,  // BurlyWood
    0x8CE6F0,  // Khaki
    0x71B33C,  // MediumSeaGreen
    0x808000,  // Teal
    0x998877,  // LightSlateGray
    0xAAB220,  // LightSeaGreen
    0xB469FF,  // HotPink
    0x9370DB,  // PaleVioletRed
    0x696969,  // DimGray
    0x8B0000,  // DarkBlue
    0xCD5A6A,  // SlateBlue
    0xE22B8A,  // BlueViolet
    0x13458B,  // SaddleBrown
    0x5C5CCD,  // IndianRed
    0xB3DEF5,  // Wheat
    0xAAE8EE,  // PaleGoldenrod
    0x32CD32,  // LimeGreen
    0x2F6B55,  // DarkOliveGreen
    0xA09E5F,  // CadetBlue
    0xD1CE00,  // DarkTurquoise
    0xFE00FE,  // Fuchsia
    0x8080F0,  // LightCoral
    0x808080,  // Gray
    0xCD0000,  // MediumBlue
    0xEE687B,  // MediumSlateBlue
    0xD30094,  // DarkViolet
    0x2D52A0,  // Sienna
    0x3C14DC,  // Crimson
    0xADDEFF,  // NavajoWhite
    0xE0FFFF,  // LightYellow
    0x90EE90,  // LightGreen
    0x008080,  // Olive
    0xB48246,  // SteelBlue
    0xAACD66,  // MediumAquamarine
    0xFF00FF,  // Magenta
    0x7A96E9,  // DarkSalmon
    0xA9A9A9,  // DarkGray
    0xFF0000,  // Blue
    0xDB7093,  // MediumPurple
    0xCC3299,  // DarkOrchid
    0x1E69D2,  // Chocolate
    0x0000FF,  // Red
    0xB9DAFF,  // PeachPuff
    0xD2FAFA,  // LightGoldenrodYellow
    0x98FB98,  // PaleGreen
    0x238E6B,  // OliveDrab
    0xED9564,  // CornflowerBlue
    0xCCD148,  // MediumTurquoise
    0xC1B6FF,  // LightPink
    0x8CB4D2,  // Tan
    0xC0C0C0,  // Silver
    0xE16941,  // RoyalBlue
    0xD8BFD8,  // Thistle
    0xD355BA,  // MediumOrchid
    0x3F85CD,  // Peru
    0x0045FF,  // OrangeRed
    0xB5E4FF,  // Moccasin
    0xCDFAFF,  // LemonChiffon
    0x7FFF00,  // SpringGreen
    0x008000,  // Green
    0xDEC4B0,  // LightSteelBlue
    0xD0E040,  // Turquoise
    0xE1E4FF,  // MistyRose
    0x00A5FF,  // Orange
    0xD3D3D3,  // LightGray
    0xFF901E,  // DodgerBlue
    0xFAE6E6,  // Lavender
    0xD670DA,  // Orchid
    0x0B86B8,  // DarkGoldenrod
    0x4763FF,  // Tomato
    0xC4E4FF,  // Bisque
    0xE6F5FD,  // OldLace
    0x00FF00,  // Lime
    0x228B22,  // ForestGreen
    0xE6D8AD,  // LightBlue
    0xD4FF7F,  // Aquamarine
    0xD5EFFF,  // PapayaWhip
    0x00D7FF,  // Gold
    0xDCDCDC,  // Gainsboro
    0xFFBF00,  // DeepSkyBlue
    0xFFF8F0,  // AliceBlue
    0xEE82EE,  // Violet
    0x20A5DA,  // Goldenrod
    0x507FFF,  // Coral
    0xCDEBFF,  // BlanchedAlmond
    0xE6F0FA,  // Linen
    0x00FC7C,  // LawnGreen
    0x8FBC8F,  // DarkSeaGreen
    0xE6E0B0,  // PowderBlue
    0xEEEEAF,  // PaleTurquoise
    0xF5F0FF,  // LavenderBlush
    0x00FFFF,  // Yellow
    0xF5F5F5,  // WhiteSmoke
    0xFACE87,  // LightSkyBlue
    0xF0FFF0,  // Honeydew
    0xDDA0DD,  // Plum
    0x008CFF,  // DarkOrange
    0x7280FA,  // Salmon
    0xDCF8FF,  // Cornsilk
    0xFAFAFF,  // Snow
    0x00FF7F,  // Chartreuse
    0x32CD9A,  // YellowGreen
    0xFFFFE0,  // LightCyan
    0xFEFE00,  // Aqua
    0xF0FAFF,  // FloralWhite
    0xD7EBFA,  // AntiqueWhite
    0xFFFFFF,  // White
    0xEBCE87,  // SkyBlue
    0xFAFFF5,  // MintCream
    0xCBC0FF,  // Pink
    0x60A4F4,  // SandyBrown
    0x7AA0FF,  // LightSalmon
    0xDCF5F5,  // Beige
    0xFFF8F8,  // GhostWhite
    0x2FFFAD,  // GreenYellow
    0x9AFA00,  // MediumSpringGreen
    0xFFFFF0,  // Azure
    0xFFFF00,  // Cyan
    0xF0FFFF,  // Ivory
    0xEEF5FF,  // SeaShell
};

TEST(KTNamedColors, ListMatchesGoldenAndIsBuiltOnce)
{
    const CArray<COLORREF>& first = CKTColor::GetNamedColors();
    const CArray<COLORREF>& second = CKTColor::GetNamedColors();
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(first.GetSize(), static_cast<INT_PTR>(std::size(kGoldenNamedColors)));
    ASSERT_EQ(first.GetSize(), 140);
    for (INT_PTR i = 0; i < first.GetSize(); ++i) EXPECT_EQ(first[i], kGoldenNamedColors[i]) << "entry " << i;
}

TEST(KTNamedColors, NoTwoEntriesShareAColour)
{
    const CArray<COLORREF>& list = CKTColor::GetNamedColors();
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        for (INT_PTR j = i + 1; j < list.GetSize(); ++j) EXPECT_NE(list[i], list[j]) << i << " and " << j;
}

TEST(KTNamedColors, TextFormUsesDisplayNames)
{
    CKTColor::GetNamedColors();
    struct Case {
        COLORREF color;
        const char* text;
    } const cases[] = {
        {RGB(0xFF, 0x00, 0xFF), "Magenta"},
        {RGB(0xFE, 0x00, 0xFE), "Fuchsia"},
        {RGB(0x00, 0xFF, 0xFF), "Cyan"},
        {RGB(0x00, 0xFE, 0xFE), "Aqua"},
        {RGB(0xFF, 0xEF, 0xD5), "Papaya Whip"},
        {RGB(0xFA, 0xFA, 0xD2), "Light Goldenrod Yellow"},
        {RGB(0xB2, 0x22, 0x22), "Firebrick"},
        {RGB(0xFF, 0xFA, 0xFA), "Snow"},
        {RGB(0x12, 0x34, 0x56), "r:12, g:34, b:56"},
    };
    for (const Case& c : cases) EXPECT_STREQ(CKTColor::FromColorRef(c.color).ToString(), c.text);
}

TEST(KTNamedColors, DisplayNameSplitsCamelCase)
{
    EXPECT_STREQ(KTColorDisplayName("MidnightBlue"), "Midnight Blue");
    EXPECT_STREQ(KTColorDisplayName("PapayaWhip"), "Papaya Whip");
    EXPECT_STREQ(KTColorDisplayName("Snow"), "Snow");
    EXPECT_STREQ(KTColorDisplayName(""), "");
}

TEST(KTNamedColors, ParsingByNameGivesKeywordValues)
{
    struct Case {
        const char* name;
        bool found;
        DWORD rrggbb;
    } const cases[] = {
        {"fuchsia", true, 0xFF00FF},      // the picker's shifted entry is not a keyword value
        {"aqua", true, 0x00FFFF},
        {"Magenta", true, 0xFF00FF},
        {"lightgrey", true, 0xD3D3D3},    // grey spellings map to the gray entries
        {"LIGHTGRAY", true, 0xD3D3D3},
        {"DarkSlateGrey", true, 0x2F4F4F},
        {"midnightblue", true, 0x191970},
        {"light gray", false, 0},         // only the table's names lose their spaces
        {"", false, 0},
        {"notacolour", false, 0},
    };
    for (const Case& c : cases) {
        CKTColor color(0.1, 0.2, 0.3, 0.4);
        EXPECT_EQ(CKTColor::FromName(c.name, color) != FALSE, c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(color, CKTColor::FromRgbValue(c.rrggbb)) << c.name;
        }
    }
    CKTColor untouched;
    EXPECT_FALSE(CKTColor::FromName(nullptr, untouched));
}

}  // namespace
