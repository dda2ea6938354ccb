// Custom chart objects and effects: their layers in the drawing pass, the
// clip to an object's rectangle, thumbnail and animation rules, and the
// chart owning them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/KTChartBaseEffect.h"
#include "toolkit/charts/KTChartObject.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Writes its draws into a log shared with the series and effects, which makes their order
// comparable, and counts itself in and out of a shared counter. Both are borrowed pointers and
// must outlive the object.
struct TestObject : CKTChartObject {
    TestObject(std::string name, std::vector<std::string>* log, int* alive) : m_name(std::move(name)), m_log(log), m_alive(alive)
    {
        ++*m_alive;
    }
    ~TestObject() override { --*m_alive; }
    void OnDraw(CKTGraphicsManager*, const CKTRect& rectPlot) override
    {
        m_log->push_back("object " + m_name);
        // Keeps what the chart passed in, so a test can see that it is the plot area and not the
        // object's own rectangle.
        plot = rectPlot;
    }
    std::string m_name;
    std::vector<std::string>* m_log;
    int* m_alive;
    CKTRect plot;
};

// Logs computing and drawing as separate lines, because the chart also computes effects during the
// layout, when nothing is drawn.
struct TestEffect : CKTChartBaseEffect {
    TestEffect(std::vector<std::string>* log, int* alive) : m_log(log), m_alive(alive) { ++*m_alive; }
    ~TestEffect() override { --*m_alive; }
    void OnCalcScreenPoints(CKTGraphicsManager*) override { m_log->push_back("effect calc"); }
    void OnDraw(CKTGraphicsManager*) override { m_log->push_back("effect draw"); }
    std::vector<std::string>* m_log;
    int* m_alive;
};

// Holds the chart by pointer so that a test can delete it early and count the survivors. The
// destructor body deletes it before the log and the counter go, which the test objects still use
// while dying.
struct ObjectsFixture : ::testing::Test {
    ObjectsFixture()
    {
        chart = new CKTChartVisualObject;
        chart->SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        AddTestSeries(*chart, "A", {1.0, 3.0, 2.0}, &log);
        gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
        gm.BeginDraw();
        // Throws away what binding and beginning recorded, so that later logs hold drawing calls
        // alone.
        gm.TakeLog();
    }
    ~ObjectsFixture() override { delete chart; }
    // The chart owns the object from AddChartObject on. The returned pointer is for looking at it
    // and is good as long as the chart keeps it.
    TestObject* Object(const char* name, BOOL foreground, const CKTRect& rect)
    {
        auto* object = new TestObject(name, &log, &alive);
        object->SetForeground(foreground);
        object->SetRect(rect);
        chart->AddChartObject(object);
        return object;
    }
    // There are two logs: the member takes the lines of objects, effects and series, and the
    // return value is what the graphics manager recorded. The first is cleared and the chart made
    // dirty, so each call shows one complete pass with its layout.
    std::vector<std::string> Draw()
    {
        log.clear();
        chart->SetDirty(TRUE);
        chart->OnDraw(&gm, chart->GetRect(), 1);
        return gm.TakeLog();
    }
    static int Find(const std::vector<std::string>& lines, const std::string& text) { return FindRecorded(lines, text); }

    RecordingGraphicsManager gm;
    CKTChartVisualObject* chart = nullptr;
    std::vector<std::string> log;
    int alive = 0;
};

}  // namespace

TEST_F(ObjectsFixture, LayersAroundTheSeries)
{
    TestObject* back = Object("back", FALSE, CKTRect(10.0, 60.0, 20.0, 50.0));
    Object("front", TRUE, CKTRect(100.0, 180.0, 30.0, 90.0));
    // Left and right are both 100, so this one has no width and must leave no trace.
    Object("empty", TRUE, CKTRect(100.0, 100.0, 30.0, 90.0));
    chart->AddChartEffect(new TestEffect(&log, &alive));
    const std::vector<std::string> lines = Draw();

    // The layout brings the effects up to date; then background objects
    // before the series, effects (computed, then drawn) before the series
    // of each pass, foreground objects after everything of the diagram; an
    // object without area is not drawn.
    const std::vector<std::string> expected = {"effect calc", "object back", "effect calc", "effect draw",
                                               "effect calc", "effect draw", "draw A",      "markers A",
                                               "labels A",    "object front"};
    // The series log other steps too; just the lines that show the layers are compared.
    std::vector<std::string> layers;
    for (const std::string& line : log) {
        if (line.rfind("object", 0) == 0 || line.rfind("effect", 0) == 0 || line == "draw A" ||
            line == "markers A" || line == "labels A")
            layers.push_back(line);
    }
    EXPECT_EQ(layers, expected);
    EXPECT_EQ(back->plot, chart->m_rectPlotArea);

    // Each object draws clipped to its rectangle.
    const int backClip = Find(lines, "SetClipArea CKTRectangleGeometry[10,20 60,50]");
    // The rectangle is built as left, right, top, bottom but recorded as left,top right,bottom:
    // (100, 180, 30, 90) reads [100,30 180,90].
    const int frontClip = Find(lines, "SetClipArea CKTRectangleGeometry[100,30 180,90]");
    ASSERT_GE(backClip, 0);
    ASSERT_GE(frontClip, 0);
    // The test object draws nothing through the manager, so the release follows the clip directly,
    // or after one line for the destroyed clip geometry.
    EXPECT_EQ(lines[backClip + 1].rfind("DestroyGeometry", 0) == 0 ? lines[backClip + 2] : lines[backClip + 1],
              "ReleaseClipArea");
    EXPECT_EQ(Find(lines, "[100,30 100,90]"), -1);
}

