/*
 * Reads and writes what gauges are built from: the common gauge element, scales, pointers,
 * coloured ranges and level bars. A part reads its themes first, then its own values, and last its
 * colours from what the reader's buffer then holds; derived pointers and the circular scale take
 * their tags before calling the base. Writing puts the values first and ends with colours and
 * themes, which the part templates do the same way for each kind. Values that fail a check leave
 * the earlier ones in place, so a part is expected to hold usable start values before FromTag is
 * called.
 */
#include "toolkit/visual/description/KTVisualInfoGauges.h"

#include <algorithm>

#include "toolkit/visual/description/KTVisualGaugeColorTags.h"
#include "toolkit/visual/description/KTVisualRecordLists.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

constexpr LPCSTR kTagScaleId = "SCALE_ID";
constexpr LPCSTR kTagStyle = "STYLE";
constexpr LPCSTR kTagWidth = "WIDTH";
constexpr LPCSTR kTagSize = "SIZE";
constexpr LPCSTR kTagOffsetFrame = "OFFSET_FRAME";

// One read and write pair for each colour type. ReadPartColors, WritePartColors and the theme
// methods take the pair as given, so a new kind of part needs only another constant here.
constexpr CKTColorSetTags<CKTGaugeScaleColors> kScaleTags{ReadGaugeScaleColors, WriteGaugeScaleColors};
constexpr CKTColorSetTags<CKTGaugeColors> kPointerTags{ReadGaugeColors, WriteGaugeColors};
constexpr CKTColorSetTags<CKTGaugeRangeColors> kRangeTags{ReadGaugeRangeColors, WriteGaugeRangeColors};
constexpr CKTColorSetTags<CKTGaugeLevelBarColors> kLevelBarTags{ReadGaugeLevelBarColors, WriteGaugeLevelBarColors};

// A part's themes first (so that its colour items are its own), then its
// colours into a record at the type's start values.
template <class Colors, class Part>
void ReadPartColors(CKTVisualTagReader& reader, const CKTColorSetTags<Colors>& tags, Part& part)
{
    // A fresh record, so a colour missing from the text gets the type's start value and not what
    // the part held before.
    Colors colors;
    tags.read(reader.GetBuffer(), colors);
    part.m_Colors = colors;
}

// The colours go straight into the part's own text without a block around them, while each theme
// gets a block. That is why reading has to deal with the themes before the colours.
template <class Colors, class Part>
void WritePartColors(CString& text, const CKTColorSetTags<Colors>& tags, const Part& part)
{
    tags.write(text, part.m_Colors);
    WriteThemeBlocks(text, static_cast<int>(part.m_arColorThemes.GetSize()),
                     [&part](CString& theme, int index) { part.ColorThemeToTag(theme, index); });
}

template <class Part>
void ReadPartThemes(CKTVisualTagReader& reader, Part& part)
{
    // -1 stands for no particular index; the parts' ColorThemeFromTag ignores it and adds the
    // theme at the end.
    ReadThemeBlocks(reader, [&part](const CString& theme) { part.ColorThemeFromTag(theme, -1); });
}

double ClampedSize(double size)
{
    return std::clamp(size, 0.0, 1.0);
}

}  // namespace

// --- gauge element ---------------------------------------------------------

CKTVisualInfo::XGaugeElement::XGaugeElement(LPCSTR elementName) : XElement(elementName) {}

CKTVisualInfo::XGaugeElement::~XGaugeElement()
{
    // These three lists are common to all gauge kinds, so they are freed here; derived gauges free
    // only the lists they add.
    DeleteRecords(m_arScales);
    DeleteRecords(m_arRanges);
    DeleteRecords(m_arLevelBars);
}

