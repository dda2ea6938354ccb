/*
 * Hosts other windows as tabs of an owned tab window and keeps the bar as large as the largest of
 * them. OnCreate makes the tab window, so AddTab works only once the bar's window exists. Adding a
 * tab or docking the bar leads to RecalcLayout, which resizes the tab window, stretches the bar
 * and has the surrounding frame lay itself out. CalcFixedLayout reports the size that results.
 */
#include "toolkit/toolbars/KTTabbedToolbar.h"

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTTabWnd.h"

IMPLEMENT_SERIAL(CKTTabbedToolbar, CKTToolBar, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CKTTabbedToolbar, CKTToolBar)
    ON_WM_CREATE()
    ON_WM_NCDESTROY()
    ON_REGISTERED_MESSAGE(VIVI_ONCHANGE_ACTIVE_TAB, OnChangeActiveTab)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kSideStyles = 0x5500;       // left and right alignment and borders
constexpr DWORD kBarStyleBits = 0x40FFFF;   // what the bar keeps of a style
constexpr DWORD kWindowStyleBits = 0xFFBF0000;

}  // namespace

CKTTabbedToolbar::CKTTabbedToolbar()
{
    m_nLeftMargin = 0;
    m_nTopMargin = 0;
}

// Covers a bar whose window is already gone as well: OnNcDestroy has then set the pointer to null,
// and deleting null does nothing.
CKTTabbedToolbar::~CKTTabbedToolbar() { delete m_tabWnd; }

BOOL CKTTabbedToolbar::Create(CWnd* parent, DWORD style, UINT id, DWORD capabilities)
{
    if ((capabilities & kBarCanFloat) != 0) style |= kBarGripper;
    style &= ~kSideStyles;
    // The two masks split the style without overlap: the bar keeps bits 0 to 15 and bit 22, the
    // window is created with the rest.
    m_dwStyle = style & kBarStyleBits;
    return CreateBar(KTDocking::WindowClass("DAVITabbedToolBar"), style & kWindowStyleBits, CRect(0, 0, 0, 0), parent,
                     id, capabilities);
}

int CKTTabbedToolbar::OnCreate(LPCREATESTRUCT create)
{
    if (CKTToolBar::OnCreate(create) == -1) return -1;
    auto* tabs = new CKTTabWnd;
    if (!tabs->CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, create->cx, create->cy), this, kTabWindowId,
                          CKTBaseTabWnd::LOCATION_TOP)) {
        // m_tabWnd is set only after success, so the failed object is deleted here, and -1 makes
        // the creation of the bar fail.
        delete tabs;
        return -1;
    }
    tabs->SetAutoDestroyWindows(FALSE);
    tabs->SetHideSingleTab(FALSE);
    tabs->EnableTabSwap(FALSE);
    tabs->SetNotifyParentOnly(TRUE);  // the bar answers tab changes itself
    m_tabWnd = tabs;
    return 0;
}

void CKTTabbedToolbar::OnNcDestroy()
{
    CKTToolBar::OnNcDestroy();
    delete m_tabWnd;
    m_tabWnd = nullptr;
}

LRESULT CKTTabbedToolbar::OnChangeActiveTab(WPARAM, LPARAM) { return 0; }

BOOL CKTTabbedToolbar::AddTab(CWnd* window, BOOL visible, BOOL activate, BOOL detachable)
{
    if (m_tabWnd == nullptr || m_tabWnd->GetSafeHwnd() == nullptr || window == nullptr ||
        window->GetSafeHwnd() == nullptr)
        return FALSE;
    window->SetParent(m_tabWnd);
    // The owner is set apart from the parent: the window sits inside the tab window, but its owner
    // is the top-level frame.
    window->SetOwner(GetTopLevelFrame());
    CString label;
    window->GetWindowText(label);
    if (auto* bar = dynamic_cast<CKTBaseControlBar*>(window)) bar->SetBarStyle(bar->GetBarStyle() & ~kBarGripper);
    m_tabWnd->AddTab(window, label, -1, detachable);
    const int tab = m_tabWnd->FindTabByWnd(window);
    if (tab >= 0) {
        if (activate) m_tabWnd->ActivateTab(tab);
        m_tabWnd->ShowTab(tab, visible, TRUE, FALSE);
    }
    // The new window may be the largest, so the sizes are worked out again.
    RecalcLayout();
    return TRUE;
}

CSize CKTTabbedToolbar::CalcFixedLayout(BOOL, BOOL)
{
    CSize size(0, 0);
    if (m_tabWnd != nullptr && m_tabWnd->GetSafeHwnd() != nullptr) {
        CRect window;
        m_tabWnd->GetWindowRect(window);
        size = window.Size();
    }
    const CRect empty(0, 0, 0, 0);
    CRect inner = empty;
    // An empty rectangle shrunk by the margins turns negative, and subtracting it yields their
    // sum: margins of 3 left and 3 right give an inner width of -6, which adds 6.
    CalcInnerRect(inner, TRUE);
    return size + CSize(empty.Width() - inner.Width(), empty.Height() - inner.Height());
}

void CKTTabbedToolbar::RecalcLayout()
{
    // The frame calls below can lead back here, and m_inLayout stops that recursion.
    if (m_tabWnd == nullptr || m_tabWnd->GetSafeHwnd() == nullptr || m_inLayout) return;
    m_inLayout = TRUE;
    const CSize largest = m_tabWnd->GetMaxTabWindowSize();
    const int tabsHeight = m_tabWnd->GetTabsHeight();
    const int border = tabsHeight > 0 ? m_tabWnd->GetTabBorderSize() : 0;
    // Taken before the resize, since StretchBar needs the change in width.
    CRect before;
    m_tabWnd->GetWindowRect(before);
    // A largest window of 200 by 24 with a border of 1 and a tab row of 20 gives 202 by 48.
    const CSize size(largest.cx + 2 * border, 2 * border + tabsHeight + largest.cy + 2);
    m_tabWnd->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_tabWnd->RecalcTabLayout();
    StretchBar(size.cx - before.Width());
    RecordDockedRect();
    // A floating bar has its mini frame adjusted, a docked one its dock site; with neither, no
    // frame is laid out.
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) {
        frame->AdjustLayout();
    } else if (CFrameWnd* site = GetDockSite()) {
        site->RecalcLayout();
    }
    // Named with its class on purpose: the override here would only call RecalcLayout again and,
    // under the guard, return without reaching the base.
    CKTToolBar::OnAfterDock(nullptr, nullptr, 0);
    m_inLayout = FALSE;
}

void CKTTabbedToolbar::OnAfterDock(CKTBaseControlBar*, LPCRECT, int)
{
    // The base version is not called here because RecalcLayout runs it at its end.
    RecalcLayout();
}
