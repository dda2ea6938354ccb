// Shared parts of the standard-control tests: a parent that keeps what its
// controls tell it, and a control's printed client checked against its golden
// PNG and against what the screen shows.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

namespace control_test {

// A spied parent on a headless desktop. It keeps its controls' notification
// codes (destroying the sender on `destroyOn`), answers owner-draw requests
// with a highlight fill and keeps them, and keeps the colour messages of
// edits and statics (answering `answerBrush` when one is set).
struct NotifyingParent {
    explicit NotifyingParent(int dpi = 96) : desktop(320, 240, dpi)
    {
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            return Answer(message, wParam, lParam, result);
        });
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300 * dpi / 96, 220 * dpi / 96);
    }
    ~NotifyingParent() { DestroyWindow(parent); }
    NotifyingParent(const NotifyingParent&) = delete;
    NotifyingParent& operator=(const NotifyingParent&) = delete;

    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    std::vector<int> notes;
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<UINT> colourMessages;
    HBRUSH answerBrush = nullptr;
    int destroyOn = -1;

private:
    bool Answer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        if (message == WM_COMMAND && lParam) {
            notes.push_back(HIWORD(wParam));
            if (destroyOn >= 0 && HIWORD(wParam) == destroyOn)
                DestroyWindow(HWND(lParam));
            result = 0;
            return true;
        }
        if (message == WM_DRAWITEM) {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            drawn.push_back(*item);
            FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_HIGHLIGHT));
            result = TRUE;
            return true;
        }
        if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
            colourMessages.push_back(message);
            result = LRESULT(answerBrush);
            return answerBrush != nullptr;
        }
        return false;
    }
};

// One look of a control: its golden is "<name>_<dpi>".
struct LookCase {
    const char* name;
    DWORD style;
    const char* text;
    int width;
    int height;
    bool disabled;
};

inline std::string LookName(const ::testing::TestParamInfo<std::tuple<LookCase, int>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
}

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

// Both checks of a look: the golden and the screen.
inline void ExpectLooksRight(HWND window, const std::string& golden)
{
    EXPECT_TRUE(PrintedMatchesGolden(window, golden));
    EXPECT_TRUE(PrintEqualsScreen(window));
}

}  // namespace control_test
