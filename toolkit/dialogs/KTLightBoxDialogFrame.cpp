// The light box's non-client side: its own caption band with the close
// button and its one-pixel border in place of the system frame, the close
// button's mouse handling, the hit test that keeps the dialog in place, and
// the activation that follows the frame as a mini frame's does.
#include "toolkit/dialogs/KTLightBoxDialog.h"

#include <algorithm>

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTLightBoxShadow.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// RGB() leaves the top byte zero, so neither kAutomatic nor kNoBorder can equal a real colour.
// That lets both travel in the same COLORREF parameters as ordinary colours.
constexpr COLORREF kAutomatic = 0xFF000000;
constexpr COLORREF kNoBorder = static_cast<COLORREF>(-1);
constexpr int kCaptionTextInset = 8;
constexpr int kSideLeft = 1;
constexpr int kSideTop = 2;
constexpr int kSideRight = 4;
constexpr int kSideBottom = 8;

}  // namespace

// A docked dialog keeps only the border that faces the rest of the layer: position 1 sits at the
// left and draws its right edge. A centred one draws all four. The calc-size, paint, hit rectangle
// and extent code all take their border pixels from here, so a change in this method moves them
// together.
int CKTLightBoxDialog::BorderSides() const
{
    if (m_params.clrBorder == kNoBorder) return 0;
    switch (m_params.nPosition) {
    case 1: return kSideRight;
    case 2: return kSideLeft;
    case 3: return kSideBottom;
    case 4: return kSideTop;
    default: return kSideLeft | kSideTop | kSideRight | kSideBottom;
    }
}

// PaintNonClient asks for the colour only when BorderSides is not 0, so kNoBorder does not reach a
// fill. An explicit colour wins even under high contrast; only the automatic one follows the
// system or the look.
COLORREF CKTLightBoxDialog::BorderColor() const
{
    if (m_params.clrBorder != kAutomatic) return m_params.clrBorder;
    if (globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast) return ::GetSysColor(COLOR_WINDOWFRAME);
    return IsThemedLook() ? globalData.clrBarShadow : globalData.clrBtnShadow;
}

// Must agree with what OnNcCalcSize trims. A centred dialog with a border and a 30-pixel caption
// gives (2, 32): one pixel left and right, and 30 plus one pixel top and bottom.
CSize CKTLightBoxDialog::NonClientExtent() const
{
    const int sides = BorderSides();
    const int horizontal = ((sides & kSideLeft) ? 1 : 0) + ((sides & kSideRight) ? 1 : 0);
    const int vertical = ((sides & kSideTop) ? 1 : 0) + ((sides & kSideBottom) ? 1 : 0);
    return CSize(horizontal, vertical + std::max(m_nCaptionHeight, 1));
}

LRESULT CKTLightBoxDialog::OnNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = TKTInternalScrollBarWrapperWnd<CKTDialog>::WindowProc(WM_NCCALCSIZE, wParam, lParam);
    // With a non-zero wParam, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
    // proposed window; otherwise it points to a single RECT. Either way the rectangle is changed
    // in place to become the client area.
    RECT* rect = wParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    // A centred 400 by 300 window with a 30-pixel caption and a border ends with a client area of
    // 398 by 268: left 1, top 31, right 399, bottom 299.
    rect->top += m_nCaptionHeight;
    const int sides = BorderSides();
    if (sides & kSideLeft) rect->left += 1;
    if (sides & kSideTop) rect->top += 1;
    if (sides & kSideRight) rect->right -= 1;
    if (sides & kSideBottom) rect->bottom -= 1;
    // A window smaller than its caption and border gets an empty client area, not an inverted one.
    if (rect->bottom < rect->top) rect->bottom = rect->top;
    if (rect->right < rect->left) rect->right = rect->left;
    return result;
}

