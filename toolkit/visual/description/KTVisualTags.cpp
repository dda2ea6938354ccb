/*
 * Turns the text items of visual descriptions into typed values and back. A reading method takes a
 * named item out of the reader's text, parses it, often into a local first, and assigns the
 * caller's field once the value is accepted, so defaults set beforehand survive absent or refused
 * items. A writing method formats one value through CKTTagManager and appends the result to the
 * caller's string, which the writer holds by reference and which must therefore outlive it. Two
 * free functions check a theme index and a number format before they are used.
 */
#include "toolkit/visual/description/KTVisualTags.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/ribbon/description/KTDescriptionCheck.h"

namespace {

// Clamps while the number is still wide, since the cast alone would wrap: 300 gives 255 here, not
// 44, and -5 gives 0.
BYTE ClampedComponent(const CString& text)
{
    return static_cast<BYTE>(std::clamp<long long>(CKTTagManager::ConvertInteger(text), 0, 255));
}

// Accepts one optional sign and then digits only, after trimming: " -5 " passes, while "+", "12.5"
// and empty text don't. Size isn't checked, because ClampedComponent brings the number into range.
bool IsInteger(const CString& text)
{
    CString trimmed(text);
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return false;
    int start = (trimmed[0] == '-' || trimmed[0] == '+') ? 1 : 0;
    if (start == trimmed.GetLength())
        return false;
    for (int i = start; i < trimmed.GetLength(); ++i)
        if (trimmed[i] < '0' || trimmed[i] > '9')
            return false;
    return true;
}

}  // namespace

// An absent or empty item returns FALSE and leaves the value alone. Other text counts as read, so
// "yes" stores FALSE and still returns TRUE.
BOOL CKTVisualTagReader::Flag(LPCSTR name, BOOL& value)
{
    CString text;
    if (!ExcludeTag(name, text) || text.IsEmpty())
        return FALSE;
    value = text.CompareNoCase(kTrue) == 0 ? TRUE : FALSE;
    return TRUE;
}

BOOL CKTVisualTagReader::Integer(LPCSTR name, int& value)
{
    return ReadInt(name, value);
}

BOOL CKTVisualTagReader::Finite(LPCSTR name, double& value)
{
    double number = 0.0;
    if (!ReadDouble(name, number) || !std::isfinite(number))
        return FALSE;
    value = number;
    return TRUE;
}

// Takes three or four comma-separated integers, or else whatever ParseColor understands.
// "300,-5,16" becomes 255, 0, 16, stored as 0x001000FF because a COLORREF keeps red in its low
// byte. A fourth number goes to the top byte: "1,2,3,4" gives 0x04030201.
BOOL CKTVisualTagReader::ParseClampedColor(const CString& text, COLORREF& value)
{
    CStringArray parts;
    if (SplitValues(text, ",", parts, TRUE) && (parts.GetSize() == 3 || parts.GetSize() == 4) &&
        std::all_of(parts.GetData(), parts.GetData() + parts.GetSize(), IsInteger)) {
        const BYTE top = parts.GetSize() == 4 ? ClampedComponent(parts[3]) : 0;
        // The top byte is widened to COLORREF before the shift; as a plain int, 255 shifted by 24
        // would run into the sign bit.
        value = RGB(ClampedComponent(parts[0]), ClampedComponent(parts[1]), ClampedComponent(parts[2])) |
                (static_cast<COLORREF>(top) << 24);
        return TRUE;
    }
    return ParseColor(text, value);
}

// Finite has to refuse NaN first, because std::max(NaN, 0.0) would return the NaN. A value of -3
// is stored as 0 and reported as read.
BOOL CKTVisualTagReader::NonNegative(LPCSTR name, double& value)
{
    double number = 0.0;
    if (!Finite(name, number))
        return FALSE;
    value = std::max(number, 0.0);
    return TRUE;
}

