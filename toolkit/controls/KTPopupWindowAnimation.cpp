// The popup window's show and hide animations: unfold, slide and fade on
// timer 2, painted from snapshots of the finished window.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTPopupDlg.h"
#include "toolkit/toolbars/KTShadowWnd.h"

namespace {

// Percentage points per timer tick. Showing runs from 0 until the value passes 100, which takes 21
// ticks; hiding runs from 100 down to 50, which takes 10.
constexpr int kFadeStep = 5;
constexpr LPARAM kPrintAll = PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND;

// SPI_GETWORKAREA reports the primary monitor, so the anchors and slide direction are judged
// against that monitor even when the popup stands on another.
CRect PopupPrimaryWorkArea()
{
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return CRect(work);
}

}  // namespace

// Returns TRUE when the animation timer has been started, FALSE when the change was made at once:
// the window is fully shown, or WM_CLOSE is posted for a hide.
BOOL CKTPopupWindow::StartAnimation(BOOL show)
{
    const int type = GetEffectiveAnimation();
    if (type == kAnimationNone || globalData.bRemoteSession ||
        (type == kAnimationFade && globalData.nBitsPerPixel <= 8)) {
        if (!show) {
            PostMessage(WM_CLOSE);
            return FALSE;
        }
        ShowShadow();
        m_bShown = TRUE;
        // The layered style goes on before the alpha is applied at the end of this branch.
        if (CanBeTransparent()) ModifyStyleEx(0, WS_EX_LAYERED);
        if (m_nAutoCloseTime > 0) SetTimer(kAutoCloseTimer, UINT(m_nAutoCloseTime), nullptr);
        if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr) {
            m_pDialog->SetWindowPos(nullptr, 0, 0, 0, 0,
                                    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE |
                                        SWP_SHOWWINDOW);
            m_pDialog->ValidateRect(nullptr);
        }
        ApplyAlphaWithShadow(m_nTransparency);
        return FALSE;
    }

    // While this is FALSE, PaintWindow paints from the snapshots and FinishAnimation is allowed to
    // do its work.
    m_bShown = FALSE;
    m_bHiding = !show;
    const CRect work = PopupPrimaryWorkArea();
    CRect window;
    GetWindowRect(window);
    const CPoint centre = work.CenterPoint();
    // The window unfolds from the side nearer its screen edge. With a work area 1920 wide, a
    // window whose left edge is at 1620 lies beyond the centre at 960, so its right edge stays
    // fixed.
    m_bAnchorLeft = window.left < centre.x;
    m_bAnchorTop = window.top < centre.y;
    const int d = std::abs(window.CenterPoint().x - centre.x);
    // Slides vertically when the window's middle is closer to the centre line than its outer edge
    // is to the work area's edge. A window from 1620 to 1920 has d = 810 against a distance of 0
    // and slides sideways; one from 810 to 1110 has d = 0 against 810 and slides vertically.
    m_bSlideVertical = m_bAnchorLeft ? d < window.left - work.left : d < work.right - window.right;
    m_nFadePercent = show ? 0 : 100;
    m_nFadeStep = show ? kFadeStep : -kFadeStep;
    // The shorter side moves by the scaled 10 pixels and the longer one in proportion, so both
    // finish at about the same time. At a scale of 1, a 300 by 100 window steps by 30 and 10. The
    // minimum of 1 prevents a division by zero and a step that never advances.
    const int m = KTGetGlobalUtils().ScaleIntForWindow(10, GetSafeHwnd());
    const int w = std::max<int>(1, m_sizeFinal.cx), h = std::max<int>(1, m_sizeFinal.cy);
    if (h < w) {
        m_nStepY = m;
        m_nStepX = std::max(1, w * m / h);
    } else {
        m_nStepX = m;
        m_nStepY = std::max(1, m * h / w);
    }
    // Hiding and fading start from the full size; unfold and slide start one step in, so the first
    // paint already shows something.
    m_sizeCurrent = m_sizeFinal;
    if (show) {
        if (type == kAnimationUnfold) m_sizeCurrent = CSize(m_nStepX, m_nStepY);
        else if (type == kAnimationSlide && m_bSlideVertical) m_sizeCurrent.cy = m_nStepY;
        else if (type == kAnimationSlide) m_sizeCurrent.cx = m_nStepX;
    }
    if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr) m_pDialog->ShowWindow(SW_HIDE);
    s_dwLastAnimationTick = ::GetTickCount();
    SetTimer(kAnimationTimer, UINT(std::max(1, m_nAnimationPeriod)), nullptr);
    return TRUE;
}

