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

CKTShadowWnd::CKTShadowWnd(CWnd* owner, int depth)
    : m_pOwner(owner), m_nDepth(std::abs(depth)), m_renderer(std::make_unique<CKTShadowRenderer>())
{
}

CKTShadowWnd::~CKTShadowWnd() = default;

BOOL CKTShadowWnd::Create()
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    if (data.pfnUpdateLayeredWindow == nullptr || data.nBitsPerPixel <= 8 || m_pOwner == nullptr) return FALSE;
    m_bRTL = (m_pOwner->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    LPCSTR className = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    if (!CMiniFrameWnd::CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, className, "", WS_POPUP, CRect(0, 0, 0, 0),
                                 m_pOwner->GetParent(), 0))
        return FALSE;
    m_renderer->BuildShadow(m_nDepth, CKTVisualManager::Current()->GetShadowColor(), kShadowMinimum, kShadowMaximum,
                            FALSE, kSharpness, kColorFactor);
    return TRUE;
}

void CKTShadowWnd::UpdatePosition()
{
    if (GetSafeHwnd() == nullptr || m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr) return;
    CRect rect;
    m_pOwner->GetWindowRect(rect);
    rect.OffsetRect(m_bRTL ? -m_nDepth : m_nDepth, m_nDepth);
    if (IsWindowVisible()) {
        SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_pOwner->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CKTShadowWnd::Render(int width, int height)
{
    if (width <= 0 || height <= 0) return;
    CClientDC client(this);
    CDC memory;
    memory.CreateCompatibleDC(&client);
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(width, height), nullptr);
    if (bitmap == nullptr) return;
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
    m_renderer->Draw(&memory, CRect(0, 0, width, height));
    CRect window;
    GetWindowRect(window);
    POINT position = window.TopLeft();
    SIZE size{width, height};
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    KTGetGlobalData().UpdateLayeredWindow(GetSafeHwnd(), nullptr, &position, &size, memory.GetSafeHdc(), &source, 0,
                                          &blend, ULW_ALPHA);
    ::SelectObject(memory.GetSafeHdc(), previous);
    ::DeleteObject(bitmap);
}

BOOL CKTShadowWnd::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CKTShadowWnd::OnSize(UINT type, int cx, int cy)
{
    CMiniFrameWnd::OnSize(type, cx, cy);
    if (cx > 0 && cy > 0) Render(cx, cy);
}

int CKTShadowWnd::OnMouseActivate(CWnd* /*desktop*/, UINT /*hitTest*/, UINT /*message*/) { return MA_NOACTIVATE; }

// The popup owns the object and deletes it after destroying the window.
void CKTShadowWnd::PostNcDestroy() {}
