/*
 * Implements a window that shows a date or time as a row of text fields and lets the user change
 * one field at a time. A picture string is parsed into fields; painting, hit testing and
 * WM_GETTEXT all build their text from those fields and the stored time in DateTimeState. Edits by
 * the user end in Change, which stores the value, repaints and notifies the parent, while
 * DTM_SETSYSTEMTIME writes the time directly and sends no notification. The parent may destroy the
 * window while it is being notified, so code that runs after Change must first check that the
 * state is still there.
 */
#include "platform/controls/DateTimeControl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/CommonControlKit.h"

namespace marlevo::controls {
namespace datetimepick {
namespace {

constexpr int kUpDownId = 1;
constexpr int kMargin = 2;  // text from the left edge, at 96 DPI
constexpr int kUpDownWidth = 16;
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 9999;

enum class FieldKind { Literal, Day, Month, Year, Hour12, Hour24, Minute, Second, AmPm };

struct Field {
    FieldKind kind = FieldKind::Literal;
    // Literals carry 0. For the other kinds the count decides the zero padding and whether a year
    // shows two or four digits.
    int letters = 1;      // how many letters of the picture stood for it
    std::string literal;  // the text of a literal
};

// The time is kept valid at every step: SetValue clamps the day and WriteTime refuses bad input.
// The selected index refers to the field list, so whoever rebuilds the list must choose the index
// anew, as Reformat does.
struct DateTimeState {
    SYSTEMTIME time{};
    std::vector<Field> fields;
    std::string format;  // set by DTM_SETFORMAT; empty: the style's locale picture
    int current = -1;    // the selected field, an editable one or -1
    std::string typed;   // digits typed into the selected field so far
    // Counts only while the typed digits are not empty; FieldText tests both.
    bool showTyped = false;  // they are shown: no value of the field yet (a day "0", part of a year)
    HFONT font = nullptr;
    HWND upDown = nullptr;
    bool focused = false;
};

bool Editable(const Field& field)
{
    return field.kind != FieldKind::Literal;
}

// ---- The calendar -------------------------------------------------------------------------

bool LeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index below. A month outside 1 to 12 gets 31 instead of reading past the
    // table.
    if (month < 1 || month > 12)
        return 31;
    return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// 0 Sunday .. 6 Saturday.
WORD DayOfWeek(int year, int month, int day)
{
    // One offset per month, added to the year's own shift. For 15 March 2024 the sum is 2024 + 506
    // - 20 + 5 + 2 + 15 = 2532, and 2532 % 7 is 5, a Friday. The month must be 1 to 12, as it
    // indexes the table unchecked.
    static const int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as part of the year before, so that a leap day shifts only the
    // dates from March on.
    if (month < 3)
        --year;
    return WORD((year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7);
}

bool ValidTime(const SYSTEMTIME& t)
{
    // The day's upper limit depends on the year and month, which are therefore tested first. The
    // weekday is not tested, because WriteTime computes its own.
    return t.wYear >= kFirstYear && t.wYear <= kLastYear && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
           t.wMilliseconds < 1000;
}

// ---- Fields of a picture ------------------------------------------------------------------

FieldKind KindOf(char letter, int count)
{
    switch (letter) {
    case 'd': return count <= 2 ? FieldKind::Day : FieldKind::Literal;
    case 'M': return count <= 2 ? FieldKind::Month : FieldKind::Literal;
    case 'y': return FieldKind::Year;
    case 'h': return FieldKind::Hour12;
    case 'H': return FieldKind::Hour24;
    case 'm': return FieldKind::Minute;
    case 's': return FieldKind::Second;
    case 't': return FieldKind::AmPm;
    default: return FieldKind::Literal;
    }
}

void AddLiteral(std::vector<Field>& fields, const std::string& text)
{
    if (text.empty())
        return;
    // Neighbouring literals merge into one field: in "d. M" the dot and the space are separate
    // runs but end up as the single literal ". ".
    if (!fields.empty() && fields.back().kind == FieldKind::Literal)
        fields.back().literal += text;
    else
        fields.push_back(Field{FieldKind::Literal, 0, text});
}

// "M/d/yyyy", "HH':'mm" ...: letter runs are fields, quoted text and other
// characters are literals; runs this control does not edit stay as text.
std::vector<Field> ParsePicture(const std::string& picture)
{
    std::vector<Field> fields;
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // In "HH':'mm" the quote at 2 closes at 4, so the text ":" is added and reading resumes at
        // 5. A quote that is never closed takes the rest of the picture.
        if (c == '\'') {
            const size_t end = picture.find('\'', i + 1);
            AddLiteral(fields, picture.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
            i = end == std::string::npos ? picture.size() : end + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        // "M/d/yyyy" gives a one-letter month, "/", a one-letter day, "/" and a four-letter year.
        // Separators take this path too, as KindOf answers Literal for them.
        const FieldKind kind = KindOf(c, int(run));
        if (kind == FieldKind::Literal)
            AddLiteral(fields, picture.substr(i, run));
        else
            fields.push_back(Field{kind, int(run), {}});
        i += run;
    }
    return fields;
}

std::string LocaleValue(DWORD type)
{
    // Starts zeroed, so a query that writes nothing reads as an empty string, which ParsePicture
    // turns into an empty field list.
    char value[80] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, type, value, sizeof value);
    return value;
}

std::string DefaultPicture(HWND control)
{
    const DWORD style = DWORD(GetWindowLongA(control, GWL_STYLE));
    // DTS_TIMEFORMAT consists of more than one bit, one of them shared with DTS_UPDOWN. Only a
    // comparison with the whole mask tells a time picker from a date picker with buttons.
    return LocaleValue((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT ? LOCALE_STIMEFORMAT : LOCALE_SSHORTDATE);
}

// Rebuilds the fields and selects the first editable one; the time itself is untouched. The old
// index must go because it could now point at a literal or past the end. A picture made of
// literals alone leaves -1, which the key, character and step handlers check for.
void Reformat(HWND control, DateTimeState& s)
{
    s.fields = ParsePicture(s.format.empty() ? DefaultPicture(control) : s.format);
    s.current = -1;
    s.typed.clear();
    for (size_t i = 0; i < s.fields.size() && s.current < 0; ++i)
        if (Editable(s.fields[i]))
            s.current = int(i);
}

// ---- Values of fields ----------------------------------------------------------------------

struct Limits {
    int low;
    int high;
};

// Both ends are inclusive. The day's top follows the month and year in the given time, so limits
// must be fetched again after either changes.
Limits LimitsOf(const SYSTEMTIME& t, FieldKind kind)
{
    switch (kind) {
    case FieldKind::Day: return {1, DaysInMonth(t.wYear, t.wMonth)};
    case FieldKind::Month: return {1, 12};
    case FieldKind::Year: return {kFirstYear, kLastYear};
    // A twelve-hour field is limited by the stored hour, not the shown one, so stepping up from 11
    // in the morning reaches noon and carries on into the afternoon.
    case FieldKind::Hour12:
    case FieldKind::Hour24: return {0, 23};
    case FieldKind::Minute:
    case FieldKind::Second: return {0, 59};
    case FieldKind::AmPm: return {0, 1};
    default: return {0, 0};
    }
}

int ValueOf(const SYSTEMTIME& t, FieldKind kind)
{
    switch (kind) {
    case FieldKind::Day: return t.wDay;
    case FieldKind::Month: return t.wMonth;
    case FieldKind::Year: return t.wYear;
    case FieldKind::Hour12:
    case FieldKind::Hour24: return t.wHour;
    case FieldKind::Minute: return t.wMinute;
    case FieldKind::Second: return t.wSecond;
    case FieldKind::AmPm: return t.wHour >= 12 ? 1 : 0;
    default: return 0;
    }
}

// Sets one field; a day past the month's end after a month or year change
// becomes the month's last day.
void SetValue(SYSTEMTIME& t, FieldKind kind, int value)
{
    switch (kind) {
    case FieldKind::Day: t.wDay = WORD(value); break;
    case FieldKind::Month: t.wMonth = WORD(value); break;
    case FieldKind::Year: t.wYear = WORD(value); break;
    case FieldKind::Hour12:
    case FieldKind::Hour24: t.wHour = WORD(value); break;
    case FieldKind::Minute: t.wMinute = WORD(value); break;
    case FieldKind::Second: t.wSecond = WORD(value); break;
    // Keeps the place within the half day: 15 with value 0 becomes 3, and 0 with value 1 becomes
    // 12.
    case FieldKind::AmPm: t.wHour = WORD(t.wHour % 12 + (value ? 12 : 0)); break;
    default: return;
    }
    // Needed after a year change as well as a month change: 29 February 2024 with the year set to
    // 2023 becomes the 28th. The weekday comes last because it depends on the final day.
    t.wDay = WORD(std::min(int(t.wDay), DaysInMonth(t.wYear, t.wMonth)));
    t.wDayOfWeek = DayOfWeek(t.wYear, t.wMonth, t.wDay);
}

std::string Padded(int value, int width)
{
    char text[16];
    // The width is a minimum and cuts nothing off: 7 at width 2 gives "07", 12 at width 1 gives
    // "12".
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

std::string FieldText(const DateTimeState& s, int index)
{
    const Field& field = s.fields[size_t(index)];
    // Digits that do not yet form a value replace the stored one here, so they appear in the
    // drawing, the measured widths and WM_GETTEXT alike.
    if (index == s.current && !s.typed.empty() && s.showTyped)
        return s.typed;
    const SYSTEMTIME& t = s.time;
    // Longer runs still pad to two digits, so "HHH" shows the same as "HH".
    const int width = std::min(field.letters, 2);
    switch (field.kind) {
    case FieldKind::Day: return Padded(t.wDay, width);
    case FieldKind::Month: return Padded(t.wMonth, width);
    case FieldKind::Year: return field.letters <= 2 ? Padded(t.wYear % 100, 2) : Padded(t.wYear, 4);
    // Hour 0 and hour 12 both show as 12, and 13 shows as 1.
    case FieldKind::Hour12: return Padded(t.wHour % 12 == 0 ? 12 : t.wHour % 12, width);
    case FieldKind::Hour24: return Padded(t.wHour, width);
    case FieldKind::Minute: return Padded(t.wMinute, width);
    case FieldKind::Second: return Padded(t.wSecond, width);
    case FieldKind::AmPm: {
        const std::string mark = LocaleValue(t.wHour >= 12 ? LOCALE_S2359 : LOCALE_S1159);
        return field.letters == 1 ? mark.substr(0, 1) : mark;
    }
    default: return field.literal;
    }
}

std::string Text(const DateTimeState& s)
{
    std::string text;
    for (size_t i = 0; i < s.fields.size(); ++i)
        text += FieldText(s, int(i));
    return text;
}

// ---- Changes the user makes ----------------------------------------------------------------

void NotifyChange(HWND control, const DateTimeState& s)
{
    NMDATETIMECHANGE change{};
    change.dwFlags = GDT_VALID;
    change.st = s.time;
    SendNotify(control, DTN_DATETIMECHANGE, change.nmhdr);
}

// Stores a field's new value; the parent hears of a real change. False when
// the control went while the parent handled it.
bool Change(HWND control, DateTimeState& s, int index, int value)
{
    // The new value is built in a copy, so that the old time is still there to compare with.
    // Comparing bytes is sound since SYSTEMTIME is made of WORDs alone, with no padding between
    // them.
    SYSTEMTIME next = s.time;
    SetValue(next, s.fields[size_t(index)].kind, value);
    const bool changed = std::memcmp(&next, &s.time, sizeof next) != 0;
    // Stored before the parent is told, so a handler that asks for the time with DTM_GETSYSTEMTIME
    // already gets the new one.
    s.time = next;
    Redraw(control);
    if (changed)
        NotifyChange(control, s);
    // The state may have been freed by now, so only its address is compared and nothing in it is
    // read.
    return StateOf<DateTimeState>(control) == &s;
}

// One step up or down, wrapping within the field's limits.
void Step(HWND control, DateTimeState& s, int delta)
{
    if (s.current < 0)
        return;
    s.typed.clear();
    const FieldKind kind = s.fields[size_t(s.current)].kind;
    const Limits limits = LimitsOf(s.time, kind);
    const int span = limits.high - limits.low + 1;
    const int value = ValueOf(s.time, kind) - limits.low + delta;
    // The value is counted from the field's low end and wrapped twice, because % keeps the sign of
    // a negative number. Stepping down from day 1 of a 30-day month gives -1, then 29, then day
    // 30. Change has to stay the last action, as the state may not survive it.
    Change(control, s, s.current, limits.low + ((value % span) + span) % span);
}

void Select(HWND control, DateTimeState& s, int index)
{
    // Also absorbs the -1 that FieldAt returns when there is no editable field.
    if (index < 0 || index >= int(s.fields.size()) || !Editable(s.fields[size_t(index)]))
        return;
    s.current = index;
    s.typed.clear();
    Redraw(control);
}

// The next editable field in `direction`; the arrow keys wrap at the ends,
// typing stays in the last field.
void Move(HWND control, DateTimeState& s, int direction, bool wrap = true)
{
    const int count = int(s.fields.size());
    if (count == 0)
        return;
    int index = s.current < 0 ? 0 : s.current;
    // At most one full round, so a picture without editable fields cannot loop forever. With a
    // single editable field, wrapping comes back to that field and selects it again, which drops
    // its typed digits.
    for (int tries = 0; tries < count; ++tries) {
        index += direction;
        if (!wrap && (index < 0 || index >= count))
            return;
        // Adding the count first turns -1 into the last index.
        index = (index + count) % count;
        if (Editable(s.fields[size_t(index)])) {
            Select(control, s, index);
            return;
        }
    }
}

int DigitsOf(const Field& field)
{
    return field.kind == FieldKind::Year && field.letters > 2 ? 4 : 2;
}

// A two-digit year stays in the century of the current one.
int TypedYear(const DateTimeState& s, const Field& field, int value)
{
    // With 2024 stored, typing 99 gives 2099; with 1999 stored, typing 05 gives 1905.
    return field.letters > 2 ? value : s.time.wYear / 100 * 100 + value;
}

// Digits fill the selected field; once no further digit can fit (the
// field's digits are all typed, or one more would pass its top), the next
// field is selected. A value below the field's bottom (a day "0") stays typed
// until a digit completes it.
void TypeDigit(HWND control, DateTimeState& s, int digit)
{
    // The caller must have checked that a field is selected. This reference points into the field
    // list, which the parent may replace with DTM_SETFORMAT during Change, so it must not be used
    // after that call.
    const Field& field = s.fields[size_t(s.current)];
    const Limits limits = LimitsOf(s.time, field.kind);
    // Typed hours are clock digits, so a twelve-hour field stops at 12 although its stored limit
    // is 23.
    const int top = field.kind == FieldKind::Hour12 ? 12 : limits.high;
    std::string typed = s.typed + char('0' + digit);
    // A digit that would overflow starts the field afresh. In a month, "1" then "5" would make 15,
    // so only "5" is kept; as 50 is above 12 too, the field counts as full and the selection moves
    // on. A lone "1" waits, since 10 still fits.
    if (field.kind != FieldKind::Year && std::stoi(typed) > top)
        typed = std::string(1, char('0' + digit));
    const int value = std::stoi(typed);
    const int digits = DigitsOf(field);
    const bool full = int(typed.size()) >= digits || (field.kind != FieldKind::Year && value * 10 > top);
    // The typed digits and the flag below are settled before Change, because Change repaints from
    // them and may not leave the state alive.
    s.typed = full ? std::string() : typed;
    int stored = value;
    // A day "0" fails the low limit and is only shown; a following "5" makes "05", which is stored
    // as 5.
    bool valid = value >= limits.low && value <= top;
    if (field.kind == FieldKind::Hour12) {
        valid = value >= 1;
        // Keeps the current half of the day: with 14:00 stored, typing 12 gives 12 % 12 + 12 = 12,
        // which is noon, while with 9:00 stored it gives 0.
        stored = value % 12 + (s.time.wHour >= 12 ? 12 : 0);
    } else if (field.kind == FieldKind::Year) {
        // A year is stored only when all its digits are in, so the parent never hears of 2 or 202
        // on the way to 2024. A complete year out of range, such as 1500, beeps and leaves the
        // stored time alone.
        valid = full;
        stored = TypedYear(s, field, value);
        if (full && (stored < limits.low || stored > limits.high)) {
            valid = false;
            MessageBeep(MB_OK);
        }
    }
    s.showTyped = !valid;
    if (valid && !Change(control, s, s.current, stored))
        return;
    if (full)
        Move(control, s, 1, false);
    else
        Redraw(control);
}

void TypeChar(HWND control, DateTimeState& s, WPARAM ch)
{
    if (s.current < 0 || !IsWindowEnabled(control))
        return;
    const FieldKind kind = s.fields[size_t(s.current)].kind;
    if (kind == FieldKind::AmPm) {
        const char mark = char(std::tolower(int(ch)));
        // An empty locale mark yields the terminating zero here, so the index stays valid.
        const char am = char(std::tolower(LocaleValue(LOCALE_S1159).c_str()[0]));
        const char pm = char(std::tolower(LocaleValue(LOCALE_S2359).c_str()[0]));
        // Only the first letter counts, in either case: with the marks AM and PM, "P" moves 9:00
        // to 21:00. If both marks begin alike, the later half wins.
        if (mark == am || mark == pm)
            Change(control, s, s.current, mark == pm ? 1 : 0);
        return;
    }
    if (ch >= '0' && ch <= '9')
        TypeDigit(control, s, int(ch - '0'));
}

void KeyDown(HWND control, DateTimeState& s, WPARAM key)
{
    if (s.current < 0 || !IsWindowEnabled(control))
        return;
    const Limits limits = LimitsOf(s.time, s.fields[size_t(s.current)].kind);
    switch (key) {
    case VK_LEFT: Move(control, s, -1); break;
    case VK_RIGHT: Move(control, s, 1); break;
    case VK_UP: Step(control, s, 1); break;
    case VK_DOWN: Step(control, s, -1); break;
    // Home and End use the stored limits, so an hour field goes to 0 or 23 even in a twelve-hour
    // picture. The typed digits are dropped first, or the next digit would be appended to them.
    case VK_HOME: s.typed.clear(); Change(control, s, s.current, limits.low); break;
    case VK_END: s.typed.clear(); Change(control, s, s.current, limits.high); break;
    default: break;
    }
}

// ---- Layout and drawing ----------------------------------------------------------------------

int UpDownWidth(HWND control)
{
    return ScaleForWindow(control, kUpDownWidth);
}

// Each field's rectangle, left to right in the control's font.
std::vector<RECT> FieldRects(HWND control, const DateTimeState& s)
{
    RECT client;
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    // The same font as in Draw, otherwise the highlights and click areas would not match the text.
    // It is deselected again before the DC is released.
    HGDIOBJ old = SelectObject(dc, ControlFont(control, s.font));
    std::vector<RECT> rects;
    int x = ScaleForWindow(control, kMargin);
    // Literals get a rectangle too, so that an index here is also an index into the fields; Draw
    // and FieldAt depend on that.
    for (size_t i = 0; i < s.fields.size(); ++i) {
        const std::string text = FieldText(s, int(i));
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
        // Centres the text vertically; text taller than the window starts at the top edge instead
        // of above it.
        const int top = std::max(0, int(client.bottom - size.cy) / 2);
        rects.push_back(RECT{x, top, x + size.cx, top + size.cy});
        x += size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return rects;
}

void Draw(HWND control, const DateTimeState& s, HDC dc)
{
    RECT client;
    GetClientRect(control, &client);
    const bool enabled = IsWindowEnabled(control) != FALSE;
    FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    SavedDc saved(dc);
    SelectObject(dc, ControlFont(control, s.font));
    SetBkMode(dc, TRANSPARENT);
    const std::vector<RECT> rects = FieldRects(control, s);
    for (size_t i = 0; i < s.fields.size(); ++i) {
        RECT rect = rects[i];
        // The highlight needs both the focus and an enabled control; without them the selected
        // field looks like the others, yet stays selected.
        const bool selected = enabled && s.focused && int(i) == s.current;
        if (selected)
            FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const std::string text = FieldText(s, int(i));
        // DT_NOPREFIX keeps an ampersand in a literal from being drawn as an underline.
        DrawTextA(dc, text.c_str(), int(text.size()), &rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void Layout(HWND control, const DateTimeState& s)
{
    if (!s.upDown)
        return;
    RECT client;
    GetClientRect(control, &client);
    const int width = UpDownWidth(control);
    SetWindowPos(s.upDown, nullptr, client.right - width, 0, width, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The field under a click, or the nearest one to its left.
int FieldAt(HWND control, const DateTimeState& s, int x)
{
    const std::vector<RECT> rects = FieldRects(control, s);
    int found = -1;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (!Editable(s.fields[i]))
            continue;
        // The first editable field is taken whatever the position, so a click in the left margin
        // still selects something. Literals are skipped, so a click on the first slash of
        // "M/d/yyyy" selects the month.
        if (found < 0 || rects[i].left <= x)
            found = int(i);
    }
    return found;
}

// ---- Messages --------------------------------------------------------------------------------

bool Create(HWND control, DateTimeState& s)
{
    GetLocalTime(&s.time);
    // No field shows milliseconds, so they are cleared rather than handed to the parent as a stray
    // remainder.
    s.time.wMilliseconds = 0;
    Reformat(control, s);
    // WM_ENABLE arrives only on a later change, so a control created disabled has to pass that
    // state on here.
    const DWORD childState = IsWindowEnabled(control) ? 0 : WS_DISABLED;
    s.upDown = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE | childState, 0, 0, 0, 0, control,
                               reinterpret_cast<HMENU>(intptr_t(kUpDownId)), nullptr, nullptr);
    // Makes WM_CREATE answer -1, which cancels the creation of the whole control.
    if (!s.upDown)
        return false;
    Layout(control, s);
    return true;
}

// Each press of the buttons steps the selected field; the buttons keep no position of their own.
LRESULT UpDownNotify(HWND control, DateTimeState& s, const NMHDR* header)
{
    if (!header || header->hwndFrom != s.upDown || header->code != UDN_DELTAPOS)
        return 0;
    const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
    if (GetFocus() != control)
        SetFocus(control);
    // Moving the focus sends messages to other windows, whose handlers may destroy this control,
    // hence the new lookup. Only the sign of the delta counts, so an accelerated delta of 5 still
    // makes one step.
    if (DateTimeState* alive = StateOf<DateTimeState>(control); alive == &s && delta != 0)
        Step(control, s, delta > 0 ? 1 : -1);
    // A nonzero answer to UDN_DELTAPOS stops the up-down from changing its own position.
    return 1;
}

LRESULT ReadTime(const DateTimeState& s, LPARAM lParam)
{
    auto* time = reinterpret_cast<SYSTEMTIME*>(lParam);
    if (!time)
        return GDT_ERROR;
    *time = s.time;
    return GDT_VALID;
}

// The picker always holds a date: GDT_NONE and invalid dates are refused.
LRESULT WriteTime(HWND control, DateTimeState& s, WPARAM kind, LPARAM lParam)
{
    const auto* time = reinterpret_cast<const SYSTEMTIME*>(lParam);
    if (kind != GDT_VALID || !time || !ValidTime(*time))
        return FALSE;
    s.time = *time;
    // The caller's weekday is ignored and computed from the date.
    s.time.wDayOfWeek = DayOfWeek(s.time.wYear, s.time.wMonth, s.time.wDay);
    s.typed.clear();
    Redraw(control);
    return TRUE;
}

LRESULT GetText(const DateTimeState& s, WPARAM size, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || size == 0)
        return 0;
    const std::string text = Text(s);
    // The size includes the terminating zero: with "1/2/2024" and a size of 5, the four characters
    // "1/2/" are copied and 4 is returned.
    const size_t count = std::min(text.size(), size_t(size) - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return LRESULT(count);
}

LRESULT Handle(HWND control, DateTimeState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return Create(control, s) ? 0 : -1;
    case WM_PAINT:
    case WM_PRINTCLIENT: PaintControl(control, wParam, [&](HDC dc) { Draw(control, s, dc); }); return 0;
    // Draw fills the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Layout(control, s); return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Redraw(control);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_ENABLE:
        EnableWindow(s.upDown, BOOL(wParam));
        Redraw(control);
        return 0;
    // Without this a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        s.focused = true;
        Redraw(control);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        // Unfinished digits are dropped, so the field shows its stored value again.
        s.typed.clear();
        Redraw(control);
        return 0;
    case WM_LBUTTONDOWN:
        if (GetFocus() != control)
            SetFocus(control);
        // Guards against the control having been destroyed while the focus moved.
        if (StateOf<DateTimeState>(control) == &s)
            Select(control, s, FieldAt(control, s, GET_X_LPARAM(lParam)));
        return 0;
    case WM_KEYDOWN: KeyDown(control, s, wParam); return 0;
    case WM_CHAR: TypeChar(control, s, wParam); return 0;
    case WM_NOTIFY: return UpDownNotify(control, s, reinterpret_cast<const NMHDR*>(lParam));
    case WM_VSCROLL: return 0;  // the buttons' position is not used
    case WM_GETTEXTLENGTH: return LRESULT(Text(s).size());
    case WM_GETTEXT: return GetText(s, wParam, lParam);
    case WM_SETTEXT: return FALSE;  // the picker's text follows its value
    case DTM_GETSYSTEMTIME: return ReadTime(s, lParam);
    case DTM_SETSYSTEMTIME: return WriteTime(control, s, wParam, lParam);
    case DTM_SETFORMATA:
        // A null picture clears the format, which makes Reformat fall back to the locale's
        // picture.
        s.format = lParam ? reinterpret_cast<const char*>(lParam) : "";
        Reformat(control, s);
        Redraw(control);
        return TRUE;
    default: return DefWindowProcA(control, message, wParam, lParam);
    }
}

LRESULT CALLBACK DateTimeProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateProcedure<DateTimeState>(control, message, wParam, lParam, Handle);
}

}  // namespace
}  // namespace datetimepick

void RegisterDateTimeClass()
{
    RegisterCommonControlClass(DATETIMEPICK_CLASSA, datetimepick::DateTimeProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace marlevo::controls