// One timer tick: moves the size or the fade percentage, then closes, finishes or paints the new
// state, in that order of precedence.
void CKTPopupWindow::AnimationStep()
{
    const int type = GetEffectiveAnimation();
    const int period = std::max(1, m_nAnimationPeriod);
    // A late timer makes larger steps.
    int n = int(double(::GetTickCount() - s_dwLastAnimationTick) / period + 0.5);
    // The count is rounded to whole periods: 50 ms at a period of 30 gives 2, and 14 ms gives 0.
    // Its sign turns the growth steps into shrinking ones.
    if (m_bHiding) n = -n;
    if (type == kAnimationUnfold) {
        m_sizeCurrent.cx += n * m_nStepX;
        m_sizeCurrent.cy += n * m_nStepY;
    } else if (type == kAnimationSlide) {
        if (m_bSlideVertical) m_sizeCurrent.cy += n * m_nStepY;
        else m_sizeCurrent.cx += n * m_nStepX;
    } else if (type == kAnimationFade) {
        // The fade moves one fixed step per tick however late the timer is; n merely shifts the
        // limit above which the value is set to 101.
        m_nFadePercent += m_nFadeStep;
        if (m_nFadePercent > 100 + n * m_nFadeStep) m_nFadePercent = 101;
    }
    // Besides preventing overshoot, the clamp makes the exact comparisons with 0 and the final
    // size below reliable.
    m_sizeCurrent.cx = std::clamp<int>(m_sizeCurrent.cx, 0, m_sizeFinal.cx);
    m_sizeCurrent.cy = std::clamp<int>(m_sizeCurrent.cy, 0, m_sizeFinal.cy);

    const BOOL inside = IsCursorInside();
    // A fading window is closed at half strength, the others once a side has shrunk to nothing.
    // With the cursor inside, the close is skipped and the window is restored instead.
    if (m_bHiding && !inside) {
        const BOOL gone = type == kAnimationFade ? m_nFadePercent <= 50
                                                 : (m_sizeCurrent.cx == 0 || m_sizeCurrent.cy == 0);
        if (gone) {
            KillTimer(kAnimationTimer);
            PostMessage(WM_CLOSE);
            return;
        }
    }
    // The cursor over the window ends the animation in either direction: a showing window appears
    // whole at once, a hiding one comes back.
    BOOL complete = inside;
    // Unfold is judged by width alone because the rounded height step can fall short. A 70 by 200
    // window steps by 10 and 28, so it is 70 wide when its height is still 196; FinishAnimation
    // supplies the rest.
    if (type == kAnimationFade) complete = complete || m_nFadePercent > 100;
    else if (m_sizeCurrent.cx == m_sizeFinal.cx &&
             (m_sizeCurrent.cy == m_sizeFinal.cy || type == kAnimationUnfold))
        complete = TRUE;
    if (complete) {
        FinishAnimation();
        return;
    }
    // Hiding by unfold or slide shrinks the real window towards its anchored corner. A showing
    // window has its full size from the start, and just the painted part grows.
    if (m_bHiding && type != kAnimationFade) {
        CRect window;
        GetWindowRect(window);
        const int left = m_bAnchorLeft ? window.left : window.right - m_sizeCurrent.cx;
        const int top = m_bAnchorTop ? window.top : window.bottom - m_sizeCurrent.cy;
        SetWindowPos(nullptr, left, top, m_sizeCurrent.cx, m_sizeCurrent.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    s_dwLastAnimationTick = ::GetTickCount();
}

// Brings the window to its final shown state after a completed show or an interrupted hide. A
// second call does nothing because m_bShown is then set.
void CKTPopupWindow::FinishAnimation()
{
    if (m_bShown) return;
    KillTimer(kAnimationTimer);
    // A hiding window that shrank comes back whole at its anchored corner.
    CRect window;
    GetWindowRect(window);
    if (window.Size() != m_sizeFinal) {
        const int left = m_bAnchorLeft ? window.left : window.right - m_sizeFinal.cx;
        const int top = m_bAnchorTop ? window.top : window.bottom - m_sizeFinal.cy;
        SetWindowPos(nullptr, left, top, m_sizeFinal.cx, m_sizeFinal.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_sizeCurrent = m_sizeFinal;
    m_bHiding = FALSE;
    PositionButtons();
    // A window under the mouse is made fully opaque instead of taking its configured transparency.
    ApplyAlphaWithShadow(m_bHovered ? 255 : m_nTransparency);
    ShowShadow();
    if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr) {
        m_pDialog->SetWindowPos(nullptr, 0, 0, 0, 0,
                                SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_pDialog->ValidateRect(nullptr);
    }
    // Must be set before the redraws below, otherwise PaintWindow would still paint from the
    // snapshots.
    m_bShown = TRUE;
    for (CKTPopupWndButton* button : {GetCloseButton(), GetPinButton(), GetOptionsButton()})
        if (button != nullptr) button->RedrawWindow();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The closing delay is counted from the end of the animation, not from its start.
    if (m_nAutoCloseTime > 0) SetTimer(kAutoCloseTimer, UINT(m_nAutoCloseTime), nullptr);
}

// The bit pointers belong to the DIB sections and become invalid with them, so they are cleared
// too. Calling this without snapshots is harmless.
void CKTPopupWindow::DeleteSnapshots()
{
    for (HBITMAP* bitmap : {&m_bmpBackground, &m_bmpWindow, &m_bmpBlend}) {
        if (*bitmap != nullptr) ::DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
    m_pBitsBackground = m_pBitsWindow = m_pBitsBlend = nullptr;
}

void CKTPopupWindow::MakeSnapshots(CDC* dc)
{
    const CSize size(std::max<int>(1, m_sizeFinal.cx), std::max<int>(1, m_sizeFinal.cy));
    const BOOL fade = GetEffectiveAnimation() == kAnimationFade;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    // The DIB sections give PaintAnimation direct access to the pixels for blending. With 8 bits
    // or fewer and no fade, a single compatible bitmap is enough.
    if (fade || globalData.nBitsPerPixel > 8) {
        m_bmpBackground = CKTDrawManager::CreateDibSection32(size, &m_pBitsBackground);
        m_bmpWindow = CKTDrawManager::CreateDibSection32(size, &m_pBitsWindow);
        m_bmpBlend = CKTDrawManager::CreateDibSection32(size, &m_pBitsBlend);
        if (m_bmpBackground == nullptr || m_bmpWindow == nullptr || m_bmpBlend == nullptr) {
            DeleteSnapshots();  // the next paint tries again
            return;
        }
        // Both bitmaps start with what the device context shows now: one keeps it as the picture
        // the fade starts from, the other is then printed over.
        HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), m_bmpBackground);
        memory.BitBlt(0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
        ::SelectObject(memory.GetSafeHdc(), m_bmpWindow);
        memory.BitBlt(0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
        ::SelectObject(memory.GetSafeHdc(), previous);
    } else {
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(dc, size.cx, size.cy);
        // Detach keeps the local CBitmap from deleting the handle at the end of the block;
        // DeleteSnapshots frees it later.
        m_bmpWindow = static_cast<HBITMAP>(bitmap.Detach());
    }
    if (CanBeTransparent()) ApplyAlpha(m_nTransparency);
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), m_bmpWindow);
    SendMessage(WM_PRINT, WPARAM(memory.GetSafeHdc()), kPrintAll);
    // Hidden after the print, so that buttons visible until now are in the picture but do not
    // stand on top of the animation.
    for (CKTPopupWndButton* button : {GetCloseButton(), GetPinButton(), GetOptionsButton()})
        if (button != nullptr) button->ShowWindow(SW_HIDE);
    // StartAnimation has hidden the content dialog, so it is printed separately, with the viewport
    // origin moved to its place in the window.
    if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr) {
        CRect place;
        m_pDialog->GetWindowRect(place);
        ScreenToClient(place);
        const CPoint origin = memory.SetViewportOrg(place.TopLeft());
        m_pDialog->SendMessage(WM_PRINT, WPARAM(memory.GetSafeHdc()), kPrintAll);
        memory.SetViewportOrg(origin);
    }
    ::SelectObject(memory.GetSafeHdc(), previous);
}

void CKTPopupWindow::PaintAnimation(CDC* dc)
{
    // The snapshots are made at the first paint of the animation and reused for the following
    // ones.
    if (m_bmpWindow == nullptr) MakeSnapshots(dc);
    if (m_bmpWindow == nullptr) return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CRect client;
    GetClientRect(client);
    if (GetEffectiveAnimation() == kAnimationFade && m_pBitsBlend != nullptr) {
        const CSize size(std::max<int>(1, m_sizeFinal.cx), std::max<int>(1, m_sizeFinal.cy));
        const auto* back = static_cast<const std::uint8_t*>(m_pBitsBackground);
        const auto* front = static_cast<const std::uint8_t*>(m_pBitsWindow);
        auto* blend = static_cast<std::uint8_t*>(m_pBitsBlend);
        const int p = std::clamp(m_nFadePercent, 0, 100);
        const size_t bytes = size_t(size.cx) * size_t(size.cy) * 4;
        // Mixes each byte by percentage: at p = 25, a background of 200 and a window value of 100
        // give (15000 + 2500) / 100 = 175. Rows of 32-bit pixels have no padding, so one loop
        // covers the whole bitmap.
        for (size_t i = 0; i < bytes; ++i) blend[i] = std::uint8_t((back[i] * (100 - p) + front[i] * p) / 100);
        HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), m_bmpBlend);
        dc->BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
        ::SelectObject(memory.GetSafeHdc(), previous);
        return;
    }
    // The snapshot's top-left part is drawn against the anchored edge, so the picture moves in
    // rather than being uncovered. With a client width of 300 and a current width of 30, a
    // right-anchored window shows the leftmost 30 columns at x = 270.
    const int x = m_bAnchorLeft ? 0 : client.right - m_sizeCurrent.cx;
    const int y = m_bAnchorTop ? 0 : client.bottom - m_sizeCurrent.cy;
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), m_bmpWindow);
    dc->BitBlt(x, y, m_sizeCurrent.cx, m_sizeCurrent.cy, &memory, 0, 0, SRCCOPY);
    ::SelectObject(memory.GetSafeHdc(), previous);
}
