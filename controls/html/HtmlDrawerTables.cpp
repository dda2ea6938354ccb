// Tables: their dimensions, the measuring of cells into column widths and
// row heights, and the drawing of backgrounds, borders and cell contents.
// Tables may carry text from outside, so every scan moves forward, the grid
// and the spans are capped and clamped, and nesting has a limit.
#include <algorithm>
#include <numeric>
#include <sys/stat.h>

#include "controls/html/HtmlDrawer.h"
#include "controls/html/HtmlSyntax.h"
#include "platform/base/Path.h"

namespace {

// Rows, columns and spans stop here; deeper nested tables are not laid out.
constexpr int kMaxGrid = 256;
// DrawHtmlTable and DrawHtmlTableCell call each other for nested tables, so this limit also bounds
// the recursion.
constexpr int kMaxTableDepth = 16;

// Stops at the end of the vector, so a span may reach past it; from must not be negative. The
// 64-bit total leaves room for sums that an int could not hold.
int64_t Sum(const std::vector<int>& values, int from, int count)
{
    int64_t total = 0;
    for (int i = from; i < from + count && i < int(values.size()); ++i)
        total += values[size_t(i)];
    return total;
}

// The widths (or heights) of n columns plus the spacing and one pixel between neighbours.
int64_t Span(const std::vector<int>& values, int from, int count, int spacing)
{
    // Three columns of 10, 20 and 30 with a spacing of 2 give 60 + 3 * 2 = 66. The count must be
    // at least 1.
    return Sum(values, from, count) + int64_t(spacing + 1) * (count - 1);
}

}  // namespace

// The counts come from GetTableDimensions, which caps both at kMaxGrid, so the grid has at most
// 65536 cells. A table without rows gets empty vectors. Widths, heights and fixed marks start at
// zero.
CHtmlTable::CHtmlTable(int columnCount, int rowCount)
    : columns(columnCount),
      rows(rowCount),
      cells(size_t(columnCount) * size_t(rowCount)),
      columnWidths(size_t(columnCount)),
      rowHeights(size_t(rowCount)),
      fixedColumns(size_t(columnCount))
{
}

// The index in kNames is the effect code handed to FillBackgroundEffect, so the order of the names
// must not change: "vgradient" is 2 and "metal" is 15. Transparent is -1, which DrawBackground
// takes as no effect; an empty value keeps the current effect.
int CHtmlDrawer::ParseBkEffect(const std::string& value, int current) const
{
    static const char* const kNames[] = {"solid",     "hgradient", "vgradient", "hcgradient", "vcgradient",
                                         "3hgradient", "3vgradient", "noise",    "diagshade",  "hshade",
                                         "vshade",     "hbump",     "vbump",     "softbump",   "hardbump",
                                         "metal"};
    if (value.empty())
        return current;
    if (value == "transparent")
        return -1;
    for (int code = 0; code < int(std::size(kNames)); ++code)
        if (value == kNames[code])
            return code;
    return ParseLength(value, current, 0);
}

