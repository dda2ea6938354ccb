// How a popup menu paints its frame and shadow and runs its opening
// animation (unfold, slide or fade on timer 1).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/afxgdi/Dc.h"
#include "platform/user/ScreenUnder.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTShadowWnd.h"
#include "toolkit/toolbars/KTToolBarClass.h"

// Static, so one setting serves all popups. kSystemAnimation leaves the choice to the system's
// menu settings, read in EffectiveAnimationType.
int CKTPopupMenu::m_AnimationType = CKTPopupMenu::kSystemAnimation;
// Milliseconds for one growth step of unfold and slide; a larger value makes them slower. The fade
// does not use it.
int CKTPopupMenu::m_AnimationSpeed = 15;

namespace {

// Percent added to the blend on each timer tick.
constexpr int kFadeStep = 10;
constexpr int kShadowMinBrightness = 100, kShadowMaxBrightness = 65;

BOOL SystemFlag(UINT action)
{
    // Starts as FALSE, so a setting the system fails to report counts as switched off.
    BOOL on = FALSE;
    ::SystemParametersInfo(action, 0, &on, 0);
    return on;
}

// One 32-bit top-down DIB section; its bits through bits.
HBITMAP MakeImage(CSize size, void** bits) { return CKTDrawManager::CreateDibSection32(size, bits); }

// The screen under the popup, so that its shadow darkens what it falls on.
// The pixels go in as the screen shows them, whatever the DC's layout: a
// right-to-left popup gets them mirrored in its logical coordinates.
void CopyScreenUnder(CWnd& popup, CDC* dc)
{
    CRect client;
    popup.GetClientRect(client);
    popup.ClientToScreen(client);
    // In a mirrored window the conversion to screen coordinates can swap left and right;
    // normalizing makes left the smaller again before it is used for the offset.
    client.NormalizeRect();
    CRect window;
    popup.GetWindowRect(window);
    // The saved state brings back the caller's layout and origin, which the next two calls change.
    const int saved = dc->SaveDC();
    dc->SetLayout(0);
    // Lines up window and client coordinates. With the client area 3 pixels inside the window the
    // origin moves by -3, so what is drawn at (3, 3) lands on client point (0, 0).
    dc->OffsetViewportOrg(window.left - client.left, window.top - client.top);
    ::PrintScreenUnderWindow(popup.GetSafeHwnd(), dc->GetSafeHdc());
    dc->RestoreDC(saved);
}

}  // namespace

// An explicit type wins. Otherwise the system is asked on each call: menu animation off gives
// none, menu fading on gives fade, and the remaining case is slide.
int CKTPopupMenu::EffectiveAnimationType()
{
    if (m_AnimationType != kSystemAnimation) return m_AnimationType;
    if (!SystemFlag(SPI_GETMENUANIMATION)) return kNoAnimation;
    return SystemFlag(SPI_GETMENUFADE) ? kFade : kSlide;
}

BOOL CKTPopupMenu::WillAnimate() const
{
    return !m_bAnimationIsDone && !m_bDisableAnimation && !KTToolBarClass::IsCustomizeMode();
}

// Unfold and slide cover the popup's area bit by bit, so a shadow window around the full size
// would show too early. A fade fills the whole area from its first frame and needs no wait. Once
// the animation is done the answer is FALSE for each type, so callers that need the earlier answer
// must ask before the flag is set.
BOOL CKTPopupMenu::ShadowWaitsForAnimation() const
{
    if (m_bAnimationIsDone) return FALSE;
    const int type = EffectiveAnimationType();
    return type == kUnfold || type == kSlide;
}

// ---- painting ----

void CKTPopupMenu::OnPaint()
{
    CPaintDC dc(this);
    if (m_bAnimationIsDone || KTToolBarClass::IsCustomizeMode())
        DrawBackground(&dc);
    else
        DrawAnimationFrame(&dc);
}

