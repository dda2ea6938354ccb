// Two gauge scenes with their pointer scripts, run by the X pointer on a
// private X server and headless with injected input: a linear gauge's
// pointer dragged from 50 to 80, and a click on a progress indicator's
// control. Points are in the control's client coordinates.
#pragma once

#include <vector>

#include "VisualCtrlFixture.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTGaugeMessages.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"
#include "toolkit/visualctrl/KTCircularProgressIndicatorCtrl.h"

struct GaugeScriptStep {
    enum Kind { kMove, kPress, kRelease } kind;
    CPoint at;
};

// A horizontal linear gauge filling a 200 x 60 container control at (10, 10)
// of the parent, its pointer at 50.
struct LinearDragScene {
    CKTVisualContainerCtrl ctrl;
    CKTLinearGaugeImpl* gauge = nullptr;

    explicit LinearDragScene(HWND parent)
    {
        ctrl.Create(CRect(10, 10, 210, 70), CWnd::FromHandle(parent), 8);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        gauge = new CKTLinearGaugeImpl;
        gauge->SetRect(CKTRect(0, 200, 0, 60));
        gauge->SetInteractive(TRUE);
        gauge->SetID(5);
        ctrl.GetVisualContainer()->Add(gauge);
        if (gauge->GetPointersCount() == 0) gauge->AddPointer(CKTLinearGaugePointer());
        gauge->SetValue(50);
        ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    ~LinearDragScene()
    {
        if (ctrl.GetSafeHwnd() != nullptr) ctrl.DestroyWindow();
    }
    CPoint At(double value) const
    {
        CKTPoint point;
        gauge->ValueToPoint(value, point, 0, FALSE);
        return CPoint(static_cast<int>(point.x), static_cast<int>(point.y));
    }
    std::vector<GaugeScriptStep> Script() const
    {
        return {{GaugeScriptStep::kMove, At(50)},
                {GaugeScriptStep::kPress, At(50)},
                {GaugeScriptStep::kMove, At(65)},
                {GaugeScriptStep::kMove, At(80)},
                {GaugeScriptStep::kRelease, At(80)}};
    }
};

// A progress indicator's own control, 80 x 80 at (220, 10) of the parent,
// clicked in the middle of its disc.
struct ProgressClickScene {
    CKTCircularProgressIndicatorCtrl ctrl;

    explicit ProgressClickScene(HWND parent)
    {
        ctrl.Create(CRect(220, 10, 300, 90), CWnd::FromHandle(parent), 9);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        ctrl.GetIndicator()->SetRect(CKTRect(0, 80, 0, 80));
        ctrl.GetIndicator()->SetID(11);
        ctrl.GetIndicator()->SetProgressValue(40);
    }
    ~ProgressClickScene()
    {
        if (ctrl.GetSafeHwnd() != nullptr) ctrl.DestroyWindow();
    }
    static std::vector<GaugeScriptStep> Script()
    {
        return {{GaugeScriptStep::kMove, CPoint(40, 40)},
                {GaugeScriptStep::kPress, CPoint(40, 40)},
                {GaugeScriptStep::kRelease, CPoint(40, 40)}};
    }
};
