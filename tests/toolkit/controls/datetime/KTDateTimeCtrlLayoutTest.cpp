// The date-time control's parts, texts and layout: the part list built
// from the user locale, the month display, the designators, read-only and
// state-word rules, the limits, WM_GETTEXT, and the widths at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DateTimeFixture.h"
#include "platform/base/Locale.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"

namespace kt_datetime_layout_test {

using namespace datetimetest;
using Kinds = std::vector<int>;
using C = CKTDateTimeCtrl;

// Collects the kinds in index order, so that one comparison checks the number of parts and their
// order together.
Kinds PartKinds(const CKTDateTimeCtrl& control)
{
    Kinds kinds;
    for (int i = 0; i < control.GetPartCount(); ++i) kinds.push_back(control.GetPartKind(i));
    return kinds;
}

// A pair of locale settings with the part list they must produce. The order string is "0" for
// month first, "1" for day first and "2" for year first; the clock string is "0" for 12 hours and
// "1" for 24.
struct LocaleRow {
    const char* name;
    const char* idate;
    const char* itime;
    int state;  // added to date, time, check box
    Kinds kinds;
};

// The AM/PM part appears only in the rows with a 12-hour clock, where it comes last, after the
// seconds if they are shown.
TEST(KTDateTimeCtrlLayoutTest, PartsFollowTheLocaleOrderClockAndState)
{
    const int base = C::kShowDate | C::kShowTime | C::kShowCheckBox | C::kClockFromLocale;
    const LocaleRow rows[] = {
        {"day-month-year, 12 hours, seconds", "1", "0", C::kShowSeconds,
         {C::kPartCheck, C::kPartDay, C::kPartMonth, C::kPartYear, C::kPartHour, C::kPartMinute, C::kPartSecond,
          C::kPartAmPm}},
        {"year-month-day, 24 hours", "2", "1", 0,
         {C::kPartCheck, C::kPartYear, C::kPartMonth, C::kPartDay, C::kPartHour, C::kPartMinute}},
        {"month-day-year, 12 hours", "0", "0", 0,
         {C::kPartCheck, C::kPartMonth, C::kPartDay, C::kPartYear, C::kPartHour, C::kPartMinute, C::kPartAmPm}},
    };
    for (const LocaleRow& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage;
        // The settings are changed after the stage has put its own locale tables in place and
        // before the control is created, so the control sees these values.
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, row.idate);
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITIME, row.itime);
        CKTDateTimeCtrl& control = stage.Create();
        // The second argument names the bits to change: those missing from the first are cleared,
        // so nothing from the default state is left to add parts.
        control.SetState(base | row.state, 0x3FF);
        EXPECT_EQ(row.kinds, PartKinds(control));
        EXPECT_EQ(1, control.GetCurrentPart()) << "the first part after the check box is current";
    }
}

// An order of the control's own overrides the locale's; only 1 and 2 name
// another order than month first, whatever other number is stored.
TEST(KTDateTimeCtrlLayoutTest, AnOwnDateOrderOverridesTheLocale)
{
    const Kinds dayFirst{C::kPartDay, C::kPartMonth, C::kPartYear};
    const Kinds yearFirst{C::kPartYear, C::kPartMonth, C::kPartDay};
    const Kinds monthFirst{C::kPartMonth, C::kPartDay, C::kPartYear};
    // The rows only refer to the three lists above, which must therefore outlive them. 257 has 1
    // in its low byte, so it would come out as day first if the order were cut down to a byte.
    const struct {
        int order;
        const Kinds& kinds;
    } rows[] = {{1, dayFirst}, {2, yearFirst}, {0, monthFirst}, {3, monthFirst}, {257, monthFirst}, {-2, monthFirst}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.order);
        Stage stage;
        // The locale says year first, so a month-first result cannot have come from it.
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE, "2");
        CKTDateTimeCtrl& control = stage.Create();
        control.m_nDateOrder = row.order;
        // Only the date is shown, which leaves the three date parts and nothing else to compare.
        // The order is stored before this call, so the list is built with it.
        control.SetState(C::kShowDate, 0x3FF);
        EXPECT_EQ(row.kinds, PartKinds(control));
    }
}

