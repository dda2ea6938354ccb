/*
 * Checks how the numeric indicator formats a value, spreads it over cells and draws, animates,
 * copies and reports it. A subclass overrides the two drawing hooks to note characters and gaps
 * and then passes the call on, so a test can compare the cells, their rectangles and the drawing
 * log of the same pass. FormatValue gives the number's text, while the cells may show an error
 * word instead when that text does not fit. The animation test drives a simulated clock, so its
 * timing does not depend on the machine.
 */
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingGraphicsManager.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// One character the indicator drew: its cell (0 rightmost), character and type.
struct DrawnChar {
    int cell;
    char c;
    int type;
    CKTRect rect;
    // The rectangle is left out of the comparison, so expected lists can be written without layout
    // numbers.
    bool operator==(const DrawnChar& o) const { return cell == o.cell && c == o.c && type == o.type; }
};

// An indicator that records its characters and gaps, drawn on a recording manager.
struct RecordedIndicator : CKTNumericIndicatorImpl {
    explicit RecordedIndicator(int style = kTextStyle, double width = 140) : CKTNumericIndicatorImpl(style)
    {
        SetRect(CKTRect(0, width, 0, 30));
        gm.BindDC(reinterpret_cast<CDC*>(&gm));
        gm.BeginDraw();
    }
    // Recording comes before the base call, which still does the painting, so the characters and
    // the log belong to the same pass.
    void DrawChar(CKTGraphicsManager* g, const CKTTextFormat& format, const CKTRect& rect, char c, int cell,
                  int type) override
    {
        chars.push_back(DrawnChar{cell, c, type, rect});
        CKTNumericIndicatorImpl::DrawChar(g, format, rect, c, cell, type);
    }
    // Counts the gaps between cells, which are drawn even beside empty cells and so reveal how
    // many cells were laid out.
    void DrawSeparator(CKTGraphicsManager* g, const CKTRect& rect) override
    {
        ++gaps;
        CKTNumericIndicatorImpl::DrawSeparator(g, rect);
    }
    // Clears the records and discards the old log first, so repeated draws of one indicator can be
    // compared separately.
    std::vector<std::string> Draw()
    {
        chars.clear();
        gaps = 0;
        gm.TakeLog();
        OnDraw(&gm, GetRect(), kDrawAll);
        return gm.TakeLog();
    }
    // The rightmost cell is drawn first, so inserting each character at the front restores the
    // reading order. Empty cells draw no character and do not show up here.
    std::string Shown() const
    {
        std::string shown;
        for (const DrawnChar& d : chars) shown.insert(shown.begin(), d.c);
        return shown;
    }
    RecordingGraphicsManager gm;
    std::vector<DrawnChar> chars;
    int gaps = 0;
};

// Returns the text before it is fitted to the cells, so it can be longer than what Draw shows.
std::string Formatted(const CKTNumericIndicatorImpl& indicator, double value)
{
    CString text;
    indicator.FormatValue(value, text);
    return static_cast<LPCSTR>(text);
}

int CountOf(const std::vector<std::string>& log, const std::string& prefix)
{
    int count = 0;
    for (const std::string& line : log)
        if (line.starts_with(prefix)) ++count;
    return count;
}

}  // namespace