void CKTLightBoxDialog::PaintNonClient()
{
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(window);
    // A window DC has its origin at the window's top-left corner, so the screen rectangle is moved
    // to (0, 0) before anything is drawn with it.
    window.OffsetRect(-window.TopLeft());
    const int sides = BorderSides();
    if (sides != 0) {
        const COLORREF color = BorderColor();
        if (sides & kSideLeft) dc.FillSolidRect(0, 0, 1, window.Height(), color);
        if (sides & kSideTop) dc.FillSolidRect(0, 0, window.Width(), 1, color);
        if (sides & kSideRight) dc.FillSolidRect(window.right - 1, 0, 1, window.Height(), color);
        if (sides & kSideBottom) dc.FillSolidRect(0, window.bottom - 1, window.Width(), 1, color);
    }
    if (m_nCaptionHeight <= 0) return;
    CRect caption(window.left, window.top, window.right, window.top + m_nCaptionHeight);
    if (sides & kSideLeft) caption.left += 1;
    // The band moves down below the top border and keeps its full height, which matches the top
    // that UpdateCloseButtonRect uses for the hit rectangles.
    if (sides & kSideTop) caption.OffsetRect(0, 1);
    if (sides & kSideRight) caption.right -= 1;
    if (m_strCaptionBand.IsEmpty()) {
        // Without a caption the band is a line of the dialog's background.
        if (!IsThemedLook() || !CKTVisualManager::Current()->FillDialogBackground(&dc, this, caption))
            dc.FillRect(caption, &globalData.brBtnFace);
        return;
    }
    CRect close;
    if (m_bCloseButton) {
        close = m_rectCloseButton;
        CRect screen;
        GetWindowRect(screen);
        // The button's rectangle is kept in screen coordinates for hit testing and has to be
        // brought into the window DC's coordinates here. Without a button it stays empty, which
        // DrawCaption takes as none.
        close.OffsetRect(-screen.TopLeft());
    }
    COLORREF text = m_params.clrCaptionText;
    if (text == kAutomatic)
        text = IsThemedLook() ? CKTVisualManager::Current()->GetLightBoxCaptionTextColor(this) : globalData.clrBtnText;
    DrawCaption(&dc, caption, close, text);
}

void CKTLightBoxDialog::DrawCaption(CDC* dc, CRect caption, CRect close, COLORREF textColor)
{
    if (!IsThemedLook() || !CKTVisualManager::Current()->FillDialogBackground(dc, this, caption))
        dc->FillRect(caption, &globalData.brBtnFace);
    int style = m_params.nCaptionStyle;
    // Style 1 leaves the choice to the look and becomes 4 or 2. After that 4 picks the large font,
    // 3 the bold one and any other value the regular one.
    if (style == 1) style = CKTVisualManager::Current()->PrefersLargeLightBoxCaption() ? 4 : 2;
    DAVI_GLOBAL_DATA_DPI* fonts = globalData.GetDpiDataForWindow(GetSafeHwnd());
    CFont* font = style == 4 ? &fonts->fontLarge : style == 3 ? &fonts->fontBold : &fonts->fontRegular;
    CFont* previous = dc->SelectObject(font);
    const int inset = Scale(kCaptionTextInset);
    CRect text = caption;
    text.left += inset;
    // The text ends before the button, or before the band's end when there is none. With an inset
    // of 8, a band from 0 to 400 and a button from 370, the text runs from 8 to 362 and is cut
    // with an ellipsis beyond that.
    text.right = (close.IsRectEmpty() ? caption.right : close.left) - inset;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(textColor);
    dc->DrawText(m_strCaptionBand, text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The font belongs to the shared per-DPI data, so the earlier one goes back into the DC before
    // the DC is released.
    dc->SelectObject(previous);
    if (!close.IsRectEmpty()) {
        // During an animation, showing or hiding, the button is drawn in its plain state whatever
        // the mouse flags say.
        const BOOL animating = IsAnimationRunning();
        DrawCloseButton(dc, close, !animating && m_bCloseHot, !animating && m_bClosePressed);
    }
}

void CKTLightBoxDialog::DrawCloseButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (IsThemedLook())
        look->DrawLightBoxFrame(dc, this, rect, hot, pressed);
    else
        look->CKTVisualManager::DrawLightBoxFrame(dc, this, rect, hot, pressed);
}

// Both rectangles are in screen coordinates and go stale when the window moves, so Reposition
// refreshes them after placing the dialog. The hit test, the mouse handling and the painting all
// read them.
void CKTLightBoxDialog::UpdateCloseButtonRect()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect window;
    GetWindowRect(window);
    const int top = window.top + ((BorderSides() & kSideTop) ? 1 : 0);
    m_rectCaption = CRect(window.left, top, window.right, top + m_nCaptionHeight);
    if (!m_bCloseButton) {
        m_rectCloseButton.SetRectEmpty();
        return;
    }
    const int size = m_nCaptionHeight;
    // GetWindowRect gives unmirrored screen coordinates, so a right-to-left window needs its
    // button put at the left explicitly. The button is a square as high as the caption.
    if (GetExStyle() & WS_EX_LAYOUTRTL)
        m_rectCloseButton = CRect(window.left, top, window.left + size, top + size);
    else
        m_rectCloseButton = CRect(window.right - size, top, window.right, top + size);
}

