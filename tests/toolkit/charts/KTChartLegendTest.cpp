// The stand-alone legend: content from related charts, the two-way link
// and its life cycle, colours, cells and entries, the table layout, the
// scroll buttons, and its messages and mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ChartOwnerSpy.h"
#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartLegendCell.h"
#include "toolkit/charts/KTChartLegendEntry.h"
#include "toolkit/charts/KTChartLegendVisualObject.h"
#include "toolkit/charts/KTChartLineSeries.h"

namespace {

using marlevo::testkit::HeadlessDesktop;

// A cell of a fixed content size.
class FixedCell : public CKTChartLegendCell {
    DECLARE_DYNCREATE(FixedCell)

public:
    // Dynamic creation makes the object without arguments, so this constructor is needed when a
    // legend is given FixedCell as its cell class.
    FixedCell() = default;
    explicit FixedCell(const CKTSize& size) : m_size(size) {}
    // Replaces the measuring of text or key, so layouts can be worked out by hand. The cell's
    // CalcSize still adds the padding: the default 40 x 10 becomes 52 x 16.
    CKTSize CalcCustomSize(CKTGraphicsManager*) override { return m_size; }
    // Counts the presses that reach the cell, which shows whether the legend passed one on or the
    // owner took it.
    void OnMouseDown(const CKTPoint&) override { ++m_downs; }
    CKTSize m_size{40.0, 10.0};
    int m_downs = 0;
};
IMPLEMENT_DYNCREATE(FixedCell, CKTChartLegendCell)

// A legend whose entries are rows of fixed cells (content sizes before the
// 6 x 3 padding), still related to a chart so that it measures and draws.
class TableLegend : public CKTChartLegendVisualObject {
public:
    void CreateContent() override
    {
        // The old entries go first, so building again replaces the rows instead of adding them a
        // second time. Pointers to earlier entries and cells must not be used after this.
        DeleteEntries();
        for (const std::vector<CKTSize>& row : m_rows) {
            CKTChartLegendEntry* entry = CreateEntry();
            for (const CKTSize& size : row) entry->AddCell(new FixedCell(size));
            m_lstEntries.push_back(entry);
        }
        // The base version is not called, so the mark has to be set here. For the same reason this
        // legend sends no content-created message.
        m_bContentCreated = 1;
    }
    // One inner list per entry, one size per cell. Rows may differ in length, which the tests of
    // spanning and grid lines rely on.
    std::vector<std::vector<CKTSize>> m_rows;
};

// A chart titled "Sales" with three named series. It is a member, so it outlives the legends that
// the tests declare as locals.
struct LegendFixture : ::testing::Test {
    LegendFixture()
    {
        chart.m_strChartTitle = "Sales";
        a = AddTestSeries(chart, "A", {1.0, 2.0});
        b = AddTestSeries(chart, "B", {2.0, 1.0});
        c = AddTestSeries(chart, "C", {3.0, 2.0});
        BeginRecording(gm);
    }
    // Reads the last cell of each entry, because the label comes last whether the entry is key and
    // label or has the chart name in front.
    std::vector<CString> Labels(const CKTChartLegendVisualObject& legend) const
    {
        std::vector<CString> labels;
        for (int i = 0; i < legend.GetEntryCount(); ++i) {
            const CKTChartLegendEntry* entry = legend.GetEntry(i);
            labels.push_back(entry->GetCell(entry->GetCellCount() - 1)->m_strCellText);
        }
        return labels;
    }
    // Drawing also builds missing content and lays out the table, so many tests call this just for
    // that and drop the result. The log is taken either way, which keeps these calls out of later
    // checks.
    std::vector<std::string> Draw(CKTChartLegendVisualObject& legend)
    {
        legend.OnDraw(&gm, legend.GetRect(), 1);
        return gm.TakeLog();
    }

    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    CKTChartSeries* a = nullptr;
    CKTChartSeries* b = nullptr;
    CKTChartSeries* c = nullptr;
};

}  // namespace

// ---- content ----

