// The docking pane's scroll buttons: four buttons along the edges of the
// non-client area that a pane with scrolling content shows toward the
// directions it can scroll. A press repeats on timer 6, a double-click jumps
// to the end.
#include "toolkit/docking/KTDockingControlBar.h"

#include <algorithm>

#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace {

// At 96 DPI the cell and the margin add up to a button 13 pixels deep.
constexpr int kScrollGlyphCell = 9;  // the menu glyphs' cell at 96 DPI
constexpr int kScrollGlyphMargin = 4;
// Leaves size, place and z-order alone. SWP_FRAMECHANGED still makes Windows send WM_NCCALCSIZE,
// so the non-client area is worked out again although the window's size is the same.
constexpr UINT kScrollFrameChanged = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
constexpr UINT kScrollRedrawFrameMessage = 0x7E9;

// One step code per button: high byte vertical, low byte horizontal.
UINT LineCodeOf(UINT hit)
{
    // 0xFF in a byte means no step on that axis. 0x01FF is SB_LINEDOWN vertically and nothing
    // horizontally. The default case answers for any other value too, so callers test with
    // IsScrollHit first.
    switch (hit) {
    case kScrollUp: return 0x00FF;
    case kScrollDown: return 0x01FF;
    case kScrollLeft: return 0xFF00;
    default: return 0xFF01;
    }
}

UINT EndCodeOf(UINT hit)
{
    // Same layout as the line codes, with SB_TOP or SB_LEFT (6) and SB_BOTTOM or SB_RIGHT (7) in
    // the active byte.
    switch (hit) {
    case kScrollUp: return 0x06FF;
    case kScrollDown: return 0x07FF;
    case kScrollLeft: return 0xFF06;
    default: return 0xFF07;
    }
}

}  // namespace

int CKTDockingControlBar::GetScrollButtonSize() const
{
    const HWND window = GetSafeHwnd();
    return globalUtils.ScaleIntForWindow(kScrollGlyphCell, window) +
           globalUtils.ScaleIntForWindow(kScrollGlyphMargin, window);
}

// The cast relies on m_scrollButtons holding only CKTDockingBarScrollButton objects. The result is
// null when no button has this hit code.
CKTDockingBarScrollButton* CKTDockingControlBar::GetScrollButton(UINT hit) const
{
    for (CKTCaptionButton* button : m_scrollButtons)
        if (button->GetHit() == hit) return static_cast<CKTDockingBarScrollButton*>(button);
    return nullptr;
}

// Thickness that one button takes from the pane: width for the side buttons, height for the upper
// and lower ones. A missing or hidden button takes 0.
int CKTDockingControlBar::ScrollButtonExtent(UINT hit, BOOL horizontal) const
{
    const CKTDockingBarScrollButton* button = GetScrollButton(hit);
    if (button == nullptr || button->m_bHidden) return 0;
    CRect rect;
    button->GetRect(rect);
    return horizontal ? rect.Width() : rect.Height();
}

void CKTDockingControlBar::LayoutScrollButtons()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect window;
    // The whole window counts, not the client area, because the button rectangles are measured
    // from the window's corner.
    GetWindowRect(window);
    LayoutScrollButtonsIn(window.Size());
}

void CKTDockingControlBar::LayoutScrollButtonsIn(CSize window)
{
    // Everything is reset before the size test below, so a pane that is too small ends with all
    // its buttons hidden and empty. The pushed state is lost here too, which is why RepeatScroll
    // sets it again.
    for (CKTCaptionButton* button : m_scrollButtons) {
        auto* scroll = static_cast<CKTDockingBarScrollButton*>(button);
        scroll->SetRect(CRect());
        scroll->m_bHidden = TRUE;
        scroll->m_bPushed = FALSE;
        scroll->m_bFocused = FALSE;
    }
    const int s = GetScrollButtonSize();
    const int w = window.cx;
    const int h = window.cy;
    // Too little room for buttons with content between them: with 13-pixel buttons, a pane under
    // 39 pixels in either direction shows none.
    if (w < 3 * s || h < 3 * s) return;
    const BOOL left = CanScrollHorz(TRUE);
    const BOOL right = CanScrollHorz(FALSE);
    const BOOL up = CanScrollVert(TRUE);
    const BOOL down = CanScrollVert(FALSE);
    const int caption = GetCaptionHeight();
    const int shift = left ? s : 0;
    // Worked case with all four shown, a 200 x 100 window, caption 20 and s 13: up is
    // (13,20)-(200,33), down (13,87)-(200,100), left (0,32)-(13,88) and right (187,32)-(200,88).
    // The side buttons overlap the bands by one pixel row so that their borders share a line.
    int sideTop = caption;
    int sideBottom = h;
    // The bands above and below start right of a left button's column.
    if (up) {
        GetScrollButton(kScrollUp)->SetRect(CRect(shift, caption, w, caption + s));
        sideTop = caption + s - 1;
    }
    if (down) {
        GetScrollButton(kScrollDown)->SetRect(CRect(shift, h - s, w, h));
        sideBottom = h - s + 1;
    }
    if (left) GetScrollButton(kScrollLeft)->SetRect(CRect(0, sideTop, s, sideBottom));
    if (right) GetScrollButton(kScrollRight)->SetRect(CRect(w - s, sideTop, w, sideBottom));
    // The order up, down, left, right must match the order of m_scrollButtons, which may hold no
    // more than these four.
    const BOOL shown[] = {up, down, left, right};
    for (size_t i = 0; i < m_scrollButtons.size(); ++i) m_scrollButtons[i]->m_bHidden = !shown[i];
}