TEST(KTNumericIndicator, FormatValueTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // Style 0 is text and 1 is segments. In text style the point uses up a cell, so seven
        // cells hold 00012.3; with segments it shares a digit's cell, and the text may be one
        // character longer.
        int style;
        // Format 0 is fixed point, 1 exponential, 2 hexadecimal with 32 bits and 3 with 64. For
        // 4294967296, which is 2 to the 32nd, the upper half gives 0001 and the lower half eight
        // zeros.
        int format;
        int cells;
        BOOL point;
        BOOL sign;
        BOOL zeros;
        double value;
        // The two texts part when a number is too long: 123456789.0 has 11 characters for 7 cells,
        // so FormatValue still returns the number and the cells show the error. For NaN, infinity
        // and values the format cannot hold, FormatValue returns the error word itself.
        const char* text;  // FormatValue's text
        const char* shown; // what the cells show
        const char* why;
    } cases[] = {
        {0, 0, 7, TRUE, FALSE, TRUE, 12.3, "00012.3", "00012.3", "the point takes a cell"},
        {1, 0, 7, TRUE, FALSE, TRUE, 12.3, "000012.3", "000012.3", "%8.1f: the point sits in a digit's corner"},
        {1, 0, 7, FALSE, FALSE, TRUE, 12.3, "000012.3", "0000123", "a hidden point is removed before drawing"},
        {0, 0, 7, TRUE, TRUE, TRUE, -12.3, "-0012.3", "-0012.3", "the sign cell first"},
        {0, 0, 7, TRUE, FALSE, TRUE, 123456789, "123456789.0", "Error", "overflow in five or more cells"},
        {0, 0, 4, TRUE, FALSE, TRUE, 123456789, "123456789.0", "Err", ""},
        {0, 0, 2, TRUE, FALSE, TRUE, 123456789, "123456789.0", "E", ""},
        {0, 2, 7, FALSE, FALSE, TRUE, 255, "00000FF", "00000FF", ""},
        {0, 2, 7, FALSE, FALSE, TRUE, -1, "FFFFFFFF", "Error", "two's complement, one character too many"},
        {0, 3, 12, FALSE, FALSE, TRUE, 4294967296.0, "000100000000", "000100000000", "high part, then eight"},
        {0, 1, 9, TRUE, TRUE, FALSE, -1500, "-1.5e+03", "-1.5e+03", ""},
        {0, 1, 8, TRUE, TRUE, FALSE, -1500, "-2e+03", "-2e+03", "the precision drops to 0"},
        {0, 2, 7, FALSE, FALSE, TRUE, nan, "Error", "Error", "a hexadecimal format holds no NaN"},
        {0, 2, 7, FALSE, FALSE, TRUE, 1e30, "Error", "Error", "nor a value beyond 64 bits"},
        {0, 3, 7, FALSE, FALSE, TRUE, -1, "Error", "Error", "nor, in 64 bits, one below 0"},
        {0, 0, 7, TRUE, FALSE, TRUE, nan, "Error", "Error", "a fixed-point format holds no NaN"},
        {1, 1, 7, TRUE, TRUE, TRUE, -inf, "Error", "Error", "nor an exponential one an infinity"},
        {0, 0, 4, TRUE, FALSE, TRUE, inf, "Error", "Err", "shortened like any error"},
    };
    for (const Case& c : cases) {
        RecordedIndicator indicator(c.style, 200);
        indicator.SetFormat(c.format);
        indicator.SetCells(c.cells);
        indicator.SetDecimalPoint(c.point);
        indicator.SetSign(c.sign);
        indicator.SetLeadingZeros(c.zeros);
        indicator.SetIndicatorValue(c.value);
        // The exponential cases show the precision shrinking with the room. Nine cells allow one
        // decimal, -1.5e+03, while eight allow none, and the value rounds to -2e+03.
        EXPECT_EQ(Formatted(indicator, c.value), c.text) << c.why;
        indicator.Draw();
        EXPECT_EQ(indicator.Shown(), c.shown) << c.why;
    }
}

// Cell and decimal counts far out of range must still give a bounded format. Negative cells mean
// no padding, -3 decimals count as 0, and 40 decimals stop at 15, which makes 2 + 1 + 15 = 18
// characters for 12.3.
TEST(KTNumericIndicator, FormatsAreBuiltFromCountsInRange)
{
    struct Case {
        int cells;
        int decimals;
        int format;
        const char* text;
    } cases[] = {
        {-5, 1, 0, "12.3"},
        {7, -3, 0, "0000012"},
        {7, 40, 0, "12.300000000000001"},
        {500, 1, 2, "000000000000000000000000000000000000000000000000000000000000000C"},
        {-2, 1, 2, "C"},
    };
    for (const Case& c : cases) {
        RecordedIndicator indicator;
        indicator.SetCells(c.cells);
        indicator.SetDecimals(c.decimals);
        indicator.SetFormat(c.format);
        indicator.SetDecimalPoint(TRUE);
        const std::string text = Formatted(indicator, c.format >= 2 ? 12 : 12.3);
        // Lengths alone are compared, since the counts govern padding and decimals; the digits
        // themselves are not the point here.
        EXPECT_EQ(text.size(), std::string(c.text).size()) << c.cells << " cells, " << c.decimals << " decimals";
        EXPECT_NO_FATAL_FAILURE(indicator.Draw());
    }
}

