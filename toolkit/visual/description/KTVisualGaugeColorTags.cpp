/*
 * Carries the brushes of gauge, indicator and switch colour records to and from tagged text. Each
 * record has a table of tags and pointers to brush members, and the public functions just choose
 * the table for ReadBrushes or WriteBrushes. The tables are therefore the format: changing a tag
 * changes what can be read back, and moving a row changes the order of the output. The numeric
 * indicator is the exception, since its separator brush depends on the style passed in, which has
 * to be the same for writing and reading.
 */
#include "toolkit/visual/description/KTVisualGaugeColorTags.h"

#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

// Pairs a tag with a brush member of one record type. Record is part of the type, so a table
// cannot mix members of unrelated records or be passed with the wrong record.
template <class Record>
struct BrushRow {
    LPCSTR tag;
    CKTBrush Record::*brush;
};

// Looks each tag up by name, so the items in the text may come in another order than the rows. The
// array's length is deduced, and a new row needs no other change here.
template <class Record, size_t N>
BOOL ReadBrushes(const CString& text, const BrushRow<Record> (&rows)[N], Record& record)
{
    CKTVisualTagReader reader(text);
    for (const auto& row : rows)
        reader.Brush(row.tag, record.*row.brush);
    return TRUE;
}

// Appends to the text and does not clear it first, so a caller can put several sets of items into
// one string.
template <class Record, size_t N>
void WriteBrushes(CString& text, const BrushRow<Record> (&rows)[N], const Record& record)
{
    // No brush is tested here: every row is handed on, whatever its brush holds.
    for (const auto& row : rows)
        CKTTagManager::AppendItem(text, CKTTagManager::WriteBrush(row.tag, record.*row.brush, TRUE));
}

using Circular = CKTCircularGaugeColors;
// FRAME_BRUSH and FRAME_BRUSH_INV are two separate brushes; neither stands in for the other when
// its item is missing.
constexpr BrushRow<Circular> kCircular[] = {
    {"POINTER_BRUSH", &Circular::m_brPointerFill}, {"POINTER_OUTLINE", &Circular::m_brPointerOutline},
    {"SCALE_BRUSH", &Circular::m_brScaleFill},     {"SCALE_OUTLINE", &Circular::m_brScaleOutline},
    {"TEXT_BRUSH", &Circular::m_brText},           {"FRAME_BRUSH", &Circular::m_brFrame},
    {"FRAME_BRUSH_INV", &Circular::m_brFrameInv},  {"FRAME_OUTLINE", &Circular::m_brFrameOutline},
    {"FILL_BRUSH", &Circular::m_brFill},           {"CAP_BRUSH", &Circular::m_brCapFill},
    {"CAP_OUTLINE", &Circular::m_brCapOutline},    {"TICKMARK_BRUSH", &Circular::m_brTickMarkFill},
    {"TICKMARK_OUTLINE", &Circular::m_brTickMarkOutline},
};

using Linear = CKTLinearGaugeColors;
// Uses the circular table's tags without FRAME_BRUSH_INV, CAP_BRUSH and CAP_OUTLINE, so ten rows
// against thirteen.
constexpr BrushRow<Linear> kLinear[] = {
    {"POINTER_BRUSH", &Linear::m_brPointerFill}, {"POINTER_OUTLINE", &Linear::m_brPointerOutline},
    {"SCALE_BRUSH", &Linear::m_brScaleFill},     {"SCALE_OUTLINE", &Linear::m_brScaleOutline},
    {"TEXT_BRUSH", &Linear::m_brText},           {"FRAME_BRUSH", &Linear::m_brFrame},
    {"FRAME_OUTLINE", &Linear::m_brFrameOutline}, {"FILL_BRUSH", &Linear::m_brFill},
    {"TICKMARK_BRUSH", &Linear::m_brTickMarkFill}, {"TICKMARK_OUTLINE", &Linear::m_brTickMarkOutline},
};

using Scale = CKTGaugeScaleColors;
// The tick mark outlines end in _OUTLINE_BRUSH here, while the range table below uses plain
// TICKMARK_OUTLINE. The fill outline has no such ending in either table.
constexpr BrushRow<Scale> kScale[] = {
    {"FILL_BRUSH", &Scale::m_brFill},
    {"FILL_OUTLINE", &Scale::m_brOutline},
    {"TEXT_BRUSH", &Scale::m_brText},
    {"TICKMARK_MINOR_BRUSH", &Scale::m_brTickMarkMinor},
    {"TICKMARK_MINOR_OUTLINE_BRUSH", &Scale::m_brTickMarkMinorOutline},
    {"TICKMARK_MAJOR_BRUSH", &Scale::m_brTickMarkMajor},
    {"TICKMARK_MAJOR_OUTLINE_BRUSH", &Scale::m_brTickMarkMajorOutline},
};

