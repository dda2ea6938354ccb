#include "toolkit/docking/KTTabButton.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTTabButton, CWnd)

BEGIN_MESSAGE_MAP(CKTTabButton, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

BOOL CKTTabButton::Make(CWnd* parent, int glyph)
{
    m_glyph = glyph;
    return CWnd::Create(KTDocking::WindowClass("DAVITabButton"), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent,
                        static_cast<UINT>(-1));
}

void CKTTabButton::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

LRESULT CKTTabButton::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    if ((lParam & PRF_CLIENT) != 0) Draw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 0;
}

void CKTTabButton::Draw(CDC* dc)
{
    CRect rect;
    GetClientRect(&rect);
    CKTVisualManager* look = CKTVisualManager::Current();
    look->FillTabButton(dc, GetParent(), rect);
    CRect border = rect;
    look->DrawTabButtonBorder(dc, border, m_pressed, 0);
    const COLORREF colour = IsWindowEnabled() ? globalData.clrBtnText : globalData.clrGrayText;
    CKTVisualManager::DrawMenuGlyph(dc, rect, m_glyph, colour);
}

void CKTTabButton::OnLButtonDown(UINT, CPoint)
{
    m_pressed = TRUE;
    SetCapture();
    Invalidate();
}

void CKTTabButton::OnLButtonUp(UINT, CPoint point)
{
    const BOOL wasPressed = m_pressed;
    m_pressed = FALSE;
    if (GetCapture() == this) ::ReleaseCapture();
    Invalidate();
    CRect rect;
    GetClientRect(&rect);
    if (!wasPressed || !rect.PtInRect(point) || !IsWindowEnabled()) return;
    HWND parent = ::GetParent(GetSafeHwnd());
    if (parent != nullptr) {
        ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(0xFFFF, BN_CLICKED), reinterpret_cast<LPARAM>(GetSafeHwnd()));
    }
}

void CKTTabButton::OnCancelMode()
{
    CWnd::OnCancelMode();
    m_pressed = FALSE;
    if (GetCapture() == this) ::ReleaseCapture();
    Invalidate();
}

void CKTTabButton::OnCaptureChanged(CWnd* window)
{
    CWnd::OnCaptureChanged(window);
    if (window != this && m_pressed) {
        m_pressed = FALSE;
        Invalidate();
    }
}
