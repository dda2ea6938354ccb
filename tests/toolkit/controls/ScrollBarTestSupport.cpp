/*
 * Records both ends of a scroll bar's work: which parts it asks the look to draw, and which scroll
 * commands it sends to its parent. The look notes each call with its states and then fills the
 * part with a flat colour or lets the base look draw it. The stage builds the parent, its message
 * handler and the bar, in that order, and starts its records empty once the bar has settled. Tests
 * then drive the bar through screen points and take the recorded commands.
 */
#include "ScrollBarTestSupport.h"

#include <gtest/gtest.h>

#include "platform/testkit/AppSpy.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTGlobalData.h"

namespace controls_test {

void ScrollLook::DrawScrollBarButton(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first,
                                     BOOL disabled)
{
    // The states follow in a fixed order, so a pressed first arrow under the pointer is "arrow
    // first hot pressed".
    calls.push_back(std::string("arrow ") + (first ? "first" : "second") + (hot ? " hot" : "") +
                    (pressed ? " pressed" : "") + (disabled ? " disabled" : ""));
    if (baseDrawing) CKTVisualManager::DrawScrollBarButton(dc, bar, rect, horizontal, hot, pressed, first, disabled);
    else dc->FillSolidRect(rect, pressed ? kLookArrowPressed : kLookArrow);
}

void ScrollLook::DrawScrollBarThumb(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed,
                                    BOOL disabled)
{
    calls.push_back(std::string("thumb") + (hot ? " hot" : "") + (pressed ? " pressed" : "") +
                    (disabled ? " disabled" : ""));
    if (baseDrawing) CKTVisualManager::DrawScrollBarThumb(dc, bar, rect, horizontal, hot, pressed, disabled);
    else dc->FillSolidRect(rect, pressed ? kLookThumbPressed : kLookThumb);
}

void ScrollLook::DrawScrollBarTrack(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal, BOOL upper, BOOL hot,
                                    BOOL pressed, BOOL disabled)
{
    calls.push_back(std::string("track ") + (upper ? "after" : "before") + (hot ? " hot" : "") +
                    (pressed ? " pressed" : "") + (disabled ? " disabled" : ""));
    if (baseDrawing) CKTVisualManager::DrawScrollBarTrack(dc, bar, rect, horizontal, upper, hot, pressed, disabled);
    else dc->FillSolidRect(rect, upper ? kLookTrackAfter : kLookTrack);
}

void ScrollLook::DrawScrollBarCompactThumb(CDC* dc, CWnd*, CRect rect, BOOL, COLORREF color)
{
    calls.push_back("compact thumb");
    // COLORREF(-1) stands for no colour given, and the test colour is used; a real colour is
    // painted as it is.
    dc->FillSolidRect(rect, color == COLORREF(-1) ? kLookCompactThumb : color);
}

int ScrollLook::Count(const std::string& prefix) const
{
    int count = 0;
    // Only a match at the very start counts: "thumb" finds "thumb hot" but not "compact thumb",
    // and "arrow" finds both arrows.
    for (const std::string& call : calls) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

BarStage::BarStage(int dpi, CSize size, DWORD style, int minimum, int maximum, UINT page, int position)
    : m_stage(dpi, 10, 10)
{
    globalData.bIsWindows8 = FALSE;  // thumbs at least 8 pixels long, not an arrow's length
    m_parent = m_spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, size.cx + 40, size.cy + 40);
    m_start = ::GetTickCount();
    m_spy.SetHandler([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message == VIVI_ON_ERASE_COMPACT_SCROLLBAR) {
            result = eraseCompactAnswer;
            return true;
        }
        // Asked before the scroll commands are recorded, so a scroll message it answers with true
        // is missing from both records.
        if (extraHandler && extraHandler(window, message, wParam, lParam, result)) return true;
        if (message == WM_VSCROLL || message == WM_HSCROLL) {
            // The position is a signed 16-bit value in the high word: -5 arrives as 65531 and the
            // cast turns it back into -5.
            m_scrolls.push_back(std::to_string(LOWORD(wParam)) + " " + std::to_string(static_cast<short>(HIWORD(wParam))));
            commandTimes.emplace_back(LOWORD(wParam), ::GetTickCount() - m_start);
        }
        return false;
    });
    m_bar = std::make_unique<CKTScrollBar>();
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(m_bar->Create(WS_CHILD | WS_VISIBLE | style, CRect(CPoint(10, 10), size), CWnd::FromHandle(m_parent), 7));
    SCROLLINFO info{sizeof info, SIF_ALL, minimum, maximum, page, position, 0};
    m_bar->SetScrollInfo(&info, FALSE);
    marlevo::testkit::PumpUntilIdle();
    // Creating the bar and setting its range may already have sent commands; they are dropped
    // after the queue has run empty.
    m_scrolls.clear();
    commandTimes.clear();
}

BarStage::~BarStage()
{
    // A test may have destroyed the bar already, so its window is checked first. The parent goes
    // last.
    if (m_bar->GetSafeHwnd() != nullptr) m_bar->DestroyWindow();
    ::DestroyWindow(m_parent);
}

CPoint BarStage::Screen(int x, int y) const
{
    CPoint point(x, y);
    m_bar->ClientToScreen(&point);
    return point;
}

std::vector<std::string> BarStage::TakeScrolls()
{
    std::vector<std::string> taken;
    // Leaves the member empty, so the next call returns only newer commands. The entries in
    // commandTimes stay.
    taken.swap(m_scrolls);
    return taken;
}

}  // namespace controls_test
