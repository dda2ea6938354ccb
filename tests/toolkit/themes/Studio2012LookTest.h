// Tests of the 2012 studio look in the modern system colours: a style and
// accent chosen for the looks made next, the class-wide settings given back
// afterwards.
#pragma once

#include <memory>

#include "ThemeTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace themetest {

constexpr COLORREF kStudio2012Accent = RGB(0, 122, 204);
// The paper the studio look's parts are painted on, green: no colour of the look.
constexpr uint32_t kStudioPaper = 0xFF10A010u;
constexpr COLORREF kStudioPaperColor = RGB(16, 160, 16);

class Studio2012LookTest : public ModernColorsTest {
protected:
    using Look = CKTVisualManagerVS2012;
    void TearDown() override
    {
        Look::m_Style = Look::VS2012_Light;
        Look::m_AccentColorType = 0;
        Look::m_clrAccent = kStudio2012Accent;
        ModernColorsTest::TearDown();
    }
    static void Choose(Look::VS2012Style style, COLORREF accent = kStudio2012Accent)
    {
        Look::m_Style = style;
        Look::m_AccentColorType = Look::kKeepAccent;
        Look::m_clrAccent = accent;
    }
    // What `paint` leaves at a point of an 80 x 40 canvas of green paper.
    template <typename Paint>
    static COLORREF Painted(Paint paint, int x = 40, int y = 17)
    {
        marlevo::testkit::PixelCanvas canvas(80, 40, kStudioPaper);
        {
            DcOf dc(canvas.dc());
            paint(dc.get());
        }
        return ColorAt(canvas, x, y);
    }
};

// The same on three monitors of 96, 144 and 192 DPI side by side (x from
// 0, 640 and 1280) in a 96 DPI system, the process aware of each monitor.
class Studio2012DpiTest : public Studio2012LookTest {
protected:
    void SetUp() override
    {
        Studio2012LookTest::SetUp();
        marlevo::display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 460}, 96, true},
                           {RECT{640, 0, 1280, 480}, RECT{640, 0, 1280, 460}, 144, false},
                           {RECT{1280, 0, 1920, 480}, RECT{1280, 0, 1920, 460}, 192, false}};
        marlevo::display::Screen::instance().configure(config);
        ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        KTRebuildGlobalDataForTest();
    }
    void TearDown() override
    {
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
        ResetSystemProfile();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
        KTRebuildGlobalDataForTest();
        Studio2012LookTest::TearDown();
    }
    marlevo::testkit::HeadlessDesktop desktop{1920, 480};
};

// The same with a shown popup window to put controls on, and canvases
// cleared to magenta for the parts to be painted on.
class Studio2012ControlsTest : public Studio2012LookTest {
protected:
    static constexpr uint32_t kBack = 0xFFFF00FFu;
    static constexpr COLORREF kBackColor = RGB(255, 0, 255);
    void SetUp() override
    {
        Studio2012LookTest::SetUp();
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "Dialog", WS_POPUP | WS_VISIBLE,
                                      CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        Studio2012LookTest::TearDown();
    }
    static std::unique_ptr<marlevo::testkit::PixelCanvas> Canvas(int width, int height)
    {
        return std::make_unique<marlevo::testkit::PixelCanvas>(width, -height, kBack);
    }
    CWnd m_parent;
};

// A push button whose states a test sets.
class StatedButton : public CKTButton {
public:
    void Set(BOOL isDefault, BOOL pushed, BOOL highlighted, BOOL checked)
    {
        m_bDefault = isDefault;
        m_bPushed = pushed;
        m_bHighlighted = highlighted;
        m_bChecked = checked;
    }
};

}  // namespace themetest