BOOL CKTVisualInfo::XGaugeElement::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // Themes are read before the COLORS block so that colours belonging to a theme are not taken
    // for the gauge's own.
    ReadColorThemes(reader);
    CString colors;
    // ColorsFromTag is supplied by the gauge kind, as this class does not know the colour type.
    // Without a COLORS block the present colours stay.
    if (reader.Block("COLORS", colors))
        ColorsFromTag(colors);
    // An element named "Frame" has no FRAME_SIZE in its text. ToTag makes the same test, and the
    // two must agree.
    if (m_strElementName != "Frame")
        reader.Integer("FRAME_SIZE", m_nFrameSize);
    reader.Finite("RADIUS", m_dblRadius);
    m_Pos = reader.Ranged("POS", 0, kMaxPosition);
    reader.Location("OFFSET", m_ptOffset);
    reader.Flag("INTERACTIVE", m_bIsInteractive);
    reader.Text("TOOLTIP", m_strToolTip);
    reader.Text("DESCRIPTION", m_strDescription);
    return XElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XGaugeElement::ToTag(CString& text) const
{
    XElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    if (m_strElementName != "Frame")
        writer.Integer("FRAME_SIZE", m_nFrameSize, GetDefaultFrameSize());
    writer.Finite("RADIUS", m_dblRadius, 0.0);
    writer.Integer("POS", m_Pos, 0);
    writer.Location("OFFSET", m_ptOffset);
    writer.Flag("INTERACTIVE", m_bIsInteractive, FALSE);
    writer.Text("TOOLTIP", m_strToolTip);
    writer.Text("DESCRIPTION", m_strDescription);
    CString colors;
    ColorsToTag(colors);
    writer.Block("COLORS", colors);
    WriteColorThemes(text);
}

// --- scales ----------------------------------------------------------------

BOOL CKTVisualInfo::XGaugeScale::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    ReadPartThemes(reader, *this);
    // Start and finish are read into copies and judged as a pair. START 50 with FINISH 50 is
    // refused and the old pair stays. Testing them one at a time would go wrong: going from 0..100
    // to 100..200, the new start alone equals the old finish. A start above the finish is
    // accepted.
    double start = m_dblStart, finish = m_dblFinish;
    reader.Finite("START", start);
    reader.Finite("FINISH", finish);
    if (start != finish) {
        m_dblStart = start;
        m_dblFinish = finish;
    }
    double step = m_dblStep;
    // Starting from the present step, only a number above zero replaces it: 0 and -5 leave it
    // alone. MAJOR_TICKMARK_STEP below follows the same rule.
    if (reader.Finite("STEP", step) && step > 0.0)
        m_dblStep = step;
    reader.Finite(kTagOffsetFrame, m_dblOffsetFromFrame);
    CString format;
    // An empty format is accepted without the check, so the text can clear a format; one that
    // IsSafeNumberFormat turns down leaves the old format in place.
    if (reader.Text("LABEL_FORMAT", format) && (format.IsEmpty() || IsSafeNumberFormat(format)))
        m_strLabelFormat = format;
    double majorStep = m_dblMajorTickMarkStep;
    if (reader.Finite("MAJOR_TICKMARK_STEP", majorStep) && majorStep > 0.0)
        m_dblMajorTickMarkStep = majorStep;
    reader.NonNegative("MINOR_TICKMARK_SIZE", m_dblMinorTickMarkSize);
    reader.NonNegative("MAJOR_TICKMARK_SIZE", m_dblMajorTickMarkSize);
    m_MinorTickMarkStyle = reader.Ranged("MINOR_TICKMARK_STYLE", 0, 4);
    m_MajorTickMarkStyle = reader.Ranged("MAJOR_TICKMARK_STYLE", 0, 4);
    m_MinorTickMarkPosition = reader.Ranged("MINOR_TICKMARK_POSITION", 0, 2);
    // Comes last, once the themes and the scale's own tags have been read, and works on the
    // reader's buffer instead of the original text.
    ReadPartColors(reader, kScaleTags, *this);
    return TRUE;
}

