// The non-client side of a floating frame: the caption height, the caption
// buttons and their arrangement, the hit test that lets the system size the
// frame by its border while the frame drags itself by its caption, and the
// double-buffered non-client painting through the look.
#include "toolkit/docking/KTMiniFrameWnd.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/controls/KTCaptionMenuButton.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Builds a floating frame's own title strip and keeps its buttons in step with the mouse. Button
// positions, the caption rectangle and the painting use window coordinates, with 0,0 at the
// frame's top-left corner, while the tracked mouse points are screen coordinates.
// SetCaptionButtons rebuilds the button list and ArrangeCaptionButtons places it; hit testing and
// painting then read those positions, so a new width or caption height needs a new arrangement.
// The hot and the pressed button are kept as hit codes, and a change to either repaints through
// WM_NCPAINT, narrowed by m_rectRedraw.
constexpr int kButtonGap = 4;
constexpr int kTrackExtra = 15;
constexpr int kToolbarBorder = 3;
constexpr int kFrameBorder = 4;
constexpr int kTextInset = 2;

}  // namespace

// ---- Caption buttons ------------------------------------------------------------------------------

void CKTMiniFrameWnd::DeleteCaptionButtons()
{
    // The frame owns these raw pointers. Anything FindButton or AddCaptionButton returned earlier
    // dangles from here on.
    for (CKTCaptionButton* button : m_buttons) delete button;
    m_buttons.clear();
}

// The hot and pressed buttons are looked up by code each time, so after a rebuild the caller gets
// the new button or null, not a deleted one.
CKTCaptionButton* CKTMiniFrameWnd::FindButton(UINT hit) const
{
    auto at = std::find_if(m_buttons.begin(), m_buttons.end(),
                           [hit](const CKTCaptionButton* button) { return button->GetHit() == hit; });
    return at == m_buttons.end() ? nullptr : *at;
}

// Keeps one button per hit code: a repeated request returns the button already in the list, which
// stays owned by the list.
CKTCaptionButton* CKTMiniFrameWnd::AddCaptionButton(UINT hit)
{
    if (CKTCaptionButton* existing = FindButton(hit)) return existing;
    CKTCaptionButton* button = nullptr;
    if (hit == kCaptionMiniFrameMenu) {
        auto* menuButton = new CKTCaptionMenuButton(hit, FALSE, this);
        menuButton->m_bOSMenu = FALSE;  // the toolkit's menus, like the panes' own position menu
        button = menuButton;
    } else {
        button = new CKTCaptionButton(hit, FALSE, this);
    }
    button->m_bIsMiniFrameButton = TRUE;
    m_buttons.push_back(button);
    return button;
}

// The requested bits are corrected first. On a frame without a toolbar the dock manager's settings
// decide the maximise and menu buttons whatever the caller asked, and with no dock manager both
// are dropped. A toolbar frame loses maximise but keeps the caller's menu bit.
void CKTMiniFrameWnd::SetCaptionButtons(DWORD bits)
{
    const BOOL wasMaximized = IsMaximized();
    DeleteCaptionButtons();
    m_dwCaptionButtons = 0;
    CKTDockManager* manager = GetDockManager();
    const BOOL maximizable = manager != nullptr && manager->m_bFloatingPanesMaximize;
    const BOOL menu = manager != nullptr && manager->m_bFloatingPositionMenu;
    if (m_bHostsToolbar || !maximizable) bits &= ~kMiniFrameMaximize;
    if (!m_bHostsToolbar) {
        bits = menu ? bits | kMiniFrameMenu : bits & ~kMiniFrameMenu;
        if (maximizable) bits |= kMiniFrameMaximize;
    }
    CKTBaseControlBar* bar = GetControlBar();
    // The order of these calls is the order on screen, since the first right-aligned button is
    // placed outermost. A bar that can't be closed gets no close button, though the bit stays in
    // m_dwCaptionButtons.
    if ((bits & kMiniFrameClose) != 0 && bar != nullptr && bar->CanBeClosed()) AddCaptionButton(kCaptionCloseFrame);
    if ((bits & kMiniFrameMaximize) != 0) AddCaptionButton(wasMaximized ? kCaptionRestore : kCaptionMaximize);
    if ((bits & kMiniFramePin) != 0) AddCaptionButton(kCaptionPin);
    if ((bits & kMiniFramePinAlt) != 0) AddCaptionButton(kCaptionMenu);
    if ((bits & kMiniFrameMenu) != 0) AddCaptionButton(kCaptionMiniFrameMenu);
    m_dwCaptionButtons = bits;
    // These codes described the deleted buttons; kept, they would tie the old mouse state to a new
    // button with the same code.
    m_nHotButton = 0;
    m_nPressedButton = 0;
    RebuildTooltips();
    ArrangeCaptionButtons();
    if (GetSafeHwnd() != nullptr) SendMessage(WM_NCPAINT);
}

