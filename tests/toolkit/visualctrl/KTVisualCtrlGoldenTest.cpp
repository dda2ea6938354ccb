// Pictures of a container control drawn through the GDI back end, each at
// 96 and 144 DPI: test objects in run mode; edit mode with grid dots,
// selection handles and a rubber band; the scroll bars in styles 0-4 and
// collapsed; a hosted edit in run and in edit mode. Fills are exact; edges and text may differ by 2 levels.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "VisualCtrlFixture.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/visualctrl/KTEditVisualObject.h"

namespace {

using marlevo::testkit::HeadlessDesktop;

// Three painted objects in a 200 x 150 control on a desktop of the DPI, the
// whole scene (control, objects, points) scaled by the DPI over 96.
struct GoldenFixture {
    double scale;
    HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;

    // The parent on a desktop of the DPI (the shared parent's desktop is at 96).
    explicit GoldenFixture(int dpi) : scale(dpi / 96.0), desktop(320 * dpi / 96, 240 * dpi / 96, dpi)
    {
        KTRebuildGlobalDataForTest();
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 320 * dpi / 96, 240 * dpi / 96);
        ctrl.Create(CRect(S(10), S(10), S(210), S(160)), CWnd::FromHandle(parent), 100);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        container().Add(new PaintedObject(Scaled(20, 80, 20, 60), RGB(70, 130, 180)));
        container().Add(new PaintedObject(Scaled(100, 170, 30, 110), RGB(240, 160, 40)));
        container().Add(new PaintedObject(Scaled(40, 90, 90, 130), RGB(120, 200, 90)));
    }
    int S(int v) const { return static_cast<int>(v * scale); }
    CKTRect Scaled(double l, double r, double t, double b) const
    {
        return CKTRect(l * scale, r * scale, t * scale, b * scale);
    }
    CKTPoint Point(double x, double y) const { return CKTPoint(x * scale, y * scale); }
    ~GoldenFixture()
    {
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
    CKTVisualContainer& container() { return *ctrl.GetVisualContainer(); }
    std::string Name(const char* what) const { return std::string(what) + "_" + std::to_string(dpi()); }
    int dpi() const { return static_cast<int>(ctrl.GetDpi()); }
};

class VisualCtrlGolden : public ::testing::TestWithParam<int> {};

TEST_P(VisualCtrlGolden, RunMode)
{
    GoldenFixture f(GetParam());
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, f.Name("run_mode")));
}

TEST_P(VisualCtrlGolden, EditModeWithGridSelectionAndRubberBand)
{
    GoldenFixture f(GetParam());
    f.container().SetEditMode(TRUE);
    f.container().SetEditOptions(CKTVisualContainer::kShowGrid);
    f.container().SetGrid(CKTSize(10 * f.scale, 10 * f.scale), 1);
    // A rubber band from empty space, still being dragged, while the
    // orange object is selected.
    f.container().OnMouseDown(0, f.Point(10, 140));
    f.container().OnMouseMove(f.Point(70, 100));
    f.container().Select(f.container().GetAt(1), FALSE);
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, f.Name("edit_mode")));
    f.container().OnMouseUp(0, f.Point(70, 100));
}

TEST_P(VisualCtrlGolden, ScrollBarStyles)
{
    for (int style = 0; style <= 4; ++style) {
        GoldenFixture f(GetParam());
        f.container().Add(new PaintedObject(f.Scaled(150, 400, 120, 300), RGB(200, 80, 120)));
        f.container().EnableScrollBars(TRUE, nullptr, style);
        f.ctrl.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        EXPECT_TRUE(ControlMatchesGolden(f.ctrl, f.Name(("scroll_bars_style" + std::to_string(style)).c_str())));
    }
}

TEST_P(VisualCtrlGolden, CollapsedScrollBars)
{
    GoldenFixture f(GetParam());
    globalData.bAutoHideScrollBars = TRUE;
    f.container().Add(new PaintedObject(f.Scaled(150, 400, 120, 300), RGB(200, 80, 120)));
    f.container().EnableScrollBars(TRUE);
    f.container().SetScrollBarsAutoHide(TRUE);
    f.ctrl.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, f.Name("scroll_bars_collapsed")));
    globalData.bAutoHideScrollBars = FALSE;
}

// A hosted edit: the live window in run mode, its picture in edit mode.
TEST_P(VisualCtrlGolden, HostedEdit)
{
    GoldenFixture f(GetParam());
    auto* edit = new CKTEditVisualObject;
    f.container().Add(edit);
    edit->SetText("hosted edit");
    edit->SetRect(f.Scaled(10, 150, 8, 38));
    f.ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, f.Name("hosted_edit_run")));
    f.container().SetEditMode(TRUE);
    f.container().Select(edit, FALSE);
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, f.Name("hosted_edit_edit")));
}

INSTANTIATE_TEST_SUITE_P(Dpi, VisualCtrlGolden, ::testing::Values(96, 144));

}  // namespace
