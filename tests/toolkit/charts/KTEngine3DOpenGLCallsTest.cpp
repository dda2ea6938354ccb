// The OpenGL 3-D engine against a recording "opengl32.dll": the loader and
// its fallback to the software engine, and the GL calls each operation makes
// in their order and with their arguments, without a rasteriser.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GlRecorder.h"
#include "RecordingGraphicsManager.h"
#include "platform/base/SystemProfile.h"
#include "platform/base/VirtualModules.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/charts/KTEngine3DOpenGL.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTPointsArray.h"

namespace kt_engine3d_opengl_calls_test {
namespace {

using gltest::CallsStartingWith;
using gltest::IndexOf;
using Log = std::vector<std::string>;

// Tests drive one engine and read the calls back as text. Taking a log also empties it, so a test
// takes once to drop the set-up calls and again to see only those of the operation it checks.
class GlCallsTest : public ::testing::Test {
protected:
    // A skip here ends SetUp at once and keeps the test body from running, but TearDown still
    // runs, so TearDown has to cope with an engine that was never made.
    void SetUp() override
    {
        // The loader remembers the outcome of an earlier load. Without this reset a test could go
        // on with that result instead of loading through the recorder made on the next line.
        CKTEngine3DOpenGL::ResetOpenGLLoader();
        recorder = std::make_unique<gltest::GlRecorder>();
        if (!recorder->Installed()) GTEST_SKIP() << "no off-screen GL library on this machine";
        gm.SetType(CKTGraphicsManager::kGdi);
        gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
        gm.BeginDraw();
        // Drops what the set-up itself logged, so tests can compare the manager's log with an
        // empty one.
        gm.TakeLog();
    }
    // The order matters: the engine goes first, while the recorder it made its context through
    // still exists, and the loader is reset last so that the next test loads afresh.
    void TearDown() override
    {
        engine.reset();
        recorder.reset();
        ResetSystemProfile();
        CKTEngine3DOpenGL::ResetOpenGLLoader();
    }
    // A bitmap-mode engine on the recording module, its set-up calls taken.
    CKTEngine3DOpenGL& Started(BOOL renderToWindow = FALSE)
    {
        // In a loop this assignment destroys the engine of the previous round, so a reference
        // returned earlier is dead from here on. Calls made by that clean-up are logged too, and
        // the Take below discards them with the set-up calls.
        engine = std::make_unique<CKTEngine3DOpenGL>();
        EXPECT_TRUE(engine->Initialize(renderToWindow));
        // Rectangles are given as left, right, top, bottom, so this plot is 200 wide and 100 high,
        // with depths from 0 to 50.
        engine->SetRect(CKTRect(10, 210, 20, 120), 0.0, 50.0);
        recorder->Take();
        return *engine;
    }