TEST_F(LegendFixture, ContentChartByChartSeriesBySlotPointsWhenListed)
{
    CKTChartLegendVisualObject legend;
    legend.SetRect(CKTRect(0.0, 200.0, 0.0, 300.0));
    ASSERT_TRUE(legend.AddRelatedChart(&chart));
    // A hidden series keeps its place in the chart but gets no entry, so "B" drops out between "A"
    // and "C".
    b->m_bVisible = 0;
    legend.CreateContent();
    EXPECT_EQ(Labels(legend), (std::vector<CString>{"A", "C"})) << "the excluded series has no entry";
    EXPECT_EQ(legend.GetEntry(0)->GetCellCount(), 2);

    CKTChartSeries* points = AddTestSeries(chart, "P", {1.0, 2.0, 3.0, 4.0, 5.0});
    // From here this series gives one entry per visible point instead of one for itself: "A", "C"
    // and points 0, 2 and 4 make five.
    points->ShowDataPointsInLegend(TRUE, FALSE);
    points->GetDataPoint(1)->m_bVisible = 0;
    points->GetDataPoint(3)->m_bVisible = 0;
    legend.CreateContent();
    ASSERT_EQ(legend.GetEntryCount(), 5);
    for (int i = 0; i < 3; ++i) {
        // Entries 0 and 1 belong to "A" and "C". The cells keep the index of the point within its
        // series, not its place among the visible ones, so i = 0, 1, 2 must give 0, 2, 4.
        const CKTChartLegendEntry* entry = legend.GetEntry(2 + i);
        EXPECT_EQ(entry->GetCell(0)->m_nDataPointIndex, 2 * i) << "the key";
        EXPECT_EQ(entry->GetCell(1)->m_nDataPointIndex, 2 * i) << "the label";
    }

    legend.ShowChartName(TRUE);
    legend.CreateContent();
    const CKTChartLegendEntry* first = legend.GetEntry(0);
    // The chart name is a cell in front of the key and the label, so the count goes from two to
    // three.
    ASSERT_EQ(first->GetCellCount(), 3);
    EXPECT_EQ(first->GetCell(0)->m_cellType, CKTChartLegendCell::kChartName);
    EXPECT_EQ(first->GetCell(0)->m_strCellText, CString("Sales"));

    // Declared after the legend and therefore destroyed before it, while the two are still linked.
    CKTChartVisualObject other;
    AddTestSeries(other, "X", {1.0});
    legend.ShowChartName(FALSE);
    ASSERT_TRUE(legend.AddRelatedChart(&other));
    legend.CreateContent();
    std::vector<CString> expected{"A", "C"};
    for (int j : {0, 2, 4}) {
        CString text;
        // The texts are asked from the series, so this checks their order and source without
        // fixing their wording.
        points->GetLegendLabel(j, text);
        expected.push_back(text);
    }
    expected.push_back("X");
    EXPECT_EQ(Labels(legend), expected) << "chart by chart, the points' own legend texts";
}

// ---- the link ----

TEST_F(LegendFixture, TheLinkIsKeptOnceOnEachSideAndRemovedFromBoth)
{
    CKTChartLegendVisualObject legend;
    EXPECT_TRUE(legend.AddRelatedChart(&chart));
    // A second add is refused and changes neither count, so one removal is enough to undo the
    // link.
    EXPECT_FALSE(legend.AddRelatedChart(&chart));
    EXPECT_EQ(legend.GetRelatedChartCount(), 1);
    EXPECT_EQ(chart.GetRelatedLegendCount(), 1);
    EXPECT_TRUE(legend.RemoveRelatedChart(&chart));
    EXPECT_FALSE(legend.RemoveRelatedChart(&chart));
    EXPECT_EQ(legend.GetRelatedChartCount(), 0);
    EXPECT_EQ(chart.GetRelatedLegendCount(), 0);
    ASSERT_TRUE(legend.AddRelatedChart(&chart));
    // The same link taken apart from the chart's side. The legend must forget the chart as well,
    // or it would keep a pointer to a chart that no longer knows of it.
    chart.DetachLegend(&legend);
    EXPECT_EQ(legend.GetRelatedChartCount(), 0) << "either side removes both links";
}

TEST_F(LegendFixture, DestroyingEitherSideLeavesTheOtherClean)
{
    // Both sides are held by pointers so that either can be destroyed in the middle of the test.
    auto legend = std::make_unique<CKTChartLegendVisualObject>();
    legend->SetRect(CKTRect(0.0, 200.0, 0.0, 300.0));
    auto first = std::make_unique<CKTChartVisualObject>();
    AddTestSeries(*first, "gone", {1.0});
    ASSERT_TRUE(legend->AddRelatedChart(first.get()));
    ASSERT_TRUE(legend->AddRelatedChart(&chart));
    Draw(*legend);
    // One entry for "gone" and three for the fixture's series. The entries must exist before the
    // chart goes, otherwise nothing would need clearing.
    ASSERT_EQ(legend->GetEntryCount(), 4);
    first.reset();
    EXPECT_EQ(legend->GetRelatedChartCount(), 1);
    // The remaining chart moves up to index 0, the place from which a legend takes its colours.
    EXPECT_EQ(legend->GetRelatedChart(0), &chart);
    Draw(*legend);
    EXPECT_EQ(Labels(*legend), (std::vector<CString>{"A", "B", "C"})) << "rebuilt at the next draw";

    CKTChartVisualObject second;
    ASSERT_TRUE(legend->AddRelatedChart(&second));
    // Now the legend goes first while linked to two charts, and both must drop it.
    legend.reset();
    EXPECT_EQ(chart.GetRelatedLegendCount(), 0);
    EXPECT_EQ(second.GetRelatedLegendCount(), 0);
}

