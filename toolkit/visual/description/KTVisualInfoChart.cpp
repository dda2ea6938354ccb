/*
 * Converts a chart record to and from tagged text. One table of tags and brush members drives both
 * directions of the colour conversion: ReadBlock and WriteBlock walk it recursively, so a brush
 * added there is read and written alike. The current colour set and the stored themes pass through
 * the same pair, ReadChartColors and WriteChartColors. FromTag takes the themes and the colour
 * block before the plain numbers, then gives the reader's buffer to the base record, while ToTag
 * starts with the base.
 */
#include "toolkit/visual/description/KTVisualInfoChart.h"

#include <vector>

#include "toolkit/visual/description/KTVisualTags.h"

namespace {

using Colors = CKTChartThemeColors;

struct BrushItem {
    LPCSTR tag;
    // A pointer to member, so the same entry serves a set being filled and a const set being
    // written.
    CKTBrush Colors::*brush;
};

// A block of the colour block: its brush items and the blocks inside it.
struct ColorBlock {
    LPCSTR tag;
    std::vector<BrushItem> items;
    // A vector of the type still being defined, which std::vector permits since C++17.
    std::vector<ColorBlock> inner;
};

// Nesting carries meaning here: COLORS_TITLE stands both at the top, for the chart title, and
// inside COLORS_AXIS, for the axis name, with the same three item tags. The table is built on the
// first call and then shared, and its order is the order of writing.
const ColorBlock& ChartColorBlocks()
{
    static const ColorBlock root{
        "",
        {},
        {{"COLORS_CHART", {{"FILL_BRUSH", &Colors::m_brChartFillColor}, {"FILL_OUTLINE", &Colors::m_brChartLineColor}}, {}},
         {"COLORS_PLOT", {{"FILL_BRUSH", &Colors::m_brPlotFillColor}, {"FILL_OUTLINE", &Colors::m_brPlotLineColor}}, {}},
         {"COLORS_TITLE",
          {{"FILL_BRUSH", &Colors::m_brTitleFillColor},
           {"FILL_OUTLINE", &Colors::m_brTitleLineColor},
           {"TEXT_BRUSH", &Colors::m_brTitleTextColor}},
          {}},
         {"COLORS_AXIS",
          {{"LINE_BRUSH", &Colors::m_brAxisLineColor},
           {"LINE_MAJOR_BRUSH", &Colors::m_brAxisMajorGridColor},
           {"LINE_MINOR_BRUSH", &Colors::m_brAxisMinorGridColor},
           {"INTERLACE_BRUSH", &Colors::m_brAxisInterlaceColor}},
          {{"COLORS_LABEL",
            {{"FILL_BRUSH", &Colors::m_brAxisLabelFillColor},
             {"FILL_OUTLINE", &Colors::m_brAxisLabelLineColor},
             {"TEXT_BRUSH", &Colors::m_brAxisLabelTextColor}},
            {}},
           {"COLORS_TITLE",
            {{"FILL_BRUSH", &Colors::m_brAxisNameFillColor},
             {"FILL_OUTLINE", &Colors::m_brAxisNameLineColor},
             {"TEXT_BRUSH", &Colors::m_brAxisNameTextColor}},
            {}}}},
         {"COLORS_LEGEND",
          {{"FILL_BRUSH", &Colors::m_brLegendFillColor}, {"FILL_OUTLINE", &Colors::m_brLegendLineColor}},
          {{"COLORS_ENTRY",
            {{"FILL_BRUSH", &Colors::m_brLegendEntryFillColor},
             {"FILL_OUTLINE", &Colors::m_brLegendEntryLineColor},
             {"TEXT_BRUSH", &Colors::m_brLegendEntryTextColor}},
            {}}}}}};
    return root;
}

// Inner blocks first, each at its own level, then the block's own items.
void ReadBlock(const CString& text, const ColorBlock& block, Colors& colors)
{
    CKTVisualTagReader reader(text);
    for (const ColorBlock& inner : block.inner) {
        CString innerText;
        if (reader.Block(inner.tag, innerText))
            ReadBlock(innerText, inner, colors);
    }
    for (const BrushItem& item : block.items)
        reader.Brush(item.tag, colors.*item.brush);
}

// The block's own items, then its inner blocks; empty brushes and empty
// blocks are left out.
void WriteBlock(CString& text, const ColorBlock& block, const Colors& colors)
{
    CKTVisualTagWriter writer(text);
    for (const BrushItem& item : block.items)
        writer.Brush(item.tag, colors.*item.brush);
    for (const ColorBlock& inner : block.inner) {
        // The inner block is built in its own string first, so that an empty one can be dropped
        // whole. An axis block with no brushes of its own and two empty inner blocks therefore
        // leaves nothing behind.
        CString innerText;
        WriteBlock(innerText, inner, colors);
        writer.Block(inner.tag, innerText);
    }
}

// The number read when it lies in low..high, else the default.
int InRangeOr(CKTVisualTagReader& reader, LPCSTR tag, int low, int high, int fallback)
{
    // Starts from the fallback, so a missing tag gives the default too. For CATEGORY with 1..29, a
    // read 29 is kept, while 0 or 30 becomes 1 and is not clamped to the nearer end.
    int value = fallback;
    reader.Integer(tag, value);
    return value >= low && value <= high ? value : fallback;
}

}  // namespace

