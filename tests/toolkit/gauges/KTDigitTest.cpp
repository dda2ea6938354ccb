/*
 * Checks the segment digits of the gauges in three stages: which segments a character lights,
 * which prepared size variant fits a cell, and what drawing sends to the graphics manager. Masks
 * are compared with a table in which segments are listed by letter or number. Fit stores the
 * chosen variant and scale in the digit object and returns the digit rectangle, which the drawing
 * tests then pass to Draw, so Fit has to run before Draw. Output is read from the log of a
 * recording graphics manager, and TakeLog empties that log between steps.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "RecordingGraphicsManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/gauges/KTDigitSegments16.h"
#include "toolkit/gauges/KTDigitSegments7D.h"

namespace {

struct MaskCase {
    char c;
    const char* seven;    // by letters a-g; "none" for an empty mask
    const char* sixteen;  // by numbers
};

// Turns "b c" into "0110000", one character per segment from a to g; spaces are skipped. An empty
// string gives seven zeros, which is a different result from "none", the empty mask.
std::string SevenMask(const char* letters)
{
    if (std::string(letters) == "none")
        return "";
    std::string mask(7, '0');
    for (const char* p = letters; *p != '\0'; ++p)
        if (*p >= 'a' && *p <= 'g')
            mask[*p - 'a'] = '1';
    return mask;
}

// Reads numbers separated by spaces and sets those positions, so "13 15" lights the last digit but
// two and the last. The numbers index the mask directly and must stay within 0 to 15.
std::string SixteenMask(const char* numbers)
{
    if (std::string(numbers) == "none")
        return "";
    std::string mask(16, '0');
    // Minus one means that no number is being read, so an empty list or a run of spaces sets
    // nothing.
    int value = -1;
    for (const char* p = numbers;; ++p) {
        if (*p >= '0' && *p <= '9') {
            value = (value < 0 ? 0 : value * 10) + (*p - '0');
        } else {
            // The terminating zero also comes through here, so the last number is stored before
            // the loop ends.
            if (value >= 0)
                mask[value] = '1';
            value = -1;
            if (*p == '\0')
                break;
        }
    }
    return mask;
}

class DigitMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DigitMaskTest, MasksOfEveryListedCharacter)
{
    const MaskCase& c = GetParam();
    CKTDigitSegments7 seven;
    CKTDigitSegments7D dotted;
    CKTDigitSegments16 sixteen;
    // One string serves all three calls, so each call has to replace what the previous one left
    // there.
    CString mask;
    seven.GetSegmentMask(mask, c.c, 0.0);
    EXPECT_EQ(std::string(mask.GetString()), SevenMask(c.seven)) << c.c;
    dotted.GetSegmentMask(mask, c.c, 0.0);
    EXPECT_EQ(std::string(mask.GetString()), SevenMask(c.seven)) << c.c;
    sixteen.GetSegmentMask(mask, c.c, 0.0);
    EXPECT_EQ(std::string(mask.GetString()), SixteenMask(c.sixteen)) << c.c;
    // Lower case must give the same masks as upper case. O and R are left out because their small
    // letters have rows of their own: 'O' lights 0 to 7 on sixteen segments, 'o' only 3 4 5 6 8 9.
    if (c.c >= 'A' && c.c <= 'Z' && c.c != 'O' && c.c != 'R') {
        const char lower = static_cast<char>(c.c - 'A' + 'a');
        seven.GetSegmentMask(mask, lower, 0.0);
        EXPECT_EQ(std::string(mask.GetString()), SevenMask(c.seven)) << lower;
        sixteen.GetSegmentMask(mask, lower, 0.0);
        EXPECT_EQ(std::string(mask.GetString()), SixteenMask(c.sixteen)) << lower;
    }
}

// The tab row expects masks of zeros, while '%' and the line feed expect an empty mask. Some
// characters exist only on sixteen segments: '*', '+' and '/' are "none" on seven.
INSTANTIATE_TEST_SUITE_P(
    Characters, DigitMaskTest,
    ::testing::Values(
        MaskCase{'\t', "", ""}, MaskCase{'"', "b f", "2 7"}, MaskCase{'\'', "f", "10"},
        MaskCase{'(', "a d e f", "13 14"}, MaskCase{')', "a b c d", "12 15"},
        MaskCase{'*', "none", "8 9 10 11 12 13 14 15"}, MaskCase{'+', "none", "8 9 10 11"}, MaskCase{'-', "g", "8 9"},
        MaskCase{'/', "none", "13 15"}, MaskCase{'0', "a b c d e f", "0 1 2 3 4 5 6 7 13 15"},
        MaskCase{'1', "b c", "2 3 13"}, MaskCase{'2', "a b d e g", "0 1 2 4 5 6 8 9"},
        MaskCase{'3', "a b c d g", "0 1 2 3 4 5 8 9"}, MaskCase{'4', "b c f g", "2 3 7 8 9"},
        MaskCase{'5', "a c d f g", "0 1 3 4 5 7 8 9"}, MaskCase{'6', "a c d e f g", "0 1 3 4 5 6 7 8 9"},
        MaskCase{'7', "a b c", "0 1 2 3"}, MaskCase{'8', "a b c d e f g", "0 1 2 3 4 5 6 7 8 9"},
        MaskCase{'9', "a b c d f g", "0 1 2 3 4 5 7 8 9"}, MaskCase{'=', "a d", "4 5 8 9"},
        MaskCase{'A', "a b c e f g", "0 1 2 3 6 7 8 9"}, MaskCase{'B', "c d e f g", "0 1 2 3 4 5 9 10 11"},
        MaskCase{'C', "a d e f", "0 1 4 5 6 7"}, MaskCase{'D', "b c d e g", "0 1 2 3 4 5 10 11"},
        MaskCase{'E', "a d e f g", "0 1 4 5 6 7 8 9"}, MaskCase{'F', "a e f g", "0 1 6 7 8 9"},
        MaskCase{'G', "a c d e f", "0 1 3 4 5 6 7 9"}, MaskCase{'H', "c e f g", "2 3 6 7 8 9"},
        MaskCase{'I', "a e", "0 1 4 5 10 11"}, MaskCase{'J', "a c d", "2 3 4 5 6"},
        MaskCase{'K', "a c e f g", "6 7 8 13 14"}, MaskCase{'L', "d e f", "4 5 6 7"},
        MaskCase{'M', "a c e g", "2 3 6 7 12 13"}, MaskCase{'N', "c e g", "2 3 6 7 10 12"},
        MaskCase{'O', "c d e g", "0 1 2 3 4 5 6 7"}, MaskCase{'o', "c d e g", "3 4 5 6 8 9"},
        MaskCase{'P', "a b e f g", "0 1 2 6 7 8 9"}, MaskCase{'Q', "a b c f g", "0 1 2 3 4 5 6 7 14"},
        MaskCase{'R', "e g", "0 1 2 6 7 8 9 14"}, MaskCase{'r', "e g", "6 8 9"},
        MaskCase{'S', "a c d f", "0 1 3 4 5 9 12"}, MaskCase{'T', "d e f g", "0 1 10 11"},
        MaskCase{'U', "c d e", "2 3 4 5 6 7"}, MaskCase{'V', "b d f", "6 7 13 15"},
        MaskCase{'W', "b d f g", "2 3 4 5 12 13"}, MaskCase{'X', "c e", "12 13 14 15"},
        MaskCase{'Y', "b c d f g", "2 7 8 9 11"}, MaskCase{'Z', "a b d e", "0 1 4 5 13 15"},
        MaskCase{'[', "a d e f", "1 5 10 11"}, MaskCase{']', "a b c d", "0 4 10 11"}, MaskCase{'_', "d", "4 5"},
        MaskCase{'%', "none", "none"}, MaskCase{'\n', "none", "none"}));

TEST(DigitMaskTest, BlankIsUnlitOnlyWithUnlitOpacity)
{
    CKTDigitSegments7 seven;
    // Starts with text in it, so the empty result proves that the call cleared the string.
    CString mask("x");
    seven.GetSegmentMask(mask, ' ', 0.0);
    EXPECT_TRUE(mask.IsEmpty());
    // With a visible unlit opacity the blank needs a full mask of zeros, so that its segments can
    // be drawn faintly.
    seven.GetSegmentMask(mask, ' ', 0.15);
    EXPECT_STREQ(mask.GetString(), "0000000");
    CKTDigitSegments16 sixteen;
    sixteen.GetSegmentMask(mask, ' ', 0.15);
    EXPECT_STREQ(mask.GetString(), "0000000000000000");
}

// Bounds (width, height) and decimal point right edge of every variant
// after preparing.
struct VariantSize {
    double width, height, dotRight;
};

void ExpectVariants(const std::vector<CKTDigit::XDigit>& variants, std::initializer_list<VariantSize> sizes,
                    const char* what)
{
    // Stops the helper before the loop can index past the end of a shorter variant list. The
    // failure does not end the calling test.
    ASSERT_EQ(variants.size(), sizes.size()) << what;
    size_t i = 0;
    for (const VariantSize& size : sizes) {
        // FALSE gives the bounds of the digit alone, TRUE those including the decimal point: the
        // largest variant is 35 wide and reaches 45 with its point.
        const CKTRect rect = variants[i].GetRect(FALSE);
        EXPECT_EQ(rect.left, 0.0) << what << i;
        EXPECT_DOUBLE_EQ(rect.Width(), size.width) << what << i;
        EXPECT_DOUBLE_EQ(rect.Height(), size.height) << what << i;
        EXPECT_EQ(variants[i].GetRect(TRUE).right, size.dotRight) << what << i;
        ++i;
    }
}

TEST(DigitVariantTest, BoundsOfEachVariantAfterPreparing)
{
    CKTDigitSegments7 seven;
    ExpectVariants(seven.GetVariants(TRUE), {{6, 11, 7}, {10, 18, 13}, {15, 27, 19}, {25, 45, 32}, {35, 63, 45}},
                   "seven pixel");
    ExpectVariants(seven.GetVariants(FALSE), {{5, 9, 7}, {10, 18, 13}, {15, 27, 19}, {25, 45, 32}, {35, 63, 45}},
                   "seven vector");
    CKTDigitSegments7D dotted;
    // The dotted kind has three pixel variants against five vector ones, so the same index means
    // different sizes in the two lists.
    ExpectVariants(dotted.GetVariants(TRUE), {{5, 9, 7}, {25, 45, 32}, {35, 63, 45}}, "dotted pixel");
    ExpectVariants(dotted.GetVariants(FALSE), {{5, 9, 7}, {10, 18, 13}, {15, 27, 19}, {25, 45, 32}, {35, 63, 45}},
                   "dotted vector");
    CKTDigitSegments16 sixteen;
    EXPECT_TRUE(sixteen.GetVariants(TRUE).empty());
    ExpectVariants(sixteen.GetVariants(FALSE), {{15, 27, 19}, {25, 45, 32}, {35, 63, 45}}, "sixteen");
}

TEST(DigitVariantTest, TellingPointsOfTheLargestSevenSegmentVariant)
{
    CKTDigitSegments7 seven;
    const auto& segments = seven.GetVariants(FALSE)[4].m_arSegments;
    ASSERT_EQ(segments.size(), 7u);
    // Segment a is a hexagon along the top of the 35 by 63 variant, with its left and right
    // corners at x 3 and x 32.
    const std::vector<CKTPoint> a = {CKTPoint(3, 2), CKTPoint(5, 0), CKTPoint(30, 0),
                                     CKTPoint(32, 2), CKTPoint(27, 7), CKTPoint(8, 7)};
    ASSERT_EQ(segments[0].m_Points.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(segments[0].m_Points[i].x, a[i].x);
        EXPECT_EQ(segments[0].m_Points[i].y, a[i].y);
    }
    // The smallest pixel variant describes a segment by two points, a line; the next one uses four
    // points, an area.
    EXPECT_EQ(seven.GetVariants(TRUE)[0].m_arSegments[1].m_Points.size(), 2u);
    EXPECT_EQ(seven.GetVariants(TRUE)[1].m_arSegments[1].m_Points.size(), 4u);
    CKTDigitSegments7D dotted;
    const auto& dots = dotted.GetVariants(FALSE)[4].m_arSegments;
    EXPECT_EQ(dots[0].m_Points[0].x, 6);
    EXPECT_EQ(dots[1].m_Points[2].y, 22);
    EXPECT_EQ(dots[0].m_sizeDot, CKTSize(7, 7));
}

class DigitFitTest : public ::testing::Test {
protected:
    RecordingGraphicsManager gm;
};

TEST_F(DigitFitTest, VectorVariantsFitFromThreeQuarters)
{
    CKTDigitSegments7 seven;
    gm.EnableAntialiasing(TRUE);
    CKTRect out;
    // Variant 3 is 25 by 45: at exactly 0.75 it is still chosen.
    seven.Fit(out, gm, CKTRect(0, 25 * 0.75, 0, 45 * 0.75), FALSE);
    EXPECT_EQ(seven.GetCurrent(), 3);
    EXPECT_DOUBLE_EQ(seven.GetScale(), 0.75);
    // At 0.74 variant 3 is below the limit, so the 15 by 27 variant takes the 18.5 by 33.3 cell.
    seven.Fit(out, gm, CKTRect(0, 25 * 0.74, 0, 45 * 0.74), FALSE);
    EXPECT_EQ(seven.GetCurrent(), 2);
    // Smaller than every variant: the smallest, scaled down, centred.
    seven.Fit(out, gm, CKTRect(10, 12, 20, 22), FALSE);
    EXPECT_EQ(seven.GetCurrent(), 0);
    EXPECT_NEAR(seven.GetScale(), 2.0 / 9.0, 1e-12);
    EXPECT_NEAR(out.CenterPoint().x, 11, 1e-12);
    EXPECT_NEAR(out.CenterPoint().y, 21, 1e-12);
}

TEST_F(DigitFitTest, CellsWithoutASizeScaleToNothing)
{
    CKTDigitSegments7 seven;
    gm.EnableAntialiasing(TRUE);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // In order: no extent, edges in reverse order, a width that is not a number, a height that is
    // not a number, and an infinite cell.
    const CKTRect cells[] = {CKTRect(10, 10, 20, 20), CKTRect(40, 0, 63, 0), CKTRect(0, nan, 0, 63), CKTRect(0, 35, 0, nan),
                             CKTRect(0, inf, 0, inf)};
    for (const CKTRect& cell : cells) {
        CKTRect out;
        seven.Fit(out, gm, cell, FALSE);
        EXPECT_EQ(seven.GetScale(), 0.0) << cell.left << "," << cell.right;
        // Written as "not greater" because a width that is not a number compares false and passes
        // too.
        EXPECT_FALSE(out.Width() > 0.0) << cell.left << "," << cell.right;
        RecordingGraphicsManager drawn;
        drawn.EnableAntialiasing(TRUE);
        drawn.BindDC(reinterpret_cast<CDC*>(&drawn));
        drawn.BeginDraw();
        // Drops whatever binding and beginning have logged, so that the check below sees the
        // output of Draw alone.
        drawn.TakeLog();
        seven.Draw(drawn, CKTBrush(CKTColor(1, 0, 0, 1)), '8', out, 0.0);
        EXPECT_TRUE(drawn.TakeLog().empty()) << cell.left << "," << cell.right;
    }
}

TEST_F(DigitFitTest, PixelVariantsDrawNothingInACellThatIsNotANumber)
{
    CKTDigitSegments7 seven;
    gm.EnableAntialiasing(FALSE);
    CKTRect out;
    // Pixel variants are not scaled down, so this cell cannot be caught by a zero scale as in the
    // vector case; the test looks at the drawing alone.
    seven.Fit(out, gm, CKTRect(0, std::numeric_limits<double>::quiet_NaN(), 0, 11), FALSE);
    RecordingGraphicsManager drawn;
    drawn.EnableAntialiasing(FALSE);
    drawn.BindDC(reinterpret_cast<CDC*>(&drawn));
    drawn.BeginDraw();
    drawn.TakeLog();
    seven.Draw(drawn, CKTBrush(CKTColor(1, 0, 0, 1)), '8', out, 0.0);
    EXPECT_TRUE(drawn.TakeLog().empty());
}

TEST_F(DigitFitTest, PixelVariantsFitOnlyAtFullSize)
{
    CKTDigitSegments7 seven;
    gm.EnableAntialiasing(FALSE);
    CKTRect out;
    seven.Fit(out, gm, CKTRect(0, 25, 0, 45), FALSE);
    EXPECT_EQ(seven.GetCurrent(), 3);
    // A tenth of a unit too narrow is enough to fall back to the 15 by 27 variant, where a vector
    // variant would have been shrunk.
    seven.Fit(out, gm, CKTRect(0, 24.9, 0, 45), FALSE);
    EXPECT_EQ(seven.GetCurrent(), 2);
    // With nothing small enough, the 6 by 11 variant is used at full size and overflows the cell.
    // Centring puts its left edge at (3 - 6) / 2 = -1.5.
    seven.Fit(out, gm, CKTRect(0, 3, 0, 3), FALSE);
    EXPECT_EQ(seven.GetCurrent(), 0);
    EXPECT_EQ(out.Width(), 6);
    EXPECT_EQ(out.Height(), 11);
    EXPECT_EQ(out.left, -1.5);
    // The sixteen-segment kind has vector variants only.
    CKTDigitSegments16 sixteen;
    // Vector variants are used although antialiasing is off: 35 by 63 shrinks to 30 by 54, a scale
    // of about 0.857, which is above the 0.75 limit.
    sixteen.Fit(out, gm, CKTRect(0, 30, 0, 54), FALSE);
    EXPECT_EQ(sixteen.GetCurrent(), 2);
    EXPECT_DOUBLE_EQ(sixteen.GetScale(), 30.0 / 35.0);
}

TEST_F(DigitFitTest, DefaultSizeFollowsAntialiasing)
{
    CKTDigitSegments7 seven;
    gm.EnableAntialiasing(TRUE);
    // The smallest vector variant, 5 by 9, enlarged 1.75 times gives 8.75 by 15.75.
    EXPECT_EQ(seven.GetDefaultSize(gm, FALSE), CKTSize(5 * 1.75, 9 * 1.75));
    gm.EnableAntialiasing(FALSE);
    EXPECT_EQ(seven.GetDefaultSize(gm, TRUE), CKTSize(14, 18));
}

class DigitDrawTest : public ::testing::Test {
protected:
    DigitDrawTest()
    {
        gm.BindDC(reinterpret_cast<CDC*>(&gm));
        gm.BeginDraw();
        gm.TakeLog();
    }

    // Counts the log lines that contain the text, not the occurrences, so a line counts once at
    // the most.
    int Count(const std::vector<std::string>& log, const std::string& part) const
    {
        int count = 0;
        for (const std::string& line : log)
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    RecordingGraphicsManager gm;
    // The brush opacity multiplies the unlit opacity: 0.8 * 0.15 = 0.12, the "o=0.12" looked for
    // in the log.
    CKTBrush brush{CKTColor(1, 0, 0, 1), 0.8};
};

TEST_F(DigitDrawTest, UnlitSegmentsOnlyWhereOpacityIsHonoured)
{
    CKTDigitSegments7 seven;
    CKTRect rect;
    seven.Fit(rect, gm, CKTRect(0, 35, 0, 63), FALSE);
    // Without the capability bit, unlit segments are left out, since they could not be drawn
    // faintly. Only b and c of the '1' remain.
    gm.SetCaps(0);
    seven.Draw(gm, brush, '1', rect, 0.15);
    auto log = gm.TakeLog();
    EXPECT_EQ(Count(log, "FillGeometry"), 2);
    EXPECT_EQ(Count(log, "o=0.12"), 0);

    gm.SetCaps(0x01);
    seven.Draw(gm, brush, '1', rect, 0.15);
    // Now all seven segments are filled, two at the brush's 0.8 and five at 0.12.
    log = gm.TakeLog();
    EXPECT_EQ(Count(log, "FillGeometry"), 7);
    EXPECT_EQ(Count(log, "o=0.12"), 5);
    EXPECT_EQ(Count(log, "o=0.8"), 2);

    seven.Draw(gm, brush, ' ', rect, 0.15);
    log = gm.TakeLog();
    EXPECT_EQ(Count(log, "o=0.12"), 7);
    // Three draws share one check: a blank with no unlit opacity, a character without a
    // seven-segment mask, and an unlit opacity that is not a number. None may log anything.
    seven.Draw(gm, brush, ' ', rect, 0.0);
    seven.Draw(gm, brush, '*', rect, 0.15);
    seven.Draw(gm, brush, ' ', rect, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(gm.TakeLog().empty());
}

TEST_F(DigitDrawTest, LinesDotsAndDecimalPoints)
{
    gm.EnableAntialiasing(FALSE);
    CKTDigitSegments7 seven;
    CKTRect rect;
    seven.Fit(rect, gm, CKTRect(0, 6, 0, 11), FALSE);
    seven.Draw(gm, brush, '7', rect, 0.0);
    auto log = gm.TakeLog();
    // '7' lights a, b and c, and in the smallest pixel variant each of them is a single line.
    EXPECT_EQ(Count(log, "DrawLine"), 3);
    seven.DrawDecimalPoint(gm, brush, CKTRect(0, 7, 0, 11));
    log = gm.TakeLog();
    ASSERT_EQ(log.size(), 1u);
    // A result of 0 means that the log line starts with this text. The point is the one by one
    // square in the lower right corner of the 7 by 11 cell.
    EXPECT_EQ(log[0].find("FillRectangle [6,10 7,11]"), 0u) << log[0];

    CKTDigitSegments7D dotted;
    dotted.Fit(rect, gm, CKTRect(0, 35, 0, 63), FALSE);
    dotted.Draw(gm, brush, '8', rect, 0.0);
    log = gm.TakeLog();
    // The seven lit segments of '8' make 21 dots, three per segment on average, and with an unlit
    // opacity of 0 nothing else is drawn.
    EXPECT_EQ(Count(log, "FillEllipse"), 21);
    dotted.DrawDecimalPoint(gm, brush, CKTRect(0, 45, 0, 63));
    log = gm.TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].find("FillEllipse"), 0u);
}

}  // namespace
