// The light box's place on the layer, its scroll bars while the layer is
// smaller than the dialog, scrolling by bars, wheel and focus, and the DPI
// change.
#include "toolkit/dialogs/KTLightBoxDialog.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/user/Paint.h"
#include "platform/user/ScrollBar.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTLightBoxShadow.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

constexpr int kLineStep = 10;
// Scroll bar codes are small numbers, so 0xFF in either byte can mark an axis that does not
// scroll.
constexpr UINT kNoScroll = 0xFF;
constexpr int kWheelDelta = 120;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLightBackstageThumb = 0xC6C6C6;

// Centres a span of `size` in [start, end), never beginning before start
// or ending after end.
void CentreSpan(int start, int end, int size, int& from, int& to)
{
    // In a span from 0 to 1000 a size of 400 gives 300 to 700. A size of 1200 would begin at -100
    // and is held to 0 to 1000, so the result can be shorter than the size asked for.
    from = std::max(start, start + (end - start - size) / 2);
    to = std::min(end, from + size);
}

}  // namespace

void CKTLightBoxDialog::CalcDialogRect(CRect& result, const CRect& layer, CSize size)
{
    const int position = m_params.nPosition;
    // Any position outside 1 to 4 is centred. The animation offset then moves the whole rectangle,
    // and the part pushed past the layer is cut off.
    if (position < 1 || position > 4) {
        CentreSpan(layer.left, layer.right, size.cx, result.left, result.right);
        CentreSpan(layer.top, layer.bottom, size.cy, result.top, result.bottom);
        result.OffsetRect(m_ptAnimationOffset);
        result.IntersectRect(result, layer);
        return;
    }
    // A look that draws dialog frames lets the docked dialog's outer border
    // fall just outside the layer.
    const int extra = CKTVisualManager::Current()->IsOwnerDrawnFrame() ? 2 : 0;
    CRect r = layer;
    // Each side but the one facing the rest of the layer is widened. Docked left in an 800 by 600
    // layer with extra 2 and a width of 250, the dialog spans -2 to 248 across and -2 to 602 down.
    if (position != 2) r.left -= extra;
    if (position != 1) r.right += extra;
    if (position != 4) r.top -= extra;
    if (position != 3) r.bottom += extra;
    switch (position) {
    // For a docked dialog the offset moves only the inner edge, so the dialog changes size against
    // its side: a width of 250 with an offset of -40 shows 210 pixels at the left.
    case 1: result = CRect(r.left, r.top, r.left + size.cx + m_ptAnimationOffset.x, r.bottom); break;
    case 2: result = CRect(r.right - size.cx + m_ptAnimationOffset.x, r.top, r.right, r.bottom); break;
    case 3: result = CRect(r.left, r.top, r.right, r.top + size.cy + m_ptAnimationOffset.y); break;
    default: result = CRect(r.left, r.bottom - size.cy + m_ptAnimationOffset.y, r.right, r.bottom); break;
    }
    result.IntersectRect(result, r);
}

// Sets one bar from the room available and the natural size. A page of 0 records that everything
// fits, and ScrollLimit relies on that.
void CKTLightBoxDialog::SetScrollPage(int bar, int available, int natural)
{
    int& page = bar == SB_VERT ? m_sizePage.cy : m_sizePage.cx;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    const int oldPosition = ::GetScrollPos(GetSafeHwnd(), bar);
    int position = 0;
    if (available < natural) {
        page = available;
        info.nMax = natural;
        info.nPage = static_cast<UINT>(available);
        // When the room grows, an old position may lie too far along. With 300 of 500 pixels
        // visible the limit is 200, so a position of 250 becomes 200 and the contents move back by
        // 50 below.
        position = std::clamp(oldPosition, 0, natural - available);
    } else {
        // The range stays 0 to 0, which makes the system hide the bar.
        page = 0;
    }
    info.nPos = position;
    ::SetScrollInfo(GetSafeHwnd(), bar, &info, TRUE);
    if (position != oldPosition) {
        const int delta = oldPosition - position;
        ::ScrollWindow(GetSafeHwnd(), bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr);
    }
}

int CKTLightBoxDialog::ScrollLimit(int bar) const
{
    const int page = bar == SB_VERT ? m_sizePage.cy : m_sizePage.cx;
    const int natural = bar == SB_VERT ? m_sizeNatural.cy : m_sizeNatural.cx;
    return page > 0 ? std::max(0, natural - page) : 0;
}

