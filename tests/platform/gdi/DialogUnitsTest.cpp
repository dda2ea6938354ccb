/*
 * Checks how the base units of a dialog follow from the font selected in a DC, and how a template
 * rectangle maps to pixels with them. DialogBaseUnits is measured at three font heights, then
 * MapDialogUnits is tried with fixed units that depend on no font.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <windows.h>

#include "platform/gdi/DialogUnits.h"

TEST(GdiDialogUnits, AverageWidthFromTheFiftyTwoLetters)
{
    HDC dc = CreateCompatibleDC(nullptr);
    for (int height : {-11, -13, -16}) {
        LOGFONTA lf{};
        lf.lfHeight = height;
        std::strcpy(lf.lfFaceName, "MS Shell Dlg");
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE letters{};
        GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        const SIZE units = marlevo::gdi::DialogBaseUnits(dc);
        // The average of 52 letters, rounded: a width of 314 gives 12, then 13 / 2 = 6.
        EXPECT_EQ(units.cx, (letters.cx / 26 + 1) / 2) << height;
        EXPECT_EQ(units.cy, tm.tmHeight);
        // A template rectangle of 4 x 8 units is one average character by one line.
        const RECT mapped = marlevo::gdi::MapDialogUnits(RECT{0, 0, 4, 8}, units);
        EXPECT_EQ(mapped.right, units.cx);
        EXPECT_EQ(mapped.bottom, units.cy);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    // A table of mappings at fixed units: horizontal x*6/4, vertical y*13/8, rounded.
    const struct {
        RECT in, out;
    } cases[] = {{{7, 7, 50, 14}, {11, 11, 75, 23}}, {{0, 0, 1, 1}, {0, 0, 2, 2}}, {{-3, 0, 3, 0}, {-5, 0, 5, 0}}};
    for (const auto& c : cases) {
        // Halves round away from zero: 7 * 6 / 4 = 10.5 gives 11, and -4.5 gives -5.
        const RECT r = marlevo::gdi::MapDialogUnits(c.in, SIZE{6, 13});
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
    DeleteDC(dc);
}
