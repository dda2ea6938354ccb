/*
 * Reads and writes the tag text of gauges without scales, in layers: a concrete kind takes its own
 * items through a tag reader, then hands the reader's buffer to the static base, which takes the
 * back brushes, opacity and draw flags and passes the rest to the gauge base. Writing goes the
 * other way, base items first. Colours travel through pairs of read and write functions that also
 * serve the theme lists. A kind with its own colour set adds to two theme lists for one theme
 * block, and both must stay equally long because one index addresses both.
 */
#include "toolkit/visual/description/KTVisualInfoIndicators.h"

#include <algorithm>
#include <climits>

#include "toolkit/visual/description/KTVisualGaugeColorTags.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

// Joins the reader and writer of one colour set, so single sets and theme lists go through the
// same two functions and cannot drift apart in format.
constexpr CKTColorSetTags<CKTGaugeColors> kStaticTags{ReadStaticGaugeColors, WriteStaticGaugeColors};
// The lambdas pin the general gauge colour functions to this colour type. They capture nothing,
// which lets them convert to plain function pointers and be part of a constant.
constexpr CKTColorSetTags<CKTColorIndicatorColors> kColorTags{
    [](const CString& text, CKTColorIndicatorColors& colors) { return ReadGaugeColors(text, colors); },
    [](CString& text, const CKTColorIndicatorColors& colors) { WriteGaugeColors(text, colors); }};
constexpr CKTColorSetTags<CKTTextGaugeColors> kTextTags{ReadTextGaugeColors, WriteTextGaugeColors};
constexpr CKTColorSetTags<CKTSwitchColors> kSwitchTags{ReadSwitchColors, WriteSwitchColors};

constexpr LPCSTR kIndicatorTagStyle = "STYLE";
constexpr LPCSTR kIndicatorTagTextFormat = "TEXTFORMAT";
// Shared by two kinds with different content: a string for the text indicator, a flag for the
// switch.
constexpr LPCSTR kTagDataValue = "DATA_VALUE";

}  // namespace

// --- static indicator ------------------------------------------------------

CKTVisualInfo::XStaticGaugeElement::XStaticGaugeElement(LPCSTR elementName, DWORD defaultDrawFlags)
    : XGaugeElement(elementName), m_dwDrawFlags(defaultDrawFlags), m_dwDefaultDrawFlags(defaultDrawFlags)
{
}

BOOL CKTVisualInfo::XStaticGaugeElement::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // Theme blocks carry a back brush and outline of their own, so they are dealt with before the
    // items of the same kind that belong to the element itself.
    ReadColorThemes(reader);
    // Reading into a fresh set means an old brush is not carried over when the text lacks one.
    // Opacity and draw flags behave differently: without an item they keep their current value.
    CKTGaugeColors back;
    reader.Brush("BACK_BRUSH", back.m_brFill);
    reader.Brush("BACK_OUTLINE", back.m_brOutline);
    m_brFill = back.m_brFill;
    m_brOutline = back.m_brOutline;
    // Out-of-range values are pulled in rather than refused: 1.7 becomes 1.0 and -0.2 becomes 0.0.
    double opacity = m_dblOpacity;
    if (reader.Finite("OPACITY", opacity))
        m_dblOpacity = std::clamp(opacity, 0.0, 1.0);
    // The reader works with int, so the flags pass through it bit for bit. An item of -1 comes
    // back as 0xFFFFFFFF, with every flag set.
    int flags = static_cast<int>(m_dwDrawFlags);
    if (reader.Integer("DRAW_FLAGS", flags))
        m_dwDrawFlags = static_cast<DWORD>(flags);
    return XGaugeElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XStaticGaugeElement::ToTag(CString& text) const
{
    XGaugeElement::ToTag(text);
    // Collected into a colour set so that the element's own brushes are written by the same
    // function as its themes.
    CKTGaugeColors back;
    back.m_brFill = m_brFill;
    back.m_brOutline = m_brOutline;
    kStaticTags.write(text, back);
    CKTVisualTagWriter writer(text);
    writer.Finite("OPACITY", m_dblOpacity, 1.0);
    // Compared with the value given to the constructor, not with 0, because that is what FromTag
    // leaves when the item is absent. For an image 2 is the default, for a frame 1.
    writer.Unsigned("DRAW_FLAGS", static_cast<int>(m_dwDrawFlags), static_cast<int>(m_dwDefaultDrawFlags));
}

int CKTVisualInfo::XStaticGaugeElement::GetColorThemeCount() const
{
    return static_cast<int>(m_arColorThemes.GetSize());
}