void CKTLightBoxDialog::Reposition(BOOL redrawLayer)
{
    if (m_pLayer == nullptr || GetSafeHwnd() == nullptr) return;
    // The layer goes first because the dialog's place is worked out from its client area.
    m_pLayer->Reposition();
    CRect layer;
    m_pLayer->GetClientRect(layer);
    CFrameWnd* frame = m_pLayer->GetFrame();
    if (m_params.bLayerCoversWholeWindow && frame != nullptr && frame->IsZoomed()) {
        CRect window, client;
        frame->GetWindowRect(window);
        frame->GetClientRect(client);
        // A maximised frame's window reaches past the visible area by its border. Half the width
        // difference is that border: a window 1936 wide with a client 1920 wide takes 8 pixels off
        // each side of the layer.
        layer.DeflateRect((window.Width() - client.Width()) / 2, (window.Width() - client.Width()) / 2);
    }
    // A negative width means that no animated size is in force.
    const CSize size = m_sizeAnimated.cx >= 0 ? m_sizeAnimated : m_sizeNatural;
    CRect rect;
    CalcDialogRect(rect, layer, size);
    // The layer gets the rectangle in its own client coordinates, so this must come before the
    // conversion to screen coordinates in the next step.
    m_pLayer->SetDialogRect(rect);
    m_pLayer->ClientToScreen(rect);
    // An animation makes the dialog smaller for a while; taking that size as the room available
    // would bring up scroll bars that are not needed.
    if (!IsAnimationRunning()) {
        if (m_bHorzScroll) SetScrollPage(SB_HORZ, rect.Width(), m_sizeNatural.cx);
        if (m_bVertScroll) SetScrollPage(SB_VERT, rect.Height(), m_sizeNatural.cy);
    }
    CRect old;
    GetWindowRect(old);
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // A docked dialog's button rectangle is left alone while it animates and needs another call
    // once the animation is over.
    if (!(IsAnimationRunning() && m_params.nPosition != 0)) UpdateCloseButtonRect();
    UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME;
    if (old.Width() != rect.Width()) flags |= RDW_ALLCHILDREN;
    RedrawWindow(nullptr, nullptr, flags);
    if (redrawLayer) m_pLayer->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// ---------------------------------------------------------------- scrolling

BOOL CKTLightBoxDialog::EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL, COLORREF& color)
{
    // A background brush or image of the dialog's own wins: FALSE then, with nothing drawn and the
    // colour untouched.
    if (dc == nullptr || !IsThemedLook() || m_brBackground.GetSafeHandle() != nullptr || m_impl.m_imgBackground.IsValid())
        return FALSE;
    CKTVisualManager* look = CKTVisualManager::Current();
    if (IsBackstageMode() && look->IsRibbonBackstageLight()) {
        dc->FillSolidRect(rect, kWhite);
        color = kLightBackstageThumb;
        return TRUE;
    }
    return look->FillDialogBackground(dc, this, rect);
}

// Turns the code of each axis into a distance from the current position. ScrollBy does the
// limiting, so the distances may overshoot.
void CKTLightBoxDialog::OnScroll(UINT codes, int position, BOOL scroll)
{
    CSize delta(0, 0);
    auto axis = [&](UINT code, int bar) {
        const int current = ::GetScrollPos(GetSafeHwnd(), bar);
        const int page = bar == SB_VERT ? m_sizePage.cy : m_sizePage.cx;
        switch (code) {
        case SB_LINEUP: return -Scale(kLineStep);
        case SB_LINEDOWN: return Scale(kLineStep);
        case SB_PAGEUP: return -page;
        case SB_PAGEDOWN: return page;
        case SB_THUMBTRACK:
        // A dragged thumb reports an absolute position, so the current one is taken off to get a
        // distance.
        case SB_THUMBPOSITION: return position - current;
        case SB_TOP: return -current;
        case SB_BOTTOM: return ScrollLimit(bar) - current;
        default: return 0;
        }
    };
    const UINT horizontal = codes & 0xFF;
    const UINT vertical = (codes >> 8) & 0xFF;
    if (horizontal != kNoScroll) delta.cx = axis(horizontal, SB_HORZ);
    if (vertical != kNoScroll) delta.cy = axis(vertical, SB_VERT);
    ScrollBy(delta, scroll);
}

void CKTLightBoxDialog::ScrollBy(CSize delta, BOOL scroll)
{
    const int oldX = ::GetScrollPos(GetSafeHwnd(), SB_HORZ);
    const int oldY = ::GetScrollPos(GetSafeHwnd(), SB_VERT);
    // An axis without its scroll flag keeps its position. Otherwise the target is held in range:
    // from 190, a step of 30 with a limit of 200 ends at 200.
    const int x = m_bHorzScroll ? std::clamp(oldX + static_cast<int>(delta.cx), 0, ScrollLimit(SB_HORZ)) : oldX;
    const int y = m_bVertScroll ? std::clamp(oldY + static_cast<int>(delta.cy), 0, ScrollLimit(SB_VERT)) : oldY;
    if (x == oldX && y == oldY) return;
    // Without a rectangle ScrollWindow moves the child controls along with the contents. When
    // scroll is FALSE only the bars' positions change.
    if (scroll) ::ScrollWindow(GetSafeHwnd(), oldX - x, oldY - y, nullptr, nullptr);
    if (x != oldX) ::SetScrollPos(GetSafeHwnd(), SB_HORZ, x, TRUE);
    if (y != oldY) ::SetScrollPos(GetSafeHwnd(), SB_VERT, y, TRUE);
    UpdateWindow();
}

