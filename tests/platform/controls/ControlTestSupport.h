// Shared checks of the standard-control tests: a control's printed client
// against its golden PNG and against what the screen shows.
#pragma once

#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

namespace control_test {

inline std::string GoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/controls/golden/" + name + ".png";
}

inline SIZE ClientSize(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

// WM_PRINTCLIENT of the control, compared with tests/platform/controls/golden/<name>.png (exact).
inline ::testing::AssertionResult PrintedMatchesGolden(HWND window, const std::string& name)
{
    const SIZE size = ClientSize(window);
    marlevo::testkit::PixelCanvas printed(size.cx, size.cy);
    SendMessageA(window, WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT);
    const auto surface = marlevo::gdi::BitmapSurface(printed.bitmap());
    if (!surface)
        return ::testing::AssertionFailure() << "no surface";
    return marlevo::testkit::MatchesGolden(*surface, GoldenPath(name), 0, name);
}

// The control painted on screen, its WM_PRINTCLIENT and its PrintWindow (client only) agree pixel for pixel.
inline ::testing::AssertionResult PrintEqualsScreen(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    marlevo::testkit::PumpUntilIdle();
    const SIZE size = ClientSize(window);
    marlevo::testkit::PixelCanvas printed(size.cx, size.cy), printWindow(size.cx, size.cy);
    SendMessageA(window, WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT);
    PrintWindow(window, printWindow.dc(), PW_CLIENTONLY);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const uint32_t screen = marlevo::testkit::PixelOf(marlevo::testkit::HeadlessDesktop::Pixel(origin.x + x, origin.y + y));
            if (printed.rgb(x, y) != screen)
                return ::testing::AssertionFailure() << "WM_PRINTCLIENT differs at " << x << "," << y;
            if (printWindow.rgb(x, y) != screen)
                return ::testing::AssertionFailure() << "PrintWindow differs at " << x << "," << y;
        }
    return ::testing::AssertionSuccess();
}

}  // namespace control_test
