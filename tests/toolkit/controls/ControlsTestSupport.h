// What the control tests share: a parent window with the dialog face on a
// headless desktop at a DPI, solid bitmaps and icons, and the screen and
// printed pictures of a window.
#pragma once

#include <afx.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

namespace controls_test {

// The folder of the controls' golden pictures.
std::string Golden(const std::string& name);

// A bitmap of one colour (0x00RRGGBB) that the caller owns.
HBITMAP MakeSolidBitmap(int width, int height, uint32_t rgb);
// An opaque icon of one colour that the caller destroys.
HICON MakeSolidIcon(int size, uint32_t rgb);

// A headless desktop at a DPI with a popup parent painted in the button face.
class Stage {
public:
    Stage(int dpi, int width, int height);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    int Scaled(int value) const { return MulDiv(value, m_dpi, 96); }
    CRect ScaledRect(int left, int top, int right, int bottom) const
    {
        return CRect(Scaled(left), Scaled(top), Scaled(right), Scaled(bottom));
    }
    CWnd& Parent() { return m_parent; }
    int Dpi() const { return m_dpi; }

private:
    std::unique_ptr<marlevo::testkit::HeadlessDesktop> m_desktop;
    int m_dpi;
    CWnd m_parent;
};

// Two monitors side by side, the second at 144 DPI, with the process
// following each monitor's DPI, for the time of a test.
class TwoDpiScreens {
public:
    TwoDpiScreens();
    ~TwoDpiScreens();
    TwoDpiScreens(const TwoDpiScreens&) = delete;
    TwoDpiScreens& operator=(const TwoDpiScreens&) = delete;
};

// The base look, or the skinned 2007 look (blue) made from the tests'
// style resources, for the time of a test.
class SkinnedLookScope {
public:
    explicit SkinnedLookScope(bool skinned);
    ~SkinnedLookScope();
    SkinnedLookScope(const SkinnedLookScope&) = delete;
    SkinnedLookScope& operator=(const SkinnedLookScope&) = delete;

private:
    HINSTANCE m_previous;
};

// The window as the screen shows it (its rendered pixels), and as it prints itself.
std::unique_ptr<marlevo::testkit::PixelCanvas> ScreenOf(CWnd& window, bool clientOnly = false);
std::unique_ptr<marlevo::testkit::PixelCanvas> PrintOf(CWnd& window, bool clientOnly = false);

// Pixels whose colour differs between two pictures; -1 when their sizes differ.
int DifferingPixels(const marlevo::testkit::PixelCanvas& a, const marlevo::testkit::PixelCanvas& b);

}  // namespace controls_test