TEST_F(ObjectsFixture, ThumbnailAndAnimationRules)
{
    TestObject* back = Object("back", FALSE, CKTRect(10.0, 60.0, 20.0, 50.0));
    back->SetFontSize(12.0);
    Object("front", TRUE, CKTRect(100.0, 180.0, 30.0, 90.0));
    chart->AddChartEffect(new TestEffect(&log, &alive));
    // A thumbnail drops both objects unless the flag keeps them, but not the effects. A running
    // animation drops the foreground object and the effects and leaves the background object.
    struct Case {
        BOOL thumbnail;
        DWORD flags;
        BOOL animating;
        bool back;
        bool front;
        bool effects;
    } cases[] = {
        {FALSE, 0, FALSE, true, true, true},
        {TRUE, 0, FALSE, false, false, true},
        {TRUE, CKTChartVisualObject::kThumbnailKeepObjects, FALSE, true, true, true},
        {FALSE, 0, TRUE, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.thumbnail << " " << c.flags << " " << c.animating);
        chart->SetThumbnailMode(c.thumbnail, c.flags);
        // The objects are told the mode and take the smaller font.
        EXPECT_EQ(back->IsThumbnailMode(), c.thumbnail);
        // The rows run on one chart, so they also test the changes between modes: the third row
        // stays a thumbnail and must not scale again, and the fourth must bring back 12.
        EXPECT_DOUBLE_EQ(back->GetFontSize(), c.thumbnail ? 8.0 : 12.0);
        chart->SeriesAt(0)->m_bAnimationRunning = c.animating;
        Draw();
        const auto has = [&](const char* what) { return std::find(log.begin(), log.end(), what) != log.end(); };
        EXPECT_EQ(has("object back"), c.back);
        EXPECT_EQ(has("object front"), c.front);
        EXPECT_EQ(has("effect draw"), c.effects);
        chart->SeriesAt(0)->m_bAnimationRunning = FALSE;
    }
}

TEST_F(ObjectsFixture, ChartOwnsObjectsAndEffects)
{
    TestObject* object = Object("one", TRUE, CKTRect(1.0, 2.0, 1.0, 2.0));
    chart->AddChartObject(object);  // already held: not added twice
    chart->AddChartObject(nullptr);
    chart->AddChartEffect(nullptr);
    chart->AddChartEffect(new TestEffect(&log, &alive));
    EXPECT_EQ(chart->GetChartObjects().GetCount(), 1);
    EXPECT_EQ(chart->GetChartEffects().GetCount(), 1);
    // One object and one effect: the repeated object and the null pointers added nothing.
    EXPECT_EQ(alive, 2);
    // Removing also deletes, which takes the counter from 2 to 1.
    chart->RemoveAllEffects();
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(chart->GetChartEffects().IsEmpty());
    Object("two", FALSE, CKTRect());
    chart->AddChartEffect(new TestEffect(&log, &alive));
    delete chart;
    // The fixture's destructor deletes this pointer too; null makes that a no-op.
    chart = nullptr;
    EXPECT_EQ(alive, 0);
}

TEST(KTChartObject, ThumbnailScalesTheFontAndPutsItBack)
{
    struct Plain : CKTChartObject {
        void OnDraw(CKTGraphicsManager*, const CKTRect&) override {}
    };
    // Starting from 12, the scales 0.5 and 2.0 give 6 and 24. The scale 0.005 would give 0.06 and
    // 0.0 would give nothing, and both end at 8 instead.
    const struct {
        double scale;
        double expected;
    } rows[] = {{0.5, 6.0}, {0.005, 8.0}, {0.0, 8.0}, {2.0, 24.0}};
    for (const auto& row : rows) {
        Plain object;
        object.SetFontSize(12.0);
        object.SetThumbnailMode(TRUE, row.scale);
        EXPECT_DOUBLE_EQ(object.GetFontSize(), row.expected) << row.scale;
        object.SetThumbnailMode(TRUE, row.scale);  // no change of mode: no second scaling
        EXPECT_DOUBLE_EQ(object.GetFontSize(), row.expected) << row.scale;
        // A size of 8 reached from a scale of 0 cannot be divided back to 12, so the object has to
        // remember the original size.
        object.SetThumbnailMode(FALSE, row.scale);
        EXPECT_DOUBLE_EQ(object.GetFontSize(), 12.0) << row.scale;
    }
}
