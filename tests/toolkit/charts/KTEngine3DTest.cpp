// The software 3-D engine: what reaches the graphics manager of the paint,
// opacity hand-over and return, and polygons filled as region rectangles.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/charts/DAVIChartStrokeFormat.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTPointsArray.h"

namespace {

// Pure colours, so a recorded entry shows which brush drew it: kRed prints as solid(#FF0000) and
// kBlue as solid(#0000FF).
const CKTColor kRed(1, 0, 0, 1);
const CKTColor kBlue(0, 0, 1, 1);

// A recording manager already inside BeginDraw, of the type the test wants. The type is set before
// the DC is bound and drawing begins, so the whole set-up runs under it.
struct Paint {
    RecordingGraphicsManager gm;
    explicit Paint(int type = CKTGraphicsManager::kGdi)
    {
        gm.SetType(type);
        gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
        gm.BeginDraw();
        // Discards whatever the set-up recorded, so a test's first TakeLog starts with the
        // engine's own calls.
        gm.TakeLog();
    }
};

// Builds a points array inside a call's argument list. The conversion returns a reference into
// this object, which is good for the call even from a temporary, as that lives to the end of the
// full expression.
struct Points {
    CKTPointsArray array;
    Points(std::initializer_list<CKTPoint> list)
    {
        for (const CKTPoint& p : list) array.Add(p);
    }
    operator const CKTPointsArray&() const { return array; }
};

// Must match the recording manager's rectangle text character for character: Rect(10, 11, 41, 12)
// gives "[10,11 41,12]".
std::string Rect(LONG l, LONG t, LONG r, LONG b)
{
    return "[" + std::to_string(l) + "," + std::to_string(t) + " " + std::to_string(r) + "," + std::to_string(b) + "]";
}

// The fill lines the region of these integer corners gives, from the platform's own regions.
std::vector<std::string> RegionFills(const std::vector<POINT>& corners)
{
    // The corners need not repeat the first point, as CreatePolygonRgn closes the polygon itself.
    HRGN region = CreatePolygonRgn(corners.data(), static_cast<int>(corners.size()), ALTERNATE);
    // With no buffer the call returns the byte count needed; the second call then fills a buffer
    // of that size.
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<char> data(size);
    GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data()));
    DeleteObject(region);
    std::vector<std::string> lines;
    // The rectangles follow the 32-byte header, 16 bytes each. For three of them the size is 80
    // and the offsets are 32, 48 and 64; at 80 the test 80 + 16 <= 80 fails. No data at all gives
    // an empty list.
    for (std::size_t at = offsetof(RGNDATA, Buffer); at + sizeof(RECT) <= data.size(); at += sizeof(RECT)) {
        RECT r;
        // Copied out, not cast, because the buffer is plain chars and holds no RECT objects.
        std::memcpy(&r, data.data() + at, sizeof r);
        // Colour and opacity are fixed here, so this helper fits only tests that fill with kRed at
        // full opacity.
        lines.push_back("FillRectangle " + Rect(r.left, r.top, r.right, r.bottom) + " solid(#FF0000) o=1");
    }
    return lines;
}

}  // namespace

TEST(KTEngine3D, EveryKindButOpenGLStartsAsAnInitialisedSoftwareEngine)
{
    // Neither 2 nor a negative number is refused: both give the same engine as 0.
    for (int type : {0, 2, -7}) {
        std::unique_ptr<CKTEngine3D> engine(CKTEngine3D::CreateInstance(type, TRUE));
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->GetEngineType(), CKTEngine3D::kSoftware) << type;
        EXPECT_TRUE(engine->IsInitialized());
        EXPECT_TRUE(engine->IsDepthSortRequired());
        // TRUE was passed to CreateInstance, yet the software engine still reports FALSE.
        EXPECT_FALSE(engine->IsRenderToWindow());
        engine->Shutdown();
        EXPECT_FALSE(engine->IsInitialized());
    }
}

