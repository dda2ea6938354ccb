// The navigation pane's options dialog.
#include "toolkit/panes/KTOutlookOptionsDlg.h"

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookWnd.h"

CKTOutlookOptionsDlg::CKTOutlookOptionsDlg(CKTOutlookWnd& tabs, CWnd* parent)
    : CKTDialog(kTemplate, parent), m_tabs(tabs)
{
    // Both settings are made before the dialog window exists, because the template is loaded when
    // the dialog is created.
    SetUseToolkitResources(TRUE);
    EnableThemedLook(KTGetGlobalData().bDialogsThemed);
}

CKTOutlookOptionsDlg::~CKTOutlookOptionsDlg() = default;

void CKTOutlookOptionsDlg::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Control(dx, kPageList, m_wndList);
}

BOOL CKTOutlookOptionsDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the list control to m_wndList; the list
    // calls below depend on that.
    CKTDialog::OnInitDialog();
    CWnd* main = AfxGetMainWnd();
    // The dialog takes its right-to-left layout from the main window.
    if (main != nullptr && main->GetSafeHwnd() != nullptr && (main->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    m_wndList.EnableThemedLook(IsThemedLook());
    std::vector<int> pages;
    for (int tab = 0; tab < m_tabs.GetTabsNum(); ++tab) pages.push_back(tab);
    FillList(pages, FALSE);
    // The first order is kept by the owner bar, so without one there is nothing to reset to. The
    // button is disabled as well as hidden, since a hidden but enabled button could still be
    // reached by its mnemonic.
    if (m_tabs.GetOwnerBar() == nullptr) {
        EnableButton(kReset, FALSE);
        if (CWnd* reset = GetDlgItem(kReset)) reset->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

// Each row carries its page's tab index as item data, so a row can move without losing its page
// and two pages with the same label stay distinct. With allChecked the pages' current visibility
// is ignored.
void CKTOutlookOptionsDlg::FillList(const std::vector<int>& pages, BOOL allChecked)
{
    m_wndList.ResetContent();
    for (int tab : pages) {
        CString label;
        m_tabs.GetTabLabel(tab, label);
        const int item = m_wndList.AddString(label);
        m_wndList.SetItemData(item, DWORD_PTR(tab));
        m_wndList.SetCheck(item, allChecked || m_tabs.IsTabVisible(tab) ? 1 : 0, FALSE);
    }
    m_wndList.SetCurSel(0);
    // Called directly because SetCurSel sends no LBN_SELCHANGE; running both after the loop sets
    // the buttons from the finished list.
    OnSelChange();
    OnCheckChange();
}

void CKTOutlookOptionsDlg::EnableButton(UINT id, BOOL enable)
{
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
}

BOOL CKTOutlookOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kMoveUp && code == BN_CLICKED) OnMoveUp();
    else if (id == kMoveDown && code == BN_CLICKED) OnMoveDown();
    else if (id == kReset && code == BN_CLICKED) OnReset();
    else if (id == kPageList && code == LBN_SELCHANGE) OnSelChange();
    else if (id == kPageList && code == LBN_DBLCLK) OnDoubleClick();
    else if (id == kPageList && code == CKTCheckListBox::kCheckChange) OnCheckChange();
    else return CKTDialog::OnCommand(wParam, lParam);
    return TRUE;
}

void CKTOutlookOptionsDlg::MoveSelection(int by)
{
    const int from = m_wndList.GetCurSel();
    const int to = from + by;
    // GetCurSel gives -1 with no selection. With three rows, moving row 2 down gives 3, which
    // equals the count, so the last row stays put.
    if (from < 0 || to < 0 || to >= m_wndList.GetCount()) return;
    CString text;
    m_wndList.GetText(from, text);
    const DWORD_PTR data = m_wndList.GetItemData(from);
    const int check = m_wndList.GetCheck(from);
    // Deleting drops the row's text, data and check, so all three were read first. The target
    // needs no correction for the shorter list: moving A down in A, B, C leaves B, C, and
    // inserting at 1 gives B, A, C.
    m_wndList.DeleteString(from);
    const int item = m_wndList.InsertString(to, text);
    m_wndList.SetItemData(item, data);
    m_wndList.SetCheck(item, check, FALSE);
    m_wndList.SetCurSel(item);
    OnSelChange();
}

void CKTOutlookOptionsDlg::OnSelChange()
{
    const int selected = m_wndList.GetCurSel();
    EnableButton(kMoveUp, selected > 0);
    EnableButton(kMoveDown, selected >= 0 && selected < m_wndList.GetCount() - 1);
}

void CKTOutlookOptionsDlg::OnDoubleClick()
{
    const int selected = m_wndList.GetCurSel();
    if (selected < 0) return;
    m_wndList.SetCheck(selected, m_wndList.GetCheck(selected) == 0 ? 1 : 0);
    OnCheckChange();
}

// At least one page stays visible: OK waits for a check.
void CKTOutlookOptionsDlg::OnCheckChange()
{
    EnableButton(IDOK, m_wndList.GetCheckedCount() > 0);
}

void CKTOutlookOptionsDlg::OnReset()
{
    CKTOutlookBar* bar = m_tabs.GetOwnerBar();
    if (bar == nullptr) return;
    if (bar->GetTabOrder().empty()) bar->SaveTabOrder();
    // Collected aside first, so the early return in the loop leaves the list on screen as it was.
    std::vector<int> pages;
    for (int id : bar->GetTabOrder()) {
        const int tab = m_tabs.FindTabById(id);
        if (tab < 0) return;  // a page of the first order is gone
        pages.push_back(tab);
    }
    // This refills the list only; the tab window changes when OnOK runs.
    FillList(pages, TRUE);
}

void CKTOutlookOptionsDlg::OnOK()
{
    std::vector<int> order;
    for (int item = 0; item < m_wndList.GetCount(); ++item) {
        const int tab = int(m_wndList.GetItemData(item));
        const BOOL shown = m_wndList.GetCheck(item) != 0;
        // Only pages whose check differs from their present visibility are touched.
        if (shown != m_tabs.IsTabVisible(tab)) m_tabs.ShowTab(tab, shown, FALSE);
        order.push_back(tab);
    }
    // Reordering waits until the loop is done, because the item data are tab indices in the order
    // the dialog opened with. Rows holding 2, 0, 1 pass exactly that sequence, putting the former
    // third page first.
    m_tabs.SetTabsOrder(order);
    CKTDialog::OnOK();
}