TEST(KTNumericIndicatorDraw, CellsCharactersAndTypes)
{
    RecordedIndicator indicator;
    indicator.SetSign(TRUE);
    indicator.SetLeadingZeros(FALSE);
    indicator.SetDecimalPoint(TRUE);
    indicator.SetIndicatorValue(-12.3);
    indicator.Draw();
    using T = CKTNumericIndicatorImpl;
    // Read from the right, -12.3 takes cells 0 to 4. The type follows the place in the number: 3
    // is a decimal because it stands after the point, 2 and 1 are digits.
    const std::vector<DrawnChar> expected = {
        {0, '3', T::kCellDecimal, {}}, {1, '.', T::kCellPoint, {}}, {2, '2', T::kCellDigit, {}},
        {3, '1', T::kCellDigit, {}},   {4, '-', T::kCellSign, {}},
    };
    EXPECT_EQ(indicator.chars, expected) << "two empty cells on the left";
    EXPECT_EQ(indicator.gaps, 6) << "gaps between all seven cells";

    indicator.SetFormat(T::kExponential);
    indicator.SetCells(9);
    indicator.SetIndicatorValue(-1500);
    indicator.Draw();
    ASSERT_EQ(indicator.Shown(), "-1.5e+03");
    int signs = 0;
    for (const DrawnChar& d : indicator.chars) signs += d.type == T::kCellSign;
    EXPECT_EQ(signs, 1) << "only the leading '-': the exponent's '+' is a digit cell";
    EXPECT_EQ(indicator.chars.back().type, T::kCellSign);
    // Counted from the right, -1.5e+03 has 3 at index 0, then 0, +, e, and the 5 at index 4. The
    // exponent's digits must not be taken for decimals although they too stand after the point.
    EXPECT_EQ(indicator.chars[4].c, '5');
    EXPECT_EQ(indicator.chars[4].type, T::kCellDecimal) << "the digit after the point";
    EXPECT_EQ(indicator.chars[0].type, T::kCellDigit) << "the exponent's digits";

    // A huge count lays out no more cells than a text can fill.
    indicator.SetCells(2000000000);
    indicator.SetFormat(T::kFixedPoint);
    indicator.Draw();
    EXPECT_EQ(indicator.Shown(), "-1500.0");
    EXPECT_EQ(indicator.gaps, T::kMaxCells - 1);

    // With no cells there is neither a character nor a gap to place, but the background and its
    // frame are still painted.
    indicator.SetCells(0);
    const std::vector<std::string> log = indicator.Draw();
    EXPECT_TRUE(indicator.chars.empty());
    EXPECT_EQ(CountOf(log, "FillRectangle"), 1) << "background and frame only";
    EXPECT_EQ(CountOf(log, "DrawRectangle"), 1);
}

// Integers and hexadecimal numbers have no decimals: every cell is a digit.
TEST(KTNumericIndicatorDraw, NumbersWithoutAPointAreDigitsOnly)
{
    using T = CKTNumericIndicatorImpl;
    for (const int format : {int(T::kFixedPoint), int(T::kHex32)}) {
        RecordedIndicator indicator;
        indicator.SetFormat(format);
        indicator.SetDecimals(0);
        indicator.SetLeadingZeros(FALSE);
        indicator.SetIndicatorValue(1234);
        indicator.Draw();
        // Without this check an indicator that drew nothing would pass the loop below unnoticed.
        ASSERT_FALSE(indicator.chars.empty()) << format;
        // The cast is needed because isxdigit is undefined for negative values, which a plain char
        // may hold.
        for (const DrawnChar& d : indicator.chars)
            if (std::isxdigit(static_cast<unsigned char>(d.c)))
                EXPECT_EQ(d.type, T::kCellDigit) << format << " '" << d.c << "'";
    }
}

