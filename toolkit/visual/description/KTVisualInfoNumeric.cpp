/*
 * Reads and writes the tag text of digit displays and of the circular progress indicator. The
 * numeric base handles the shared items and asks its element name which ones apply; the date and
 * time kind then runs through a table of further items, and the digital clock adds its animation
 * time and offset on top. Here the base class reads the text first and the derived kinds read the
 * same text again with a reader of their own. The style has to be known before any digit colours
 * are handled, since it selects how they are read and written. Progress stands apart: it derives
 * from the circular gauge but uses only the common gauge part of it.
 */
#include "toolkit/visual/description/KTVisualInfoNumeric.h"

#include <algorithm>

#include "toolkit/visual/description/KTVisualGaugeColorTags.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

constexpr LPCSTR kNumericTagStyle = "STYLE";
constexpr LPCSTR kNumericTagDataValue = "DATA_VALUE";

// These colours replace those of the circular gauge in the progress indicator's colour and theme
// methods.
constexpr CKTColorSetTags<CKTCircularProgressIndicatorColors> kProgressTags{ReadCircularProgressColors,
                                                                            WriteCircularProgressColors};

// The date and time items: tag, member, lowest, highest, default.
struct DateTimeRow {
    LPCSTR tag;
    // A pointer to member, applied to the record at hand with ->*. One constant table can thus
    // serve any number of records.
    int CKTVisualInfo::XElementNumericDateTime::*field;
    int low;
    int high;
    int start;
};

using DateTime = CKTVisualInfo::XElementNumericDateTime;
// Drives both directions: FromTag takes the limits and the default from a row, ToTag the same
// default. A new item needs just a row and a member, and the default cannot differ between reading
// and writing.
constexpr DateTimeRow kDateTimeItems[] = {
    {"DATETIME_STYLE", &DateTime::m_DateTimeStyle, 0, 3, 2},
    {"DATE_FORMAT", &DateTime::m_DateFormat, -1, 2, -1},
    {"DATE_PARTS", &DateTime::m_DateParts, 0, 3, 0},
    {"YEAR_DIGITS", &DateTime::m_YearDigits, -1, 1, -1},
    {"MONTH_LZEROS", &DateTime::m_MonthLeadingZeros, -1, 1, -1},
    {"DAY_LZEROS", &DateTime::m_DayLeadingZeros, -1, 1, -1},
    {"DATE_SEPARATOR", &DateTime::m_DateSeparator, 0, 5, 2},
    {"TIME_FORMAT", &DateTime::m_TimeFormat, -1, 1, -1},
    {"TIME_PARTS", &DateTime::m_TimeParts, 0, 3, 0},
    {"HOUR_LZEROS", &DateTime::m_HourLeadingZeros, -1, 1, -1},
    {"TIME_SEPARATOR", &DateTime::m_TimeSeparator, 0, 5, 3},
    {"MARKER_POSITION", &DateTime::m_MarkerPosition, -1, 2, -1},
    {"MARKER_CELLTYPE", &DateTime::m_MarkerCellType, 0, 2, 0},
    {"MARKER_ALIGN_VERT", &DateTime::m_MarkerAlignVert, 0, 2, 0},
    {"MARKER_SEPARATOR", &DateTime::m_MarkerSeparator, 0, 5, 1},
};

}  // namespace

// --- numeric indicator -----------------------------------------------------

CKTVisualInfo::XElementNumeric::XElementNumeric() : XElementNumeric("NumericIndicator") {}

// The base has already set its own frame size by the time this body runs, so the 1 assigned here
// is the one that stays.
CKTVisualInfo::XElementNumeric::XElementNumeric(LPCSTR elementName) : XGaugeElement(elementName)
{
    m_nFrameSize = 1;
}

// Decided by element name, so the base methods can test it without knowing the derived classes. A
// clock counts as date and time too: "DigitalClock" passes both tests, "NumericIndicator" neither.
// A derived kind with a new name would be treated as a plain number.
BOOL CKTVisualInfo::XElementNumeric::IsDateTime() const
{
    return m_strElementName == "NumericDateTimeIndicator" || IsClock();
}

