// What the scroll-bar tests share: a look that draws scroll bars (and may
// support compact bars) and records each part it is asked to draw in a
// colour of its own, and a themed scroll-bar control on a spied parent
// that records the scroll notifications it receives.
#pragma once

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace controls_test {

// The colours the test look paints each part in.
constexpr COLORREF kLookArrow = RGB(0x20, 0x40, 0xC0);
constexpr COLORREF kLookArrowPressed = RGB(0x10, 0x20, 0x60);
constexpr COLORREF kLookThumb = RGB(0x20, 0xA0, 0x40);
constexpr COLORREF kLookThumbPressed = RGB(0x10, 0x50, 0x20);
constexpr COLORREF kLookTrack = RGB(0xE0, 0xD0, 0x90);
constexpr COLORREF kLookTrackAfter = RGB(0xF0, 0xE8, 0xC0);
constexpr COLORREF kLookCompactThumb = RGB(0xA0, 0x20, 0x80);

class ScrollLook : public CKTVisualManager {
public:
    BOOL drawsBars = TRUE;
    BOOL compactBars = FALSE;
    BOOL baseDrawing = FALSE;  // draw the parts as the base look does instead of in the colours above
    std::vector<std::string> calls;

    BOOL IsOwnerDrawnScrollBar() override { return drawsBars; }
    BOOL IsCompactScrollBars() override { return compactBars; }
    void DrawScrollBarButton(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first,
                             BOOL disabled) override;
    void DrawScrollBarThumb(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed,
                            BOOL disabled) override;
    void DrawScrollBarTrack(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal, BOOL upper, BOOL hot, BOOL pressed,
                            BOOL disabled) override;
    void DrawScrollBarCompactThumb(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal, COLORREF color) override;

    int Count(const std::string& prefix) const;
};

// A scroll bar of the given size at (10, 10) in a spied popup parent at
// the stage's DPI, with the minimum thumb of the systems before Windows 8
// (8 scaled pixels); the parent records "command position" for every
// WM_VSCROLL and WM_HSCROLL.
class BarStage {
public:
    BarStage(int dpi, CSize size, DWORD style, int minimum, int maximum, UINT page, int position);
    ~BarStage();
    BarStage(const BarStage&) = delete;
    BarStage& operator=(const BarStage&) = delete;

    CKTScrollBar& Bar() { return *m_bar; }
    HWND Parent() const { return m_parent; }
    Stage& Scene() { return m_stage; }
    // A client point of the bar on the screen.
    CPoint Screen(int x, int y) const;
    std::vector<std::string> TakeScrolls();
    // Commands received since the bar was made, with the virtual time since then.
    std::vector<std::pair<int, DWORD>> commandTimes;
    // What the parent answers when a collapsed bar asks it to erase its background.
    LRESULT eraseCompactAnswer = 1;
    // Messages other than the scroll notifications the parent answers itself.
    marlevo::testkit::MessageSpy::Handler extraHandler;

private:
    Stage m_stage;
    marlevo::testkit::MessageSpy m_spy;
    HWND m_parent = nullptr;
    std::unique_ptr<CKTScrollBar> m_bar;
    std::vector<std::string> m_scrolls;
    DWORD m_start = 0;
};

}  // namespace controls_test
