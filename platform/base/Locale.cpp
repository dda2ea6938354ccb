/*
 * Answers locale queries and formats dates, times and numbers from one in-process table of US
 * English strings, over which SetLocaleInfoA lays overrides. The formatting calls validate their
 * input, pick a picture or settings from the caller or the table, build the whole result as a
 * string and pass it to Deliver, which applies the shared buffer rules. Date and time pictures are
 * split by one walker, and numbers are handled as digit strings rather than floating point. The
 * locale id passed to these calls is ignored. The table's mutex is taken anew for each value read,
 * so one formatting call can see overrides change midway.
 */
#include "platform/base/Locale.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/base/SystemProfile.h"

namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kMonths = 12;
constexpr const char* kDayNames[kDaysPerWeek] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                                "Friday", "Saturday", "Sunday"};
constexpr const char* kMonthNames[kMonths] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};

// The English (United States) values.
std::map<DWORD, std::string> DefaultValues()
{
    // Numeric settings are kept as text too and parsed on demand. The keys of this map, with the
    // names added below, are also the complete set of types that SetLocaleInfoA accepts.
    std::map<DWORD, std::string> values = {
        {LOCALE_ILANGUAGE, "0409"},       {LOCALE_SLANGUAGE, "English (United States)"},
        {LOCALE_SABBREVLANGNAME, "ENU"},  {LOCALE_ICOUNTRY, "1"},
        {LOCALE_SCOUNTRY, "United States"}, {LOCALE_SLIST, ","},
        {LOCALE_IMEASURE, "1"},           {LOCALE_SDECIMAL, "."},
        {LOCALE_STHOUSAND, ","},          {LOCALE_SGROUPING, "3;0"},
        {LOCALE_IDIGITS, "2"},            {LOCALE_ILZERO, "1"},
        {LOCALE_SCURRENCY, "$"},          {LOCALE_SDATE, "/"},
        {LOCALE_STIME, ":"},              {LOCALE_SSHORTDATE, "M/d/yyyy"},
        {LOCALE_SLONGDATE, "dddd, MMMM d, yyyy"}, {LOCALE_IDATE, "0"},
        {LOCALE_ILDATE, "0"},             {LOCALE_ITIME, "0"},
        {LOCALE_ICENTURY, "1"},           {LOCALE_ITLZERO, "0"},
        {LOCALE_IDAYLZERO, "0"},          {LOCALE_IMONLZERO, "0"},
        {LOCALE_S1159, "AM"},             {LOCALE_S2359, "PM"},
        {LOCALE_SNAME, "en-US"},          {LOCALE_SMONTHDAY, "MMMM d"},
        {LOCALE_SENGLANGUAGE, "English"}, {LOCALE_SENGCOUNTRY, "United States"},
        {LOCALE_STIMEFORMAT, "h:mm:ss tt"}, {LOCALE_SSHORTTIME, "h:mm tt"},
        {LOCALE_ITIMEMARKPOSN, "0"},      {LOCALE_SYEARMONTH, "MMMM yyyy"},
        {LOCALE_ICALENDARTYPE, "1"},      {LOCALE_IFIRSTDAYOFWEEK, "6"},
        {LOCALE_IFIRSTWEEKOFYEAR, "0"},   {LOCALE_INEGNUMBER, "1"},
    };
    // Relies on the day constants being consecutive from Monday, in the order of kDayNames. The
    // short forms are cut from the full name: "Wednesday" gives "Wed" and "We".
    for (DWORD i = 0; i < kDaysPerWeek; ++i) {
        values[LOCALE_SDAYNAME1 + i] = kDayNames[i];
        values[LOCALE_SABBREVDAYNAME1 + i] = std::string(kDayNames[i], 3);
        values[LOCALE_SSHORTESTDAYNAME1 + i] = std::string(kDayNames[i], 2);
    }
    for (DWORD i = 0; i < kMonths; ++i) {
        values[LOCALE_SMONTHNAME1 + i] = kMonthNames[i];
        values[LOCALE_SABBREVMONTHNAME1 + i] = std::string(kMonthNames[i], 3);
    }
    return values;
}

// The mutex protects overrides; defaults is const after construction. Overrides are kept apart so
// that a reset needs only to clear them.
struct LocaleTable {
    std::mutex lock;
    const std::map<DWORD, std::string> defaults = DefaultValues();
    std::map<DWORD, std::string> overrides;
};

LocaleTable& Table()
{
    static LocaleTable table;
    return table;
}

