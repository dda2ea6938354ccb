// The control window's pictures outside the plain paint: its layered
// repaint read back from the headless screen, WM_PRINTCLIENT while a paint
// runs and outside one, touch gestures reaching the object under them, and
// the DPI of a window on a monitor of another DPI.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "ControlsTestSupport.h"
#include "VisualCtrlFixture.h"
#include "platform/user/Gesture.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visualctrl/KTVisualCtrl.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::GestureStep;
using marlevo::user::InjectGesture;

constexpr COLORREF kSteelBlue = RGB(70, 130, 180);

// One channel of `over` drawn with a constant alpha onto white.
int OverWhite(int channel, int alpha)
{
    return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
}

bool Near(COLORREF actual, COLORREF expected)
{
    const auto close = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    return close(GetRValue(actual), GetRValue(expected)) && close(GetGValue(actual), GetGValue(expected)) &&
           close(GetBValue(actual), GetBValue(expected));
}

// A layered control drawn through the GDI back end, which writes no alpha:
// what the object drew shows at the control's alpha (the override when it is
// not 255), what nothing drew lets the parent's white through.
TEST(KTBaseVisualCtrl, LayeredRepaintShowsWhatWasDrawn)
{
    ParentWindow window;
    PumpUntilIdle();
    const struct {
        BYTE alpha;
        BYTE alphaOverride;
        int shown;
    } rows[] = {{255, 255, 255}, {128, 255, 128}, {128, 64, 64}};
    for (const auto& row : rows) {
        CKTVisualContainerCtrl ctrl;
        ctrl.m_nAlpha = row.alpha;
        ctrl.m_nAlphaOverride = row.alphaOverride;
        ASSERT_TRUE(CreatePopupCtrl(ctrl, window.parent, CRect(40, 40, 240, 190), WS_EX_LAYERED));
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        ctrl.GetVisualContainer()->SetFillBrush(CKTBrush());
        ctrl.GetVisualContainer()->Add(new PaintedObject(CKTRect(20, 80, 20, 60), kSteelBlue));
        ctrl.RedrawLayered();
        PumpUntilIdle();
        const COLORREF expected = RGB(OverWhite(70, row.shown), OverWhite(130, row.shown), OverWhite(180, row.shown));
        const COLORREF drawn = HeadlessDesktop::Pixel(40 + 50, 40 + 40);
        EXPECT_TRUE(Near(drawn, expected)) << std::hex << drawn << " for alpha " << int(row.shown);
        EXPECT_EQ(HeadlessDesktop::Pixel(40 + 150, 40 + 100), RGB(255, 255, 255)) << "nothing drawn there";
        ctrl.DestroyWindow();
    }
}

// An object that sends its host WM_PRINTCLIENT from inside its own drawing.
class NestedPrintObject : public PaintedObject {
public:
    explicit NestedPrintObject(const CKTRect& rect) : PaintedObject(rect, kSteelBlue) {}
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override
    {
        ++draws;
        if (printFromDraw && !printing) {
            printing = true;
            CDC memory;
            memory.CreateCompatibleDC(nullptr);
            const int before = draws;
            GetParentWnd()->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), PRF_CLIENT);
            drawsInsideNestedPrint = draws - before;
            printing = false;
        }
        PaintedObject::OnDraw(gm, clip, flags);
    }
    int draws = 0;
    int drawsInsideNestedPrint = -1;
    bool printFromDraw = false;
    bool printing = false;
};

