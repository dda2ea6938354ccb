// The Outlook bar: creation, pages and docking answers.
#include "toolkit/panes/KTOutlookBar.h"

#include "toolkit/core/KTMemDC.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTOutlookBarDockingPane.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/themes/KTVisualManager.h"

// Builds a docking pane around a CKTOutlookWnd, which holds its pages as tabs, and decides which
// windows may join or leave. Create makes the pane, and OnCreate makes the tab window during that
// call and stores it in m_tabWnd. Methods that need the tab window check for null, as it does not
// exist before then. Pages made by CreateCustomPage belong to the bar and are deleted with it,
// while pages from elsewhere are not deleted here.
IMPLEMENT_SERIAL(CKTOutlookBar, CKTBaseTabbedBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CKTOutlookBar, CKTBaseTabbedBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CKTOutlookBar::CKTOutlookBar() : CKTBaseTabbedBar(FALSE) {}

// Each window is destroyed while its page object is still whole, and the object is deleted after
// that. A custom page must therefore not be deleted anywhere else, or it would be freed twice.
CKTOutlookBar::~CKTOutlookBar()
{
    for (CKTOutlookBarPane* page : m_customPages) {
        if (page->GetSafeHwnd() != nullptr) page->DestroyWindow();
        delete page;
    }
    m_customPages.clear();
}

BOOL CKTOutlookBar::Create(LPCSTR name, CWnd* parent, const RECT& rect, UINT id, DWORD style, DWORD controlBarStyle)
{
    m_strName = name != nullptr ? name : "";
    if (!CreatePane(m_strName, parent, rect, FALSE, id, style, kOutlookTabbedStyle, controlBarStyle)) return FALSE;
    // Looked up only after CreatePane, since finding the parent frame needs an existing window.
    CFrameWnd* frame = GetParentFrame();
    if ((controlBarStyle & kDockingFlag) != 0) {
        EnableDocking(kBarAlignAny);
        // With the docking flag the bar goes to the left side of the frame. Without it the bar is
        // only registered with the frame's dock manager, and a missing frame or manager still
        // counts as success.
        DockAtFrameSide(kBarAlignLeft);
    } else if (CKTDockManager* manager = frame != nullptr ? KTDocking::DockManagerOf(frame) : nullptr) {
        manager->RegisterBar(this);
    }
    return TRUE;
}

int CKTOutlookBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTBaseTabbedBar::OnCreate(cs) == -1) return -1;
    auto* tabs = new CKTOutlookWnd;
    if (!tabs->Create(CRect(0, 0, cs->cx, cs->cy), this, kTabWindowId)) {
        delete tabs;
        return -1;
    }
    // Stored only once the tab window exists. On failure the -1 makes Windows abandon the creation
    // of the bar, and m_tabWnd is not set.
    m_tabWnd = tabs;
    tabs->SetAutoDestroyWindows(FALSE);
    tabs->EnableWrapping(TRUE, RUNTIME_CLASS(CKTOutlookBarDockingPane));
    if (CanFloat()) tabs->SetHideSingleTab(TRUE);
    return 0;
}

void CKTOutlookBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    CKTMemDC buffer(paint, client, 255);
    CKTVisualManager::Current()->FillBarBackground(&buffer.GetDC(), this, client, client);
}

CKTOutlookWnd* CKTOutlookBar::GetOutlookWnd() const
{
    return dynamic_cast<CKTOutlookWnd*>(m_tabWnd);
}

void CKTOutlookBar::GetBarName(CString& name) const
{
    if (!m_strName.IsEmpty())
        name = m_strName;
    else
        CKTBaseTabbedBar::GetBarName(name);
}

void CKTOutlookBar::GetTabInfo(CString& label, HICON& icon) const
{
    GetWindowText(label);
    icon = const_cast<CKTOutlookBar*>(this)->GetBarIcon(FALSE);
    // The bar's own name replaces the window text, which remains the label only when no name was
    // given.
    if (!m_strName.IsEmpty()) label = m_strName;
}

BOOL CKTOutlookBar::CanAttachPage(CWnd* window) const
{
    if (window == nullptr || IsNavigationPaneLook()) return FALSE;
    // A bar that cannot float takes just these three kinds of window. A floating one takes any
    // docking bar that the base class accepts.
    if (!CanFloat()) {
        return dynamic_cast<CKTOutlookBarDockingPane*>(window) != nullptr ||
               dynamic_cast<CKTOutlookBarPane*>(window) != nullptr || dynamic_cast<CKTOutlookBar*>(window) != nullptr;
    }
    auto* pane = dynamic_cast<CKTDockingControlBar*>(window);
    return pane != nullptr && CKTDockingControlBar::CanAcceptBar(pane);
}

BOOL CKTOutlookBar::DetachPane(CWnd* pane, int method)
{
    // The last page cannot be detached: of two pages one may leave, and the other is then refused.
    if (m_tabWnd == nullptr || m_tabWnd->GetTabsNum() < 2) return FALSE;
    return CKTBaseTabbedBar::DetachPane(pane, method);
}

void CKTOutlookBar::GetTabAreaRects(CRect& first, CRect& second) const
{
    if (CanFloat() && GetOutlookWnd() != nullptr) {
        GetOutlookWnd()->GetTabAreaRects(first, second);
        return;
    }
    // Without separate tab areas the whole client area, in screen coordinates, counts as the first
    // one.
    GetClientRect(first);
    ClientToScreen(first);
    second.SetRectEmpty();
}

int CKTOutlookBar::DockingHitTest(CPoint screenPoint, int margin)
{
    if (m_tabWnd == nullptr) return 0;
    // A bar with no visible page offers itself as a place for one, whatever the point.
    if (m_tabWnd->GetTabsNum() == 0 || m_tabWnd->GetVisibleTabCount() == 0) return 3;
    const int own = HitTestPane(screenPoint, TRUE);
    CRect first, second;
    GetTabAreaRects(first, second);
    // The two areas grow towards each other by the margin. With a margin of 5, a first area of
    // 0..20 reaches down to 25 and a second one of 180..200 starts at 175.
    first.bottom += margin;
    second.top -= margin;
    if (own == 2 || first.PtInRect(screenPoint) || (!second.IsRectEmpty() && second.PtInRect(screenPoint))) return 3;
    const int answer = own < 0 ? 0 : own;
    return !CanFloat() && answer == 2 ? 0 : answer;
}

CKTOutlookBarPane* CKTOutlookBar::CreateCustomPage(LPCSTR label, UINT id)
{
    if (m_tabWnd == nullptr) return nullptr;
    auto* page = new CKTOutlookBarPane;
    if (!page->Create(this, CKTOutlookBarPane::kPageWindowStyle, id, 0)) {
        delete page;
        return nullptr;
    }
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    page->SetOwner(owner);
    page->SetWindowText(label);
    // From here on the destructor takes care of the page, so the failure path above has to delete
    // it itself.
    m_customPages.push_back(page);
    m_tabWnd->InsertTab(page, label, -1, -1, TRUE);
    // The page's wrapper shows no caption of its own inside the tab window.
    const int tab = m_tabWnd->GetTabsNum() - 1;
    // The tab may hold the page directly, and then nothing needs changing. A wrapper that is not a
    // docking bar gives null, which skips the caption but still renews the layout.
    if (auto* wrapper = dynamic_cast<CKTDockingControlBar*>(m_tabWnd->GetTabWndNoWrapper(tab)); static_cast<CWnd*>(wrapper) != page) {
        if (wrapper != nullptr) wrapper->EnableCaption(FALSE);
        m_tabWnd->RecalcTabLayout();
    }
    return page;
}
