// The filter popup: the value list dialog made with the popup, placed
// under the menu items, resized with it; Tab moves into the dialog.
#include "toolkit/grid/KTBaseFilterPopupMenu.h"

#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTToolBarClass.h"

IMPLEMENT_DYNAMIC(CKTBaseFilterPopupMenu, CKTPopupMenu)

BEGIN_MESSAGE_MAP(CKTBaseFilterPopupMenu, CKTPopupMenu)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int kFilterResizeAllowance = 9;

}  // namespace

// The dialog has no window yet, so the strip starts with height 0; OnCreate sets the real one.
CKTBaseFilterPopupMenu::CKTBaseFilterPopupMenu(UINT command, const CStringList& values) : m_dlgList(command, values)
{
    SetSideStrip(0, kStripBottom);
}

// Posted, not sent, so the target handles the command after the current message is finished.
void CKTBaseFilterPopupMenu::NotifyCommand(CWnd* target, UINT command)
{
    if (target != nullptr && target->GetSafeHwnd() != nullptr) target->PostMessage(WM_COMMAND, command, 0);
}

// The base must create the popup window first, as it becomes the dialog's parent. Returning -1
// makes the creation fail.
int CKTBaseFilterPopupMenu::OnCreate(LPCREATESTRUCT create)
{
    if (CKTPopupMenu::OnCreate(create) == -1) return -1;
    if (!m_dlgList.Create(CKTGridFilterListDlg::kTemplate, this)) return -1;
    m_dlgList.ShowWindow(SW_SHOWNOACTIVATE);
    m_dlgList.SendMessage(WM_SETFONT,
                          reinterpret_cast<WPARAM>(static_cast<HFONT>(KTGetGlobalUtils().GetRegularFont(GetSafeHwnd()))),
                          TRUE);
    m_dlgList.SetOwner(GetTopLevelFrame());
    CRect window;
    m_dlgList.GetWindowRect(window);
    // The strip reserves the dialog's height below the menu items. For a dialog 200 high, the
    // strip is 200 and the minimum height grows by 200 - 9 = 191.
    SetSideStrip(window.Height(), kStripBottom);
    m_wndFilterBar.m_nMinWidth = window.Width();
    // The width must hold the gutter plus the dialog: 30 and 180 need 210, unless the minimum is
    // already larger.
    m_sizeMinResize.cx = std::max<LONG>(m_sizeMinResize.cx, m_wndFilterBar.GutterWidth() + window.Width());
    m_sizeMinResize.cy += window.Height() - kFilterResizeAllowance;
    return 0;
}

void CKTBaseFilterPopupMenu::OnDestroy()
{
    if (m_dlgList.GetSafeHwnd() != nullptr) m_dlgList.DestroyWindow();
    CKTPopupMenu::OnDestroy();
}

// Lets the base arrange the popup first, then gives the dialog what is left of the client area
// after border, shadow, menu items and resize grip.
void CKTBaseFilterPopupMenu::LayoutAndPosition()
{
    CKTPopupMenu::LayoutAndPosition();
    if (m_dlgList.GetSafeHwnd() == nullptr) return;
    CRect area;
    GetClientRect(area);
    area.DeflateRect(GetBorderSize(), GetBorderSize());
    const int shadow = KTToolBarClass::IsCustomizeMode() ? 0 : m_iShadowSize;
    // In a mirrored window the shadow is taken off the left edge instead of the right.
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        area.left += shadow;
    else
        area.right -= shadow;
    area.bottom -= shadow;
    if (m_wndFilterBar.GetSafeHwnd() != nullptr && m_wndFilterBar.GetCount() > 0) {
        CRect bar;
        m_wndFilterBar.GetWindowRect(bar);
        area.top += bar.Height();
    }
    if (m_bIsResizable && !m_rectResize.IsRectEmpty()) {
        // The grip may lie at either end; its position relative to the middle of the area decides
        // which edge gives way.
        if (m_rectResize.top >= area.CenterPoint().y)
            area.bottom = std::min<LONG>(area.bottom, m_rectResize.top);
        else
            area.top = std::max<LONG>(area.top, m_rectResize.bottom);
    }
    m_dlgList.SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// While the user resizes, the strip takes up the whole change in height: with a strip of 200,
// going from 300 to 340 makes it 240. It never drops below 0. This runs before the base call,
// while GetWindowRect still gives the old size.
void CKTBaseFilterPopupMenu::OnWindowPosChanging(WINDOWPOS* position)
{
    if (m_bIsResizing && position != nullptr && (position->flags & SWP_NOSIZE) == 0 && GetSafeHwnd() != nullptr) {
        CRect window;
        GetWindowRect(window);
        m_iSideStripWidth = std::max(0, m_iSideStripWidth + position->cy - window.Height());
    }
    CKTPopupMenu::OnWindowPosChanging(position);
}

void CKTBaseFilterPopupMenu::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The high bit of the key state means the key is down, so Shift+Tab goes on to the base class.
    if (key == VK_TAB && (::GetKeyState(VK_SHIFT) & 0x8000) == 0 && m_dlgList.GetSafeHwnd() != nullptr) {
        m_dlgList.SetFocus();
        m_wndFilterBar.SetHot(-1);
        m_wndFilterBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    CKTPopupMenu::OnKeyDown(key, repeat, flags);
}