BOOL CKTVisualInfo::XElementNumeric::IsClock() const
{
    return m_strElementName == "DigitalClock";
}

BOOL CKTVisualInfo::XElementNumeric::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // Read ahead of the rest because the branches below depend on it, and the colour methods pass
    // it on as well.
    m_Style = reader.Ranged(kNumericTagStyle, 0, 1);
    m_DigitType = reader.Ranged("DIGIT_TYPE", 0, 2);
    m_Format = reader.Ranged("FORMAT", 0, 3);
    m_State = reader.Ranged("STATE", 0, 3);
    if (!IsDateTime()) {
        reader.Integer("CELLS", m_nCells);
        // Cells are settled before decimals, because the limit for decimals is one less than the
        // cells: 4 cells with 6 decimals gives 3. The lower bound of 1 also keeps the second clamp
        // valid, as its upper limit can then never fall below 0.
        m_nCells = std::clamp(m_nCells, 1, kMaxCells);
        reader.Integer("DECIMALS", m_nDecimals);
        m_nDecimals = std::clamp(m_nDecimals, 0, m_nCells - 1);
        reader.Flag("SIGN", m_bSign);
        reader.Flag("DECIMAL_POINT", m_bDecimalPoint);
        reader.Flag("LEADING_ZEROS", m_bLeadingZeros);
    }
    // Style 1 uses segments and alignment, style 0 a separator and a text format. Items of the
    // style not in use are not looked at.
    if (m_Style == 1) {
        // Style 1 has no separator item, so the width is forced to 0 here and is not written for
        // that style either.
        m_nSeparatorWidth = 0;
        reader.Flag("INVISIBLE_SEGMENTS", m_bInvisibleSegments);
        m_AlignHorz = reader.Ranged("ALIGN_HORZ", 0, 3, 3);
        m_AlignVert = reader.Ranged("ALIGN_VERT", 0, 2, 1);
    } else {
        reader.Integer("SEPARATOR_WIDTH", m_nSeparatorWidth);
        m_nSeparatorWidth = std::max(m_nSeparatorWidth, 0);
        reader.Format("TEXTFORMAT", m_fmtText);
        reader.Flag("TEXTFORMAT_AUTOSIZE", m_bTextFormatAutoSize);
    }
    // The clock has no stored value. A date and time indicator does and reads it here.
    if (!IsClock())
        reader.Finite(kNumericTagDataValue, m_dblValue);
    return XGaugeElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementNumeric::ToTag(CString& text) const
{
    XGaugeElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Integer(kNumericTagStyle, m_Style, 0);
    writer.Integer("DIGIT_TYPE", m_DigitType, 0);
    writer.Integer("STATE", m_State, 0);
    // The branches have to mirror those in FromTag; an item written under another condition than
    // it is read would be lost or ignored on loading.
    if (!IsDateTime()) {
        writer.Integer("FORMAT", m_Format, 0);
        writer.Integer("CELLS", m_nCells, kDefaultCells);
        writer.Integer("DECIMALS", m_nDecimals, 1);
        writer.Flag("SIGN", m_bSign, FALSE);
        writer.Flag("DECIMAL_POINT", m_bDecimalPoint, FALSE);
        writer.Flag("LEADING_ZEROS", m_bLeadingZeros, TRUE);
    }
    if (m_Style == 1) {
        writer.Flag("INVISIBLE_SEGMENTS", m_bInvisibleSegments, FALSE);
        writer.Integer("ALIGN_HORZ", m_AlignHorz, 3);
        writer.Integer("ALIGN_VERT", m_AlignVert, 1);
    } else {
        writer.Integer("SEPARATOR_WIDTH", m_nSeparatorWidth, 1);
        writer.Format("TEXTFORMAT", m_fmtText);
        writer.Flag("TEXTFORMAT_AUTOSIZE", m_bTextFormatAutoSize, FALSE);
    }
    // Written even when the value is 0, with no comparison to a default, unlike the progress
    // indicator's value.
    if (!IsClock())
        CKTTagManager::AppendItem(text, CKTTagManager::WriteTag(kNumericTagDataValue, CKTTagManager::FormatDouble(m_dblValue)));
}