// Outside a paint WM_PRINTCLIENT with PRF_CLIENT draws the content into the
// given DC, without it nothing; during a paint it gets default processing.
TEST(KTBaseVisualCtrl, PrintClientOutsideAndDuringAPaint)
{
    VisualCtrlFixture f;
    auto* object = new NestedPrintObject(CKTRect(20, 80, 20, 60));
    f.container().RemoveAll();
    f.container().Add(object);
    f.ctrl.UpdateWindow();
    // What one paint draws (the static and the dynamic pass).
    object->draws = 0;
    object->SetDirty(TRUE, FALSE);
    f.ctrl.Invalidate();
    f.ctrl.UpdateWindow();
    const int perPaint = object->draws;
    ASSERT_GT(perPaint, 0);

    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    HBITMAP picture = CKTDrawManager::CreateDibSection32(CSize(200, 150), nullptr);
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), picture);
    object->draws = 0;
    f.ctrl.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), PRF_NONCLIENT);
    EXPECT_EQ(object->draws, 0) << "no client part asked for";
    f.ctrl.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), PRF_CLIENT);
    EXPECT_EQ(object->draws, perPaint) << "drawn as a paint draws";
    EXPECT_EQ(::GetPixel(memory.GetSafeHdc(), 50, 40), kSteelBlue) << "the content is in the DC";
    ::SelectObject(memory.GetSafeHdc(), previous);
    ::DeleteObject(picture);

    object->printFromDraw = true;
    object->SetDirty(TRUE, FALSE);
    f.ctrl.Invalidate();
    f.ctrl.UpdateWindow();
    EXPECT_EQ(object->drawsInsideNestedPrint, 0) << "the paint is not entered again";
    EXPECT_FALSE(CKTBaseVisualCtrl::IsPainting());
}

// An object that notes the gestures it is given.
class GestureObject : public PaintedObject {
public:
    explicit GestureObject(const CKTRect& rect) : PaintedObject(rect, kSteelBlue) {}
    BOOL OnGestureEventZoom(const CKTPoint& centre, double factor) override
    {
        zooms.push_back(centre);
        zoomFactor = factor;
        return TRUE;
    }
    BOOL OnGestureEventPan(const CKTPoint& from, const CKTPoint& to, CKTSize& overPan) override
    {
        pans.push_back(from);
        pans.push_back(to);
        overPan = CKTSize(3.7, -4.2);
        return TRUE;
    }
    BOOL OnGestureEventTwoFingerTap(const CKTPoint& point) override
    {
        taps.push_back(point);
        return TRUE;
    }
    std::vector<CKTPoint> zooms;
    std::vector<CKTPoint> pans;
    std::vector<CKTPoint> taps;
    double zoomFactor = 0.0;
};

// Injected gestures reach the object under them in client pixels; the
// over-pan it reports goes back to the panning feedback as whole pixels; a
// gesture outside the container's rectangle reaches nothing.
TEST(KTBaseVisualCtrl, GesturesReachTheObjectUnderThem)
{
    VisualCtrlFixture f;
    marlevo::user::ResetGestures();
    auto* object = new GestureObject(CKTRect(20, 80, 20, 60));
    auto* outside = new GestureObject(CKTRect(120, 180, 100, 140));
    f.container().RemoveAll();
    f.container().Add(object);
    f.container().Add(outside);
    f.container().SetRect(CKTRect(0, 100, 0, 100), TRUE);
    const auto run = [](const std::vector<GestureStep>& steps) {
        for (const GestureStep& step : steps) InjectGesture(step);
        PumpTranslated();
    };
    const POINT at = f.Screen(50, 40);
    run({{GID_BEGIN, GF_BEGIN, at, 0}, {GID_ZOOM, GF_BEGIN, at, 100}, {GID_ZOOM, 0, at, 150}, {GID_END, GF_END, at, 0}});
    ASSERT_EQ(object->zooms.size(), 1u) << "the first zoom step has nothing to compare with";
    EXPECT_EQ(object->zooms[0], CKTPoint(50, 40));
    EXPECT_DOUBLE_EQ(object->zoomFactor, 1.5);

    const POINT to = f.Screen(60, 55);
    run({{GID_BEGIN, GF_BEGIN, at, 0}, {GID_PAN, GF_BEGIN, at, 0}, {GID_PAN, 0, to, 0}});
    ASSERT_EQ(object->pans.size(), 4u);
    EXPECT_EQ(object->pans[2], CKTPoint(50, 40));
    EXPECT_EQ(object->pans[3], CKTPoint(60, 55));
    const POINT feedback = marlevo::user::PanningOffset(f.parent);
    EXPECT_EQ(feedback.x, 3);
    EXPECT_EQ(feedback.y, -4);
    run({{GID_PAN, GF_END, to, 0}, {GID_END, GF_END, to, 0}});

    const POINT beyond = f.Screen(150, 120);
    run({{GID_BEGIN, GF_BEGIN, beyond, 0}, {GID_TWOFINGERTAP, 0, beyond, 0}, {GID_END, GF_END, beyond, 0}});
    EXPECT_TRUE(outside->taps.empty()) << "outside the container's rectangle";
    run({{GID_BEGIN, GF_BEGIN, at, 0}, {GID_TWOFINGERTAP, 0, at, 0}, {GID_END, GF_END, at, 0}});
    EXPECT_EQ(object->taps, (std::vector<CKTPoint>{CKTPoint(50, 40)}));
    EXPECT_EQ(marlevo::user::OpenGestureHandles(), 0u);
}

