/*
 * Reads and writes the circular gauge, the analog clock and the linear gauge as tag text. The
 * circular and linear FromTag take their nested lists first, then their plain values, and pass the
 * reader's buffer to XGaugeElement::FromTag, which in turn calls the ColorsFromTag of the gauge
 * kind; ToTag starts with the base and appends. Circular gauges can hold further gauges, so
 * reading recurses through ReadSubGauges, with a per-thread count limiting the depth. The clock
 * reverses the reading order, since its date index can only be checked once the sub gauges exist.
 */
#include <memory>

#include "toolkit/ribbon/description/KTDescriptionCheck.h"
#include "toolkit/visual/description/KTVisualGaugeColorTags.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"
#include "toolkit/visual/description/KTVisualRecordLists.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

// Pairs the read and write functions of one colour type, so that the gauge's colours and its
// themes go through the same two functions.
constexpr CKTColorSetTags<CKTCircularGaugeColors> kCircularTags{ReadCircularGaugeColors, WriteCircularGaugeColors};
constexpr CKTColorSetTags<CKTLinearGaugeColors> kLinearTags{ReadLinearGaugeColors, WriteLinearGaugeColors};

constexpr LPCSTR kGaugeKindTagTextFormat = "TEXTFORMAT";
constexpr LPCSTR kTagElements = "ELEMENTS";

// How many circular gauges are being read, one inside the other.
thread_local int t_nesting = 0;

// Raises the count for as long as it lives. The destructor lowers it on every way out, early
// returns and exceptions included, and copying is barred because a copy would lower it twice.
class NestingGuard {
public:
    NestingGuard() { ++t_nesting; }
    ~NestingGuard() { --t_nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    // With a limit of 2, the outer gauge's list counts 1 and its sub gauges' lists count 2, so
    // both are read; a list one level further down counts 3 and is refused.
    bool TooDeep() const { return t_nesting > CKTVisualInfo::XElementCircular::kMaxNesting; }
};

// Pointers of the one kind the gauge keeps; others are dropped.
void ReadPointers(CKTVisualTagReader& reader, LPCSTR kind, CArray<CKTVisualInfo::XGaugeData*,
                                                                   CKTVisualInfo::XGaugeData*>& pointers)
{
    CString list;
    if (!reader.Block("POINTERS", list))
        return;
    CKTVisualTagReader items(list);
    CStringArray blocks;
    items.List("POINTER", blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        std::unique_ptr<CKTVisualInfo::XData> data(CKTVisualInfo::CreateData(blocks[i]));
        // The name check is what makes the static_cast below valid, as CreateData returns the
        // general XData type. A null result falls through both branches and is skipped.
        if (data && data->GetDataName() == kind) {
            // Added before release, so that if Add throws the unique_ptr still owns the pointer
            // and frees it.
            pointers.Add(static_cast<CKTVisualInfo::XGaugeData*>(data.get()));
            data.release();
        } else if (data) {
            CKTDescriptionCheck::ReportLeftOut(CString("a \"") + data->GetDataName() +
                                               "\" pointer on a gauge of \"" + kind + "\" pointers: left out");
        }
    }
}

void ReadSubGauges(CKTVisualTagReader& reader, CArray<CKTVisualInfo::XGaugeElement*,
                                                      CKTVisualInfo::XGaugeElement*>& gauges)
{
    CString list;
    if (!reader.Block(kTagElements, list))
        return;
    // Created only once an ELEMENTS block is found, so gauges without sub gauges do not count
    // towards the depth. It must live until the loop ends, because element->FromTag comes back
    // here for the next level.
    NestingGuard guard;
    if (guard.TooDeep()) {
        CKTDescriptionCheck::ReportLeftUnread("gauges nested too deeply: the deeper ones left out", list);
        return;
    }
    CKTVisualTagReader items(list);
    CStringArray blocks;
    items.List("ELEMENT", blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        CKTVisualTagReader block(blocks[i]);
        CString name;
        // The name decides which class to create, so a block without one is passed over, here
        // without a report.
        if (!block.Raw(CKTBaseInfo::kTagElementName, name) || name.IsEmpty())
            continue;
        std::unique_ptr<CKTVisualInfo::XElement> element(CKTVisualInfo::CreateGaugeElementByName(name));
        if (!element) {
            CKTDescriptionCheck::ReportLeftOut(CString("the gauge kind \"") + name + "\" is unknown: left out");
            continue;
        }
        // The result of FromTag is not looked at: the gauge is kept with whatever could be read.
        // The cast relies on CreateGaugeElementByName making nothing but gauge elements.
        element->FromTag(blocks[i]);
        gauges.Add(static_cast<CKTVisualInfo::XGaugeElement*>(element.release()));
    }
}

}  // namespace