TEST(KTEngine3D, PrimitivesReachOnlyTheAttachedManager)
{
    CKTEngine3D engine;
    Paint paint;
    CKTBrush red(kRed), blue(kBlue), empty;
    // The depths differ (5 and 9) but leave no trace in the log, which shows x and y as given.
    const CKTPoint a(1, 2, 5), b(11, 2, 5), c(11, 12, 9), d(1, 12, 9);
    // Drawn before BeginDraw, so it must be dropped; the empty log checked below proves it.
    engine.DrawLine(a, b, red);
    EXPECT_FALSE(engine.EnableAntialiasing(FALSE));  // no manager: nothing changes
    EXPECT_TRUE(paint.gm.IsAntialiasingEnabled());
    EXPECT_TRUE(paint.gm.TakeLog().empty());

    engine.BeginDraw(&paint.gm);
    // The return value is the previous state: TRUE here, then FALSE from the next call, which
    // switches it on again.
    EXPECT_TRUE(engine.EnableAntialiasing(FALSE));
    EXPECT_FALSE(paint.gm.IsAntialiasingEnabled());
    EXPECT_FALSE(engine.EnableAntialiasing(TRUE));
    engine.DrawLine(a, b, red, 2.0);
    engine.DrawPolyline(Points({a, b, c}), blue);
    // An empty array leaves no entry, so the polygon's entry directly follows the first
    // polyline's.
    engine.DrawPolyline(CKTPointsArray(), blue);
    // Recorded as DrawLines like the polyline, and told apart from it by the red brush and w=3.
    engine.DrawPolygon(Points({a, b, c}), red, 3.0);
    // An empty brush switches off its half of the side. This call fills and draws no outline; the
    // next outlines a-b, b-c, c-d and d-a and fills nothing.
    engine.DrawSide(a, b, c, d, red, empty, 1.0, FALSE, FALSE);  // the flags do not stop the software engine
    engine.DrawSide(a, b, c, d, empty, blue, 1.0, TRUE, TRUE);
    engine.EndDraw(CKTRect(), nullptr);
    // EndDraw has detached the manager, so this line must not become a tenth entry.
    engine.DrawLine(a, b, red);
    const std::vector<std::string> expected = {
        "DrawLine (1,2)-(11,2) solid(#FF0000) o=1 w=2 solid",
        "DrawLines (1,2) (11,2) (11,12) solid(#0000FF) o=1 w=1 solid",
        "DrawLines (1,2) (11,2) (11,12) solid(#FF0000) o=1 w=3 solid",
        "FillGeometry CKTComplexGeometry[1,2 11,12] solid(#FF0000) o=1",
        "DestroyGeometry",
        "DrawLine (1,2)-(11,2) solid(#0000FF) o=1 w=1 solid",
        "DrawLine (11,2)-(11,12) solid(#0000FF) o=1 w=1 solid",
        "DrawLine (11,12)-(1,12) solid(#0000FF) o=1 w=1 solid",
        "DrawLine (1,12)-(1,2) solid(#0000FF) o=1 w=1 solid",
    };
    EXPECT_EQ(paint.gm.TakeLog(), expected);
}

TEST(KTEngine3D, OpacityIsHandedOverAndTheFoundOneGivenBack)
{
    // The opacity found in the manager, the one set in the engine before the paint, and what the
    // manager must hold during and after it. -1 means not set, so the found value stays in force,
    // while 0.0 is a real opacity and is handed over. In row four 0.8 becomes 0.25, then 0.3, 0.8
    // and 0.6, and ends as 0.8.
    struct Row {
        double found, engine, during, after;
    } rows[] = {
        {-1.0, -1.0, -1.0, -1.0},
        {-1.0, 0.5, 0.5, -1.0},
        {0.8, -1.0, 0.8, 0.8},
        {0.8, 0.25, 0.25, 0.8},
        {0.8, 0.0, 0.0, 0.8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.found << " " << row.engine);
        Paint paint;
        // Set before the engine's BeginDraw, which is where the engine meets the value it must
        // give back.
        paint.gm.SetOpacity(row.found);
        CKTEngine3D engine;
        engine.SetOpacity(row.engine);
        engine.BeginDraw(&paint.gm);
        EXPECT_EQ(paint.gm.GetOpacity(), row.during);
        // While a manager is attached, a new opacity reaches it at once, not at the next
        // BeginDraw.
        engine.SetOpacity(0.3);  // a translucent side
        EXPECT_EQ(paint.gm.GetOpacity(), 0.3);
        engine.SetOpacity(-1.0);  // and back
        // Unsetting goes back to the found value, not to the one handed over at BeginDraw: 0.8 in
        // row four, not 0.25.
        EXPECT_EQ(paint.gm.GetOpacity(), row.found);
        // Leaves a foreign value in the manager so that EndDraw has something to undo.
        engine.SetOpacity(0.6);
        engine.EndDraw(CKTRect(), &paint.gm);
        EXPECT_EQ(paint.gm.GetOpacity(), row.after);
        EXPECT_EQ(engine.GetGraphicsManager(), nullptr);
    }
}

