/*
 * Shows a menu from a caption button and remembers the command chosen. ShowMenu marks the button
 * pushed and open, repaints the caption, and waits in the menu's own loop; Draw reads the open
 * flag meanwhile. When the menu closes the flags are cleared and the caption is painted again.
 */
#include "toolkit/controls/KTCaptionMenuButton.h"

#include "platform/afxgdi/Dc.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTContextMenuManager.h"

CKTCaptionMenuButton::CKTCaptionMenuButton(UINT hitCode, BOOL leftAligned, CWnd* owner)
    : CKTCaptionButton(hitCode, leftAligned, owner)
{
}

CKTCaptionMenuButton::CKTCaptionMenuButton(CKTMiniFrameWnd* frame) : CKTCaptionButton(frame) {}

void CKTCaptionMenuButton::RedrawInOwner(CWnd* owner)
{
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return;
    CRect rect;
    GetRect(rect);
    owner->InvalidateRect(rect);
    // The caption lies outside the client area, so it is repainted by a direct WM_NCPAINT.
    owner->SendMessage(WM_NCPAINT, 0);
}

void CKTCaptionMenuButton::ShowMenu(HMENU menu, CWnd* owner)
{
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return;
    CRect window;
    owner->GetWindowRect(window);
    const CSize size = CalcSize(nullptr);
    // m_position counts from the window's corner: window left 100, position 80 and width 16 put
    // the menu at x = 196.
    const CPoint anchor(window.left + m_position.x + size.cx, window.top + m_position.y + size.cy);

    m_bPushed = TRUE;
    m_bMenuIsActive = TRUE;
    RedrawInOwner(owner);
    // The owner may be destroyed while the menu is open, so its handle is kept and tested before
    // the last repaint.
    const HWND self = owner->GetSafeHwnd();
    // Without a context menu manager the platform's menu is used even when m_bOSMenu is FALSE.
    if (m_bOSMenu || g_pContextMenuManager == nullptr) {
        m_nMenuResult = int(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, anchor.x, anchor.y, 0, self, nullptr));
    } else {
        m_nMenuResult = int(g_pContextMenuManager->TrackPopupMenu(menu, anchor.x, anchor.y, owner, TRUE));
    }
    m_bPushed = FALSE;
    m_bMenuIsActive = FALSE;
    if (::IsWindow(self)) RedrawInOwner(owner);
}

void CKTCaptionMenuButton::Draw(CDC* dc, BOOL active, BOOL /*horizontal*/, int stateValue, BOOL disabled)
{
    if (m_bHidden || dc == nullptr) return;
    CKTLookCaptionButtonState state = LookState(stateValue);
    state.dropped = m_bMenuIsActive;
    CKTVisualManager::Current()->DrawCaptionButton(dc, state, active, disabled || !m_bEnabled, -1);
}
