// The tooltips of a tab window: the tab tooltip names a tab whose label
// does not show in full (or always, by option or with custom texts), the
// close-button tooltip names the tabs' close buttons.
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/controls/CommCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTToolInfo.h"

namespace {

constexpr char kCloseText[] = "Close";

using KTDocking::ToolOf;

// Moves the area of one tool, found by its owner window and id. An empty rectangle makes the tool
// unreachable without removing it.
void SetToolRect(HWND tooltip, HWND owner, UINT_PTR id, const CRect& rect)
{
    if (tooltip == nullptr) return;
    TOOLINFOA tool = ToolOf(owner, id);
    tool.rect = rect;
    ::SendMessage(tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

// Makes both tooltip controls and notes their window handles. The other methods here test those
// handles, so a control that could not be made just leaves its kind of tip out.
void CKTBaseTabWnd::CreateTooltips()
{
    for (CToolTipCtrl** tooltip : {&m_pTabTooltipCtrl, &m_pCloseTooltipCtrl}) {
        if (!CKTTooltipManager::CreateTooltipOfType(*tooltip, this, KT_TOOLTIP_TAB))
            CKTTooltipManager::DeleteTooltip(*tooltip);
    }
    m_tabTooltip = m_pTabTooltipCtrl != nullptr ? m_pTabTooltipCtrl->GetSafeHwnd() : nullptr;
    m_closeTooltip = m_pCloseTooltipCtrl != nullptr ? m_pCloseTooltipCtrl->GetSafeHwnd() : nullptr;
}

void CKTBaseTabWnd::DestroyTooltips()
{
    CKTTooltipManager::DeleteTooltip(m_pTabTooltipCtrl);
    CKTTooltipManager::DeleteTooltip(m_pCloseTooltipCtrl);
    m_tabTooltip = nullptr;
    m_closeTooltip = nullptr;
}

// New controls know no tools, so each tab is registered again, and the layout is then computed
// afresh.
void CKTBaseTabWnd::RemakeTooltips()
{
    DestroyTooltips();
    CreateTooltips();
    for (const CKTTabInfo* info : m_tabs) AddTabTools(*info);
    RecalcTabLayout();
}

void CKTBaseTabWnd::AddTabTools(const CKTTabInfo& info)
{
    if (m_tabTooltip != nullptr) {
        TOOLINFOA tool = ToolOf(GetSafeHwnd(), static_cast<UINT_PTR>(info.m_id));
        // This copy must live until the message has been sent, since the tool points at its text.
        // The tooltip control takes its own copy while adding the tool.
        const CString label = info.m_label;
        // With the callback value the control stores no text and asks through TTN_GETDISPINFO each
        // time, which OnNotify answers. Otherwise the label is stored now.
        tool.lpszText = m_customTooltips ? LPSTR_TEXTCALLBACKA : const_cast<LPSTR>(static_cast<LPCSTR>(label));
        ::SendMessage(m_tabTooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    if (m_closeTooltip != nullptr) {
        TOOLINFOA tool = ToolOf(GetSafeHwnd(), static_cast<UINT_PTR>(info.m_id));
        tool.lpszText = LPSTR_TEXTCALLBACKA;
        ::SendMessage(m_closeTooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void CKTBaseTabWnd::RemoveTabTools(const CKTTabInfo& info)
{
    for (HWND tooltip : {m_tabTooltip, m_closeTooltip}) {
        if (tooltip == nullptr) continue;
        TOOLINFOA tool = ToolOf(GetSafeHwnd(), static_cast<UINT_PTR>(info.m_id));
        ::SendMessage(tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Text or callback is fixed when a tool is added, so a change of mode means removing and adding
// the tools of each tab. The flag must be set before that, as AddTabTools reads it.
BOOL CKTBaseTabWnd::SetCustomTooltips(BOOL custom)
{
    if (custom == m_customTooltips) return TRUE;
    m_customTooltips = custom;
    for (const CKTTabInfo* info : m_tabs) {
        RemoveTabTools(*info);
        AddTabTools(*info);
    }
    RecalcTabLayout();
    return TRUE;
}

// Gives each tab's tools their current areas. A hidden tab, or one with m_tooltipOn unset, gets an
// empty area for its label tip, and the close tip depends on visibility alone.
void CKTBaseTabWnd::UpdateTooltipRects()
{
    for (const CKTTabInfo* info : m_tabs) {
        CRect rect = info->m_visible && info->m_tooltipOn ? info->m_rect : CRect();
        // Keeps the label tip off the close button: with the button starting at 80 the area ends
        // at 79, so the two tips never compete for a point.
        if (!rect.IsRectEmpty() && !info->m_closeRect.IsRectEmpty()) rect.right = info->m_closeRect.left - 1;
        SetToolRect(m_tabTooltip, GetSafeHwnd(), static_cast<UINT_PTR>(info->m_id), rect);
        SetToolRect(m_closeTooltip, GetSafeHwnd(), static_cast<UINT_PTR>(info->m_id),
                    info->m_visible ? info->m_closeRect : CRect());
    }
}

BOOL CKTBaseTabWnd::IsCursorOverCloseButton() const
{
    CPoint cursor;
    if (!::GetCursorPos(&cursor) || GetSafeHwnd() == nullptr) return FALSE;
    ScreenToClient(&cursor);
    for (const CKTTabInfo* info : m_tabs) {
        if (info->m_visible && !info->m_closeRect.IsRectEmpty() && info->m_closeRect.PtInRect(cursor)) return TRUE;
    }
    return FALSE;
}

// Supplies tip text on demand for the two tooltips of this window, and passes other notifications
// to the base class.
BOOL CKTBaseTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr || header->code != TTN_GETDISPINFOA ||
        (header->hwndFrom != m_tabTooltip && header->hwndFrom != m_closeTooltip)) {
        return CKTWnd::OnNotify(wParam, lParam, result);
    }
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    // The answer must outlive this call: the tooltip copies it at once.
    static CString s_text;
    s_text.Empty();
    if (header->hwndFrom == m_closeTooltip) {
        s_text = kCloseText;
    } else if (!IsCursorOverCloseButton()) {
        // Over a close button only the close button's own tip shows.
        const int tab = FindTabById(static_cast<int>(header->idFrom));
        if (tab >= 0) {
            CKTTabToolTipInfo request;
            request.m_pTabWnd = this;
            request.m_nTabIndex = tab;
            // The receiver writes its text into the request. If it writes none, or the tab is
            // gone, the text stays empty and no tip appears.
            Notify(VIVI_ON_GET_TAB_TOOLTIP, 0, reinterpret_cast<LPARAM>(&request), FALSE, TRUE);
            s_text = request.m_strText;
        }
    }
    info->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(s_text));
    if (result != nullptr) *result = 0;
    return TRUE;
}
