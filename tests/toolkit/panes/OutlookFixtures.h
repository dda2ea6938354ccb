// What the Outlook bar tests share: coloured images and icons, a frame on
// the headless desktop holding a pane, and the golden comparison of this
// folder.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/panes/fixtures/panes.h"
#include "toolkit/panes/KTOutlookBarPane.h"

HINSTANCE MarlevoResources_panestests();

namespace outlooktest {

// A 32-bit bitmap of the size in one colour with a centred square of another.
HBITMAP MakeSquareBitmap(CSize size, COLORREF back, COLORREF square);
// An icon of the size: a square of the colour on a transparent ground (its
// mask), or, with alpha, the square half transparent.
HICON MakeSquareIcon(CSize size, COLORREF square, BOOL alpha);

// A picture one cannot mistake when it is cut, flipped or stretched: a flag
// of the colour on a pole at the left, its edge darker, on a transparent
// ground (the icon) or on the background colour (the bitmap).
HICON MakeFlagIcon(CSize size, COLORREF colour);
HBITMAP MakeFlagBitmap(CSize size, COLORREF back, COLORREF colour);

// The window with its child windows as the screen shows it, redrawn first.
void CaptureWindow(CWnd& window, marlevo::testkit::PixelCanvas& canvas);

// The tests' images as the resource module while it lives.
class PaneResources {
public:
    PaneResources();
    ~PaneResources();
    PaneResources(const PaneResources&) = delete;
    PaneResources& operator=(const PaneResources&) = delete;

private:
    HINSTANCE m_previous;
};

// A frame with a pane at (0, 0, width, height) of its client area.
class PaneHost {
public:
    PaneHost(int width, int height, CKTOutlookBarPane* pane = nullptr);
    ~PaneHost();
    PaneHost(const PaneHost&) = delete;
    PaneHost& operator=(const PaneHost&) = delete;
    // Adds buttons labelled "Button <n>" with one image each of the image size.
    void AddButtons(int count, CSize image = CSize(32, 32));
    void Resize(int width, int height);
    CRect ButtonRect(int index) const;
    void Paint(marlevo::testkit::PixelCanvas& canvas);

    CFrameWnd* frame = nullptr;
    CKTOutlookBarPane* pane = nullptr;
    std::unique_ptr<CKTOutlookBarPane> owned;
};

// Input as the program's message loop takes it (with pre-translation):
// the left button held at the point while the virtual clock runs the time
// in 10 ms steps; a click; a wheel turn.
void HoldLeft(POINT point, DWORD milliseconds);
void ClickLeft(POINT point);
void Wheel(POINT point, int delta);

// The canvas against tests/toolkit/panes/golden/<name>.png within the tolerance per channel.
::testing::AssertionResult MatchesPanesGolden(const marlevo::testkit::PixelCanvas& canvas, const char* name,
                                              int tolerance = 2);

}  // namespace outlooktest
