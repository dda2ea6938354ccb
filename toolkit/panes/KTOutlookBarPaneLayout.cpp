// The Outlook bar pane's column: layout, scrolling (buttons, timers, wheel
// and panning), painting and accessibility.
#include <algorithm>

#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookButton.h"
#include "toolkit/panes/KTOutlookPopupWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

// Lays out, scrolls, paints and exposes to accessibility a single column of buttons. The scroll
// state is a pixel offset plus the index of the first visible button, and the two must change
// together. LayoutButtons turns the offset into button rectangles and decides which arrows show;
// painting just uses those rectangles, so a scroll has to lay out before it repaints. Arrow
// presses, their timers and page scrolling move by whole buttons through the step methods, while
// the wheel and panning move by pixels through ScrollBy.
constexpr int kScrollButtonMargin = 5;

}  // namespace

// A missing button counts as height 0, which ScrollPage relies on to avoid dividing by zero.
int CKTOutlookBarPane::ButtonHeightAt(int index) const
{
    const CKTToolbarButton* button = GetButton(index);
    return button != nullptr ? button->Rect().Height() : 0;
}

// An arrow needs its own size plus one margin in both directions. With a margin of 5, a 20-pixel
// arrow needs a client area of at least 25 by 25.
BOOL CKTOutlookBarPane::ScrollButtonFits(const CRect& client, CSize size) const
{
    const int margin = KTGetGlobalUtils().ScaleIntForWindow(kScrollButtonMargin, GetSafeHwnd());
    return client.Width() >= size.cx + margin && client.Height() >= size.cy + margin;
}

void CKTOutlookBarPane::PlaceScrollButton(CKTButton& button, BOOL show, const CRect& client, BOOL atTop)
{
    if (button.GetSafeHwnd() == nullptr) return;
    CRect rect;
    button.GetWindowRect(rect);
    // The rectangle is in screen coordinates, so just its size is used.
    const CSize size = rect.Size();
    if (!show || !ScrollButtonFits(client, size)) {
        button.ShowWindow(SW_HIDE);
        return;
    }
    const int margin = KTGetGlobalUtils().ScaleIntForWindow(kScrollButtonMargin, GetSafeHwnd());
    // Both arrows sit against the right edge. In a client area 200 wide and 300 high, a 20-pixel
    // arrow with margin 5 goes to x 175, with y 5 at the top or 275 at the bottom.
    const int x = client.right - size.cx - margin;
    const int y = atTop ? client.top + margin : client.bottom - size.cy - margin;
    // The up arrow keeps its place in the z-order, while the down arrow is raised to the top.
    if (atTop)
        button.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
        button.SetWindowPos(&CWnd::wndTop, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CKTOutlookBarPane::LayoutButtons()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    CClientDC dc(this);
    // CalcSize measures on this device context, so it needs the same font PaintButtons draws with.
    CGdiObject* previousFont = dc.SelectObject(&KTGetGlobalUtils().GetRegularFont(GetSafeHwnd()));
    const CSize extra = CKTVisualManager::Current()->GetButtonExtraSize();
    const CSize defaultSize(client.Width() - 2 + extra.cx, PaneImageSize().cy + extra.cy);
    const BOOL fullWidth = ResolveTriStateOption();
    PlaceScrollButton(m_btnUp, m_nFirstVisible >= 1, client, TRUE);
    // The column starts above the client area by the scrolled amount. With 40-pixel buttons and an
    // offset of 80, button 0 lies at -80 and button 2 at 0.
    int y = client.top - m_nScrollOffset;
    for (int index = 0; index < GetCount(); ++index) {
        auto* button = dynamic_cast<CKTOutlookButton*>(GetButton(index));
        // A button of another type is passed over: it takes no room in the column and its
        // rectangle is not touched.
        if (button == nullptr) continue;
        button->m_bText = IsTextLabels();
        button->SetImageSize(PaneImageSize());
        const CSize size = button->CalcSize(&dc, defaultSize, FALSE);
        const int width = std::min<int>(size.cx, client.Width() - 1);
        CRect rect;
        if (fullWidth)
            rect = CRect(client.left, y, client.right, y + size.cy);
        else {
            // Centres the button. With a client width of 101 and a button width of 60, left is
            // (101 - 1 - 60) / 2 = 20.
            const int left = client.left + (client.Width() - 1 - width) / 2;
            rect = CRect(left, y, left + width, y + size.cy);
        }
        button->SetRect(rect);
        y = rect.bottom;
    }
    // Known only after the loop, when y is the bottom of the last button. A column ending exactly
    // at the client's bottom needs no down arrow.
    m_bCanScrollDown = client.bottom < y;
    PlaceScrollButton(m_btnDown, m_bCanScrollDown, client, FALSE);
    dc.SelectObject(previousFont);
    for (CKTButton* scroll : {&m_btnUp, &m_btnDown})
        if (scroll->GetSafeHwnd() != nullptr) scroll->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The buttons may have moved under the cursor, so the hot button is dropped and the tooltips
    // are rebuilt for the new rectangles.
    SetHotButton(-1);
    RebuildTooltips(TRUE);
}

void CKTOutlookBarPane::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr) return;
    LayoutButtons();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CKTOutlookBarPane::OnSizePane()
{
    // While the Outlook tab window sizes the pane itself, just the layout is done here, without
    // RecalcLayout's redraw.
    if (m_bHostedLayout)
        LayoutButtons();
    else
        RecalcLayout();
    if (GetCount() == 0) return;
    CRect client;
    GetClientRect(client);
    // A pane that grew pulls scrolled-out buttons back into view.
    while (m_nScrollOffset > 0) {
        const CKTToolbarButton* last = GetButton(GetCount() - 1);
        // Steps back while there is free space below the last button. With a height of 300,
        // 40-pixel buttons, an offset of 120 and the last bottom at 220, two steps bring it to 260
        // and then 300, where the loop stops.
        if (last == nullptr || last->Rect().bottom >= client.Height()) break;
        const int before = m_nScrollOffset;
        ScrollBackStep();
        // Ends the loop when a step could not move the column, which would otherwise repeat
        // forever.
        if (m_nScrollOffset == before) break;
    }
}