// A number longer than the cells laid out is an error, never its last digits.
TEST(KTNumericIndicatorDraw, ANumberLongerThanTheCellsLaidOutShowsError)
{
    using T = CKTNumericIndicatorImpl;
    RecordedIndicator indicator(T::kTextStyle, 2000);
    indicator.SetFormat(T::kFixedPoint);
    indicator.SetDecimals(0);
    indicator.SetSign(FALSE);
    indicator.SetLeadingZeros(FALSE);
    // One cell more than the limit is asked for, so the formatted number can be as long as the
    // requested count and still not fit the cells really laid out.
    indicator.SetCells(T::kMaxCells + 1);
    indicator.SetIndicatorValue(1e64);  // 65 digits
    indicator.Draw();
    EXPECT_EQ(indicator.Shown(), "Error");
    indicator.SetIndicatorValue(1e62);  // 63 digits fit, as the double holds them
    indicator.Draw();
    EXPECT_EQ(indicator.Shown(), "100000000000000003502199685943161173046080317798311825604870144");
}

TEST(KTNumericIndicatorDraw, States)
{
    struct Case {
        int style;
        int state;
        const char* shown;
        // Counts the DrawText calls. A switched off cell is recorded as a tab and writes no text,
        // while a cell that is not ready writes a dash, hence 7 for seven cells.
        int texts;
    } cases[] = {
        {0, CKTNumericIndicatorImpl::kOff, "\t\t\t\t\t\t\t", 0},
        {0, CKTNumericIndicatorImpl::kNotReady, "-------", 7},
        {0, CKTNumericIndicatorImpl::kError, "Error", 5},
        {1, CKTNumericIndicatorImpl::kOff, "\t\t\t\t\t\t\t", 0},
    };
    for (const Case& c : cases) {
        RecordedIndicator indicator(c.style);
        indicator.gm.SetCaps(63);  // unlit segments need a back end with opacity
        indicator.SetIndicatorValue(12.3);
        indicator.SetState(c.state);
        const std::vector<std::string> log = indicator.Draw();
        EXPECT_EQ(indicator.Shown(), c.shown) << c.state;
        EXPECT_EQ(CountOf(log, "DrawText"), c.texts) << c.state;
        if (c.state == CKTNumericIndicatorImpl::kError)
            for (const DrawnChar& d : indicator.chars) EXPECT_EQ(d.type, CKTNumericIndicatorImpl::kCellError);
        // More than seven fills for seven cells shows that unlit segments are painted and not just
        // the background.
        if (c.style == 1) EXPECT_GT(CountOf(log, "Fill"), 7) << "every segment faintly";
    }
}

