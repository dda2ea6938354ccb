// The value list dialog: the list filled from the values and the search
// text, the select-all entry following its entries, OK writing the checks.
#include "toolkit/grid/KTGridFilterListDlg.h"

#include "platform/afxdlg/DataExchange.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/grid/KTBaseFilterPopupMenu.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr UINT kSearchPrompt = 17300;
constexpr UINT kSelectAllText = 17301;

CString LowerValue(const CString& text)
{
    // CharLowerA changes its buffer in place, so a copy is lowered and the listed value keeps its
    // case.
    CString lower = text;
    CharLowerA(lower.GetBuffer());
    lower.ReleaseBuffer();
    return lower;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKTGridFilterListDlg, CKTDialog)
    ON_CONTROL(EN_CHANGE, CKTGridFilterListDlg::kSearchId, OnSearchChanged)
    ON_CONTROL(CKTCheckListBox::kCheckChange, CKTGridFilterListDlg::kValuesId, OnCheckChanged)
END_MESSAGE_MAP()

CKTGridFilterListDlg::CKTGridFilterListDlg(UINT command, const CStringList& values)
    : CKTDialog(kTemplate, nullptr), m_nCommand(command)
{
    EnableThemedLook(TRUE, FALSE);
    EnableLayout(TRUE, nullptr, FALSE);
    SetBackgroundColor(CKTVisualManager::Current()->GetMenuBackgroundColor(), FALSE);
    // The values are copied, so the caller's list need not outlive the constructor.
    for (POSITION p = values.GetHeadPosition(); p != nullptr;) m_lstValues.AddTail(values.GetNext(p));
    SetUseToolkitResources(TRUE);
}

void CKTGridFilterListDlg::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_btnOK);
    DDX_Control(dx, IDCANCEL, m_btnCancel);
    DDX_Control(dx, kSearchId, m_wndSearch);
    DDX_Control(dx, kValuesId, m_wndList);
    // m_strSearch follows the box only when UpdateData(TRUE) runs, so the handlers call that
    // before they read it.
    DDX_Text(dx, kSearchId, m_strSearch);
}

CKTBaseFilterPopupMenu* CKTGridFilterListDlg::GetPopup() const
{
    return dynamic_cast<CKTBaseFilterPopupMenu*>(GetParent());
}

BOOL CKTGridFilterListDlg::OnInitDialog()
{
    CKTDialog::OnInitDialog();
    // The search box widens and the list grows with the popup; OK and Cancel keep to its corner.
    if (auto* layout = dynamic_cast<CKTStaticLayout*>(Impl().GetLayout())) {
        using L = CKTStaticLayout;
        layout->AddAnchorByID(kSearchId, L::kNone, L::kHorizontal);
        layout->AddAnchorByID(kValuesId, L::kNone, L::kBoth);
        for (UINT id : {UINT(IDOK), UINT(IDCANCEL)}) layout->AddAnchorByID(id, L::kBoth, L::kNone);
    }
    m_strSelectAll = KTLoadToolkitString(kSelectAllText);
    m_wndSearch.EnableSearchMode(TRUE, KTLoadToolkitString(kSearchPrompt));
    // Comes after the select-all text is loaded, because FillList builds entry 0 from it.
    FillList();
    m_wndSearch.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here.
    return FALSE;
}

// Rebuilds the list from nothing, so checks made by hand are lost on a new search. Entry 0 is the
// select-all entry and the values follow it.
void CKTGridFilterListDlg::FillList()
{
    m_wndList.ResetContent();
    CKTBaseFilterPopupMenu* popup = GetPopup();
    if (popup == nullptr) return;
    CString first = "(" + m_strSelectAll;
    if (!m_strSearch.IsEmpty()) first += ": '" + m_strSearch + "'";
    first += ")";
    // A search starts with all its matches checked, whatever the record says.
    const BOOL checkAll = popup->IsAllSelected() || !m_strSearch.IsEmpty();
    m_wndList.AddString(first);
    m_wndList.SetCheck(0, checkAll ? 1 : 0, FALSE);
    // Only the match uses the trimmed text. A search of blanks alone therefore lists every value,
    // yet still counts as a search for the checks.
    CString needle = m_strSearch;
    needle.Trim();
    needle = LowerValue(needle);
    BOOL someChecked = FALSE;
    for (POSITION p = m_lstValues.GetHeadPosition(); p != nullptr;) {
        const CString& value = m_lstValues.GetNext(p);
        if (!needle.IsEmpty() && LowerValue(value).Find(needle) < 0) continue;
        const int index = m_wndList.AddString(value);
        const BOOL checked = checkAll || popup->IsValueChecked(value);
        m_wndList.SetCheck(index, checked ? 1 : 0, FALSE);
        if (!checkAll && checked) someChecked = TRUE;
    }
    // State 2 marks a partial choice. It is also set when all the listed values are checked, as
    // long as the record does not say that all pass.
    if (someChecked) m_wndList.SetCheck(0, 2, FALSE);
    // Only the select-all entry is left, so there is nothing to choose.
    if (m_wndList.GetCount() == 1) m_wndList.EnableItem(0, FALSE, FALSE);
    EnableOkByChecks();
}