void CKTVisualInfo::XGaugeScale::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    // The defaults describe a scale from 0 to 100 in steps of 5. Each must equal the value a new
    // scale starts with, or leaving it out would change the scale on the next read.
    writer.Finite("START", m_dblStart, 0.0);
    writer.Finite("FINISH", m_dblFinish, 100.0);
    writer.Finite("STEP", m_dblStep, 5.0);
    writer.Finite(kTagOffsetFrame, m_dblOffsetFromFrame, 5.0);
    writer.Text("LABEL_FORMAT", m_strLabelFormat);
    writer.Finite("MAJOR_TICKMARK_STEP", m_dblMajorTickMarkStep, 2.0);
    writer.Finite("MINOR_TICKMARK_SIZE", m_dblMinorTickMarkSize, 5.0);
    writer.Finite("MAJOR_TICKMARK_SIZE", m_dblMajorTickMarkSize, 10.0);
    writer.Integer("MINOR_TICKMARK_STYLE", m_MinorTickMarkStyle, 0);
    writer.Integer("MAJOR_TICKMARK_STYLE", m_MajorTickMarkStyle, 0);
    writer.Integer("MINOR_TICKMARK_POSITION", m_MinorTickMarkPosition, 0);
    WritePartColors(text, kScaleTags, *this);
}

BOOL CKTVisualInfo::XGaugeScale::ColorThemeFromTag(const CString& text, int /*index*/)
{
    return kScaleTags.AddTheme(text, m_arColorThemes);
}

void CKTVisualInfo::XGaugeScale::ColorThemeToTag(CString& text, int index) const
{
    kScaleTags.WriteTheme(text, m_arColorThemes, index);
}

BOOL CKTVisualInfo::XCircularScale::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Flag("CLOSED", m_bIsClosed);
    // CLOSED must be known before the angles, since it changes their start values: 90 to -270 is a
    // full turn of 360 degrees. Angles present in the text are read afterwards and replace these.
    if (m_bIsClosed) {
        m_dblStartAngle = 90.0;
        m_dblFinishAngle = -270.0;
        reader.Flag("DRAW_LAST_TICKMARK", m_bDrawLastTickMark);
        reader.Flag("ANIMATION_THROUGH_START", m_bAnimationThroughStart);
    }
    reader.Finite("START_ANGLE", m_dblStartAngle);
    reader.Finite("FINISH_ANGLE", m_dblFinishAngle);
    reader.Flag("ROTATE_LABELS", m_bRotateLabels);
    reader.Flag("EQUIDISTANT_LABELS", m_bEquidistantLabels);
    return XGaugeScale::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XCircularScale::ToTag(CString& text) const
{
    XGaugeScale::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Flag("CLOSED", m_bIsClosed, FALSE);
    // The defaults follow the ones FromTag will use. A closed scale starting at 225 must be
    // written, because leaving it out would bring back 90; for an open scale 225 is the default,
    // and 225 to -45 sweeps 270 degrees.
    if (m_bIsClosed) {
        writer.Finite("START_ANGLE", m_dblStartAngle, 90.0);
        writer.Flag("DRAW_LAST_TICKMARK", m_bDrawLastTickMark, TRUE);
        writer.Flag("ANIMATION_THROUGH_START", m_bAnimationThroughStart, TRUE);
    } else {
        writer.Finite("START_ANGLE", m_dblStartAngle, 225.0);
        writer.Finite("FINISH_ANGLE", m_dblFinishAngle, -45.0);
    }
    writer.Flag("ROTATE_LABELS", m_bRotateLabels, FALSE);
    writer.Flag("EQUIDISTANT_LABELS", m_bEquidistantLabels, FALSE);
}

// --- pointers --------------------------------------------------------------

CKTVisualInfo::XGaugeData::XGaugeData(LPCSTR dataName) : XData(dataName)
{
    // A new pointer starts without fill and outline of its own. FromTag replaces the whole record
    // through ReadPartColors, so these empty brushes apply to pointers made in code.
    m_Colors.m_brFill = CKTBrush();
    m_Colors.m_brOutline = CKTBrush();
}

