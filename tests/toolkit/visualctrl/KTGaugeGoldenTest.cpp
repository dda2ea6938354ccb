// Pictures of gauges in a container control drawn through the GDI back
// end: the default circular gauge in colour styles 0-4 (and at 144 DPI),
// two scales with coloured ranges, a level bar and the eight pointer
// styles, a closed scale, a shape-area gauge and a gauge hosting two
// sub-gauges. Fills are exact; edges and text may differ by 2 levels.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "GaugeGoldenFixture.h"
#include "VisualCtrlFixture.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTKnob.h"
#include "toolkit/gauges/KTStaticFrameImpl.h"

namespace {

using marlevo::testkit::HeadlessDesktop;

// A 220 x 220 container control on a desktop of the DPI holding one dial.
struct GaugeFixture {
    GlobalDataRebuiltAfterDesktop rebuilt;
    HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;
    CKTCircularGaugeImpl* gauge = nullptr;

    explicit GaugeFixture(int dpi = 96) : desktop(320, 240, dpi)
    {
        KTRebuildGlobalDataForTest();
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240);
        ctrl.Create(CRect(0, 0, 220, 220), CWnd::FromHandle(parent), 100);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        gauge = new CKTCircularGaugeImpl;
        gauge->SetRect(CKTRect(10, 210, 10, 210));
        container().Add(gauge);
    }
    ~GaugeFixture()
    {
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
    CKTVisualContainer& container() { return *ctrl.GetVisualContainer(); }
};

CKTBrush GaugeSolid(BYTE r, BYTE g, BYTE b)
{
    return CKTBrush(CKTColor::FromColorRef(RGB(r, g, b)));
}

}  // namespace

TEST(KTGaugeGolden, DefaultDialInEachColourStyle)
{
    for (int style = 0; style <= 4; ++style) {
        GaugeFixture f;
        f.gauge->SetColors(style);
        f.gauge->SetValue(35);
        EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_circular_style" + std::to_string(style) + "_96"));
    }
    GaugeFixture f(144);
    f.gauge->SetValue(35);
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_circular_style0_144"));
}

TEST(KTGaugeGolden, TwoScalesRangesLevelBarAndEveryPointerStyle)
{
    GaugeFixture f;
    CKTCircularGaugeImpl& g = *f.gauge;
    const int inner = g.AddScale();
    g.SetRange(0, 10, inner);
    g.SetStep(1, inner);
    // The inner scale and its level bar lie inside the outer scale's labels.
    g.SetScaleOffsetFromFrame(50, inner);
    g.SetTickMarkSize(6, TRUE, inner);
    g.SetTickMarkSize(3, FALSE, inner);
    g.SetTickMarkStyle(CKTGaugeScaleObject::kTickCircle, TRUE, -1, 0);
    g.SetTickMarkStyle(CKTGaugeScaleObject::kTickTriangle, FALSE, -1, 0);
    g.AddColoredRange(70, 100, GaugeSolid(220, 60, 50), CKTBrush(), 0, 4, 12, 0, GaugeSolid(200, 0, 0));
    g.AddColoredRange(0, 30, GaugeSolid(80, 170, 80), CKTBrush(), 0, 0, 0, 0);
    g.AddLevelBar(GaugeSolid(230, 230, 230), GaugeSolid(120, 120, 120), GaugeSolid(60, 120, 220), inner, 6, 42);
    g.SetLevelBarValue(6);
    g.RemovePointer(0);
    const double values[] = {5, 18, 32, 46, 60, 74, 88, 97};
    for (int style = 0; style <= 7; ++style) {
        CKTCircularGaugePointer pointer(style, style >= 4 ? 1.0 : 0.75, style >= 4 ? 5 : 4);
        const int index = g.AddPointer(pointer, 0);
        g.SetValue(values[style], index);
    }
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_circular_parts_96"));
}

