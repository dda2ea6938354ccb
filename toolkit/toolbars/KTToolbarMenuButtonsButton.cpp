/*
 * Draws and measures one system-command button of a menu bar. The command given at construction
 * goes to the base class as the button's own command and is also kept here for painting. The size
 * comes from the system metrics for the parent's window, the glyph from the current visual
 * manager.
 */
#include "toolkit/toolbars/KTToolbarMenuButtonsButton.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManagerXP.h"

IMPLEMENT_SERIAL(CKTToolbarMenuButtonsButton, CKTToolbarButton, 1)

CKTToolbarMenuButtonsButton::CKTToolbarMenuButtonsButton(UINT systemCommand)
    : CKTToolbarButton(systemCommand, -1, nullptr, FALSE, TRUE), m_uiSystemCommand(systemCommand)
{
}

void CKTToolbarMenuButtonsButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarButton::CopyFrom(other);
    // A source of another button kind has no system command to give, so the present one stays.
    if (const auto* buttons = dynamic_cast<const CKTToolbarMenuButtonsButton*>(&other))
        m_uiSystemCommand = buttons->m_uiSystemCommand;
}

SIZE CKTToolbarMenuButtonsButton::CalcSize(CDC* /*dc*/, const CSize& /*defaultSize*/, BOOL horizontal)
{
    m_bHorz = horizontal;
    const HWND window = m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr;
    const CKTGlobalUtils& utils = KTGetGlobalUtils();
    return CSize(utils.GetSystemMetricsForWindow(window, SM_CXMENUSIZE),
                 utils.GetSystemMetricsForWindow(window, SM_CYMENUSIZE));
}

void CKTToolbarMenuButtonsButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* /*images*/, BOOL horizontal,
                                        BOOL /*customizing*/, BOOL highlighted, BOOL /*drawBorder*/,
                                        BOOL /*grayDisabledButtons*/)
{
    if (dc == nullptr) return;
    m_bHorz = horizontal;
    CKTVisualManager* look = CKTVisualManager::Current();
    // The highlighted flag reaches the look only through this cast; the general call below has no
    // parameter for it.
    if (auto* flat = dynamic_cast<CKTVisualManagerXP*>(look))
        flat->DrawMenuSystemButton(dc, rect, m_uiSystemCommand, m_nStyle, highlighted);
    else
        look->DrawMenuSystemButton(dc, rect, m_uiSystemCommand, m_nStyle);
}
