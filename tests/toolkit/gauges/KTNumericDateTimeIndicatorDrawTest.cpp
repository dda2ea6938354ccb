/*
 * Draws the date and time indicator under fixed locale profiles and checks what lands in each
 * cell. A case sets the locale first, then the properties, value and state, calls Update and
 * draws; the recorder then offers the cells as a string, their rectangles, the number of separator
 * fills and the drawing log. Locale overrides outlive an indicator, so the fixture clears them
 * after each test.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/toolkit/DateTimeProfiles.h"
#include "RecordedDateTime.h"

namespace {

using Indicator = CKTNumericDateTimeIndicatorImpl;
using Recorded = RecordedDateTime<Indicator>;

int DateTimeLogCount(const std::vector<std::string>& log, const std::string& prefix)
{
    int count = 0;
    for (const std::string& line : log)
        if (line.starts_with(prefix)) ++count;
    return count;
}

struct DrawCase {
    const char* name;
    DateTimeProfile profile;
    int style;
    int dateTimeStyle;
    int markerCellType;
    int state;
    int dateSeparator;
    // Notation of the recorder: square brackets enclose a separator cell, angle brackets a marker
    // cell, and ~ stands for a cell that is switched off.
    const char* shown;
    // A colon is two dots, a date separator one shape. Two colons thus make 4, a date makes 2, and
    // date with time makes 2 + 4 = 6.
    int dotFills;  // rectangles and slanted bars the separators fill
};

struct DateTimeDrawTest : ::testing::Test {
    // TearDown runs even when an ASSERT has ended the test early, so no profile leaks into the
    // next one.
    void TearDown() override { ResetLocaleOverrides(); }
};

TEST_F(DateTimeDrawTest, CellsSeparatorsAndMarker)
{
    const double morning = OleDate(2026, 3, 5, 9, 5, 7);
    const double evening = OleDate(2026, 3, 5, 21, 30, 0);
    const int seg = Indicator::kSegmentStyle;
    const int text = Indicator::kTextStyle;
    const struct {
        DrawCase c;
        double value;
    } cases[] = {
        {{"24 h segments", kDayFirst24, seg, Indicator::kTime, 0, Indicator::kNormal, 2, " 9[:]05[:]07", 4}, morning},
        {{"marker text", kMonthFirst12, seg, Indicator::kTime, 0, Indicator::kNormal, 2, " 9[:]30[:]00<P>", 4},
         evening},
        {{"two marker cells", kMonthFirst12, seg, Indicator::kTime, 2, Indicator::kNormal, 2, " 9[:]30[:]00<P><M>", 4},
         evening},
        {{"date", kDayFirst24, seg, Indicator::kDate, 0, Indicator::kNormal, 2, "05[.]03[.]2026", 2}, morning},
        {{"date with bars", kDayFirst24, seg, Indicator::kDate, 0, Indicator::kNormal, 4, "05[-]03[-]2026", 2}, morning},
        {{"date with slashes", kDayFirst24, seg, Indicator::kDate, 0, Indicator::kNormal, 5, "05[/]03[/]2026", 2},
         morning},
        {{"date, blank, time", kDayFirst24, seg, Indicator::kDateThenTime, 0, Indicator::kNormal, 2,
          "05[.]03[.]2026 9[:]05[:]07", 6},
         morning},
        {{"error", kDayFirst24, seg, Indicator::kTime, 0, Indicator::kError, 2, " E[:]rr[:]or", 4}, morning},
        {{"not ready", kDayFirst24, seg, Indicator::kTime, 0, Indicator::kNotReady, 2, "--[:]--[:]--", 4}, morning},
        {{"off", kDayFirst24, seg, Indicator::kTime, 0, Indicator::kOff, 2, "~~[:]~~[:]~~", 4}, morning},
        {{"text style", kDayFirst24, text, Indicator::kTime, 0, Indicator::kNormal, 2, " 9[:]05[:]07", 0}, morning},
        {{"text style error", kDayFirst24, text, Indicator::kTime, 0, Indicator::kError, 2, "Error", 0}, morning},
    };
    for (const auto& [c, value] : cases) {
        SCOPED_TRACE(c.name);
        // The profile must be in force before the indicator is created, as its layout and
        // separators follow the locale.
        UseProfile(c.profile);
        Recorded ind(c.style, 240);
        ind.SetDateTimeStyle(c.dateTimeStyle);
        ind.SetDateParts(0);
        ind.SetDateSeparator(c.dateSeparator);
        ind.SetMarkerCellType(c.markerCellType);
        ind.SetIndicatorValue(value);
        ind.SetState(c.state);
        ind.Update(FALSE);
        const std::vector<std::string> log = ind.Draw();
        EXPECT_EQ(ind.Shown(), c.shown);
        EXPECT_EQ(ind.separatorFills, c.dotFills) << "separators are dots and bars";
        // In text style the colons are written as characters, which is why these cases expect no
        // fills but two texts.
        if (c.style == text && c.state == Indicator::kNormal) EXPECT_EQ(DateTimeLogCount(log, "DrawText \":\""), 2);
        // With marker cell type 0 the whole "PM" is written as one text into a single cell,
        // recorded as <P>. With type 2 the letters have a cell each, so no "PM" text appears.
        // Cases without a marker are told by the missing angle bracket.
        const bool markerText = c.markerCellType == 0 && std::string(c.shown).find('<') != std::string::npos;
        EXPECT_EQ(DateTimeLogCount(log, "DrawText \"PM\""), markerText ? 1 : 0);
    }
}

TEST_F(DateTimeDrawTest, SeparatorCellsAreNarrowAndBlockIsCentred)
{
    UseProfile(kDayFirst24);
    Recorded ind(Indicator::kSegmentStyle, 240);
    ind.SetIndicatorValue(OleDate(2026, 3, 5, 12, 34, 56));
    ind.Update(FALSE);
    ind.Draw();
    ASSERT_EQ(ind.drawn.size(), 8u);
    // Cells are recorded from the right. For 12:34:56 the first two are 6 and 5, the third is the
    // colon before them, and the last is the leading 1.
    const CKTRect digit = ind.drawn[0].rect;
    const CKTRect colon = ind.drawn[2].rect;
    // The recorder gives separator cells the type -1; asserting it makes sure the width compared
    // below is a colon's.
    ASSERT_EQ(ind.drawn[2].type, -1);
    EXPECT_LT(colon.Width(), 0.6 * digit.Width()) << "a separator takes a narrow cell";
    const double left = ind.drawn.back().rect.left;
    const double right = digit.right;
    // The margin left of the leading digit must match the margin right of the last one, give or
    // take 3 units.
    EXPECT_NEAR(left - 0.0, 240.0 - right, 3.0) << "the block is centred";

    ind.SetAlignHorz(Indicator::kAlignPerCell);
    ind.Draw();
    EXPECT_NEAR(ind.drawn[2].rect.Width(), ind.drawn[0].rect.Width(), 1e-9) << "per-cell alignment: full cells";
}

TEST_F(DateTimeDrawTest, MarkerTextFitsItsCellWithTheSignBrush)
{
    UseProfile(kMonthFirst12);
    Recorded ind(Indicator::kSegmentStyle, 240);
    ind.SetIndicatorValue(OleDate(2026, 3, 5, 9, 30, 0));
    ind.Update(FALSE);
    const std::vector<std::string> log = ind.Draw();
    // The brush is looked for by its description in the log line, which ties the marker text to
    // the sign colour and not just to its wording.
    const std::string sign = RecordingGraphicsManager::Describe(ind.GetColors().m_brSign);
    int marker = 0;
    for (const std::string& line : log)
        if (line.starts_with("DrawText \"AM\"") && line.find(sign) != std::string::npos) ++marker;
    EXPECT_EQ(marker, 1);
    // The marker follows the time, so its cell is the rightmost one and was recorded first.
    const Recorded::Drawn& cell = ind.drawn.front();
    ASSERT_EQ(cell.c, 'A');
    // The recording manager measures "WW" as wide and as tall as the font size:
    // the derived size is what fits the cell both ways.
    const double fits = std::min(cell.rect.Width(), cell.rect.Height());
    std::string line;
    for (const std::string& l : log)
        if (l.starts_with("DrawText \"AM\"")) line = l;
    // The size is compared as a whole number: a fit of 23.7 is looked for as " 23", which also
    // matches a logged size with decimals.
    EXPECT_NE(line.find(" " + std::to_string(static_cast<int>(fits))), std::string::npos) << line << " " << fits;
}

}  // namespace