// Places left-aligned buttons from the left edge inwards and the others from the right edge
// inwards; hidden ones take no room. With a caption from 4 to 196 and buttons 16 wide, the
// right-hand ones start at 180, then 160, each 4 apart.
void CKTMiniFrameWnd::ArrangeCaptionButtons()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect caption;
    GetCaptionRect(caption);
    const CSize size = CKTCaptionButton::CalcSize(this);
    const int y = caption.top + (m_nCaptionHeight - size.cy) / 2;
    int left = caption.left;
    int right = caption.right;
    for (CKTCaptionButton* button : m_buttons) {
        if (button->m_bHidden) continue;
        if (button->m_bLeftAlign) {
            button->Move(CPoint(left, y));
            left += size.cx + kButtonGap;
        } else {
            // On a frame too narrow for its buttons, the ones that don't fit pile up at the
            // caption's left edge instead of leaving the frame.
            const int x = std::max(static_cast<int>(caption.left), right - static_cast<int>(size.cx));
            button->Move(CPoint(x, y));
            right = x - kButtonGap;
        }
    }
    UpdateTooltipRects();
}

CKTCaptionButton* CKTMiniFrameWnd::ButtonFromPoint(CPoint screenPoint) const
{
    CRect window;
    GetWindowRect(window);
    return CaptionButtonAt(m_buttons, window, screenPoint);
}

// Narrows one non-client paint to the button's rectangle. SendMessage returns only after the
// paint, so the rectangle can be cleared straight away; left set, it would clip later full paints,
// because an empty rectangle stands for the whole non-client area.
void CKTMiniFrameWnd::RedrawCaptionButton(CKTCaptionButton* button)
{
    if (button == nullptr || GetSafeHwnd() == nullptr) return;
    button->GetRect(m_rectRedraw);
    SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
}

void CKTMiniFrameWnd::TrackCaptionButtons(CPoint screenPoint)
{
    CKTCaptionButton* hot = ButtonFromPoint(screenPoint);
    // A disabled button counts as no button, so it never becomes hot and can't be pressed.
    if (hot != nullptr && !hot->m_bEnabled) hot = nullptr;
    const UINT hotId = hot != nullptr ? hot->GetHit() : 0;
    if (hotId == m_nHotButton) return;
    CKTCaptionButton* old = FindButton(m_nHotButton);
    if (old != nullptr) old->m_bFocused = FALSE;
    if (hot != nullptr) hot->m_bFocused = TRUE;
    const UINT oldId = m_nHotButton;
    m_nHotButton = hotId;
    RedrawCaptionButton(hot);
    RedrawCaptionButton(old);
    // While a button is held down the capture stays as it is, even when the cursor leaves the
    // button.
    if (m_nPressedButton != 0) return;
    // Capture is taken on entering the buttons and given up on leaving them, not when moving
    // between two. It lets the frame notice the cursor leaving the window, and it makes a press on
    // a button arrive as a client message in OnLButtonDown.
    if (hotId != 0 && oldId == 0) {
        SetCapture();
        m_bButtonCapture = TRUE;
    } else if (hotId == 0 && oldId != 0) {
        // The flag is cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED
        // at once and OnCaptureChanged would otherwise reset the buttons again.
        m_bButtonCapture = FALSE;
        if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    }
}

