// The "SysDateTimePick32" control of the up-down kind: DTM_SETSYSTEMTIME and
// DTM_GETSYSTEMTIME, the fields of the locale's short date and time pictures
// and of DTM_SETFORMAT, editing by arrow keys, digits and the up-down
// buttons within each field's limits, DTN_DATETIMECHANGE for what the user
// changes, and the control's look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "ControlParent.h"
#include "ControlTestSupport.h"
#include "platform/afxwin/CDateTimeCtrl.h"
#include "platform/gdi/Surface.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Sets, types into and clicks a date and time picker, then checks its value, its shown text and
// the change reports it sends. Most tests build a PickerFixture, whose parent window catches
// WM_NOTIFY and appends the reported times to `changes`, so a test can compare what the picker
// holds with what it told its parent. Injected keys go to whichever window has the focus, so a
// test sets a time, focuses the picker and only then types. The look tests make their own desktop
// and parent and compare a printed picture with a stored one.
SYSTEMTIME Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // wDayOfWeek and wMilliseconds stay zero. Nothing is range-checked, so the tests can also
    // build impossible dates such as month 13.
    SYSTEMTIME t{};
    t.wYear = WORD(year);
    t.wMonth = WORD(month);
    t.wDay = WORD(day);
    t.wHour = WORD(hour);
    t.wMinute = WORD(minute);
    t.wSecond = WORD(second);
    return t;
}

// Leaves out wDayOfWeek, which the control fills in and Make leaves at zero; comparing the whole
// structures would fail on equal times.
bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

std::string Show(const SYSTEMTIME& t)
{
    // Six WORDs of at most five digits, five separators and the terminator come to 36 bytes, so
    // even impossible values fit.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
}

// Owns the desktop, the parent and the picker of one test. A change report that is not GDT_VALID
// or comes from another control ID fails the running test from inside the handler.
struct PickerFixture {
    explicit PickerFixture(DWORD style = DTS_UPDOWN | DTS_SHORTDATEFORMAT, const char* format = nullptr)
    {
        // Installed before the windows exist, so that notifications sent during creation are
        // handled as well.
        spy.SetHandler([this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            if (message != WM_NOTIFY)
                return false;
            // NMHDR is the first member of each notification structure. The code has to be checked
            // before the pointer may be read as the larger NMDATETIMECHANGE.
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == DTN_DATETIMECHANGE) {
                const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
                EXPECT_EQ(change->dwFlags, DWORD(GDT_VALID));
                EXPECT_EQ(header->idFrom, 42u);
                // Kept as text because the structure belongs to the sender and is only good during
                // the call.
                changes.push_back(Show(change->st));
            }
            result = 0;
            return true;
        });
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        // For a child window the menu argument carries the control ID, here the 42 that the
        // handler expects in idFrom.
        picker = CreateWindowExA(0, DATETIMEPICK_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 140,
                                 22, parent, HMENU(42), nullptr, nullptr);
        // Without a format the picker keeps the picture its style selects.
        if (format)
            SendMessageA(picker, DTM_SETFORMATA, 0, LPARAM(format));
        PumpUntilIdle();
    }
    // Destroying the parent destroys the picker and its buttons too. It happens in the destructor
    // body, while the spy and `changes` that the handler uses are still alive.
    ~PickerFixture() { DestroyWindow(parent); }

    // For times the picker must accept; a refusal fails the test here. Refused values are sent
    // directly instead.
    void Set(const SYSTEMTIME& t) { EXPECT_TRUE(SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&t))); }
    SYSTEMTIME Get() const
    {
        SYSTEMTIME t{};
        EXPECT_EQ(SendMessageA(picker, DTM_GETSYSTEMTIME, 0, LPARAM(&t)), GDT_VALID);
        return t;
    }
    std::string Text() const
    {
        char text[64] = {};
        GetWindowTextA(picker, text, sizeof text);
        return text;
    }
    void Focus()
    {
        SetFocus(picker);
        PumpUntilIdle();
    }
    // Has no target window: the keys go to the focused one, so Focus or a click on the picker must
    // come first.
    void Keys(const std::vector<BYTE>& keys)
    {
        for (BYTE key : keys)
            marlevo::testkit::PressKey(key);
        PumpUntilIdle();
    }
    void Type(const char* text)
    {
        marlevo::testkit::TypeText(text);
        PumpUntilIdle();
    }
    // GW_CHILD yields the topmost child, which for this picker is the up-down control.
    HWND UpDown() const { return GetWindow(picker, GW_CHILD); }

    // Declared first, so it is constructed before the spy and the windows and destroyed after
    // them.
    HeadlessDesktop desktop{400, 300};
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    HWND picker = nullptr;
    std::vector<std::string> changes;
};

}  // namespace

