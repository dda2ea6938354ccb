// The axis passes a 3-D chart's wall sides run: the axis line with ticks
// from the wall edge to the line, grid lines and bands on one wall at a
// time, and the axis name turned along the projected line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTChartAxisY.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTTextFormat.h"

namespace kt_chart_axis_3d_walls_test {

namespace {

// Keeps the angle and rectangle of every text it draws.
class TextRecorder : public RecordingGraphicsManager {
public:
    struct Text {
        std::string text;
        CKTRect rect;
        double angle;
    };
    std::vector<Text> texts;
    // The angle is read from the format at call time, because the recording base class is also
    // given the text and the log stays complete for tests that read both.
    void DrawText(const CString& text, const CKTRect& rect, const CKTTextFormat& format, const CKTBrush& brush) override
    {
        texts.push_back({static_cast<LPCSTR>(text), rect, format.GetAngle()});
        RecordingGraphicsManager::DrawText(text, rect, format, brush);
    }
};

// A Y axis that notes its wall flags whenever it draws grid lines or bands.
class FlagAxis : public CKTChartAxisY {
public:
    using CKTChartAxisY::CKTChartAxisY;
    std::vector<std::string> calls;
    // The three overrides only write a note and draw nothing, so a test sees the wall flags as
    // they stand during the pass, before the caller puts them back.
    void DrawMajorGridLines(CKTGraphicsManager*, const CKTRect& plot) override { Note("major", plot); }
    void DrawMinorGridLines(CKTGraphicsManager*, const CKTRect& plot) override { Note("minor", plot); }
    void DrawInterlacedBands(CKTGraphicsManager*, const CKTRect& plot) override { Note("bands", plot); }

private:
    // Each flag pair reads first wall, then second: "major grid 10 bands 11 empty" means grid
    // lines on the first wall only, bands enabled on both, and a null plot rectangle passed in.
    void Note(const char* what, const CKTRect& plot)
    {
        char line[64];
        std::snprintf(line, sizeof line, "%s grid %d%d bands %d%d%s", what, m_bDrawOnFirstWall, m_bDrawOnSecondWall,
                      m_bBandsOnFirstWall, m_bBandsOnSecondWall, plot.IsNull() ? " empty" : "");
        calls.push_back(line);
    }
};

// Perpendicular distance to the endless line through a and b: the cross product divided by the
// length. For (3, 4) and a line from (0, 0) to (10, 0) this is |0 * 3 - 10 * 4| / 10 = 4. The two
// ends must differ, or the division is by zero.
double DistanceToLine(const CKTPoint& p, const RecordedLine& line)
{
    const double dx = line.b.x - line.a.x, dy = line.b.y - line.a.y;
    return std::fabs(dy * (p.x - line.a.x) - dx * (p.y - line.a.y)) / std::hypot(dx, dy);
}

struct Chart3D : ::testing::Test {
    Chart3D()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        chart.m_Category = 21;
        AddTestSeries(chart, "A", {1.0, 3.0, 2.0, 5.0});
        gm.BindDC(reinterpret_cast<CDC*>(&gm));
        gm.BeginDraw();
        chart.SetDirty(TRUE);
        // A full draw has to come first: it lays out the chart, and the tests then use the
        // diagram, its walls and its engine directly.
        chart.OnDraw(&gm, chart.GetRect(), 1);
        diagram = chart.GetDiagram3D();
        // Opens a 3-D pass that stays open for the whole test, so wall methods can be called one
        // at a time; the destructor closes it.
        diagram->BeginDraw3D(&gm);
        // Throws away what the setup drew, so each test's first TakeLog holds only its own output.
        gm.TakeLog();
    }
    ~Chart3D() override { diagram->EndDraw3D(CKTRect(), &gm); }
    // The wall side whose edge carries the axis.
    const CKTChartSide3D* TickSide(int axisId) const
    {
        // Searches wall by wall and returns the first side tagged with the axis id, or null when
        // no wall carries that axis. The pointer refers to a side held by the wall, so it must not
        // outlive the diagram's walls.
        for (int w = 0; w < diagram->GetWallCount(); ++w) {
            CKTChartShape3DWall* wall = diagram->GetWall(w);
            for (int s = 0; s < wall->GetSideCount(); ++s) {
                if (wall->GetSide(s).m_nTickAxis == axisId) return &wall->GetSide(s);
            }
        }
        return nullptr;
    }
    TextRecorder gm;
    CKTChartVisualObject chart;
    CKTChartDiagram3D* diagram = nullptr;
};

}  // namespace