TEST(KTDateTimeCtrlLayoutTest, NeitherDateNorTimeShowsBoth)
{
    Stage stage;
    CKTDateTimeCtrl& control = stage.Create();
    control.SetState(C::kShowCheckBox, 0x3FF);
    // The state word itself gains both bits; it is not only the layout that behaves as if they
    // were set.
    EXPECT_EQ(C::kShowDate | C::kShowTime, control.GetState() & (C::kShowDate | C::kShowTime));
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((Kinds{C::kPartCheck, C::kPartMonth, C::kPartDay, C::kPartYear, C::kPartHour, C::kPartMinute,
                     C::kPartAmPm}),
              PartKinds(control));
}

TEST(KTDateTimeCtrlLayoutTest, ShortDateFormatGivesTheMonthDisplay)
{
    struct Row {
        const char* format;
        int display;
        const char* month;  // the month part of 3 March 2024
    };
    // Four letters M ask for the full name, three for the abbreviation in either case, and one or
    // two for the number. The number has two digits even when the format has a single M.
    const Row rows[] = {
        {"dd-MMMM-yyyy", 1, "March"},
        {"dd-mmm-yyyy", 0, "Mar"},
        {"MM/dd/yyyy", 2, "03"},
        {"M/d/yyyy", 2, "03"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        Stage stage;
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, row.format);
        auto* control = new CKTDateTimeCtrl;
        // -1 leaves the choice to the locale's short date format. Once the control is created, the
        // field holds the display that was found, which is checked below.
        control->m_monthFormat = -1;
        control->SetState(C::kShowDate, 0x3FF);
        stage.Create(control);
        EXPECT_EQ(row.display, control->m_monthFormat);
        // The month's index is looked up by kind, since the date order places it.
        int monthPart = -1;
        for (int i = 0; i < control->GetPartCount(); ++i)
            if (control->GetPartKind(i) == C::kPartMonth) monthPart = i;
        EXPECT_STREQ(row.month, control->GetPartText(Local(2024, 3, 3), monthPart).GetString());
    }
}

TEST(KTDateTimeCtrlLayoutTest, DisplayTextInBothLocales)
{
    struct Row {
        Locale locale;
        int monthFormat;
        const char* text;
    };
    // Names and numbers are joined by the same date separator, "/" or ".". The \xC3\xA4 is the
    // UTF-8 form of the a with umlaut. The 9 seconds of the value do not appear, as seconds are
    // not shown by default.
    const Row rows[] = {
        {Locale::kEnglish, 0, "Mar/15/2024 02:05 PM"},
        {Locale::kEnglish, 1, "March/15/2024 02:05 PM"},
        {Locale::kEnglish, 2, "03/15/2024 02:05 PM"},
        {Locale::kGerman, 2, "15.03.2024 14:05"},
        {Locale::kGerman, 1, "15.M\xC3\xA4rz.2024 14:05"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Stage stage(96, row.locale);
        auto* control = new CKTDateTimeCtrl;
        // Set before Create, so that the control is laid out with this month display from the
        // start.
        control->m_monthFormat = row.monthFormat;
        stage.Create(control);
        control->SetDate(Local(2024, 3, 15, 14, 5, 9));
        EXPECT_STREQ(row.text, control->GetDisplayText().GetString());
    }
}

TEST(KTDateTimeCtrlLayoutTest, DesignatorsAreUpperCasedWithDefaults)
{
    struct Row {
        const char* am;
        const char* pm;
        const char* shownAm;
        const char* shownPm;
    };
    // Empty designators fall back to AM and PM, and others are shown in capitals as they are, dots
    // included.
    const Row rows[] = {{"", "", "AM", "PM"}, {"vorm.", "nachm.", "VORM.", "NACHM."}, {"am", "pm", "AM", "PM"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.am);
        Stage stage;
        // Both designators are in the locale before the control is created, since it is only asked
        // for them afterwards.
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S1159, row.am);
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S2359, row.pm);
        CKTDateTimeCtrl& control = stage.Create();
        EXPECT_STREQ(row.shownAm, control.GetAmDesignator().GetString());
        EXPECT_STREQ(row.shownPm, control.GetPmDesignator().GetString());
        control.SetDate(Local(2024, 3, 15, 9, 30, 0));
        const CString text = control.GetDisplayText();
        // The designator has to be the very end of the text. "Mar/15/2024 09:30 AM" has 20
        // characters, so AM must be found at 18.
        EXPECT_EQ(text.GetLength() - static_cast<int>(strlen(row.shownAm)), text.Find(row.shownAm));
    }
}

