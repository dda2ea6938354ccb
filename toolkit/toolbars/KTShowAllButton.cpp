/*
 * Turns a click, or a rest on the row, into a request that the popup show all its commands. Each
 * route ends in ExpandMenu, which finds the popup through the button's parent bar; resting first
 * passes through the bar's sub-menu timer and comes back by OpenPopupMenu. Because expanding can
 * destroy the button, the handlers return constants afterwards and read no member. Size and
 * drawing follow the current visual manager.
 */
#include "toolkit/toolbars/KTShowAllButton.h"

#include "platform/user/Accelerator.h"
#include "platform/user/Input.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/ribbon/customize/KTKeyHelper.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

IMPLEMENT_SERIAL(CKTShowAllButton, CKTToolbarMenuButton, 1)

namespace {
constexpr int kWidth = 50;
constexpr UINT kExpandTip = 16025;  // "Expand (%s)"
}  // namespace

BOOL CKTShowAllButton::OnClick(CWnd* /*window*/, BOOL delayed)
{
    CKTPopupMenuBar* bar = GetParentPopupBar();
    if (bar == nullptr) return FALSE;
    if (delayed) {
        // A delayed call is the mouse resting, not a click. It counts as handled even when the
        // option is off, and then nothing is scheduled.
        if (KTMenuOptions::ShowAllMenusAfterDelay()) bar->ScheduleSubMenu(this, 2);
        return TRUE;
    }
    ExpandMenu();
    return TRUE;
}

BOOL CKTShowAllButton::OnClickInMenu()
{
    ExpandMenu();
    return TRUE;
}

BOOL CKTShowAllButton::OpenPopupMenu(CWnd* /*window*/)
{
    ExpandMenu();
    // FALSE because no popup of the button's own has opened.
    return FALSE;
}

SIZE CKTShowAllButton::CalcSize(CDC* /*dc*/, const CSize& defaultSize, BOOL horizontal)
{
    m_bHorz = horizontal;
    return CSize(kWidth, CKTVisualManager::Current()->GetShowAllButtonHeight(defaultSize.cy));
}

BOOL CKTShowAllButton::OnGetCustomToolTipText(CString& text) const
{
    char format[128] = {};
    if (::LoadStringA(KTGetResourceModule(), kExpandTip, format, int(sizeof format)) <= 0) return FALSE;
    // The accelerator exists only to have its key text formatted; nothing is registered with it.
    ACCEL ctrlDown{BYTE(FVIRTKEY | FCONTROL), WORD(VK_DOWN), 0};
    CString keys;
    CKTKeyHelper(&ctrlDown).FormatKeyText(keys);
    text.Format(format, keys.GetString());
    return TRUE;
}

void CKTShowAllButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* /*images*/, BOOL horizontal,
                             BOOL /*customizing*/, BOOL highlighted, BOOL /*drawBorder*/,
                             BOOL /*grayDisabledButtons*/)
{
    if (dc == nullptr) return;
    m_bHorz = horizontal;
    PaintThemeState(dc, rect, highlighted);
    CKTVisualManager* look = CKTVisualManager::Current();
    // The fill goes under the chevron, which stays readable in every look.
    if (highlighted || (m_nStyle & (kPressed | kChecked)) != 0) {
        CRect fill = rect;
        // Highlighting wins over pressed or checked: a button that is both is filled with 2, not
        // 1.
        look->FillButtonInterior(dc, LookState(FALSE), fill, highlighted ? 2 : 1);
    }
    CRect chevron = rect;
    chevron.DeflateRect(1, 1);
    look->DrawShowAllButton(dc, chevron);
}

void CKTShowAllButton::ExpandMenu()
{
    // A button outside a popup bar, or a bar without a popup, leaves the call without effect.
    CKTPopupMenuBar* bar = GetParentPopupBar();
    CKTPopupMenu* popup = bar != nullptr ? bar->GetPopupMenu() : nullptr;
    // Expanding rebuilds the bar, and this button with it: nothing of it is
    // touched afterwards.
    if (popup != nullptr) popup->ShowAllCommands();
}