// The index is ignored and the theme goes to the end of the list, so the order of the blocks in
// the text decides the index of a theme.
BOOL CKTVisualInfo::XStaticGaugeElement::ColorThemeFromTag(const CString& text, int /*index*/)
{
    return kStaticTags.AddTheme(text, m_arColorThemes);
}

void CKTVisualInfo::XStaticGaugeElement::ColorThemeToTag(CString& text, int index) const
{
    kStaticTags.WriteTheme(text, m_arColorThemes, index);
}

// --- frame and image -------------------------------------------------------

CKTVisualInfo::XElementFrame::XElementFrame() : XStaticGaugeElement("Frame", 1) {}

BOOL CKTVisualInfo::XElementFrame::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    CString stroke;
    if (reader.Block("STROKESTYLE", stroke))
        CKTTagManager::ParseStrokeStyle(stroke, m_strokeStyle);
    reader.NonNegative("FRAME_SIZE", m_dblFrameSize);
    // Converting a double beyond the int range is undefined, so the cap must come before the cast:
    // 3e9 ends as 2147483647. A size of 3.7 stays 3.7 here and goes into m_nFrameSize as 3.
    m_dblFrameSize = std::min(m_dblFrameSize, static_cast<double>(INT_MAX));
    m_nFrameSize = static_cast<int>(m_dblFrameSize);
    return XStaticGaugeElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementFrame::ToTag(CString& text) const
{
    XStaticGaugeElement::ToTag(text);
    CKTTagManager::AppendItem(text, CKTTagManager::WriteStrokeStyle("STROKESTYLE", m_strokeStyle));
    CKTVisualTagWriter(text).Finite("FRAME_SIZE", m_dblFrameSize, 1.0);
}

CKTVisualInfo::XElementImage::XElementImage() : XStaticGaugeElement("Image", 2) {}

BOOL CKTVisualInfo::XElementImage::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    CString image;
    // Without an IMAGE block the current picture stays. The two alignments below are assigned from
    // the reader's result and so are set on each read.
    if (reader.Block("IMAGE", image))
        m_Image.FromTag(image);
    m_AlignHorz = reader.Ranged("ALIGN_HORZ", 0, 3);
    m_AlignVert = reader.Ranged("ALIGN_VERT", 0, 3);
    reader.Flag("ASPECT_RATIO", m_bLockAspectRatio);
    return XStaticGaugeElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementImage::ToTag(CString& text) const
{
    XStaticGaugeElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    CString image;
    m_Image.ToTag(image);
    writer.Block("IMAGE", image);
    // The defaults given to the writer must agree with the values a new record starts with,
    // otherwise an omitted item would read back as something else.
    writer.Integer("ALIGN_HORZ", m_AlignHorz, 0);
    writer.Integer("ALIGN_VERT", m_AlignVert, 0);
    writer.Flag("ASPECT_RATIO", m_bLockAspectRatio, TRUE);
}

// --- colour indicator ------------------------------------------------------

CKTVisualInfo::XElementColor::XElementColor() : XStaticGaugeElement("ColorIndicator", 1) {}

BOOL CKTVisualInfo::XElementColor::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    m_Style = reader.Ranged(kIndicatorTagStyle, 0, 1);
    reader.Flag("STRETCHED", m_bStretched);
    return XStaticGaugeElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementColor::ToTag(CString& text) const
{
    XStaticGaugeElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Integer(kIndicatorTagStyle, m_Style, 0);
    writer.Flag("STRETCHED", m_bStretched, FALSE);
}

// Covers only the indicator's own set. The back brush and outline are handled in FromTag of the
// static base.
BOOL CKTVisualInfo::XElementColor::ColorsFromTag(const CString& text)
{
    return kColorTags.read(text, m_Colors);
}

void CKTVisualInfo::XElementColor::ColorsToTag(CString& text) const
{
    kColorTags.write(text, m_Colors);
}

BOOL CKTVisualInfo::XElementColor::ColorThemeFromTag(const CString& text, int index)
{
    // Both calls take the same block, one adding the indicator's colours and the other the back
    // brushes. Dropping either would shift one list against the other, and later themes would pair
    // the wrong sets.
    kColorTags.AddTheme(text, m_arColorThemesOwn);
    return XStaticGaugeElement::ColorThemeFromTag(text, index);
}

void CKTVisualInfo::XElementColor::ColorThemeToTag(CString& text, int index) const
{
    // Base part first, then the indicator's colours, both appended to one text under the same
    // index.
    XStaticGaugeElement::ColorThemeToTag(text, index);
    kColorTags.WriteTheme(text, m_arColorThemesOwn, index);
}