// Paints from back to front: shadow, border, side strip, then the caption, scroll buttons and
// resize bar. OnPaint calls it for the finished popup, and DrawAnimationFrame calls it to fill the
// menu image, so it must draw through the DC it is given.
void CKTPopupMenu::DrawBackground(CDC* dc)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    CRect rect;
    GetClientRect(rect);
    const BOOL rtl = IsRightToLeft();
    if (m_iShadowSize > 0 && !KTToolBarClass::IsCustomizeMode()) {
        // The side shadow lies on the left in right-to-left layout.
        (rtl ? rect.left : rect.right) += rtl ? m_iShadowSize : -m_iShadowSize;
        // From here on rect is the menu without its shadow. A 205 by 305 client with a shadow of 5
        // leaves 200 by 300.
        rect.bottom -= m_iShadowSize;
        CopyScreenUnder(*this, dc);
        // Where the shadow must not fall: on the menu button the popup dropped
        // from, or, for a sub-menu opened to the left level with its item, on
        // that item.
        CRect excluded(0, 0, 0, 0);
        CWnd* bar = m_pParentBtn != nullptr ? m_pParentBtn->m_pWndParent : nullptr;
        if (m_bAlignedWithItem && m_DropDirection == kDropLeft) {
            // m_rectParentItem is in screen coordinates, hence the conversion to this popup's
            // client area.
            excluded = m_rectParentItem;
            excluded.bottom += 2;
            ScreenToClient(excluded);
        } else if (bar != nullptr && bar->GetSafeHwnd() != nullptr && GetParentPopupMenu(this) == nullptr) {
            // The button's rectangle is relative to its own bar, so it goes through screen
            // coordinates to reach this popup's. Sub-menus do not come here, as they have a parent
            // popup.
            excluded = m_pParentBtn->Rect();
            excluded.right--;
            excluded.bottom--;
            bar->ClientToScreen(excluded);
            ScreenToClient(excluded);
        }
        // The excluding variant exists on the XP look and looks derived from it; others, and an
        // empty exclusion, take the general call, which is also given the shadow bitmaps this
        // popup holds.
        auto* xp = dynamic_cast<CKTVisualManagerXP*>(look);
        if (xp != nullptr && !excluded.IsRectEmpty())
            xp->DrawPopupShadowExcluding(dc, rect, excluded, m_iShadowSize, kShadowMinBrightness, kShadowMaxBrightness,
                                         rtl);
        else
            look->DrawPopupShadow(dc, rect, m_iShadowSize, kShadowMinBrightness, kShadowMaxBrightness,
                                  &m_bmpShadowBottom, &m_bmpShadowRight, rtl);
    }
    look->DrawMenuBorder(dc, this, rect);
    CRect strip = SideStripRect();
    if (!strip.IsRectEmpty()) {
        if (m_bSideStripGutter && GetMenuBar()->GetSafeHwnd() != nullptr) {
            // The bar's image column runs on through the strip.
            CRect gutter(strip.left, strip.top - 1, strip.left + GetMenuBar()->GutterWidth(), strip.bottom + 1);
            CRect barClient;
            GetMenuBar()->GetClientRect(barClient);
            look->FillBarBackground(dc, GetMenuBar(), barClient, gutter);
            strip.left = gutter.right;
        }
        // When DrawSideStrip reports that it drew nothing, the strip gets the plain button face
        // colour.
        if (!DrawSideStrip(dc, strip)) dc->FillRect(strip, &globalData.brBtnFace);
    }
    DrawFrameParts(dc, rect);
}

// The inside rectangle is the popup without its shadow. The parts are placed by rectangles stored
// beforehand, and an empty caption or resize rectangle means that part is absent.
void CKTPopupMenu::DrawFrameParts(CDC* dc, const CRect& inside)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (!m_rectTearOffCaption.IsRectEmpty()) look->DrawTearOffCaption(dc, m_rectTearOffCaption, m_bTearOffHot);
    if (m_bScrollable && !IsListMode() && GetMenuBar()->GetSafeHwnd() != nullptr) {
        // The buttons lie on the bar's background (a look may leave part of
        // a button to it); the band between the rows and the down button is
        // the bar's too.
        CRect barClient;
        GetMenuBar()->GetClientRect(barClient);
        if (IsScrollUpAvailable()) {
            look->FillBarBackground(dc, GetMenuBar(), barClient, m_rectScrollUp);
            look->DrawMenuScrollButton(dc, m_rectScrollUp, FALSE, m_iScrollMode < 0, FALSE, FALSE);
        }
        if (IsScrollDnAvailable()) {
            const int border = GetBorderSize();
            // With a border of 2 and the down button at 300, the band covers rows 297 to 299.
            const CRect band(inside.left + border, m_rectScrollDn.top - border - 1, inside.right - border,
                             m_rectScrollDn.top);
            look->FillBarBackground(dc, GetMenuBar(), barClient, band);
            look->FillBarBackground(dc, GetMenuBar(), barClient, m_rectScrollDn);
            look->DrawMenuScrollButton(dc, m_rectScrollDn, TRUE, m_iScrollMode > 0, FALSE, FALSE);
        }
    }
    // The last argument packs two flags: 1 for a positive minimum width, 2 for a resize bar at the
    // top, so both together give 3.
    if (!m_rectResize.IsRectEmpty())
        look->DrawMenuResizeBar(dc, m_rectResize, (m_sizeMinResize.cx > 0 ? 1 : 0) | (m_bResizeTop ? 2 : 0));
}

