// Tables: column widths, row heights, spans, stretching, borders, nesting and
// malformed markup.
#include <chrono>
#include <future>

#include <gtest/gtest.h>

#include "HtmlTestSupport.h"
#include "platform/testkit/RecordingCanvas.h"

using marlevo::gdi::RecordedCall;
using marlevo::testkit::RecordingCanvas;

namespace {

// Measures text in the font of plain body text, so the tests compute expected widths instead of
// fixing them. The old font goes back into the DC before DeleteObject, since a font must not be
// deleted while it is selected.
int Width(HDC dc, const std::string& text)
{
    HFONT font = CreateFontA(13, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Verdana");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    return size.cx;
}

// Expected sizes come from the scene's own canvas: w() measures on the DC the drawer lays out for.
// table() uses at(), so a table that was not recorded throws and fails the test.
struct TableScene : htmltest::Scene {
    int w(const std::string& text) { return Width(canvas.dc(), text); }
    int h() { return 13; }  // the body font's cell height
    const CHtmlTable& table(size_t i = 0) { return drawer.tables().at(i); }
};

TEST(HtmlTable, ColumnsTakeTheWidestCellAndBordersAddTwo)
{
    TableScene scene;
    const SIZE size = scene.measure("<table border=1><tr><td>aa</td><td>b</td></tr>"
                                    "<tr><td>a</td><td>bbbb</td></tr></table>");
    const CHtmlTable& table = scene.table();
    ASSERT_EQ(table.columns, 2);
    ASSERT_EQ(table.rows, 2);
    // Cells inherit the table's border of 1 and have an inset of 2 on each side.
    EXPECT_EQ(table.columnWidths, (std::vector<int>{scene.w("aa") + 6, scene.w("bbbb") + 6}));
    EXPECT_EQ(table.rowHeights, (std::vector<int>{scene.h() + 6, scene.h() + 6}));
    EXPECT_EQ(size.cx, scene.w("aa") + scene.w("bbbb") + 12 + 1 + 2 + 1) << "one pixel between cells, 2 of border";
    // With rows of 13 + 6 = 19 the height is 2 * 19 + 4 = 42.
    EXPECT_EQ(size.cy, 2 * (scene.h() + 6) + 1 + 2 + 1);
}

// The width that the two columns lack together is added in equal halves, with an odd pixel going
// to the last one: a lack of 15 gives 7 and 8. The 4 added to each text is the inset of 2 on both
// sides, as there is no border.
TEST(HtmlTable, ColspanDeficitIsSharedWithTheRemainderToTheLast)
{
    TableScene scene;
    scene.measure("<table><tr><td>a</td><td>b</td></tr><tr><td colspan=2>a much wider cell text</td></tr></table>");
    const CHtmlTable& table = scene.table();
    const int a = scene.w("a") + 4, b = scene.w("b") + 4, wide = scene.w("a much wider cell text") + 4;
    const int deficit = wide - (a + b);
    ASSERT_GT(deficit, 1);
    EXPECT_EQ(table.columnWidths, (std::vector<int>{a + deficit / 2, b + deficit / 2 + deficit % 2}));
}

TEST(HtmlTable, RowspanRemainderGoesToTheFirstRowAndTheNextRowSkipsTheSpan)
{
    TableScene scene;
    scene.measure("<table><tr><td rowspan=2>t<br>t<br>t<br>t</td><td>x</td></tr><tr><td>y</td></tr></table>");
    const CHtmlTable& table = scene.table();
    // A row needs 13 + 4 = 17 and the spanning cell 4 * 13 + 4 = 56, so 22 pixels are missing and
    // each row ends at 17 + 11 = 28.
    const int row = scene.h() + 4, tall = 4 * scene.h() + 4;
    const int deficit = tall - 2 * row;
    EXPECT_EQ(table.rowHeights, (std::vector<int>{row + deficit / 2 + deficit % 2, row + deficit / 2}));
    // Cells are stored row by row, so with two columns the index is row * 2 + column, and a
    // covered slot is marked by a colspan of -1.
    EXPECT_EQ(table.cells[2].colspan, -1) << "row 1, column 0 is covered by the span";
    EXPECT_EQ(table.cells[3].colspan, 1) << "the cell of row 1 goes to column 1";
    EXPECT_EQ(table.cells[3].cellWidth, scene.w("y") + 4);
}

TEST(HtmlTable, FreeColumnsStretchToAWiderLineAbove)
{
    TableScene scene;
    // The line of text sets the width of the whole output. Only the column without a width
    // attribute may grow: with an output of 250 it would get 250 - 34 - 1 = 215, the 1 being the
    // gap between the columns.
    scene.draw("a line of text that is wider than the table<table><tr><td>a</td><td width=30>b</td></tr></table>");
    const CHtmlTable& table = scene.table();
    EXPECT_EQ(table.fixedColumns, (std::vector<int>{0, 1}));
    EXPECT_EQ(table.columnWidths[1], 34) << "the fixed column keeps its width (30 + insets)";
    EXPECT_EQ(table.columnWidths[0] + table.columnWidths[1] + 1, scene.size.cx)
        << "the free column takes the rest of the width";
}

// With its only column fixed the table cannot stretch to the long line, so its align attribute
// decides where it stands. A new drawer and canvas for each value keep the recorded calls apart.
TEST(HtmlTable, AllFixedTablesFollowTheirAlignment)
{
    for (const char* align : {"left", "center", "right"}) {
        CHtmlDrawer drawer;
        RecordingCanvas canvas(600, 200);
        SIZE size{};
        const std::string wide(60, 'w');
        drawer.PrepareOutput(canvas.dc(),
                             wide + "<table align=" + align + "><tr><td width=20><left>q</td></tr></table>", &size);
        // PrepareOutput fills size, which the drawing rectangle needs, so it has to run before the
        // drawing pass. Just two text calls are expected, the long line and q, so measuring must
        // not record any.
        drawer.SetMeasuring(0);
        drawer.DrawPreparedOutput(canvas.dc(), RECT{0, 0, size.cx, size.cy});
        const auto calls = canvas.named("ExtTextOut");
        ASSERT_EQ(calls.size(), 2u);
        // The table is 20 + 2 * 2 = 24 wide. Its left edge is the x of q less the inset of 2,
        // which holds as long as q stands at the left of its cell.
        const int tableWidth = 24, x = calls[1].args[0] - 2;
        const int expected = std::string(align) == "left" ? 0
                             : std::string(align) == "center" ? (size.cx - tableWidth) / 2
                                                               : size.cx - tableWidth;
        EXPECT_EQ(x, expected) << align;
    }
}

TEST(HtmlTable, DoubleBorderMeasuresSixMoreAndInsetsByThree)
{
    TableScene single, twice;
    single.measure("<table border=1><tr><td>a</td></tr></table>");
    twice.draw("<table borderstyle=double><tr><td>a</td></tr></table>");
    // Both tables' cells inherit a border of 1; the frame is 6 in place of 2.
    EXPECT_EQ(twice.size.cx, single.size.cx + 4);
    EXPECT_EQ(twice.size.cy, single.size.cy + 4);
    // The outer lines at 0 and the inner ones 2 pixels inside them.
    EXPECT_EQ(twice.canvas.rgb(0, 5), 0u);
    EXPECT_EQ(twice.canvas.rgb(1, 5), 0xFFFFFFu);
    EXPECT_EQ(twice.canvas.rgb(2, 5), 0u);
}

TEST(HtmlTable, NestedTableIsLaidOutInPlace)
{
    CHtmlDrawer drawer;
    RecordingCanvas canvas(600, 300);
    SIZE size{};
    drawer.PrepareOutput(canvas.dc(),
                         "<table border=1><tr><td>x<table border=1><tr><td>in</td></tr></table>y</td>"
                         "<td>z</td></tr></table>",
                         &size);
    ASSERT_EQ(drawer.tables().size(), 2u);
    EXPECT_EQ(drawer.tables()[0].columns, 2) << "the inner table's cells do not count in the outer row";
    EXPECT_EQ(drawer.tables()[1].columns, 1);
    drawer.SetMeasuring(0);
    drawer.DrawPreparedOutput(canvas.dc(), RECT{0, 0, size.cx, size.cy});
    std::vector<std::string> texts;
    for (const RecordedCall& call : canvas.named("ExtTextOut"))
        texts.push_back(call.text);
    // This order shows that the inner table is drawn when the text reaches it, between x and y,
    // and not after the outer cell.
    EXPECT_EQ(texts, (std::vector<std::string>{"x", "in", "y", "z"}));
    const auto calls = canvas.named("ExtTextOut");
    EXPECT_GT(calls[1].args[1], calls[0].args[1]);
    EXPECT_GT(calls[2].args[1], calls[1].args[1]) << "the text after the inner table goes below it";
}

TEST(HtmlTable, SpansAreClampedToTheGrid)
{
    TableScene scene;
    // In row 1 the span of a takes column 0, so c starts in column 1, at index 3, with one column
    // left for its colspan of 2.
    scene.draw("<table><tr><td rowspan=9999>a</td><td>b</td></tr><tr><td colspan=2>c</td></tr></table>");
    const CHtmlTable& table = scene.table();
    EXPECT_EQ(table.columns, 2);
    EXPECT_EQ(table.rows, 2);
    EXPECT_EQ(table.cells[0].rowspan, 2) << "clamped to the rows left";
    EXPECT_EQ(table.cells[3].colspan, 1) << "pushed right by the span above: clamped to the columns left";
    TableScene zero;
    // The first cell counts as 1 column and the second is cut to 256, so the sum of 257 has to be
    // cut once more.
    zero.measure("<table><tr><td colspan=0 rowspan=-3>a</td><td colspan=9999>b</td></tr></table>");
    EXPECT_EQ(zero.table().cells[0].colspan, 1) << "spans are at least 1";
    EXPECT_EQ(zero.table().cells[0].rowspan, 1);
    EXPECT_EQ(zero.table().columns, 256) << "spans and the grid stop at 256";
}

// Columns are counted from the cells written in a row, without those covered from above. Both rows
// write two, so the grid has two columns; c is pushed to column 1, and excess would need a third
// and is dropped with its text.
TEST(HtmlTable, CellsBeyondTheCountedColumnsAreIgnored)
{
    CHtmlDrawer drawer;
    RecordingCanvas canvas(400, 100);
    SIZE size{};
    drawer.PrepareOutput(canvas.dc(),
                         "<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td><td>excess</td></tr></table>",
                         &size);
    ASSERT_EQ(drawer.tables()[0].columns, 2);
    drawer.SetMeasuring(0);
    drawer.DrawPreparedOutput(canvas.dc(), RECT{0, 0, size.cx, size.cy});
    std::vector<std::string> texts;
    for (const RecordedCall& call : canvas.named("ExtTextOut"))
        texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
}

// Malformed tables end, draw nothing outside their records and keep every scan moving forward.
class MalformedTableTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MalformedTableTest, TerminatesAndStaysInBounds)
{
    auto run = [text = GetParam()] {
        for (int maxWidth : {0, 60}) {
            htmltest::Scene scene(300, 300);
            scene.drawer.m_maxWidth = maxWidth;
            scene.draw(text);
            scene.redraw();
        }
    };
    // The async policy forces a real thread. A deferred run would never report ready from
    // wait_for.
    auto done = std::async(std::launch::async, run);
    EXPECT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready) << GetParam();
}