void CKTOutlookBarPane::Relayout()
{
    LayoutButtons();
    Invalidate();
    // Paints at once, so that each step of a page or timer scroll is seen.
    UpdateWindow();
}

// ---- scrolling ----

void CKTOutlookBarPane::ScrollForwardStep()
{
    // Stops once the column's end is in view or the last button is already the first visible one.
    // Killing the timer ends the repeat of a held arrow.
    if (!m_bCanScrollDown || m_nFirstVisible + 1 >= GetCount()) {
        KillTimer(kScrollDownTimer);
        return;
    }
    // The height is read before the index moves on, since it is the leaving button that scrolls
    // out. With heights 40 and 60, two steps take the offset from 0 to 40 and then 100.
    m_nScrollOffset += ButtonHeightAt(m_nFirstVisible);
    ++m_nFirstVisible;
    Relayout();
}

void CKTOutlookBarPane::ScrollBackStep()
{
    // At the top, both values are set to 0 together and the held arrow's repeat ends.
    if (m_nScrollOffset <= 0 || m_nFirstVisible <= 0) {
        m_nScrollOffset = 0;
        m_nFirstVisible = 0;
        KillTimer(kScrollUpTimer);
        return;
    }
    if (GetButton(m_nFirstVisible) == nullptr) {
        KillTimer(kScrollDownTimer);
        return;
    }
    const int height = ButtonHeightAt(m_nFirstVisible);
    --m_nFirstVisible;
    m_nScrollOffset -= height;
    // Arriving at the first button drops any remainder left by pixel scrolling. With 40-pixel
    // buttons, an offset of 50 and first index 1, the subtraction leaves 10, which becomes 0 here.
    if (m_nFirstVisible == 0) m_nScrollOffset = 0;
    Relayout();
}

void CKTOutlookBarPane::ScrollPage(BOOL forward)
{
    CRect client;
    GetClientRect(client);
    const int height = ButtonHeightAt(m_nFirstVisible);
    // A client height of 300 and a first button 40 high give 7 steps.
    const int steps = height > 0 ? client.Height() / height : 0;
    for (int step = 0; step < steps; ++step) {
        const int before = m_nScrollOffset;
        forward ? ScrollForwardStep() : ScrollBackStep();
        // An unchanged offset means the end of the column was reached, so the remaining steps are
        // skipped.
        if (m_nScrollOffset == before) break;
    }
}

void CKTOutlookBarPane::ScrollForwardPage() { ScrollPage(TRUE); }
void CKTOutlookBarPane::ScrollBackPage() { ScrollPage(FALSE); }