TEST(DateTimePicker, SetAndGetRoundTripAndImpossibleDatesAreRefused)
{
    PickerFixture f;
    // Takes in a leap day and both ends of the accepted range: 1601 is the first year, and
    // 9999-12-31 23:59:59 the last second.
    const SYSTEMTIME valid[] = {Make(2026, 12, 14, 10, 30, 5), Make(2024, 2, 29), Make(1601, 1, 1),
                                Make(9999, 12, 31, 23, 59, 59)};
    for (const SYSTEMTIME& t : valid) {
        f.Set(t);
        EXPECT_EQ(Show(f.Get()), Show(t));
    }
    f.Set(Make(2026, 12, 14, 10, 30, 5));
    // Make left wDayOfWeek at 0, which means Sunday, so the 1 must have been worked out by the
    // picker.
    EXPECT_EQ(f.Get().wDayOfWeek, 1) << "14 December 2026 is a Monday";
    // Each value breaks one limit: 29 February in a common year, month 13, 31 April, hour 24,
    // minute 60, the day before 1601 and month 0.
    const SYSTEMTIME invalid[] = {Make(2023, 2, 29), Make(2026, 13, 1), Make(2026, 4, 31), Make(2026, 1, 1, 24),
                                  Make(2026, 1, 1, 0, 60), Make(1600, 12, 31), Make(2026, 0, 1)};
    for (const SYSTEMTIME& t : invalid) {
        EXPECT_FALSE(SendMessageA(f.picker, DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&t))) << Show(t);
        EXPECT_EQ(Show(f.Get()), "2026-12-14 10:30:05") << "a refused value changes nothing";
    }
    EXPECT_FALSE(SendMessageA(f.picker, DTM_SETSYSTEMTIME, GDT_NONE, 0)) << "the picker always holds a date";
    // There is no structure to fill, so the answer is GDT_ERROR.
    EXPECT_EQ(SendMessageA(f.picker, DTM_GETSYSTEMTIME, 0, 0), GDT_ERROR);
    EXPECT_TRUE(f.changes.empty()) << "only the user's changes are reported";

    CDateTimeCtrl wrapper;
    wrapper.Attach(f.picker);
    const SYSTEMTIME through = Make(2030, 6, 1, 8, 0, 0);
    EXPECT_TRUE(wrapper.SetTime(&through));
    SYSTEMTIME read{};
    EXPECT_EQ(wrapper.GetTime(&read), DWORD(GDT_VALID));
    EXPECT_TRUE(SameTime(read, through));
    // Lets go of the handle before the wrapper leaves scope, so the fixture stays the one that
    // destroys the window.
    wrapper.Detach();
}

TEST(DateTimePicker, FieldsFollowTheLocalePictureOrTheFormatSet)
{
    struct Case {
        DWORD style;
        const char* format;
        const char* text;
    };
    // DTS_TIMEFORMAT contains the DTS_UPDOWN bit and DTS_SHORTDATEFORMAT is zero, so all rows are
    // up-down pickers and the fourth and fifth replace the short date. Quoted parts of a format
    // are copied as they stand: "'Day' d" gives "Day 7" for the 7th.
    const Case cases[] = {
        {DTS_UPDOWN | DTS_SHORTDATEFORMAT, nullptr, "3/7/2026"},
        {DTS_TIMEFORMAT, nullptr, "1:05:09 PM"},
        {DTS_TIMEFORMAT, "HH:mm:ss", "13:05:09"},
        {DTS_UPDOWN, "dd'.'MM'.'yy", "07.03.26"},
        {DTS_UPDOWN, "'Day' d", "Day 7"},
    };
    for (const Case& c : cases) {
        PickerFixture f(c.style, c.format);
        f.Set(Make(2026, 3, 7, 13, 5, 9));
        EXPECT_EQ(f.Text(), c.text) << c.format;
    }
}

