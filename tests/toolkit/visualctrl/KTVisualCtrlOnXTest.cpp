// The visual control windows on a private X server where a real display
// matters: a layered control's picture (drawn pixels opaque, the rest cut
// out or transparent, its constant alpha or the override as the window's
// opacity), a popup-mode control that a press does not focus and that
// closes when another program takes the focus unless it is asked to stay,
// a drag in edit mode by the X pointer, run again headless as the same
// script, and a diagram connector's end dragged onto a port and a text
// typed into the in-place editor by the X pointer and keyboard (the same
// script headless is in KTDiagramCtrlTest.cpp), a linear gauge dragged and
// a progress indicator clicked (headless in KTGaugeScriptsTest.cpp), and a
// tile dragged into another group of a tile board, run again headless.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "DiagramCtrlScene.h"
#include "GaugeScripts.h"
#include "VisualCtrlFixture.h"
#include "platform/user/Inject.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XTestKit.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/gauges/KTGaugeMessages.h"
#include "toolkit/gauges/KTKnob.h"
#include "toolkit/visual/KTVisualMessages.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/visualctrl/KTWinUITilesCtrl.h"

namespace {

using marlevo::testing::XvfbServer;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

constexpr COLORREF kSteel = RGB(70, 130, 180);

// Runs the application's loop (through the windows' pre-translation) until
// the condition holds, in real time up to 10 s: the X server runs on its own,
// and a loaded machine can keep it waiting.
bool PumpAppUntil(const std::function<bool()>& condition)
{
    for (int round = 0; round < 1000; ++round) {
        PumpTranslated();
        marlevo::x11::FlushX11Display();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    PumpTranslated();
    return condition();
}

Window XWindowOf(HWND window)
{
    Window made = 0;
    PumpAppUntil([&] {
        made = Window(marlevo::x11::X11WindowOf(window));
        return made != 0;
    });
    return made;
}

long ShapeArea(Display* x, Window window)
{
    int count = 0;
    int ordering = 0;
    XRectangle* rects = XShapeGetRectangles(x, window, ShapeBounding, &count, &ordering);
    long area = 0;
    for (int i = 0; i < count; ++i) area += long(rects[i].width) * rects[i].height;
    if (rects != nullptr) XFree(rects);
    return area;
}

// The window's opacity property, 0xFFFFFFFF when it has none (opaque).
unsigned long Opacity(Display* x, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0xFFFFFFFFul;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_WINDOW_OPACITY", False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (count == 1) value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul;
        XFree(data);
    }
    return value;
}

// A private X server with the X display started on it and a parent window.
class VisualCtrlOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_server.problem().empty()) GTEST_SKIP() << m_server.problem();
    }
    void Start(DWORD parentStyle = WS_POPUP | WS_VISIBLE)
    {
        ASSERT_TRUE(marlevo::x11::StartX11Display(m_server.name().c_str()));
        m_started = true;
        KTRebuildGlobalDataForTest();
        m_parent = m_spy.Create("parent", parentStyle, 0, 0, 320, 240);
        ::SetActiveWindow(m_parent);
        PumpAppUntil([] { return true; });
    }
    void TearDown() override
    {
        if (m_parent != nullptr && ::IsWindow(m_parent)) ::DestroyWindow(m_parent);
        PumpTranslated();
        if (m_started) marlevo::x11::StopX11Display();
        if (m_compositorOwner != 0) XDestroyWindow(m_server.display(), m_compositorOwner);
    }
    // Pretends a compositing manager runs: it owns the compositor selection.
    void ClaimCompositor()
    {
        Display* x = m_server.display();
        m_compositorOwner = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(x, XInternAtom(x, "_NET_WM_CM_S0", False), m_compositorOwner, CurrentTime);
        XSync(x, False);
    }
    // A layered control over the parent at (40, 40), 200 x 150, drawing one
    // object at (20, 20)-(80, 60) on no background.
    void MakeLayered(CKTVisualContainerCtrl& ctrl, BYTE alpha, BYTE alphaOverride)
    {
        ctrl.m_nAlpha = alpha;
        ctrl.m_nAlphaOverride = alphaOverride;
        ASSERT_TRUE(CreatePopupCtrl(ctrl, m_parent, CRect(40, 40, 240, 190), WS_EX_LAYERED));
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        ctrl.GetVisualContainer()->SetFillBrush(CKTBrush());
        ctrl.GetVisualContainer()->Add(new PaintedObject(CKTRect(20, 80, 20, 60), kSteel));
        ctrl.RedrawLayered();
    }

    XvfbServer m_server{320, 240};
    HeadlessDesktop m_desktop{320, 240};
    MessageSpy m_spy;
    HWND m_parent = nullptr;
    bool m_started = false;
    Window m_compositorOwner = 0;
};