TEST(KTEngine3D, PolygonsOnGdiAreGeometriesElsewhereRegionRectangles)
{
    CKTEngine3D engine;
    CKTBrush red(kRed);
    // The corners mix exact halves with values just off them, so a wrong rounding rule would move
    // an edge.
    const Points triangle({{10.2, 10.5}, {40.5, 12.4}, {20.6, 39.5}});
    {
        Paint gdi;
        engine.BeginDraw(&gdi.gm);
        // No entry is expected for the empty array: the list below starts with the triangle's
        // fill.
        engine.FillPolygon(CKTPointsArray(), red);
        engine.FillPolygon(triangle, red);
        engine.EndDraw(CKTRect(), nullptr);
        // The recording manager gives the bounds of the flattened (whole pixel) outline.
        const std::vector<std::string> expected = {"FillGeometry CKTPolygonGeometry[10,11 41,40] solid(#FF0000) o=1",
                                                   "DestroyGeometry"};
        EXPECT_EQ(gdi.gm.TakeLog(), expected);
    }
    for (int type : {CKTGraphicsManager::kDirect2D, CKTGraphicsManager::kGdiPlus}) {
        Paint other(type);
        engine.BeginDraw(&other.gm);
        engine.FillPolygon(CKTPointsArray(), red);
        EXPECT_TRUE(other.gm.TakeLog().empty());
        engine.FillPolygon(triangle, red);
        engine.EndDraw(CKTRect(), nullptr);
        // Halves go up: 10.5 -> 11, 40.5 -> 41, 39.5 -> 40.
        const std::vector<std::string> expected = RegionFills({{10, 11}, {41, 12}, {21, 40}});
        // Without this, a failed region would give an empty list, and an engine that drew nothing
        // would pass.
        EXPECT_GT(expected.size(), 5u);
        EXPECT_EQ(other.gm.TakeLog(), expected) << type;
    }
}

TEST(KTEngine3D, RegionRoundingOfHalvesAndHostilePoints)
{
    CKTEngine3D engine;
    CKTBrush red(kRed);
    Paint paint(CKTGraphicsManager::kDirect2D);
    engine.BeginDraw(&paint.gm);
    // Negative halves go up as well, towards zero: -2.5 becomes -2 and 2.5 becomes 3, while 2.4
    // drops to 2.
    engine.FillPolygon(Points({{-2.5, -2.5}, {2.5, -2.5}, {2.5, 2.4}, {-2.5, 2.4}}), red);
    EXPECT_EQ(paint.gm.TakeLog(), RegionFills({{-2, -2}, {3, -2}, {3, 2}, {-2, 2}}));
    // One coordinate that is not finite drops the whole polygon; the good corners are not filled
    // on their own.
    engine.FillPolygon(Points({{0, 0}, {NAN, 5}, {5, 5}}), red);
    engine.FillPolygon(Points({{0, 0}, {INFINITY, 5}, {5, 5}}), red);
    EXPECT_TRUE(paint.gm.TakeLog().empty());
    // 1e300 is far beyond a LONG. The test asks just that something is filled, not which
    // rectangles, so it does not depend on the clamping bounds.
    engine.FillPolygon(Points({{-1e300, 0}, {1e300, 0}, {0, 3}}), red);  // clamped, no overflow
    EXPECT_FALSE(paint.gm.TakeLog().empty());
    engine.EndDraw(CKTRect(), nullptr);
}

TEST(KTEngine3D, RectangleAndClearColourAreKept)
{
    CKTEngine3D engine;
    engine.SetRect(CKTRect(1, 2, 3, 4), 0.0, 1.0);
    engine.SetClearColor(kBlue);
    EXPECT_EQ(engine.GetRect(), CKTRect(1, 2, 3, 4));
    EXPECT_EQ(engine.GetClearColor().b, 1.0);
    EXPECT_EQ(engine.GetOpacity(), -1.0);
    // NaN is not kept as an opacity: the value is still the unset -1 afterwards.
    engine.SetOpacity(NAN);
    EXPECT_EQ(engine.GetOpacity(), -1.0);
}

