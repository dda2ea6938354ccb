/*
 * Makes a separate window follow a toolbar button: geometry changes end in PlaceWindow, while
 * visibility and the disabled style are mirrored onto the window. The button only refers to the
 * window by its handle and does not destroy it. It can exist without one, so the handle is tested
 * before use.
 */
#include "toolkit/controls/shell/KTExplorerAddressButton.h"

#include "platform/afxwin/CWnd.h"

IMPLEMENT_SERIAL(CKTExplorerAddressButton, CKTToolbarButton, 1)

CKTExplorerAddressButton::CKTExplorerAddressButton(UINT command, HWND window, int width)
    : CKTToolbarButton(command, -1, nullptr, FALSE, TRUE), m_hwndWindow(window), m_nWidth(width)
{
}

void CKTExplorerAddressButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarButton::CopyFrom(other);
    if (const auto* address = dynamic_cast<const CKTExplorerAddressButton*>(&other)) {
        // Both buttons now refer to the one window.
        m_hwndWindow = address->m_hwndWindow;
        m_nWidth = address->m_nWidth;
    }
}

SIZE CKTExplorerAddressButton::CalcSize(CDC*, const CSize& defaultSize, BOOL)
{
    if (!m_bVisible) {
        if (m_hwndWindow != nullptr) ::ShowWindow(m_hwndWindow, SW_HIDE);
        return CSize(0, 0);
    }
    if (m_hwndWindow != nullptr && !m_bHiddenByLayout) ::ShowWindow(m_hwndWindow, SW_SHOWNOACTIVATE);
    return CSize(m_nWidth, defaultSize.cy);
}

void CKTExplorerAddressButton::OnSize(int width)
{
    CRect rect = Rect();
    // m_nWidth stays as it was, so the next CalcSize asks for the unstretched width again.
    rect.right = rect.left + width;
    CKTToolbarButton::SetRect(rect);
    PlaceWindow();
}

void CKTExplorerAddressButton::SetRect(const CRect& rect)
{
    CKTToolbarButton::SetRect(rect);
    PlaceWindow();
}

void CKTExplorerAddressButton::Show(BOOL show)
{
    if (m_hwndWindow == nullptr) return;
    if (!show) {
        ::ShowWindow(m_hwndWindow, SW_HIDE);
        return;
    }
    ::ShowWindow(m_hwndWindow, SW_SHOWNOACTIVATE);
    PlaceWindow();
}

void CKTExplorerAddressButton::SetStyle(UINT style)
{
    // XOR picks out a change of the disabled bit alone, so other style changes do not touch the
    // window.
    const UINT changed = (GetStyle() ^ style) & kDisabled;
    CKTToolbarButton::SetStyle(style);
    if (changed != 0 && m_hwndWindow != nullptr) ::EnableWindow(m_hwndWindow, (style & kDisabled) == 0);
}

void CKTExplorerAddressButton::PlaceWindow()
{
    if (m_hwndWindow == nullptr || Rect().IsRectEmpty() || m_pWndParent == nullptr ||
        m_pWndParent->GetSafeHwnd() == nullptr)
        return;
    CRect target = Rect();
    // A button of 100 by 24 gives a window of 98 by 22.
    target.DeflateRect(1, 2, 1, 0);
    // The window may have another parent than the bar, so both corners are mapped from one to the
    // other.
    HWND parent = ::GetParent(m_hwndWindow);
    ::MapWindowPoints(m_pWndParent->GetSafeHwnd(), parent, reinterpret_cast<POINT*>(&target), 2);
    ::SetWindowPos(m_hwndWindow, nullptr, target.left, target.top, target.Width(), target.Height(),
                   SWP_NOACTIVATE | SWP_NOZORDER);
}
