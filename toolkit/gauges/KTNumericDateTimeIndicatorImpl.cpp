/*
 * Turns a date value into the text and cell layout of a segment-style indicator. The settings are
 * translated into date and time pictures, which are cached together with a mask that marks the
 * separator characters; an empty picture means that it must be rebuilt. FormatValue formats the
 * value through the system, joins the parts and records the mask and the position of the blank
 * between them. RecalcCells and SetErrorText then rely on that mask and position, so they must
 * belong to the same text.
 */
#include "toolkit/gauges/KTNumericDateTimeIndicatorImpl.h"

#include "platform/base/Locale.h"
#include "platform/com/Variant.h"

IMPLEMENT_DYNCREATE(CKTNumericDateTimeIndicatorImpl, CKTNumericIndicatorImpl)

namespace {

// The index into this table is the value that the separator properties store. Index 0 stands for
// no separator, and kSeparatorCount has to follow the table's length.
constexpr char kSeparatorChars[] = {'\0', ' ', '.', ':', '-', '/'};
constexpr int kSeparatorCount = 6;

BOOL IsSeparatorIndex(int index)
{
    return index >= 0 && index < kSeparatorCount;
}

// The separator of an index as a quoted picture literal; empty for none.
CString QuotedSeparator(int index)
{
    if (!IsSeparatorIndex(index) || kSeparatorChars[index] == '\0') return CString();
    CString s("'");
    s += kSeparatorChars[index];
    s += "'";
    return s;
}

// With LOCALE_RETURN_NUMBER the system writes a DWORD into the buffer instead of text, hence the
// cast and a size counted in chars. If the call fails, the result is 0.
int LocaleNumber(DWORD type)
{
    DWORD value = 0;
    GetLocaleInfoA(LOCALE_USER_DEFAULT, type | LOCALE_RETURN_NUMBER, reinterpret_cast<LPSTR>(&value),
                   sizeof(value) / sizeof(char));
    return static_cast<int>(value);
}

// A property, or the locale's number when it is -1.
int OrLocale(int value, DWORD type)
{
    return value == -1 ? LocaleNumber(type) : value;
}

// One '0' per character a picture yields, '1' where a quoted literal starts.
CString SeparatorMask(const CString& picture)
{
    CString mask;
    BOOL quoted = FALSE;
    BOOL first = FALSE;
    for (int i = 0; i < picture.GetLength(); ++i) {
        const char c = picture[i];
        if (c == '\'') {
            quoted = !quoted;
            first = quoted;
            continue;
        }
        mask += (quoted && first) ? '1' : '0';
        first = FALSE;
    }
    return mask;
}

// A letter, doubled for two digits, single after a blank for one.
CString PicturePart(char letter, BOOL doubled)
{
    CString part;
    if (doubled) {
        part += letter;
        part += letter;
    } else {
        part += ' ';
        part += letter;
    }
    return part;
}

}  // namespace

CKTNumericDateTimeIndicatorImpl::CKTNumericDateTimeIndicatorImpl(int style) : CKTNumericIndicatorImpl(style)
{
    m_bInvisibleSegments = TRUE;
    m_bSegmentGaps = FALSE;
    m_nAlignHorz = kAlignCentre;
    m_bTextFormatAutoSize = TRUE;
    Update(FALSE);
}

// ---- properties ----

void CKTNumericDateTimeIndicatorImpl::SetDateProperty(int& field, int value, BOOL redraw)
{
    if (field == value) return;
    field = value;
    m_strDateFormat.Empty();
    Update(redraw);
}

void CKTNumericDateTimeIndicatorImpl::SetTimeProperty(int& field, int value, BOOL redraw)
{
    if (field == value) return;
    field = value;
    m_strTimeFormat.Empty();
    Update(redraw);
}

void CKTNumericDateTimeIndicatorImpl::SetDateTimeStyle(int style, BOOL redraw)
{
    if (style == m_nDateTimeStyle) return;
    m_nDateTimeStyle = style;
    ClearPictures();
    Update(redraw);
}