BOOL CKTLightBoxDialog::OnWheel(WPARAM wParam)
{
    const UINT keys = LOWORD(wParam);
    if (CKTPopupMenu::GetActiveMenu() != nullptr || IsAnimationRunning() || (keys & (MK_SHIFT | MK_CONTROL)) != 0)
        return FALSE;
    // The wheel drives the vertical bar if it has something to scroll, else the horizontal one.
    // With neither, FALSE lets the message go on.
    const int bar = m_bVertScroll && m_sizePage.cy > 0 ? SB_VERT : SB_HORZ;
    if (bar == SB_HORZ && !(m_bHorzScroll && m_sizePage.cx > 0)) return FALSE;
    const int wheel = static_cast<short>(HIWORD(wParam));
    if (wheel == 0) return TRUE;
    // Three lines is the fallback if the system setting cannot be read.
    UINT perNotch = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    // One notch of 120 at three lines gives 3, which moves by three scaled line steps. A fine
    // wheel sending 30 gives 0 and still moves one line, by the sign of the wheel.
    const int lines = wheel * static_cast<int>(perNotch) / kWheelDelta;
    const int amount = std::abs(lines);
    UINT code = 0;
    int position = 0;
    if (amount < 2) {
        code = wheel > 0 ? SB_LINEUP : SB_LINEDOWN;
    } else {
        code = SB_THUMBTRACK;
        const int step = Scale(kLineStep) * amount;
        position = ::GetScrollPos(GetSafeHwnd(), bar) + (lines > 0 ? -step : step);
    }
    OnScroll(bar == SB_VERT ? ((code << 8) | kNoScroll) : (code | (kNoScroll << 8)), position);
    return TRUE;
}

void CKTLightBoxDialog::OnDpiChange(int newDpi)
{
    // Scrolls back to the origin while the old page and natural size still apply, so the controls
    // are at their unscrolled places before the size changes.
    ScrollBy(CSize(-::GetScrollPos(GetSafeHwnd(), SB_HORZ), -::GetScrollPos(GetSafeHwnd(), SB_VERT)));
    // Reposition leaves the scroll pages alone during an animation, so it has to be stopped first.
    StopAnimation(TRUE);
    if (!IsWindowVisible() || m_nDpi <= 0 || newDpi <= 0) return;
    // Scaling starts from the size at creation, not the current one, so rounding does not build up
    // over several changes. A width of 300 at 96 DPI becomes 450 at 144.
    m_sizeNatural = CSize(static_cast<int>(m_dblNaturalAtCreation[0] * newDpi / m_nDpi + 0.5),
                          static_cast<int>(m_dblNaturalAtCreation[1] * newDpi / m_nDpi + 0.5));
    Reposition(TRUE);
    ShowWindow(SW_SHOWNOACTIVATE);
}

bool CKTLightBoxDialog::HandleScrollMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_VSCROLL:
        // A non-zero lParam names a scroll bar control that sent the message; only the dialog's
        // own bars are handled here.
        if (lParam != 0) return false;
        OnScroll((LOWORD(wParam) << 8) | kNoScroll, static_cast<short>(HIWORD(wParam)));
        result = 0;
        return true;
    case WM_HSCROLL:
        if (lParam != 0) return false;  // a child slider or bar
        OnScroll(LOWORD(wParam) | (kNoScroll << 8), static_cast<short>(HIWORD(wParam)));
        result = 0;
        return true;
    case WM_MOUSEWHEEL:
        if (!OnWheel(wParam)) return false;
        result = 0;
        return true;
    case WM_DPICHANGED:
        // The base class handles the change first, so the layout done by OnDpiChange is the one
        // that stays.
        result = TKTInternalScrollBarWrapperWnd<CKTDialog>::WindowProc(message, wParam, lParam);
        OnDpiChange(HIWORD(wParam));
        return true;
    default: break;
    }
    if (message == VIVI_SCROLLONCHANGEFOCUS && wParam == 0) {
        const CSize delta = m_impl.GetScrollToFocusDelta();
        // Brings the newly focused control into view; ScrollBy holds the distance within the
        // scroll range.
        if (delta != CSize(0, 0)) ScrollBy(delta);
        result = 0;
        return true;
    }
    return false;
}
