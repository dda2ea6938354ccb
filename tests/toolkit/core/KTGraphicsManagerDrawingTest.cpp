/*
 * Checks the base graphics manager and its factory without comparing pixels. The factory cases ask
 * CreateInstance for a back end under different profiles, makers and hooks, then read the
 * resulting type; the fixture undoes the process-wide settings afterwards. The drawing cases call
 * the public methods on a RecordingGraphicsManager and compare the text lines it logged, so exact
 * wording and order matter. Most start from Drawing, which binds a dummy device context, opens a
 * pass and empties the log. TakeLog hands over the lines gathered so far and starts afresh, so one
 * case can check several steps in turn.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../graphics/BackEndScope.h"
#include "RecordingGraphicsManager.h"
#include "platform/base/GraphicsProfile.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"

namespace kt_graphics_manager_drawing_test {

namespace {

using Lines = std::vector<std::string>;
// Red, green and blue come first, on a scale of 0 to 1, so kRed appears in the log as #FF0000 and
// kBlue as #0000FF.
const CKTColor kRed(1, 0, 0, 1);
const CKTColor kBlue(0, 0, 1, 1);

// The factory over the real back ends; Direct2D and GDI+ are withheld
// through the system profile where a case has none. Stand-ins only show
// that a maker replaces its back end.
struct StandIns {
    static inline int made = 0;
    static inline int hookCalls = 0;
    // The caller owns the returned manager. The factory must therefore delete it when it turns the
    // manager down.
    static CKTGraphicsManager* Recording(int type, bool available)
    {
        ++made;
        auto* manager = new RecordingGraphicsManager;
        manager->SetType(type);
        manager->SetAvailable(available);
        return manager;
    }
    // Reports type 2 like its available twin, so a result of 2 would show that the factory had
    // wrongly handed out an unavailable manager.
    static CKTGraphicsManager* UnavailableD2D(const CKTGraphicsManagerParams*) { return Recording(2, false); }
    static CKTGraphicsManager* AvailableD2D(const CKTGraphicsManagerParams*) { return Recording(2, true); }
    static CKTGraphicsManager* UnavailableHook(int, BOOL, const CKTGraphicsManagerParams*)
    {
        ++hookCalls;
        return Recording(0, false);
    }
};

class KTGraphicsFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIns::made = 0;
        StandIns::hookCalls = 0;
    }
    void TearDown() override
    {
        // The type numbers 1 to 3 cover GDI, Direct2D and GDI+. A null maker gives the slot back
        // to the built-in back end.
        for (int type = 1; type <= 3; ++type) CKTGraphicsManager::SetBackEndMaker(type, nullptr);
        CKTGraphicsManager::SetFactoryHook(nullptr);
        CKTGraphicsManager::SetDefaultType(CKTGraphicsManager::kDirect2D);
    }
    // Takes ownership: the manager is deleted on return, so a caller must not touch the pointer
    // afterwards. A null manager gives -1, which the case tables use for "none".
    static int TypeOf(CKTGraphicsManager* manager)
    {
        const std::unique_ptr<CKTGraphicsManager> owned(manager);
        return owned ? owned->GetBackEndType() : -1;
    }
    // Also deletes the manager it is given. Null counts as not real, and any
    // RecordingGraphicsManager is recognised by its dynamic type, whatever type number it reports.
    static bool IsRealBackEnd(CKTGraphicsManager* manager)
    {
        const std::unique_ptr<CKTGraphicsManager> owned(manager);
        return owned != nullptr && dynamic_cast<RecordingGraphicsManager*>(owned.get()) == nullptr;
    }
};

TEST_F(KTGraphicsFactory, FallbackOrderIsDirect2DThenGdiPlusThenGdi)
{
    // Type 0 asks for the default, 1 is GDI, 2 Direct2D and 3 GDI+. The rows with 4 and -1 show
    // that a type outside this range yields nothing, even with fallback allowed.
    struct Case {
        int type;
        BOOL fallback;
        bool direct2D, gdiPlus;
        int result;  // back-end type, -1 for none
    } const cases[] = {
        {0, TRUE, true, true, 2},     // the default is Direct2D
        {2, FALSE, true, true, 2},
        {0, TRUE, false, true, 3},    // no Direct2D: GDI+
        {0, TRUE, false, false, 1},   // neither: GDI, never refused
        {2, FALSE, false, true, -1},  // Direct2D wanted, none, no fallback
        {3, FALSE, true, false, -1},
        {3, TRUE, true, false, 1},    // GDI+ falls back to GDI only
        {1, FALSE, false, false, 1},  // GDI without an availability test
        {4, TRUE, true, true, -1},
        {-1, TRUE, true, true, -1},
    };
    for (const Case& c : cases) {
        // The optionals allow a scope to be built only where the row needs one. They live to the
        // end of the loop body, so the back end is still withheld when CreateInstance runs, and
        // they are gone before the next row.
        std::optional<WithheldDirect2DScope> noDirect2D;
        std::optional<WithheldGdiPlusScope> noGdiPlus;
        if (!c.direct2D) noDirect2D.emplace();
        if (!c.gdiPlus) noGdiPlus.emplace();
        EXPECT_EQ(TypeOf(CKTGraphicsManager::CreateInstance(c.type, c.fallback)), c.result)
            << c.type << " fallback " << c.fallback << " d2d " << c.direct2D << " gdi+ " << c.gdiPlus;
    }
}

// Direct2D made unusable for the rest of a child process by its self-test.
#define EXPECT_IN_CHILD(body) EXPECT_EXIT({ std::exit((body) ? 0 : 1); }, ::testing::ExitedWithCode(0), "")

TEST_F(KTGraphicsFactory, AFailedSelfTestLeavesGdiPlusThenGdi)
{
    // The lambda sits in its own parentheses because the preprocessor would otherwise split the
    // macro argument at commas inside its braces.
    EXPECT_IN_CHILD(([] {
        CKTGraphicsManagerD2D::ReleaseFactories();
        SetProfileDefaultTargetShiftsColours(true);
        SetProfileSoftwareTargetShiftsColours(true);
        // With both the default and the software target shifting colours, Direct2D has nothing
        // left to run on, and without fallback the factory returns null.
        const bool d2dLost = TypeOf(CKTGraphicsManager::CreateInstance(2, FALSE)) == -1;
        ResetSystemProfile();
        const bool gdiPlus = TypeOf(CKTGraphicsManager::CreateInstance(0, TRUE)) == 3;
        // The profile is back to normal here, yet Direct2D stays refused: the failed self-test
        // holds for the whole process. That is why this runs in a child, where it cannot spoil
        // later tests.
        const bool stillLost = TypeOf(CKTGraphicsManager::CreateInstance(2, FALSE)) == -1;
        // Must come after the GDI+ result has been taken, since from here on only GDI remains and
        // the last call expects type 1.
        const WithheldGdiPlusScope noGdiPlus;
        return d2dLost && gdiPlus && stillLost && TypeOf(CKTGraphicsManager::CreateInstance(0, TRUE)) == 1;
    }()));
    EXPECT_IN_CHILD(([] {
        CKTGraphicsManagerD2D::ReleaseFactories();
        // Only the default target fails this time, so Direct2D survives by switching to software
        // rendering and the factory still returns type 2.
        SetProfileDefaultTargetShiftsColours(true);
        return TypeOf(CKTGraphicsManager::CreateInstance(0, TRUE)) == 2 &&
               CKTGraphicsManagerD2D::UseSoftwareRendering == 1;
    }()));
}

TEST_F(KTGraphicsFactory, NoStartUpCallInstallsABackEnd)
{
    // The core library makes all three back ends itself.
    struct Case {
        int type;
        BOOL fallback;
        int result;
    } const cases[] = {{1, FALSE, 1}, {2, FALSE, 2}, {3, FALSE, 3}, {0, FALSE, 2}};
    for (const Case& c : cases) {
        CKTGraphicsManager* made = CKTGraphicsManager::CreateInstance(c.type, c.fallback);
        ASSERT_NE(made, nullptr) << c.type;
        // The type has to be read before the next check, because IsRealBackEnd deletes the
        // manager.
        EXPECT_EQ(made->GetBackEndType(), c.result) << c.type;
        EXPECT_TRUE(IsRealBackEnd(made)) << c.type;
    }
}

TEST_F(KTGraphicsFactory, AMakerReplacesItsBackEnd)
{
    CKTGraphicsManager::SetBackEndMaker(2, &StandIns::AvailableD2D);
    EXPECT_FALSE(IsRealBackEnd(CKTGraphicsManager::CreateInstance(0, TRUE)));
    CKTGraphicsManager::SetBackEndMaker(2, &StandIns::UnavailableD2D);
    // Under ASan a manager that the factory dropped without deleting leaks.
    EXPECT_EQ(TypeOf(CKTGraphicsManager::CreateInstance(0, TRUE)), 3) << "an unavailable stand-in: GDI+";
    EXPECT_EQ(StandIns::made, 2);
}

TEST_F(KTGraphicsFactory, UnavailableHookResultsAreDeletedAndTheFactoryGoesOn)
{
    CKTGraphicsManager::SetFactoryHook(&StandIns::UnavailableHook);
    // The hook is asked first. Its manager is unavailable, so the factory drops it and resolves
    // type 0 as if no hook were set, giving 2.
    EXPECT_EQ(TypeOf(CKTGraphicsManager::CreateInstance(0, TRUE)), 2) << "continues with Direct2D";
    EXPECT_EQ(StandIns::hookCalls, 1);
    EXPECT_EQ(TypeOf(CKTGraphicsManager::CreateInstance(9, TRUE)), -1) << "a type naming no back end";
    CKTGraphicsManager::SetDefaultType(CKTGraphicsManager::kGdiPlus);
    EXPECT_EQ(TypeOf(CKTGraphicsManager::CreateInstance(0, FALSE)), 3) << "the default type is read";
}

// A manager bound and in a drawing pass.
struct Drawing {
    RecordingGraphicsManager manager;
    CDC* dc = reinterpret_cast<CDC*>(&manager);  // only compared with null
    Drawing()
    {
        manager.BindDC(dc);
        manager.BeginDraw();
        // Throws away whatever binding and opening the pass logged, so that a test's expected
        // lines start with its own first call.
        manager.TakeLog();
    }
};

TEST(KTGraphicsManagerDrawing, NothingIsDrawnOutsideAPassOrWithEmptyBrushes)
{
    RecordingGraphicsManager manager;
    CKTBrush red(kRed);
    // CKTRect takes left, right, top, bottom, while the log prints left,top right,bottom:
    // CKTRect(0, 10, 0, 5) shows as [0,0 10,5].
    manager.FillRectangle(CKTRect(0, 10, 0, 10), red);
    EXPECT_FALSE(manager.BeginDraw()) << "nothing bound";
    EXPECT_TRUE(manager.TakeLog().empty());
    // The refused fill must not have created a native brush either; native objects are made only
    // when something is really drawn.
    EXPECT_EQ(red.GetNativeObject(), nullptr);
    Drawing d;
    d.manager.FillRectangle(CKTRect(0, 10, 0, 10), CKTBrush());
    d.manager.DrawLine(0, 0, 5, 5, CKTBrush());
    EXPECT_TRUE(d.manager.TakeLog().empty());
}

TEST(KTGraphicsManagerDrawing, PrimitivesAreLoggedWithTheirResolvedArguments)
{
    Drawing d;
    CKTBrush red(kRed);
    CKTBrush gradient(kRed, kBlue, CKTBrush::kDiagonal, 0.5);
    // Has the same leading arguments as the dashed style in the geometry test, but logs caps001
    // where that one logs caps000: the dot pattern changes the last cap digit.
    const CKTStrokeStyle dots(0, 0, 0, 0, 10.0f, CKTStrokeStyle::kDot, 0.0f);
    d.manager.DrawLine(1, 2, 3, 4, red);
    d.manager.DrawRectangle(CKTRect(0, 10, 0, 5), gradient, 2.0, &dots);
    d.manager.FillEllipse(CKTEllipse{{5, 5}, 3, 2}, red);
    d.manager.DrawArc(CKTEllipse{{0, 0}, 10, 10}, 0, 90, FALSE, red);
    const Lines expected{
        "DrawLine (1,2)-(3,4) solid(#FF0000) o=1 w=1 solid",
        "DrawRectangle [0,0 10,5] gradient3(#FF0000,#0000FF) o=0.5 w=2 dash2 caps001",
        "FillEllipse (5,5) r=3,2 solid(#FF0000) o=1",
        "DrawArc (0,0) r=10,10 0..90 ccw solid(#FF0000) o=1 w=1 solid",
    };
    EXPECT_EQ(d.manager.TakeLog(), expected);
    EXPECT_TRUE(d.manager.IsRegistered(&red)) << "made lazily by the first draw";
    EXPECT_TRUE(d.manager.IsRegistered(&dots));
    // Kept to compare after a second fill. An equal pointer shows that the native brush was
    // reused, not made again.
    const LPVOID native = red.GetNativeObject();
    d.manager.FillRectangle(CKTRect(0, 1, 0, 1), red);
    EXPECT_EQ(red.GetNativeObject(), native) << "then reused";
}

TEST(KTGraphicsManagerDrawing, ManagerOpacityAndShadowResolveTheBrush)
{
    Drawing d;
    CKTBrush red(kRed, 0.8);
    // The manager's opacity multiplies the brush's own: 0.5 * 0.8 gives the 0.4 in the first line.
    d.manager.SetOpacity(0.5);
    d.manager.FillRectangle(CKTRect(0, 10, 0, 10), red);
    // A negative value switches the manager's opacity off, so the last fill is back at the brush's
    // 0.8.
    d.manager.SetOpacity(-1);
    // Shadow mode swaps in the shadow brush and moves the shape. A transparency of 40 percent
    // gives opacity 0.6, not multiplied by the brush's 0.8, and distance 3 at angle 0 shifts the
    // rectangle by 3 to the right.
    d.manager.SetShadow(TRUE, kBlue, 40, 0, 3);
    d.manager.FillRectangle(CKTRect(0, 10, 0, 10), red);
    d.manager.SetShadow(FALSE, kBlue);
    d.manager.FillRectangle(CKTRect(0, 10, 0, 10), red);
    const Lines expected{
        "FillRectangle [0,0 10,10] solid(#FF0000) o=0.4",
        "FillRectangle [3,0 13,10] solid(#0000FF) o=0.6",
        "FillRectangle [0,0 10,10] solid(#FF0000) o=0.8",
    };
    EXPECT_EQ(d.manager.TakeLog(), expected);
}

TEST(KTGraphicsManagerDrawing, ShadowSettings)
{
    RecordingGraphicsManager manager;
    EXPECT_EQ(manager.GetShadowOffset(), CKTPoint(2, 2, 0));
    EXPECT_TRUE(manager.GetShadowBrush().IsEmpty());
    // No shadow brush exists yet, so setting an offset also creates the default one, the grey at
    // opacity 0.3 checked below.
    manager.SetShadowOffset(TRUE, CKTPoint(4, 5, 6));
    EXPECT_EQ(manager.GetShadowOffset(), CKTPoint(4, 5, 6)) << "all three coordinates";
    // The quotient is taken in float and then widened, which gives a slightly different double
    // from 169.0 / 255.0. Keep the suffixes, as the colour is compared with EXPECT_EQ.
    const double grey = 169.0f / 255.0f;
    EXPECT_EQ(manager.GetShadowBrush().GetColor(), CKTColor(grey, grey, grey, 1));
    EXPECT_EQ(manager.GetShadowBrush().GetOpacity(), 0.3);
    manager.SetShadow(TRUE, kRed, 25, 90, 10);
    // The cosine of 90 degrees does not come out as exactly zero in floating point, hence the
    // tolerance.
    EXPECT_NEAR(manager.GetShadowOffset().x, 0.0, 1e-12);
    EXPECT_NEAR(manager.GetShadowOffset().y, -10.0, 1e-12) << "counter-clockwise: 90 degrees is up";
    // The third argument is a transparency in percent: 1 - 25 / 100 = 0.75.
    EXPECT_DOUBLE_EQ(manager.GetShadowBrush().GetOpacity(), 0.75);
    manager.SetShadowOffset(TRUE, CKTPoint(1, 1));
    EXPECT_EQ(manager.GetShadowBrush().GetColor(), kRed) << "a set shadow brush stays";
    // Colour, angle and distance are passed but ignored when the first argument is FALSE, so the
    // offset stays at (1,1) and does not become 50 long.
    manager.SetShadow(FALSE, kBlue, 0, 0, 50);
    EXPECT_FALSE(manager.IsShadowMode());
    EXPECT_EQ(manager.GetShadowOffset(), CKTPoint(1, 1)) << "switching off changes nothing else";
}

TEST(KTGraphicsManagerDrawing, ClearWithNoColourPaintsTheWindowColour)
{
    Drawing d;
    d.manager.Clear(CKTColor());
    d.manager.Clear(CKTColor(0, 0, 0, 1));
    // Read at run time because the window colour depends on the user's system settings; a fixed
    // value would fail under another theme.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    char expected[32];
    std::snprintf(expected, sizeof expected, "Clear #%02X%02X%02X", GetRValue(window), GetGValue(window),
                  GetBValue(window));
    EXPECT_EQ(d.manager.TakeLog(), (Lines{expected, "Clear #000000"}));
}

TEST(KTGraphicsManagerDrawing, ClipShapesGoThroughTemporaryGeometries)
{
    Drawing d;
    // Leaves out the mode, and the log shows that the default is 5. The two calls after it pass
    // modes 1 and 4 explicitly.
    d.manager.SetClipRect(CKTRect(1, 9, 2, 8));
    d.manager.SetClipEllipse(CKTEllipse{{10, 10}, 4, 2}, CKTGraphicsManager::kIntersect);
    d.manager.SetClipRoundedRect(CKTRoundedRect{CKTRect(0, 20, 0, 10), 3, 3}, CKTGraphicsManager::kExclude);
    // Ending the pass releases the clip area itself, with a single ReleaseClipArea for all three
    // shapes and before EndDraw is logged.
    d.manager.EndDraw();
    const Lines expected{
        "SetClipArea CKTRectangleGeometry[1,2 9,8] mode=5",
        "DestroyGeometry",
        "SetClipArea CKTEllipseGeometry[6,8 14,12] mode=1",
        "DestroyGeometry",
        "SetClipArea CKTRoundedRectangleGeometry[0,0 20,10] mode=4",
        "DestroyGeometry",
        "ReleaseClipArea",
        "EndDraw",
    };
    EXPECT_EQ(d.manager.TakeLog(), expected);
    EXPECT_EQ(d.manager.GetResourceCount(), 0u) << "no temporary stays listed";
}

TEST(KTGraphicsManagerDrawing, PolygonFillsAClosedPathAndOutlinesEveryEdge)
{
    Drawing d;
    CKTPointsArray points;
    for (const CKTPoint& p : {CKTPoint(0, 0), CKTPoint(10, 0), CKTPoint(5, 8)}) points.Add(p);
    // Both brushes are temporaries that die at the end of this statement, which accounts for the
    // two DestroyBrush lines after the outline. The path geometry is destroyed earlier, inside
    // DrawPolygon, between the fill and the first edge.
    d.manager.DrawPolygon(points, CKTBrush(kRed), CKTBrush(kBlue));
    const Lines expected{
        "FillGeometry CKTComplexGeometry[0,0 10,8] solid(#FF0000) o=1",
        "DestroyGeometry",
        "DrawLine (0,0)-(10,0) solid(#0000FF) o=1 w=1 solid",
        "DrawLine (10,0)-(5,8) solid(#0000FF) o=1 w=1 solid",
        "DrawLine (5,8)-(0,0) solid(#0000FF) o=1 w=1 solid",
        "DestroyBrush",
        "DestroyBrush",
    };
    EXPECT_EQ(d.manager.TakeLog(), expected);
    points.RemoveAt(2);
    d.manager.DrawPolygon(points, CKTBrush(kRed), CKTBrush(kBlue));
    // Not even DestroyBrush appears, since the call gave up before either temporary brush got a
    // native object.
    EXPECT_TRUE(d.manager.TakeLog().empty()) << "two points make no polygon";
    points.Add(CKTPoint(3, 3));
    d.manager.DrawPolygon(points, CKTBrush(), CKTBrush(kBlue), 2.0, nullptr);
    // The expected 1 is the red fill of the first polygon: the count goes on across TakeLog. If
    // the empty brush had filled anything, it would be 2.
    EXPECT_EQ(d.manager.CountOf("FillGeometry"), 1) << "an empty fill brush fills nothing";
}

TEST(KTGraphicsManagerDrawing, EveryGeometryKindIsDrawnWithItsOutlineBounds)
{
    Drawing d;
    CKTRectangleGeometry rect(CKTRect(1, 5, 2, 6));
    CKTRoundedRectangleGeometry rounded(CKTRoundedRect{CKTRect(0, 20, 0, 10), 4, 4});
    CKTEllipseGeometry ellipse(CKTEllipse{{50, 50}, 10, 5});
    CKTPolygonGeometry polygon;
    CKTPointsArray points;
    for (const CKTPoint& p : {CKTPoint(0, 0), CKTPoint(7, 3), CKTPoint(2, 9)}) points.Add(p);
    polygon.SetPoints(points, FALSE);
    CKTComplexGeometry path(CKTPoint(10, 10), TRUE);
    // The chord from (10,10) to (30,10) is 20 long, twice the radius, so the arc is a half circle
    // around (20,10). Its lowest point is y = 20, giving the bounds [10,10 30,20].
    path.AddArc(CKTPoint(30, 10), CKTSize(10, 10), FALSE, FALSE, 0.0);
    CKTGeometryGroup group;
    // The group's bounds are the union of its members: [1,2 5,6] and [40,45 60,55] make [1,2
    // 60,55]. The members are declared before the group and so are destroyed after it.
    group.AddGeometry(&rect);
    group.AddGeometry(&ellipse);
    const CKTStrokeStyle dashed(0, 0, 0, 0, 10.0f, CKTStrokeStyle::kDash, 0.0f);
    CKTBrush red(kRed);
    for (const CKTGeometry* g : std::initializer_list<const CKTGeometry*>{&rect, &rounded, &ellipse, &polygon, &path, &group})
        d.manager.DrawGeometry(*g, red, 1.5, &dashed);
    d.manager.FillGeometry(path, red);
    const Lines expected{
        "DrawGeometry CKTRectangleGeometry[1,2 5,6] solid(#FF0000) o=1 w=1.5 dash1 caps000",
        "DrawGeometry CKTRoundedRectangleGeometry[0,0 20,10] solid(#FF0000) o=1 w=1.5 dash1 caps000",
        "DrawGeometry CKTEllipseGeometry[40,45 60,55] solid(#FF0000) o=1 w=1.5 dash1 caps000",
        "DrawGeometry CKTPolygonGeometry[0,0 7,9] solid(#FF0000) o=1 w=1.5 dash1 caps000",
        "DrawGeometry CKTComplexGeometry[10,10 30,20] solid(#FF0000) o=1 w=1.5 dash1 caps000",
        "DrawGeometry CKTGeometryGroup[1,2 60,55] solid(#FF0000) o=1 w=1.5 dash1 caps000",
        "FillGeometry CKTComplexGeometry[10,10 30,20] solid(#FF0000) o=1",
    };
    EXPECT_EQ(d.manager.TakeLog(), expected) << "counter-clockwise from west to east passes south: the half circle below its chord";
    // Drawing path a second time, as a fill, adds nothing to the count, and neither do the group's
    // members, which were already drawn on their own.
    EXPECT_EQ(d.manager.GetResourceCount(), 8u) << "six geometries, the brush and the stroke style";
}

TEST(KTGraphicsManagerDrawing, BevelledGeometryFillsTwoGradients)
{
    Drawing d;
    // Carries one colour and no second one. The shades of the bevel are derived from it, as
    // MakeGradientColorPair does below for the expected text.
    CKTBrush bevel(kRed, CKTColor(), CKTBrush::kBevel, 0.5);
    CKTRectangleGeometry outer(CKTRect(0, 20, 0, 20)), inner(CKTRect(3, 17, 3, 17));
    d.manager.FillBeveledGeometry(bevel, outer, inner);
    CKTColor dark, pale;
    MakeGradientColorPair(kRed, dark, pale);
    const Lines log = d.manager.TakeLog();
    // Asks for at least two lines, because the fills come first and others may follow them. It has
    // to be an ASSERT, since the next checks index the log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "FillGeometry CKTRectangleGeometry[0,0 20,20] " +
                          RecordingGraphicsManager::Describe(CKTBrush(dark, pale, CKTBrush::kDiagonal, 0.5)));
    // The outer shape runs diagonally from dark to pale, the inner one from the plain colour to
    // pale, top to bottom. Both keep the bevel brush's opacity of 0.5.
    EXPECT_EQ(log[1], "FillGeometry CKTRectangleGeometry[3,3 17,17] " +
                          RecordingGraphicsManager::Describe(CKTBrush(kRed, pale, CKTBrush::kTopToBottom, 0.5)));
}

TEST(KTGraphicsManagerDrawing, ImagesAndTextAreDrawnWithTheirOwnSizes)
{
    Drawing d;
    CKTImage image(17136, nullptr);
    image.SetRequestedSize(CKTSize(16, 12));
    d.manager.DrawImage(image, CKTPoint(4, 5));
    // A size with a zero side counts as not given, so 32x0 falls back to the requested 16x12.
    d.manager.DrawImage(image, CKTPoint(4, 5), CKTSize(32, 0), 0.5, 1, CKTRect(0, 8, 0, 8));
    // An image without content draws nothing and leaves no line in the log.
    d.manager.DrawImage(CKTImage(), CKTPoint(0, 0));
    CKTTextFormat format("Sans", 10.0f);
    d.manager.DrawText("Hi", CKTRect(0, 50, 0, 20), format, CKTBrush(kRed));
    const Lines expected{
        "DrawImage (4,5) 16x12 o=1 i=0 src=all",
        "DrawImage (4,5) 16x12 o=0.5 i=1 src=[0,0 8,8]",
        "DrawText \"Hi\" [0,0 50,20] Sans 10 solid(#FF0000) o=1",
        "DestroyBrush",
    };
    EXPECT_EQ(d.manager.TakeLog(), expected);
    EXPECT_TRUE(d.manager.IsRegistered(&image));
    EXPECT_TRUE(d.manager.IsRegistered(&format));
}

TEST(KTGraphicsManagerDrawing, TextSizeWrapsAndTurns)
{
    RecordingGraphicsManager manager;
    CKTTextFormat format("Sans", 10.0f);
    // The recording manager measures 5 units per character and 10 per line at this font size, so
    // four characters make 20 by 10.
    EXPECT_EQ(manager.GetTextSize("abcd", format), CKTSize(20, 10));
    format.SetWordWrap(TRUE);
    EXPECT_EQ(manager.GetTextSize("abcd", format, 0.0), CKTSize()) << "wrapping needs a width";
    // A width of 10 holds two characters, so the text breaks into two lines: 10 wide and 20 high.
    EXPECT_EQ(manager.GetTextSize("abcd", format, 10.0), CKTSize(10, 20));
    format.SetWordWrap(FALSE);
    format.SetAngle(90);
    // Turning by 90 degrees swaps the sides of the bounding box, 20x10 to 10x20. The result goes
    // through trigonometry, so it is compared with a tolerance.
    const CKTSize turned = manager.GetTextSize("abcd", format);
    EXPECT_NEAR(turned.cx, 10, 1e-9);
    EXPECT_NEAR(turned.cy, 20, 1e-9);
    // The last argument asks for the size without the rotation, though the format still has its
    // angle of 90.
    EXPECT_EQ(manager.GetTextSize("abcd", format, 0.0, TRUE), CKTSize(20, 10));
}

TEST(KTGraphicsManagerDrawing, TransformsAreNoOpsInTheBase)
{
    RecordingGraphicsManager manager;
    EXPECT_FALSE(manager.IsTransformSupported());
    EXPECT_FALSE(manager.PopTransform()) << "nothing saved";
    manager.PushTransform();
    manager.Rotate(30, CKTPoint());
    manager.Scale(CKTSize(2, 2), CKTPoint(-1, -1));
    manager.Translate(CKTSize(1, 1));
    manager.ResetTransform();
    EXPECT_FALSE(manager.IsBindFailed());
    EXPECT_TRUE(manager.Log().empty());
}

TEST(KTGraphicsManagerDrawing, OffscreenManagersInheritAndRegisterWithTheParent)
{
    RecordingGraphicsManager parent;
    // The following three settings differ from one another in kind, and the checks on the child
    // confirm that each is copied to it.
    parent.SetCaps(0x3F);
    parent.EnableAntialiasing(FALSE);
    parent.SetBitmapGradients(FALSE);
    CKTImage target;
    EXPECT_EQ(parent.CreateOffscreenManager(CKTRect(0, 10, 0, 10), &target), nullptr) << "not bound";
    parent.BindDC(reinterpret_cast<CDC*>(&parent));
    // Left and right are both 0. An empty area is refused even though the parent is bound by now.
    EXPECT_EQ(parent.CreateOffscreenManager(CKTRect(0, 0, 0, 10), &target), nullptr) << "no width";
    std::unique_ptr<CKTGraphicsManager> offscreen(parent.CreateOffscreenManager(CKTRect(0, 10, 0, 10), &target));
    ASSERT_NE(offscreen, nullptr);
    EXPECT_EQ(offscreen->GetCapabilities(), 0x3F);
    EXPECT_FALSE(offscreen->IsAntialiasingEnabled());
    EXPECT_FALSE(offscreen->UsesBitmapGradients());
    EXPECT_EQ(offscreen->GetOffscreenImage(), &target);
    CKTBrush red(kRed);
    // No BeginDraw is needed here: the manager comes back ready to draw. The brush is registered
    // with the parent, so the off-screen manager's own count stays 0.
    offscreen->FillRectangle(CKTRect(0, 5, 0, 5), red);
    EXPECT_TRUE(parent.IsRegistered(&red));
    EXPECT_EQ(offscreen->GetResourceCount(), 0u);
    parent.BindDC(reinterpret_cast<CDC*>(&parent));
    // The nested manager is attached to the root, not to the off-screen manager that created it,
    // so resources keep a single owner at any depth.
    std::unique_ptr<CKTGraphicsManager> nested(offscreen->CreateOffscreenManager(CKTRect(0, 4, 0, 4), nullptr));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetParentManager(), &parent) << "an off-screen child of an off-screen manager";
    // Ending the pass is what turns the surface into the native object of target, so target has to
    // outlive this call.
    offscreen->EndDraw();
    EXPECT_NE(target.GetNativeObject(), nullptr) << "the surface became the image";
}

}  // namespace

}  // namespace kt_graphics_manager_drawing_test