TEST_F(VisualCtrlOnX, WithoutACompositorTheLayeredPictureIsCutToWhatWasDrawn)
{
    Start();
    CKTVisualContainerCtrl ctrl;
    MakeLayered(ctrl, 255, 255);
    const Window x = XWindowOf(ctrl.GetSafeHwnd());
    ASSERT_NE(x, 0u);
    EXPECT_TRUE(PumpAppUntil([&] { return ShapeArea(m_server.display(), x) == 60L * 40; }))
        << ShapeArea(m_server.display(), x);
    EXPECT_TRUE(PumpAppUntil([&] { return m_server.Pixel(40 + 50, 40 + 40) == kSteel; }));
    EXPECT_EQ(m_server.Pixel(40 + 150, 40 + 100), m_server.Pixel(300, 230)) << "the parent shows there";
    ctrl.DestroyWindow();
}

TEST_F(VisualCtrlOnX, WithACompositorTheAlphaOrItsOverrideIsTheOpacity)
{
    ClaimCompositor();
    Start();
    if (!marlevo::x11::GetX11Status().argbVisual) GTEST_SKIP() << "the server offers no 32-bit visual";
    const struct {
        BYTE alpha;
        BYTE alphaOverride;
        unsigned long opacity;
    } rows[] = {{200, 255, 200ul * 0x01010101ul}, {200, 100, 100ul * 0x01010101ul}};
    for (const auto& row : rows) {
        CKTVisualContainerCtrl ctrl;
        MakeLayered(ctrl, row.alpha, row.alphaOverride);
        const Window x = XWindowOf(ctrl.GetSafeHwnd());
        ASSERT_NE(x, 0u);
        EXPECT_TRUE(PumpAppUntil([&] { return Opacity(m_server.display(), x) == row.opacity; }))
            << std::hex << Opacity(m_server.display(), x);
        XImage* image = XGetImage(m_server.display(), x, 0, 0, 200, 150, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(XGetPixel(image, 50, 40) & 0xFFFFFFFFul, 0xFF4682B4ul) << "drawn: opaque";
        EXPECT_EQ(XGetPixel(image, 150, 100) & 0xFFFFFFFFul, 0ul) << "not drawn: transparent";
        XDestroyImage(image);
        ctrl.DestroyWindow();
    }
}

// Presses that reached a floating control's own handling.
int g_floatingPresses = 0;

class FloatingCtrl : public CKTVisualContainerCtrl {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        g_floatingPresses += message == WM_LBUTTONDOWN ? 1 : 0;
        return CKTVisualContainerCtrl::WindowProc(message, wParam, lParam);
    }
};

// A popup-mode container control owned by the parent.
CKTVisualContainerCtrl* MakeFloating(HWND owner, UINT flags, const CRect& rect)
{
    auto* popup = new FloatingCtrl;
    popup->m_bIsPopup = TRUE;
    popup->m_nPopupFlags = flags;
    CreatePopupCtrl(*popup, owner, rect);
    popup->GetVisualContainer()->Add(new PaintedObject(CKTRect(10, 90, 10, 70), RGB(200, 40, 40)));
    return popup;
}

using marlevo::testing::ClickAtOnX;
using marlevo::testing::IsViewableOnX;
using marlevo::testing::XFocusWindow;