UINT CKTDockingControlBar::ScrollAbilities() const
{
    // One bit per direction: up 1, down 2, left 4, right 8. A pane that can go down and right
    // gives 10. Callers compare the value before and after a scroll to learn whether the set of
    // buttons must change.
    return (CanScrollVert(TRUE) ? 1U : 0U) | (CanScrollVert(FALSE) ? 2U : 0U) | (CanScrollHorz(TRUE) ? 4U : 0U) |
           (CanScrollHorz(FALSE) ? 8U : 0U);
}

void CKTDockingControlBar::RepeatScroll()
{
    CKTCaptionButton* pressed = FindCaptionButton(m_nPressedButton);
    // The step is skipped while the pointer is off the pressed button, but the press itself stays,
    // so scrolling resumes when the pointer comes back.
    if (pressed == nullptr || !IsScrollHit(m_nPressedButton) || pressed->m_bHidden ||
        m_nHotButton != m_nPressedButton)
        return;
    const UINT before = ScrollAbilities();
    OnScroll(LineCodeOf(m_nPressedButton));
    // The frame is recalculated only when a direction appears or disappears. The first step down
    // from the top, for instance, changes 2 to 3 because the up button is now needed.
    if (ScrollAbilities() == before) return;
    SetWindowPos(nullptr, 0, 0, 0, 0, kScrollFrameChanged);
    // The frame change laid the buttons out afresh.
    if (CKTCaptionButton* again = FindCaptionButton(m_nPressedButton); again != nullptr && !again->m_bHidden) {
        // Restores the look of a held button. A button whose direction is used up is hidden by now
        // and is left alone.
        again->m_bPushed = TRUE;
        again->m_bFocused = TRUE;
        RedrawCaptionButton(again);
    }
}

BOOL CKTDockingControlBar::JumpScroll(UINT hit)
{
    // FALSE means only that this is no scroll button. A hidden or missing one still counts as
    // handled, after the current message has had its default processing.
    if (!IsScrollHit(hit)) return FALSE;
    CKTCaptionButton* button = FindCaptionButton(hit);
    if (button == nullptr || button->m_bHidden) {
        Default();
        return TRUE;
    }
    OnScroll(EndCodeOf(hit));
    SetWindowPos(nullptr, 0, 0, 0, 0, kScrollFrameChanged);
    return TRUE;
}

BOOL CKTDockingControlBar::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (KTActivePopupMenuQuery query = KTGetActivePopupMenuQuery(); query != nullptr && query() != nullptr)
        return TRUE;
    // A wheel turn with Shift or Ctrl held is reported as not handled.
    if ((flags & (MK_SHIFT | MK_CONTROL)) != 0) return FALSE;
    // A pane that cannot scroll vertically at all leaves the wheel to the base class. One that
    // can, but has reached its end in this direction, is dealt with below.
    if (!CanScrollVert(TRUE) && !CanScrollVert(FALSE)) return CKTControlBar::OnMouseWheel(flags, delta, point);
    const BOOL up = delta > 0;
    if (delta == 0 || !CanScrollVert(up)) {
        // The application may count the wheel as taken where nothing scrolls.
        const CKTWorkspace* workspace = CurrentWorkspace();
        return workspace != nullptr && workspace->m_wheelToWindowUnderPointer;
    }
    const UINT before = ScrollAbilities();
    // One line per message whatever the size of delta, so 360 moves as far as 120.
    OnScroll(up ? 0x00FF : 0x01FF);
    if (ScrollAbilities() != before) SetWindowPos(nullptr, 0, 0, 0, 0, kScrollFrameChanged);
    return TRUE;
}

void CKTDockingControlBar::OnNcLButtonDblClk(UINT hit, CPoint point)
{
    // The button is found from the point, not from the hit code passed in. Double-clicks that
    // JumpScroll does not take go on to the base class.
    const CKTCaptionButton* button = CaptionButtonFromPoint(point);
    if (button != nullptr && IsScrollHit(button->GetHit()) && JumpScroll(button->GetHit())) return;
    CKTControlBar::OnNcLButtonDblClk(hit, point);
}

void CKTDockingControlBar::OnSize(UINT type, int cx, int cy)
{
    CKTControlBar::OnSize(type, cx, cy);
    std::vector<BOOL> hidden;
    // The hidden flags must be saved before the layout, which resets them, or the comparison below
    // would have nothing to compare with.
    for (CKTCaptionButton* button : m_scrollButtons) hidden.push_back(button->m_bHidden);
    LayoutScrollButtons();
    RecalcScroll();
    BOOL changed = FALSE;
    BOOL anyPlaced = FALSE;
    for (size_t i = 0; i < m_scrollButtons.size(); ++i) {
        changed = changed || hidden[i] != m_scrollButtons[i]->m_bHidden;
        CRect rect;
        m_scrollButtons[i]->GetRect(rect);
        anyPlaced = anyPlaced || !rect.IsRectEmpty();
    }
    // A button that came or went alters the space left for the client area, so the frame has to be
    // recalculated.
    if (changed) SetWindowPos(nullptr, 0, 0, 0, 0, kScrollFrameChanged);
    // Posted, not sent, so the repaint comes after the sizing has finished. Buttons that merely
    // moved need it as well, hence the test for any placed rectangle.
    if (changed || anyPlaced) PostMessage(kScrollRedrawFrameMessage);
}

LRESULT CKTDockingControlBar::OnRedrawFrame(WPARAM, LPARAM)
{
    // RDW_FRAME has an effect only together with RDW_INVALIDATE. RDW_UPDATENOW paints before the
    // call returns.
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
    return 0;
}