// The steps build on each other, so a changed key shifts the values after it. A day cut to fit a
// shorter month is not restored later: the 31st becomes 28 and stays 28 while the year goes up to
// 2028.
TEST(DateTimePicker, ArrowKeysMoveBetweenFieldsAndStepWithinTheirLimits)
{
    PickerFixture f;  // M/d/yyyy
    f.Set(Make(2026, 1, 31));
    f.Focus();
    f.Keys({VK_UP});
    EXPECT_EQ(Show(f.Get()), "2026-02-28 00:00:00") << "month up; the 31st becomes February's last day";
    f.Keys({VK_RIGHT, VK_UP});
    EXPECT_EQ(f.Get().wDay, 1) << "day 28 of February 2026 wraps to 1";
    f.Keys({VK_DOWN});
    EXPECT_EQ(f.Get().wDay, 28);
    f.Keys({VK_RIGHT, VK_UP, VK_UP});
    EXPECT_EQ(f.Get().wYear, 2028);
    f.Keys({VK_LEFT, VK_UP});
    EXPECT_EQ(Show(f.Get()), "2028-02-29 00:00:00") << "leap year: day 28 steps to 29";
    f.Keys({VK_RIGHT, VK_RIGHT, VK_DOWN});
    EXPECT_EQ(f.Get().wMonth, 1) << "Right from the year wraps to the month";
    f.Keys({VK_DOWN});
    EXPECT_EQ(f.Get().wMonth, 12) << "month 1 down wraps to 12";
    EXPECT_EQ(f.Get().wYear, 2028) << "a wrapping field leaves the others";
    // Thirteen keys were pressed, but only the eight Up and Down presses are reported. The five
    // Left and Right presses move the selection and send nothing.
    EXPECT_EQ(f.changes,
              (std::vector<std::string>{"2026-02-28 00:00:00", "2026-02-01 00:00:00", "2026-02-28 00:00:00",
                                        "2027-02-28 00:00:00", "2028-02-28 00:00:00", "2028-02-29 00:00:00",
                                        "2028-01-29 00:00:00", "2028-12-29 00:00:00"}));
}

TEST(DateTimePicker, TimeFieldsWrapAtTheirLimits)
{
    struct Case {
        SYSTEMTIME start;
        std::vector<BYTE> keys;
        const char* text;
    };
    // The hour is selected at first, so Left wraps round to the seconds. In the last row End takes
    // the hour to 23, Right moves to the minutes and Home takes them to 0, giving 23:00:02.
    const Case cases[] = {
        {Make(2026, 1, 1, 23, 10, 10), {VK_UP}, "00:10:10"},
        {Make(2026, 1, 1, 0, 10, 10), {VK_DOWN}, "23:10:10"},
        {Make(2026, 1, 1, 5, 59, 10), {VK_RIGHT, VK_UP}, "05:00:10"},
        {Make(2026, 1, 1, 5, 0, 0), {VK_RIGHT, VK_DOWN}, "05:59:00"},
        {Make(2026, 1, 1, 5, 1, 59), {VK_LEFT, VK_UP}, "05:01:00"},
        {Make(2026, 1, 1, 5, 1, 2), {VK_END, VK_RIGHT, VK_HOME}, "23:00:02"},
    };
    for (const Case& c : cases) {
        PickerFixture f(DTS_TIMEFORMAT, "HH:mm:ss");
        f.Set(c.start);
        f.Focus();
        f.Keys(c.keys);
        EXPECT_EQ(f.Text(), c.text);
        // Checked because an hour going from 23 to 0, or from 0 to 23, must not carry into the
        // day.
        EXPECT_EQ(f.Get().wDay, 1) << "the time's date stays";
    }
}