TEST_F(VisualCtrlOnX, APopupTakesNoFocusAndClosesWithTheApplication)
{
    // A managed frame: the X focus can be given to it and taken away.
    Start(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    CKTVisualContainerCtrl* staying = MakeFloating(m_parent, CKTBaseVisualCtrl::kPopupStaysOpen, CRect(20, 20, 120, 100));
    CKTVisualContainerCtrl* closing = MakeFloating(m_parent, 0, CRect(160, 20, 260, 100));
    const HWND stayingWindow = staying->GetSafeHwnd();
    const HWND closingWindow = closing->GetSafeHwnd();
    ASSERT_NE(XWindowOf(closingWindow), 0u);
    ASSERT_NE(XWindowOf(stayingWindow), 0u);
    Display* x = m_server.display();
    const Window xParent = XWindowOf(m_parent);
    ASSERT_NE(xParent, 0u);
    // The focus can only go to a shown window, and the application must have
    // seen it there before another program takes it: a request of its own
    // still under way would take the focus back.
    ASSERT_TRUE(PumpAppUntil([&] { return IsViewableOnX(x, xParent); }));
    XSetInputFocus(x, xParent, RevertToParent, CurrentTime);
    XFlush(x);
    ASSERT_TRUE(PumpAppUntil([&] { return XFocusWindow(x) == xParent; }));
    // The application activates the frame once it has read the focus change;
    // on a loaded machine that takes more than a few rounds.
    ASSERT_TRUE(PumpAppUntil([&] { return ::GetActiveWindow() == m_parent; })) << "the frame is active";
    ASSERT_EQ(XFocusWindow(x), xParent);
    ::SetFocus(m_parent);
    g_floatingPresses = 0;
    ClickAtOnX(x, 200, 60);
    ASSERT_TRUE(PumpAppUntil([] { return g_floatingPresses > 0; })) << "the press reached the popup";
    EXPECT_EQ(::GetFocus(), m_parent) << "a press takes no focus";

    // Another program takes the focus: the application is deactivated.
    Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 280, 200, 30, 30, 0, 0, 0);
    XMapWindow(x, other);
    XSync(x, False);
    ASSERT_TRUE(PumpAppUntil([&] { return IsViewableOnX(x, other); }));
    XSetInputFocus(x, other, RevertToParent, CurrentTime);
    XFlush(x);
    EXPECT_TRUE(PumpAppUntil([&] { return !::IsWindow(closingWindow); })) << "closed, and the control deleted itself";
    EXPECT_TRUE(::IsWindow(stayingWindow)) << "unless it stays open";
    ::DestroyWindow(stayingWindow);  // deletes the control with its window (ASan watches)
    XDestroyWindow(x, other);
    XSync(x, False);
}

// One step of a pointer script in the control's client pixels.
struct PointerStep {
    enum Kind { kMove, kPress, kRelease } kind;
    int x;
    int y;
};

// Grabs the object at (40, 40) in edit mode and drops it outside the
// container's rectangle.
const std::vector<PointerStep> kDragScript = {
    {PointerStep::kMove, 40, 40},
    {PointerStep::kPress, 0, 0},
    {PointerStep::kMove, 90, 80},
    {PointerStep::kMove, 140, 120},
    {PointerStep::kRelease, 0, 0},
};

// The control in edit mode with one object, ready for the drag script.
void PrepareDrag(CKTVisualContainerCtrl& ctrl, HWND parent, PaintedObject*& object)
{
    ctrl.Create(CRect(10, 10, 210, 160), CWnd::FromHandle(parent), 100);
    ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    object = new PaintedObject(CKTRect(20, 80, 20, 60), kSteel);
    ctrl.GetVisualContainer()->Add(object);
    ctrl.GetVisualContainer()->SetRect(CKTRect(0, 100, 0, 100), TRUE);
    ctrl.GetVisualContainer()->SetEditMode(TRUE);
}

void ExpectDropped(const PaintedObject& object, MessageSpy& spy)
{
    EXPECT_EQ(object.GetRect(), CKTRect(120, 180, 100, 140));
    EXPECT_EQ(spy.Count("parent", VIVI_CONTAINER_BEFORE_OBJECT_MOVE), 1);
    EXPECT_EQ(spy.Count("parent", VIVI_CONTAINER_OBJECT_MOVED), 1);
}

TEST_F(VisualCtrlOnX, ADragInEditModeByTheXPointer)
{
    Start();
    CKTVisualContainerCtrl ctrl;
    PaintedObject* object = nullptr;
    PrepareDrag(ctrl, m_parent, object);
    ASSERT_NE(XWindowOf(m_parent), 0u);
    Display* x = m_server.display();
    m_spy.Clear();
    for (const PointerStep& step : kDragScript) {
        POINT at{step.x, step.y};
        ::ClientToScreen(ctrl.GetSafeHwnd(), &at);
        if (step.kind == PointerStep::kMove) XTestFakeMotionEvent(x, -1, at.x, at.y, CurrentTime);
        if (step.kind != PointerStep::kMove) XTestFakeButtonEvent(x, 1, step.kind == PointerStep::kPress, CurrentTime);
        XSync(x, False);
        PumpAppUntil([&] {
            return step.kind != PointerStep::kPress || ctrl.IsCaptured();
        });
    }
    EXPECT_TRUE(PumpAppUntil([&] { return m_spy.Count("parent", VIVI_CONTAINER_OBJECT_MOVED) > 0; }));
    ExpectDropped(*object, m_spy);
    EXPECT_FALSE(ctrl.IsCaptured());
    ctrl.DestroyWindow();
}

