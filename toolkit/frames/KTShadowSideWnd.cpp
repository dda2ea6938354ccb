/*
 * Shows one strip of a window's shadow as a layered popup and turns mouse input on it into sizing
 * of the target. The manager moves the popup with PlaceAround; the resulting WM_WINDOWPOSCHANGED
 * leads to UpdateLayered, which takes over the new size, has RebuildBitmap draw the strip into a
 * 32-bit bitmap and pushes that to the screen. Mouse messages take the other path: HitTest turns a
 * screen point into a hit code, which picks the cursor and goes to the target with the press.
 * Thickness, alpha, renderer and target are read from the manager at each use.
 */
#include "toolkit/frames/KTShadowSideWnd.h"

#include "platform/afxdlg/CDialog.h"
#include "platform/afxdlg/CPropertySheet.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTShadowManager.h"
#include "toolkit/graphics/KTShadowRenderer.h"

namespace {

constexpr DWORD kShadowSideExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW;  // 0x08080080
constexpr DWORD kShadowSideStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;            // 0x86000000

BOOL RegisterShadowSideClass()
{
    WNDCLASSA existing{};
    // The four sides and later shadows share one class, and registering a name twice fails, so an
    // existing registration counts as success.
    if (::GetClassInfoA(AfxGetInstanceHandle(), CKTShadowSideWnd::kClassName, &existing)) return TRUE;
    WNDCLASSA windowClass{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW;
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = AfxGetInstanceHandle();
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = CKTShadowSideWnd::kClassName;
    return ::RegisterClassA(&windowClass) != 0;
}

bool IsDialogSideTarget(CWnd* target)
{
    return target->IsKindOf(RUNTIME_CLASS(CDialog)) || target->IsKindOf(RUNTIME_CLASS(CPropertySheet));
}

LPCSTR ShadowSideCursor(UINT hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    default:
        return nullptr;
    }
}

}  // namespace

CKTShadowSideWnd::CKTShadowSideWnd(CKTShadowManager& manager, int side) : m_manager(manager), m_nSide(side) {}

CKTShadowSideWnd::~CKTShadowSideWnd()
{
    if (m_bitmap != nullptr) ::DeleteObject(m_bitmap);
}

BOOL CKTShadowSideWnd::CreateSide()
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    CWnd* target = m_manager.GetTarget();
    // The layered window function is looked up at run time and may be null; without it, or without
    // a target to own the popup, no window is made.
    if (data.pfnUpdateLayeredWindow == nullptr || data.nBitsPerPixel <= 8 || target == nullptr) return FALSE;
    if (!RegisterShadowSideClass()) return FALSE;
    if (!CreateEx(kShadowSideExStyle, kClassName, "", kShadowSideStyle, CRect(0, 0, 0, 0), target, 0)) return FALSE;
    // A zero size makes the first real placement count as a size change, which draws the first
    // bitmap.
    m_size = CSize(0, 0);
    return TRUE;
}

// The top and bottom strips take the corners, so strips never overlap. For a target of 100,100 to
// 500,400 and a shadow of 8 by 8, the left strip is 92,100 to 100,400 and the top strip is 92,92
// to 508,100.
CRect CKTShadowSideWnd::PlaceAround(const CRect& target, CSize shadow) const
{
    switch (m_nSide) {
    case kLeft:
        return CRect(target.left - shadow.cx, target.top, target.left, target.bottom);
    case kTop:
        return CRect(target.left - shadow.cx, target.top - shadow.cy, target.right + shadow.cx, target.top);
    case kRight:
        return CRect(target.right, target.top, target.right + shadow.cx, target.bottom);
    default:
        return CRect(target.left - shadow.cx, target.bottom, target.right + shadow.cx, target.bottom + shadow.cy);
    }
}