TEST_F(LegendFixture, RefreshForcesColoursOnlyWhereTheChartIsFirst)
{
    CKTChartVisualObject other;
    AddTestSeries(other, "X", {1.0});
    // The chart under test is first in one legend and second in the other, which is the one
    // difference between them.
    CKTChartLegendVisualObject mine, theirs;
    ASSERT_TRUE(mine.AddRelatedChart(&chart));
    ASSERT_TRUE(theirs.AddRelatedChart(&other));
    ASSERT_TRUE(theirs.AddRelatedChart(&chart));
    mine.CreateContent();
    theirs.CreateContent();
    const CKTBrush red(CKTColor(1.0, 0.0, 0.0));
    // Both start from a colour set by hand. A refresh marks the content of both as not built, but
    // replaces this colour only in the legend where the chart comes first.
    mine.GetFormat().m_brTableFillColor = red;
    theirs.GetFormat().m_brTableFillColor = red;
    chart.RefreshLegends();
    EXPECT_FALSE(mine.IsContentCreated());
    EXPECT_FALSE(theirs.IsContentCreated());
    EXPECT_EQ(mine.GetFormat().m_brTableFillColor.GetColor(), chart.m_Theme.m_colors.m_brLegendFillColor.GetColor());
    EXPECT_EQ(theirs.GetFormat().m_brTableFillColor.GetColor(), red.GetColor());
}

TEST_F(LegendFixture, SeriesRemovedOrReplacedRebuildTheLegend)
{
    auto legend = std::make_unique<CKTChartLegendVisualObject>();
    legend->SetRect(CKTRect(0.0, 200.0, 0.0, 300.0));
    ASSERT_TRUE(legend->AddRelatedChart(&chart));
    // Drawn before the removal so that the legend already has cells that refer to the series about
    // to go.
    Draw(*legend);
    chart.RemoveSeries(0);
    Draw(*legend);
    EXPECT_EQ(Labels(*legend), (std::vector<CString>{"B", "C"}));
    AddTestSeries(chart, "D", {1.0});
    Draw(*legend);
    EXPECT_EQ(Labels(*legend), (std::vector<CString>{"B", "C", "D"})) << "a series added later appears";
    // An index of -1 removes the whole set of series, not a single one.
    chart.RemoveSeries(-1);
    Draw(*legend);
    EXPECT_EQ(legend->GetEntryCount(), 0);

    // The chart is empty at this point, so the TRUE has to make a new series for slot 0.
    CKTChartSeries* line = chart.GetSeries(0, TRUE);
    line->m_strName = "L";
    line->AddDataPoint(1.0);
    Draw(*legend);
    // Changing the type here gives back a different object. The legend must be rebuilt around it,
    // since its cells hold series pointers.
    CKTChartSeries* area = line->ChangeChartType(11, 2);
    ASSERT_NE(area, line);
    Draw(*legend);
    ASSERT_EQ(legend->GetEntryCount(), 1);
    EXPECT_EQ(legend->GetEntry(0)->GetCell(0)->m_pSeries, area);
}

// ---- colours ----

TEST_F(LegendFixture, ColoursFromTheFirstChart)
{
    CKTChartLegendVisualObject legend;
    ASSERT_TRUE(legend.AddRelatedChart(&chart));
    DAVIChartFormatLegendTable& f = legend.GetFormat();
    const CKTBrush red(CKTColor(1.0, 0.0, 0.0)), green(CKTColor(0.0, 1.0, 0.0)), blue(CKTColor(0.0, 0.0, 1.0));
    // Nothing has been set on the legend or in the chart's own formats yet, so the theme's colours
    // are the last resort that fills both.
    legend.UpdateColors(FALSE);
    EXPECT_EQ(f.m_brTableFillColor.GetColor(), chart.m_Theme.m_colors.m_brLegendFillColor.GetColor()) << "the theme's";
    EXPECT_EQ(f.m_titleFormat.m_brTextColor.GetColor(), chart.m_Theme.m_colors.m_brTitleTextColor.GetColor());
    f.m_brTableFillColor = red;
    chart.m_legendAreaFormat.m_brFillColor = green;
    chart.m_titleFormat.m_brTextColor = blue;
    legend.UpdateColors(FALSE);
    EXPECT_EQ(f.m_brTableFillColor.GetColor(), red.GetColor()) << "the program's stays";
    // The earlier updates left both brushes filled, and a filled brush is kept. Emptying them
    // marks them as unset, so the next update looks at the chart's own formats, which come before
    // the theme.
    f.m_brTableFillColor = CKTBrush();
    f.m_titleFormat.m_brTextColor = CKTBrush();
    legend.UpdateColors(FALSE);
    EXPECT_EQ(f.m_brTableFillColor.GetColor(), green.GetColor()) << "the legend area's";
    EXPECT_EQ(f.m_titleFormat.m_brTextColor.GetColor(), blue.GetColor()) << "the chart title's";
    f.m_brTableFillColor = red;
    // A forced update replaces even a colour that is set, following the same order: the chart's
    // legend area is green, so the theme is not reached.
    legend.UpdateColors(TRUE);
    EXPECT_EQ(f.m_brTableFillColor.GetColor(), green.GetColor()) << "forced";
}