BOOL CKTVisualInfo::XGaugeData::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    ReadPartThemes(reader, *this);
    reader.Integer(kTagScaleId, m_nScale);
    ReadPartColors(reader, kPointerTags, *this);
    return XData::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XGaugeData::ToTag(CString& text) const
{
    XData::ToTag(text);
    // The default is the value plus one, so the two differ and the index is written even when it
    // is 0, where the default is 1. Ranges and level bars do the same.
    CKTTagManager::AppendItem(text, CKTTagManager::WriteInt(kTagScaleId, m_nScale, m_nScale + 1));
    WritePartColors(text, kPointerTags, *this);
}

BOOL CKTVisualInfo::XGaugeData::ColorThemeFromTag(const CString& text, int /*index*/)
{
    return kPointerTags.AddTheme(text, m_arColorThemes);
}

void CKTVisualInfo::XGaugeData::ColorThemeToTag(CString& text, int index) const
{
    kPointerTags.WriteTheme(text, m_arColorThemes, index);
}

CKTVisualInfo::XCircularPointer::XCircularPointer() : XGaugeData("PointerCircular") {}

BOOL CKTVisualInfo::XCircularPointer::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Finite(kTagSize, m_dblSize);
    // The size is a fraction: 1.5 becomes 1.0 and -0.3 becomes 0.0.
    m_dblSize = ClampedSize(m_dblSize);
    reader.NonNegative(kTagWidth, m_dblWidth);
    reader.Flag("EXTRALEN", m_bExtraLen);
    m_Style = reader.Ranged(kTagStyle, 0, 7);
    return XGaugeData::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XCircularPointer::ToTag(CString& text) const
{
    XGaugeData::ToTag(text);
    CKTVisualTagWriter writer(text);
    // Clamped again, because code can set m_dblSize directly. The member itself stays unchanged,
    // and a negative size comes out as 0.0, which is the default and is left out.
    writer.Finite(kTagSize, ClampedSize(m_dblSize), 0.0);
    writer.Finite(kTagWidth, m_dblWidth, 0.0);
    writer.Flag("EXTRALEN", m_bExtraLen, FALSE);
    writer.Integer(kTagStyle, m_Style, 0);
}

CKTVisualInfo::XKnobPointer::XKnobPointer() : XGaugeData("PointerKnob") {}

BOOL CKTVisualInfo::XKnobPointer::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // Read with Finite, unlike the width, so a negative offset from the centre is accepted and is
    // not clamped.
    reader.Finite("OFFSET_CENTER", m_dblOffsetFromCenter);
    reader.NonNegative(kTagWidth, m_dblWidth);
    m_Style = reader.Ranged(kTagStyle, 0, 2);
    return XGaugeData::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XKnobPointer::ToTag(CString& text) const
{
    XGaugeData::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Finite("OFFSET_CENTER", m_dblOffsetFromCenter, 0.0);
    writer.Finite(kTagWidth, m_dblWidth, 0.0);
    writer.Integer(kTagStyle, m_Style, 0);
}

CKTVisualInfo::XLinearPointer::XLinearPointer() : XGaugeData("PointerLinear") {}

BOOL CKTVisualInfo::XLinearPointer::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Finite(kTagSize, m_dblSize);
    m_dblSize = ClampedSize(m_dblSize);
    reader.NonNegative(kTagWidth, m_dblWidth);
    m_Style = reader.Ranged(kTagStyle, 0, 4);
    // The position exists only for linear pointers; like the style it is assigned even when its
    // tag is missing.
    m_Position = reader.Ranged("POSITION", 0, 2);
    return XGaugeData::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XLinearPointer::ToTag(CString& text) const
{
    XGaugeData::ToTag(text);
    CKTVisualTagWriter writer(text);
    // The same clamp as on reading keeps a size set in code within 0 to 1 in the text.
    writer.Finite(kTagSize, ClampedSize(m_dblSize), 0.0);
    writer.Finite(kTagWidth, m_dblWidth, 0.0);
    writer.Integer(kTagStyle, m_Style, 0);
    writer.Integer("POSITION", m_Position, 0);
}