TEST(VisualCtrlDragScript, TheSameScriptHeadless)
{
    ParentWindow window;
    CKTVisualContainerCtrl ctrl;
    PaintedObject* object = nullptr;
    PrepareDrag(ctrl, window.parent, object);
    for (const PointerStep& step : kDragScript) {
        POINT at{step.x, step.y};
        ::ClientToScreen(ctrl.GetSafeHwnd(), &at);
        if (step.kind == PointerStep::kMove) marlevo::user::InjectMouseMove(at);
        if (step.kind != PointerStep::kMove)
            marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, step.kind == PointerStep::kPress);
        PumpTranslated();
    }
    ExpectDropped(*object, window.spy);
    EXPECT_FALSE(ctrl.IsCaptured());
    ctrl.DestroyWindow();
}

// A board with group 1 (A, B) and group 2 (C): C is dragged by its middle
// and dropped with its centre left of A's centre, so it joins group 1 first.
const std::vector<PointerStep> kTileDragScript = {
    {PointerStep::kMove, 205, 30},
    {PointerStep::kPress, 0, 0},
    {PointerStep::kMove, 150, 30},
    {PointerStep::kMove, 40, 30},
    {PointerStep::kRelease, 0, 0},
};

std::vector<CKTWinUITile*> PrepareTileDrag(CKTWinUITilesCtrl& ctrl, HWND parent)
{
    ctrl.Create(CRect(0, 0, 300, 220), CWnd::FromHandle(parent), 100);
    ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    CKTWinUITiles& board = *ctrl.GetTiles();
    board.SetSquareSize(CKTSize(60, 50));
    board.SetTilesDragAndDrop(TRUE);
    std::vector<CKTWinUITile*> tiles;
    for (const auto& [name, group] : {std::pair<const char*, int>{"A", 1}, {"B", 1}, {"C", 2}}) {
        tiles.push_back(new CKTWinUITile(name, DAVI_WINUI_TILE_REGULAR));
        board.AddTile(tiles.back(), group);
    }
    ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return tiles;
}

void ExpectTileDropped(CKTWinUITilesCtrl& ctrl, const std::vector<CKTWinUITile*>& tiles)
{
    CKTWinUITiles& board = *ctrl.GetTiles();
    EXPECT_EQ(tiles[2]->GetGroup(), 1);
    EXPECT_EQ(board.GetOrderedTile(0), tiles[2]) << "before A";
    EXPECT_EQ(board.GetOrderedTile(1), tiles[0]);
    EXPECT_FALSE(board.IsDragging());
}

TEST_F(VisualCtrlOnX, ATileDraggedToAnotherGroupByTheXPointer)
{
    Start();
    CKTWinUITilesCtrl ctrl;
    const std::vector<CKTWinUITile*> tiles = PrepareTileDrag(ctrl, m_parent);
    ASSERT_NE(XWindowOf(m_parent), 0u);
    Display* x = m_server.display();
    for (const PointerStep& step : kTileDragScript) {
        POINT at{step.x, step.y};
        ::ClientToScreen(ctrl.GetSafeHwnd(), &at);
        if (step.kind == PointerStep::kMove) XTestFakeMotionEvent(x, -1, at.x, at.y, CurrentTime);
        if (step.kind != PointerStep::kMove) XTestFakeButtonEvent(x, 1, step.kind == PointerStep::kPress, CurrentTime);
        XSync(x, False);
        PumpAppUntil([&] { return step.kind != PointerStep::kPress || ctrl.GetTiles()->IsDragging(); });
    }
    EXPECT_TRUE(PumpAppUntil([&] { return tiles[2]->GetGroup() == 1; }));
    ExpectTileDropped(ctrl, tiles);
    ctrl.DestroyWindow();
}

TEST(VisualCtrlTileDragScript, TheSameScriptHeadless)
{
    ParentWindow window;
    CKTWinUITilesCtrl ctrl;
    const std::vector<CKTWinUITile*> tiles = PrepareTileDrag(ctrl, window.parent);
    for (const PointerStep& step : kTileDragScript) {
        POINT at{step.x, step.y};
        ::ClientToScreen(ctrl.GetSafeHwnd(), &at);
        if (step.kind == PointerStep::kMove) marlevo::user::InjectMouseMove(at);
        if (step.kind != PointerStep::kMove)
            marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, step.kind == PointerStep::kPress);
        PumpTranslated();
    }
    ExpectTileDropped(ctrl, tiles);
    ctrl.DestroyWindow();
}