// An override wins over the default. The text is copied while the lock is held, because a
// reference into the map could be invalidated by a later set or reset. The mutex is not recursive,
// so a caller must not already hold it.
bool Lookup(DWORD type, std::string* value)
{
    LocaleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto changed = table.overrides.find(type);
    if (changed != table.overrides.end()) {
        *value = changed->second;
        return true;
    }
    const auto found = table.defaults.find(type);
    if (found == table.defaults.end()) return false;
    *value = found->second;
    return true;
}

// An unknown type gives an empty string here, with no error set.
std::string Value(DWORD type)
{
    std::string value;
    Lookup(type, &value);
    return value;
}

// Copies text with its terminator into the caller's buffer (size 0: asks).
int Deliver(const std::string& text, LPSTR out, int size)
{
    // The count includes the terminator, so "en-US" needs 6. A buffer that is too small is left
    // untouched rather than filled with cut text.
    const int needed = static_cast<int>(text.size()) + 1;
    if (size == 0) return needed;
    if (out == nullptr || size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, text.c_str(), static_cast<size_t>(needed));
    return needed;
}

SYSTEMTIME Now()
{
    const time_t now = ::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    SYSTEMTIME st{};
    // struct tm counts years from 1900 and months from 0, while SYSTEMTIME holds the full year and
    // months from 1. Milliseconds stay 0, as time() has whole seconds only.
    st.wYear = static_cast<WORD>(local.tm_year + 1900);
    st.wMonth = static_cast<WORD>(local.tm_mon + 1);
    st.wDay = static_cast<WORD>(local.tm_mday);
    st.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    st.wHour = static_cast<WORD>(local.tm_hour);
    st.wMinute = static_cast<WORD>(local.tm_min);
    st.wSecond = static_cast<WORD>(local.tm_sec);
    return st;
}

bool ValidDate(const SYSTEMTIME& st)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays below. The years are the range SYSTEMTIME
    // is documented to hold.
    if (st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 || st.wYear < 1601 || st.wYear > 30827) return false;
    // Century years are leap years only when divisible by 400: 2000 has a 29 February, 1900 has
    // not.
    const bool leap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
    return st.wDay <= kDays[st.wMonth - 1] + ((st.wMonth == 2 && leap) ? 1 : 0);
}

bool ValidTime(const SYSTEMTIME& st) { return st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60; }