// Writes the attributes of one table, tr or td tag over a style that already holds inherited and
// sheet values. The table flag admits the attributes that count only on the table tag itself. Both
// spans come out between 1 and kMaxGrid, and are 1 when not stated.
void CHtmlDrawer::ParseTableAttributes(const std::string& attributes, CHtmlStyle& style, bool table, int& colspan,
                                       int& rowspan) const
{
    colspan = rowspan = 1;
    ForEachAttribute(attributes, [&](const std::string& name, const std::string& value) {
        if (table && name == "cellpadding") {
            style.cellInset = ParseLength(value, style.cellInset, 0);
        } else if (table && name == "cellspacing") {
            style.cellSpacing = ParseLength(value, style.cellSpacing, 0);
        } else if (table && name == "background") {
            style.bkImage = value;
        } else if (name == "rowspan") {
            rowspan = ParseLength(value, 1, 0);
        } else if (name == "colspan") {
            colspan = ParseLength(value, 1, 0);
        } else if (name == "border") {
            style.borderWidth = ParseLength(value, style.borderWidth, 0);
            if (style.borderWidth == 0)
                style.borderStyle = 0;
            else if (style.borderStyle == 0)
                style.borderStyle = 1;
        } else if (name == "borderstyle") {
            style.borderStyle = ParseBorderStyle(value, style.borderStyle);
            if (style.borderStyle != 0 && style.borderWidth == 0)
                style.borderWidth = 1;
        } else if (name == "bordercolor") {
            style.borderLight = style.borderDark = m_enabled ? ParseColor(value, style.borderLight) : m_disabledColor;
        } else if (name == "bordercolorlight") {
            style.borderLight = m_enabled ? ParseColor(value, style.borderLight) : m_disabledColor;
        } else if (name == "bordercolordark") {
            style.borderDark = m_enabled ? ParseColor(value, style.borderDark) : m_disabledColor;
        } else if (name == "bgcolor") {
            if (m_enabled) {
                style.bkColor = ParseColor(value, style.bkColor);
                // A colour alone must switch on the solid effect, or DrawBackground would not
                // paint it: -1 becomes 0, while an effect already chosen stays.
                style.bkEffect = std::max(style.bkEffect, 0);
            }
        } else if (name == "bgmidcolor") {
            if (m_enabled)
                style.bkMidColor = ParseColor(value, style.bkMidColor);
        } else if (name == "bgendcolor") {
            if (m_enabled)
                style.bkEndColor = ParseColor(value, style.bkEndColor);
        } else if (name == "bgeffect") {
            if (m_enabled)
                style.bkEffect = ParseBkEffect(value, style.bkEffect);
        } else if (name == "align") {
            style.hAlign = html::HorizontalAlign(value, style.hAlign);
        } else if (name == "valign") {
            style.vAlign = html::VerticalAlign(value, style.vAlign);
        } else if (name == "width") {
            style.width = ParseLength(value, style.width, 0);
        } else if (name == "height") {
            style.height = ParseLength(value, style.height, 0);
        }
    });
    // Settles the border once all attributes are read. If either style or width is 0, both become
    // 0. Only a solid border on a table keeps its width: a border of 4 stays 4 there but becomes 1
    // on a td or with a dashed style. A tag without attributes keeps the inherited border.
    if (!attributes.empty()) {
        if (style.borderStyle == 0 || style.borderWidth == 0)
            style.borderStyle = style.borderWidth = 0;
        else if (style.borderStyle != 1 || !table)
            style.borderWidth = 1;
    }
    colspan = std::clamp(colspan, 1, kMaxGrid);
    rowspan = std::clamp(rowspan, 1, kMaxGrid);
}

// Expects pos on the table tag and returns the position of its matching end tag, not past it. For
// one table directly inside another the count goes 1, 2, 1, 0 and the second end tag is returned.
// The added 6 and 7 are the lengths of the two tag starts, so no tag is counted twice.
size_t CHtmlDrawer::FindTableEnd(const std::string& text, size_t pos) const
{
    int nesting = 1;
    size_t search = pos + 6;
    while (search < text.size()) {
        size_t open = search, close = search;
        const bool opened = FindTag(text, open, "table");
        if (!FindTag(text, close, "/table"))
            break;
        if (opened && open < close) {
            ++nesting;
            search = open + 6;
        } else if (--nesting == 0) {
            return close;
        } else {
            search = close + 7;
        }
    }
    return text.size();  // an unclosed table runs to the end of the text
}

// Whole nested tables are jumped over, so their rows do not end this one. A further tr tag outside
// them counts as nested and needs an end tag of its own before this row can close.
size_t CHtmlDrawer::FindRowEnd(const std::string& text, size_t pos) const
{
    int nesting = 1;
    size_t search = pos + 3;
    while (search < text.size()) {
        size_t open = search, close = search, table = search;
        const bool opened = FindTag(text, open, "tr");
        const bool closed = FindTag(text, close, "/tr");
        if (FindTag(text, table, "table") && table < open && table < close) {
            search = FindTableEnd(text, table) + 7;
        } else if (opened && open < close) {
            ++nesting;
            search = open + 3;
        } else if (!closed) {
            break;
        } else if (--nesting == 0) {
            return close;
        } else {
            search = close + 4;
        }
    }
    return text.size();  // a row without its end runs to the end of the table
}

// Unlike rows, cells are not counted: the first end tag outside nested tables closes the cell.
size_t CHtmlDrawer::FindCellEnd(const std::string& text, size_t pos) const
{
    size_t search = pos + 3;
    while (search < text.size()) {
        size_t close = search, table = search;
        FindTag(text, close, "/td");
        if (!FindTag(text, table, "table") || table > close)
            return close;
        search = FindTableEnd(text, table) + 7;
    }
    return text.size();
}