TEST(KTGaugeGolden, ClosedScaleShapeAreaAndSubGauges)
{
    {
        GaugeFixture f;
        f.gauge->SetClosedScale(0, 12, 90);
        f.gauge->SetStep(1);
        f.gauge->SetMajorTickMarkStep(3);
        f.gauge->SetValue(4);
        EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_circular_closed_96"));
    }
    {
        GaugeFixture f;
        f.gauge->SetShapeArea(TRUE);
        f.gauge->SetScaleAngles(150, 30);
        // A label every 20: eleven would crowd a 120-degree fan.
        f.gauge->SetMajorTickMarkStep(4);
        f.gauge->SetValue(60);
        EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_circular_shape_area_96"));
    }
    {
        GaugeFixture f;
        for (int position : {CKTCircularGaugeImpl::kSubLeft, CKTCircularGaugeImpl::kSubRight}) {
            auto* sub = new CKTCircularGaugeImpl;
            sub->SetColors(position == CKTCircularGaugeImpl::kSubLeft ? 2 : 3);
            sub->SetCapSize(4);
            sub->SetFrameSize(2);
            sub->SetTickMarkSize(3, TRUE);
            sub->SetTickMarkSize(1.5, FALSE);
            sub->SetTextLabelFormat("");
            sub->SetValue(position == CKTCircularGaugeImpl::kSubLeft ? 25 : 80);
            ASSERT_TRUE(f.gauge->AddSubGauge(sub, position, CKTSize(44, 44)));
        }
        // Labels every 25 leave the left and right of the dial to the sub-gauges.
        f.gauge->SetMajorTickMarkStep(5);
        f.gauge->SetValue(50);
        EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_circular_sub_gauges_96"));
    }
}

TEST(KTGaugeGolden, Frames)
{
    GaugeFixture f;
    f.container().RemoveAll();
    auto* plain = new CKTStaticFrameImpl;
    plain->SetRect(CKTRect(10, 100, 10, 80));
    plain->SetFillBrush(GaugeSolid(250, 240, 200));
    f.container().Add(plain);
    auto* rounded = new CKTStaticFrameImpl;
    rounded->SetRect(CKTRect(110, 210, 10, 80));
    rounded->SetCornerRadius(12);
    rounded->SetFrameSize(2);
    rounded->SetOutlineBrush(GaugeSolid(40, 90, 160));
    rounded->SetFillBrush(CKTBrush(CKTColor::FromColorRef(RGB(200, 220, 250)), CKTColor(1, 1, 1), 1));
    f.container().Add(rounded);
    auto* dashed = new CKTStaticFrameImpl;
    dashed->SetRect(CKTRect(10, 210, 100, 200));
    CKTStrokeStyle style;
    style.SetDashStyle(1);
    dashed->SetStrokeStyle(style);
    dashed->SetOutlineBrush(GaugeSolid(180, 40, 40));
    f.container().Add(dashed);
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_frames_96"));
}

TEST(KTGaugeGolden, KnobsWithEachMarker)
{
    // The labelled dot knob is large: its labels lie outside its scale and
    // take their width from the face.
    GaugeGoldenFixture f(390, 220);
    struct Knob {
        CKTRect rect;
        int style;
        double width;
        int theme;
        double value;
    } knobs[] = {
        {CKTRect(5, 165, 30, 190), CKTKnobPointer::kDot, 0, 1, 30},
        {CKTRect(175, 275, 5, 105), CKTKnobPointer::kBar, 0, 2, 55},
        {CKTRect(175, 275, 115, 215), CKTKnobPointer::kArrow, 0, 3, 70},
        {CKTRect(285, 385, 60, 160), CKTKnobPointer::kBar, 3, 4, 90},
    };
    for (const Knob& k : knobs) {
        auto* knob = new CKTKnob;
        knob->SetColorTheme(k.theme);
        knob->SetPointer(CKTKnobPointer(k.style, 0.6, k.width));
        knob->SetStep(10);
        knob->SetMajorTickMarkStep(5);
        if (k.style != CKTKnobPointer::kDot) knob->SetTextLabelFormat("");  // room for the face
        knob->SetValue(k.value);
        f.Add(knob, k.rect);
    }
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_knobs_96"));
}