// Day of the week of a date, 0 = Sunday (the stored field is not trusted).
int WeekDay(const SYSTEMTIME& st)
{
    int y = st.wYear;
    int m = st.wMonth;
    // Zeller's congruence treats January and February as months 13 and 14 of the year before,
    // which puts the leap day at the end of the counted year.
    if (m < 3) {
        m += 12;
        --y;
    }
    const int k = y % 100;
    const int j = y / 100;
    // Using 5 * j in place of -2 * j is the same modulo 7 and keeps the sum positive, so % cannot
    // give a negative day. For 15 January 2024, m = 13, k = 23 and j = 20: 15 + 36 + 23 + 5 + 5 +
    // 100 = 184, and 184 % 7 = 2, a Monday; the last line turns that into 1.
    const int h = (st.wDay + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 = Saturday
    return (h + 6) % 7;
}

// digits is a minimum width, not a limit: Number(5, 2) gives "05" and Number(2024, 1) gives
// "2024".
std::string Number(int value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

// Runs of one picture letter, quoted text ('...', '' for a quote) and the rest.
template <class Emit>
void WalkPicture(const std::string& picture, Emit emit)
{
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            std::string literal;
            size_t j = i + 1;
            for (; j < picture.size(); ++j) {
                if (picture[j] == '\'') {
                    // A doubled quote inside quoted text stands for one quote and does not close
                    // it: 'o''clock' yields o'clock. Without a closing quote, the rest of the
                    // picture is literal.
                    if (j + 1 < picture.size() && picture[j + 1] == '\'') {
                        literal += '\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                literal += picture[j];
            }
            emit('\'', 0, literal);
            i = j + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        emit(c, static_cast<int>(run), std::string(picture, i, run));
        i += run;
    }
}

// st must have passed ValidDate, since wMonth is added to a name constant without a check. Names
// are read through Value, so overridden day and month names show up here.
std::string FormatDate(const SYSTEMTIME& st, const std::string& picture)
{
    std::string out;
    const int weekDay = WeekDay(st);  // 0 Sunday
    const int dayIndex = (weekDay + 6) % 7;  // 0 Monday, for the name tables
    WalkPicture(picture, [&](char c, int run, const std::string& text) {
        switch (c) {
        // For Monday the 5th, runs of one to four give 5, 05, Mon and Monday; longer runs act like
        // four. Months follow the same scheme.
        case 'd':
            if (run == 1) out += Number(st.wDay, 1);
            else if (run == 2) out += Number(st.wDay, 2);
            else if (run == 3) out += Value(LOCALE_SABBREVDAYNAME1 + static_cast<DWORD>(dayIndex));
            else out += Value(LOCALE_SDAYNAME1 + static_cast<DWORD>(dayIndex));
            break;
        case 'M':
            if (run == 1) out += Number(st.wMonth, 1);
            else if (run == 2) out += Number(st.wMonth, 2);
            else if (run == 3) out += Value(LOCALE_SABBREVMONTHNAME1 + st.wMonth - 1u);
            else out += Value(LOCALE_SMONTHNAME1 + st.wMonth - 1u);
            break;
        case 'y':
            // For 2005, one letter gives 5, two give 05, and three or more give the full year.
            if (run == 1) out += Number(st.wYear % 100, 1);
            else if (run == 2) out += Number(st.wYear % 100, 2);
            else out += Number(st.wYear, 1);
            break;
        case 'g': out += "A.D."; break;
        default: out += text;  // separators and quoted text
        }
    });
    return out;
}

std::string FormatTime(const SYSTEMTIME& st, DWORD flags, const std::string& picture)
{
    std::string out;
    bool skipSeparator = false;  // drop the separator before a removed field
    const bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
    WalkPicture(picture, [&](char c, int run, const std::string& text) {
        const bool dropMinutes = (flags & TIME_NOMINUTESORSECONDS) != 0;
        const bool dropSeconds = dropMinutes || (flags & TIME_NOSECONDS) != 0;
        // A dropped field also takes back the separators already written before it. For 15:04:05
        // with "h:mm:ss tt" and TIME_NOMINUTESORSECONDS, the colon goes at mm, the next one goes
        // at ss, and the result is "3 PM".
        if ((c == 'm' && dropMinutes) || (c == 's' && dropSeconds) || (c == 't' && (flags & TIME_NOTIMEMARKER) != 0)) {
            // Take back the separator written just before this field.
            while (!out.empty() && skipSeparator) {
                const char last = out.back();
                if (last == ':' || last == '.' || last == ' ') {
                    out.pop_back();
                } else {
                    break;
                }
            }
            return;
        }
        skipSeparator = true;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
        switch (c) {
        case 'h': out += Number(force24 ? st.wHour : hour12, run >= 2 ? 2 : 1); break;
        case 'H': out += Number(st.wHour, run >= 2 ? 2 : 1); break;
        case 'm': out += Number(st.wMinute, run >= 2 ? 2 : 1); break;
        case 's': out += Number(st.wSecond, run >= 2 ? 2 : 1); break;
        case 't': {
            // The 24-hour flag leaves out the marker, and the space that stood before it is
            // trimmed after the walk.
            if (force24) break;
            const std::string marker = Value(st.wHour < 12 ? LOCALE_S1159 : LOCALE_S2359);
            out += run == 1 ? marker.substr(0, 1) : marker;
            break;
        }
        default: out += text;
        }
    });
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

LCID GetUserDefaultLCID() { return GetProfileLocale(); }
LCID GetSystemDefaultLCID() { return GetProfileLocale(); }
LCID GetThreadLocale() { return GetProfileLocale(); }
// The language id is the low word of a locale id; the bits above it hold the sort order.
UINT GetUserDefaultLangID() { return GetProfileLocale() & 0xFFFFu; }

int GetLocaleInfoA(LCID, DWORD type, LPSTR data, int size)
{
    const bool asNumber = (type & LOCALE_RETURN_NUMBER) != 0;
    // The table is keyed by the bare type, so the modifier bits must be masked off before the
    // lookup.
    const DWORD key = type & ~(LOCALE_RETURN_NUMBER | LOCALE_NOUSEROVERRIDE);
    std::string value;
    if (size < 0 || !Lookup(key, &value)) {
        SetLastError(size < 0 ? ERROR_INVALID_PARAMETER : ERROR_INVALID_FLAGS);
        return 0;
    }
    if (!asNumber) return Deliver(value, data, size);
    // Numbers come back as a DWORD; the size counts characters of the
    // DWORD in the documented way (two for a 32-bit value in wide text,
    // which is its byte count here).
    constexpr int kNumberSize = static_cast<int>(sizeof(DWORD));
    char* end = nullptr;
    // The language id is stored in hexadecimal, so "0409" must give 1033 and not 409. Other values
    // are decimal, and the test below demands that the whole text is a number: "3;0" fails.
    const unsigned long number = std::strtoul(value.c_str(), &end, key == LOCALE_ILANGUAGE ? 16 : 10);
    if (end == value.c_str() || *end != '\0') {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (size == 0) return kNumberSize;
    if (data == nullptr || size < kNumberSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const auto dword = static_cast<DWORD>(number);
    std::memcpy(data, &dword, sizeof dword);
    return kNumberSize;
}

BOOL SetLocaleInfoA(LCID, DWORD type, LPCSTR data)
{
    if (data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LocaleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // The type must equal a table key exactly, so modifier bits are refused here. The text itself
    // is not checked; a non-numeric override of a numeric setting shows only when it is next asked
    // for as a number.
    if (table.defaults.find(type) == table.defaults.end()) {
        SetLastError(ERROR_INVALID_FLAGS);
        return FALSE;
    }
    table.overrides[type] = data;
    return TRUE;
}

void ResetLocaleOverrides()
{
    LocaleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.overrides.clear();
}

int GetDateFormatA(LCID, DWORD flags, const SYSTEMTIME* date, LPCSTR format, LPSTR out, int size)
{
    const SYSTEMTIME st = date != nullptr ? *date : Now();
    // An explicit picture and a flag that selects a stored picture exclude each other. Without a
    // picture, long date is preferred over year-month, and short date is the fallback.
    if (!ValidDate(st) || size < 0 || (format != nullptr && (flags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH)) != 0)) {
        SetLastError(date != nullptr && !ValidDate(st) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_FLAGS);
        return 0;
    }
    std::string picture;
    if (format != nullptr) {
        picture = format;
    } else if ((flags & DATE_LONGDATE) != 0) {
        picture = Value(LOCALE_SLONGDATE);
    } else if ((flags & DATE_YEARMONTH) != 0) {
        picture = Value(LOCALE_SYEARMONTH);
    } else {
        picture = Value(LOCALE_SSHORTDATE);
    }
    return Deliver(FormatDate(st, picture), out, size);
}

int GetTimeFormatA(LCID, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR out, int size)
{
    const SYSTEMTIME st = time != nullptr ? *time : Now();
    if (!ValidTime(st) || size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The flags act on a caller's picture as well as on the stored one.
    const std::string picture = format != nullptr ? std::string(format) : Value(LOCALE_STIMEFORMAT);
    return Deliver(FormatTime(st, flags, picture), out, size);
}

namespace {

// The digit groups of a picture like "3;0" or "3;2;0": sizes from the
// decimal point leftwards, the last repeated unless the picture ends in 0.
std::string NumberGroupDigits(const std::string& digits, const std::vector<int>& sizes, bool repeatLast,
                        const std::string& separator)
{
    // No usable first size means no grouping at all.
    if (sizes.empty() || sizes[0] <= 0) return digits;
    std::string out;
    size_t end = digits.size();
    size_t group = 0;
    int size = sizes[0];
    // The strict comparison keeps a separator from landing in front of a full leading group: "123"
    // stays as it is. With size 3 repeated, "1234567" becomes "1,234,567"; not repeated,
    // "1234,567". With 3 then 2 repeated, "12345678" becomes "1,23,45,678".
    while (end > static_cast<size_t>(size)) {
        out.insert(0, separator + digits.substr(end - size, size));
        end -= size;
        if (group + 1 < sizes.size()) {
            size = sizes[++group];
        } else if (!repeatLast) {
            break;
        }
        // A zero size would leave end where it is and the loop might not finish, so grouping stops
        // and the remaining digits stay together.
        if (size <= 0) break;
    }
    return digits.substr(0, end) + out;
}

// "3;0" -> {3} repeated; "3;2;0" -> {3, 2} repeated; "3" -> {3} once.
std::vector<int> NumberGroupSizes(const std::string& picture, bool& repeatLast)
{
    std::vector<int> sizes;
    repeatLast = false;
    size_t at = 0;
    while (at <= picture.size()) {
        const size_t semicolon = picture.find(';', at);
        const std::string part = picture.substr(at, semicolon == std::string::npos ? std::string::npos : semicolon - at);
        const int value = part.empty() ? 0 : std::atoi(part.c_str());
        // Only a zero in last place, after at least one size, means repeat; a zero elsewhere is
        // skipped. The loop runs while at equals the length, so a trailing semicolon counts as a
        // final zero.
        if (value == 0 && semicolon == std::string::npos && !sizes.empty()) {
            repeatLast = true;
            break;
        }
        if (value > 0) sizes.push_back(value);
        if (semicolon == std::string::npos) break;
        at = semicolon + 1;
    }
    return sizes;
}

std::string NumberNegativeForm(const std::string& number, UINT order)
{
    switch (order) {
    case 0: return "(" + number + ")";
    case 2: return "- " + number;
    case 3: return number + "-";
    case 4: return number + " -";
    // Order 1 and unknown orders both put the minus directly in front.
    default: return "-" + number;
    }
}

// Rounds a decimal digit string (whole part, fraction) to `decimals` places, half up.
void NumberRoundDigits(std::string& whole, std::string& fraction, size_t decimals)
{
    if (fraction.size() <= decimals) {
        fraction.append(decimals - fraction.size(), '0');
        return;
    }
    // The first dropped digit alone decides half-up rounding.
    const bool up = fraction[decimals] >= '5';
    fraction.resize(decimals);
    if (!up) return;
    // Joining both parts lets a carry cross the decimal point. "9" and "995" at two places become
    // "999", which turns to "000" with i at -1; the added 1 makes "1000", split again into "10"
    // and "00".
    std::string all = whole + fraction;
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
        if (all[static_cast<size_t>(i)] == '9') {
            all[static_cast<size_t>(i)] = '0';
        } else {
            ++all[static_cast<size_t>(i)];
            break;
        }
    }
    if (i < 0) all.insert(0, "1");
    whole = all.substr(0, all.size() - decimals);
    fraction = all.substr(all.size() - decimals);
}

}  // namespace

int GetNumberFormatA(LCID, DWORD flags, LPCSTR value, const NUMBERFMTA* format, LPSTR out, int size)
{
    const std::string text = value != nullptr ? value : "";
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) at = 1;
    // Only the first point splits the text. A second one ends up in the fraction, where the digit
    // check rejects it, as it does a plus sign, a space or an existing thousands separator. Null,
    // "" and "-" fail for want of digits, while ".5" is accepted.
    const size_t point = text.find('.', at);
    std::string whole = text.substr(at, point == std::string::npos ? std::string::npos : point - at);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    const auto digitsOnly = [](const std::string& part) {
        return part.find_first_not_of("0123456789") == std::string::npos;
    };
    if (size < 0 || (format != nullptr && (flags & ~LOCALE_NOUSEROVERRIDE) != 0) || (whole.empty() && fraction.empty()) ||
        !digitsOnly(whole) || !digitsOnly(fraction)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t decimals = format != nullptr ? format->NumDigits : static_cast<size_t>(std::atoi(Value(LOCALE_IDIGITS).c_str()));
    const bool leadingZero = format != nullptr ? format->LeadingZero != 0 : Value(LOCALE_ILZERO) != "0";
    // A null separator in the caller's format falls back to the table's value.
    const std::string decimalSep = format != nullptr && format->lpDecimalSep != nullptr ? format->lpDecimalSep : Value(LOCALE_SDECIMAL);
    const std::string thousandSep =
        format != nullptr && format->lpThousandSep != nullptr ? format->lpThousandSep : Value(LOCALE_STHOUSAND);
    const UINT negativeOrder =
        format != nullptr ? format->NegativeOrder : static_cast<UINT>(std::atoi(Value(LOCALE_INEGNUMBER).c_str()));
    bool repeatLast = false;
    std::vector<int> sizes;
    if (format != nullptr) {
        if (format->Grouping != 0) {
            const std::string picture = std::to_string(format->Grouping);
            for (char digit : picture) sizes.push_back(digit - '0');
            repeatLast = true;
            // The numeric form treats a final zero the opposite way from the text form: 3 repeats
            // groups of three, like "3;0", while 30 groups once, like "3". 32 means three, then
            // twos repeated.
            if (!sizes.empty() && sizes.back() == 0) sizes.pop_back(), repeatLast = false;
        }
    } else {
        sizes = NumberGroupSizes(Value(LOCALE_SGROUPING), repeatLast);
    }
    // Rounding must come before zero stripping and grouping because a carry can add a digit:
    // "999.995" at two places becomes 1000.00 and then "1,000.00".
    NumberRoundDigits(whole, fraction, decimals);
    const size_t nonZero = whole.find_first_not_of('0');
    whole = nonZero == std::string::npos ? std::string() : whole.substr(nonZero);
    // With no decimals the zero is written even if leading zeros are off, since the result would
    // otherwise be empty.
    if (whole.empty() && (leadingZero || decimals == 0)) whole = "0";
    std::string number = NumberGroupDigits(whole, sizes, repeatLast, thousandSep);
    if (decimals > 0) number += decimalSep + fraction;
    // Judged after rounding, so "-0.001" at two places comes out as "0.00" without a sign.
    const bool isZero = (whole.empty() || whole == "0") && fraction.find_first_not_of('0') == std::string::npos;
    return Deliver(negative && !isZero ? NumberNegativeForm(number, negativeOrder) : number, out, size);
}