// While a change is animated, a cell whose character differs draws the present and the coming one.
// Text style rolls them, upward for a growing value and downward for a falling one; segments fade
// in place.
TEST(KTNumericIndicatorDraw, ValueAnimationRollsOrFades)
{
    // Supplies the clock and message queue the animation runs on. Advancing the time makes the
    // timer due, and pumping the queue then delivers it.
    HeadlessDesktop desktop;
    struct Case {
        int style;
        double from;
        double to;
        double shift;  // the present character's move, in cell heights, at the progress reached
    } cases[] = {{0, 19, 21, -1}, {0, 21, 19, 1}, {1, 19, 21, 0}};
    for (const Case& c : cases) {
        RecordedIndicator indicator(c.style);
        indicator.SetCells(2);
        // Two cells without decimals make both digits change between 19 and 21, which is what the
        // count of four characters relies on.
        indicator.SetDecimals(0);
        indicator.SetIndicatorValue(c.from);
        ASSERT_TRUE(indicator.SetIndicatorValue(c.to, FALSE, 1000));
        EXPECT_EQ(indicator.GetValue(0), c.from) << "the old value until the animation ends";
        EXPECT_EQ(indicator.GetPendingValue(), c.to);
        HeadlessDesktop::AdvanceTime(500);
        PumpUntilIdle();
        // The progress is read back instead of being assumed to be a half, and the expected
        // positions are worked out from it.
        const double t = indicator.GetAnimationProgress();
        ASSERT_GT(t, 0.0);
        ASSERT_LT(t, 1.0);
        const std::vector<std::string> log = indicator.Draw();
        ASSERT_EQ(indicator.chars.size(), 4u) << "both cells change: each draws two characters";
        const DrawnChar& present = indicator.chars[0];
        const DrawnChar& coming = indicator.chars[1];
        EXPECT_EQ(present.c, c.from == 19 ? '9' : '1');
        EXPECT_EQ(coming.c, c.from == 19 ? '1' : '9');
        const double h = present.rect.Height();
        if (c.style == 0) {
            // Rolling up with h = 30 and t = 0.25, the present character has its top at -7.5 and
            // the coming one at 22.5. The coming one thus starts exactly where the present one
            // ends, and the clip cuts off what lies outside the cell.
            EXPECT_NEAR(present.rect.top, c.shift * t * h, 1e-9) << "rolling " << (c.shift < 0 ? "up" : "down");
            EXPECT_NEAR(coming.rect.top, -c.shift * (h - t * h), 1e-9);
            EXPECT_EQ(CountOf(log, "SetClip"), 2) << "each rolling cell is clipped";
        } else {
            EXPECT_EQ(present.rect, coming.rect) << "a cross-fade in place";
            EXPECT_EQ(CountOf(log, "SetClip"), 0);
        }
        // Another 40 x 25 = 1000 units carry the animation past its end from wherever it stood.
        // The queue is pumped after each short step, so the timer can keep running.
        for (int i = 0; i < 40; ++i) {
            HeadlessDesktop::AdvanceTime(25);
            PumpUntilIdle();
        }
        EXPECT_EQ(indicator.GetValue(0), c.to) << "in place when the animation ends";
    }
    // SetDirty during an animation shows the target at once.
    RecordedIndicator indicator;
    indicator.SetIndicatorValue(19);
    indicator.SetIndicatorValue(21, FALSE, 1000);
    // The pending value is taken over and the progress goes back to 0, so the following draw has
    // one character for each of the seven cells.
    indicator.SetDirty(TRUE, FALSE);
    EXPECT_EQ(indicator.GetValue(0), 21.0);
    EXPECT_EQ(indicator.GetAnimationProgress(), 0.0);
    indicator.Draw();
    EXPECT_EQ(indicator.Shown(), "0000210") << "the hidden point removed";
    EXPECT_EQ(indicator.chars.size(), 7u) << "no transition";
}

TEST(KTNumericIndicator, ThemesCopyAndAccessibleValue)
{
    RecordedIndicator indicator(CKTNumericIndicatorImpl::kSegmentStyle);
    indicator.SetFormat(CKTNumericIndicatorImpl::kHex32);
    indicator.SetCells(4);
    indicator.AddColorTheme(-1);
    indicator.AddColorTheme(0);
    // Two additions to the first theme make three, so index 2 is the last. Once theme 0 is gone,
    // the current theme is the same one under index 1.
    ASSERT_TRUE(indicator.SelectColorTheme(2));
    EXPECT_FALSE(indicator.RemoveColorTheme(2)) << "the current theme stays";
    EXPECT_TRUE(indicator.RemoveColorTheme(0));
    EXPECT_EQ(indicator.GetColorTheme(), 1) << "moved down with the theme below it";

    CKTNumericIndicatorImpl copy;
    copy.CopyFrom(indicator);
    EXPECT_EQ(copy.GetStyle(), CKTNumericIndicatorImpl::kSegmentStyle);
    EXPECT_EQ(copy.GetFormat(), CKTNumericIndicatorImpl::kHex32) << "the number format is copied too";
    EXPECT_EQ(copy.GetCells(), 4);
    EXPECT_EQ(copy.GetColorThemesCount(), 2);
    EXPECT_NE(copy.GetDigit(), nullptr);

    indicator.SetIndicatorValue(255);
    indicator.SetState(CKTNumericIndicatorImpl::kNotReady);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    // The text is the value as formatted for the four cells, 00FF for 255, followed by the state
    // when it is not the normal one.
    ASSERT_EQ(indicator.get_accValue(self, &text), S_OK);
    std::string value;
    // Narrowing each character is enough here, as the expected text is plain ASCII.
    for (const WCHAR* c = text; *c != 0; ++c) value += static_cast<char>(*c);
    // A BSTR returned by an accessibility call belongs to the caller, who has to free it.
    SysFreeString(text);
    EXPECT_EQ(value, "00FF - NOT READY");
    VARIANT role{};
    ASSERT_EQ(indicator.get_accRole(self, &role), S_OK);
    // In the Windows accessibility roles 41 is static text.
    EXPECT_EQ(role.lVal, 41);
}