TEST(KTEngine3D, TheChartsDiagramOwnsOneEngineReplacedOnlyWhenAskedOtherwise)
{
    marlevo::testkit::HeadlessDesktop desktop;  // the OpenGL engine's hidden window
    HMODULE gl = LoadLibraryA("opengl32.dll");
    // Where the system has no OpenGL library, a request for that engine is expected to yield the
    // software one, so the test runs on both kinds of machine.
    const int openGlKind = gl != nullptr ? CKTEngine3D::kOpenGL : CKTEngine3D::kSoftware;
    if (gl != nullptr) FreeLibrary(gl);
    auto chart = std::make_unique<CKTChartVisualObject>();
    CKTChartDiagram3D* diagram = chart->GetDiagram3D();
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->GetChart(), chart.get());
    CKTEngine3D* engine = diagram->GetEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->GetEngineType(), CKTEngine3D::kSoftware);
    EXPECT_TRUE(engine->IsInitialized());

    // Each row starts from the engine the row before left. The same type and flag keep it (rows
    // one and three); another type, or for OpenGL another flag (row four), replaces it.
    struct Row {
        int type;
        BOOL renderToWindow, replaced;
    } rows[] = {{0, TRUE, FALSE}, {1, TRUE, TRUE}, {1, TRUE, FALSE}, {1, FALSE, TRUE}, {0, FALSE, TRUE}};
    for (const Row& row : rows) {
        CKTEngine3D* before = diagram->GetEngine();
        EXPECT_EQ(diagram->SetEngineType(row.type, row.renderToWindow), row.replaced) << row.type;
        // Pointers are compared just for a kept engine. A new one could be allocated at the old
        // address, so unequal pointers would be no reliable sign of a replacement.
        if (!row.replaced) {
            EXPECT_EQ(diagram->GetEngine(), before);
        }
        EXPECT_EQ(diagram->GetEngine()->GetEngineType(), row.type == 1 ? openGlKind : CKTEngine3D::kSoftware);
        EXPECT_EQ(diagram->GetEngine()->IsRenderToWindow(), row.type == 1 && openGlKind == 1 && row.renderToWindow);
    }
    diagram->ReleaseEngine();
    EXPECT_EQ(diagram->GetEngine(), nullptr);
    // With no engine left, asking for the software kind counts as a change, although the first
    // row, which had one, reported none.
    EXPECT_TRUE(diagram->SetEngineType(0, TRUE));
    EXPECT_NE(diagram->GetEngine(), nullptr);

    chart->DeleteDiagram3D();
    EXPECT_EQ(chart->GetDiagram3D(), nullptr);
    chart.reset();  // without its diagram
    CKTChartDiagram3D standalone;  // a diagram of its own makes its own engine
    EXPECT_NE(standalone.GetEngine(), nullptr);
}

TEST(KTEngine3D, AxisLinesGoThroughTheDiagramsEngineWithThemeBrushes)
{
    CKTChartVisualObject chart;
    CKTEngine3D* engine = chart.GetDiagram3D()->GetEngine();
    const CKTChartThemeColors& theme = chart.m_Theme.m_colors;
    DAVIChartStrokeFormat plain;
    DAVIChartStrokeFormat own;
    own.m_brLineColor = CKTBrush(kRed);
    own.m_dblWidth = 2.0;
    // The width scales by the larger ratio: 2.0 times 3.0 gives the 6.0 in the rows below, where
    // 1.5 would give 3.0.
    own.m_szScaleRatio = CKTSize(1.5, 3.0);
    const CKTPoint a(10, 20), b(110, 20);
    // A format without a line brush takes the theme brush for its kind of line; one with its own
    // brush uses that for grid lines and ticks alike.
    struct Row {
        int kind;  // 0 major grid, 1 minor grid, 2 tick
        const DAVIChartStrokeFormat* format;
        const CKTBrush* brush;
        double width;
    } rows[] = {
        {0, &plain, &theme.m_brAxisMajorGridColor, 1.0},
        {1, &plain, &theme.m_brAxisMinorGridColor, 1.0},
        {2, &plain, &theme.m_brAxisLineColor, 1.0},
        {0, &own, &own.m_brLineColor, 6.0},
        {2, &own, &own.m_brLineColor, 6.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        Paint paint, direct;
        engine->BeginDraw(&paint.gm);
        if (row.kind == 2)
            chart.OnDrawTickMark(&paint.gm, a, b, *row.format, 0.0, TRUE);
        else
            chart.OnDrawGridLine(&paint.gm, a, b, chart.GetChartAxis(0), 0.0, *row.format, row.kind == 0);
        engine->EndDraw(CKTRect(), &paint.gm);
        // The expected entry comes from drawing the same line straight on a second manager, so
        // this test does not spell out the log's text format.
        direct.gm.DrawLine(a, b, *row.brush, row.width, &row.format->m_strokeStyle);
        const std::vector<std::string> drawn = paint.gm.TakeLog(), expected = direct.gm.TakeLog();
        // Two empty logs would compare equal, so one entry is demanded first.
        ASSERT_EQ(expected.size(), 1u);
        EXPECT_EQ(drawn, expected);
    }
    Paint idle;
    chart.OnDrawGridLine(&idle.gm, a, b, nullptr, 0.0, plain, TRUE);  // the engine has no paint attached
    // Attached now, so that in the next call the null manager is the one thing stopping the line.
    engine->BeginDraw(&idle.gm);
    chart.OnDrawTickMark(nullptr, a, b, plain, 0.0, TRUE);  // no graphics manager
    // The engine pointer fetched above must not be used from here on, as the diagram that owned it
    // is gone.
    chart.DeleteDiagram3D();
    chart.OnDrawTickMark(&idle.gm, a, b, plain, 0.0, TRUE);  // no engine
    EXPECT_TRUE(idle.gm.TakeLog().empty());
}