// Reads an offset in days, 0 if the tag is missing. Beyond kMaxDays either way the span keeps its
// value but is marked invalid; exactly kMaxDays is still valid. So 0.5 means twelve hours ahead,
// and callers have to look at the status before using the span.
COleDateTimeSpan ReadTimeOffset(CKTVisualTagReader& reader)
{
    constexpr double kMaxDays = CKTVisualInfo::XElementAnalogClock::kMaxTimeOffsetDays;
    double days = 0.0;
    reader.Finite("TIME_OFFSET", days);
    COleDateTimeSpan offset(days);
    offset.SetStatus(days < -kMaxDays || days > kMaxDays ? COleDateTimeSpan::invalid : COleDateTimeSpan::valid);
    return offset;
}

// --- circular gauge, knob ------------------------------------------------

CKTVisualInfo::XElementCircular::XElementCircular() : XElementCircular("CircularGauge") {}

// For kinds that share the circular tags under another element name, as the clock does.
CKTVisualInfo::XElementCircular::XElementCircular(LPCSTR elementName) : XGaugeElement(elementName) {}

CKTVisualInfo::XElementCircular::~XElementCircular()
{
    // Only pointers and sub gauges are freed here; scales, ranges and level bars are left to the
    // destructor of XGaugeElement.
    DeleteRecords(m_arPointers);
    DeleteRecords(m_arSubGauges);
}

BOOL CKTVisualInfo::XElementCircular::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // Sub gauges come first because their blocks contain the same tag names as this gauge, SCALES
    // and POINTERS among them. The outer lists are looked up only after the ELEMENTS block has
    // been taken.
    ReadSubGauges(reader, m_arSubGauges);
    // The template argument decides which class goes into m_arScales; the linear gauge fills its
    // list with XLinearScale instead.
    ReadRecordList<XCircularScale>(reader, "SCALES", "SCALE", m_arScales);
    // The choice goes by element name: one named "Knob" keeps knob pointers, while the plain gauge
    // and the clock keep circular ones.
    ReadPointers(reader, m_strElementName == "Knob" ? "PointerKnob" : "PointerCircular", m_arPointers);
    ReadRecordList<XCircularColoredRange>(reader, "RANGES", "RANGE", m_arRanges);
    ReadRecordList<XGaugeLevelBar>(reader, "LEVELBARS", "LEVELBAR", m_arLevelBars);
    reader.Finite("CAP_SIZE", m_dblCapSize);
    reader.Flag("SHAPE_AREA", m_bShapeArea);
    reader.Format(kGaugeKindTagTextFormat, m_fmtText);
    return XGaugeElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementCircular::ToTag(CString& text) const
{
    XGaugeElement::ToTag(text);
    WriteRecordList(text, "SCALES", "SCALE", m_arScales);
    WriteRecordList(text, "POINTERS", "POINTER", m_arPointers);
    WriteRecordList(text, "RANGES", "RANGE", m_arRanges);
    WriteRecordList(text, "LEVELBARS", "LEVELBAR", m_arLevelBars);
    CKTVisualTagWriter writer(text);
    writer.Finite("CAP_SIZE", m_dblCapSize, 15.0);
    writer.Flag("SHAPE_AREA", m_bShapeArea, FALSE);
    writer.Format(kGaugeKindTagTextFormat, m_fmtText);
    WriteRecordList(text, kTagElements, "ELEMENT", m_arSubGauges, TRUE);
}

BOOL CKTVisualInfo::XElementCircular::ColorsFromTag(const CString& text)
{
    return kCircularTags.read(text, m_Colors);
}

void CKTVisualInfo::XElementCircular::ColorsToTag(CString& text) const
{
    kCircularTags.write(text, m_Colors);
}

int CKTVisualInfo::XElementCircular::GetColorThemeCount() const
{
    return static_cast<int>(m_arColorThemes.GetSize());
}

// The index is ignored: themes are added in the order they are read, and that order gives the
// index used when writing.
BOOL CKTVisualInfo::XElementCircular::ColorThemeFromTag(const CString& text, int /*index*/)
{
    return kCircularTags.AddTheme(text, m_arColorThemes);
}