// Has no failure result: without the item the caller gets start, itself clamped. With low -1 and
// high 9, an item of 12 gives 9. low must not exceed high.
int CKTVisualTagReader::Ranged(LPCSTR name, int low, int high, int start)
{
    int value = start;
    Integer(name, value);
    return std::clamp(value, low, high);
}

BOOL CKTVisualTagReader::Location(LPCSTR name, CPoint& value)
{
    return ReadPoint(name, value);
}

BOOL CKTVisualTagReader::Color(LPCSTR name, COLORREF& value)
{
    CString text;
    return ExcludeTag(name, text) && !text.IsEmpty() && ParseClampedColor(text, value);
}

// Parses into a copy, so one infinite or NaN component refuses the colour as a whole and none of
// its parts reach the field.
BOOL CKTVisualTagReader::ColorF(LPCSTR name, CKTColor& value)
{
    CKTColor color = value;
    if (!ReadColorF(name, color))
        return FALSE;
    if (!std::isfinite(color.r) || !std::isfinite(color.g) || !std::isfinite(color.b) || !std::isfinite(color.a))
        return FALSE;
    value = color;
    return TRUE;
}

BOOL CKTVisualTagReader::Rectangle(LPCSTR name, CRect& value)
{
    return ReadRect(name, value);
}

BOOL CKTVisualTagReader::Extent(LPCSTR name, CSize& value)
{
    return ReadSize(name, value);
}

// Width and height change together or not at all; a bad height also discards a good width.
BOOL CKTVisualTagReader::ExtentF(LPCSTR name, double& width, double& height)
{
    double w = width, h = height;
    if (!ReadSizeF(name, w, h) || !std::isfinite(w) || !std::isfinite(h))
        return FALSE;
    width = w;
    height = h;
    return TRUE;
}

BOOL CKTVisualTagReader::Brush(LPCSTR name, CKTBrush& value)
{
    return ReadBrush(name, value);
}

BOOL CKTVisualTagReader::Format(LPCSTR name, CKTTextFormat& value)
{
    return ReadTextFormat(name, value);
}

// TRUE means the block was present, not that it held an id. The parts are read independently: a
// block with only "VALUE" changes the number and leaves the name as it was.
BOOL CKTVisualTagReader::Id(LPCSTR name, CKTBaseInfo::XID& value)
{
    CString text;
    if (!ExcludeTag(name, text))
        return FALSE;
    CKTVisualTagReader id(text);
    const BOOL named = id.Raw(CKTBaseInfo::kTagName, value.m_Name);
    int number = value.m_Value;
    const BOOL numbered = id.Integer(CKTBaseInfo::kTagValue, number);
    if (numbered)
        value.m_Value = number;
    // A writer puts an id's name and number in items of their own: text
    // beside them would be an id that names nothing.
    if (!named && !numbered && !text.IsEmpty())
        CKTDescriptionCheck::ReportDamage(CString("the id \"") + text.Left(40) + "\" of \"" + name +
                                          "\" holds no \"NAME\" or \"VALUE\"");
    return TRUE;
}

// A BOOL is an int, so any nonzero value is turned into TRUE first; WriteBool then compares 1, not
// 2, with the default.
void CKTVisualTagWriter::Flag(LPCSTR name, BOOL value, BOOL defaultValue)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WriteBool(name, value ? TRUE : FALSE, defaultValue));
}

void CKTVisualTagWriter::Integer(LPCSTR name, int value, int defaultValue)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WriteInt(name, value, defaultValue));
}

// Value and default are cast alike so that they still compare equal. -1 goes out as 4294967295,
// and Integer brings it back as -1 from the low 32 bits.
void CKTVisualTagWriter::Unsigned(LPCSTR name, int value, int defaultValue)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WriteUInt(name, static_cast<UINT>(value),
                                                               static_cast<UINT>(defaultValue)));
}

void CKTVisualTagWriter::Finite(LPCSTR name, double value, double defaultValue)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WriteDouble(name, value, defaultValue));
}