// Calls visit(start, end) for every "<td" of a row text, past the row's own tag.
template <typename Visit>
void CHtmlDrawer::ForEachCell(const std::string& row, Visit visit) const
{
    size_t pos = 0;
    std::string tag;
    GetNextToken(row, pos, tag);
    while (pos < row.size()) {
        size_t start = pos;
        if (!FindTag(row, start, "td"))
            break;
        const size_t end = std::max(FindCellEnd(row, start), start + 1);
        visit(start, end);
        pos = end;
    }
}

namespace {

// Calls visit(rowText) for each row of a table text, at most kMaxGrid of them.
template <typename Drawer, typename Visit>
void ForEachRow(const Drawer& drawer, const std::string& table, Visit visit)
{
    size_t pos = 0;
    std::string tag;
    drawer.GetNextToken(table, pos, tag);
    for (int row = 0; row < kMaxGrid && pos < table.size(); ++row) {
        size_t start = pos;
        if (!drawer.FindTag(table, start, "tr"))
            break;
        const size_t end = drawer.FindRowEnd(table, start);
        if (!visit(table.substr(start, end - start)))
            break;
        // The 5 is the length of the row's end tag, and the second operand keeps the scan moving.
        // An unclosed row puts pos past the text and ends the loop.
        pos = std::max(end + 5, start + 1);
    }
}

}  // namespace

// The column count is the largest sum of colspans in a row: one row with spans 2 and 1 and another
// with two plain cells give 3 columns and 2 rows. Slots taken by a rowspan from above are not
// counted.
void CHtmlDrawer::GetTableDimensions(const std::string& table, int& columns, int& rows) const
{
    columns = rows = 0;
    ForEachRow(*this, table, [&](const std::string& row) {
        int sum = 0;
        ForEachCell(row, [&](size_t start, size_t) {
            size_t pos = start;
            std::string tag;
            GetNextToken(row, pos, tag);
            const std::string attributes = SplitTag(tag);
            CHtmlStyle scratch;
            int colspan = 1, rowspan = 1;
            ParseTableAttributes(attributes, scratch, false, colspan, rowspan);
            sum = std::min(sum + colspan, kMaxGrid);
        });
        columns = std::max(columns, sum);
        ++rows;
        return true;
    });
}

void CHtmlDrawer::DrawBackground(const CHtmlStyle& style, const RECT& rect, bool image)
{
    if (style.bkEffect >= 0)
        m_drawManager.FillBackgroundEffect(m_dc, style.bkEffect, rect, style.bkColor, style.bkMidColor,
                                           style.bkEndColor, 5, 0);
    else if (image && !style.bkImage.empty())
        DrawBackgroundImage(m_dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, style.bkImage);
}