void CKTVisualInfo::XElementCircular::ColorThemeToTag(CString& text, int index) const
{
    kCircularTags.WriteTheme(text, m_arColorThemes, index);
}

// --- analog clock ----------------------------------------------------------

CKTVisualInfo::XElementAnalogClock::XElementAnalogClock() : XElementCircular("AnalogClock") {}

BOOL CKTVisualInfo::XElementAnalogClock::FromTag(const CString& text)
{
    // The base runs first, on the whole text, because it fills m_arSubGauges, against which the
    // date index is checked below.
    if (!XElementCircular::FromTag(text))
        return FALSE;
    CKTVisualTagReader reader(text);
    reader.Integer("DATE_INDEX", m_nDateIndex);
    // With two sub gauges, 0 and 1 are kept and 2 becomes -1, the value for no date gauge and the
    // default left out by ToTag.
    if (m_nDateIndex < 0 || m_nDateIndex >= m_arSubGauges.GetSize())
        m_nDateIndex = -1;
    reader.Flag("SECONDS_SMOOTH_MOVEMENT", m_bSecondsSmoothMovement);
    m_TimeOffset = ReadTimeOffset(reader);
    return TRUE;
}

void CKTVisualInfo::XElementAnalogClock::ToTag(CString& text) const
{
    XElementCircular::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Integer("DATE_INDEX", m_nDateIndex, -1);
    writer.Flag("SECONDS_SMOOTH_MOVEMENT", m_bSecondsSmoothMovement, FALSE);
    // Only the number of days is written. The status is not, since ReadTimeOffset works it out
    // again from the same number.
    writer.Finite("TIME_OFFSET", static_cast<double>(m_TimeOffset), 0.0);
}

// --- linear gauge ----------------------------------------------------------

CKTVisualInfo::XElementLinear::XElementLinear() : XGaugeElement("LinearGauge") {}

CKTVisualInfo::XElementLinear::~XElementLinear()
{
    // The linear gauge has no sub gauges, so pointers are all it frees beyond what XGaugeElement
    // does.
    DeleteRecords(m_arPointers);
}

BOOL CKTVisualInfo::XElementLinear::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    ReadRecordList<XLinearScale>(reader, "SCALES", "SCALE", m_arScales);
    // A pointer of another kind in the list is reported and left out, so code that walks the
    // pointers read here can count on linear ones.
    ReadPointers(reader, "PointerLinear", m_arPointers);
    ReadRecordList<XLinearColoredRange>(reader, "RANGES", "RANGE", m_arRanges);
    ReadRecordList<XGaugeLevelBar>(reader, "LEVELBARS", "LEVELBAR", m_arLevelBars);
    reader.Flag("VERTICAL", m_bIsVertical);
    reader.Format(kGaugeKindTagTextFormat, m_fmtText);
    return XGaugeElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementLinear::ToTag(CString& text) const
{
    XGaugeElement::ToTag(text);
    WriteRecordList(text, "SCALES", "SCALE", m_arScales);
    WriteRecordList(text, "POINTERS", "POINTER", m_arPointers);
    WriteRecordList(text, "RANGES", "RANGE", m_arRanges);
    WriteRecordList(text, "LEVELBARS", "LEVELBAR", m_arLevelBars);
    CKTVisualTagWriter writer(text);
    writer.Flag("VERTICAL", m_bIsVertical, FALSE);
    writer.Format(kGaugeKindTagTextFormat, m_fmtText);
}

BOOL CKTVisualInfo::XElementLinear::ColorsFromTag(const CString& text)
{
    return kLinearTags.read(text, m_Colors);
}

// Called from XGaugeElement::ToTag, which puts the result in a COLORS block; the tags written here
// must therefore be those ColorsFromTag reads.
void CKTVisualInfo::XElementLinear::ColorsToTag(CString& text) const
{
    kLinearTags.write(text, m_Colors);
}

int CKTVisualInfo::XElementLinear::GetColorThemeCount() const
{
    return static_cast<int>(m_arColorThemes.GetSize());
}

BOOL CKTVisualInfo::XElementLinear::ColorThemeFromTag(const CString& text, int /*index*/)
{
    return kLinearTags.AddTheme(text, m_arColorThemes);
}

void CKTVisualInfo::XElementLinear::ColorThemeToTag(CString& text, int index) const
{
    kLinearTags.WriteTheme(text, m_arColorThemes, index);
}