// Clears each flag and code before its redraw, so the button is painted in its resting state.
void CKTMiniFrameWnd::ResetCaptionButtons()
{
    if (CKTCaptionButton* pressed = FindButton(m_nPressedButton)) {
        pressed->m_bPushed = FALSE;
        m_nPressedButton = 0;
        RedrawCaptionButton(pressed);
    }
    if (CKTCaptionButton* hot = FindButton(m_nHotButton)) {
        hot->m_bFocused = FALSE;
        m_nHotButton = 0;
        RedrawCaptionButton(hot);
    }
    m_nPressedButton = 0;
    m_nHotButton = 0;
    // The release can re-enter this method through OnCaptureChanged; both codes are already zero
    // by then, so the inner call has nothing left to undo.
    if (m_bButtonCapture && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    m_bButtonCapture = FALSE;
}

// Non-client messages carry screen coordinates, so the point goes on unconverted, unlike in
// OnMouseMove. Nothing is tracked during a caption drag.
void CKTMiniFrameWnd::OnNcMouseMove(UINT hit, CPoint point)
{
    if (!m_bBlockMove && !m_bCaptured) TrackCaptionButtons(point);
    CWnd::OnNcMouseMove(hit, point);
}

// ---- Geometry -----------------------------------------------------------------------------------

void CKTMiniFrameWnd::CalcCaptionHeight()
{
    const HWND window = GetSafeHwnd();
    CKTVisualManager* look = CKTVisualManager::Current();
    int base = 0;
    if (look->IsLargeCaptionFont()) {
        base = globalUtils.GetLargeTextHeight(window);
    } else {
        const DAVI_GLOBAL_DATA_DPI* dpi = globalData.GetDpiDataForWindow(window);
        base = globalData.GetSystemMetricsForDpi(SM_CYSMCAPTION, dpi != nullptr ? dpi->nDpi : 96);
    }
    base += look->GetCaptionButtonExtraSize().cy;
    // The caption is never lower than a button, which keeps the centring offset in
    // ArrangeCaptionButtons from going negative. A base of 20 with buttons 23 high gives 23, and a
    // minimum track size of 38 both ways.
    m_nCaptionHeight = std::max(base, static_cast<int>(CKTCaptionButton::CalcSize(this).cy));
    m_nMinTrackWidth = m_nMinTrackHeight = m_nCaptionHeight + kTrackExtra;
}

// The rectangle carries four thicknesses, not a position. It ignores the maximised state; callers
// that need no border then clear it themselves.
void CKTMiniFrameWnd::GetBorderSize(CRect& rect) const
{
    const int size = m_bHostsToolbar ? kToolbarBorder : kFrameBorder;
    rect.SetRect(size, size, size, size);
}

// In window coordinates: a pane frame 200 wide with a caption height of 20 gives 4,4 to 196,24.
void CKTMiniFrameWnd::GetCaptionRect(CRect& rect) const
{
    CRect border;
    GetBorderSize(border);
    if (IsMaximized()) border.SetRectEmpty();
    CRect window;
    GetWindowRect(window);
    rect.SetRect(border.left, border.top, window.Width() - border.right, border.top + m_nCaptionHeight);
}

// The first rectangle comes in as the proposed window and goes out as the client area. A pane
// frame at 100,100 to 300,250 with a caption height of 20 leaves 104,124 to 296,246.
void CKTMiniFrameWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    CRect border;
    GetBorderSize(border);
    if (IsMaximized()) border.SetRectEmpty();
    CRect& rect = *reinterpret_cast<CRect*>(&params->rgrc[0]);
    rect.left += border.left;
    rect.top += border.top + m_nCaptionHeight;
    rect.right -= border.right;
    rect.bottom -= border.bottom;
    // A window smaller than its borders and caption gets an empty client area instead of an
    // inverted one.
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
}