void CKTOutlookBarPane::ScrollBy(int delta, int& overscroll)
{
    overscroll = 0;
    // At the end of the column, a downward move is returned whole as overscroll.
    if (!m_bCanScrollDown && delta < 0) {
        overscroll = delta;
        return;
    }
    const int old = m_nScrollOffset;
    const int offset = std::max(0, old - delta);
    int applied = delta;
    // Moving past the top applies just what is left. With an offset of 30 and a delta of 50, 30 is
    // applied and 20 comes back as overscroll.
    if (old - delta < 0) {
        applied = old;
        overscroll = delta - old;
    }
    if (offset == old) {
        if (overscroll == 0) overscroll = delta;
        return;
    }
    m_nScrollOffset = offset;
    m_nFirstVisible = 0;
    if (offset > 0) {
        CRect client;
        GetClientRect(client);
        for (int index = 0; index < GetCount(); ++index) {
            // The rectangles still belong to the old offset, so the applied shift is added to see
            // where each button will be; this has to run before LayoutButtons. Going from offset 0
            // by -50 with 40-pixel buttons, button 0 would end at -10 and is passed, button 1 at
            // 30 becomes the first visible.
            if (GetButton(index)->Rect().bottom + applied >= client.top - 1) break;
            ++m_nFirstVisible;
        }
    }
    LayoutButtons();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTOutlookBarPane::OnMouseWheelPane(short delta)
{
    const int notches = CKTGlobalUtils::NormalizeWheelDelta(delta, TRUE);
    int overscroll = 0;
    // Scrolls in units of the default button height, and the overscroll is dropped.
    ScrollBy(notches * GetDefaultButtonSize().cy, overscroll);
}

BOOL CKTOutlookBarPane::OnGesturePan(POINT previous, POINT current, SIZE& overscroll)
{
    int over = 0;
    // The column follows the finger: a move from y 100 to 130 gives +30, towards the top of the
    // column.
    ScrollBy(current.y - previous.y, over);
    overscroll.cy = over;
    return TRUE;
}

void CKTOutlookBarPane::TrackScrollButton(const MSG& msg, CKTButton& button, UINT timer, BOOL forward)
{
    if (button.GetSafeHwnd() == nullptr || !button.IsWindowVisible()) return;
    CRect rect;
    button.GetWindowRect(rect);
    // Both the button rectangle and msg.pt are in screen coordinates.
    if (!rect.PtInRect(msg.pt)) return;
    // A message meant for another window is passed on to the arrow in the arrow's client
    // coordinates. One already addressed to the arrow reaches it by normal dispatch, and sending
    // it here too would deliver it twice.
    if (msg.hwnd != button.GetSafeHwnd()) {
        CPoint point = msg.pt;
        button.ScreenToClient(&point);
        button.SendMessage(msg.message, msg.wParam, MAKELPARAM(point.x, point.y));
    }
    // A press scrolls once immediately and starts the timer that repeats the scroll every 200
    // milliseconds; moves and releases end here.
    if (msg.message != WM_LBUTTONDOWN) return;
    SetTimer(timer, kScrollDelay, nullptr);
    if (forward)
        m_bPageScrolling ? ScrollForwardPage() : ScrollForwardStep();
    else
        m_bPageScrolling ? ScrollBackPage() : ScrollBackStep();
}

BOOL CKTOutlookBarPane::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_LBUTTONUP:
        // Both repeats stop wherever the button is released, even off the arrows. The release then
        // falls through so an arrow under the cursor still receives it.
        KillTimer(kScrollUpTimer);
        KillTimer(kScrollDownTimer);
        [[fallthrough]];
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        TrackScrollButton(*msg, m_btnDown, kScrollDownTimer, TRUE);
        TrackScrollButton(*msg, m_btnUp, kScrollUpTimer, FALSE);
        break;
    case WM_KEYDOWN:
        // The toolbar keeps Esc for itself; shown in a collapsed bar's popup
        // with no button held, Esc closes the popup instead.
        if (msg->wParam == VK_ESCAPE && m_iButtonCapture < 0) {
            // Without an enclosing popup, Esc goes on to the toolbar as usual.
            if (CKTOutlookPopupWnd* popup = EnclosingPopup()) {
                popup->Close();
                return TRUE;
            }
        }
        break;
    default:
        break;
    }
    return CKTToolBar::PreTranslateMessage(msg);
}

CKTOutlookPopupWnd* CKTOutlookBarPane::EnclosingPopup() const
{
    for (CWnd* window = GetParent(); window != nullptr; window = window->GetParent()) {
        if (auto* popup = dynamic_cast<CKTOutlookPopupWnd*>(window)) return popup;
    }
    return nullptr;
}

void CKTOutlookBarPane::OnTimerPane(UINT id)
{
    CKTButton& button = id == kScrollUpTimer ? m_btnUp : m_btnDown;
    // Leaving the arrow with the button held pauses scrolling without killing the timer, so it
    // resumes when the cursor returns.
    if (!button.IsPushed() || !button.IsHighlighted()) return;
    if (id == kScrollDownTimer)
        m_bPageScrolling ? ScrollForwardPage() : ScrollForwardStep();
    else
        m_bPageScrolling ? ScrollBackPage() : ScrollBackStep();
}

// ---- painting ----