// --- coloured ranges and level bars ----------------------------------------

BOOL CKTVisualInfo::XGaugeColoredRange::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    ReadPartThemes(reader, *this);
    reader.Integer(kTagScaleId, m_nScale);
    // Start and finish are stored independently; unlike on a scale, equal or reversed values are
    // accepted. The widths are separate too, so a range can taper from one end to the other.
    reader.Finite("START_VALUE", m_dblStartValue);
    reader.Finite("FINISH_VALUE", m_dblFinishValue);
    reader.NonNegative("START_WIDTH", m_dblStartWidth);
    reader.NonNegative("FINISH_WIDTH", m_dblFinishWidth);
    reader.Finite(kTagOffsetFrame, m_dblOffsetFromFrame);
    ReadPartColors(reader, kRangeTags, *this);
    return TRUE;
}

void CKTVisualInfo::XGaugeColoredRange::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    CKTTagManager::AppendItem(text, CKTTagManager::WriteInt(kTagScaleId, m_nScale, m_nScale + 1));
    writer.Finite("START_VALUE", m_dblStartValue, 0.0);
    writer.Finite("FINISH_VALUE", m_dblFinishValue, 0.0);
    writer.Finite("START_WIDTH", m_dblStartWidth, 0.0);
    writer.Finite("FINISH_WIDTH", m_dblFinishWidth, 0.0);
    writer.Finite(kTagOffsetFrame, m_dblOffsetFromFrame, 0.0);
    // Appends the colours and then one block for each theme, after the range's own values.
    WritePartColors(text, kRangeTags, *this);
}

BOOL CKTVisualInfo::XGaugeColoredRange::ColorThemeFromTag(const CString& text, int /*index*/)
{
    return kRangeTags.AddTheme(text, m_arColorThemes);
}

void CKTVisualInfo::XGaugeColoredRange::ColorThemeToTag(CString& text, int index) const
{
    kRangeTags.WriteTheme(text, m_arColorThemes, index);
}

BOOL CKTVisualInfo::XGaugeLevelBar::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // Themes first here as well: their blocks use the same colour tags that ReadPartColors looks
    // for at the end.
    ReadPartThemes(reader, *this);
    reader.Integer(kTagScaleId, m_nScale);
    reader.Finite("LEVEL_VALUE", m_dblValue);
    reader.NonNegative(kTagWidth, m_dblWidth);
    reader.Finite(kTagOffsetFrame, m_dblOffsetFromFrame);
    m_Style = reader.Ranged(kTagStyle, 0, 2);
    ReadPartColors(reader, kLevelBarTags, *this);
    return TRUE;
}

// There is no base to call, so the text starts with the scale index; the other defaults are all 0,
// and a missing tag has to mean 0 for a new level bar.
void CKTVisualInfo::XGaugeLevelBar::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    CKTTagManager::AppendItem(text, CKTTagManager::WriteInt(kTagScaleId, m_nScale, m_nScale + 1));
    writer.Finite("LEVEL_VALUE", m_dblValue, 0.0);
    writer.Finite(kTagWidth, m_dblWidth, 0.0);
    writer.Finite(kTagOffsetFrame, m_dblOffsetFromFrame, 0.0);
    writer.Integer(kTagStyle, m_Style, 0);
    WritePartColors(text, kLevelBarTags, *this);
}

BOOL CKTVisualInfo::XGaugeLevelBar::ColorThemeFromTag(const CString& text, int /*index*/)
{
    return kLevelBarTags.AddTheme(text, m_arColorThemes);
}

// The index counts themes in the order they were added; WritePartColors runs it from 0 to one
// below the size of m_arColorThemes.
void CKTVisualInfo::XGaugeLevelBar::ColorThemeToTag(CString& text, int index) const
{
    kLevelBarTags.WriteTheme(text, m_arColorThemes, index);
}
