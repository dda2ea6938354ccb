// A docking pane's caption-button tooltips: one tool per caption button,
// made through the tooltip manager and remade when its settings change.
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/controls/CommCtrl.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTToolInfo.h"

namespace {

constexpr UINT IDS_KT_CLOSE = 16032;
constexpr UINT IDS_KT_AUTO_HIDE = 16033;
constexpr UINT IDS_KT_AUTO_HIDE_ALL = 16036;
constexpr UINT IDS_KT_WINDOW_POSITION = 17038;

using KTDocking::IsTooltipRelayed;
using KTDocking::ToolOf;

}  // namespace

HWND CKTDockingControlBar::GetTooltip() const
{
    return m_pToolTip != nullptr ? m_pToolTip->GetSafeHwnd() : nullptr;
}

void CKTDockingControlBar::CreateTooltip()
{
    if (!CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, KT_TOOLTIP_DOCKING))
        CKTTooltipManager::DeleteTooltip(m_pToolTip);
    // Called whether or not creation worked; with no tooltip window it returns at once.
    RebuildTooltips();
}

void CKTDockingControlBar::DestroyTooltip()
{
    CKTTooltipManager::DeleteTooltip(m_pToolTip);
}

void CKTDockingControlBar::RebuildTooltips()
{
    const HWND tooltip = GetTooltip();
    if (tooltip == nullptr) return;
    // Tool ids start at 1: the button at index 0 is tool 1. UpdateTooltipRects and
    // GetButtonTooltip count the same way, so the three must change together.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        TOOLINFOA tool = ToolOf(GetSafeHwnd(), static_cast<UINT_PTR>(i + 1));
        // The control asks for the text by notification when it needs it, which OnNotify answers.
        // This lets the text depend on the Ctrl key at that moment.
        tool.lpszText = LPSTR_TEXTCALLBACKA;
        ::SendMessage(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    UpdateTooltipRects();
}

void CKTDockingControlBar::UpdateTooltipRects()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect window;
    GetWindowRect(window);
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    // Distance from the window's corner to the client area's corner. A window at (100,100) whose
    // client area starts at (104,124) gives (4,24).
    UpdateTooltipRects(CPoint(origin.x - window.left, origin.y - window.top));
}

void CKTDockingControlBar::UpdateTooltipRects(CPoint clientOrigin)
{
    const HWND tooltip = GetTooltip();
    if (tooltip == nullptr) return;
    const int tools = static_cast<int>(::SendMessage(tooltip, TTM_GETTOOLCOUNT, 0, 0));
    // Bounded by both counts, since the tools in the control and the buttons need not agree until
    // the tools are rebuilt.
    for (int i = 0; i < tools && i < static_cast<int>(m_buttons.size()); ++i) {
        TOOLINFOA tool = ToolOf(GetSafeHwnd(), static_cast<UINT_PTR>(i + 1));
        CRect rect;
        // A hidden button keeps its tool but with an empty rectangle, so no tip appears and the
        // ids of the others do not shift.
        if (!m_buttons[static_cast<size_t>(i)]->m_bHidden) {
            // Button rects are kept relative to the window's corner.
            m_buttons[static_cast<size_t>(i)]->GetRect(rect);
            // Tool rectangles are in client coordinates. With the origin (4,24), a button at
            // (180,4)-(196,20) becomes (176,-20)-(192,-4); the negative values are right for a
            // caption above the client area.
            rect.OffsetRect(-clientOrigin.x, -clientOrigin.y);
        }
        tool.rect = rect;
        ::SendMessage(tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

CString CKTDockingControlBar::GetButtonTooltip(UINT toolId) const
{
    if (toolId >= 1 && toolId <= m_buttons.size()) {
        CString own;
        // A button's own text goes before the standard one, but an empty text counts as none.
        if (m_buttons[toolId - 1]->GetCustomTooltip(own) && !own.IsEmpty()) return own;
    }
    switch (toolId) {
    case 1: return KTLoadToolkitString(IDS_KT_CLOSE);
    case 2: {
        // The wording for all panes needs both the Ctrl key held and group hiding enabled.
        const bool all = (::GetKeyState(VK_CONTROL) & 0x8000) != 0 && m_bEnableGroupAutoHide;
        return KTLoadToolkitString(all ? IDS_KT_AUTO_HIDE_ALL : IDS_KT_AUTO_HIDE);
    }
    case 3: return KTLoadToolkitString(IDS_KT_WINDOW_POSITION);
    default: return CString();
    }
}

BOOL CKTDockingControlBar::PreTranslateMessage(MSG* msg)
{
    const HWND tooltip = GetTooltip();
    if (tooltip != nullptr && msg != nullptr && IsTooltipRelayed(msg->message))
        ::SendMessage(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    // Relaying does not consume the message; the base class still gets it.
    return CKTControlBar::PreTranslateMessage(msg);
}

BOOL CKTDockingControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    const HWND tooltip = GetTooltip();
    // Only the text requests of this pane's own tooltip are answered here, and of those only ids 1
    // to 3. Everything else goes to the base class.
    if (header == nullptr || tooltip == nullptr || header->hwndFrom != tooltip || header->code != TTN_GETDISPINFOA)
        return CKTControlBar::OnNotify(wParam, lParam, result);
    const UINT id = static_cast<UINT>(header->idFrom);
    if (id < 1 || id > 3) return CKTControlBar::OnNotify(wParam, lParam, result);
    // The answer must outlive this call: the tooltip copies it at once.
    static CString s_text;
    s_text = GetButtonTooltip(id);
    // Points into a string shared by all panes and valid until the next request replaces it, which
    // suits the single user-interface thread.
    reinterpret_cast<NMTTDISPINFOA*>(lParam)->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(s_text));
    if (result != nullptr) *result = 0;
    return TRUE;
}

LRESULT CKTDockingControlBar::OnUpdateTooltips(WPARAM kinds, LPARAM)
{
    // kinds is a set of bits, so changes to other kinds of tooltip leave this one alone.
    if ((kinds & KT_TOOLTIP_DOCKING) != 0) CreateTooltip();
    return 0;
}