void CKTOutlookBarPane::PaintBackground(CDC* dc, const CRect& client)
{
    if (m_uiBackImageId != 0 && m_backImages.GetCount() > 0) {
        const CSize size = m_backImages.GetImageSize();
        // A zero width or height would keep the tiling loops from advancing.
        if (size.cx <= 0 || size.cy <= 0) return;
        for (int x = client.left; x < client.right; x += size.cx)
            for (int y = client.top; y < client.bottom; y += size.cy)
                m_backImages.DrawInRect(dc->GetSafeHdc(), CRect(CPoint(x, y), size), 0, 0, 0);
        return;
    }
    if (m_clrBack == COLORREF(-1))
        CKTVisualManager::Current()->FillBarBackground(dc, this, client, client);
    else
        dc->FillSolidRect(client, m_clrBack);
}

void CKTOutlookBarPane::PaintButtons(CDC* dc, const CRect& client)
{
    CKTToolBarImages& images = PaneImages();
    ImageDrawContext context;
    // A list with images must open for drawing or no button is painted. An empty list is not
    // opened, and the buttons are painted with a null list instead.
    if (images.GetCount() > 0 && !images.BeginDraw(context, PaneImageSize())) return;
    CKTToolBarImages* open = images.GetCount() > 0 ? &images : nullptr;
    CGdiObject* previousFont = dc->SelectObject(&KTGetGlobalUtils().GetRegularFont(GetSafeHwnd()));
    const BOOL customizing = KTToolBarClass::IsCustomizeMode();
    for (int index = 0; index < GetCount(); ++index) {
        CKTToolbarButton& button = *GetButton(index);
        CRect overlap;
        // Buttons scrolled fully out of the client area are not painted.
        if (!overlap.IntersectRect(button.Rect(), client)) continue;
        // While one button is held, no other button is highlighted, even under the cursor.
        const BOOL otherPressed = m_iButtonCapture >= 0 && m_iButtonCapture != index;
        const BOOL highlighted = (!customizing || IsLocked()) &&
                                 (index == m_iHighlighted || index == m_iButtonCapture) && !otherPressed;
        button.Paint(dc, button.Rect(), open, FALSE, customizing, highlighted, TRUE, TRUE);
    }
    if (m_iSelected >= GetCount()) m_iSelected = -1;
    dc->SelectObject(previousFont);
    // Pairs with BeginDraw, which ran only for a list with images.
    if (open != nullptr) open->EndDraw(context);
}

void CKTOutlookBarPane::DoPaint(CDC* target)
{
    CRect client;
    GetClientRect(client);
    CKTMemDC buffer(*target, client, 255);
    CDC* dc = &buffer.GetDC();
    PaintBackground(dc, client);
    // An empty pane still gets its background.
    if (GetCount() == 0) return;
    const COLORREF previousText = dc->SetTextColor(KTGetGlobalData().clrBtnText);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    PaintButtons(dc, client);
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previousText);
}

// ---- accessibility: the buttons, then the two scroll buttons ----

HRESULT CKTOutlookBarPane::get_accChildCount(long* count)
{
    // Both arrows are counted even while hidden, so their ids do not shift as the column scrolls.
    // get_accChild depends on the same two extra places.
    if (count == nullptr) return E_INVALIDARG;
    *count = GetAccessibleButtonCount() + 2;
    return S_OK;
}

HRESULT CKTOutlookBarPane::get_accChild(VARIANT child, IDispatch** dispatch)
{
    if (dispatch == nullptr) return E_INVALIDARG;
    LONG id = 0;
    const LONG count = GetAccessibleButtonCount();
    // The arrows follow the buttons: with 5 buttons, id 6 is the up arrow and id 7 the down arrow.
    // Other ids go to the toolbar.
    if (KTChildId(child, id) && (id == count + 1 || id == count + 2)) {
        CKTButton& button = id == count + 1 ? m_btnUp : m_btnDown;
        if (button.GetSafeHwnd() == nullptr) return E_INVALIDARG;
        return ::AccessibleObjectFromWindow(button.GetSafeHwnd(), OBJID_CLIENT, IID_IDispatch,
                                            reinterpret_cast<void**>(dispatch));
    }
    return CKTToolBar::get_accChild(child, dispatch);
}

HRESULT CKTOutlookBarPane::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    // The arrows are tested before the buttons because they lie over the column; a hidden arrow is
    // skipped, leaving the point to the toolbar.
    for (CKTButton* button : {&m_btnUp, &m_btnDown}) {
        if (button->GetSafeHwnd() == nullptr || !button->IsWindowVisible()) continue;
        CRect rect;
        button->GetWindowRect(rect);
        if (!rect.PtInRect(CPoint(left, top))) continue;
        IDispatch* dispatch = nullptr;
        if (FAILED(::AccessibleObjectFromWindow(button->GetSafeHwnd(), OBJID_CLIENT, IID_IDispatch,
                                                reinterpret_cast<void**>(&dispatch))))
            return S_FALSE;
        child->vt = VT_DISPATCH;
        // The reference obtained above passes to the caller, who releases it.
        child->pdispVal = dispatch;
        return S_OK;
    }
    return CKTToolBar::accHitTest(left, top, child);
}
