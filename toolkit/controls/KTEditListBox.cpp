/*
 * Keeps the items in a child list view and turns that list's notifications into the base class's
 * hooks. CreateList has to succeed first; until then the list operations do nothing and those with
 * a result return -1, FALSE, 0 or an empty string. EditItem takes over the list's label edit and
 * disables the buttons, and LVN_ENDLABELEDIT hands the text to OnEndEditLabel and enables them
 * again. A click-to-edit runs from PreTranslateMessage through OnClickPress to OnClickRelease,
 * with m_ptClick holding the pending press between the two messages.
 */
#include "toolkit/controls/KTEditListBox.h"

#include "toolkit/controls/KTListCtrl.h"
#include "toolkit/core/KTDragDistance.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButton.h"

IMPLEMENT_DYNAMIC(CKTEditListBox, CKTEditListBase)

namespace {

constexpr DWORD kEditListStyle =
    WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_NOCOLUMNHEADER;

CPoint EditListPointOf(LPARAM lParam)
{
    // The casts to short keep the sign: during a capture the mouse may be left of the window, and
    // 0xFFFB has to become -5, not 65531.
    return CPoint(short(LOWORD(lParam)), short(HIWORD(lParam)));
}

}  // namespace

CKTEditListBox::~CKTEditListBox()
{
    delete m_pWndList;
}

// ---------------------------------------------------------------- the list

CWnd* CKTEditListBox::CreateList()
{
    // A second call returns null even though the first list still exists, so null doesn't prove
    // that there is no list.
    if (GetSafeHwnd() == nullptr || m_pWndList != nullptr) return nullptr;
    m_pWndList = new CKTListCtrl;
    m_pWndList->m_bVisualManagerStyle = m_bVisualManagerStyle;
    if (!m_pWndList->CreateEx(WS_EX_CLIENTEDGE, kEditListStyle, CRect(0, 0, 0, 0), this, kListId)) {
        delete m_pWndList;
        m_pWndList = nullptr;
        return nullptr;
    }
    m_pWndList->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_pWndList->InsertColumn(0, "", LVCFMT_LEFT);
    return m_pWndList;
}

HWND CKTEditListBox::GetListHwnd() const
{
    return m_pWndList != nullptr ? m_pWndList->GetSafeHwnd() : nullptr;
}

void CKTEditListBox::AdjustColumnWidth()
{
    if (!HasList()) return;
    const int dpi = globalData.GetWindowDpi(GetSafeHwnd());
    CRect client;
    GetClientRect(client);
    // Room for a vertical scroll bar is set aside from the start, so its arrival doesn't force a
    // horizontal one. With a client width of 200, edges of 2 and a bar of 17, the column gets 179.
    m_pWndList->SetColumnWidth(0, client.Width() - 2 * globalData.GetSystemMetricsForDpi(SM_CXEDGE, dpi) -
                                      globalData.GetSystemMetricsForDpi(SM_CXVSCROLL, dpi));
}

int CKTEditListBox::AddItem(const CString& text, DWORD_PTR data, int index)
{
    if (!HasList()) return -1;
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // A negative index appends: with three items the new one goes to index 3.
    item.iItem = index < 0 ? GetCount() : index;
    item.pszText = const_cast<LPSTR>(text.GetString());
    // The list asks for the image by LVN_GETDISPINFO when it needs it, and OnNotify answers
    // through OnGetImage.
    item.iImage = I_IMAGECALLBACK;
    const int added = m_pWndList->InsertItem(&item);
    if (added < 0) return -1;
    m_pWndList->SetItemData(added, data);
    if (added == 0) SelectItem(0);
    return added;
}

// TRUE means that the selected item went and a neighbour was chosen in its place. Removing an
// unselected item or the last remaining one returns FALSE although the item is gone.
BOOL CKTEditListBox::RemoveItem(int index)
{
    if (!HasList()) return FALSE;
    const BOOL wasSelected = GetSelItem() == index;
    if (!m_pWndList->DeleteItem(index)) return FALSE;
    const int count = GetCount();
    if (!wasSelected || count <= 0) return FALSE;
    // The item that moved up into the gap is selected, or the new last one: removing index 2 of
    // three leaves two, so index 1 is selected.
    SelectItem(index < count ? index : count - 1);
    return TRUE;
}

int CKTEditListBox::GetCount() const
{
    return HasList() ? m_pWndList->GetItemCount() : -1;
}

void CKTEditListBox::RemoveAllItems()
{
    if (HasList()) m_pWndList->DeleteAllItems();
}

int CKTEditListBox::GetSelItem() const
{
    return HasList() ? m_pWndList->GetNextItem(-1, LVNI_SELECTED) : -1;
}

BOOL CKTEditListBox::SelectItem(int index)
{
    if (!HasList()) return FALSE;
    // Both bits are set because OnClickPress starts a click-to-edit on a label that is selected
    // and focused.
    constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;
    if (!m_pWndList->SetItemState(index, kSelectedAndFocused, kSelectedAndFocused)) return FALSE;
    m_pWndList->EnsureVisible(index, FALSE);
    return TRUE;
}

CString CKTEditListBox::GetItemText(int index) const
{
    return HasList() ? m_pWndList->GetItemText(index, 0) : CString();
}

void CKTEditListBox::SetItemText(int index, const CString& text)
{
    if (HasList()) m_pWndList->SetItemText(index, 0, text);
}

