/*
 * Paints a ribbon surface into an off-screen canvas and compares canvases with stored PNG files.
 * Both painters size the canvas to the window's client area and lend its device context to a CDC;
 * the popup's picture goes straight to the comparison, while PaintBar hands the canvas to its
 * caller.
 */
#include "tests/toolkit/ribbon/RibbonGolden.h"

#include <afx.h>

#include "platform/testkit/ImageCompare.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"

namespace ribbon_fixture {

::testing::AssertionResult RibbonCanvasMatchesGolden(marlevo::testkit::PixelCanvas& canvas, const std::string& name)
{
    return marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", kGoldenTolerance,
        name);
}

std::unique_ptr<marlevo::testkit::PixelCanvas> PaintBar(CKTRibbonBar& bar)
{
    CRect client;
    bar.GetClientRect(client);
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(client.Width(), -client.Height());
    CDC dc;
    dc.Attach(canvas->dc());
    bar.DrawContent(&dc);
    // The canvas keeps its device context: without the detach, the CDC's destructor would delete
    // it.
    dc.Detach();
    return canvas;
}

::testing::AssertionResult OpenPopupMatchesGolden(const std::string& name)
{
    // The cast also yields null for an active menu of another kind, so that fails like no menu.
    auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
    if (popup == nullptr) return ::testing::AssertionFailure() << "no ribbon popup is open for " << name;
    CKTRibbonPanelMenuBar& bar = popup->GetPanelMenuBar();
    CRect client;
    bar.GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    CDC dc;
    dc.Attach(canvas.dc());
    bar.DoPaint(&dc);
    dc.Detach();
    return RibbonCanvasMatchesGolden(canvas, name);
}

}  // namespace ribbon_fixture