// ---- cells and entries ----

TEST_F(LegendFixture, CellLooksAndTexts)
{
    // Point 1 is asked for, but the label falls back to the series name because the series is not
    // set to list its points.
    CKTChartLegendCell pointLabel(&chart, a, 1, CKTChartLegendCell::kLabel);
    EXPECT_EQ(pointLabel.m_strCellText, CString("A")) << "the series does not list points";
    EXPECT_EQ(pointLabel.m_cellFormat.m_brTextColor.GetColor(),
              chart.m_Theme.m_colors.m_brLegendEntryTextColor.GetColor());
    EXPECT_TRUE(pointLabel.m_cellFormat.m_brCellFill.IsEmpty());

    // Chart-name cells take the colours of the title from the theme, while entry labels use the
    // entry text colour and have no fill.
    CKTChartLegendCell name(&chart, a, -1, CKTChartLegendCell::kChartName);
    EXPECT_EQ(name.m_strCellText, CString("Sales"));
    EXPECT_EQ(name.m_cellFormat.m_brTextColor.GetColor(), chart.m_Theme.m_colors.m_brTitleTextColor.GetColor());
    EXPECT_EQ(name.m_cellFormat.m_brCellFill.GetColor(), chart.m_Theme.m_colors.m_brTitleFillColor.GetColor());

    CKTChartLegendCell custom;
    // Set before Init on purpose: a custom cell must keep the program's text, although its key
    // colours still come from the series.
    custom.m_strCellText = "own";
    custom.Init(&chart, a, -1, CKTChartLegendCell::kCustom);
    custom.UpdateFormat();
    EXPECT_EQ(custom.m_strCellText, CString("own"));
    EXPECT_FALSE(custom.m_cellFormat.m_brKeyFill.IsEmpty()) << "the series' colours";

    // A cell without chart and series must measure as empty and draw no text, rather than reach
    // through the null pointers.
    CKTChartLegendCell orphan(nullptr, nullptr, -1, CKTChartLegendCell::kLabel);
    EXPECT_EQ(orphan.CalcSize(&gm), CKTSize()) << "no chart: no room";
    orphan.OnDraw(&gm, CKTRect(0.0, 40.0, 0.0, 20.0));
    EXPECT_EQ(FindRecorded(gm.TakeLog(), "DrawText"), -1) << "and no content";
}

TEST_F(LegendFixture, CellSizeByPaddingAndScaleAndContentAlignment)
{
    FixedCell cell(CKTSize(40.0, 10.0));
    // The ratio scales the padding and not the content: 40 + 2 * 6 * 1.5 = 58 wide and 10 + 2 * 3
    // * 2 = 22 high.
    cell.SetScaleRatio(CKTSize(1.5, 2.0));
    EXPECT_EQ(cell.CalcSize(&gm), CKTSize(58.0, 22.0));
    const CKTRect rect(0.0, 100.0, 0.0, 22.0);
    const struct {
        int align;
        double left;
    } rows[] = {{0, 9.0}, {1, 51.0}, {2, 30.0}};
    // With a side padding of 9 in a width of 100, the content starts at 9 for left, at 100 - 9 -
    // 40 = 51 for right and at (100 - 40) / 2 = 30 for centre. The top is 3 * 2 = 6 in the three
    // cases.
    for (const auto& row : rows) {
        cell.m_cellFormat.m_nContentAlign = row.align;
        const CKTRect content = cell.GetContentRect(rect);
        EXPECT_DOUBLE_EQ(content.left, row.left) << row.align;
        EXPECT_DOUBLE_EQ(content.top, 6.0);
    }

    CKTChartLegendEntry entry;
    entry.AddCell(new FixedCell(CKTSize(20.0, 8.0)));
    const CKTSize measured = entry.CalcSize(&gm);
    // The content of 20 x 8 plus the unscaled padding of 12 and 6.
    EXPECT_EQ(measured, CKTSize(32.0, 14.0));
    // Without a graphics manager nothing can be measured, so the call answers an empty size but
    // leaves the stored one as it was.
    EXPECT_EQ(entry.CalcSize(nullptr), CKTSize());
    EXPECT_EQ(entry.GetSize(), measured) << "kept without a manager";
}