TEST_F(Chart3D, WallSideDrawsTheAxisLineWithMajorTicksUpToIt)
{
    for (int id : {0, 2, 4}) {
        SCOPED_TRACE(id);
        CKTChartAxis* axis = chart.GetChartAxis(id);
        ASSERT_NE(axis, nullptr);
        const CKTChartSide3D* side = TickSide(id);
        ASSERT_NE(side, nullptr);
        // The scale of an axis 300 pixels long.
        axis->SetAxisPoints(CKTPoint(50, 250), axis->IsVertical() ? CKTPoint(50, -50) : CKTPoint(350, 250));
        // The range and then the units are computed after the points are set, because the choice
        // of unit depends on the axis length in pixels.
        axis->CalcMinMaxValues();
        axis->CalcMajorMinorUnits(nullptr);
        axis->m_majorTickMarkType = 2;
        axis->m_minorTickMarkType = 0;
        axis->DrawTickMarksOnWall(diagram->GetEngine(), side);
        const std::vector<RecordedLine> lines = RecordedLines(gm.TakeLog());
        const double low = axis->GetMinDisplayedValue(), high = axis->GetMaxDisplayedValue();
        const double unit = axis->GetMajorUnit();
        ASSERT_GT(unit, 0.0);
        int majors = 0;
        // Starts at the multiple of the unit at or below low and counts those inside the range;
        // 1e-9 absorbs rounding from the repeated addition. With low 1, high 6 and unit 2 it
        // visits 0, 2, 4 and 6, skips 0 and counts 3, so four lines are expected.
        for (double v = std::floor(low / unit) * unit; v <= high + 1e-9; v += unit) majors += v >= low - 1e-9;
        ASSERT_EQ(static_cast<int>(lines.size()), 1 + majors) << "the line, then one tick per major value";
        // Index 0 is the axis line itself, so the ticks begin at 1. The half pixel allows for
        // rounding in the projection.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            EXPECT_LT(DistanceToLine(lines[i].b, lines[0]), 0.5) << "each tick ends on the axis line";
            EXPECT_GT(DistanceToLine(lines[i].a, lines[0]), 0.5) << "and starts at the wall's edge";
        }
        axis->m_minorTickMarkType = 1;
        axis->DrawTickMarksOnWall(diagram->GetEngine(), side);
        // Minor ticks join in below the last major value (a one-value depth axis has none).
        if (high > low) EXPECT_GT(RecordedLines(gm.TakeLog()).size(), lines.size());
        else EXPECT_EQ(RecordedLines(gm.TakeLog()).size(), lines.size());
        axis->m_majorTickMarkType = axis->m_minorTickMarkType = 0;
        axis->DrawTickMarksOnWall(diagram->GetEngine(), side);
        EXPECT_EQ(RecordedLines(gm.TakeLog()).size(), 1u) << "no ticks: the line alone";
    }
}

TEST_F(Chart3D, TicksNeedA3DChartAWallSideAndAVisibleAxis)
{
    CKTChartAxis* axis = chart.GetChartAxis(2);
    const CKTChartSide3D* side = TickSide(2);
    ASSERT_NE(side, nullptr);
    // The three refused calls share one log, which is checked once at the end: no side, a side
    // that belongs to a cube instead of a wall, and a chart switched to a 2-D category.
    axis->DrawTickMarksOnWall(diagram->GetEngine(), nullptr);
    CKTChartShape3DCube cube;
    axis->DrawTickMarksOnWall(diagram->GetEngine(), &cube.GetSide(0));
    // Comes last because the category stays changed for the rest of the test.
    chart.m_Category = 1;
    axis->DrawTickMarksOnWall(diagram->GetEngine(), side);
    EXPECT_TRUE(gm.TakeLog().empty());
}