// The first frame builds three images: the screen before the menu, the finished menu, and a buffer
// for blending. Later frames reuse them, so the menu is painted once however many ticks follow.
void CKTPopupMenu::DrawAnimationFrame(CDC* dc)
{
    const CSize size(m_FinalSize.cx + m_iShadowSize, m_FinalSize.cy + m_iShadowSize);
    if (size.cx <= 0 || size.cy <= 0) return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    const int type = EffectiveAnimationType();
    // Clearing the handles along with deleting the bitmaps matters: a null m_bmpMenu is the sign
    // that the images must be built.
    auto dropImages = [this] {
        for (HBITMAP* image : {&m_bmpScreen, &m_bmpMenu, &m_bmpBlend}) {
            if (*image != nullptr) ::DeleteObject(*image);
            *image = nullptr;
        }
    };
    // A popup that changed its size (all commands shown) makes its images anew.
    if (m_bmpMenu != nullptr && size != m_sizeAnimationImage) dropImages();
    if (m_bmpMenu == nullptr) {
        m_sizeAnimationImage = size;
        m_bmpScreen = MakeImage(size, &m_pScreenBits);
        m_bmpMenu = MakeImage(size, &m_pMenuBits);
        m_bmpBlend = MakeImage(size, &m_pBlendBits);
        if (m_bmpScreen == nullptr || m_bmpMenu == nullptr || m_bmpBlend == nullptr) {
            dropImages();  // the next tick tries again
            return;
        }
        HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), m_bmpScreen);
        // Taken from the window's own DC before the menu is drawn there, this is the picture the
        // fade starts from.
        memory.BitBlt(0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
        ::SelectObject(memory.GetSafeHdc(), m_bmpMenu);
        memory.BitBlt(0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
        DrawBackground(&memory);
        CRect bar;
        GetMenuBar()->GetWindowRect(bar);
        ScreenToClient(bar);
        // The bar paints from its own corner at (0, 0), so the origin is moved to where its window
        // lies in the popup, then put back.
        const CPoint origin = memory.SetViewportOrg(bar.TopLeft());
        GetMenuBar()->DoPaint(&memory);
        memory.SetViewportOrg(origin);
        ::SelectObject(memory.GetSafeHdc(), previous);
    }
    if (type == kFade) {
        const auto* screen = static_cast<const std::uint8_t*>(m_pScreenBits);
        const auto* menu = static_cast<const std::uint8_t*>(m_pMenuBits);
        auto* blend = static_cast<std::uint8_t*>(m_pBlendBits);
        // Held at 100 so that the screen's weight, 100 minus this, cannot go below zero.
        const int percent = std::min(m_iFadePercent, 100);
        // Four bytes for each pixel; rows of 32-bit pixels have no padding, so the image is one
        // unbroken run.
        const size_t bytes = static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy) * 4;
        // Each byte is a weighted mean. At 30 percent, a screen value of 200 and a menu value of
        // 100 give (200 * 70 + 100 * 30) / 100 = 170.
        for (size_t i = 0; i < bytes; ++i) blend[i] = static_cast<std::uint8_t>((screen[i] * (100 - percent) + menu[i] * percent) / 100);
        HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), m_bmpBlend);
        dc->BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
        ::SelectObject(memory.GetSafeHdc(), previous);
    } else if (type == kUnfold || type == kSlide) {
        CRect client;
        GetClientRect(client);
        // The part shown sticks to the edge the popup grows from. In a client 300 high with 100
        // grown from the bottom, y is 200, and the image's first 100 rows appear there, because
        // the source corner stays (0, 0).
        const int x = m_bGrowsFromLeft ? 0 : client.right - m_AnimSize.cx;
        const int y = m_bGrowsFromTop ? 0 : client.bottom - m_AnimSize.cy;
        HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), m_bmpMenu);
        dc->BitBlt(x, y, m_AnimSize.cx, m_AnimSize.cy, &memory, 0, 0, SRCCOPY);
        ::SelectObject(memory.GetSafeHdc(), previous);
    }
}