LRESULT CKTLightBoxDialog::OnNcHitTest(LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // The button lies inside the caption rectangle, so it has to be tested first; otherwise the
    // caption would claim its points.
    if (m_bCloseButton && m_rectCloseButton.PtInRect(point)) return kHitClose;
    // Reporting the band as client area keeps the system from starting a window move when it is
    // dragged.
    if (m_nCaptionHeight > 1 && m_rectCaption.PtInRect(point)) return HTCLIENT;
    const LRESULT code = TKTInternalScrollBarWrapperWnd<CKTDialog>::WindowProc(WM_NCHITTEST, 0, lParam);
    // The dialog stays where the layer puts it.
    return code == HTCAPTION ? HTNOWHERE : code;
}

void CKTLightBoxDialog::ClearCloseButtonStates()
{
    // Only the hot and pressed flags reach DrawCaption, so a repaint is sent only when one of them
    // was set.
    const BOOL changed = m_bCloseHot || m_bClosePressed;
    m_bCloseHot = m_bClosePressed = m_bCloseHotPressed = FALSE;
    if (changed) SendMessage(WM_NCPAINT);
}

// Hovering begins with a non-client move, since the hit test reports kHitClose there. The capture
// taken then turns later moves and clicks into client messages, which is why both families are
// handled. True means the message is used up.
bool CKTLightBoxDialog::OnCloseButtonMouse(UINT message, LPARAM lParam)
{
    if (!m_bCloseButton) return false;
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Client messages carry client coordinates and non-client ones screen coordinates; the
    // button's rectangle needs the latter.
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) ClientToScreen(&point);
    const BOOL over = m_rectCloseButton.PtInRect(point);
    switch (message) {
    case WM_NCMOUSEMOVE:
        if (!over || m_bCloseHot) return over;
        m_bCloseHot = TRUE;
        // The capture lets the dialog see the pointer leave the button, even when it goes straight
        // to another window.
        SetCapture();
        SendMessage(WM_NCPAINT);
        return true;
    case WM_LBUTTONDOWN:
        // While hovering, the button holds the capture: its press arrives as a client press.
        if (::GetCapture() != GetSafeHwnd() || !m_bCloseHot) return false;
        if (!over) {
            ::ReleaseCapture();
            ClearCloseButtonStates();
            return false;
        }
        [[fallthrough]];
    case WM_NCLBUTTONDOWN:
        if (!over) return false;
        SetFocus();
        SetCapture();
        m_bClosePressed = m_bCloseHotPressed = TRUE;
        SendMessage(WM_NCPAINT);
        return true;
    case WM_MOUSEMOVE:
        if (::GetCapture() != GetSafeHwnd() || (!m_bCloseHot && !m_bClosePressed)) return false;
        if (m_bClosePressed) {
            if (m_bCloseHotPressed != over) {
                m_bCloseHotPressed = over;
                SendMessage(WM_NCPAINT);
            }
            // A pressed button keeps the capture when the pointer leaves it, so the release is
            // still seen here and can be judged by where it happens.
            return true;
        }
        if (!over) {
            ::ReleaseCapture();
            ClearCloseButtonStates();
        }
        return true;
    case WM_LBUTTONUP: {
        if (!m_bClosePressed) return false;
        ::ReleaseCapture();
        ClearCloseButtonStates();
        // Releasing away from the button only clears the press. The command may end the dialog, so
        // the capture and the flags are dealt with first and no member is touched after it.
        if (over) SendMessage(WM_COMMAND, IDCANCEL);
        return true;
    }
    default: return false;
    }
}