TEST(DateTimePicker, DigitsFillAFieldAndMoveOnWhenNoMoreFit)
{
    struct Case {
        DWORD style;
        const char* format;
        const char* typed;
        const char* text;
        // Counts the reports, not the digits. A digit that leaves the value as it was sends none:
        // in "235907" the 0 typed into seconds that are already 0 is silent, so six digits give
        // five reports.
        int changes;
    };
    // A field is done when another digit could not fit: 7 as a month is, since 70 is over 12,
    // while 1 waits for a possible 10 to 12. "120000p" reports hour 1, hour 12, minute 0 and the
    // change to PM, so four.
    const Case cases[] = {
        {DTS_UPDOWN, nullptr, "12252030", "12/25/2030", 5},  // "1" sets January, "12" December
        {DTS_UPDOWN, nullptr, "7", "7/15/2026", 1},          // 70 passes 12: done, on to the day
        {DTS_UPDOWN, nullptr, "031", "3/1/2026", 2},         // "0" alone is no month; then day "1" waits
        {DTS_UPDOWN, nullptr, "2x3", "2/3/2026", 2},          // letters are ignored
        {DTS_UPDOWN, nullptr, "11", "11/15/2026", 2},         // "1" sets January, then "11"
        {DTS_UPDOWN, nullptr, "11999", "11/9/99", 3},         // a year is taken once its four digits are in
        {DTS_TIMEFORMAT, "HH:mm:ss", "235907", "23:59:07", 5},
        {DTS_TIMEFORMAT, "HH:mm:ss", "9", "09:30:00", 1},
        {DTS_TIMEFORMAT, "HH:mm:ss", "77", "07:07:00", 2},   // 7 x 10 passes 59: the minutes are done
        {DTS_TIMEFORMAT, nullptr, "120000p", "12:00:00 PM", 4},
        {DTS_TIMEFORMAT, nullptr, "07003a", "7:00:03 AM", 3},
    };
    for (const Case& c : cases) {
        PickerFixture f(c.style, c.format);
        // Fields that are not typed keep these values, which is why "7" alone gives 7/15/2026.
        f.Set(Make(2026, 6, 15, 10, 30, 0));
        f.Focus();
        f.Type(c.typed);
        EXPECT_EQ(f.Text(), c.text) << c.typed;
        EXPECT_EQ(int(f.changes.size()), c.changes) << c.typed;
    }
}

TEST(DateTimePicker, ATypedYearOutsideTheCalendarBeepsAndIsNotTaken)
{
    PickerFixture f;
    f.Set(Make(2026, 6, 15));
    f.Focus();
    // The month is selected first, so one step left wraps to the last field.
    f.Keys({VK_LEFT});  // the year
    // Drops earlier sounds, so the count below covers only the typed year.
    ClearRecordedSounds();
    // The year is judged at its fourth digit: 0999 lies before 1601 and is refused as a whole,
    // with one beep and no report.
    f.Type("0999");
    EXPECT_EQ(f.Get().wYear, 2026);
    int beeps = 0;
    for (const SoundRecord& sound : RecordedSounds())
        beeps += sound.beep ? 1 : 0;
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(f.changes.empty());
}

TEST(DateTimePicker, TheUpDownButtonsStepTheSelectedFieldAndFocusThePicker)
{
    PickerFixture f(DTS_TIMEFORMAT, "HH:mm:ss");
    f.Set(Make(2026, 1, 1, 23, 59, 0));
    HWND upDown = f.UpDown();
    ASSERT_NE(upDown, nullptr);
    char name[32] = {};
    GetClassNameA(upDown, name, sizeof name);
    EXPECT_STREQ(name, UPDOWN_CLASSA);
    RECT buttons, picker;
    GetWindowRect(upDown, &buttons);
    GetClientRect(f.picker, &picker);
    // Turns the client rectangle's two corners into screen coordinates, the ones GetWindowRect
    // uses, so the edges can be compared.
    MapWindowPoints(f.picker, nullptr, reinterpret_cast<POINT*>(&picker), 2);
    EXPECT_EQ(buttons.right, picker.right) << "the buttons sit at the right edge";
    const int x = (buttons.left + buttons.right) / 2;
    // Two pixels below the top edge lies in the upper button. The lower one is hit at bottom - 3,
    // since a RECT's bottom is already outside.
    marlevo::testkit::ClickAt(POINT{x, buttons.top + 2});
    PumpUntilIdle();
    EXPECT_EQ(GetFocus(), f.picker);
    EXPECT_EQ(f.Text(), "00:59:00") << "the hour, selected first, wraps up";
    // Needs no Focus call, because the click above gave the picker the focus.
    f.Keys({VK_RIGHT});
    marlevo::testkit::ClickAt(POINT{x, buttons.bottom - 3});
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "00:58:00");
    // Two quick clicks on one spot must count as two steps: 58 goes to 59 and then wraps to 00,
    // with the hour left at 00.
    marlevo::testkit::ClickAt(POINT{x, buttons.top + 2});
    marlevo::testkit::ClickAt(POINT{x, buttons.top + 2});
    PumpUntilIdle();
    EXPECT_EQ(f.Text(), "00:00:00");
    EXPECT_EQ(f.changes.size(), 4u);
}