// Nests depth tables, each opened inside the cell of the one before and starting with its level,
// then closes them all. For depth 2 the texts are 0 and 1.
std::string DeepTables(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<table border=1><tr><td>" + std::to_string(i);
    for (int i = 0; i < depth; ++i)
        text += "</td></tr></table>";
    return text;
}

// The cases cover tags that are missing, crossed or outside a table, spans of 0 or far beyond the
// grid, and sizes of 99999 combined with effects and a tiled image. MARLEVO_SOURCE_DIR must be a
// string literal, as it is joined to its neighbours at compile time.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTableTest,
    ::testing::Values("<table><tr><td>a</td><td>b</td><tr><td>c</td></table>",    // missing </tr
                      "<table><tr><td>a<td>b</tr><tr><td>c</td></tr></table>",   // missing </td
                      "<table><tr><td>a</td></tr>",                               // missing </table
                      "<table><tr><td>a<table><tr><td>b",                         // nested, unclosed
                      "<table><tr><td>x<table></td></tr></table>",               // nested table at a cell end
                      "<table><tr><td>1</td></tr><tr><td>1</td><td>2</td><td>3</td><td>4</td></tr></table>",
                      "<table><tr><td rowspan=50>a</td></tr><tr><td>b</td></tr></table>",
                      "<table><tr><td colspan=0 rowspan=0>a</td><td colspan=99999999>b</td></tr></table>",
                      "<table><tr><td><table><tr><td></tr></td></table></td></tr></table>",
                      "<table", "<table>", "<tr><td>no table</td></tr>", "<table><tr", "<table><td>x</td></table>",
                      "<table><tr><td></td></tr></table></table></tr></td>", DeepTables(40),
                      "<table><tr><td width=99999 height=99999 bgeffect=noise>huge</td><td bgeffect=metal>"
                      "x</td></tr><tr><td bgeffect=hardbump width=99999>y</td></tr></table>",
                      "<table background='file:" MARLEVO_SOURCE_DIR "/tests/controls/html/fixtures/masked.bmp'>"
                      "<tr><td width=99999 height=99999>tiles</td></tr></table>"));

