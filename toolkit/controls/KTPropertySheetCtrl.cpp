#include "toolkit/controls/KTPropertySheetCtrl.h"

#include <algorithm>

#include "platform/controls/CommCtrl.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"

IMPLEMENT_DYNAMIC(CKTPropertySheetCtrl, CKTPropertySheet)

namespace {

constexpr int kSheetCtrlButtonIds[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};

CRect SheetCtrlChildRect(CWnd* parent, HWND child)
{
    CRect rect;
    ::GetWindowRect(child, &rect);
    parent->ScreenToClient(&rect);
    return rect;
}

}  // namespace

CKTPropertySheetCtrl::CKTPropertySheetCtrl() : CKTPropertySheet("") {}

CKTPropertySheetCtrl::CKTPropertySheetCtrl(LPCSTR caption, CWnd* parent, UINT selectPage)
    : CKTPropertySheet(caption, parent, selectPage)
{
}

CWnd* CKTPropertySheetCtrl::CreateInPlace(CWnd* parent, UINT id, DWORD style, const CRect& rect)
{
    if (!CKTPropertySheet::Create(parent, style | WS_CLIPSIBLINGS)) return nullptr;
    if (id != 0) SetDlgCtrlID(int(id));
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return this;
}

CWnd* CKTPropertySheetCtrl::Create(CWnd* parent, UINT id, DWORD style, const CRect& rect, LPVOID)
{
    return CreateInPlace(parent, id, style, rect);
}

BOOL CKTPropertySheetCtrl::OnInitDialog()
{
    const BOOL result = CKTPropertySheet::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_bSeparator = FALSE;
    // A control has no button row: its tabs and pages take the whole area.
    for (int id : kSheetCtrlButtonIds) {
        if (HWND button = ::GetDlgItem(GetSafeHwnd(), id)) {
            ::ShowWindow(button, SW_HIDE);
            ::EnableWindow(button, FALSE);
        }
    }
    ResizePages();
    return result;
}

// ---------------------------------------------------------------- pages

void CKTPropertySheetCtrl::MeasureMargins(CWnd* area)
{
    m_nMarginsDpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    const BOOL tabsLook = m_nLook == LookTabs || m_nLook == LookSlantedTabs || m_nLook == LookStripTabs ||
                          m_nLook == LookButtonTabs || m_nLook == LookDividerTabs;
    if (!tabsLook || area == &m_wndTab) {
        m_sizeMargins = CSize(0, 0);
        return;
    }
    CPropertyPage* first = GetPageCount() > 0 ? GetPage(0) : nullptr;
    if (first == nullptr || first->GetSafeHwnd() == nullptr) return;
    // The page area lies below the tabs, from where the platform put the
    // page: the height given back later counts from the page's own top.
    CRect pageArea;
    area->GetClientRect(pageArea);
    CRect page;
    first->GetWindowRect(page);
    area->ScreenToClient(page);
    pageArea.top = page.top;
    m_sizeMargins = CSize(pageArea.Width() - page.Width(), pageArea.Height() - page.Height());
}