// Takes a source name, a colon and a value: "idres:101" loads a bitmap from the module given by
// AfxGetResourceHandle, "iddll:101" one from m_resourceModule, and "file:" is followed by a path.
// If nothing loads, nothing is drawn.
void CHtmlDrawer::DrawBackgroundImage(HDC dc, int x, int y, int width, int height, const std::string& image)
{
    if (!m_enabled || image.size() <= 5)
        return;
    size_t pos = 0;
    if (!SearchOneOf(image, pos, ".0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
        return;
    const size_t nameEnd = std::min(image.find_first_of(" :", pos), image.size());
    const std::string name = image.substr(pos, nameEnd - pos);
    pos = nameEnd;
    const std::string value = GetStyleValue(image, pos, ";");
    HBITMAP bitmap = nullptr;
    if (name == "idres" || name == "iddll") {
        const int id = html::CNumber(value);
        HINSTANCE module = name == "idres" ? AfxGetResourceHandle() : m_resourceModule;
        if (id != 0 && module)
            bitmap = HBITMAP(LoadImageA(module, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, 0));
    } else if (name == "file") {
        struct stat info {};
        if (stat(HostPath(value.c_str()).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            bitmap = HBITMAP(LoadImageA(nullptr, value.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
    if (!bitmap)
        return;
    BITMAP bm{};
    GetObject(bitmap, sizeof(bm), &bm);
    if (HDC source = CreateCompatibleDC(dc)) {
        HGDIOBJ old = SelectObject(source, bitmap);
        m_drawManager.TileCopy(dc, x, y, width, height, source, 0, 0, bm.bmWidth, bm.bmHeight);
        // GDI does not delete a bitmap that is still selected, so the old one goes back first.
        SelectObject(source, old);
        DeleteDC(source);
    }
    DeleteObject(bitmap);
}

// The order matters. The name is set before the push so that EndTableLevel can match the saved
// entry, which holds the enclosing style. The sheet rule comes next and the tag's attributes after
// it, so attributes win. The font is selected last, from the finished style. Returns the position
// behind the opening tag.
size_t CHtmlDrawer::BeginTableLevel(const char* level, const std::string& text, bool table, int& colspan,
                                    int& rowspan)
{
    m_style.name = level;
    PushOrPopStyle(0);
    ApplyNamedStyle(level, m_style);
    m_style.width = m_style.height = 0;  // explicit sizes belong to the cell that states them
    size_t pos = 0;
    std::string tag;
    GetNextToken(text, pos, tag);
    ParseTableAttributes(SplitTag(tag), m_style, table, colspan, rowspan);
    SelectStyleFont();
    return pos;
}

void CHtmlDrawer::EndTableLevel(const char* level)
{
    m_style.name = level;
    if (PushOrPopStyle(1))
        SelectStyleFont();
}

// Serves both measuring and drawing. Measuring appends a record to m_tables for each table in the
// order met; drawing finds it by the same running index, so both passes must visit the same tables
// in the same order. Measuring reports the natural size without using rect, drawing the size of
// the box.
void CHtmlDrawer::DrawHtmlTable(SIZE* size, const std::string& text, const RECT& rect)
{
    *size = SIZE{0, 0};
    // Leaving before the index moves keeps the numbering the same in both passes, as both skip the
    // same tables.
    if (m_tableDepth >= kMaxTableDepth)
        return;
    ++m_tableIndex;
    if (m_measuring) {
        int columns = 0, rows = 0;
        GetTableDimensions(text, columns, rows);
        m_tables.emplace_back(columns, rows);
    }
    if (size_t(m_tableIndex) >= m_tables.size())
        return;  // drawing a table the measurement never saw
    // Worked on as a copy, because measuring a nested table appends to m_tables and may move its
    // elements. The index is kept too, since nested tables advance m_tableIndex.
    CHtmlTable table = m_tables[size_t(m_tableIndex)];
    const int tableIndex = m_tableIndex;
    ++m_tableDepth;
    int colspan = 1, rowspan = 1;
    BeginTableLevel("table", text, true, colspan, rowspan);

    const CHtmlStyle style = m_style;
    const bool doubleBorder = style.borderStyle == 6;
    const int frame = doubleBorder ? 6 : 2 * style.borderWidth;
    const int spacing = style.cellSpacing;
    // Columns of 30 and 50 with a spacing of 2 and a border of 1 give 80 + 3 * 2 + 1 + 2 = 89:
    // sizes, spacing, one pixel between neighbours and the frame on both sides. DrawHtmlTableRow
    // places the cells by the same sum, so the two must change together.
    auto natural = [&](const std::vector<int>& sizes, int count) {
        const int64_t inner = count > 0 ? Sum(sizes, 0, count) + int64_t(count + 1) * spacing + (count - 1) : 0;
        return html::ClampExtent(inner + frame);
    };
    RECT inner{};
    RECT box{};
    if (!m_measuring) {
        int width = natural(table.columnWidths, table.columns);
        const int height = natural(table.rowHeights, table.rows);
        const int available = html::ClampExtent(int64_t(rect.right) - rect.left);
        box = RECT{rect.left, rect.top, rect.left + width, html::ClampExtent(int64_t(rect.top) + height)};
        if (width < available) {
            // A table narrower than its space is stretched through the columns without a stated
            // width; if there are none, it is aligned instead. A wider table is not shrunk.
            int freeColumns = int(std::count(table.fixedColumns.begin(), table.fixedColumns.end(), 0));
            if (freeColumns > 0) {
                int difference = available - width;
                for (int c = 0; c < table.columns; ++c) {
                    if (table.fixedColumns[size_t(c)])
                        continue;
                    // Dividing by the columns still to come spends the difference exactly: 10
                    // pixels over three columns go out as 3, 3 and 4.
                    const int share = difference / freeColumns--;
                    table.columnWidths[size_t(c)] += share;
                    difference -= share;
                }
                box.right = rect.right;
            } else if (style.hAlign == 1) {
                box.left = rect.left + (available - width) / 2;
                box.right = box.left + width;
            } else if (style.hAlign == 2) {
                box.left = rect.right - width;
                box.right = rect.right;
            }
        }
        DrawBackground(style, box, true);
        if (style.borderWidth > 0)
            m_drawManager.DrawFrameEdges(m_dc, box.left, box.top, box.right, box.bottom,
                                         m_enabled ? style.borderLight : m_disabledColor,
                                         m_enabled ? style.borderDark : m_disabledColor, style.borderStyle,
                                         style.borderWidth);
        const int insetBy = doubleBorder ? 3 : style.borderWidth;
        inner = RECT{box.left + insetBy, box.top + insetBy, box.right - insetBy, box.bottom - insetBy};
    }
    if (table.rows > 0 && table.columns > 0) {
        int row = 0;
        ForEachRow(*this, text, [&](const std::string& rowText) {
            DrawHtmlTableRow(rowText, inner, table, row);
            // Stopping at the measured row count keeps the row index inside the grid.
            return ++row < table.rows;
        });
    }
    if (m_measuring) {
        // Spreads the sizes the cells want over columns or rows, smaller spans first, so that a
        // wide cell adds only what its columns still lack. Covered slots carry a span of -1 and
        // are passed over. The loop ends once no cell has a span this large or larger.
        auto settle = [&](std::vector<int>& sizes, int count, bool columns) {
            for (int span = 1; span <= count; ++span) {
                bool any = false;
                for (int r = 0; r < table.rows; ++r) {
                    for (int c = 0; c < table.columns; ++c) {
                        const CHtmlCell& cell = table.cell(r, c);
                        const int cellSpan = columns ? cell.colspan : cell.rowspan;
                        if (cellSpan < span)
                            continue;
                        any = true;
                        if (cellSpan != span)
                            continue;
                        const int first = columns ? c : r;
                        const int wanted = columns ? cell.cellWidth : cell.cellHeight;
                        // A stated width fixes every column the cell spans, so drawing does not
                        // stretch them.
                        if (columns && cell.fixed)
                            for (int i = first; i < first + span && i < count; ++i)
                                table.fixedColumns[size_t(i)] = 1;
                        const int64_t have = Sum(sizes, first, span);
                        if (have >= wanted)
                            continue;
                        // With columns of 30 and 20 and a two-column cell wanting 61, the deficit
                        // is 11: each column gets 5 and the last one the remaining 1, giving 35
                        // and 26. For rows the remainder goes to the first.
                        const int deficit = int(wanted - have);
                        for (int i = first; i < first + span && i < count; ++i)
                            sizes[size_t(i)] += deficit / span;
                        const int remainderAt = columns ? std::min(first + span, count) - 1 : first;
                        sizes[size_t(remainderAt)] += deficit % span;
                    }
                }
                if (!any)
                    break;
            }
        };
        settle(table.columnWidths, table.columns, true);
        settle(table.rowHeights, table.rows, false);
        *size = SIZE{natural(table.columnWidths, table.columns), natural(table.rowHeights, table.rows)};
    } else {
        *size = SIZE{box.right - box.left, box.bottom - box.top};
    }
    m_tables[size_t(tableIndex)] = std::move(table);
    EndTableLevel("table");
    --m_tableDepth;
}

void CHtmlDrawer::DrawHtmlTableRow(const std::string& row, const RECT& inner, CHtmlTable& table, int rowIndex)
{
    int colspan = 1, rowspan = 1;
    BeginTableLevel("tr", row, false, colspan, rowspan);
    int column = 0;
    ForEachCell(row, [&](size_t start, size_t end) {
        // Slots marked -1 are covered by a cell further left or above; the marks set while
        // measuring serve the drawing pass too.
        while (column < table.columns && table.cell(rowIndex, column).colspan == -1)
            ++column;
        if (column >= table.columns)
            return;  // cells beyond the counted columns are not laid out
        CHtmlCell& cell = table.cell(rowIndex, column);
        RECT box{};
        if (!m_measuring) {
            const int spacing = m_style.cellSpacing;
            const int spanX = std::max(cell.colspan, 1), spanY = std::max(cell.rowspan, 1);
            const int64_t left = int64_t(inner.left) + spacing +
                                 Sum(table.columnWidths, 0, column) + int64_t(spacing + 1) * column;
            const int64_t top = int64_t(inner.top) + spacing +
                                Sum(table.rowHeights, 0, rowIndex) + int64_t(spacing + 1) * rowIndex;
            box = RECT{html::ClampExtent(left), html::ClampExtent(top),
                       html::ClampExtent(left + Span(table.columnWidths, column, spanX, spacing)),
                       html::ClampExtent(top + Span(table.rowHeights, rowIndex, spanY, spacing))};
        }
        DrawHtmlTableCell(row.substr(start, end - start), box, cell);
        if (m_measuring) {
            // Must follow the call above, which fills in the spans. They are cut to the grid, so a
            // colspan of 5 at index 2 of 4 columns becomes 2, and the other slots covered are
            // marked -1, in this row and in those below.
            cell.colspan = std::min(cell.colspan, table.columns - column);
            cell.rowspan = std::min(cell.rowspan, table.rows - rowIndex);
            for (int r = rowIndex; r < rowIndex + cell.rowspan; ++r)
                for (int c = column; c < column + cell.colspan; ++c)
                    if (r != rowIndex || c != column)
                        table.cell(r, c).colspan = table.cell(r, c).rowspan = -1;
        }
        column += std::max(cell.colspan, 1);
    });
    EndTableLevel("tr");
}

// Lays out text and nested tables one below the other. Measuring fills the record from the tag and
// the content; drawing uses the record's contentHeight to place the content within rect.
void CHtmlDrawer::DrawHtmlTableCell(const std::string& text, const RECT& rect, CHtmlCell& record)
{
    if (m_measuring)
        record.width = record.contentHeight = 0;
    int colspan = 1, rowspan = 1;
    size_t pos = BeginTableLevel("td", text, false, colspan, rowspan);
    const CHtmlStyle style = m_style;
    const int border = std::max(style.borderWidth, 0);
    RECT content{};
    if (m_measuring) {
        record.colspan = colspan;
        record.rowspan = rowspan;
        record.width = std::max(style.width, 0);
        record.contentHeight = 0;
        record.fixed = style.width > 0;
        content = RECT{0, 0, record.width, 0};
    } else {
        DrawBackground(style, rect, false);  // the table's image is not tiled again per cell
        // Dark and light are swapped against the table's frame, so the cell shows the opposite
        // relief.
        m_drawManager.DrawFrameEdges(m_dc, rect.left, rect.top, rect.right, rect.bottom,
                                     m_enabled ? style.borderDark : m_disabledColor,
                                     m_enabled ? style.borderLight : m_disabledColor, style.borderStyle, 1);
        const int inset = html::ClampExtent(int64_t(style.cellInset) + border);
        content = RECT{rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
        // Uses the height from measuring: with 100 pixels of room and content of 40, centring
        // moves the top down by 30.
        if (style.vAlign == 1)
            content.top += (content.bottom - record.contentHeight - content.top) / 2;
        else if (style.vAlign == 2)
            content.top = content.bottom - record.contentHeight;
    }
    auto advance = [&](const SIZE& part) {
        content.top = html::ClampExtent(int64_t(content.top) + part.cy);
        if (m_measuring) {
            record.width = std::max<int>(record.width, part.cx);
            record.contentHeight = html::ClampExtent(int64_t(record.contentHeight) + part.cy);
        }
    };
    while (pos < text.size()) {
        size_t cellEnd = pos, table = pos;
        FindTag(text, cellEnd, "/td");
        const bool hasTable = FindTag(text, table, "table");
        // Each round takes either the text up to the next table or end tag, or the table standing
        // at pos.
        const size_t stop = std::min(cellEnd, table);
        SIZE part{0, 0};
        if (stop > pos) {
            DrawHtmlString(&part, text.substr(pos, stop - pos), content);
            advance(part);
            pos = stop;
        } else if (hasTable && table < cellEnd) {
            const size_t tableEnd = std::max(FindTableEnd(text, table), table + 1);
            DrawHtmlTable(&part, text.substr(table, tableEnd - table), content);
            advance(part);
            pos = tableEnd;
        } else {
            break;
        }
    }
    if (m_measuring) {
        // The same border and inset that drawing takes off on each side. A stated width of 100
        // with an inset of 3 and a border of 1 gives a cell width of 108, unless the content is
        // wider.
        const int64_t frame = 2 * int64_t(border) + 2 * int64_t(style.cellInset);
        record.cellWidth = html::ClampExtent(std::max(style.width, record.width) + frame);
        record.cellHeight = html::ClampExtent(std::max(style.height, record.contentHeight) + frame);
    }
    EndTableLevel("td");
}