TEST_F(LegendFixture, EntryGridLines)
{
    TableLegend legend;
    ASSERT_TRUE(legend.AddRelatedChart(&chart));
    legend.SetRect(CKTRect(0.0, 300.0, 0.0, 200.0));
    // The first entry has one cell fewer than the second, so its last cell reaches over the third
    // column.
    legend.m_rows = {{CKTSize(20, 10), CKTSize(30, 10)}, {CKTSize(20, 10), CKTSize(30, 10), CKTSize(10, 10)}};
    legend.GetFormat().m_bShowOutline = 0;
    Draw(legend);
    CKTChartLegendEntry* shortEntry = legend.GetEntry(0);
    // The entry is asked directly, with a rectangle chosen here, after the draw has laid out its
    // cells. The log then holds the grid lines of this one entry.
    shortEntry->OnDrawGridLines(&gm, CKTRect(0.0, 100.0, 0.0, 16.0));
    std::vector<std::string> lines = gm.TakeLog();
    EXPECT_EQ(lines.size(), 2u) << "one between the two cells and one below; none after the last cell";
    // In the other layout the entry's three cells give a single line, down the right side of the
    // rectangle at x = 100.
    legend.SetVerticalLayout(FALSE);
    Draw(legend);
    legend.GetEntry(1)->OnDrawGridLines(&gm, CKTRect(0.0, 100.0, 0.0, 16.0));
    lines = gm.TakeLog();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("DrawLine (100,0)-(100,16)", 0), 0u) << lines[0];
}

// ---- layout ----

TEST_F(LegendFixture, ColumnsAndTheShortEntrysLastCellSpan)
{
    TableLegend legend;
    ASSERT_TRUE(legend.AddRelatedChart(&chart));
    legend.SetRect(CKTRect(0.0, 300.0, 0.0, 200.0));
    // Columns are as wide as their widest cell with padding: 20 + 12 = 32, 30 + 12 = 42 and 40 +
    // 12 = 52. The short entry's last cell does not widen the third column. Together that is 126,
    // and two rows of 16 make 32.
    legend.m_rows = {{CKTSize(20, 10), CKTSize(30, 10)}, {CKTSize(10, 10), CKTSize(10, 10), CKTSize(40, 10)}};
    const CKTSize size = legend.GetLegendSize(FALSE, &gm);
    ASSERT_EQ(legend.GetColumnCount(), 3);
    EXPECT_DOUBLE_EQ(legend.GetColumnWidth(0), 32.0);
    EXPECT_DOUBLE_EQ(legend.GetColumnWidth(1), 42.0);
    EXPECT_DOUBLE_EQ(legend.GetColumnWidth(2), 52.0);
    EXPECT_EQ(size, CKTSize(126.0, 32.0));
    // The short entry's second cell takes its own column and the empty one after it: 42 + 52 = 94.
    EXPECT_DOUBLE_EQ(legend.GetEntry(0)->GetCell(1)->GetSize().cx, 94.0) << "columns 2 and 3";

    legend.SetTitle("a title wider than them all, far wider");
    legend.ShowTitle(TRUE);
    const CKTSize titled = legend.GetLegendSize(FALSE, &gm);
    const double title = legend.GetTitleSize().cx;
    // Guards the test itself: the title has to be wider than the 126 of the columns, or there
    // would be no extra width to share out.
    ASSERT_GT(title, 126.0);
    EXPECT_DOUBLE_EQ(titled.cx, title);
    EXPECT_DOUBLE_EQ(legend.GetColumnWidth(0), 32.0 + (title - 126.0) / 3.0) << "each by the same amount";

    legend.SetRect(CKTRect(0.0, 100.0, 0.0, 200.0));
    // Without stretching, the columns go back to their own widths and the title no longer counts.
    // The table also stays at 126 although the legend is now just 100 wide.
    legend.GetFormat().m_bStretchToTitle = 0;
    const CKTSize kept = legend.GetLegendSize(FALSE, &gm);
    EXPECT_DOUBLE_EQ(kept.cx, 126.0);
    EXPECT_DOUBLE_EQ(legend.GetColumnWidth(0), 32.0);
}