void CKTNumericDateTimeIndicatorImpl::SetDateFormat(int order, BOOL redraw) { SetDateProperty(m_nDateFormat, order, redraw); }
void CKTNumericDateTimeIndicatorImpl::SetDateParts(int parts, BOOL redraw) { SetDateProperty(m_nDateParts, parts, redraw); }
void CKTNumericDateTimeIndicatorImpl::SetYearDigits(int digits, BOOL redraw) { SetDateProperty(m_nYearDigits, digits, redraw); }
void CKTNumericDateTimeIndicatorImpl::SetMonthLeadingZeros(int on, BOOL redraw) { SetDateProperty(m_nMonthLeadingZeros, on, redraw); }
void CKTNumericDateTimeIndicatorImpl::SetDayLeadingZeros(int on, BOOL redraw) { SetDateProperty(m_nDayLeadingZeros, on, redraw); }
void CKTNumericDateTimeIndicatorImpl::SetTimeFormat(int format, BOOL redraw) { SetTimeProperty(m_nTimeFormat, format, redraw); }
void CKTNumericDateTimeIndicatorImpl::SetTimeParts(int parts, BOOL redraw) { SetTimeProperty(m_nTimeParts, parts, redraw); }
void CKTNumericDateTimeIndicatorImpl::SetHourLeadingZeros(int on, BOOL redraw) { SetTimeProperty(m_nHourLeadingZeros, on, redraw); }
void CKTNumericDateTimeIndicatorImpl::SetMarkerPosition(int position, BOOL redraw) { SetTimeProperty(m_nMarkerPosition, position, redraw); }
void CKTNumericDateTimeIndicatorImpl::SetMarkerCellType(int type, BOOL redraw) { SetTimeProperty(m_nMarkerCellType, type, redraw); }

void CKTNumericDateTimeIndicatorImpl::SetDateSeparator(int index, BOOL redraw)
{
    // An index outside the table is ignored and the current separator stays.
    if (IsSeparatorIndex(index)) SetDateProperty(m_nDateSeparator, index, redraw);
}

void CKTNumericDateTimeIndicatorImpl::SetTimeSeparator(int index, BOOL redraw)
{
    if (IsSeparatorIndex(index)) SetTimeProperty(m_nTimeSeparator, index, redraw);
}

void CKTNumericDateTimeIndicatorImpl::SetMarkerSeparator(int index, BOOL redraw)
{
    if (IsSeparatorIndex(index)) SetTimeProperty(m_nMarkerSeparator, index, redraw);
}

void CKTNumericDateTimeIndicatorImpl::SetMarkerAlignVert(int align, BOOL redraw)
{
    // The alignment is not part of a picture, so the cached ones remain valid.
    m_nMarkerAlignVert = align;
    Update(redraw);
}

void CKTNumericDateTimeIndicatorImpl::SetState(int state)
{
    ClearPictures();
    CKTNumericIndicatorImpl::SetState(state);
}

void CKTNumericDateTimeIndicatorImpl::SetDirty(BOOL dirty, BOOL redraw)
{
    // Becoming dirty also resets the marker's text format to a default one.
    if (dirty) m_textFormatMarker = CKTTextFormat();
    CKTNumericIndicatorImpl::SetDirty(dirty, redraw);
}

// Const because the pictures are caches that const formatting methods fill on demand.
void CKTNumericDateTimeIndicatorImpl::ClearPictures() const
{
    m_strDateFormat.Empty();
    m_strTimeFormat.Empty();
}

void CKTNumericDateTimeIndicatorImpl::OnSettingChange(UINT flags, LPCTSTR section)
{
    CKTNumericIndicatorImpl::OnSettingChange(flags, section);
    // These are the properties where -1 means that the locale decides. If one of them does, the
    // cached pictures may no longer fit the new system settings; one hit is enough, so the loop
    // ends after a single update.
    const int followers[] = {m_nDateFormat, m_nYearDigits, m_nMonthLeadingZeros, m_nDayLeadingZeros,
                             m_nTimeFormat, m_nHourLeadingZeros, m_nMarkerPosition};
    for (int value : followers) {
        if (value != -1) continue;
        ClearPictures();
        Update(TRUE);
        return;
    }
}

void CKTNumericDateTimeIndicatorImpl::CopyFrom(const CKTBaseVisualObject& source)
{
    const auto* other = dynamic_cast<const CKTNumericDateTimeIndicatorImpl*>(&source);
    // The settings are in place, and the pictures built from the old ones gone, before the base
    // copy runs. A source of another type passes on its base part alone.
    if (other != nullptr && other != this) {
        m_nDateTimeStyle = other->m_nDateTimeStyle;
        m_nDateFormat = other->m_nDateFormat;
        m_nDateParts = other->m_nDateParts;
        m_nYearDigits = other->m_nYearDigits;
        m_nMonthLeadingZeros = other->m_nMonthLeadingZeros;
        m_nDayLeadingZeros = other->m_nDayLeadingZeros;
        m_nDateSeparator = other->m_nDateSeparator;
        m_nTimeFormat = other->m_nTimeFormat;
        m_nTimeParts = other->m_nTimeParts;
        m_nHourLeadingZeros = other->m_nHourLeadingZeros;
        m_nTimeSeparator = other->m_nTimeSeparator;
        m_nMarkerPosition = other->m_nMarkerPosition;
        m_nMarkerCellType = other->m_nMarkerCellType;
        m_nMarkerAlignVert = other->m_nMarkerAlignVert;
        m_nMarkerSeparator = other->m_nMarkerSeparator;
        ClearPictures();
    }
    CKTNumericIndicatorImpl::CopyFrom(source);
}

