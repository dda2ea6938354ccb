// Diagrams in a container control drawn through the GDI back end: the ten
// shape kinds with texts and shadows, straight, curved, elbow and shelf
// connectors with the nine arrow kinds, a table and an image (each at 96
// and 144 DPI), and edit mode with handles, marked ports and a point being dragged
// by the mouse; then a connector end dragged onto a port and a text typed
// into the in-place editor by scripted input. Fills are exact; edges and
// text may differ by 2 levels.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "ControlsTestSupport.h"
#include "VisualCtrlFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramElbowConnector.h"
#include "toolkit/diagrams/KTDiagramImageObject.h"
#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramShelfConnector.h"
#include "toolkit/diagrams/KTDiagramTableShape.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "DiagramCtrlScene.h"

namespace {

using marlevo::testkit::HeadlessDesktop;

// A 320 x 240 diagram control on a desktop of the DPI, white background.
struct DiagramCtrlFixture {
    HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;

    explicit DiagramCtrlFixture(int dpi = 96) : desktop(320, 240, dpi)
    {
        KTRebuildGlobalDataForTest();
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240);
        ctrl.SetContainerClass(RUNTIME_CLASS(CKTDiagramVisualContainer));
        ctrl.Create(CRect(0, 0, 320, 240), CWnd::FromHandle(parent), 100);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        diagram().SetFillBrush(CKTBrush(CKTColor(1, 1, 1)));
    }
    ~DiagramCtrlFixture()
    {
        diagram().RemoveAll();
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
    CKTDiagramVisualContainer& diagram() { return static_cast<CKTDiagramVisualContainer&>(*ctrl.GetVisualContainer()); }
};

// A 320 x 240 diagram control made on a 96 DPI monitor and, once its scene
// is built, carried with its parent to a 144 DPI monitor and grown with it
// to 480 x 360, as a window dragged across monitors is.
struct MovedDiagramFixture {
    HeadlessDesktop desktop{320, 240, 96};
    controls_test::TwoDpiScreens screens;
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;

    MovedDiagramFixture()
    {
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 20, 20, 320, 240);
        ctrl.SetContainerClass(RUNTIME_CLASS(CKTDiagramVisualContainer));
        ctrl.Create(CRect(0, 0, 320, 240), CWnd::FromHandle(parent), 100);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        diagram().SetFillBrush(CKTBrush(CKTColor(1, 1, 1)));
    }
    ~MovedDiagramFixture()
    {
        diagram().RemoveAll();
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
    CKTDiagramVisualContainer& diagram() { return static_cast<CKTDiagramVisualContainer&>(*ctrl.GetVisualContainer()); }
    void MoveTo144()
    {
        ::SetWindowPos(parent, nullptr, 1100, 20, 480, 360, SWP_NOZORDER | SWP_NOACTIVATE);
        ctrl.SendMessage(WM_DPICHANGED_AFTERPARENT);
        ctrl.SetWindowPos(nullptr, 0, 0, 480, 360, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
};

// The scene at 96 DPI, then the same scene carried to 144 DPI.
template <typename Scene>
void ExpectAtBothDpis(Scene scene, const std::string& name)
{
    {
        DiagramCtrlFixture f;
        scene(f.ctrl, f.diagram());
        EXPECT_TRUE(ControlMatchesGolden(f.ctrl, name + "_96"));
    }
    MovedDiagramFixture f;
    scene(f.ctrl, f.diagram());
    f.MoveTo144();
    ASSERT_EQ(f.diagram().GetDPI(), 144);
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, name + "_144"));
}

const char* const kShapeNames[] = {"Rounded", "Ellipse", "Star",  "Capsule", "Diamond",
                                   "Box",     "Lean",    "Trap.", "Cloud",   "Text"};

void AddShapes(CKTDiagramVisualContainer& diagram)
{
    const COLORREF fills[] = {RGB(173, 216, 230), RGB(255, 228, 181), RGB(255, 215, 0),  RGB(152, 251, 152),
                              RGB(221, 160, 221), RGB(176, 196, 222), RGB(250, 128, 114), RGB(240, 230, 140),
                              RGB(224, 255, 255), RGB(255, 255, 255)};
    for (int kind = 0; kind <= CKTDiagramShape::kMaxShapeType; ++kind) {
        auto* shape = new CKTDiagramShape();
        const double left = 8 + (kind % 5) * 62, top = kind < 5 ? 20 : 130;
        shape->SetRect(CKTRect(left, left + 54, top, top + 80));
        shape->SetShapeType(kind);
        shape->SetItemFillBrush(CKTBrush(CKTColor::FromColorRef(fills[kind])));
        shape->SetOutlineBrush(CKTBrush(CKTColor::FromColorRef(RGB(47, 79, 79))));
        shape->SetShadowBrush(CKTBrush(CKTColor(0.4, 0.4, 0.4), 0.5));
        shape->AddTextData(new CKTDiagramTextDataObject(kShapeNames[kind], CKTColor(0, 0, 0)));
        diagram.AddItem(shape);
    }
}

}  // namespace