BOOL CKTVisualInfo::XElementChart::ReadChartColors(const CString& text, CKTChartThemeColors& colors)
{
    ReadBlock(text, ChartColorBlocks(), colors);
    return TRUE;
}

void CKTVisualInfo::XElementChart::WriteChartColors(CString& text, const CKTChartThemeColors& colors)
{
    WriteBlock(text, ChartColorBlocks(), colors);
}

BOOL CKTVisualInfo::XElementChart::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // Stored themes go first, through the virtual ColorThemeFromTag, so their colours are out of
    // the way before the current set is looked up.
    ReadColorThemes(reader);
    CString colors;
    if (reader.Block("COLORS", colors))
        ColorsFromTag(colors);
    m_Category = InRangeOr(reader, "CATEGORY", 1, kMaxCategory, 1);
    m_Type = InRangeOr(reader, "TYPE", 1, kMaxType, 1);
    m_Theme = InRangeOr(reader, "THEME", 0, kMaxTheme, 0);
    reader.Flag("THEME_VM", m_bIsThemeFromVisualManager);
    return XElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementChart::ToTag(CString& text) const
{
    XElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    // These defaults must equal the header's initialisers and the fallbacks in FromTag: a category
    // of 1 is left out here and comes back as 1 because of them.
    writer.Integer("CATEGORY", m_Category, 1);
    writer.Integer("TYPE", m_Type, 1);
    writer.Integer("THEME", m_Theme, 0);
    writer.Flag("THEME_VM", m_bIsThemeFromVisualManager, FALSE);
    CString colors;
    ColorsToTag(colors);
    writer.Block("COLORS", colors);
    WriteColorThemes(text);
}

BOOL CKTVisualInfo::XElementChart::ColorsFromTag(const CString& text)
{
    return ReadChartColors(text, m_Colors);
}

void CKTVisualInfo::XElementChart::ColorsToTag(CString& text) const
{
    WriteChartColors(text, m_Colors);
}

int CKTVisualInfo::XElementChart::GetColorThemeCount() const
{
    return static_cast<int>(m_arColorThemes.GetSize());
}

BOOL CKTVisualInfo::XElementChart::ColorThemeFromTag(const CString& text, int /*index*/)
{
    // Starts from a fresh set, so a theme does not inherit brushes from the current colours. It is
    // added even if no known block was found, and its place in the text decides its index.
    CKTChartThemeColors colors;
    ReadChartColors(text, colors);
    m_arColorThemes.Add(colors);
    return TRUE;
}

void CKTVisualInfo::XElementChart::ColorThemeToTag(CString& text, int index) const
{
    // Checked before the array is touched, so a bad index raises the exception with nothing
    // appended to the text.
    CheckThemeIndex(index, m_arColorThemes.GetSize());
    WriteChartColors(text, m_arColorThemes[index]);
}