TEST(HtmlTable, DeepNestingStopsAtSixteenLevels)
{
    htmltest::Scene scene(300, 300);
    scene.measure(DeepTables(40));
    EXPECT_EQ(scene.drawer.tables().size(), 16u);
}

TEST(HtmlTable, GridIsCappedAt256)
{
    std::string row = "<tr>";
    for (int i = 0; i < 300; ++i)
        row += "<td>.</td>";
    row += "</tr>";
    htmltest::Scene scene(300, 300);
    // The same row twice shows that cells beyond column 256 are dropped and do not wrap into
    // further rows: the count stays at 2.
    scene.measure("<table>" + row + row + "</table>");
    ASSERT_EQ(scene.drawer.tables().size(), 1u);
    EXPECT_EQ(scene.drawer.tables()[0].columns, 256);
    EXPECT_EQ(scene.drawer.tables()[0].rows, 2);
}

}  // namespace

namespace {

TEST(HtmlTable, BackgroundImageIsTiledOverTheTableOnly)
{
    const std::string file = std::string(MARLEVO_SOURCE_DIR) + "/tests/controls/html/fixtures/masked.bmp";
    // The padding of 10 makes the table large enough for two tiles with hardly any text, and keeps
    // that text off the sampled pixels.
    const std::string text = "<table background='file:" + file + "' cellpadding=10><tr><td></td><td>.</td></tr></table>";
    htmltest::Scene scene(100, 60, 0xFFFFFFFFu);
    scene.draw(text);
    ASSERT_GT(scene.size.cx, 16);
    EXPECT_EQ(scene.canvas.rgb(0, 0), 0xFF00FFu) << "the bitmap's corner at the table's corner";
    EXPECT_EQ(scene.canvas.rgb(3, 3), 0x2040C0u);
    EXPECT_EQ(scene.canvas.rgb(11, 3), 0x2040C0u) << "tiled every 8 pixels";
    htmltest::Scene disabled(100, 60, 0xFFFFFFFFu);
    disabled.drawer.m_enabled = 0;
    disabled.draw(text);
    EXPECT_EQ(disabled.canvas.rgb(0, 0), 0xFFFFFFu) << "a disabled drawer draws no background image";
}

}  // namespace