    // Declared first and so destroyed last, after the manager, the engine and the recorder.
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    std::unique_ptr<gltest::GlRecorder> recorder;
    std::unique_ptr<CKTEngine3DOpenGL> engine;
    RecordingGraphicsManager gm;
};

// Loading and freeing at once leaves the reference count as it was. The handle serves only to look
// up that count and must not be used to call into the module.
HMODULE OpenGlModule()
{
    HMODULE module = LoadLibraryA("opengl32.dll");
    if (module != nullptr) FreeLibrary(module);
    return module;
}

// A 40 x 40 square at depth z.
struct Square {
    CKTPointsArray array;
    explicit Square(double z)
    {
        for (const CKTPoint& p : {CKTPoint(20, 30, z), CKTPoint(60, 30, z), CKTPoint(60, 70, z), CKTPoint(20, 70, z)})
            array.Add(p);
    }
    // Lets a temporary Square be passed where a points array is expected. The reference points
    // into that temporary, so it is good only until the end of the full expression.
    operator const CKTPointsArray&() const { return array; }
};

// Each case makes the load fail at a different stage: at the module, at the first lookup function,
// or at a single GL function. The caller must get a working software engine each time, never null
// or a half-loaded OpenGL one.
TEST_F(GlCallsTest, AMissingModuleOrEntryPointGivesTheSoftwareEngineAndIsNotTriedAgain)
{
    struct Case {
        const char* name;
        const char* withheld;  // null: the whole module
    } cases[] = {{"module withheld", nullptr},
                 {"no wglGetProcAddress", "wglGetProcAddress"},
                 {"one gl entry point missing", "glPolygonOffset"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the failure of the previous case. Otherwise the later cases would fall back
        // without trying to load, and would pass for the wrong reason.
        CKTEngine3DOpenGL::ResetOpenGLLoader();
        WithholdExport("opengl32.dll", c.withheld == nullptr ? "" : c.withheld);
        std::unique_ptr<CKTEngine3D> first(CKTEngine3D::CreateInstance(CKTEngine3D::kOpenGL, FALSE));
        EXPECT_EQ(first->GetEngineType(), CKTEngine3D::kSoftware);
        // The fallback is ready for use as returned; the caller does not have to initialise it.
        EXPECT_TRUE(first->IsInitialized());
        // Given back again, the module would load: the failed load is remembered.
        ResetSystemProfile();
        std::unique_ptr<CKTEngine3D> second(CKTEngine3D::CreateInstance(CKTEngine3D::kOpenGL, FALSE));
        EXPECT_EQ(second->GetEngineType(), CKTEngine3D::kSoftware);
        // When only an entry point is missing, the module itself loads first. A count of 0 shows
        // that the loader released that reference when it gave up.
        EXPECT_EQ(VirtualModuleLoadCount(OpenGlModule()), 0) << "no reference kept";
    }
    CKTEngine3DOpenGL::ResetOpenGLLoader();
    // With the loader reset and the profile restored the same request succeeds, so the second
    // fallback in each case came from the remembered failure and not from the machine.
    std::unique_ptr<CKTEngine3D> working(CKTEngine3D::CreateInstance(CKTEngine3D::kOpenGL, FALSE));
    EXPECT_EQ(working->GetEngineType(), CKTEngine3D::kOpenGL);
}

// The count is compared with its value beforehand, so references held by others do not matter.
TEST_F(GlCallsTest, TheLibraryIsLoadedOnceAndFreedOnce)
{
    HMODULE module = OpenGlModule();
    const int before = VirtualModuleLoadCount(module);
    std::unique_ptr<CKTEngine3D> a(CKTEngine3D::CreateInstance(CKTEngine3D::kOpenGL, FALSE));
    std::unique_ptr<CKTEngine3D> b(CKTEngine3D::CreateInstance(CKTEngine3D::kOpenGL, FALSE));
    EXPECT_EQ(a->GetEngineType(), CKTEngine3D::kOpenGL);
    EXPECT_EQ(b->GetEngineType(), CKTEngine3D::kOpenGL);
    // Two engines share one reference: the second finds the library already loaded.
    EXPECT_EQ(VirtualModuleLoadCount(module), before + 1);
    a.reset();
    b.reset();
    // The engines are destroyed before the library is freed, since their clean-up needs its
    // functions.
    CKTEngine3DOpenGL::FreeOpenGLLibrary();
    EXPECT_EQ(VirtualModuleLoadCount(module), before);
    // A repeated free must do nothing. If it released again, the count would fall to one below its
    // starting value and take a reference that belongs to someone else.
    CKTEngine3DOpenGL::FreeOpenGLLibrary();
    EXPECT_EQ(VirtualModuleLoadCount(module), before);
}

TEST_F(GlCallsTest, InitialisingSetsTheRenderStateInOrder)
{
    // Started() is not used here because it throws away the very calls this test wants to see.
    engine = std::make_unique<CKTEngine3DOpenGL>();
    ASSERT_TRUE(engine->Initialize(FALSE));
    const Log log = recorder->Take();
    const Log expected = {"glShadeModel(SMOOTH)",
                          "glClearColor(0,0,0,0)",
                          "glClearDepth(1)",
                          "glEnable(DEPTH_TEST)",
                          "glDepthFunc(LEQUAL)",
                          "glEnable(ALPHA_TEST)",
                          "glAlphaFunc(GREATER,0)",
                          "glEnable(BLEND)",
                          "glBlendFunc(SRC_ALPHA,ONE_MINUS_SRC_ALPHA)",
                          "glEnable(LINE_SMOOTH)",
                          "glHint(LINE_SMOOTH_HINT,NICEST)"};
    // An assertion and not an expectation, because the next line steps back 11 entries from the
    // end and would leave a shorter log. It also makes log[1] below valid.
    ASSERT_GE(log.size(), expected.size());
    // Only the tail is compared, which leaves room for other calls between making the context
    // current and setting the state.
    EXPECT_EQ(Log(log.end() - std::ptrdiff_t(expected.size()), log.end()), expected);
    EXPECT_EQ(IndexOf(log, "wglCreateContext"), 0);
    EXPECT_EQ(log[1], "wglMakeCurrent(dc,rc)");
    EXPECT_EQ(engine->GetEngineType(), CKTEngine3D::kOpenGL);
    // The depth buffer settles which face is in front, so callers need not sort faces from back to
    // front.
    EXPECT_FALSE(engine->IsDepthSortRequired());
    EXPECT_FALSE(engine->IsRenderToWindow());
}

TEST_F(GlCallsTest, SetRectMapsThePlotCornersToTheDeviceSquareAndDepthIntoItsSpan)
{
    // The surface size is the plot size cut down to whole pixels, but at least 1. From -5.5 to
    // 94.25 is 99.75 wide and gives 99; a plot of 0.5 by 0.5 would give 0 and is raised to 1.
    struct Case {
        CKTRect rect;
        double minZ, maxZ;
        const char* viewport;
    } cases[] = {{CKTRect(10, 210, 20, 120), 0.0, 50.0, "glViewport(0,0,200,100)"},
                 {CKTRect(-5.5, 94.25, 3, 4), -10.0, 30.0, "glViewport(0,0,99,1)"},
                 {CKTRect(0, 0.5, 0, 0.5), 0.0, 1.0, "glViewport(0,0,1,1)"}};
    for (const Case& c : cases) {
        CKTEngine3DOpenGL& gl = Started();
        gl.SetRect(c.rect, c.minZ, c.maxZ);
        const Log log = recorder->Take();
        EXPECT_EQ(CallsStartingWith(log, "glViewport"), Log{c.viewport});
        EXPECT_EQ(CallsStartingWith(log, "glMatrixMode"), (Log{"glMatrixMode(PROJECTION)", "glMatrixMode(MODELVIEW)"}));
        EXPECT_EQ(CallsStartingWith(log, "glLoadIdentity").size(), 2u);
        const double* s = recorder->LastScale();
        const double* t = recorder->LastTranslated();
        const double* f = recorder->LastTranslatef();
        // x' = f + s (x + t): the corners land on -1 and +1, y turned over.
        const auto mapX = [&](double x) { return f[0] + s[0] * (x + t[0]); };
        // Only the combined mapping is checked, so the engine may split it between the two
        // translations as it likes. For the first case it comes to x' = (x - 110) / 100 and y' =
        // (70 - y) / 50, which takes top 20 to +1 and bottom 120 to -1.
        const auto mapY = [&](double y) { return f[1] + s[1] * (y + t[1]); };
        EXPECT_NEAR(mapX(c.rect.left), -1.0, 1e-9);
        EXPECT_NEAR(mapX(c.rect.right), 1.0, 1e-9);
        EXPECT_NEAR(mapY(c.rect.top), 1.0, 1e-9);
        EXPECT_NEAR(mapY(c.rect.bottom), -1.0, 1e-9);
        // The depth scale is 0.1 / (span + 0.1): for depths 0 to 50 that is 0.1 / 50.1, about
        // 0.002. The added 0.1 keeps the divisor above zero when both depths are equal.
        EXPECT_NEAR(s[2] * 7.0, 0.1 * 7.0 / (c.maxZ - c.minZ + 0.1), 1e-12);
        EXPECT_EQ(gl.GetSurfaceSize(), CSize(std::max(1, int(c.rect.Width())), std::max(1, int(c.rect.Height()))));
    }
}

TEST_F(GlCallsTest, ARectangleThatMapsNothingDrawsNothingAndStillDetaches)
{
    // The empty plot is 0 wide and 35 high, the inverted one -40 by -35, and sides below 1 are
    // raised to 1 for the viewport. The third plot has a proper area, but its span of -0.1 plus
    // 0.1 makes the divisor of the depth scale zero.
    struct Case {
        const char* name;
        CKTRect rect;
        double minZ, maxZ;
        const char* viewport;
    } cases[] = {{"empty", CKTRect(10, 10, 5, 40), 0, 10, "glViewport(0,0,1,35)"},
                 {"inverted", CKTRect(50, 10, 40, 5), 0, 10, "glViewport(0,0,1,1)"},
                 {"a depth span of -0.1", CKTRect(0, 100, 0, 100), 0.1, 0.0, "glViewport(0,0,100,100)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKTEngine3DOpenGL& gl = Started();
        gl.SetRect(c.rect, c.minZ, c.maxZ);
        gl.BeginDraw(&gm);
        gl.FillPolygon(Square(1), CKTBrush(CKTColor(1, 0, 0)));
        gl.DrawLine(CKTPoint(0, 0, 0), CKTPoint(5, 5, 0), CKTBrush(CKTColor(0, 0, 1)));
        gl.EndDraw(c.rect, &gm);
        const Log log = recorder->Take();
        EXPECT_EQ(CallsStartingWith(log, "glViewport"), Log{c.viewport});
        EXPECT_TRUE(CallsStartingWith(log, "glScaled").empty());
        EXPECT_TRUE(CallsStartingWith(log, "glBegin").empty());
        EXPECT_TRUE(CallsStartingWith(log, "glReadPixels").empty());
        EXPECT_EQ(gm.CountOf("DrawImage"), 0);
        // EndDraw lets go of the manager even though there was no image to hand over, so the
        // engine keeps no pointer to it after the paint.
        EXPECT_EQ(gl.GetGraphicsManager(), nullptr);
    }
}

// A fill runs without depth testing when its brush is translucent or m_bDepthTestOff is set,
// unless m_bKeepDepthTest is set, which overrules both.
TEST_F(GlCallsTest, FillsSwitchDepthTestingOffAroundThemselvesOnlyWhenTheyMay)
{
    struct Case {
        const char* name;
        double opacity;
        BOOL depthTestOff, keepDepthTest;
        bool switchedOff;
    } cases[] = {{"opaque", 1.0, FALSE, FALSE, false},        {"translucent", 0.5, FALSE, FALSE, true},
                 {"flag", 1.0, TRUE, FALSE, true},            {"translucent kept", 0.5, FALSE, TRUE, false},
                 {"flag kept", 1.0, TRUE, TRUE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKTEngine3DOpenGL& gl = Started();
        gl.m_bDepthTestOff = c.depthTestOff;
        gl.m_bKeepDepthTest = c.keepDepthTest;
        gl.BeginDraw(&gm);
        recorder->Take();
        gl.FillPolygon(Square(3), CKTBrush(CKTColor(1, 0, 0), c.opacity));
        const Log log = recorder->Take();
        Log expected;
        if (c.switchedOff) expected.push_back("glDisable(DEPTH_TEST)");
        // The offset pushes the fill slightly away from the viewer. An outline at the same depth
        // then passes the LEQUAL test and is not broken up by its own face.
        for (const char* call : {"glPolygonMode(FRONT_AND_BACK,FILL)", "glEnable(POLYGON_OFFSET_FILL)",
                                 "glPolygonOffset(1,1)", "glBegin(POLYGON)"})
            expected.push_back(call);
        expected.push_back("glColor4d(1,0,0," + std::string(c.opacity == 1.0 ? "1" : "0.5") + ")");
        expected.push_back("glNormal3dv(0,0,1)");
        for (const char* call : {"glVertex3d(20,30,3)", "glVertex3d(60,30,3)", "glVertex3d(60,70,3)",
                                 "glVertex3d(20,70,3)", "glEnd"})
            expected.push_back(call);
        // Depth testing has to come back on after the fill, or later opaque faces would be drawn
        // over nearer ones.
        if (c.switchedOff) expected.push_back("glEnable(DEPTH_TEST)");
        expected.push_back("glDisable(POLYGON_OFFSET_FILL)");
        EXPECT_EQ(log, expected);
        gl.EndDraw(gl.GetRect(), nullptr);
    }
}

TEST_F(GlCallsTest, LinesAndOutlinesDrawWithoutPolygonOffset)
{
    CKTEngine3DOpenGL& gl = Started();
    gl.BeginDraw(&gm);
    // This differs from the (0,0,1) expected for fills of the same square, so seeing it in the log
    // proves that lines use the normal set here.
    gl.SetNormal(0, 1, 0);
    recorder->Take();
    const CKTBrush blue(CKTColor(0, 0, 1));
    gl.DrawLine(CKTPoint(1, 2, 3), CKTPoint(4, 5, 6), blue, 2.0);
    EXPECT_EQ(recorder->Take(), (Log{"glLineWidth(2)", "glBegin(LINES)", "glNormal3dv(0,1,0)", "glColor4d(0,0,1,1)",
                                     "glVertex3d(1,2,3)", "glVertex3d(4,5,6)", "glEnd"}));
    gl.DrawPolyline(Square(0), blue, 1.5);
    Log log = recorder->Take();
    // A strip of four points has three segments and stays open; the loop further down adds the
    // fourth by itself, without a repeated vertex.
    EXPECT_EQ(log[1], "glBegin(LINE_STRIP)");
    EXPECT_EQ(log[2], "glColor4d(0,0,1,1)");
    EXPECT_EQ(log[3], "glNormal3dv(0,1,0)");
    EXPECT_EQ(CallsStartingWith(log, "glVertex3d").size(), 4u);
    gl.DrawPolygon(Square(0), blue);
    log = recorder->Take();
    EXPECT_EQ(log[1], "glBegin(LINE_LOOP)") << "a polygon's outline is closed";
    EXPECT_TRUE(CallsStartingWith(log, "glPolygonOffset").empty());
    EXPECT_TRUE(CallsStartingWith(log, "glEnable(POLYGON_OFFSET").empty());
    gl.EndDraw(gl.GetRect(), nullptr);
}

TEST_F(GlCallsTest, ASideFillsAndOutlinesByItsFlagsAndBrushes)
{
    // The default-made brush stands for "nothing to draw with". A part of the side appears only if
    // its flag is set and its brush is not this one.
    const CKTBrush red(CKTColor(1, 0, 0)), green(CKTColor(0, 1, 0)), none;
    struct Case {
        BOOL doFill, doOutline;
        const CKTBrush *fill, *line;
        bool filled, outlined;
    } cases[] = {{TRUE, TRUE, &red, &green, true, true},   {TRUE, TRUE, &none, &green, false, true},
                 {FALSE, TRUE, &red, &green, false, true}, {TRUE, FALSE, &red, &green, true, false},
                 {TRUE, TRUE, &red, &none, true, false},   {FALSE, FALSE, &red, &green, false, false}};
    for (const Case& c : cases) {
        CKTEngine3DOpenGL& gl = Started();
        gl.BeginDraw(&gm);
        recorder->Take();
        gm.TakeLog();
        gl.DrawSide(CKTPoint(0, 0, 1), CKTPoint(9, 0, 1), CKTPoint(9, 9, 1), CKTPoint(0, 9, 1), *c.fill, *c.line, 1.0,
                    c.doFill, c.doOutline);
        const Log log = recorder->Take();
        EXPECT_EQ(IndexOf(log, "glBegin(POLYGON)") >= 0, c.filled);
        EXPECT_EQ(IndexOf(log, "glBegin(LINE_LOOP)") >= 0, c.outlined);
        if (c.outlined) {
            // The mode must be set before glBegin, since GL does not allow it between glBegin and
            // glEnd. Fills set their own mode again, so the line mode left here does not affect
            // them.
            const int mode = IndexOf(log, "glPolygonMode(FRONT_AND_BACK,LINE)");
            EXPECT_GE(mode, 0);
            EXPECT_LT(mode, IndexOf(log, "glBegin(LINE_LOOP)"));
            EXPECT_EQ(IndexOf(log, "glColor4d(0,1,0,1)"), IndexOf(log, "glBegin(LINE_LOOP)") + 1);
        }
        EXPECT_EQ(gm.TakeLog(), Log{}) << "nothing reaches the graphics manager directly";
        gl.EndDraw(gl.GetRect(), nullptr);
    }
}

TEST_F(GlCallsTest, SmallOperationsAnswerAsGlDoes)
{
    CKTEngine3DOpenGL& gl = Started();
    gl.SetClearColor(CKTColor(0.25, 0.5, 1.0, 0.2));
    EXPECT_EQ(recorder->Take(), Log{"glClearColor(0.25,0.5,1,1)"}) << "always cleared opaque";

    // The scripted value is what glIsEnabled answers. EnableAntialiasing returns that earlier
    // state, not the requested one, so a caller can restore it afterwards.
    recorder->Script().lineSmooth = TRUE;
    EXPECT_TRUE(gl.EnableAntialiasing(FALSE));
    EXPECT_EQ(recorder->Take(), (Log{"glIsEnabled(LINE_SMOOTH)", "glDisable(LINE_SMOOTH)"}));
    recorder->Script().lineSmooth = FALSE;
    EXPECT_FALSE(gl.EnableAntialiasing(TRUE));
    EXPECT_EQ(recorder->Take(), (Log{"glIsEnabled(LINE_SMOOTH)", "glEnable(LINE_SMOOTH)"}));

    gl.BeginDraw(&gm);
    recorder->Take();
    CKTPolygonGeometry polygon;
    polygon.SetPoints(Square(2), TRUE);
    gl.FillGeometry(polygon, CKTBrush(CKTColor(1, 0, 0)));
    EXPECT_GE(IndexOf(recorder->Take(), "glBegin(POLYGON)"), 0);
    CKTRectangleGeometry rectangle(CKTRect(0, 10, 0, 10));
    gl.FillGeometry(rectangle, CKTBrush(CKTColor(1, 0, 0)));
    EXPECT_EQ(recorder->Take(), Log{}) << "only polygons are drawn";
    gl.EndDraw(gl.GetRect(), nullptr);
}

TEST_F(GlCallsTest, APaintThatCannotMakeItsContextCurrentShutsDownAndDrawsNothing)
{
    CKTEngine3DOpenGL& gl = Started();
    // Set only after Started() has succeeded, so initialising works and the failure first shows
    // when the paint begins.
    recorder->Script().makeCurrent = FALSE;
    gl.BeginDraw(&gm);
    EXPECT_FALSE(gl.IsInitialized());
    EXPECT_EQ(gl.GetGraphicsManager(), nullptr);
    // Callers do not check whether BeginDraw worked, so the drawing calls and EndDraw after it
    // must do nothing on an engine that has shut down.
    gl.FillPolygon(Square(1), CKTBrush(CKTColor(1, 0, 0)));
    gl.DrawLine(CKTPoint(0, 0, 0), CKTPoint(5, 5, 0), CKTBrush(CKTColor(0, 0, 1)));
    gl.EndDraw(gl.GetRect(), &gm);
    const Log log = recorder->Take();
    EXPECT_TRUE(CallsStartingWith(log, "glBegin").empty());
    EXPECT_TRUE(CallsStartingWith(log, "glReadPixels").empty());
    EXPECT_GE(IndexOf(log, "wglDeleteContext"), 0);
    EXPECT_EQ(gm.TakeLog(), Log{});
}

TEST_F(GlCallsTest, WindowModeReadsBackExactlyItsSurfaceAndNothingIntoABitmapNeverMade)
{
    // In the last case the surface is 1 by 600,000,000 pixels. At four bytes each that is 2.4e9
    // bytes, more than a signed 32-bit size can hold.
    struct Case {
        const char* name;
        CKTRect rect;
        const char* readBack;  // null: no bitmap can be made
    } cases[] = {{"whole pixels", CKTRect(10, 210, 20, 120), "glReadPixels(0,0,200,100,BGRA,UNSIGNED_BYTE,bits)"},
                 {"under a pixel", CKTRect(3, 3.5, 4, 4.5), "glReadPixels(0,0,1,1,BGRA,UNSIGNED_BYTE,bits)"},
                 {"too large for a bitmap", CKTRect(0, 1, 0, 6e8), nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKTEngine3DOpenGL& gl = Started(TRUE);
        ASSERT_TRUE(gl.IsRenderToWindow());
        gl.SetRect(c.rect, 0.0, 10.0);
        gl.BeginDraw(&gm);
        gl.FillPolygon(Square(1), CKTBrush(CKTColor(1, 0, 0)));
        // Both logs are emptied after the drawing, so what follows belongs to EndDraw alone: one
        // read of the surface and one image passed to the manager, or neither.
        gm.TakeLog();
        recorder->Take();
        gl.EndDraw(c.rect, &gm);
        const Log log = recorder->Take();
        const size_t images = CallsStartingWith(gm.TakeLog(), "DrawImage").size();
        if (c.readBack != nullptr) {
            EXPECT_EQ(CallsStartingWith(log, "glReadPixels"), Log{c.readBack});
            EXPECT_EQ(images, 1u);
        } else {
            EXPECT_TRUE(CallsStartingWith(log, "glReadPixels").empty());
            EXPECT_EQ(images, 0u);
        }
        EXPECT_EQ(gl.GetGraphicsManager(), nullptr);
    }
}

}  // namespace
}  // namespace kt_engine3d_opengl_calls_test