// A title that wraps is measured at its width limit, line by line (the
// recording manager's characters are half the font size wide).
TEST_F(LegendFixture, AWrappingTitleTakesItsLinesAtItsWidthLimit)
{
    TableLegend legend;
    ASSERT_TRUE(legend.AddRelatedChart(&chart));
    legend.SetRect(CKTRect(0.0, 300.0, 0.0, 200.0));
    legend.m_rows = {{CKTSize(20, 10)}};
    legend.SetTitle("a title of forty characters, give or take");
    legend.ShowTitle(TRUE);
    DAVIChartFormatLabel& title = legend.GetFormat().m_titleFormat;
    title.m_textFormat.SetWordWrap(TRUE);
    // The limit covers the text alone. The padding comes on top of it, on both sides.
    title.m_dblMaxTextWidth = 100.0;
    const float font = title.m_textFormat.GetSize();
    legend.GetLegendSize(FALSE, &gm);
    const CKTSize pad = title.m_szContentPadding;
    EXPECT_DOUBLE_EQ(legend.GetTitleSize().cx, 100.0 + 2.0 * pad.cx);
    // The title has 41 characters. At a font size of 10, for example, they would take 41 * 5 =
    // 205, which is 2.05 widths of 100 and so three lines, 30 high before padding.
    const double lines = std::ceil(legend.GetTitle().GetLength() * font / 2.0 / 100.0);
    // Makes sure the title does wrap, since a single line would not test the line count.
    ASSERT_GT(lines, 1.0);
    EXPECT_DOUBLE_EQ(legend.GetTitleSize().cy, lines * font + 2.0 * pad.cy);
}

TEST_F(LegendFixture, TableAlignments)
{
    TableLegend legend;
    ASSERT_TRUE(legend.AddRelatedChart(&chart));
    legend.SetRect(CKTRect(0.0, 300.0, 0.0, 200.0));
    legend.m_rows = {{CKTSize(88, 14)}};  // 100 x 20 with its padding
    const struct {
        int align;
        CKTRect table;
    } rows[] = {{0, CKTRect(10, 110, 10, 30)},
                {1, CKTRect(100, 200, 90, 110)},
                {2, CKTRect(190, 290, 170, 190)},
                {3, CKTRect(10, 290, 10, 190)}};
    // The legend keeps a margin of 10 around the table. For 100 x 20 in 300 x 200, 0 puts the
    // table at the near edge, 1 in the middle ((300 - 100) / 2 = 100, (200 - 20) / 2 = 90), 2 at
    // the far edge, and 3 stretches it over the room between the margins.
    for (const auto& row : rows) {
        legend.SetAlignment(row.align, row.align);
        legend.CalcTableRect(&gm);
        EXPECT_EQ(legend.GetTableRect(), row.table) << row.align;
    }
}

// ---- scrolling ----

TEST_F(LegendFixture, ScrollButtonsStepToTheLimitAndBack)
{
    TableLegend legend;
    ASSERT_TRUE(legend.AddRelatedChart(&chart));
    legend.GetFormat().m_bShowOutline = 0;
    legend.SetAlignment(1, 0);
    // The height of 220 less two margins of 10. The ten entries of 24 + 6 = 30 need 300, so 100
    // stays out of sight.
    legend.SetRect(CKTRect(0.0, 300.0, 0.0, 220.0));  // a table 200 high
    for (int i = 0; i < 10; ++i) legend.m_rows.push_back({CKTSize(88, 24)});  // 10 x 30
    Draw(legend);
    ASSERT_DOUBLE_EQ(legend.GetTableRect().Height(), 200.0);
    // The step equals the hidden 100, so a single click goes from one end to the other.
    EXPECT_DOUBLE_EQ(legend.GetScrollStep(), 100.0);
    EXPECT_FALSE(legend.GetBackButton().IsShown());
    ASSERT_TRUE(legend.GetForwardButton().IsShown());
    EXPECT_TRUE(legend.OnScrollButtonClick(legend.GetForwardButton().m_rect.CenterPoint()));
    // The legend is drawn after each click before the buttons are checked, as what they show
    // follows from the new offset.
    Draw(legend);
    // The offset is zero or below: the content moves up by 100, and 300 - 100 = 200 just fills the
    // table.
    EXPECT_DOUBLE_EQ(legend.GetScrollOffset(), -100.0);
    EXPECT_FALSE(legend.GetForwardButton().IsShown()) << "the limit reached";
    ASSERT_TRUE(legend.GetBackButton().IsShown());
    EXPECT_TRUE(legend.OnScrollButtonClick(legend.GetBackButton().m_rect.CenterPoint()));
    Draw(legend);
    EXPECT_DOUBLE_EQ(legend.GetScrollOffset(), 0.0);
    EXPECT_FALSE(legend.GetBackButton().IsShown());

    // Scrolled down again first, so that the growth below has an offset to reset.
    EXPECT_TRUE(legend.OnScrollButtonClick(legend.GetForwardButton().m_rect.CenterPoint()));
    // The room becomes 400 - 20 = 380, more than the 300 needed. The old offset must not remain,
    // or the first entries would be out of reach with no button to bring them back.
    legend.SetRect(CKTRect(0.0, 300.0, 0.0, 400.0));  // now it fits
    Draw(legend);
    EXPECT_FALSE(legend.GetForwardButton().IsShown());
    EXPECT_FALSE(legend.GetBackButton().IsShown());
    EXPECT_DOUBLE_EQ(legend.GetScrollOffset(), 0.0);
}

