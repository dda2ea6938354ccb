// The OpenGL 3-D engine drawing real pixels through the platform's
// "opengl32.dll" over the off-screen GL library, in both surface modes:
// occlusion by depth, translucent faces, the image landing the right way
// up, tiny plots, switching the surface and giving everything back; and
// whole 3-D charts through both engines.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "ChartCanvas.h"
#include "ChartTestSupport.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/charts/KTChartBarSeries.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3DOpenGL.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"

namespace kt_engine3d_opengl_pixels_test {
namespace {

using marlevo::testkit::PixelCanvas;

// Colours are written as 0xRRGGBB, the form in which the canvas returns its pixels.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// Compares channel by channel, and a difference equal to the tolerance still passes. With 24,
// 0xFF0000 and 0xF01000 are near, as red differs by 15 and green by 16.
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}

// Comparing colours as text makes a failed test print them as readable hex instead of decimal
// numbers.
std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", value & 0xFFFFFF);
    return text;
}

// The engine's hidden windows among the top-level windows.
int DummyWindowCount()
{
    int count = 0;
    // EnumWindows returns only after the last callback, so passing the address of the local
    // counter is valid. The callback returns TRUE to go on; FALSE would stop the search at that
    // window.
    EnumWindows(
        [](HWND window, LPARAM found) {
            char title[64] = {};
            GetWindowTextA(window, title, sizeof title);
            if (std::string(title) == "Ostavel OpenGL Dummy Window") ++*reinterpret_cast<int*>(found);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// A rectangle of the plot at depth z.
struct Face {
    CKTPointsArray array;
    Face(double l, double t, double r, double b, double z)
    {
        // Corners run round the rectangle, so neighbours in the array share an edge and the
        // polygon does not cross itself.
        for (const CKTPoint& p : {CKTPoint(l, t, z), CKTPoint(r, t, z), CKTPoint(r, b, z), CKTPoint(l, b, z)})
            array.Add(p);
    }
};

// Counts the bitmaps the bitmap surface is made on.
class CountingEngine : public CKTEngine3DOpenGL {
public:
    // Counts before calling the base, so an attempt that fails is counted as well.
    BOOL CreateRenderBitmap(int cx, int cy) override
    {
        ++bitmapsMade;
        return CKTEngine3DOpenGL::CreateRenderBitmap(cx, cy);
    }
    int bitmapsMade = 0;
};

// The parameter is the surface mode: TRUE renders to a hidden window, FALSE to a bitmap. Each test
// must give the same pixels in both.
class GlPixelsTest : public ::testing::TestWithParam<BOOL> {
protected:
    void SetUp() override
    {
        CKTEngine3DOpenGL::ResetOpenGLLoader();
        auto made = std::make_unique<CountingEngine>();
        // Taken before ownership moves to the base-class pointer. It owns nothing and is dead once
        // the engine is reset.
        counting = made.get();
        engine = std::move(made);
        if (!engine->Initialize(GetParam())) GTEST_SKIP() << "no off-screen GL library on this machine";
    }
    void TearDown() override
    {
        engine.reset();
        CKTEngine3DOpenGL::ResetOpenGLLoader();
    }
    // One paint of the plot (20, 10)-(100, 90) on a grey 120 x 100 canvas,
    // the engine's surface cleared white.
    template <class Draw>
    void Paint(PixelCanvas& canvas, const CKTRect& plot, Draw draw)
    {
        // The grey differs from the white clear colour, so a pixel shows whether the engine's
        // image reached it or not.
        canvas.fill(0xFF808080u);
        engine->SetRect(plot, 0.0, 100.0);
        engine->SetClearColor(CKTColor(1, 1, 1));
        CDC dc;
        dc.Attach(canvas.dc());
        {
            // The inner block destroys the manager while the DC is still attached.
            CKTGraphicsManagerGDI manager(&dc, FALSE);
            engine->BeginDraw(&manager);
            draw(*engine);
            // The image gets to the canvas here, through the manager, so the manager's own EndDraw
            // has to come after it.
            engine->EndDraw(plot, &manager);
            manager.EndDraw();
        }
        // The canvas owns the DC. Without detaching, the CDC destructor would delete it.
        dc.Detach();
    }

    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    std::unique_ptr<CKTEngine3DOpenGL> engine;
    CountingEngine* counting = nullptr;
    const CKTRect plot{20, 100, 10, 90};
};

TEST_P(GlPixelsTest, TheNearerFaceHidesTheFartherWhateverTheOrder)
{
    PixelCanvas canvas(120, -100);
    Paint(canvas, plot, [](CKTEngine3D& gl) {
        // Smaller z is nearer. The faces share (50, 40)-(70, 60), and with the near one drawn
        // first, painting in call order would leave blue at (60, 50).
        gl.FillPolygon(Face(30, 20, 70, 60, 10).array, CKTBrush(CKTColor(1, 0, 0)));  // near, first
        gl.FillPolygon(Face(50, 40, 90, 80, 60).array, CKTBrush(CKTColor(0, 0, 1)));  // far, later
    });
    EXPECT_EQ(Hex(canvas.rgb(60, 50)), Hex(kRed)) << "overlap";
    EXPECT_EQ(Hex(canvas.rgb(35, 25)), Hex(kRed));
    EXPECT_EQ(Hex(canvas.rgb(85, 75)), Hex(kBlue));
    EXPECT_EQ(Hex(canvas.rgb(95, 15)), Hex(kWhite)) << "the cleared surface";
    EXPECT_EQ(Hex(canvas.rgb(10, 50)), Hex(0x808080)) << "outside the plot";
}

// With depth testing off, GL does not write depth either. The translucent face at 10 therefore
// leaves no trace in the depth buffer, and the later face at 60 covers it. With testing kept, the
// depth of 10 is stored and the far face fails against it.
TEST_P(GlPixelsTest, ATranslucentFaceLeavesTheDepthBufferUnlessDepthTestingIsKept)
{
    for (const BOOL keep : {FALSE, TRUE}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        PixelCanvas canvas(120, -100);
        engine->m_bKeepDepthTest = keep;
        Paint(canvas, plot, [](CKTEngine3D& gl) {
            gl.FillPolygon(Face(30, 20, 70, 60, 10).array, CKTBrush(CKTColor(1, 0, 0), 0.5));  // near, first
            gl.FillPolygon(Face(50, 40, 90, 80, 60).array, CKTBrush(CKTColor(0, 0, 1)));       // far, later
        });
        const uint32_t alone = canvas.rgb(35, 25), overlap = canvas.rgb(60, 50);
        // Half red over the cleared surface.
        EXPECT_EQ(alone >> 16, 0xFFu) << Hex(alone);
        // Half red over white keeps red at 255 and brings green to about 128, or 0x80, well inside
        // this band. Opaque red would give 0 and a face not drawn 0xFF.
        EXPECT_TRUE(((alone >> 8) & 0xFF) > 0x60 && ((alone >> 8) & 0xFF) < 0xC0) << Hex(alone);
        if (keep)
            EXPECT_EQ(Hex(overlap), Hex(alone)) << "the far face fails the depth test";
        else
            EXPECT_EQ(Hex(overlap), Hex(kBlue)) << "the far face is drawn over the translucent one";
    }
}

TEST_P(GlPixelsTest, TheImageLandsOnThePlotTheRightWayUp)
{
    PixelCanvas canvas(120, -100);
    Paint(canvas, plot, [](CKTEngine3D& gl) {
        // The plot's middle is (60, 50). An image put down upside down would move the green to the
        // lower left and leave (21, 11) white.
        gl.FillPolygon(Face(20, 10, 60, 50, 5).array, CKTBrush(CKTColor(0, 1, 0)));  // the plot's top-left quarter
    });
    EXPECT_EQ(Hex(canvas.rgb(21, 11)), Hex(kGreen));
    EXPECT_EQ(Hex(canvas.rgb(58, 48)), Hex(kGreen));
    EXPECT_EQ(Hex(canvas.rgb(62, 52)), Hex(kWhite));
    EXPECT_EQ(Hex(canvas.rgb(98, 88)), Hex(kWhite));
    // These three points lie just outside the left, top and right edges, so an image that is
    // shifted or too large by a pixel or two is caught.
    EXPECT_EQ(Hex(canvas.rgb(19, 11)), Hex(0x808080));
    EXPECT_EQ(Hex(canvas.rgb(21, 9)), Hex(0x808080));
    EXPECT_EQ(Hex(canvas.rgb(101, 88)), Hex(0x808080));
}

TEST_P(GlPixelsTest, PlotsOfAPixelAndLessHaveAOnePixelSurface)
{
    struct Case {
        CKTRect plot;
        bool covered;  // the image covers pixel (40, 30); half a pixel covers none
    } cases[] = {{CKTRect(40, 41, 30, 31), true}, {CKTRect(40, 40.5, 30, 30.5), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plot.Width());
        PixelCanvas canvas(120, -100);
        Paint(canvas, c.plot, [&](CKTEngine3D& gl) {
            gl.FillPolygon(Face(c.plot.left, c.plot.top, c.plot.right, c.plot.bottom, 1).array,
                           CKTBrush(CKTColor(1, 0, 0)));
        });
        // The surface is never smaller than one pixel, even where the plot is too small for its
        // image to cover any pixel of the canvas.
        EXPECT_EQ(engine->GetSurfaceSize(), CSize(1, 1));
        EXPECT_EQ(Hex(canvas.rgb(40, 30)), Hex(c.covered ? kRed : 0x808080));
        EXPECT_EQ(Hex(canvas.rgb(41, 31)), Hex(0x808080));
        EXPECT_EQ(engine->GetGraphicsManager(), nullptr);
    }
}

TEST_P(GlPixelsTest, RepaintsAtOneSizeKeepTheSurfaceCleanAndOnlyANewSizeRemakesTheBitmap)
{
    // Taken as a baseline, so bitmaps made while the engine was set up do not count.
    const int madeBefore = counting->bitmapsMade;
    PixelCanvas canvas(120, -100);
    Paint(canvas, plot, [](CKTEngine3D& gl) { gl.FillPolygon(Face(30, 20, 70, 60, 10).array, CKTBrush(CKTColor(1, 0, 0))); });
    EXPECT_EQ(Hex(canvas.rgb(50, 40)), Hex(kRed));
    // The same size again, then moved: the red face of the last paint is gone.
    Paint(canvas, plot, [](CKTEngine3D&) {});
    EXPECT_EQ(Hex(canvas.rgb(50, 40)), Hex(kWhite));
    // Still 80 by 80, only 10 further left, so the bitmap can be used again. The surface depends
    // on the size and not on the position.
    const CKTRect moved(10, 90, 10, 90);
    Paint(canvas, moved, [](CKTEngine3D& gl) { gl.FillPolygon(Face(10, 10, 30, 30, 10).array, CKTBrush(CKTColor(0, 0, 1))); });
    EXPECT_EQ(Hex(canvas.rgb(20, 20)), Hex(kBlue));
    EXPECT_EQ(Hex(canvas.rgb(50, 40)), Hex(kWhite));
    // In bitmap mode the three paints at 80 by 80 need one bitmap together. The wider plot of 100
    // by 80 below needs a second, hence twice this number.
    const int sameSize = GetParam() ? 0 : 1;  // window mode never makes a bitmap
    EXPECT_EQ(counting->bitmapsMade - madeBefore, sameSize);

    const CKTRect wider(10, 110, 10, 90);
    Paint(canvas, wider, [](CKTEngine3D& gl) { gl.FillPolygon(Face(10, 10, 110, 90, 10).array, CKTBrush(CKTColor(0, 1, 0))); });
    EXPECT_EQ(engine->GetSurfaceSize(), CSize(100, 80));
    EXPECT_EQ(Hex(canvas.rgb(105, 85)), Hex(kGreen));
    EXPECT_EQ(counting->bitmapsMade - madeBefore, 2 * sameSize);
}

TEST_P(GlPixelsTest, SwitchingTheSurfaceRebuildsItAndShuttingDownGivesEverythingBack)
{
    const BOOL other = !GetParam();
    engine->SetRenderToWindow(other);
    EXPECT_EQ(engine->IsRenderToWindow(), other);
    EXPECT_TRUE(engine->IsInitialized());
    PixelCanvas canvas(120, -100);
    // The overlap is drawn near face first again, which shows that the rebuilt surface has its
    // depth test set up too and not just a place to draw.
    Paint(canvas, plot, [](CKTEngine3D& gl) {
        gl.FillPolygon(Face(30, 20, 70, 60, 10).array, CKTBrush(CKTColor(1, 0, 0)));
        gl.FillPolygon(Face(50, 40, 90, 80, 60).array, CKTBrush(CKTColor(0, 0, 1)));
    });
    EXPECT_EQ(Hex(canvas.rgb(60, 50)), Hex(kRed));
    EXPECT_EQ(Hex(canvas.rgb(85, 75)), Hex(kBlue));

    // The old engine must be gone before the objects are counted, or its own would be part of the
    // baseline.
    engine.reset();
    const size_t objectsBefore = marlevo::gdi::LiveObjectCount();
    auto fresh = std::make_unique<CKTEngine3DOpenGL>();
    ASSERT_TRUE(fresh->Initialize(GetParam()));
    // Gives the surface a real size first, so that shutting down has more to release than a bare
    // context.
    fresh->SetRect(plot, 0, 100);
    // Both sides are truth values: in window mode exactly one hidden window must exist, and in
    // bitmap mode there must not be one.
    EXPECT_EQ(DummyWindowCount() == 1, GetParam() == TRUE);
    fresh->Shutdown();
    EXPECT_FALSE(fresh->IsInitialized());
    EXPECT_EQ(DummyWindowCount(), 0);
    EXPECT_EQ(marlevo::gdi::LiveObjectCount(), objectsBefore);
}

// The generator ends each test's name in Window or Bitmap, so a failure names its mode instead of
// an index.
INSTANTIATE_TEST_SUITE_P(SurfaceModes, GlPixelsTest, ::testing::Values(TRUE, FALSE),
                         [](const auto& info) { return info.param ? "Window" : "Bitmap"; });

// ---- whole charts ----

// Columns with pyramid shapes, or a surface, as the software engine's goldens show them.
void BuildChart(CKTChartVisualObject& chart, int type, const PixelCanvas& canvas)
{
    chart.SetRect(CKTRect(0.0, canvas.width(), 0.0, canvas.height()));
    chart.m_Category = type;
    chart.m_legendPosition = type == 25 ? 4 : 0;
    chart.GetDiagram3D()->SetRotation(25.0, 25.0, 0.2);
    if (type == 25) {
        AddTestSurface(chart);
        return;
    }
    // Pyramids in front of a row of plain columns would share their places;
    // one series of pyramids shows the shapes alone.
    CKTChartSeries* series = chart.CreateSeries(type, 1);
    chart.AddSeries(series);
    for (double v : {12.0, 30.0, 21.0, 47.0, 18.0}) series->AddDataPoint(v);
    // The cast is a check: a series that is not a bar series simply keeps its default shape.
    if (auto* bars = dynamic_cast<CKTChartBarSeries*>(series)) bars->SetBarShape(CKTChartBarSeries::kPyramid);
}

// The chart lives only for this call, so each picture starts with a new engine and nothing carries
// over from the one before.
void PaintChart(int type, int engineKind, BOOL renderToWindow, PixelCanvas& canvas)
{
    CKTChartVisualObject chart;
    BuildChart(chart, type, canvas);
    chart.GetDiagram3D()->SetEngineType(engineKind, renderToWindow);
    PaintChartOnCanvas(chart, canvas);
}

TEST(KTEngine3DOpenGLCharts, ColumnsWithPyramidsAndASurfaceShowTheSameFacesThroughBothEngines)
{
    marlevo::testkit::HeadlessDesktop desktop(400, 320);
    CKTEngine3DOpenGL::ResetOpenGLLoader();
    // CreateInstance falls back silently, so the type of its result tells whether OpenGL works
    // here. Without the skip the test would compare the software engine with itself.
    std::unique_ptr<CKTEngine3D> probe(CKTEngine3D::CreateInstance(CKTEngine3D::kOpenGL, TRUE));
    if (probe->GetEngineType() != CKTEngine3D::kOpenGL) GTEST_SKIP() << "no off-screen GL library on this machine";
    probe.reset();
    struct Scene {
        const char* golden;
        int type;
        std::vector<POINT> probes;  // inside faces, away from edges
    } scenes[] = {{"chart_3d_columns_opengl", 21, {}}, {"chart_3d_surface_opengl", 25, {}}};
    for (Scene& scene : scenes) {
        SCOPED_TRACE(scene.golden);
        PixelCanvas software(360, -280), window(360, -280), bitmap(360, -280);
        PaintChart(scene.type, CKTEngine3D::kSoftware, TRUE, software);
        PaintChart(scene.type, CKTEngine3D::kOpenGL, TRUE, window);
        PaintChart(scene.type, CKTEngine3D::kOpenGL, FALSE, bitmap);
        // Both surfaces of the OpenGL engine give one picture.
        int differing = 0, compared = 0, agreeing = 0;
        for (int y = 0; y < 280; y += 2) {
            for (int x = 0; x < 360; x += 2) {
                // Counted before the flatness check, so the two OpenGL surfaces must agree exactly
                // at edges as well.
                differing += window.rgb(x, y) != bitmap.rgb(x, y);
                // Faces: a pixel whose 5 x 5 neighbourhood is one colour in the software picture.
                bool flat = x >= 2 && y >= 2 && x < 358 && y < 278;
                // Edges are left out because the engines smooth them differently. The limits on x
                // and y keep the 5 x 5 block inside the 360 x 280 picture, and the loops stop at
                // the first pixel that differs.
                for (int dy = -2; flat && dy <= 2; ++dy)
                    for (int dx = -2; flat && dx <= 2; ++dx) flat = software.rgb(x + dx, y + dy) == software.rgb(x, y);
                if (!flat) continue;
                ++compared;
                agreeing += Near(window.rgb(x, y), software.rgb(x, y), 24);
            }
        }
        EXPECT_EQ(differing, 0);
        // Every second pixel both ways gives 180 x 140 = 25,200 samples. Enough of them must be
        // flat for the share below to mean something.
        ASSERT_GT(compared, 2000);
        // More than 97 in 100 flat samples must agree: with 10,000 compared, at least 9,701.
        EXPECT_GT(agreeing, compared * 97 / 100) << agreeing << " of " << compared;
        // The window picture is enough here, since the bitmap one has just been found equal at the
        // sampled pixels.
        EXPECT_TRUE(CanvasMatchesChartGolden(window, scene.golden, 8));
    }
    CKTEngine3DOpenGL::ResetOpenGLLoader();
}

}  // namespace
}  // namespace kt_engine3d_opengl_pixels_test