TEST(DateTimePicker, AClickSelectsTheFieldUnderIt)
{
    PickerFixture f(DTS_TIMEFORMAT, "HH:mm:ss");
    f.Set(Make(2026, 1, 1, 10, 20, 30));
    f.Focus();
    // Moves the selection away from the hours. If the click selected nothing, Up would give
    // 10:20:31 instead of 11:20:30.
    f.Keys({VK_LEFT});  // the seconds
    RECT client;
    GetClientRect(f.picker, &client);
    marlevo::testkit::ClickAt(marlevo::testkit::ScreenPoint(f.picker, 4, client.bottom / 2));
    PumpUntilIdle();
    f.Keys({VK_UP});
    EXPECT_EQ(f.Text(), "11:20:30") << "the hours lie at the left edge";
}

TEST(DateTimePicker, DisabledPickerTakesNoKeys)
{
    PickerFixture f(DTS_TIMEFORMAT, "HH:mm:ss");
    f.Set(Make(2026, 1, 1, 10, 20, 30));
    f.Focus();
    // Disabling the picker must reach its child buttons too, or they could still step the value.
    EnableWindow(f.picker, FALSE);
    EXPECT_FALSE(IsWindowEnabled(f.UpDown()));
    SetFocus(f.picker);
    // On an enabled picker Up would give hour 11 and the digit hour 5, so the unchanged text shows
    // that both were ignored.
    f.Keys({VK_UP});
    f.Type("5");
    EXPECT_EQ(f.Text(), "10:20:30");
    EXPECT_TRUE(f.changes.empty());
}

// One picture to compare. The name is used for the stored picture and as the test's suffix, so it
// must be unique and hold only letters, digits and underscores.
struct PickerLook {
    const char* name;
    DWORD style;
    const char* format;
    bool focused;
    bool enabled;
};

class DateTimePickerLook : public ::testing::TestWithParam<PickerLook> {};

// Exact match: the picture is drawn by this control alone.
TEST_P(DateTimePickerLook, PrintedControlMatchesGolden)
{
    const PickerLook& c = GetParam();
    HeadlessDesktop desktop(400, 300, 96);
    marlevo::testkit::ControlParent parent(380, 280);
    HWND picker = parent.Child(DATETIMEPICK_CLASSA, c.style | WS_BORDER, 0, 0, 120, 22, 42);
    if (c.format)
        SendMessageA(picker, DTM_SETFORMATA, 0, LPARAM(c.format));
    const SYSTEMTIME t = Make(2026, 12, 14, 21, 5, 30);
    SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&t));
    // Comes before EnableWindow, since a disabled window cannot take the focus.
    if (c.focused)
        SetFocus(picker);
    EnableWindow(picker, c.enabled);
    PumpUntilIdle();
    // The buttons are a child: printed with the control.
    const SIZE size = control_test::ClientSize(picker);
    // Sized to the client area, and printed without PRF_NONCLIENT, so the border is not in the
    // picture.
    PixelCanvas printed(size.cx, size.cy);
    SendMessageA(picker, WM_PRINT, WPARAM(printed.dc()), PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
    const auto surface = marlevo::gdi::BitmapSurface(printed.bitmap());
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*surface, control_test::GoldenPath(c.name), 0, c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DateTimePickerLook,
    ::testing::Values(PickerLook{"datetime_date_96", DTS_UPDOWN | DTS_SHORTDATEFORMAT, nullptr, false, true},
                      PickerLook{"datetime_time_focused_96", DTS_TIMEFORMAT, "HH:mm:ss", true, true},
                      PickerLook{"datetime_disabled_96", DTS_TIMEFORMAT, nullptr, false, false}),
    [](const auto& info) { return std::string(info.param.name); });