using Range = CKTGaugeRangeColors;
// A range has one kind of tick mark, so its tags carry no MINOR or MAJOR as those of a scale do.
constexpr BrushRow<Range> kRange[] = {
    {"FILL_BRUSH", &Range::m_brFill},
    {"FILL_OUTLINE", &Range::m_brOutline},
    {"TICKMARK_BRUSH", &Range::m_brTickMarkFill},
    {"TICKMARK_OUTLINE", &Range::m_brTickMarkOutline},
    {"TEXT_BRUSH", &Range::m_brText},
};

using LevelBar = CKTGaugeLevelBarColors;
// FILL_BRUSH and VALUE_BRUSH are stored apart, so the bar's own fill and its value can differ.
constexpr BrushRow<LevelBar> kLevelBar[] = {
    {"FILL_BRUSH", &LevelBar::m_brFill},
    {"FILL_OUTLINE", &LevelBar::m_brOutline},
    {"VALUE_BRUSH", &LevelBar::m_brValue},
};

using Pair = CKTGaugeColors;
// CKTGaugeColors has two tables. This one uses the FILL tags and kStaticPair the BACK tags, for
// the same two members.
constexpr BrushRow<Pair> kPair[] = {
    {"FILL_BRUSH", &Pair::m_brFill},
    {"FILL_OUTLINE", &Pair::m_brOutline},
};

// Text written with this table must be read with it too. Given BACK_BRUSH and BACK_OUTLINE,
// ReadGaugeColors would look for FILL_BRUSH and FILL_OUTLINE, find neither and still return TRUE.
constexpr BrushRow<Pair> kStaticPair[] = {
    {"BACK_BRUSH", &Pair::m_brFill},
    {"BACK_OUTLINE", &Pair::m_brOutline},
};

// A single row, kept as a table so that the shared templates work here unchanged.
constexpr BrushRow<CKTTextGaugeColors> kText[] = {
    {"TEXT_BRUSH", &CKTTextGaugeColors::m_brText},
};

using Switch = CKTSwitchColors;
// FILL_BRUSH is backgroundBrush, a brush of its own beside those for the on and off states.
constexpr BrushRow<Switch> kSwitch[] = {
    {"FILL_BRUSH", &Switch::backgroundBrush},    {"FILL_OUTLINE", &Switch::outlineBrush},
    {"THUMB_BRUSH", &Switch::thumbFillBrush},    {"THUMB_OUTLINE", &Switch::thumbOutlineBrush},
    {"FILL_OFF_BRUSH", &Switch::fillOffBrush},   {"FILL_ON_BRUSH", &Switch::fillOnBrush},
    {"LABEL_OFF_BRUSH", &Switch::labelOffBrush}, {"LABEL_ON_BRUSH", &Switch::labelOnBrush},
    {"FOCUS_BRUSH", &Switch::focusBrush},
};

using Numeric = CKTNumericIndicatorColors;
// m_brSeparator is left out on purpose, because whether it is carried depends on the style.
constexpr BrushRow<Numeric> kNumeric[] = {
    {"FILL_BRUSH", &Numeric::m_brFill},       {"FILL_OUTLINE", &Numeric::m_brOutline},
    {"DIGIT_BRUSH", &Numeric::m_brDigit},     {"DECIMAL_BRUSH", &Numeric::m_brDecimal},
    {"SIGN_BRUSH", &Numeric::m_brSign},       {"DOT_BRUSH", &Numeric::m_brDot},
};

using Progress = CKTCircularProgressIndicatorColors;
// The progress fill and outline each have three brushes: plain, gradient and non-complete. All six
// are independent items, so a missing gradient item does not fall back to the plain brush here.
constexpr BrushRow<Progress> kProgress[] = {
    {"FILL_BRUSH", &Progress::m_brFill},
    {"FRAME_OUTLINE", &Progress::m_brFrameOutline},
    {"PROGRESS_FILL_BRUSH", &Progress::m_brProgressFill},
    {"PROGRESS_OUTLINE_BRUSH", &Progress::m_brProgressOutline},
    {"PROGRESS_FILL_GRADIENT_BRUSH", &Progress::m_brProgressFillGradient},
    {"PROGRESS_OUTLINE_GRADIENT_BRUSH", &Progress::m_brProgressOutlineGradient},
    {"PROGRESS_FILL_NONCOMPLETE_BRUSH", &Progress::m_brProgressFillNonComplete},
    {"PROGRESS_OUTLINE_NONCOMPLETE_BRUSH", &Progress::m_brProgressOutlineNonComplete},
    {"VALUE_BRUSH", &Progress::m_brValue},
    {"LABEL_BRUSH", &Progress::m_brLabel},
    {"TRAILING_SIGN_BRUSH", &Progress::m_brTrailingSign},
};