void CKTPropertySheetCtrl::ResizePages()
{
    if (GetSafeHwnd() == nullptr) return;
    CWnd* area = nullptr;
    if (m_wndTab.GetSafeHwnd() != nullptr) {
        area = &m_wndTab;
        m_wndTab.ShowTabButtons(m_bTabButtons);
    } else {
        area = GetTabControl();
    }
    if (area == nullptr || area->GetSafeHwnd() == nullptr) return;
    if (m_sizeMargins.cx < 0 || m_sizeMargins.cy < 0) MeasureMargins(area);
    const int marginX = std::max(0, int(m_sizeMargins.cx));
    const int marginY = std::max(0, int(m_sizeMargins.cy));

    CRect client;
    GetClientRect(client);
    // Beside a list, tree or pane the platform's tabs stay where the sheet's
    // layout put them, right of it: the active page is placed in their page
    // area and would otherwise cover the navigation.
    if (area == &m_wndTab || GetNavigationControl() == nullptr)
        area->SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // With the themed tabs every page takes the tab window's page area inside
    // its frame (the tab window sits at the client origin, so its
    // coordinates are the sheet's). Otherwise a page keeps its corner; with
    // the platform tabs' margins it is the client size less the margins,
    // without them (beside a list or tree) it reaches the right and bottom edges.
    const BOOL platformMargins = marginX != 0 || marginY != 0;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (page == nullptr || page->GetSafeHwnd() == nullptr) continue;
        CRect rect = SheetCtrlChildRect(this, page->GetSafeHwnd());
        if (area == &m_wndTab) {
            rect = m_wndTab.GetWindowsAreaRect();
        } else if (platformMargins) {
            rect.right = rect.left + client.Width() - marginX;
            rect.bottom = client.Height() - marginY;
        } else {
            rect.right = client.right;
            rect.bottom = client.bottom;
        }
        page->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CKTPropertySheetCtrl::FollowDpi()
{
    const int dpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    if (m_nMarginsDpi > 0 && dpi != m_nMarginsDpi && m_sizeMargins.cx >= 0 && m_sizeMargins.cy >= 0) {
        m_sizeMargins = CSize(CKTGlobalUtils::ScaleIntBetweenDpis(int(m_sizeMargins.cx), m_nMarginsDpi, dpi),
                              CKTGlobalUtils::ScaleIntBetweenDpis(int(m_sizeMargins.cy), m_nMarginsDpi, dpi));
        m_nMarginsDpi = dpi;
    }
    // The active page's corner is where the platform puts it at this DPI.
    ReactivateActivePage();
    ResizePages();
}

// ---------------------------------------------------------------- messages

void CKTPropertySheetCtrl::OnSizeChanged(WPARAM wParam, LPARAM lParam)
{
    const BOOL visible = IsWindowVisible();
    if (visible) SendMessage(WM_SETREDRAW, FALSE);
    HandleSizeChange(UINT(wParam), short(LOWORD(lParam)), short(HIWORD(lParam)));
    ResizePages();
    if (m_wndTab.GetSafeHwnd() != nullptr) OnActivatePage(GetActivePage());
    if (auto* page = dynamic_cast<CKTPropertyPage*>(GetActivePage()); page != nullptr && page->GetSafeHwnd() != nullptr)
        page->AdjustControlsLayout();
    if (visible) {
        SendMessage(WM_SETREDRAW, TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

LRESULT CKTPropertySheetCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        OnSizeChanged(wParam, lParam);
        return 0;
    case WM_NCLBUTTONDOWN:
        if (m_impl.m_bDragByClientArea && wParam == HTCAPTION && GetParent() != nullptr)
            return GetParent()->SendMessage(WM_NCLBUTTONDOWN, wParam, lParam);
        break;
    case WM_DPICHANGED_AFTERPARENT: {
        const LRESULT result = CKTPropertySheet::WindowProc(message, wParam, lParam);
        FollowDpi();
        return result;
    }
    default: break;
    }
    return CKTPropertySheet::WindowProc(message, wParam, lParam);
}

BOOL CKTPropertySheetCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == TCN_SELCHANGE) ResizePages();
    return CKTPropertySheet::OnNotify(wParam, lParam, result);
}

BOOL CKTPropertySheetCtrl::PreTranslateMessage(MSG* msg)
{
    if (m_hAccelerators != nullptr && GetSafeHwnd() != nullptr)
        return ::TranslateAcceleratorA(GetSafeHwnd(), m_hAccelerators, msg) != 0 || CKTPropertySheet::PreTranslateMessage(msg);
    return CKTPropertySheet::PreTranslateMessage(msg);
}

void CKTPropertySheetCtrl::PostNcDestroy()
{
    CKTPropertySheet::PostNcDestroy();
    if (m_bAutoDelete && (m_psh.dwFlags & PSH_MODELESS) != 0) delete this;
}