// The status is a set of bits, and several may be acted on in one message. The return value
// answers FS_SYNCACTIVE: non-zero while the window has the style that keeps its activation in step
// with the frame.
LRESULT CKTLightBoxDialog::OnFloatStatus(WPARAM status)
{
    if (status & FS_SHOW) ShowWindow(SW_SHOWNOACTIVATE);
    if (status & FS_HIDE) ShowWindow(SW_HIDE);
    if (status & FS_ENABLE) EnableWindow(TRUE);
    if (status & FS_DISABLE) EnableWindow(FALSE);
    if (status & (FS_ACTIVATE | FS_DEACTIVATE)) {
        const BOOL active = (status & FS_ACTIVATE) != 0;
        if (active != m_bActive) {
            m_bActive = active;
            SendMessage(WM_NCPAINT);
        }
    }
    return (GetStyle() & MFS_SYNCACTIVE) != 0;
}

// True means the message is finished and result holds its answer; false leaves it to further
// handling, and result is then not set.
bool CKTLightBoxDialog::HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // While the dialog slides or grows in, input that reaches it directly is swallowed.
    if (m_bShowAnimation && ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
                             (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) ||
                             (message >= WM_KEYFIRST && message <= WM_KEYLAST))) {
        result = 0;
        return true;
    }
    switch (message) {
    case WM_NCCREATE: {
        // The style is set before the activation status is worked out, so that OnFloatStatus
        // already answers FS_SYNCACTIVE with yes.
        ModifyStyle(0, MFS_SYNCACTIVE);
        result = TKTInternalScrollBarWrapperWnd<CKTDialog>::WindowProc(message, wParam, lParam);
        CWnd* frame = GetParentFrame();
        if (frame == nullptr) frame = GetTopLevelOwner();
        const HWND foreground = ::GetForegroundWindow();
        BOOL active = frame != nullptr && frame->GetSafeHwnd() == foreground;
        // A popup of the frame that keeps its activation in step counts as the frame.
        if (!active && frame != nullptr && foreground != nullptr && foreground != GetSafeHwnd() &&
            ::GetWindow(foreground, GW_OWNER) == frame->GetSafeHwnd())
            active = ::SendMessageA(foreground, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0;
        // Sent to itself so that the first state takes the same path as later changes. m_bActive
        // starts FALSE, so a deactivate changes nothing here.
        SendMessage(WM_FLOATSTATUS, active ? FS_ACTIVATE : FS_DEACTIVATE);
        return true;
    }
    case WM_FLOATSTATUS: result = OnFloatStatus(wParam); return true;
    case WM_NCACTIVATE: {
        const BOOL active = wParam != 0;
        result = TKTInternalScrollBarWrapperWnd<CKTDialog>::WindowProc(message, wParam, lParam);
        if (active != m_bActive) {
            m_bActive = active;
            PaintNonClient();
        }
        return true;
    }
    case WM_NCCALCSIZE: result = OnNcCalcSize(wParam, lParam); return true;
    case WM_NCPAINT:
        // The base class paints first; the border and caption then go over whatever it drew in
        // those places.
        result = TKTInternalScrollBarWrapperWnd<CKTDialog>::WindowProc(message, wParam, lParam);
        PaintNonClient();
        return true;
    case WM_NCHITTEST: result = OnNcHitTest(lParam); return true;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        if (!OnCloseButtonMouse(message, lParam)) return false;
        result = 0;
        return true;
    case WM_CANCELMODE:
        if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
        ClearCloseButtonStates();
        // Returning false lets the base class carry out its own part of cancelling as well.
        return false;
    default: return false;
    }
}

BOOL CKTLightBoxDialog::IsOverRibbonElement(CWnd* window, CPoint point)
{
    auto* ribbon = dynamic_cast<CKTRibbonBar*>(window);
    // A status bar that is also a ribbon bar is ruled out, as is a ribbon that is hidden or does
    // not stand in for the frame's caption.
    if (ribbon == nullptr || dynamic_cast<CKTRibbonStatusBar*>(ribbon) != nullptr || !ribbon->IsWindowVisible() ||
        !ribbon->IsReplaceFrameCaption())
        return FALSE;
    CRect rect;
    ribbon->GetWindowRect(rect);
    if (!rect.PtInRect(point)) return FALSE;
    // The rectangle test above needs the screen point, while HitTest gets client coordinates. The
    // point is a copy, so the caller's stays unchanged.
    ribbon->ScreenToClient(&point);
    CKTBaseRibbonElement* element = ribbon->HitTest(point);
    // The frame's own caption buttons stay usable over a light box.
    return element != nullptr && dynamic_cast<CKTRibbonCaptionButton*>(element) == nullptr;
}