void CKTVisualTagWriter::Color(LPCSTR name, COLORREF value, COLORREF defaultValue)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WriteColor(name, value, defaultValue));
}

void CKTVisualTagWriter::ColorF(LPCSTR name, const CKTColor& value, const CKTColor& defaultValue)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WriteColorF(name, value, defaultValue));
}

void CKTVisualTagWriter::Rectangle(LPCSTR name, const CRect& value)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WriteRect(name, value, CRect()));
}

void CKTVisualTagWriter::Location(LPCSTR name, const CPoint& value)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WritePoint(name, value, CPoint()));
}

// An extent is saved in the point form, with cx and cy in the places of x and y.
void CKTVisualTagWriter::Extent(LPCSTR name, const CSize& value)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WritePoint(name, value, CSize()));
}

void CKTVisualTagWriter::ExtentF(LPCSTR name, double width, double height)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WritePointF(name, width, height, 0.0, 0.0));
}

void CKTVisualTagWriter::Raw(LPCSTR name, const CString& value)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WriteRawTag(name, value));
}

void CKTVisualTagWriter::Text(LPCSTR name, const CString& value)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WriteString(name, value));
}

void CKTVisualTagWriter::Brush(LPCSTR name, const CKTBrush& value)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WriteBrush(name, value, FALSE));
}

void CKTVisualTagWriter::Format(LPCSTR name, const CKTTextFormat& value)
{
    CKTTagManager::AppendItem(m_text, CKTTagManager::WriteTextFormat(name, value));
}

// An id that writes no inner text produces no block, because Block is called without always.
void CKTVisualTagWriter::Id(LPCSTR name, const CKTBaseInfo::XID& value)
{
    CString inner;
    value.ToTag(inner);
    Block(name, inner);
}

void CKTVisualTagWriter::Block(LPCSTR name, const CString& inner, BOOL always)
{
    CKTTagManager::WriteItem(m_text, name, inner, always);
}

// With a count of 0 every index throws, so callers need no separate test for an empty list.
void CheckThemeIndex(int index, INT_PTR count)
{
    if (index < 0 || index >= count)
        AfxThrowInvalidArgException();
}

// Walks the format once and counts its conversions. In "%5.2f%%" the first "%" takes width 5,
// precision 2 and "f", and "%%" is skipped, leaving a count of 1. "%f %f" counts 2 and plain text
// 0; both are refused, since a caller passing one double needs exactly one conversion.
BOOL IsSafeNumberFormat(const CString& format)
{
    int conversions = 0;
    const int length = format.GetLength();
    for (int i = 0; i < length; ++i) {
        if (format[i] != '%')
            continue;
        // The increment moves onto the second "%" and the loop's own step moves past it, so that
        // character can't start a conversion.
        if (++i < length && format[i] == '%')
            continue;
        while (i < length && CString("-+ #0").Find(format[i]) >= 0)
            ++i;
        int digits = 0;
        // A third digit raises the count to 3 and ends the loop unconsumed, so "%100f" is refused
        // just below while "%10f" goes on.
        while (i < length && format[i] >= '0' && format[i] <= '9' && ++digits <= 2)
            ++i;
        if (digits > 2)
            return FALSE;
        if (i < length && format[i] == '.') {
            ++i;
            // Precision digits are counted afresh. None are required: "%.f" passes.
            digits = 0;
            while (i < length && format[i] >= '0' && format[i] <= '9' && ++digits <= 2)
                ++i;
            if (digits > 2)
                return FALSE;
        }
        // Refuses a trailing "%" as in "50%", and also "*" and length letters such as the "l" of
        // "%lf", because neither is a flag, a digit or a listed conversion. "*" would make the
        // formatter read a further argument.
        if (i >= length || CString("fFeEgG").Find(format[i]) < 0)
            return FALSE;
        ++conversions;
    }
    return conversions == 1;
}