// ---- pictures ----

void CKTNumericDateTimeIndicatorImpl::BuildDatePicture(double value) const
{
    SYSTEMTIME st{};
    const BOOL known = VariantTimeToSystemTime(value, &st) != 0;
    const int d = known ? st.wDay : -1;
    const int m = known ? st.wMonth : -1;
    const CString sep = QuotedSeparator(m_nDateSeparator);
    CString day, month, year;
    if (m_nDateParts == 0 || m_nDateParts == 2)
        day = PicturePart('d', OrLocale(m_nDayLeadingZeros, LOCALE_IDAYLZERO) == 1 || d > 9);
    if (m_nDateParts >= 0 && m_nDateParts <= 2)
        month = PicturePart('M', OrLocale(m_nMonthLeadingZeros, LOCALE_IMONLZERO) == 1 || m > 9);
    if (m_nDateParts == 0 || m_nDateParts == 1 || m_nDateParts == 3)
        year = OrLocale(m_nYearDigits, LOCALE_ICENTURY) == 0 ? "yy" : "yyyy";
    const int order = OrLocale(m_nDateFormat, LOCALE_IDATE);
    // Order 0 is month, day, year. The two lines below rearrange the pointers for day first (1)
    // and year first (2).
    const CString* parts[3] = {&month, &day, &year};
    if (order == 1) parts[0] = &day, parts[1] = &month;
    if (order == 2) parts[0] = &year, parts[1] = &month, parts[2] = &day;
    CString picture;
    for (const CString* part : parts) {
        if (part->IsEmpty()) continue;
        // The separator goes between parts that are present, so a left-out part leaves no stray
        // one behind.
        if (!picture.IsEmpty()) picture += sep;
        picture += *part;
    }
    m_strDateFormat = picture;
    m_strDateMask = SeparatorMask(picture);
}

// Builds hours for parts 0, 1 and 3, minutes for 0 to 2 and seconds for 0 and 2. At 15:05 in
// 12-hour form without leading zeros, with separator index 3, marker separator index 1 and a
// one-letter marker, the text is a blank followed by 3:05 P, and the mask is 0010010.
void CKTNumericDateTimeIndicatorImpl::BuildTimePicture(double value) const
{
    SYSTEMTIME st{};
    const int hr = VariantTimeToSystemTime(value, &st) != 0 ? st.wHour : -1;
    const CString sep = QuotedSeparator(m_nTimeSeparator);
    const BOOL h24 = m_nTimeFormat == 0 || (m_nTimeFormat == -1 && LocaleNumber(LOCALE_ITIME) == 1);
    CString picture;
    if (m_nTimeParts == 0 || m_nTimeParts == 1 || m_nTimeParts == 3) {
        const char letter = h24 ? 'H' : 'h';
        const BOOL zeros = OrLocale(m_nHourLeadingZeros, LOCALE_ITLZERO) == 1;
        // On a 12-hour clock, 0 shows as 12, 22 as 10 and 23 as 11, so these hours need two
        // digits; 13 to 21 show as 1 to 9.
        const BOOL twoDigits12 = hr == 0 || hr == 10 || hr == 11 || hr == 12 || hr == 22 || hr == 23;
        const BOOL oneDigit12 = (hr >= 1 && hr <= 9) || (hr >= 13 && hr <= 21);
        if (zeros || (h24 && hr >= 10) || (!h24 && twoDigits12))
            picture = PicturePart(letter, TRUE);
        else if (h24 || oneDigit12)
            picture = PicturePart(letter, FALSE);
        else
            picture = CString(letter);
    }
    if (m_nTimeParts >= 0 && m_nTimeParts <= 2) picture += (picture.IsEmpty() ? CString() : sep) + "mm";
    if (m_nTimeParts == 0 || m_nTimeParts == 2) picture += (picture.IsEmpty() ? CString() : sep) + "ss";
    if (!h24 && m_nMarkerPosition != 2) {
        const CString markSep = QuotedSeparator(m_nMarkerSeparator);
        // Capital A, P and M are not time picture codes, so they pass through unquoted and get a 0
        // in the mask, like digits.
        CString marker(hr < 12 ? "A" : "P");
        if (m_nMarkerCellType == kMarkerTwoLetters) marker += "M";
        const BOOL after = OrLocale(m_nMarkerPosition, LOCALE_ITIMEMARKPOSN) == 0;
        picture = after ? picture + markSep + marker : marker + markSep + picture;
    }
    m_strTimeFormat = picture;
    m_strTimeMask = SeparatorMask(picture);
}