// A knob in a container control turned by the X pointer: pressed on its
// face straight up, dragged round to 30 degrees below 3 o'clock.
TEST_F(VisualCtrlOnX, AKnobTurnedByTheXPointer)
{
    Start();
    CKTVisualContainerCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(CRect(0, 0, 200, 200), CWnd::FromHandle(m_parent), 7));
    ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    auto* knob = new CKTKnob;
    knob->SetRect(CKTRect(0, 200, 0, 200));
    knob->SetTextLabelFormat("");
    ctrl.GetVisualContainer()->Add(knob);
    ASSERT_TRUE(knob->SetValue(50));
    ASSERT_NE(XWindowOf(m_parent), 0u);
    Display* x = m_server.display();
    m_spy.Clear();
    const double degrees[] = {90, 45, 0, -30};
    for (int i = 0; i < 4; ++i) {
        const double a = degrees[i] * 3.14159265358979323846 / 180.0;
        POINT at{int(100 + 50 * std::cos(a)), int(100 - 50 * std::sin(a))};
        ::ClientToScreen(ctrl.GetSafeHwnd(), &at);
        XTestFakeMotionEvent(x, -1, at.x, at.y, CurrentTime);
        if (i == 0) XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XSync(x, False);
        PumpAppUntil([&] { return knob->IsCaptured(); });
    }
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XSync(x, False);
    EXPECT_TRUE(PumpAppUntil([&] { return m_spy.Count("parent", VIVI_ON_GAUGE_FINISH_TRACK) > 0; }));
    EXPECT_NEAR(knob->GetValue(0), 50 + 120.0 / 270.0 * 100, 1.5);
    EXPECT_EQ(m_spy.Count("parent", VIVI_ON_GAUGE_START_TRACK), 1);
    EXPECT_GE(m_spy.Count("parent", VIVI_ON_GAUGE_TRACK), 2);
    EXPECT_FALSE(knob->IsCaptured());
    ctrl.DestroyWindow();
}


// A gauge script by the X pointer: before each next step, wait until the
// application has seen this one (the state it leads to).
template <class Reached>
void RunOnX(Display* x, HWND window, const std::vector<GaugeScriptStep>& script, Reached reached)
{
    for (std::size_t i = 0; i < script.size(); ++i) {
        const GaugeScriptStep& step = script[i];
        POINT at{step.at.x, step.at.y};
        ::ClientToScreen(window, &at);
        if (step.kind == GaugeScriptStep::kMove) XTestFakeMotionEvent(x, -1, at.x, at.y, CurrentTime);
        if (step.kind != GaugeScriptStep::kMove)
            XTestFakeButtonEvent(x, 1, step.kind == GaugeScriptStep::kPress, CurrentTime);
        XSync(x, False);
        EXPECT_TRUE(PumpAppUntil([&] { return reached(i); })) << "step " << i;
    }
}

// The linear gauge's pointer dragged from 50 to 80 by the X pointer; the
// same script headless is in KTGaugeScriptsTest.cpp.
TEST_F(VisualCtrlOnX, ALinearGaugeDraggedByTheXPointer)
{
    Start();
    LinearDragScene scene(m_parent);
    ASSERT_NE(XWindowOf(m_parent), 0u);
    m_spy.Clear();
    const std::vector<GaugeScriptStep> script = scene.Script();
    RunOnX(m_server.display(), scene.ctrl.GetSafeHwnd(), script, [&](std::size_t i) {
        switch (i) {
        case 1: return scene.gauge->IsCaptured() != FALSE;
        case 2: return m_spy.Count("parent", VIVI_ON_GAUGE_TRACK) >= 1;
        case 3: return scene.gauge->GetValue(0) > 75.0;
        case 4: return m_spy.Count("parent", VIVI_ON_GAUGE_FINISH_TRACK) > 0;
        default: return true;
        }
    });
    EXPECT_NEAR(scene.gauge->GetValue(0), 80.0, 3.0);
    EXPECT_EQ(m_spy.Count("parent", VIVI_ON_GAUGE_START_TRACK), 1);
    EXPECT_EQ(m_spy.Count("parent", VIVI_ON_GAUGE_FINISH_TRACK), 1);
    EXPECT_FALSE(scene.gauge->IsCaptured());
}