void CKTShadowSideWnd::RebuildBitmap()
{
    if (m_size.cx <= 0 || m_size.cy <= 0) return;
    // The bitmap only grows: a smaller strip reuses the larger one, so sizing the target down
    // allocates nothing. After a failed allocation the stored size is zero and the next call tries
    // again.
    if (m_bitmap == nullptr || m_bitmapSize.cx < m_size.cx || m_bitmapSize.cy < m_size.cy) {
        if (m_bitmap != nullptr) ::DeleteObject(m_bitmap);
        m_bitmap = CKTDrawManager::CreateDibSection32(m_size, nullptr);
        m_bitmapSize = m_bitmap != nullptr ? m_size : CSize(0, 0);
        if (m_bitmap == nullptr) return;
    }
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HGDIOBJ previous = ::SelectObject(memory, m_bitmap);
    // The whole bitmap is cleared, including any part beyond the current strip. Black from
    // FillRect leaves the alpha at zero, so untouched pixels are fully transparent.
    const RECT all{0, 0, m_bitmapSize.cx, m_bitmapSize.cy};
    ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    // The shadow's rectangle is extended so that only this side's part of it
    // falls inside the window.
    const CSize shadow = m_manager.GetShadowSize();
    // The bitmap's edges cut off what lies outside the strip. For a left strip 8 wide and 300 high
    // with a shadow of 8 by 8, the rectangle becomes 0,-8 to 25,308: its right edge lies well past
    // the strip, and its top and bottom reach into the space that the top and bottom strips cover.
    CRect rect(0, 0, m_size.cx, m_size.cy);
    switch (m_nSide) {
    case kLeft:
        rect.right += 2 * shadow.cx + 1;
        rect.top -= shadow.cy;
        rect.bottom += shadow.cy;
        break;
    case kTop:
        // The top strip already spans the corners, so only its lower edge moves out of sight; with
        // a thickness of 8 that is 17 pixels down.
        rect.bottom += 2 * shadow.cy + 1;
        break;
    case kRight:
        rect.left -= 2 * shadow.cx + 1;
        rect.top -= shadow.cy;
        rect.bottom += shadow.cy;
        break;
    default:
        rect.top -= 2 * shadow.cy + 1;
        break;
    }
    // Only the shadow's frame: the renderer's corner fills belong under the
    // target, and with the shadow's depth twice the side's thickness they
    // would land inside the top and bottom sides as solid squares.
    CDC* dc = CDC::FromHandle(memory);
    m_manager.Renderer().DrawFrame(dc, rect, 0, 255);
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
}

void CKTShadowSideWnd::UpdateLayered(BOOL force)
{
    // Pushing the image may place the window again, which comes back here.
    if (GetSafeHwnd() == nullptr || m_bUpdating) return;
    CRect window;
    GetWindowRect(window);
    const CSize size = window.Size();
    // An empty window counts as unchanged, so the last real size is kept until there is something
    // to draw.
    const bool unchanged = size == m_size || size.cx <= 0 || size.cy <= 0;
    if (unchanged && !force) return;
    if (size != m_size) {
        // The new size has to be stored first, since RebuildBitmap reads it and not the window.
        m_size = size;
        RebuildBitmap();
    }
    if (m_bitmap == nullptr || m_size.cx <= 0 || m_size.cy <= 0) return;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HGDIOBJ previous = ::SelectObject(memory, m_bitmap);
    SIZE layered{m_size.cx, m_size.cy};
    POINT source{0, 0};
    // The bitmap's own alpha is scaled by the manager's, so 255 shows the shadow as drawn and 0
    // hides it.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, m_manager.GetAlpha(), AC_SRC_ALPHA};
    m_bUpdating = TRUE;
    // The null position keeps the window where the manager put it; only size and content are
    // replaced. The source starts at 0,0, so a bitmap larger than the strip is shown in part.
    globalData.UpdateLayeredWindow(GetSafeHwnd(), nullptr, nullptr, &layered, memory, &source, 0, &blend, ULW_ALPHA);
    m_bUpdating = FALSE;
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
}