// --- text indicator --------------------------------------------------------

CKTVisualInfo::XElementText::XElementText() : XStaticGaugeElement("TextIndicator", 2) {}

BOOL CKTVisualInfo::XElementText::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Text(kTagDataValue, m_strText);
    reader.Format(kIndicatorTagTextFormat, m_fmtText);
    return XStaticGaugeElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementText::ToTag(CString& text) const
{
    XStaticGaugeElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Text(kTagDataValue, m_strText);
    writer.Format(kIndicatorTagTextFormat, m_fmtText);
}

BOOL CKTVisualInfo::XElementText::ColorsFromTag(const CString& text)
{
    // Starts from default colours, so a second read does not mix with the first. The result of the
    // read is not passed on: a text indicator without colour items still loads, with defaults.
    CKTTextGaugeColors colors;
    kTextTags.read(text, colors);
    m_Colors = colors;
    return TRUE;
}

void CKTVisualInfo::XElementText::ColorsToTag(CString& text) const
{
    kTextTags.write(text, m_Colors);
}

BOOL CKTVisualInfo::XElementText::ColorThemeFromTag(const CString& text, int index)
{
    // The index plays no part in adding. What matters is that both lists grow together, as
    // GetColorThemeCount looks only at the base list.
    kTextTags.AddTheme(text, m_arColorThemesOwn);
    return XStaticGaugeElement::ColorThemeFromTag(text, index);
}

void CKTVisualInfo::XElementText::ColorThemeToTag(CString& text, int index) const
{
    XStaticGaugeElement::ColorThemeToTag(text, index);
    kTextTags.WriteTheme(text, m_arColorThemesOwn, index);
}

// --- switch ----------------------------------------------------------------

CKTVisualInfo::XElementSwitch::XElementSwitch() : XStaticGaugeElement("Switch", 1) {}

BOOL CKTVisualInfo::XElementSwitch::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    m_Style = reader.Ranged(kIndicatorTagStyle, 0, 5);
    reader.Format(kIndicatorTagTextFormat, m_fmtLabel);
    reader.Text("LABEL_OFF", m_strLabelOff);
    reader.Text("LABEL_ON", m_strLabelOn);
    reader.Flag("DRAW_LABEL", m_bDrawTextLabels);
    reader.Flag(kTagDataValue, m_bValue);
    // Without the item the current time stays, 200 for a new switch. A negative time such as -50
    // becomes 0.
    int time = m_nAnimationTime;
    if (reader.Integer("ANIMATION_TIME", time))
        m_nAnimationTime = std::max(time, 0);
    return XStaticGaugeElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementSwitch::ToTag(CString& text) const
{
    XStaticGaugeElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Integer(kIndicatorTagStyle, m_Style, 0);
    writer.Format(kIndicatorTagTextFormat, m_fmtLabel);
    // The writer works on the same text, so these direct appends keep their place between its
    // items.
    CKTTagManager::AppendItem(text, CKTTagManager::WriteString("LABEL_OFF", m_strLabelOff, CString(), TRUE));
    CKTTagManager::AppendItem(text, CKTTagManager::WriteString("LABEL_ON", m_strLabelOn, CString(), TRUE));
    writer.Flag("DRAW_LABEL", m_bDrawTextLabels, FALSE);
    writer.Flag(kTagDataValue, m_bValue, FALSE);
    writer.Unsigned("ANIMATION_TIME", m_nAnimationTime, kDefaultAnimationTime);
}

BOOL CKTVisualInfo::XElementSwitch::ColorsFromTag(const CString& text)
{
    return kSwitchTags.read(text, m_Colors);
}

void CKTVisualInfo::XElementSwitch::ColorsToTag(CString& text) const
{
    kSwitchTags.write(text, m_Colors);
}

BOOL CKTVisualInfo::XElementSwitch::ColorThemeFromTag(const CString& text, int index)
{
    // Adds the switch colours first and the back brushes second; the order between the lists does
    // not matter, the equal count does.
    kSwitchTags.AddTheme(text, m_arColorThemesOwn);
    return XStaticGaugeElement::ColorThemeFromTag(text, index);
}

void CKTVisualInfo::XElementSwitch::ColorThemeToTag(CString& text, int index) const
{
    XStaticGaugeElement::ColorThemeToTag(text, index);
    kSwitchTags.WriteTheme(text, m_arColorThemesOwn, index);
}
