// Whole charts painted onto a test canvas through a real graphics manager,
// and canvases compared with the chart goldens beside these tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"

// One full drawing pass of the chart over its own rectangle.
template <class Manager = CKTGraphicsManagerGDI>
void PaintChartOnCanvas(CKTChartVisualObject& chart, marlevo::testkit::PixelCanvas& canvas)
{
    chart.SetDirty(TRUE);
    CDC dc;
    dc.Attach(canvas.dc());
    {
        Manager manager(&dc, FALSE);
        ASSERT_TRUE(manager.IsDrawing());
        chart.OnDraw(&manager, chart.GetRect(), 1);
        manager.EndDraw();
    }
    dc.Detach();
}

// Compares with golden/<name>.png; on a difference the actual and diff
// images are written under the build folder.
inline bool CanvasMatchesChartGolden(marlevo::testkit::PixelCanvas& canvas, const char* name, int tolerance)
{
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/charts/golden/" + name + ".png";
    return marlevo::testkit::MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, tolerance, name);
}
