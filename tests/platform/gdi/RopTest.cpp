/*
 * Checks raster operations bit by bit against truth tables computed in the test itself. Three
 * fixed bytes stand for pattern, source and destination, and each case refills the destination,
 * draws once and compares a pixel with the computed byte. Ternary codes go through BitBlt, binary
 * ones through rectangle fills and lines.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;

namespace {

// Pattern, source and destination bytes chosen so that every (P, S, D) bit
// combination occurs in each colour channel.
constexpr BYTE kP = 0xF0, kS = 0xCC, kD = 0xAA;

// Equal channels make the value the same in RGB and BGR order, so COLORREF brushes and canvas
// pixels can be compared directly.
uint32_t Grey(BYTE v)
{
    return (uint32_t(v) << 16) | (uint32_t(v) << 8) | v;
}

// The documented meaning of a ternary code: bit (P*4 + S*2 + D) of its index byte.
BYTE Expected(int index, BYTE p, BYTE s, BYTE d)
{
    BYTE out = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // With kP, kS and kD, bit n of the three bytes spells n itself: bit 5 has P=1, S=0, D=1,
        // which is 4+0+1. The result for these inputs therefore equals the index, for example 0xCC
        // (plain S) gives 0xCC.
        const int pi = (p >> bit) & 1, si = (s >> bit) & 1, di = (d >> bit) & 1;
        out |= BYTE(((index >> (pi * 4 + si * 2 + di)) & 1) << bit);
    }
    return out;
}

}  // namespace

TEST(GdiRop3, AllTwoHundredFiftySixCodesMatchTheirTruthTable)
{
    PixelCanvas dst(4, -1), src(4, -1);
    src.fill(Grey(kS));
    HBRUSH brush = CreateSolidBrush(RGB(kP, kP, kP));
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    for (int index = 0; index < 256; ++index) {
        dst.fill(0xFF000000u | Grey(kD));
        // The low word of a ROP3 code is only a hint: the index byte decides.
        const DWORD rop = (DWORD(index) << 16) | 0x0020;
        ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, rop));
        const BYTE want = Expected(index, kP, kS, kD);
        EXPECT_EQ(dst.rgb(2, 0), Grey(want)) << "rop index " << index;
    }
    SelectObject(dst.dc(), old);
    DeleteObject(brush);
}

TEST(GdiRop3, NamedCodesFollowTheirFormulas)
{
    struct Case {
        DWORD rop;
        BYTE result;
        const char* why;
    };
    // The casts cut the int that ~ produces back to one byte: ~0xCC is negative as an int and
    // becomes 0x33.
    const Case cases[] = {
        {SRCCOPY, kS, "S"},
        {SRCPAINT, BYTE(kS | kD), "S | D"},
        {SRCAND, BYTE(kS & kD), "S & D"},
        {SRCINVERT, BYTE(kS ^ kD), "S ^ D"},
        {SRCERASE, BYTE(kS & ~kD), "S & ~D"},
        {NOTSRCCOPY, BYTE(~kS), "~S"},
        {NOTSRCERASE, BYTE(~(kS | kD)), "~(S | D)"},
        {MERGECOPY, BYTE(kP & kS), "P & S"},
        {MERGEPAINT, BYTE(~kS | kD), "~S | D"},
        {PATCOPY, kP, "P"},
        {PATPAINT, BYTE(kP | ~kS | kD), "P | ~S | D"},
        {PATINVERT, BYTE(kP ^ kD), "P ^ D"},
        {DSTINVERT, BYTE(~kD), "~D"},
        {BLACKNESS, 0x00, "0"},
        {WHITENESS, 0xFF, "1"},
        {0x00B8074Au, BYTE((kP & ~kS) | (kS & kD)), "mask: pattern where S is 0"},
        {0x00E20746u, BYTE((kD & ~kS) | (kP & kS)), "mask: pattern where S is 1"},
    };
    PixelCanvas dst(2, -2), src(2, -2);
    src.fill(Grey(kS));
    HBRUSH brush = CreateSolidBrush(RGB(kP, kP, kP));
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    for (const Case& c : cases) {
        // Each operation overwrites the destination, so it must be reset before the next case.
        dst.fill(Grey(kD));
        BitBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, c.rop);
        EXPECT_EQ(dst.rgb(1, 1), Grey(c.result)) << c.why;
    }
    SelectObject(dst.dc(), old);
    DeleteObject(brush);
}

TEST(GdiRop2, SixteenCodesOnRectangleFills)
{
    PixelCanvas canvas(4, -4);
    HBRUSH brush = CreateSolidBrush(RGB(kP, kP, kP));
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    // The null pen keeps an outline from being combined into the pixels as well.
    HGDIOBJ oldPen = SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
        canvas.fill(Grey(kD));
        SetROP2(canvas.dc(), rop2);
        // With a null pen the filled area is one pixel smaller each way, so 5 by 5 covers exactly
        // the 4 by 4 canvas.
        Rectangle(canvas.dc(), 0, 0, 5, 5);
        // Bit (P*2 + D) of (code - 1) gives the result.
        BYTE want = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const int p = (kP >> bit) & 1, d = (kD >> bit) & 1;
            // R2_COPYPEN is 13, and 13 - 1 is binary 1100: bits 2 and 3 are set, the two where P
            // is 1, so the result is P.
            want |= BYTE((((rop2 - 1) >> (p * 2 + d)) & 1) << bit);
        }
        EXPECT_EQ(canvas.rgb(1, 1), Grey(want)) << "R2 code " << rop2;
    }
    SelectObject(canvas.dc(), oldPen);
    SelectObject(canvas.dc(), oldBrush);
    DeleteObject(brush);
}

TEST(GdiRop2, NotIsExactlyReversible)
{
    PixelCanvas canvas(12, -12);
    for (int i = 0; i < 144; ++i)
        canvas.bits()[i] = uint32_t(i * 0x010203);
    const std::vector<uint32_t> before(canvas.bits(), canvas.bits() + 144);
    SetROP2(canvas.dc(), R2_NOT);
    // Both passes touch the same pixels equally often, so each is inverted an even number of
    // times, even where the two lines meet.
    for (int pass = 0; pass < 2; ++pass) {
        // LineTo leaves the current position at (2,10), so each pass has to return to the start.
        MoveToEx(canvas.dc(), 1, 1, nullptr);
        LineTo(canvas.dc(), 10, 7);
        LineTo(canvas.dc(), 2, 10);
    }
    // Only the 24 colour bits are compared; the high byte is left out.
    for (int i = 0; i < 144; ++i)
        EXPECT_EQ(canvas.bits()[i] & 0xFFFFFFu, before[size_t(i)] & 0xFFFFFFu) << i;
}