TEST(KTDateTimeCtrlLayoutTest, ReadOnlyDropsCheckBoxSpinAndDropButton)
{
    Stage stage;
    CKTDateTimeCtrl& control = stage.Create();
    // The three features must be there to begin with, or the checks after SetReadOnly would prove
    // nothing.
    ASSERT_TRUE(control.HasCheckBoxPart());
    ASSERT_FALSE(control.GetDropButtonRect().IsRectEmpty());
    ASSERT_TRUE(control.GetSpin()->IsWindowVisible());
    control.SetReadOnly(TRUE);
    EXPECT_FALSE(control.HasCheckBoxPart());
    EXPECT_NE(C::kPartCheck, control.GetPartKind(0));
    EXPECT_TRUE(control.GetDropButtonRect().IsRectEmpty());
    EXPECT_FALSE(control.GetSpin()->IsWindowVisible());
    // Read-only overrules the bits without clearing them, so the state word alone does not tell
    // what is on view.
    EXPECT_EQ(C::kShowCheckBox | C::kShowSpin | C::kShowDropButton,
              control.GetState() & (C::kShowCheckBox | C::kShowSpin | C::kShowDropButton))
        << "the state bits stay as set";
}

TEST(KTDateTimeCtrlLayoutTest, LimitsAreNormalisedAtTheNextLayout)
{
    struct Row {
        const char* name;
        COleDateTime minimum;
        COleDateTime maximum;
        COleDateTime wantMinimum;
        COleDateTime wantMaximum;
    };
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    // The widest range the control accepts, from the start of year 100 to the last second of 9998.
    const COleDateTime first = Local(100, 1, 1);
    const COleDateTime last = Local(9998, 12, 31, 23, 59, 59);
    // A maximum that is empty, invalid or too late becomes the last allowed moment, and a minimum
    // that is too early becomes the first. Limits already within the range come back unchanged.
    const Row rows[] = {
        {"empty maximum", first, COleDateTime(0.0), first, last},
        {"maximum beyond 9998", first, Local(9999, 6, 1), first, last},
        {"invalid maximum", first, invalid, first, last},
        {"minimum before 100", COleDateTime(COleDateTime::kMinDate - 400.0), Local(2030, 1, 1), first,
         Local(2030, 1, 1)},
        {"both within", Local(2000, 1, 1), Local(2030, 1, 1), Local(2000, 1, 1), Local(2030, 1, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage;
        CKTDateTimeCtrl& control = stage.Create();
        control.SetMinDate(row.minimum);
        control.SetMaxDate(row.maximum);
        // Setting a limit does not promise a corrected value at once; the layout pass does the
        // correcting, so it is run before the limits are read.
        control.RecalcLayout();
        EXPECT_TRUE(row.wantMinimum == control.GetMinDate()) << control.GetMinDate().Format("%Y-%m-%d").GetString();
        EXPECT_TRUE(row.wantMaximum == control.GetMaxDate()) << control.GetMaxDate().Format("%Y-%m-%d").GetString();
    }
}

TEST(KTDateTimeCtrlLayoutTest, GetTextCopiesWhatFitsWithTheTerminator)
{
    Stage stage;
    CKTDateTimeCtrl& control = stage.Create();
    control.SetDate(Local(2024, 3, 15, 14, 5, 9));
    // Filled with x, so that a write past the stated size would show.
    char buffer[8] = "xxxxxxx";
    // The size counts the terminator: 5 leaves room for the four characters "Mar/" and the zero at
    // index 4. The result leaves the terminator out.
    EXPECT_EQ(4, control.SendMessage(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)));
    EXPECT_STREQ("Mar/", buffer);
    EXPECT_EQ('x', buffer[5]) << "nothing written beyond the buffer size";
    // With no room or no buffer nothing can be copied, and the answer is 0.
    EXPECT_EQ(0, control.SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)));
    EXPECT_EQ(0, control.SendMessage(WM_GETTEXT, 5, 0));
    EXPECT_EQ(control.GetDisplayText().GetLength(), control.SendMessage(WM_GETTEXTLENGTH));
    // A size beyond the int range is room enough, never a short or negative one.
    char whole[128] = {};
    // Cut to 32 bits, the first size would be negative and the second would be 5, which would copy
    // only four characters. Both must yield the whole text, which fits easily into the 128 bytes
    // really there.
    for (const WPARAM size : {WPARAM(1) << 31, (WPARAM(1) << 32) + 5}) {
        const LRESULT copied = control.SendMessage(WM_GETTEXT, size, reinterpret_cast<LPARAM>(whole));
        EXPECT_EQ(control.GetDisplayText().GetLength(), copied);
        EXPECT_STREQ(control.GetDisplayText(), whole);
    }
}