// The style selects the form of the colours, so the one stored in the record must match the text.
// Changing m_Style after loading does not convert colours already read.
BOOL CKTVisualInfo::XElementNumeric::ColorsFromTag(const CString& text)
{
    return ReadNumericIndicatorColors(text, m_Colors, m_Style);
}

void CKTVisualInfo::XElementNumeric::ColorsToTag(CString& text) const
{
    WriteNumericIndicatorColors(text, m_Colors, m_Style);
}

int CKTVisualInfo::XElementNumeric::GetColorThemeCount() const
{
    return static_cast<int>(m_arColorThemes.GetSize());
}

BOOL CKTVisualInfo::XElementNumeric::ColorThemeFromTag(const CString& text, int /*index*/)
{
    // A fresh set for each block, added whatever the read reports. Every block thus takes one
    // place in the list and later themes keep their index.
    CKTNumericIndicatorColors colors;
    ReadNumericIndicatorColors(text, colors, m_Style);
    m_arColorThemes.Add(colors);
    return TRUE;
}

void CKTVisualInfo::XElementNumeric::ColorThemeToTag(CString& text, int index) const
{
    // Has to come before the array is indexed. The progress themes need no such line here, as
    // their list and index both go to WriteTheme.
    CheckThemeIndex(index, m_arColorThemes.GetSize());
    WriteNumericIndicatorColors(text, m_arColorThemes[index], m_Style);
}

// --- date and time, digital clock ------------------------------------------

CKTVisualInfo::XElementNumericDateTime::XElementNumericDateTime()
    : XElementNumericDateTime("NumericDateTimeIndicator")
{
}

CKTVisualInfo::XElementNumericDateTime::XElementNumericDateTime(LPCSTR elementName) : XElementNumeric(elementName) {}

BOOL CKTVisualInfo::XElementNumericDateTime::FromTag(const CString& text)
{
    // The base reads from the whole text, and so does the reader created afterwards. A failure
    // there ends the work before any date or time item is touched.
    if (!XElementNumeric::FromTag(text))
        return FALSE;
    CKTVisualTagReader reader(text);
    // An absent item sets the member to the row's default instead of keeping the old value, so
    // reading into a used record resets it.
    for (const DateTimeRow& row : kDateTimeItems)
        this->*row.field = reader.Ranged(row.tag, row.low, row.high, row.start);
    return TRUE;
}

void CKTVisualInfo::XElementNumericDateTime::ToTag(CString& text) const
{
    XElementNumeric::ToTag(text);
    CKTVisualTagWriter writer(text);
    for (const DateTimeRow& row : kDateTimeItems)
        writer.Integer(row.tag, this->*row.field, row.start);
}

CKTVisualInfo::XElementDigitalClock::XElementDigitalClock() : XElementNumericDateTime("DigitalClock") {}

BOOL CKTVisualInfo::XElementDigitalClock::FromTag(const CString& text)
{
    if (!XElementNumericDateTime::FromTag(text))
        return FALSE;
    CKTVisualTagReader reader(text);
    // An absent item keeps the current time and a negative one becomes 0: -20 is stored as 0.
    int time = m_nAnimationTime;
    if (reader.Integer("ANIMATION_TIME", time))
        m_nAnimationTime = std::max(time, 0);
    m_TimeOffset = ReadTimeOffset(reader);
    return TRUE;
}

void CKTVisualInfo::XElementDigitalClock::ToTag(CString& text) const
{
    XElementNumericDateTime::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Unsigned("ANIMATION_TIME", m_nAnimationTime, 0);
    // The conversion yields days, the unit ReadTimeOffset expects: an offset of 36 hours is
    // written as 1.5.
    writer.Finite("TIME_OFFSET", static_cast<double>(m_TimeOffset), 0.0);
}

// --- circular progress -----------------------------------------------------

CKTVisualInfo::XElementCircularProgress::XElementCircularProgress() : XElementCircular("CircularProgressIndicator") {}

