// The Outlook tab window's tooltips: one tool per page (the tab window's)
// and the collapse button's "Minimize" / "Expand" tool.
#include "platform/controls/CommCtrl.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/docking/KTToolInfo.h"
#include "toolkit/panes/KTOutlookPopupButton.h"
#include "toolkit/panes/KTOutlookWnd.h"

using KTDocking::ToolOf;

// Adds the tool with the "Minimize" text; UpdateCollapseTool later gives it the button's rectangle
// and the text for the current state.
void CKTOutlookWnd::AddCollapseTool()
{
    if (m_tabTooltip == nullptr) return;
    TOOLINFOA tool = ToolOf(GetSafeHwnd(), kCollapseToolId);
    tool.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strMinimize));
    ::SendMessage(m_tabTooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    ::SetWindowPos(m_tabTooltip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CKTOutlookWnd::UpdateCollapseTool()
{
    if (m_tabTooltip == nullptr) return;
    const CKTOutlookPopupButton* collapse = GetPopupButton(CKTOutlookPopupButton::kCollapseButton);
    TOOLINFOA tool = ToolOf(GetSafeHwnd(), kCollapseToolId);
    // Without a collapse button the tool gets an empty rectangle, so no point can hit it.
    tool.rect = collapse != nullptr ? collapse->m_rect : CRect();
    ::SendMessage(m_tabTooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    const CString& text = GetCollapseTooltip();
    tool.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
    ::SendMessage(m_tabTooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Goes through the same handler as the tooltip message, so a change of the switch remakes the
// tools.
void CKTOutlookWnd::SetTooltipLabels(BOOL on)
{
    if (on == m_bTooltipLabels) return;
    m_bTooltipLabels = on;
    OnUpdateToolTips(KT_TOOLTIP_TAB, 0);
}

// Page labels as tool texts, "&&" shown as "&" while both switches are on.
void CKTOutlookWnd::ApplyTooltipLabels()
{
    // Texts supplied through custom tooltips must not be overwritten with page labels.
    if (m_tabTooltip == nullptr || m_customTooltips) return;
    const BOOL single = m_bTooltipLabels && KTGetGlobalUtils().bStripMnemonics;
    for (const CKTTabInfo* info : m_tabs) {
        // A copy is changed, so the tab's label keeps its doubled ampersands for drawing. It must
        // live until the message below returns.
        CString text = info->m_label;
        if (single) text.Replace("&&", "&");
        // Page tools are found by the tab's id, not its position, so reordering tabs does not mix
        // up texts.
        TOOLINFOA tool = ToolOf(GetSafeHwnd(), static_cast<UINT_PTR>(info->m_id));
        tool.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
        ::SendMessage(m_tabTooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// The order counts: the tooltip is remade first, the collapse tool is then added to the new one,
// and the layout follows. Other tooltip types are ignored.
LRESULT CKTOutlookWnd::OnUpdateToolTips(WPARAM types, LPARAM)
{
    if ((types & KT_TOOLTIP_TAB) == 0) return 0;
    RemakeTooltips();
    AddCollapseTool();
    RecalcTabLayout();
    return 0;
}