DWORD_PTR CKTEditListBox::GetItemData(int index) const
{
    return HasList() ? m_pWndList->GetItemData(index) : 0;
}

void CKTEditListBox::SetItemData(int index, DWORD_PTR data)
{
    if (HasList()) m_pWndList->SetItemData(index, data);
}

// ---------------------------------------------------------------- label editing

BOOL CKTEditListBox::EditItem(int index)
{
    m_wndEdit.Attach(nullptr);
    if (!HasList()) return FALSE;
    m_pWndList->SetFocus();
    CEdit* edit = m_pWndList->EditLabel(index);
    if (edit == nullptr || edit->GetSafeHwnd() == nullptr) return FALSE;
    // The object may still hold the previous edit's window, and SubclassWindow needs one without a
    // handle.
    if (m_wndEdit.GetSafeHwnd() != nullptr) m_wndEdit.UnsubclassWindow();
    m_wndEdit.SubclassWindow(edit->GetSafeHwnd());
    m_wndEdit.EnableBrowseButton(m_bBrowseButton, "...");
    m_wndEdit.m_bVisualManagerStyle = m_bVisualManagerStyle;

    CRect label;
    m_pWndList->GetItemRect(index, label, LVIR_LABEL);
    CRect window;
    m_wndEdit.GetWindowRect(window);
    m_wndEdit.SetWindowPos(nullptr, 0, 0, label.Width() - 1, window.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Attached after the sizing above, since an attached edit adds SWP_NOSIZE to every position
    // change and would keep its old width.
    m_wndEdit.Attach(this);
    EnableButtons(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- notifications

BOOL CKTEditListBox::OnListKeyDown(const NMLVKEYDOWN* key)
{
    RunButtonKey(key->wVKey);
    return TRUE;
}

BOOL CKTEditListBox::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->idFrom != kListId || header->hwndFrom != GetListHwnd()) {
        return CKTEditListBase::OnNotify(wParam, lParam, result);
    }
    *result = 0;
    switch (header->code) {
    case LVN_KEYDOWN: return OnListKeyDown(reinterpret_cast<const NMLVKEYDOWN*>(lParam));
    case NM_DBLCLK: {
        const int selected = GetSelItem();
        if (selected >= 0) EditItem(selected);
        else if (m_standardButtons & kNewButton) CreateNewItem();
        return TRUE;
    }
    case LVN_GETDISPINFO: {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
        if (info->item.mask & LVIF_IMAGE) info->item.iImage = OnGetImage(info->item);
        return TRUE;
    }
    case LVN_ENDLABELEDIT: {
        const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
        m_wndEdit.Attach(nullptr);
        // The result stays 0, so the list doesn't store the text itself; that is left to
        // OnEndEditLabel, which gets null after a cancel.
        OnEndEditLabel(info->item.pszText);
        EnableButtons(TRUE);
        return TRUE;
    }
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The exclusive or leaves the bits that changed, so a mere focus change is ignored. Moving
        // the selection from one item to another reports both the loss and the gain, and the hook
        // runs for both.
        if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED)) {
            OnSelectionChanged();
        }
        return TRUE;
    }
    default: break;
    }
    return CKTEditListBase::OnNotify(wParam, lParam, result);
}

// ---------------------------------------------------------------- click to edit

BOOL CKTEditListBox::OnClickPress(const MSG* msg)
{
    m_ptClick = CPoint(-1, -1);
    const CPoint point = EditListPointOf(msg->lParam);
    UINT flags = 0;
    const int item = m_pWndList->HitTest(point, &flags);
    constexpr UINT kSelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;
    // Returning FALSE lets the list handle the press normally, so a first click selects and a
    // later one can edit.
    if (item < 0 || (flags & LVHT_ONITEMLABEL) == 0 ||
        m_pWndList->GetItemState(item, kSelectedAndFocused) != kSelectedAndFocused) {
        return FALSE;
    }
    m_ptClick = point;
    SetCapture();
    return TRUE;
}

BOOL CKTEditListBox::OnClickRelease(const MSG* msg)
{
    ReleaseCapture();
    // With the capture the release came to this control: map it into the list.
    CPoint point = EditListPointOf(msg->lParam);
    ::MapWindowPoints(msg->hwnd, GetListHwnd(), &point, 1);
    const int item = m_pWndList->HitTest(point);
    const SIZE drag = KTGetDragDistance();
    // The distance is tested per axis and its limit still counts: with a limit of 4, a press at x
    // 50 and a release at 54 edits, at 55 it doesn't.
    if (item >= 0 && std::abs(point.x - m_ptClick.x) <= drag.cx && std::abs(point.y - m_ptClick.y) <= drag.cy) {
        EditItem(item);
    }
    m_ptClick = CPoint(-1, -1);
    return TRUE;
}

BOOL CKTEditListBox::PreTranslateMessage(MSG* msg)
{
    if (HasList()) {
        // The list must already have the focus, so the click that brings the focus to it doesn't
        // open an edit.
        if (msg->message == WM_LBUTTONDOWN && msg->hwnd == GetListHwnd() && m_pWndList->GetEditControl() == nullptr &&
            ::GetFocus() == GetListHwnd()) {
            if (OnClickPress(msg)) return TRUE;
        } else if (msg->message == WM_LBUTTONUP && m_ptClick != CPoint(-1, -1)) {
            return OnClickRelease(msg);
        }
    }
    return CKTEditListBase::PreTranslateMessage(msg);
}