// ---- messages and mouse ----

TEST_F(LegendFixture, WithoutAChartOnlyWhiteAndNoMessage)
{
    CKTChartLegendVisualObject legend;
    HeadlessDesktop desktop;
    SpyWnd spy;
    legend.SetOwnerWnd(spy.Host());
    legend.SetRect(CKTRect(0.0, 50.0, 0.0, 40.0));
    const std::vector<std::string> lines = Draw(legend);
    // With no related chart the draw ends early: a white background, no text and no after-draw
    // message.
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0], "FillRectangle [0,0 50,40] solid(#FFFFFF) o=1");
    EXPECT_EQ(FindRecorded(lines, "DrawText"), -1);
    EXPECT_TRUE(spy.Messages().empty());
    // The early end left the pass ready for the next one.
    ASSERT_TRUE(legend.AddRelatedChart(&chart));
    legend.SetRect(CKTRect(0.0, 200.0, 0.0, 200.0));
    EXPECT_GE(FindRecorded(Draw(legend), "DrawText \"A\""), 0);
    // One message in total, since the first draw sent none.
    EXPECT_EQ(spy.Of(VIVI_ON_CHART_LEGEND_AFTER_DRAW).size(), 1u);
    // The legend is declared before the spy window and outlives it, so it must let go of the
    // window here.
    legend.SetOwnerWnd(nullptr);
}

TEST_F(LegendFixture, MessagesAndTheMouse)
{
    HeadlessDesktop desktop;
    SpyWnd spy;
    TableLegend legend;
    legend.SetOwnerWnd(spy.Host());
    // Wider than 16 bits on purpose. The after-draw message packs the low word, 9, together with
    // the last argument of OnDraw, while the mouse messages carry the full number.
    legend.SetID(0x10009);
    ASSERT_TRUE(legend.AddRelatedChart(&chart));
    legend.SetTitle("Title");
    legend.ShowTitle(TRUE);
    legend.SetAlignment(1, 0);
    // Too low for ten entries of 30, so the forward button is shown and can be aimed at.
    legend.SetRect(CKTRect(0.0, 300.0, 0.0, 120.0));
    for (int i = 0; i < 10; ++i) legend.m_rows.push_back({CKTSize(88, 24)});
    legend.OnDraw(&gm, legend.GetRect(), 3);
    gm.TakeLog();
    ASSERT_EQ(spy.Of(VIVI_ON_CHART_LEGEND_AFTER_DRAW).size(), 1u);
    const auto after = spy.Of(VIVI_ON_CHART_LEGEND_AFTER_DRAW)[0];
    EXPECT_EQ(after.wParam, MAKEWPARAM(0x0009, 3));
    EXPECT_EQ(after.lParam, reinterpret_cast<LPARAM>(&gm));
    const auto created = spy.Of(VIVI_ON_CHART_LEGEND_CONTENT_CREATED);
    ASSERT_EQ(created.size(), 0u) << "the table legend builds its own";

    const CKTRect& table = legend.GetTableRect();
    // The first point lies in the margin of 10 around the table, the second just below the table's
    // top edge, where the title is.
    const CKTPoint outside(2.0, 2.0), title(table.CenterPoint().x, table.top + 2.0);
    const CKTPoint cell = legend.GetEntry(0)->GetCell(0)->m_rectCell.CenterPoint();
    const CKTPoint forward = legend.GetForwardButton().m_rect.CenterPoint();
    // Hit codes add up: 2 is the title, 4 a cell, 8 the back button and 16 the forward button. A
    // button lies over the cells, so pressing it gives its own code plus 4.
    const struct {
        CKTPoint point;
        int code;
    } rows[] = {{outside, 0}, {title, 2}, {cell, 4}, {forward, 16 + 4}};
    for (const auto& row : rows) {
        // Cleared for each row, so exactly one press and one release must be found afterwards.
        spy.Clear();
        legend.OnMouseDown(1, row.point);
        legend.OnMouseUp(1, row.point);
        const auto downs = spy.Of(VIVI_ON_CHART_LEGEND_MOUSE_DOWN);
        const auto ups = spy.Of(VIVI_ON_CHART_LEGEND_MOUSE_UP);
        ASSERT_EQ(downs.size(), 1u);
        ASSERT_EQ(ups.size(), 1u);
        EXPECT_EQ(downs[0].wParam, 0x10009u);
        // The message carries a pointer to the legend's own hit record, which the next press fills
        // anew, so the record is checked within the same row.
        EXPECT_EQ(downs[0].lParam, reinterpret_cast<LPARAM>(&legend.GetHitInfo()));
        EXPECT_EQ(legend.GetHitInfo().m_nHitCode, row.code);
        EXPECT_EQ(legend.GetHitInfo().m_nButton, 1);
    }
    EXPECT_DOUBLE_EQ(legend.GetScrollOffset(), 0.0) << "a right press does not scroll";

    // Scrolled once, the back button shows over a cell too.
    ASSERT_TRUE(legend.OnScrollButtonClick(forward));
    // The back button gets its place and is shown by a draw, so the scroll alone would not be
    // enough to aim at it.
    legend.OnDraw(&gm, legend.GetRect(), 1);
    gm.TakeLog();
    const CKTPoint back = legend.GetBackButton().m_rect.CenterPoint();
    ASSERT_TRUE(legend.GetBackButton().IsShown());
    legend.OnMouseDown(1, back);
    EXPECT_EQ(legend.GetHitInfo().m_nHitCode, 8 + 4);
    // Scrolled back and drawn again, so that the cell and forward points worked out earlier are
    // valid for the presses below.
    ASSERT_TRUE(legend.OnScrollButtonClick(back));
    legend.OnDraw(&gm, legend.GetRect(), 1);
    gm.TakeLog();

    // An answer other than zero means the owner has dealt with the press. The legend must then
    // neither scroll nor pass it to the cell.
    spy.Answer(VIVI_ON_CHART_LEGEND_MOUSE_DOWN, 1);
    // Taken after the last rebuild: the pointer holds only as long as the entries are not created
    // again.
    auto* fixed = static_cast<FixedCell*>(legend.GetEntry(0)->GetCell(0));
    EXPECT_FALSE(legend.OnMouseDown(0, forward));
    legend.OnMouseDown(0, cell);
    EXPECT_DOUBLE_EQ(legend.GetScrollOffset(), 0.0) << "the owner took the press";
    EXPECT_EQ(fixed->m_downs, 0);
    // With an answer of zero the same two presses take effect: the cell counts one, and the
    // forward button scrolls.
    spy.Answer(VIVI_ON_CHART_LEGEND_MOUSE_DOWN, 0);
    legend.OnMouseDown(0, cell);
    EXPECT_EQ(fixed->m_downs, 1);
    EXPECT_TRUE(legend.OnMouseDown(0, forward));
    EXPECT_LT(legend.GetScrollOffset(), 0.0);
    // A left press on a scroll button also starts the click-and-hold event, which is why the
    // release follows before the owner is removed.
    EXPECT_EQ(legend.GetClickAndHoldID(), CKTChartLegendVisualObject::kScrollEvent);
    legend.OnMouseUp(0, forward);
    legend.SetOwnerWnd(nullptr);

    // Cleared after the owner is gone, so a message still sent to the old window would show up.
    spy.Clear();
    legend.OnMouseDown(0, cell);
    EXPECT_TRUE(spy.Messages().empty()) << "no owner, nothing sent";
}