// Takes a screen point and tests client area, caption and border in that order. Plain caption
// answers HTCLIENT, so the press reaches OnLButtonDown and the system starts no move of its own;
// with detectCaption the whole strip, buttons included, answers HTCAPTION.
LRESULT CKTMiniFrameWnd::HitTest(CPoint point, BOOL detectCaption)
{
    // While toolbars are customised only a frame holding a toolbar is reached.
    const CKTBaseControlBar* held = GetControlBar();
    if (KTToolBarClass::IsCustomizeMode() && held != nullptr && !held->IsKindOf(RUNTIME_CLASS(CKTToolBar)))
        return HTNOWHERE;
    CRect window;
    GetWindowRect(window);
    if (!window.PtInRect(point)) return HTNOWHERE;
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    if (client.PtInRect(point)) return HTCLIENT;
    CRect border;
    GetBorderSize(border);
    if (IsMaximized()) border.SetRectEmpty();
    const CRect caption(window.left + border.left, window.top + border.top, window.right - border.right,
                        window.top + border.top + m_nCaptionHeight);
    if (caption.PtInRect(point)) {
        if (detectCaption) return HTCAPTION;
        CKTCaptionButton* button = ButtonFromPoint(point);
        return button != nullptr ? static_cast<LRESULT>(button->GetHit()) : HTCLIENT;
    }
    // Only a maximised frame has all four thicknesses at zero. IsRectEmpty would not do here:
    // equal thicknesses such as 4,4,4,4 already count as empty.
    if (border.IsRectNull()) return CWnd::OnNcHitTest(point);
    const CRect inner(window.left + border.left, window.top + border.top, window.right - border.right,
                      window.bottom - border.bottom);
    const bool left = point.x < inner.left, right = point.x >= inner.right;
    const bool top = point.y < inner.top, bottom = point.y >= inner.bottom;
    // A corner belongs to the first side tested: the top corners size the top, the bottom-left one
    // the left side, the bottom-right one the bottom.
    if (m_bHostsToolbar) {
        // Side strips only, the full length of each side.
        if (top) return HTTOP;
        if (left) return HTLEFT;
        if (bottom) return HTBOTTOM;
        if (right) return HTRIGHT;
        return CWnd::OnNcHitTest(point);
    }
    // Corners reach half a cursor along each edge, as the border alone is too thin to aim at. With
    // a reach of 16, a point on the top border 10 from the left gives HTTOPLEFT, and one 30 from
    // the left HTTOP.
    const int cx = globalUtils.ScaleIntForWindow(::GetSystemMetrics(SM_CXCURSOR) / 2, GetSafeHwnd());
    const int cy = globalUtils.ScaleIntForWindow(::GetSystemMetrics(SM_CYCURSOR) / 2, GetSafeHwnd());
    const bool nearLeft = point.x < window.left + cx, nearRight = point.x >= window.right - cx;
    const bool nearTop = point.y < window.top + cy, nearBottom = point.y >= window.bottom - cy;
    // The order settles overlaps: on a frame so narrow that a point is near both sides, the
    // top-left corner wins.
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if (top && !nearRight) return HTTOP;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if (right && !nearBottom) return HTRIGHT;
    if ((right && nearBottom) || (bottom && nearRight)) return HTBOTTOMRIGHT;
    if (bottom && !nearLeft) return HTBOTTOM;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if (left) return HTLEFT;
    return CWnd::OnNcHitTest(point);
}

LRESULT CKTMiniFrameWnd::OnNcHitTest(CPoint point) { return HitTest(point, FALSE); }

BOOL CKTMiniFrameWnd::OnSetCursor(CWnd* window, UINT hit, UINT message)
{
    LPCSTR cursor = nullptr;
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: cursor = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: cursor = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: cursor = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: cursor = IDC_SIZENESW; break;
    default: return CWnd::OnSetCursor(window, hit, message);
    }
    ::SetCursor(::LoadCursor(nullptr, cursor));
    // TRUE ends the cursor handling, so the sizing cursor set above stays.
    return TRUE;
}

// ---- Painting ------------------------------------------------------------------------------------

void CKTMiniFrameWnd::DrawBorderArea(CDC* dc, CRect window)
{
    CRect border;
    GetBorderSize(border);
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_bHostsToolbar) {
        CRect caption;
        GetCaptionRect(caption);
        const int saved = dc->SaveDC();
        // The caption is left out of the fill because FillMiniFrameCaption paints it afterwards.
        // The clip is restored before the look draws the border over the full window.
        dc->ExcludeClipRect(caption);
        dc->FillRect(window, &globalData.brBarFace);
        dc->RestoreDC(saved);
        look->DrawMiniFrameCaptionBorder(dc, this, window);
    } else {
        look->DrawMiniFrameBorder(dc, this, window, CSize(border.left, border.top), m_nDockKind);
    }
}

// Toolbar frames draw their buttons as inactive at all times. The pin button gets state 0 while
// the frame is pinned, and every other case gets 1.
void CKTMiniFrameWnd::DrawCaptionButtons(CDC* dc)
{
    const BOOL active = m_bActive && !m_bHostsToolbar;
    for (CKTCaptionButton* button : m_buttons) {
        const int state = button->GetHit() == kCaptionPin && m_bPinned ? 0 : 1;
        button->Draw(dc, active, TRUE, state, FALSE);
        // The colour DrawNonClient lent for this pass is taken back, so the next pass must set it
        // again.
        button->m_clrForeground = static_cast<COLORREF>(-1);
    }
}

