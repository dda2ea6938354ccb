/*
 * Runs a dialog inside a popup menu window and keeps the two in step. The constructors make the
 * dialog object and a link to the opener; OnCreate makes the dialog's window and turns its size
 * into the bar's content width and the side strip's height. The popup's own layout then has room
 * for it, and LayoutAndPosition lays the dialog over the area left free. OnDestroy reports to the
 * opener through the link, which is dropped at that point or earlier by ForgetOpener.
 */
#include "toolkit/toolbars/KTDlgPopupMenu.h"

#include <strings.h>

#include <algorithm>

#include "platform/controls/ComboBox.h"
#include "toolkit/controls/KTControlsLayout.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTMenuButton.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/dialog/KTParentEditPtr.h"
#include "toolkit/dialogs/dialog/KTParentMenuButtonPtr.h"
#include "toolkit/ribbon/KTParentRibbonButtonPtr.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTToolBarClass.h"

IMPLEMENT_DYNAMIC(CKTDlgPopupMenu, CKTPopupMenu)

BEGIN_MESSAGE_MAP(CKTDlgPopupMenu, CKTPopupMenu)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

namespace {

constexpr int kResizeAllowance = 9;

}  // namespace

CKTDlgPopupMenu::CKTDlgPopupMenu(CKTEdit* edit, CRuntimeClass* dialogClass, UINT templateId)
    : m_pParentLink(new CKTParentEditPtr(edit)), m_pOpener(edit)
{
    Init(dialogClass, templateId);
}

CKTDlgPopupMenu::CKTDlgPopupMenu(CKTMenuButton* button, CRuntimeClass* dialogClass, UINT templateId)
    : m_pParentLink(new CKTParentMenuButtonPtr(button)), m_pOpener(button)
{
    Init(dialogClass, templateId);
}

// A ribbon button is no window, so the window hosting it stands as the opener for the handle
// checks. A null button leaves no opener.
CKTDlgPopupMenu::CKTDlgPopupMenu(CKTRibbonButton* button, CRuntimeClass* dialogClass, UINT templateId)
    : m_pParentLink(new CKTParentRibbonButtonPtr(button)),
      m_pOpener(button != nullptr ? button->GetHostWindow() : nullptr),
      m_pRibbonButton(button)
{
    Init(dialogClass, templateId);
}

// The link is already null after OnDestroy or ForgetOpener, and deleting null does nothing. The
// dialog object outlives its window and goes here.
CKTDlgPopupMenu::~CKTDlgPopupMenu()
{
    delete m_pParentLink;
    delete m_pDialog;
}

void CKTDlgPopupMenu::Init(CRuntimeClass* dialogClass, UINT templateId)
{
    // The handle is kept beside the pointer so that IsOpenerAlive can later test the window
    // without touching an object that may be gone.
    m_hwndOpener = m_pOpener != nullptr ? m_pOpener->GetSafeHwnd() : nullptr;
    m_bDisableAnimation = TRUE;
    m_nTemplateId = templateId;
    CObject* made = dialogClass != nullptr ? dialogClass->CreateObject() : nullptr;
    m_pDialog = DYNAMIC_DOWNCAST(CKTDialog, made);
    if (m_pDialog == nullptr) delete made;
    // The strip has no height until OnCreate knows how tall the dialog is.
    SetSideStrip(0, kStripBottom);
}

// Windows may give an old handle to a new window, so existence alone is not enough: the handle
// must still map to the same object. The pointer is compared, never followed.
BOOL CKTDlgPopupMenu::IsOpenerAlive() const
{
    return m_hwndOpener != nullptr && ::IsWindow(m_hwndOpener) &&
           CWnd::FromHandlePermanent(m_hwndOpener) == m_pOpener;
}

int CKTDlgPopupMenu::OnCreate(LPCREATESTRUCT create)
{
    // Returning -1 from here makes the creation of the popup window fail.
    if (m_pDialog == nullptr) return -1;
    if (CKTPopupMenu::OnCreate(create) == -1) return -1;
    if (!m_pDialog->Create(m_nTemplateId, this)) return -1;
    // Shown without activation, so opening the popup does not take activation from the window in
    // use.
    m_pDialog->ShowWindow(SW_SHOWNOACTIVATE);
    m_pDialog->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(
                                           static_cast<HFONT>(KTGetGlobalUtils().GetRegularFont(GetSafeHwnd()))),
                           TRUE);
    m_pDialog->SetOwner(GetTopLevelFrame());
    CRect window;
    m_pDialog->GetWindowRect(window);
    // A dialog whose layout asks for more room than its template gets it.
    if (const CKTControlsLayout* layout = m_pDialog->Impl().GetLayout()) {
        const CSize minimum = layout->GetMinSize();
        // The layout's minimum counts only when both sides are positive. A 200 x 120 dialog with a
        // minimum of 240 x 100 becomes 240 x 120.
        if (minimum.cx > 0 && minimum.cy > 0) {
            window.right = window.left + std::max<LONG>(window.Width(), minimum.cx);
            window.bottom = window.top + std::max<LONG>(window.Height(), minimum.cy);
        }
    }
    m_wndDlgBar.m_nContentWidth = window.Width();
    if (m_bIsResizable) {
        m_sizeMinResize.cx = std::max<LONG>(m_sizeMinResize.cx, window.Width());
        // The height is added to the minimum already there, while the width is only raised to the
        // dialog's. With the allowance scaled to 9, a dialog 120 high adds 102.
        m_sizeMinResize.cy += window.Height() - 2 * KTGetGlobalUtils().ScaleIntForWindow(kResizeAllowance, GetSafeHwnd());
    }
    SetSideStrip(window.Height(), kStripBottom);
    return 0;
}

