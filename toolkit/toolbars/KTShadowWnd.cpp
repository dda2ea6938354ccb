/*
 * Draws a soft shadow into a 32-bit bitmap and hands it, with alpha for each pixel, to a layered
 * window beneath its owner. Create makes the window and prepares the renderer; UpdatePosition then
 * places and shows it, and a change of size arrives in OnSize, which renders. Corner radii and the
 * polygon are only stored and take effect at the next rendering, while a new alpha in SetActive
 * renders at once if the window exists. Placement and both cut-outs share m_bRTL and m_nDepth, and
 * must shift in opposite directions to stay aligned.
 */
#include "toolkit/toolbars/KTShadowWnd.h"

#include <cstdlib>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTShadowRenderer.h"
#include "toolkit/themes/KTVisualManager.h"

BEGIN_MESSAGE_MAP(CKTShadowWnd, CMiniFrameWnd)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

namespace {

constexpr int kShadowMinimum = 0, kShadowMaximum = 35;
constexpr double kSharpness = 1.0, kColorFactor = 0.25;

}  // namespace

// The sign of the depth is dropped, so -5 and 5 give the same shadow; the side it falls on comes
// from m_bRTL alone.
CKTShadowWnd::CKTShadowWnd(CWnd* owner, int depth)
    : m_pOwner(owner), m_nDepth(std::abs(depth)), m_renderer(std::make_unique<CKTShadowRenderer>())
{
    // Known before the window exists: a shape may be given first.
    m_bRTL = owner != nullptr && owner->GetSafeHwnd() != nullptr && (owner->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

// Defined here because the header only declares CKTShadowRenderer, and unique_ptr needs the full
// type to delete it.
CKTShadowWnd::~CKTShadowWnd() = default;

BOOL CKTShadowWnd::Create()
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    if (data.pfnUpdateLayeredWindow == nullptr || data.nBitsPerPixel <= 8 || m_pOwner == nullptr) return FALSE;
    // Read again, as the owner's window may not have existed when the constructor ran.
    m_bRTL = (m_pOwner->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    LPCSTR className = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    // The window starts hidden and without size; UpdatePosition gives it a rectangle and shows it.
    if (!CMiniFrameWnd::CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, className, "", WS_POPUP, CRect(0, 0, 0, 0),
                                 m_pOwner->GetParent(), 0))
        return FALSE;
    // An alpha set before this point is replaced by full strength.
    m_nActiveState = 0xFF;
    m_renderer->BuildShadow(m_nDepth, CKTVisualManager::Current()->GetShadowColor(), kShadowMinimum, kShadowMaximum,
                            FALSE, kSharpness, kColorFactor);
    return TRUE;
}

void CKTShadowWnd::UpdatePosition()
{
    if (GetSafeHwnd() == nullptr || m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr) return;
    CRect rect;
    m_pOwner->GetWindowRect(rect);
    rect.DeflateRect(m_rectInsets.left, m_rectInsets.top, m_rectInsets.right, m_rectInsets.bottom);
    // With depth 5 and no insets, an owner at (100, 100, 300, 200) puts the shadow at (105, 105,
    // 305, 205), or at (95, 105, 295, 205) in right-to-left layout.
    rect.OffsetRect(m_bRTL ? -m_nDepth : m_nDepth, m_nDepth);
    // The owner does not repaint while its shadow moves under it.
    const BOOL ownerShown = m_pOwner->IsWindowVisible();
    if (ownerShown) m_pOwner->SendMessage(WM_SETREDRAW, FALSE);
    if (IsWindowVisible()) {
        SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // A hidden shadow is raised first and its owner after it, which leaves the owner on top.
        // Swapping the two calls would put the shadow over the popup.
        SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_pOwner->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (!ownerShown) return;
    m_pOwner->SendMessage(WM_SETREDRAW, TRUE);
    // Turning redraw back on paints nothing by itself, so the owner is repainted explicitly.
    m_pOwner->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTShadowWnd::Render(int width, int height)
{
    if (width <= 0 || height <= 0) return;
    CClientDC client(this);
    CDC memory;
    memory.CreateCompatibleDC(&client);
    // AC_SRC_ALPHA below needs a bitmap with an alpha channel, hence 32 bits.
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(width, height), nullptr);
    if (bitmap == nullptr) return;
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
    CRgn clip;
    if (MakeClipRegion(width, height, clip)) memory.SelectClipRgn(&clip);
    m_renderer->Draw(&memory, CRect(0, 0, width, height), 0, m_nActiveState);
    memory.SelectClipRgn(nullptr);
    CRect window;
    GetWindowRect(window);
    POINT position = window.TopLeft();
    SIZE size{width, height};
    POINT source{0, 0};
    // The constant alpha stays at 255 because the active state has already gone into the pixels
    // through Draw.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    KTGetGlobalData().UpdateLayeredWindow(GetSafeHwnd(), nullptr, &position, &size, memory.GetSafeHdc(), &source, 0,
                                          &blend, ULW_ALPHA);
    ::SelectObject(memory.GetSafeHdc(), previous);
    ::DeleteObject(bitmap);
}

// Starts with the full rectangle and subtracts the shapes that must stay clear. On FALSE the
// region is not created and must not be selected.
BOOL CKTShadowWnd::MakeClipRegion(int width, int height, CRgn& clip) const
{
    const BOOL shaped = m_rgnShape.GetSafeHandle() != nullptr;
    const BOOL rounded = m_nCornerX != 0 || m_nCornerY != 0;
    if (!shaped && !rounded) return FALSE;
    clip.CreateRectRgn(0, 0, width, height);
    if (rounded) {
        // The owner's own rounded body, seen from the shadow's origin.
        CRgn owner;
        owner.CreateRoundRectRgn(0, 0, width, height, m_nCornerX, m_nCornerY);
        // The shadow's origin lies a depth away from the owner's, so the owner is shifted back: at
        // depth 5 a 200 by 100 body spans about (-5, -5) to (195, 95), leaving strips at the right
        // and bottom.
        owner.OffsetRgn(m_bRTL ? m_nDepth : -m_nDepth, -m_nDepth);
        clip.CombineRgn(&clip, &owner, RGN_DIFF);
    }
    if (shaped) clip.CombineRgn(&clip, &m_rgnShape, RGN_DIFF);
    return TRUE;
}

void CKTShadowWnd::SetCornerRadii(int cx, int cy)
{
    m_nCornerX = cx;
    m_nCornerY = cy;
}

void CKTShadowWnd::SetShapeFromPolygon(const POINT* points, int count, BOOL grow)
{
    // The old region goes first, so a null pointer or a count of 0 simply removes the shape.
    m_rgnShape.DeleteObject();
    if (points == nullptr || count <= 0) return;
    m_rgnShape.CreatePolygonRgn(points, count, WINDING);
    // At depth 5 a side beak moves 7 across and 5 up, any other 5 across and 7 up.
    const int across = grow ? m_nDepth + 2 : m_nDepth;
    m_rgnShape.OffsetRgn(m_bRTL ? across : -across, grow ? -m_nDepth : -m_nDepth - 2);
}

void CKTShadowWnd::SetActive(BYTE state)
{
    if (state == m_nActiveState) return;
    m_nActiveState = state;
    if (GetSafeHwnd() == nullptr) return;
    CRect window;
    GetWindowRect(window);
    Render(window.Width(), window.Height());
}

// Reports the background as erased, since the visible pixels come from UpdateLayeredWindow.
BOOL CKTShadowWnd::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CKTShadowWnd::OnSize(UINT type, int cx, int cy)
{
    CMiniFrameWnd::OnSize(type, cx, cy);
    if (cx > 0 && cy > 0) Render(cx, cy);
}

int CKTShadowWnd::OnMouseActivate(CWnd* /*desktop*/, UINT /*hitTest*/, UINT /*message*/) { return MA_NOACTIVATE; }

// The popup owns the object and deletes it after destroying the window.
void CKTShadowWnd::PostNcDestroy() {}