// Shared by the numeric reader and writer, which handle this item outside the table.
constexpr LPCSTR kTagSeparator = "SEPARATOR_BRUSH";

}  // namespace

BOOL ReadCircularGaugeColors(const CString& text, CKTCircularGaugeColors& colors)
{
    return ReadBrushes(text, kCircular, colors);
}

void WriteCircularGaugeColors(CString& text, const CKTCircularGaugeColors& colors)
{
    WriteBrushes(text, kCircular, colors);
}

BOOL ReadLinearGaugeColors(const CString& text, CKTLinearGaugeColors& colors)
{
    return ReadBrushes(text, kLinear, colors);
}

void WriteLinearGaugeColors(CString& text, const CKTLinearGaugeColors& colors)
{
    WriteBrushes(text, kLinear, colors);
}

BOOL ReadGaugeScaleColors(const CString& text, CKTGaugeScaleColors& colors)
{
    return ReadBrushes(text, kScale, colors);
}

void WriteGaugeScaleColors(CString& text, const CKTGaugeScaleColors& colors)
{
    WriteBrushes(text, kScale, colors);
}

BOOL ReadGaugeRangeColors(const CString& text, CKTGaugeRangeColors& colors)
{
    return ReadBrushes(text, kRange, colors);
}

void WriteGaugeRangeColors(CString& text, const CKTGaugeRangeColors& colors)
{
    WriteBrushes(text, kRange, colors);
}

BOOL ReadGaugeLevelBarColors(const CString& text, CKTGaugeLevelBarColors& colors)
{
    return ReadBrushes(text, kLevelBar, colors);
}

void WriteGaugeLevelBarColors(CString& text, const CKTGaugeLevelBarColors& colors)
{
    WriteBrushes(text, kLevelBar, colors);
}

BOOL ReadGaugeColors(const CString& text, CKTGaugeColors& colors)
{
    return ReadBrushes(text, kPair, colors);
}

void WriteGaugeColors(CString& text, const CKTGaugeColors& colors)
{
    WriteBrushes(text, kPair, colors);
}

// Fills the same record type as ReadGaugeColors, so the compiler will not notice if the two are
// swapped; the caller has to know which tags the text uses.
BOOL ReadStaticGaugeColors(const CString& text, CKTGaugeColors& colors)
{
    return ReadBrushes(text, kStaticPair, colors);
}

void WriteStaticGaugeColors(CString& text, const CKTGaugeColors& colors)
{
    WriteBrushes(text, kStaticPair, colors);
}

BOOL ReadTextGaugeColors(const CString& text, CKTTextGaugeColors& colors)
{
    return ReadBrushes(text, kText, colors);
}

void WriteTextGaugeColors(CString& text, const CKTTextGaugeColors& colors)
{
    WriteBrushes(text, kText, colors);
}

BOOL ReadSwitchColors(const CString& text, CKTSwitchColors& colors)
{
    return ReadBrushes(text, kSwitch, colors);
}

void WriteSwitchColors(CString& text, const CKTSwitchColors& colors)
{
    WriteBrushes(text, kSwitch, colors);
}

// The style must be known before the call, as it is not taken from the text.
BOOL ReadNumericIndicatorColors(const CString& text, CKTNumericIndicatorColors& colors, int style)
{
    // The table has to be read first: in a style other than 0 the separator is copied from
    // m_brDigit, and copying earlier would take the digit brush from before this read.
    ReadBrushes(text, kNumeric, colors);
    // Style 0 looks the separator up with a fresh reader over the same text. In other styles an
    // item for it in the text is ignored and the old separator brush is overwritten.
    if (style == 0)
        CKTVisualTagReader(text).Brush(kTagSeparator, colors.m_brSeparator);
    else
        colors.m_brSeparator = colors.m_brDigit;
    return TRUE;
}

void WriteNumericIndicatorColors(CString& text, const CKTNumericIndicatorColors& colors, int style)
{
    WriteBrushes(text, kNumeric, colors);
    // In other styles the separator is not written, so one that differs from the digit brush does
    // not survive writing and reading back.
    if (style == 0)
        CKTTagManager::AppendItem(text, CKTTagManager::WriteBrush(kTagSeparator, colors.m_brSeparator, TRUE));
}

BOOL ReadCircularProgressColors(const CString& text, CKTCircularProgressIndicatorColors& colors)
{
    return ReadBrushes(text, kProgress, colors);
}

void WriteCircularProgressColors(CString& text, const CKTCircularProgressIndicatorColors& colors)
{
    WriteBrushes(text, kProgress, colors);
}