// ---- animation ----

void CKTPopupMenu::OnTimer(UINT_PTR id)
{
    // An animation tick that arrives after the end is not a step; it falls through to the base
    // class.
    if (id == kAnimationTimer && !m_bAnimationIsDone) {
        AnimationStep();
        return;
    }
    if (id == kScrollTimer) {
        ScrollStep();
        return;
    }
    CMiniFrameWnd::OnTimer(id);
}

void CKTPopupMenu::AnimationStep()
{
    const DWORD now = ::GetTickCount();
    // Growth follows elapsed time, so late ticks catch up: 40 ms at a speed of 15 is 2.67, rounded
    // to 3 steps. The lower bound of 1 prevents a division by zero, and the unsigned subtraction
    // survives the tick counter's wrap.
    const int steps = static_cast<int>(std::lround(static_cast<double>(now - m_dwStartTick) / std::max(m_AnimationSpeed, 1)));
    const int type = EffectiveAnimationType();
    BOOL complete = FALSE;
    switch (type) {
    case kUnfold:
        m_AnimSize.cx += steps * GetMenuBar()->ButtonWidth();
        m_AnimSize.cy += steps * GetMenuBar()->GetRowHeight();
        // Reaching either full dimension, shadow included, ends the unfolding; the other one then
        // jumps to its final value below.
        complete = m_AnimSize.cx - m_iShadowSize >= m_FinalSize.cx || m_AnimSize.cy - m_iShadowSize >= m_FinalSize.cy;
        break;
    case kSlide:
        m_AnimSize.cy += steps * GetMenuBar()->GetRowHeight();
        complete = m_AnimSize.cy - m_iShadowSize >= m_FinalSize.cy;
        break;
    case kFade:
        m_iFadePercent += kFadeStep;
        // The test is "above", so a frame at exactly 100 percent is still drawn. Counting from 0,
        // the tenth tick reaches 100 and the eleventh ends the fade.
        complete = m_iFadePercent > 100;
        break;
    default:
        complete = TRUE;
        break;
    }
    if (complete) {
        // Must be read before m_bAnimationIsDone is set, since ShadowWaitsForAnimation answers
        // FALSE from then on and the shadow would not be brought up.
        const BOOL shadowWaited = ShadowWaitsForAnimation();
        m_AnimSize = CSize(m_FinalSize.cx + m_iShadowSize, m_FinalSize.cy + m_iShadowSize);
        KillTimer(kAnimationTimer);
        GetMenuBar()->SetWindowPos(nullptr, 0, 0, 0, 0,
                                  SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        GetMenuBar()->ValidateRect(nullptr);
        // From the repaint below onward, OnPaint draws the real background instead of an animation
        // frame.
        m_bAnimationIsDone = TRUE;
        if (m_pShadowWnd != nullptr && shadowWaited) m_pShadowWnd->UpdatePosition();
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The next tick measures its elapsed time from this one.
    m_dwStartTick = now;
    // A popup grown from its bottom edge shaded its strips while it grew: once
    // it stands, they are taken from the screen again.
    if (complete && m_iShadowSize > 0 && type != kFade && !m_bGrowsFromTop) RedrawShadow(nullptr);
}

void CKTPopupMenu::SetShadowActive(BOOL active)
{
    // During an unfold or slide the change is not passed on to the shadow window.
    if (m_pShadowWnd != nullptr && !ShadowWaitsForAnimation()) m_pShadowWnd->SetActive(static_cast<BYTE>(active));
}

void CKTPopupMenu::OnWindowPosChanged(WINDOWPOS* position)
{
    CMiniFrameWnd::OnWindowPosChanged(position);
    // The resize loop keeps the shadow hidden until the size is final.
    if (m_pShadowWnd == nullptr || m_pShadowWnd->GetSafeHwnd() == nullptr || m_bIsResizing) return;
    if ((position->flags & SWP_HIDEWINDOW) != 0) {
        m_pShadowWnd->ShowWindow(SW_HIDE);
        return;
    }
    // Each flag says that something did not change, so this is false just when both are set. With
    // SWP_NOSIZE alone the window moved, and the shadow has to follow.
    const BOOL movedOrSized = (position->flags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE);
    if ((movedOrSized || (position->flags & SWP_SHOWWINDOW) != 0) && !ShadowWaitsForAnimation() && IsWindowVisible())
        m_pShadowWnd->UpdatePosition();
}