TEST(KTDateTimeCtrlLayoutTest, WidestMonthIsTheSampleInBothLocales)
{
    struct Row {
        Locale locale;
        int monthFormat;
        int month;
    };
    // "September" and "Dezember"/"September" are the widest full names; the
    // abbreviated names are measured the same way; numbers take September.
    const Row rows[] = {{Locale::kEnglish, 1, 9}, {Locale::kGerman, 1, 9}, {Locale::kEnglish, 2, 9}};
    for (const Row& row : rows) {
        Stage stage(96, row.locale);
        auto* control = new CKTDateTimeCtrl;
        control->m_monthFormat = row.monthFormat;
        stage.Create(control);
        // The sample date is what the control measures its parts by, so its month must be the
        // widest in the chosen display; day and year are fixed at 20 and 2000.
        EXPECT_EQ(row.month, control->GetSampleDate().GetMonth());
        EXPECT_EQ(20, control->GetSampleDate().GetDay());
        EXPECT_EQ(2000, control->GetSampleDate().GetYear());
    }
}

// The fixed gaps are the same few pixels at both resolutions, while the button and the spin take
// their widths from the height of the parts.
TEST(KTDateTimeCtrlLayoutTest, WidthsWithAndWithoutAutoSizeSpinAndDropButton)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi);
        CKTDateTimeCtrl& control = stage.Create();
        CRect window;
        control.GetWindowRect(window);
        const CSize content = control.GetContentSize();
        // The window is two pixels larger than the content in each direction, at 144 DPI as well
        // as at 96.
        EXPECT_EQ(content.cx + 2, window.Width()) << "auto-size fits the content";
        EXPECT_EQ(content.cy + 2, window.Height());
        const CRect parts = control.GetPartsRect();
        const CRect button = control.GetDropButtonRect();
        const CRect spin = control.GetSpinRect();
        const int height = parts.Height();
        // One pixel separates the parts from the button. With the button's height - 3 that makes
        // height - 2, the amount that disappears with the button further down.
        EXPECT_EQ(button.left - 1, parts.right);
        EXPECT_EQ(height - 3, button.Width());
        EXPECT_EQ(height - 4, spin.Width());
        EXPECT_LE(button.right, spin.left + 1) << "the button sits left of the spin";
        EXPECT_LE(spin.right, content.cx);

        // Kept before any bit is cleared, as both later widths are measured against it.
        const int widthWithBoth = content.cx;
        control.SetState(0, C::kShowSpin);
        EXPECT_EQ(widthWithBoth - (height - 4), control.GetContentSize().cx);
        control.SetState(0, C::kShowDropButton);
        // The spin is already gone, so both widths come off. With parts 20 pixels high that is 16
        // for the spin and 18 for the button, 34 in all.
        EXPECT_EQ(widthWithBoth - (height - 4) - (height - 2), control.GetContentSize().cx);
        EXPECT_TRUE(control.GetDropButtonRect().IsRectEmpty());

        // From here on the control no longer fits its window to the content. The size given next
        // must stand, and the content fills the client area instead.
        control.SetAutoResize(FALSE);
        control.SetWindowPos(nullptr, 0, 0, stage.Scaled(260), stage.Scaled(30), SWP_NOMOVE | SWP_NOZORDER);
        CRect client;
        control.GetClientRect(client);
        EXPECT_EQ(client.Width(), control.GetContentSize().cx) << "without auto-size the window stays";
        control.GetWindowRect(window);
        EXPECT_EQ(stage.Scaled(260), window.Width());
    }
}

// The whole content should grow by half from 96 to 144 DPI, though not exactly, because text
// widths are rounded and some gaps do not scale.
TEST(KTDateTimeCtrlLayoutTest, PartsAtHundredFortyFourAreWiderThanAtNinetySix)
{
    int widths[2] = {0, 0};
    int index = 0;
    for (const int dpi : {96, 144}) {
        Stage stage(dpi);
        CKTDateTimeCtrl& control = stage.Create();
        widths[index++] = control.GetContentSize().cx;
    }
    // The tolerance is a tenth of the width at 96 DPI: a width of 200 there allows 280 to 320 at
    // 144.
    EXPECT_NEAR(widths[0] * 1.5, widths[1], widths[0] * 0.1);
}

}  // namespace kt_datetime_layout_test