CString CKTNumericDateTimeIndicatorImpl::FormatDate(double value) const
{
    if (m_strDateFormat.IsEmpty()) BuildDatePicture(value);
    SYSTEMTIME st{};
    // The system's date formatting starts with the year 1601; earlier dates and values that are no
    // date give an empty text.
    if (VariantTimeToSystemTime(value, &st) == 0 || st.wYear < 1601) return CString();
    char out[261] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, 0, &st, m_strDateFormat, out, 260);
    return CString(out);
}

CString CKTNumericDateTimeIndicatorImpl::FormatTime(double value) const
{
    if (m_strTimeFormat.IsEmpty()) BuildTimePicture(value);
    SYSTEMTIME st{};
    if (VariantTimeToSystemTime(value, &st) == 0) return CString();
    // Only the time of day counts: a date the system cannot format keeps its time.
    st.wYear = 2000;
    st.wMonth = 1;
    st.wDay = 1;
    // 1 January 2000 was a Saturday, so the weekday agrees with the date set above.
    st.wDayOfWeek = 6;
    char out[261] = {};
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, m_strTimeFormat, out, 260);
    return CString(out);
}

// ---- text and cells ----

void CKTNumericDateTimeIndicatorImpl::FormatValue(double value, CString& text) const
{
    m_strSeparatorMask.Empty();
    m_nSplitPos = -1;
    const int style = m_nDateTimeStyle;
    const CString date = style == kTime ? CString() : FormatDate(value);
    const CString time = style == kDate ? CString() : FormatTime(value);
    // A part the system could not format (a date before 1601, a value that
    // is no date) shows nothing, so its mask must not shift the other's.
    const CString dateMask = date.IsEmpty() ? CString() : m_strDateMask;
    const CString timeMask = time.IsEmpty() ? CString() : m_strTimeMask;
    if (style == kDate) {
        text = date;
        m_strSeparatorMask = dateMask;
    } else if (style == kTimeThenDate) {
        text = time + " " + date;
        m_strSeparatorMask = timeMask + " " + dateMask;
        m_nSplitPos = time.GetLength();
    } else if (style == kDateThenTime) {
        text = date + " " + time;
        m_strSeparatorMask = dateMask + " " + timeMask;
        m_nSplitPos = date.GetLength();
    } else {
        text = time;
        m_strSeparatorMask = timeMask;
    }
}

// The marker letters count as digits because they occupy full cells.
BOOL CKTNumericDateTimeIndicatorImpl::IsDigitChar(char c) const
{
    if (c >= '0' && c <= '9') return TRUE;
    return c == 'A' || c == 'M' || c == 'P' || c == 'a' || c == 'm' || c == 'p';
}

BOOL CKTNumericDateTimeIndicatorImpl::IsSeparatorPos(int index) const
{
    return index >= 0 && index < m_strSeparatorMask.GetLength() && m_strSeparatorMask[index] == '1';
}

// Counts the characters of the current text. The blank at the split is part of m_nCells but not of
// m_nSeparatorCells, so SetErrorText has to subtract it on its own.
void CKTNumericDateTimeIndicatorImpl::RecalcCells()
{
    CString text;
    FormatValue(GetValue(), text);
    int separators = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (i != m_nSplitPos && !IsDigitChar(text[i]) && IsSeparatorPos(i)) ++separators;
    m_nSeparatorCells = separators;
    m_nCells = text.GetLength();
}

// Writes the error word right-aligned into the digit cells and leaves the separators and the split
// blank where they are. It needs the counts of RecalcCells and the mask of FormatValue for this
// same text.
void CKTNumericDateTimeIndicatorImpl::SetErrorText(CString& text) const
{
    if (m_nState == kOff || m_nState == kNotReady || text.IsEmpty()) return;
    if (m_nStyle != kSegmentStyle) {
        CKTNumericIndicatorImpl::SetErrorText(text);
        return;
    }
    const int b = m_nCells - (m_nSplitPos >= 0 ? 1 : 0) - m_nSeparatorCells;
    // Shortens the word to the room there is: E below three cells, Err for three or four, Error
    // from five. The text 24.12.2024 has 10 cells and 2 separators, so b is 8, k is 5 and the
    // first 3 digit cells go blank.
    const int k = b < 3 ? 1 : (b <= 4 ? 3 : 5);
    static const char kWord[] = "Error";
    int blanks = b - k;
    int letter = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (i == m_nSplitPos || IsSeparatorPos(i)) continue;
        if (blanks > 0) {
            text.SetAt(i, ' ');
            --blanks;
        } else if (letter < k) {
            text.SetAt(i, kWord[letter++]);
        }
    }
}