// A click on a progress indicator's control by the X pointer, posted to
// the parent; the same script headless is in KTGaugeScriptsTest.cpp.
TEST_F(VisualCtrlOnX, AProgressIndicatorClickedByTheXPointer)
{
    Start();
    ProgressClickScene scene(m_parent);
    ASSERT_NE(XWindowOf(m_parent), 0u);
    m_spy.Clear();
    RunOnX(m_server.display(), scene.ctrl.GetSafeHwnd(), ProgressClickScene::Script(), [&](std::size_t i) {
        if (i == 1) return scene.ctrl.GetIndicator()->IsPressed() != FALSE;
        if (i == 2) return m_spy.Count("parent", VIVI_ON_GAUGE_CLICK) > 0;
        return true;
    });
    EXPECT_EQ(m_spy.Count("parent", VIVI_ON_GAUGE_CLICK), 1);
    EXPECT_FALSE(scene.ctrl.GetIndicator()->IsPressed());
}

// The diagram script on the X server: the connector's free end dragged onto
// the target's row port, then a double click on that row and "Goal" typed
// into the editor, committed with Enter. Each step waits for the state the
// next one needs.
TEST_F(VisualCtrlOnX, ADiagramConnectorDraggedOntoAPortAndTypedIntoByX)
{
    Start();
    CKTVisualContainerCtrl ctrl;
    ctrl.SetContainerClass(RUNTIME_CLASS(CKTDiagramVisualContainer));
    ASSERT_TRUE(ctrl.Create(CRect(0, 0, 320, 240), CWnd::FromHandle(m_parent), 100));
    ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    auto& diagram = static_cast<CKTDiagramVisualContainer&>(*ctrl.GetVisualContainer());
    const DragScene scene = AddDragScene(diagram);
    diagram.SetEditMode(TRUE);
    diagram.EnableInplaceEdit(TRUE);
    ASSERT_NE(XWindowOf(m_parent), 0u);
    Display* x = m_server.display();
    const auto cursorAt = [](POINT at) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        return cursor.x == at.x && cursor.y == at.y;
    };
    for (const DiagramPointerStep& step : kConnectorDrag) {
        POINT at{step.x, step.y};
        ::ClientToScreen(ctrl.GetSafeHwnd(), &at);
        if (step.kind == DiagramPointerStep::kMove) {
            XTestFakeMotionEvent(x, -1, at.x, at.y, CurrentTime);
            XSync(x, False);
            ASSERT_TRUE(PumpAppUntil([&] { return cursorAt(at); })) << "move to " << step.x << "," << step.y;
            continue;
        }
        const bool press = step.kind == DiagramPointerStep::kPress;
        XTestFakeButtonEvent(x, 1, press ? True : False, CurrentTime);
        XSync(x, False);
        ASSERT_TRUE(PumpAppUntil([&] { return diagram.IsTrackingConnector() == (press ? TRUE : FALSE); }));
    }
    ExpectAttached(scene);

    POINT row = kTargetText;
    ::ClientToScreen(ctrl.GetSafeHwnd(), &row);
    XTestFakeMotionEvent(x, -1, row.x, row.y, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(PumpAppUntil([&] { return cursorAt(row); }));
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
    }
    XSync(x, False);
    ASSERT_TRUE(PumpAppUntil([&] {
        const CWnd* editor = scene.target->GetInplaceEdit();
        return editor != nullptr && ::GetFocus() == editor->GetSafeHwnd();
    })) << "the editor opens and takes the focus";
    const auto key = [&](KeySym symbol, bool down) {
        XTestFakeKeyEvent(x, XKeysymToKeycode(x, symbol), down ? True : False, CurrentTime);
    };
    key(XK_Shift_L, true);
    key(XK_g, true);
    key(XK_g, false);
    key(XK_Shift_L, false);
    for (KeySym symbol : {XK_o, XK_a, XK_l}) {
        key(symbol, true);
        key(symbol, false);
    }
    XSync(x, False);
    ASSERT_TRUE(PumpAppUntil([&] {
        CString typed;
        if (scene.target->GetInplaceEdit() != nullptr) scene.target->GetInplaceEdit()->GetWindowText(typed);
        return typed == "Goal";
    })) << "the typed text reaches the editor";
    key(XK_Return, true);
    key(XK_Return, false);
    XSync(x, False);
    ASSERT_TRUE(PumpAppUntil([&] { return scene.target->GetInplaceEdit() == nullptr; }));
    ExpectTyped(diagram, scene);
    diagram.RemoveAll();
    ctrl.DestroyWindow();
}

}  // namespace