TEST_F(Chart3D, WallPassesDrawOneWallAndRestoreTheFlags)
{
    FlagAxis axis(20, 0, &chart);
    const CKTChartSide3D* side = TickSide(0);
    struct Row {
        BOOL first, second, firstWall;
        const char* grid;  // what the grid pass sees; null: nothing drawn
    };
    // A pass for one wall hides the other wall's grid flag while it draws, and draws nothing when
    // its own wall is switched off. The band flags stay 11 throughout, since a grid pass leaves
    // them alone.
    const Row rows[] = {
        {1, 1, TRUE, "major grid 10 bands 11 empty"},
        {1, 1, FALSE, "major grid 01 bands 11 empty"},
        {0, 1, TRUE, nullptr},
        {1, 0, FALSE, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.firstWall);
        axis.calls.clear();
        axis.m_bDrawOnFirstWall = row.first;
        axis.m_bDrawOnSecondWall = row.second;
        axis.DrawGridLinesOnWall(diagram->GetEngine(), side, row.firstWall);
        if (row.grid == nullptr) {
            EXPECT_TRUE(axis.calls.empty());
        } else {
            ASSERT_EQ(axis.calls.size(), 2u);
            EXPECT_EQ(axis.calls[0], row.grid);
            EXPECT_EQ(axis.calls[1].substr(0, 5), "minor");
        }
        // Checked for the rows that draw nothing too: the caller's flags must survive either way.
        EXPECT_EQ(axis.m_bDrawOnFirstWall, row.first);
        EXPECT_EQ(axis.m_bDrawOnSecondWall, row.second);
    }
    axis.calls.clear();
    axis.DrawInterlacedBandsOnWall(diagram->GetEngine(), side, FALSE);
    ASSERT_EQ(axis.calls.size(), 1u);
    // The grid flags are still 10 from the last row, and the pass for the second wall narrows only
    // the band flags, to 01.
    EXPECT_EQ(axis.calls[0], "bands grid 10 bands 01 empty");
    EXPECT_TRUE(axis.m_bBandsOnFirstWall);
    axis.calls.clear();
    axis.DrawInterlacedBandsOnWall(nullptr, side, TRUE);
    EXPECT_TRUE(axis.calls.empty()) << "no engine";
}

TEST_F(Chart3D, NameSitsBesideTheLineNeverUpsideDown)
{
    CKTChartAxis* axis = chart.GetChartAxis(2);
    axis->m_strAxisName = "Months";
    axis->m_bDisplayAxisName = 1;
    // Screen y grows downwards, so a line that rises to the right has a positive angle: from (100,
    // 200) to (300, 100) it is atan(100 / 200), about 26.57 degrees. A line running right to left
    // would give 180 and is turned back to 0 to keep the name readable.
    const struct {
        CKTPoint start, end;
        double angle;
    } rows[] = {
        {{100, 200}, {300, 200}, 0.0},   // left to right
        {{300, 200}, {100, 200}, 0.0},   // right to left: turned back
        {{100, 200}, {300, 100}, 26.565051177077986},
        {{100, 100}, {300, 200}, -26.565051177077986},
    };
    for (const auto& row : rows) {
        axis->SetAxisPoints(row.start, row.end);
        gm.texts.clear();
        chart.OnDrawAxisName(&gm, axis);
        ASSERT_EQ(gm.texts.size(), 1u);
        EXPECT_EQ(gm.texts[0].text, "Months");
        EXPECT_NEAR(gm.texts[0].angle, row.angle, 1e-9);
        EXPECT_GE(gm.texts[0].angle, -90.0);
        EXPECT_LE(gm.texts[0].angle, 90.0);
        const CKTRect& r = gm.texts[0].rect;
        // The rectangle keeps the width of the unturned name; the rotation travels only in the
        // text format.
        EXPECT_DOUBLE_EQ(r.right - r.left, axis->GetNameRect().right - axis->GetNameRect().left);
    }
    axis->SetCompactMode(TRUE, 0.0);
    chart.m_nThumbnailFlags = CKTChartVisualObject::kThumbnailKeepAxisNames;  // the 3-D rule, not the thumbnail's
    gm.texts.clear();
    chart.OnDrawAxisName(&gm, axis);
    EXPECT_TRUE(gm.texts.empty()) << "a compact axis shows no name in 3-D";
}

}  // namespace kt_chart_axis_3d_walls_test