// With the link gone OnDestroy reports nothing, and GetParentArea falls back to the popup's own
// rule.
void CKTDlgPopupMenu::ForgetOpener()
{
    delete m_pParentLink;
    m_pParentLink = nullptr;
    m_pOpener = nullptr;
    m_hwndOpener = nullptr;
}

void CKTDlgPopupMenu::OnDestroy()
{
    if (m_pParentLink != nullptr) {
        // An opener whose window went is never touched.
        if (IsOpenerAlive()) m_pParentLink->OnPopupClosed();
        delete m_pParentLink;
        m_pParentLink = nullptr;
    }
    // The dialog's window is destroyed before the base class does its part, while this popup is
    // still its parent.
    if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr) m_pDialog->DestroyWindow();
    CKTPopupMenu::OnDestroy();
}

void CKTDlgPopupMenu::LayoutAndPosition()
{
    CKTPopupMenu::LayoutAndPosition();
    // Hidden after each base layout, so that the bar does not show beside or over the dialog.
    if (m_wndDlgBar.GetSafeHwnd() != nullptr) m_wndDlgBar.ShowWindow(SW_HIDE);
    if (m_pDialog == nullptr || m_pDialog->GetSafeHwnd() == nullptr) return;
    CRect area;
    GetClientRect(area);
    area.DeflateRect(GetBorderSize(), GetBorderSize());
    const int shadow = KTToolBarClass::IsCustomizeMode() ? 0 : m_iShadowSize;
    // The shadow's width comes off the left in a right-to-left window and off the right otherwise;
    // its height always comes off the bottom.
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0) area.left += shadow;
    else area.right -= shadow;
    area.bottom -= shadow;
    if (!m_rectTearOffCaption.IsRectEmpty()) {
        // The half in which the caption begins decides the side it is taken from: in an area from
        // 0 to 200, a caption starting at 190 shortens the bottom.
        if (m_rectTearOffCaption.top >= area.CenterPoint().y) area.bottom -= m_rectTearOffCaption.Height();
        else area.top += m_rectTearOffCaption.Height();
    }
    // The resize gripper stays reachable beside the dialog.
    if (m_bIsResizable && !m_rectResize.IsRectEmpty()) {
        if (m_rectResize.top >= area.CenterPoint().y) area.bottom = std::min<LONG>(area.bottom, m_rectResize.top);
        else area.top = std::max<LONG>(area.top, m_rectResize.bottom);
    }
    m_pDialog->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CKTDlgPopupMenu::GetParentArea(CRect& rect) const
{
    if (m_pParentLink != nullptr && IsOpenerAlive() && m_pParentLink->GetParentRect(rect) != nullptr) return m_pOpener;
    // A link that gives no rectangle, or whose opener is gone, yields null instead of the popup's
    // own rule.
    if (m_pParentLink != nullptr) return nullptr;
    return CKTPopupMenu::GetParentArea(rect);
}

BOOL CKTDlgPopupMenu::IsDroppedListOpen() const
{
    if (m_pDialog == nullptr || m_pDialog->GetSafeHwnd() == nullptr) return FALSE;
    const HWND focus = ::GetFocus();
    if (focus == nullptr || !::IsChild(m_pDialog->GetSafeHwnd(), focus)) return FALSE;
    char name[32] = {};
    ::GetClassNameA(focus, name, sizeof name);
    // The class is checked first because the message has its meaning only for a combo box. A class
    // name too long for the buffer is cut off and cannot match.
    return strcasecmp(name, "ComboBox") == 0 && ::SendMessageA(focus, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

BOOL CKTDlgPopupMenu::IsPointInCustomArea(CPoint screen) const
{
    if (!IsDroppedListOpen()) return FALSE;
    RECT list{};
    ::SendMessageA(::GetFocus(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    // The focus window is the combo box itself, as the check above has shown, and it reports its
    // list in screen coordinates like the point.
    return ::PtInRect(&list, screen);
}

void CKTDlgPopupMenu::OnWindowPosChanging(WINDOWPOS* position)
{
    // The window still has its old size here, so the difference to the new one is what the user
    // dragged. A strip of 120 in a window going from 150 to 170 high becomes 140; neither value
    // drops below 0.
    if (m_bIsResizing && position != nullptr && (position->flags & SWP_NOSIZE) == 0 && GetSafeHwnd() != nullptr) {
        CRect window;
        GetWindowRect(window);
        m_iSideStripWidth = std::max(0, m_iSideStripWidth + position->cy - window.Height());
        m_wndDlgBar.m_nContentWidth = std::max(0, m_wndDlgBar.m_nContentWidth + position->cx - window.Width());
    }
    CKTPopupMenu::OnWindowPosChanging(position);
}
