/*
 * Hosts toolbox pages in an inner bar that fills the pane. The bar's tab window shows the pages,
 * while the vector here owns them; a page's index is its position in that vector, and its
 * accessibility child id is one more. Pages can be added only once the pane and its bar exist.
 * Resizing, adding a page, changing the active page and scrolling each end in UpdateScrollButtons,
 * which keeps the arrows in step with the active page's rows.
 */
#include "toolkit/panes/KTToolBox.h"

#include <algorithm>

#include "platform/afxwin/AfxMsg.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/panes/KTOutlookWnd.h"

IMPLEMENT_SERIAL(CKTToolBox, CKTDockingControlBar, 1)

BEGIN_MESSAGE_MAP(CKTToolBox, CKTDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_REGISTERED_MESSAGE(VIVI_ONGETGESTURECONFIG, OnGestureConfig)
END_MESSAGE_MAP()

namespace {

constexpr UINT kToolBoxBarId = 1;
constexpr UINT kFirstPageId = 1000;
constexpr UINT kQuietResize = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

}  // namespace

CKTToolBox::CKTToolBox() = default;
CKTToolBox::~CKTToolBox() = default;

int CKTToolBox::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTDockingControlBar::OnCreate(cs) == -1) return -1;
    // The bar starts empty in size; OnSize gives it the client area.
    if (!m_wndBar.Create("", this, CRect(0, 0, 0, 0), kToolBoxBarId, kInnerBarStyle)) return -1;
    m_wndBar.SetBarStyle(kInnerBarOptions);
    m_wndBar.SetOwner(this);
    return 0;
}

void CKTToolBox::OnSize(UINT type, int cx, int cy)
{
    CKTDockingControlBar::OnSize(type, cx, cy);
    // A size message can arrive while the pane is being created, before the bar has a window.
    if (m_wndBar.GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    m_wndBar.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), kQuietResize);
    UpdateScrollButtons(GetActivePageIndex());
}

CKTToolBoxPage* CKTToolBox::AddToolsPage(LPCSTR name, int mode)
{
    CKTOutlookWnd* tabs = m_wndBar.GetSafeHwnd() != nullptr ? m_wndBar.GetOutlookWnd() : nullptr;
    if (tabs == nullptr) return nullptr;
    auto page = std::make_unique<CKTToolBoxPage>();
    // Ids follow the page count: the first page gets 1000, the third 1002.
    if (!page->Create(tabs, kFirstPageId + UINT(m_pages.size()), mode)) return nullptr;
    page->SetWindowText(name);
    page->SetOwnerToolBox(this);
    // The tab window is given a plain pointer; ownership moves to the vector on the next line.
    tabs->InsertTab(page.get(), name, -1, -1, FALSE);
    m_pages.push_back(std::move(page));
    UpdateScrollButtons(GetActivePageIndex());
    return m_pages.back().get();
}

int CKTToolBox::GetActivePageIndex() const
{
    const CKTOutlookWnd* tabs = m_wndBar.GetSafeHwnd() != nullptr ? m_wndBar.GetOutlookWnd() : nullptr;
    // An active tab that is no toolbox page casts to null, which GetPageIndex does not find, so
    // the result is -1.
    return tabs != nullptr ? GetPageIndex(dynamic_cast<const CKTToolBoxPage*>(tabs->GetActiveTabWnd())) : -1;
}

CKTToolBoxPage* CKTToolBox::GetPage(int index) const
{
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)].get() : nullptr;
}

int CKTToolBox::GetPageIndex(const CKTToolBoxPage* page) const
{
    for (size_t n = 0; n < m_pages.size(); ++n)
        if (m_pages[n].get() == page) return int(n);
    return -1;
}

// The message is posted, so the click is finished before the owner acts on it. It carries neither
// page nor tool; the owner has to ask the toolbox for them.
void CKTToolBox::OnClickTool(int, int)
{
    CWnd* target = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (target != nullptr && target->GetSafeHwnd() != nullptr)
        target->PostMessage(WM_COMMAND, GetDlgCtrlID(), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CKTToolBox::UpdateScrollButtons(int index)
{
    CKTToolBoxPage* page = GetPage(index);
    CKTOutlookWnd* tabs = m_wndBar.GetSafeHwnd() != nullptr ? m_wndBar.GetOutlookWnd() : nullptr;
    // An index of -1 ends here, so callers may pass on GetActivePageIndex unchecked.
    if (page == nullptr || tabs == nullptr) return;
    tabs->SetScrollButtons(TRUE, page->GetRowsScrolled() > 0, page->GetRowsBelow() > 0);
}

void CKTToolBox::ScrollActivePage(BOOL down)
{
    const int index = GetActivePageIndex();
    CKTToolBoxPage* page = GetPage(index);
    if (page == nullptr) return;
    page->ScrollRows(down ? 1 : -1);
    UpdateScrollButtons(index);
}

HRESULT CKTToolBox::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = long(m_pages.size());
    return S_OK;
}

HRESULT CKTToolBox::get_accChild(VARIANT child, IDispatch** object)
{
    LONG id = 0;
    if (object == nullptr || !KTChildId(child, id)) return E_INVALIDARG;
    // Child 1 is page 0. CHILDID_SELF is 0 and becomes -1, which gives no page and thus
    // E_INVALIDARG.
    CKTToolBoxPage* page = GetPage(int(id) - 1);
    if (page == nullptr) return E_INVALIDARG;
    *object = page->GetIDispatch(TRUE);
    return *object != nullptr ? S_OK : E_FAIL;
}

HRESULT CKTToolBox::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    const HWND under = ::WindowFromPoint(POINT{LONG(left), LONG(top)});
    // The preset answer, the toolbox itself, stands for points outside it or on its bare surface.
    if (under == nullptr || under == GetSafeHwnd() || !::IsChild(GetSafeHwnd(), under)) return S_OK;
    IDispatch* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(under, OBJID_CLIENT, IID_IDispatch, reinterpret_cast<void**>(&object))) ||
        object == nullptr)
        return S_OK;
    child->vt = VT_DISPATCH;
    // The reference obtained for the object passes to the caller, who releases it.
    child->pdispVal = object;
    return S_OK;
}
