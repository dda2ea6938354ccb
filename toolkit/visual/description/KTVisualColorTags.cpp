/*
 * Turns the colour records of grids, edit boxes, hosted windows and scroll bars into tagged text
 * and back. Where a record has a table, each row pairs a tag with a pointer to member, and reading
 * and writing loop over that same table, so the two directions cannot drift apart. Grid parts and
 * the collapsed scroll bar are nested: their items sit in a block of their own, handled by a
 * second reader or writer over the block's text. Nothing is kept between calls; readers change the
 * record passed in and writers append to the string passed in.
 */
#include "toolkit/visual/description/KTVisualColorTags.h"

#include <iterator>

#include "toolkit/visual/description/KTVisualTags.h"

namespace VisualColorTags {

namespace {

using GridPart = CKTGridColorData::ColorData CKTGridColorData::*;

// Ties the tag of a nested block to the ColorData member it belongs to. A pointer to member names
// the field without an object, so one row serves both the grid being filled and the const grid
// being written.
struct GridPartRow {
    LPCSTR tag;
    GridPart part;
};

// In reading order, which is also the order they are written in.
constexpr GridPartRow kGridParts[] = {
    {"COLORS_EVEN", &CKTGridColorData::evenColors},
    {"COLORS_ODD", &CKTGridColorData::oddColors},
    {"COLORS_GROUP", &CKTGridColorData::groupColors},
    {"COLORS_GROUP_SEL", &CKTGridColorData::groupSelColors},
    {"COLORS_GROUP_SEL_INACTIVE", &CKTGridColorData::groupSelInactiveColors},
    {"COLORS_SEL", &CKTGridColorData::selColors},
    {"COLORS_SEL_INACTIVE", &CKTGridColorData::selInactiveColors},
    {"COLORS_HEADER", &CKTGridColorData::headerColors},
    {"COLORS_HEADER_SEL", &CKTGridColorData::headerSelColors},
    {"COLORS_LEFTOFFSET", &CKTGridColorData::leftOffsetColors},
};

// Like GridPartRow, but for a single colour held directly by the grid. A ColorData part cannot be
// listed here by mistake, as its pointer has another type.
struct ColorRow {
    LPCSTR tag;
    COLORREF CKTGridColorData::*color;
};

// BACKGROUND_COLOR, TEXT_COLOR and BORDER_COLOR are also tags inside every part's block, so only
// the nesting tells a grid's own colour from a part's.
constexpr ColorRow kGridColors[] = {
    {"BACKGROUND_COLOR", &CKTGridColorData::backgroundColor},
    {"TEXT_COLOR", &CKTGridColorData::textColor},
    {"HEADER_COLOR", &CKTGridColorData::headerColor},
    {"HORZLINE_COLOR", &CKTGridColorData::horzLineColor},
    {"VERTLINE_COLOR", &CKTGridColorData::vertLineColor},
    {"TEXTPREVIEW_COLOR", &CKTGridColorData::previewTextColor},
    {"BORDER_COLOR", &CKTGridColorData::borderColor},
};

// Record is part of the row's type, so a field of another record put into a table fails to
// compile.
template <class Record>
struct RecordColorRow {
    LPCSTR tag;
    COLORREF Record::*color;
};

constexpr RecordColorRow<CKTEditColors> kEditColors[] = {
    {"BACKGROUND_COLOR", &CKTEditColors::backgroundColor}, {"TEXT_COLOR", &CKTEditColors::textColor},
    {"PROMPT_COLOR", &CKTEditColors::promptColor},         {"BORDER_COLOR", &CKTEditColors::borderColor},
    {"BORDERFOCUSED_COLOR", &CKTEditColors::borderFocusedColor},
};

// The rows, not the struct, set the order of the written items: borderColor is the third field of
// CKTWndHostColors but goes out last.
constexpr RecordColorRow<CKTWndHostColors> kHostColors[] = {
    {"BACKGROUND_COLOR", &CKTWndHostColors::backgroundColor},
    {"TEXT_COLOR", &CKTWndHostColors::textColor},
    {"HIGHLIGHTED_COLOR", &CKTWndHostColors::highlightedColor},
    {"TEXTHIGHLIGHTED_COLOR", &CKTWndHostColors::textHighlightedColor},
    {"BORDER_COLOR", &CKTWndHostColors::borderColor},
};

// Holds the COLORREF fields only. The highlightEffect and effect3D flags have another type and are
// handled one by one after the table.
constexpr RecordColorRow<CKTScrollBarCustomColors> kScrollBarColors[] = {
    {"FACE_COLOR", &CKTScrollBarCustomColors::faceColor},
    {"FACE_PRESSED_COLOR", &CKTScrollBarCustomColors::facePressedColor},
    {"BORDER_COLOR", &CKTScrollBarCustomColors::borderColor},
    {"BUTTON_COLOR", &CKTScrollBarCustomColors::buttonColor},
    {"BUTTON_PRESSED_COLOR", &CKTScrollBarCustomColors::buttonPressedColor},
    {"BUTTON_BORDER_COLOR", &CKTScrollBarCustomColors::buttonBorderColor},
    {"BUTTON_BORDER_PRESSED_COLOR", &CKTScrollBarCustomColors::buttonBorderPressedColor},
};

// N is deduced from the array, so a row added to a table is read and written with no count to
// update.
template <class Record, size_t N>
void ReadColors(CKTVisualTagReader& reader, const RecordColorRow<Record> (&rows)[N], Record& record)
{
    for (const auto& row : rows)
        reader.Color(row.tag, record.*row.color);
}

// Walks the rows in table order. For example, a CKTWndHostColors with textColor 0x000000FF and the
// other four fields at kNoColor yields a TEXT_COLOR item alone, and reading that into a default
// record gives an equal one.
template <class Record, size_t N>
void WriteColors(CKTVisualTagWriter& writer, const RecordColorRow<Record> (&rows)[N], const Record& record)
{
    for (const auto& row : rows)
        writer.Color(row.tag, record.*row.color);
}

}  // namespace

BOOL ReadEditColors(const CString& text, CKTEditColors& colors)
{
    CKTVisualTagReader reader(text);
    ReadColors(reader, kEditColors, colors);
    return TRUE;
}

void WriteEditColors(CString& text, const CKTEditColors& colors)
{
    CKTVisualTagWriter writer(text);
    WriteColors(writer, kEditColors, colors);
}

// This merges rather than resets: a field without an item keeps its old value, so start from a
// default record to get just what the text says.
BOOL ReadWndHostColors(const CString& text, CKTWndHostColors& colors)
{
    CKTVisualTagReader reader(text);
    ReadColors(reader, kHostColors, colors);
    return TRUE;
}

void WriteWndHostColors(CString& text, const CKTWndHostColors& colors)
{
    CKTVisualTagWriter writer(text);
    WriteColors(writer, kHostColors, colors);
}

// Reads the inside of one part's block, not the whole grid text. Note that BACKGROUND_COLOR lands
// in fillColor.
BOOL ReadGridColorPart(const CString& text, CKTGridColorData::ColorData& part)
{
    CKTVisualTagReader reader(text);
    reader.Color("BACKGROUND_COLOR", part.fillColor);
    reader.Color("TEXT_COLOR", part.textColor);
    reader.Color("GRADIENT_COLOR", part.gradientColor);
    reader.Integer("GRADIENT_ANGLE", part.gradientAngle);
    reader.Color("BORDER_COLOR", part.borderColor);
    return TRUE;
}

void WriteGridColorPart(CString& text, const CKTGridColorData::ColorData& part)
{
    CKTVisualTagWriter writer(text);
    writer.Color("BACKGROUND_COLOR", part.fillColor);
    writer.Color("TEXT_COLOR", part.textColor);
    writer.Color("GRADIENT_COLOR", part.gradientColor);
    // The value -1 marks an unset colour but not an angle, so the writer is handed the default
    // angle as well.
    writer.Unsigned("GRADIENT_ANGLE", part.gradientAngle, CKTGridColorData::kDefaultGradientAngle);
    writer.Color("BORDER_COLOR", part.borderColor);
}

BOOL ReadGridColors(const CString& text, CKTGridColors& colors)
{
    CKTVisualTagReader reader(text);
    // Each part is looked up by its own tag, and one without a block is left alone. If the text
    // holds only a COLORS_SEL block, the sixth pass alone calls ReadGridColorPart, and it changes
    // selColors.
    for (const GridPartRow& row : kGridParts) {
        CString block;
        if (reader.Block(row.tag, block))
            ReadGridColorPart(block, colors.*row.part);
    }
    for (const ColorRow& row : kGridColors)
        reader.Color(row.tag, colors.*row.color);
    return TRUE;
}

void WriteGridColors(CString& text, const CKTGridColors& colors)
{
    CKTVisualTagWriter writer(text);
    for (const ColorRow& row : kGridColors)
        writer.Color(row.tag, colors.*row.color);
    for (const GridPartRow& row : kGridParts) {
        // The block must start empty for each part: WriteGridColorPart appends, so a string shared
        // between passes would carry the earlier parts' items into the later blocks.
        CString block;
        WriteGridColorPart(block, colors.*row.part);
        writer.Block(row.tag, block);
    }
}

BOOL ReadScrollBarCustomColors(const CString& text, CKTScrollBarCustomColors& colors)
{
    CKTVisualTagReader reader(text);
    ReadColors(reader, kScrollBarColors, colors);
    // These two tags must stay the same as in WriteScrollBarCustomColors, as no table keeps them
    // in step.
    reader.Flag("HIGHLIGHT_EFFECT", colors.highlightEffect);
    reader.Flag("3D_EFFECT", colors.effect3D);
    return TRUE;
}

void WriteScrollBarCustomColors(CString& text, const CKTScrollBarCustomColors& colors)
{
    CKTVisualTagWriter writer(text);
    WriteColors(writer, kScrollBarColors, colors);
    writer.Flag("HIGHLIGHT_EFFECT", colors.highlightEffect, FALSE);
    writer.Flag("3D_EFFECT", colors.effect3D, FALSE);
}

BOOL ReadScrollBarTheme(const CString& text, CKTVisualScrollBarColorTheme& theme)
{
    CKTVisualTagReader reader(text);
    CString compact;
    // The collapsed brushes reuse the tags FILL_BRUSH and NORMAL_BRUSH, so they need a reader over
    // the COMPACT text alone. Without that block both collapsed brushes stay as they were.
    if (reader.Block("COMPACT", compact)) {
        CKTVisualTagReader compactReader(compact);
        compactReader.Brush("FILL_BRUSH", theme.m_brCollapsedFill);
        compactReader.Brush("NORMAL_BRUSH", theme.m_brCollapsedThumb);
    }
    reader.Brush("FILL_BRUSH", theme.m_brFill);
    reader.Brush("FILL_OUTLINE", theme.m_brOutline);
    reader.Brush("NORMAL_BRUSH", theme.m_brFace);
    reader.Brush("PRESSED_BRUSH", theme.m_brFacePressed);
    return TRUE;
}

void WriteScrollBarTheme(CString& text, const CKTVisualScrollBarColorTheme& theme)
{
    CKTVisualTagWriter writer(text);
    writer.Brush("FILL_BRUSH", theme.m_brFill);
    writer.Brush("FILL_OUTLINE", theme.m_brOutline);
    writer.Brush("NORMAL_BRUSH", theme.m_brFace);
    writer.Brush("PRESSED_BRUSH", theme.m_brFacePressed);
    // The inner items are gathered in a string of their own and wrapped only when complete.
    // Written straight to the outer writer, they would repeat its FILL_BRUSH and NORMAL_BRUSH
    // tags.
    CString compact;
    CKTVisualTagWriter compactWriter(compact);
    compactWriter.Brush("FILL_BRUSH", theme.m_brCollapsedFill);
    compactWriter.Brush("NORMAL_BRUSH", theme.m_brCollapsedThumb);
    writer.Block("COMPACT", compact);
}

}  // namespace VisualColorTags