void CKTGridFilterListDlg::EnableOkByChecks()
{
    int marked = 0;
    for (int i = 0; i < m_wndList.GetCount(); ++i) marked += m_wndList.GetCheck(i) != 0 ? 1 : 0;
    // Entry 0 counts as well, so OK needs it and at least one value marked: a mixed entry 0 and
    // one checked value give 2, a marked entry 0 alone gives 1.
    if (m_btnOK.GetSafeHwnd() != nullptr) m_btnOK.EnableWindow(marked > 1);
}

void CKTGridFilterListDlg::OnSearchChanged()
{
    UpdateData(TRUE);
    FillList();
}

void CKTGridFilterListDlg::OnCheckChanged()
{
    const int index = m_wndList.GetCurSel();
    if (index < 0) return;
    UpdateData(TRUE);
    const int first = m_wndList.GetCheck(0);
    if (index == 0) {
        for (int i = 0; i < m_wndList.GetCount(); ++i) m_wndList.SetCheck(i, first, FALSE);
        // Under a search the matches are not the whole column, so entry 0 shows mixed instead of
        // checked.
        if (!m_strSearch.IsEmpty() && first == 1) m_wndList.SetCheck(0, 2, FALSE);
        m_wndList.Invalidate();
    } else if (m_wndList.GetCheck(index) != first) {
        // Clearing one value of a fully checked list gives 0 against 1, so entry 0 turns mixed. It
        // stays mixed even when the value is checked again; OnOK tests the values themselves.
        m_wndList.SetCheck(0, 2);
    }
    EnableOkByChecks();
}

void CKTGridFilterListDlg::OnOK()
{
    UpdateData(TRUE);
    CKTBaseFilterPopupMenu* popup = GetPopup();
    if (popup != nullptr) {
        // In the grid's popup this call also empties the stored values, so it must come before
        // AddCheckedValue. A search rules out "all", since the list then shows matches only.
        popup->SetAllSelected(m_wndList.GetCheck(0) == 1 && m_strSearch.IsEmpty());
        if (!popup->IsAllSelected()) {
            const int count = m_wndList.GetCount();
            if (count > 1) {
                BOOL every = TRUE;
                for (int i = 1; i < count; ++i) {
                    if (m_wndList.GetCheck(i) != 1) {
                        every = FALSE;
                        continue;
                    }
                    CString text;
                    m_wndList.GetText(i, text);
                    popup->AddCheckedValue(text);
                }
                // Values ticked one by one until none is left out count as "all" too, which drops
                // the list just stored.
                if (every && m_strSearch.IsEmpty()) popup->SetAllSelected(TRUE);
            } else if (m_strSearch.IsEmpty()) {
                popup->SetAllSelected(TRUE);
            }
        }
        // Posted rather than sent, so the popup is not closed before the calls below have used it.
        popup->PostMessage(WM_CLOSE);
        CWnd* target = popup->GetMessageWnd();
        if (target == nullptr) target = GetOwner();
        if (target == nullptr) target = GetParent();
        popup->NotifyCommand(target, m_nCommand);
        return;
    }
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_CLOSE);
}

void CKTGridFilterListDlg::OnCancel()
{
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_CLOSE);
}

BOOL CKTGridFilterListDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEWHEEL && m_wndList.GetSafeHwnd() != nullptr) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        CRect list;
        m_wndList.GetWindowRect(list);
        if (list.PtInRect(cursor)) {
            // The wheel message goes to the window with the focus, often the search box, so it is
            // passed to the list under the cursor. Both the cursor and the list rectangle are in
            // screen coordinates.
            m_wndList.SendMessage(WM_MOUSEWHEEL, msg->wParam, msg->lParam);
            return TRUE;
        }
    }
    if (msg->message == WM_KEYDOWN && !m_bNoKeyboardHandOver && GetParent() != nullptr) {
        const UINT key = static_cast<UINT>(msg->wParam);
        const BOOL shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const HWND focus = ::GetFocus();
        UINT menuKey = 0;
        if (focus == m_wndSearch.GetSafeHwnd() && (key == VK_UP || (key == VK_TAB && shift))) menuKey = VK_END;
        if (focus == m_btnCancel.GetSafeHwnd() && (key == VK_DOWN || key == VK_TAB)) menuKey = VK_HOME;
        // Leaving the dialog at either end moves on into the popup's menu: Up in the search box
        // posts End, Down on Cancel posts Home.
        if (menuKey != 0) {
            GetParent()->SetFocus();
            GetParent()->PostMessage(WM_KEYDOWN, menuKey, 0);
            return TRUE;
        }
    }
    return CKTDialog::PreTranslateMessage(msg);
}
