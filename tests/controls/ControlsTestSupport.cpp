/*
 * Backs control tests with a real parent window and an image check. Messages to the parent pass
 * through WindowProc, which copies the watched ones to a list before the base class handles them,
 * and Take drains that list. CaptureWindow lets painting settle, then prints the window into a
 * canvas that MatchesControlsGolden compares with a stored PNG.
 */
#include "tests/controls/ControlsTestSupport.h"

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"

namespace controlstest {

ControlsParent::ControlsParent(int width, int height, std::set<UINT> watched) : m_watched(std::move(watched))
{
    CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "Controls",
             WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, width, height), nullptr, 0);
}

ControlsParent::~ControlsParent()
{
    // Destroying the window sends messages through WindowProc, so it is done here, while the
    // members that override uses still exist.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

std::vector<SentMessage> ControlsParent::Take()
{
    std::vector<SentMessage> taken;
    // The swap leaves m_sent empty, so the next call returns just what arrived since this one.
    taken.swap(m_sent);
    return taken;
}

LRESULT ControlsParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_watched.count(message) != 0) m_sent.push_back(SentMessage{message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
}

std::unique_ptr<marlevo::testkit::PixelCanvas> CaptureWindow(CWnd& window)
{
    window.UpdateWindow();
    marlevo::testkit::PumpUntilIdle();
    CRect rect;
    window.GetWindowRect(&rect);
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(rect.Width(), -rect.Height());
    PrintWindow(window.GetSafeHwnd(), canvas->dc(), PW_RENDERFULLCONTENT);
    return canvas;
}

::testing::AssertionResult MatchesControlsGolden(const marlevo::testkit::PixelCanvas& canvas, const std::string& name)
{
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/controls/golden/" + name + ".png";
    return marlevo::testkit::CanvasMatchesGolden(canvas, golden, kControlsGoldenTolerance, name);
}

}  // namespace controlstest