TEST_F(LegendFixture, TheContentCreatedMessageAndTheAccessibleName)
{
    HeadlessDesktop desktop;
    SpyWnd spy;
    CKTChartLegendVisualObject legend;
    legend.SetOwnerWnd(spy.Host());
    ASSERT_TRUE(legend.AddRelatedChart(&chart));
    legend.CreateContent();
    const auto created = spy.Of(VIVI_ON_CHART_LEGEND_CONTENT_CREATED);
    // The standard CreateContent reports once per build, with the legend itself in lParam, so an
    // owner can change the entries it is handed.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].wParam, 0u);
    EXPECT_EQ(created[0].lParam, reinterpret_cast<LPARAM>(&legend));
    legend.SetOwnerWnd(nullptr);

    VARIANT self;
    self.vt = VT_I4;
    // CHILDID_SELF asks for the name of the legend as a whole and not of a child element.
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    ASSERT_EQ(legend.get_accName(self, &name), S_OK);
    std::string text;
    // Narrowing character by character is enough here because the expected name is plain ASCII.
    // The string belongs to the caller, who frees it after the copy.
    for (const WCHAR* p = name; *p != 0; ++p) text += static_cast<char>(*p);
    ::SysFreeString(name);
    EXPECT_EQ(text, "ChartLegend");
    // The class has runtime information but does not derive from the legend cell, so it is refused
    // and the cell class stays null.
    EXPECT_FALSE(legend.SetCellClass(RUNTIME_CLASS(CKTChartLegendVisualObject))) << "not a cell class";
    EXPECT_EQ(legend.GetCellClass(), nullptr);
    EXPECT_TRUE(legend.SetCellClass(RUNTIME_CLASS(FixedCell)));
    // The new class applies to cells made from now on, so the content has to be built again before
    // the first cell can be a FixedCell.
    legend.CreateContent();
    EXPECT_NE(dynamic_cast<FixedCell*>(legend.GetEntry(0)->GetCell(0)), nullptr);
}