TEST(KTDiagramGolden, TheTenShapeKindsWithTextsAndShadows)
{
    ExpectAtBothDpis(
        [](CKTVisualContainerCtrl& ctrl, CKTDiagramVisualContainer& diagram) {
            ctrl.GetGraphicsManager()->SetDrawFlags(CKTDiagramShape::kShadowDrawFlag);
            AddShapes(diagram);
        },
        "diagram_shapes");
}

TEST(KTDiagramGolden, ConnectorsWithTheNineArrowKinds)
{
    ExpectAtBothDpis([](CKTVisualContainerCtrl&, CKTDiagramVisualContainer& diagram) { AddConnectorScene(diagram); }, "diagram_connectors");
}

TEST(KTDiagramGolden, TableWithCaptionAndRowsAndAnImage)
{
    ExpectAtBothDpis([](CKTVisualContainerCtrl&, CKTDiagramVisualContainer& diagram) { AddTableAndImage(diagram); }, "diagram_table_image");
}

TEST(KTDiagramGolden, EditModeWithHandlesMarkedPortsAndADraggedPoint)
{
    DiagramCtrlFixture f;
    DragScene scene = AddDragScene(f.diagram());
    f.diagram().SetEditMode(TRUE);
    // The free end pressed and dragged half-way, not yet released.
    for (const DiagramPointerStep& step : kConnectorDrag) {
        if (step.kind == DiagramPointerStep::kRelease) break;
        POINT at{step.x, step.y};
        ::ClientToScreen(f.ctrl.GetSafeHwnd(), &at);
        if (step.kind == DiagramPointerStep::kMove) marlevo::user::InjectMouseMove(at);
        if (step.kind == DiagramPointerStep::kPress) marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpTranslated();
    }
    ASSERT_TRUE(f.diagram().IsTrackingConnector());
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_CROSS)) << "the cross while a point is dragged";
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "diagram_edit_drag_96"));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpTranslated();
    EXPECT_FALSE(scene.dragged->GetAnchorPoints()[1].IsFree());
}

TEST(KTDiagramScript, ConnectorEndOntoAPortAndTypingIntoTheEditorHeadless)
{
    DiagramCtrlFixture f;
    DragScene scene = AddDragScene(f.diagram());
    f.diagram().SetEditMode(TRUE);
    f.diagram().EnableInplaceEdit(TRUE);
    for (const DiagramPointerStep& step : kConnectorDrag) {
        POINT at{step.x, step.y};
        ::ClientToScreen(f.ctrl.GetSafeHwnd(), &at);
        if (step.kind == DiagramPointerStep::kMove) marlevo::user::InjectMouseMove(at);
        if (step.kind != DiagramPointerStep::kMove)
            marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, step.kind == DiagramPointerStep::kPress);
        PumpTranslated();
    }
    ExpectAttached(scene);
    POINT onTarget = kTargetText;
    ::ClientToScreen(f.ctrl.GetSafeHwnd(), &onTarget);
    marlevo::testkit::DoubleClickAt(onTarget);
    PumpTranslated();
    ASSERT_NE(scene.target->GetInplaceEdit(), nullptr);
    marlevo::testkit::TypeText("Goal");
    PumpTranslated();
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "diagram_inplace_edit_96"));
    marlevo::testkit::PressKey(VK_RETURN);
    PumpTranslated();
    ExpectTyped(f.diagram(), scene);
}
