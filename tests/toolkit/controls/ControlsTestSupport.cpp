/*
 * Sets up the surroundings of a control test and takes pictures of its windows. Stage,
 * TwoDpiScreens and SkinnedLookScope each change process-wide state in the constructor (desktop,
 * monitors, toolkit global data, visual manager) and put back a default in the destructor, so they
 * have to be scoped around the windows that depend on them. ScreenOf and PrintOf share one capture
 * routine, and DifferingPixels compares two of its results.
 */
#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/AppSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2007.h"

HINSTANCE MarlevoResources_look2007calc();

namespace controls_test {

using marlevo::testkit::PixelCanvas;

std::string Golden(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/controls/golden/" + name + ".png";
}

HBITMAP MakeSolidBitmap(int width, int height, uint32_t rgb)
{
    PixelCanvas image(width, -height, 0xFF000000u | rgb);
    HBITMAP bitmap = ::CreateBitmap(width, height, 1, 32, nullptr);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::BitBlt(dc, 0, 0, width, height, image.dc(), 0, 0, SRCCOPY);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

HICON MakeSolidIcon(int size, uint32_t rgb)
{
    HBITMAP color = MakeSolidBitmap(size, size, rgb);
    // Rows of a one-bit bitmap are padded to 16 bits: size 20 needs 2 words, so 4 bytes a row and
    // 80 in all. Zero mask bits make every pixel of the icon opaque.
    const std::string rows(size_t(((size + 15) / 16) * 2 * size), '\0');
    HBITMAP mask = ::CreateBitmap(size, size, 1, 1, rows.data());
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(color);
    // CreateIconIndirect copies both bitmaps, so they are deleted above and only the icon passes
    // to the caller.
    return icon;
}

Stage::Stage(int dpi, int width, int height)
    : m_desktop(std::make_unique<marlevo::testkit::HeadlessDesktop>(800, 600, dpi)), m_dpi(dpi)
{
    // Rebuilt once the desktop with its DPI exists and before the parent is made. At 144 DPI a
    // width of 400 then becomes 600.
    KTRebuildGlobalDataForTest();
    const CRect rect(0, 0, Scaled(width), Scaled(height));
    EXPECT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                  WS_POPUP | WS_VISIBLE, rect, nullptr, 0));
}

Stage::~Stage()
{
    // The window goes while its desktop still exists; the global data is rebuilt last, when the
    // stage's DPI is gone.
    m_parent.DestroyWindow();
    marlevo::user::ResetInputState();
    m_desktop.reset();
    KTRebuildGlobalDataForTest();
}

SkinnedLookScope::SkinnedLookScope(bool skinned) : m_previous(AfxGetResourceHandle())
{
    if (!skinned) {
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
        return;
    }
    // The style resources are looked up through the resource handle, so it points to their module
    // only until the manager is made, and leftovers of an earlier style are freed first.
    AfxSetResourceHandle(MarlevoResources_look2007calc());
    CKTVisualManager2007::FreeStyleResources();
    CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleBlue);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
    // Made now, while its styles' module is the resource module.
    EXPECT_NE(dynamic_cast<CKTVisualManager2007*>(CKTVisualManager::Current()), nullptr);
    AfxSetResourceHandle(m_previous);
}

SkinnedLookScope::~SkinnedLookScope()
{
    // The base class becomes the default before the current manager is destroyed, so a manager
    // made afterwards is not the skinned one.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    CKTVisualManager::DestroyCurrent(FALSE);
    CKTVisualManager2007::FreeStyleResources();
    AfxSetResourceHandle(m_previous);
}

TwoDpiScreens::TwoDpiScreens()
{
    marlevo::display::ScreenConfig config;
    config.monitors.clear();
    config.monitors.push_back({RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 740}, 96, true});
    // Starts at x = 1024, where the first monitor ends, so a window moved across that edge changes
    // from 96 to 144 DPI.
    config.monitors.push_back({RECT{1024, 0, 2048, 768}, RECT{1024, 0, 2048, 740}, 144, false});
    marlevo::display::Screen::instance().configure(config);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    KTRebuildGlobalDataForTest();
}

TwoDpiScreens::~TwoDpiScreens()
{
    ResetSystemProfile();
    marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
    KTRebuildGlobalDataForTest();
}

namespace {

std::unique_ptr<PixelCanvas> Picture(CWnd& window, bool clientOnly, UINT flags)
{
    // Pending messages, paints among them, are handled before the size is read and the picture
    // taken.
    marlevo::testkit::PumpAppUntilIdle();
    CRect rect;
    if (clientOnly) window.GetClientRect(rect);
    else window.GetWindowRect(rect);
    auto canvas = std::make_unique<PixelCanvas>(rect.Width(), -rect.Height());
    ::PrintWindow(window.GetSafeHwnd(), canvas->dc(), flags | (clientOnly ? PW_CLIENTONLY : 0));
    return canvas;
}

}  // namespace

std::unique_ptr<PixelCanvas> ScreenOf(CWnd& window, bool clientOnly)
{
    return Picture(window, clientOnly, PW_RENDERFULLCONTENT);
}

std::unique_ptr<PixelCanvas> PrintOf(CWnd& window, bool clientOnly)
{
    return Picture(window, clientOnly, 0);
}

int DifferingPixels(const PixelCanvas& a, const PixelCanvas& b)
{
    // Heights are compared with their sign, so 200 against -200 counts as different sizes.
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int count = 0;
    const int rows = a.height() < 0 ? -a.height() : a.height();
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < a.width(); ++x) count += a.rgb(x, y) != b.rgb(x, y) ? 1 : 0;
    }
    return count;
}

}  // namespace controls_test