// A parent on the 144 DPI monitor of the two; the control's window moves
// with it and is told as its parent would tell it.
struct ParentOnSecondMonitor {
    HeadlessDesktop desktop;
    controls_test::TwoDpiScreens screens;
    marlevo::testkit::MessageSpy spy;
    HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 1100, 20, 320, 240);

    ~ParentOnSecondMonitor() { ::DestroyWindow(parent); }
    void MoveTo(int x, int y, CWnd& ctrl) const
    {
        ::SetWindowPos(parent, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ctrl.SendMessage(WM_DPICHANGED_AFTERPARENT);
    }
};

class DpiCountingCtrl : public CKTVisualContainerCtrl {
public:
    void OnDpiChanged(UINT dpi) override
    {
        seen.push_back(dpi);
        CKTVisualContainerCtrl::OnDpiChanged(dpi);
    }
    std::vector<UINT> seen;
};

// Made on a monitor of 144 DPI the control tells its container once; moved
// to the 96 DPI monitor it follows the parent's notice, once.
TEST(KTBaseVisualCtrl, DpiOtherThanTheSystemsReachesTheContainerOnce)
{
    ParentOnSecondMonitor monitor;
    DpiCountingCtrl ctrl;
    ctrl.Create(CRect(10, 10, 210, 160), CWnd::FromHandle(monitor.parent), 1);
    EXPECT_EQ(ctrl.GetDpi(), 144u);
    EXPECT_EQ(ctrl.seen, (std::vector<UINT>{144}));
    EXPECT_EQ(ctrl.GetVisualContainer()->GetDPI(), 144);

    monitor.MoveTo(20, 20, ctrl);
    ctrl.SendMessage(WM_DPICHANGED_AFTERPARENT);
    EXPECT_EQ(ctrl.GetDpi(), 96u);
    EXPECT_EQ(ctrl.seen, (std::vector<UINT>{144, 96})) << "the second notice changes nothing";
    EXPECT_EQ(ctrl.GetVisualContainer()->GetDPI(), 96);
    ctrl.DestroyWindow();
}

// An object that notes the DPIs it is told of.
class DpiNotingObject : public RecordingObject {
public:
    DpiNotingObject() : RecordingObject(CKTRect(0, 40, 0, 40)) {}
    void OnDpiChanged(UINT dpi) override
    {
        seen.push_back(dpi);
        RecordingObject::OnDpiChanged(dpi);
    }
    std::vector<UINT> seen;
};

// The single-object control moved between the monitors tells its object of
// each new DPI once, and the object keeps it for the next change.
TEST(KTBaseVisualCtrl, TheSingleObjectFollowsTheDpiBackAndForth)
{
    ParentOnSecondMonitor monitor;
    CKTVisualCtrl ctrl;
    ctrl.Create(CRect(10, 10, 110, 110), CWnd::FromHandle(monitor.parent), 1);
    auto* object = new DpiNotingObject;
    ctrl.SetVisualObject(object);
    EXPECT_EQ(object->GetDPI(), 144) << "taken from its window";
    const struct {
        POINT place;
        int dpi;
    } moves[] = {{{20, 20}, 96}, {{1100, 20}, 144}, {{1120, 30}, 144}};
    for (const auto& move : moves) {
        monitor.MoveTo(move.place.x, move.place.y, ctrl);
        EXPECT_EQ(object->GetDPI(), move.dpi) << move.place.x;
    }
    EXPECT_EQ(object->seen, (std::vector<UINT>{144, 96, 144})) << "on joining its window, then once a change";
    ctrl.DestroyWindow();
}

}  // namespace
