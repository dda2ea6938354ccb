/*
 * Pins the byte widths of the basic Win32 types, and the order in which the colour and word macros
 * pack and unpack their parts.
 */
#include <gtest/gtest.h>

#include <windows.h>

// Stored records and plug-in boundaries depend on these widths, not on the host's.
TEST(PlatformTypes, WidthsMatchTheWin32Model)
{
    EXPECT_EQ(sizeof(BOOL), 4u);
    EXPECT_EQ(sizeof(DWORD), 4u);
    EXPECT_EQ(sizeof(LONG), 4u);
    EXPECT_EQ(sizeof(WCHAR), 2u);
    EXPECT_EQ(sizeof(WPARAM), sizeof(void*));
    EXPECT_EQ(sizeof(LPARAM), sizeof(void*));
    EXPECT_EQ(sizeof(RECT), 16u);
    EXPECT_EQ(sizeof(SYSTEMTIME), 16u);
    EXPECT_EQ(sizeof(FILETIME), 8u);
    EXPECT_EQ(sizeof(GUID), 16u);
}

TEST(PlatformTypes, ColourAndWordMacros)
{
    const COLORREF c = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(c, 0x563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
    EXPECT_EQ(LOWORD(0x12345678), 0x5678);
    EXPECT_EQ(HIWORD(0x12345678), 0x1234);
    // The -5 is packed as the word 0xFFFB, so GET_X_LPARAM has to sign-extend it; a plain LOWORD
    // would give 65531.
    EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(-5, 7)), -5);
    EXPECT_EQ(GET_Y_LPARAM(MAKELPARAM(-5, 7)), 7);
}