UINT CKTShadowSideWnd::HitTest(CPoint point) const
{
    if (GetSafeHwnd() == nullptr || !IsWindowVisible()) return 0;
    CRect window;
    GetWindowRect(window);
    if (!window.PtInRect(point)) return 0;
    if (!m_manager.IsResizable()) return HTBORDER;
    const int dpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    const auto metric = [dpi](int index) { return globalData.GetSystemMetricsForDpi(index, dpi); };
    if (m_nSide == kLeft || m_nSide == kRight) {
        // The ends of a side strip size diagonally. With metrics of 30 and 4 the corner is 34, so
        // in a strip from y 100 to 400 the points 100 to 133 give the top corner and 366 to 399
        // the bottom one. The first test wins on a strip too short for both.
        const int corner = metric(SM_CYSIZE) + metric(SM_CYFRAME);
        const bool left = m_nSide == kLeft;
        if (point.y < window.top + corner) return left ? HTTOPLEFT : HTTOPRIGHT;
        if (point.y >= window.bottom - corner) return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
        return left ? HTLEFT : HTRIGHT;
    }
    // Top and bottom strips start one shadow thickness outside the target, so that thickness is
    // added to make the corner reach equally far along the target's own edge.
    const int corner = metric(SM_CXSIZE) + metric(SM_CXFRAME) + m_manager.GetShadowSize().cx;
    const bool top = m_nSide == kTop;
    if (point.x < window.left + corner) return top ? HTTOPLEFT : HTBOTTOMLEFT;
    if (point.x >= window.right - corner) return top ? HTTOPRIGHT : HTBOTTOMRIGHT;
    return top ? HTTOP : HTBOTTOM;
}

BOOL CKTShadowSideWnd::OnSetCursorHere()
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Codes 0 and HTBORDER have no shape, so a target that can't be resized gets the default
    // cursor handling.
    const LPCSTR shape = ShadowSideCursor(HitTest(cursor));
    if (shape == nullptr) return FALSE;
    ::SetCursor(::LoadCursor(nullptr, shape));
    return TRUE;
}

void CKTShadowSideWnd::PassPressToTarget(UINT message, LPARAM lParam)
{
    CWnd* target = m_manager.GetTarget();
    if (target == nullptr || !::IsWindow(target->GetSafeHwnd())) return;
    // The macros keep the sign, which matters for coordinates left of or above the origin.
    // Non-client mouse messages carry screen coordinates, hence the conversion before HitTest and
    // the send.
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    ClientToScreen(&point);
    // Sent, not posted: the target starts sizing while the button is still down.
    target->SendMessage(message, HitTest(point), MAKELPARAM(point.x, point.y));
}

LRESULT CKTShadowSideWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        // A change without SWP_NOSIZE relies on the size comparison in UpdateLayered. With the
        // flag the size is the same, so the push is forced; otherwise a strip that is merely shown
        // again would keep its old image.
        UpdateLayered(position != nullptr && (position->flags & SWP_NOSIZE) != 0);
        return result;
    }
    case WM_NCACTIVATE:
        // Passing FALSE makes the default handling treat the strip as inactive whatever the
        // message says.
        return CWnd::WindowProc(message, FALSE, lParam);
    case WM_ACTIVATE: {
        CWnd* target = m_manager.GetTarget();
        // The low word tells activation from deactivation and the high word is nonzero for a
        // minimised window. A strip activated for a dialog or property sheet hands the activation
        // straight on to it.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0 && target != nullptr &&
            ::IsWindow(target->GetSafeHwnd()) && !target->IsIconic() && IsDialogSideTarget(target)) {
            target->SetActiveWindow();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    case WM_SETCURSOR:
        if (OnSetCursorHere()) return TRUE;
        return CWnd::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
        PassPressToTarget(WM_NCLBUTTONDOWN, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        PassPressToTarget(WM_NCLBUTTONDBLCLK, lParam);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