// Draws in window coordinates, so the same code serves the memory bitmap and the window's own
// device context. The client area is clipped out, and so is all but m_rectRedraw when that is set.
void CKTMiniFrameWnd::DrawNonClient(CDC* dc)
{
    CRect window;
    GetWindowRect(window);
    window.OffsetRect(-window.left, -window.top);
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    CRect frame;
    GetWindowRect(frame);
    client.OffsetRect(-frame.left, -frame.top);
    const int saved = dc->SaveDC();
    dc->ExcludeClipRect(client);
    if (!m_rectRedraw.IsRectEmpty()) dc->IntersectClipRect(m_rectRedraw);
    DrawBorderArea(dc, window);
    CRect caption;
    GetCaptionRect(caption);
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL active = m_bActive && !m_bHostsToolbar;
    // The fill comes before text and buttons: it would cover them, and it returns the colour both
    // use.
    const COLORREF text = look->FillMiniFrameCaption(dc, this, caption, active, m_bHostsToolbar);
    int left = caption.left;
    int right = caption.right;
    for (CKTCaptionButton* button : m_buttons) {
        button->m_clrForeground = text;
        if (button->m_bHidden) continue;
        CRect rect;
        button->GetRect(rect);
        // The title gets what the visible buttons leave free. With a caption from 4 to 196 and
        // right-hand buttons at 180 and 160, the text runs from 6 to 158 after the inset.
        if (button->m_bLeftAlign)
            left = std::max(left, static_cast<int>(rect.right) + 2);
        else
            right = std::min(right, static_cast<int>(rect.left));
    }
    CRect area(left, caption.top, right, caption.bottom);
    area.DeflateRect(kTextInset, 0);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(text);
    const DAVI_GLOBAL_DATA_DPI* dpi = globalData.GetDpiDataForWindow(GetSafeHwnd());
    const auto& data = dpi != nullptr ? *dpi : static_cast<const DAVI_GLOBAL_DATA_DPI&>(globalData);
    const CFont* font = look->IsLargeCaptionFont()          ? &data.fontLarge
                        : look->IsMiniFrameCaptionBold(this) ? &data.fontBold
                                                             : &data.fontRegular;
    CFont* oldFont = dc->SelectObject(const_cast<CFont*>(font));
    CString title = GetCaptionText();
    if (look->IsCaptionTextUppercase(this)) title.MakeUpper();
    look->DrawDockingCaptionText(dc, GetFirstVisibleBar(), title, area);
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    DrawCaptionButtons(dc);
    dc->RestoreDC(saved);
}

// Without a dock manager, or while its updates are locked, nothing is painted, not even the
// system's default frame.
void CKTMiniFrameWnd::OnNcPaint()
{
    CKTDockManager* manager = GetDockManager();
    if (manager == nullptr || manager->IsUpdateLocked()) return;
    CKTWindowDC dc(this);
    CRect window;
    GetWindowRect(window);
    CDC memory;
    CBitmap bitmap;
    // If the memory context or bitmap can't be created, the frame is painted straight to the
    // window.
    if (memory.CreateCompatibleDC(&dc) && bitmap.CreateCompatibleBitmap(&dc, window.Width(), window.Height())) {
        CBitmap* old = memory.SelectObject(&bitmap);
        DrawNonClient(&memory);
        CRect client;
        GetClientRect(client);
        ClientToScreen(client);
        client.OffsetRect(-window.left, -window.top);
        // The same clipping is repeated for the copy, since the bitmap holds nothing drawn in the
        // client area or outside m_rectRedraw, and copying those parts would put stray pixels on
        // screen.
        dc.ExcludeClipRect(client);
        if (!m_rectRedraw.IsRectEmpty()) dc.IntersectClipRect(m_rectRedraw);
        CRect box;
        dc.GetClipBox(box);
        dc.BitBlt(box.left, box.top, box.Width(), box.Height(), &memory, box.left, box.top, SRCCOPY);
        // The bitmap is destroyed before the memory context, being declared after it, and GDI
        // doesn't delete a bitmap that is still selected.
        memory.SelectObject(old);
    } else {
        DrawNonClient(&dc);
    }
}