BOOL CKTVisualInfo::XElementCircularProgress::FromTag(const CString& text)
{
    // Goes straight to the gauge base and passes over XElementCircular, so the items that class
    // reads itself, for a circular gauge, play no part here. ToTag must skip it in the same way.
    if (!XGaugeElement::FromTag(text))
        return FALSE;
    CKTVisualTagReader reader(text);
    reader.Flag("MARQUEE", m_bMarquee);
    reader.NonNegative("WIDTH", m_dblWidth);
    m_ShapeType = reader.Ranged("SHAPE_TYPE", 0, 5);
    reader.Flag("FADE_COLOR", m_bFadeColor);
    reader.Flag("FADE_SIZE", m_bFadeSize);
    reader.Flag("CLOCKWISE", m_bClockwise);
    CString format;
    // An empty format is accepted as it stands, one that fails the check is replaced by the
    // default, and an absent item leaves the member alone.
    if (reader.Text("VALUE_FORMAT", format))
        m_strValueFormat = format.IsEmpty() || IsSafeNumberFormat(format) ? format : CString(kDefaultValueFormat);
    // The pair is tested as a whole before either member changes, since a range without length
    // could not place a value. With 0 and 100 stored, a text giving only a start of 100 makes both
    // ends equal, so 0 and 100 remain. A falling range such as 100 to 0 is accepted.
    double start = m_dblStart, finish = m_dblFinish;
    reader.Finite("START_VALUE", start);
    reader.Finite("FINISH_VALUE", finish);
    if (start != finish) {
        m_dblStart = start;
        m_dblFinish = finish;
    }
    reader.NonNegative("STEP", m_dblStep);
    reader.Finite(kNumericTagDataValue, m_dblValue);
    reader.Text("TEXT_VALUE", m_strText);
    reader.Text("TRAILING_SIGN", m_strTrailingSign);
    reader.Finite("TRAILING_SIGN_RATIO", m_dblTrailingSignRatio);
    return TRUE;
}

void CKTVisualInfo::XElementCircularProgress::ToTag(CString& text) const
{
    XGaugeElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Flag("MARQUEE", m_bMarquee, FALSE);
    writer.Finite("WIDTH", m_dblWidth, 0.0);
    writer.Integer("SHAPE_TYPE", m_ShapeType, 0);
    writer.Flag("FADE_COLOR", m_bFadeColor, TRUE);
    writer.Flag("FADE_SIZE", m_bFadeSize, FALSE);
    writer.Flag("CLOCKWISE", m_bClockwise, TRUE);
    CKTTagManager::AppendItem(text, CKTTagManager::WriteString("VALUE_FORMAT", m_strValueFormat, CString(), TRUE));
    // These defaults have to equal the starting values of the members. If one changes alone, an
    // omitted item reads back as a different number.
    writer.Finite("START_VALUE", m_dblStart, 0.0);
    writer.Finite("FINISH_VALUE", m_dblFinish, 100.0);
    writer.Finite("STEP", m_dblStep, 0.0);
    writer.Finite(kNumericTagDataValue, m_dblValue, 0.0);
    writer.Text("TEXT_VALUE", m_strText);
    writer.Text("TRAILING_SIGN", m_strTrailingSign);
    writer.Finite("TRAILING_SIGN_RATIO", m_dblTrailingSignRatio, 0.5);
}

BOOL CKTVisualInfo::XElementCircularProgress::ColorsFromTag(const CString& text)
{
    return kProgressTags.read(text, m_ProgressColors);
}

void CKTVisualInfo::XElementCircularProgress::ColorsToTag(CString& text) const
{
    kProgressTags.write(text, m_ProgressColors);
}

// Counts the progress themes. The inherited version would count the circular gauge's own list,
// which these methods do not fill.
int CKTVisualInfo::XElementCircularProgress::GetColorThemeCount() const
{
    return static_cast<int>(m_arProgressThemes.GetSize());
}

BOOL CKTVisualInfo::XElementCircularProgress::ColorThemeFromTag(const CString& text, int /*index*/)
{
    // Adds at the end without regard to the index, so themes keep the order of their blocks.
    return kProgressTags.AddTheme(text, m_arProgressThemes);
}

void CKTVisualInfo::XElementCircularProgress::ColorThemeToTag(CString& text, int index) const
{
    kProgressTags.WriteTheme(text, m_arProgressThemes, index);
}
