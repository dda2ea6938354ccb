// What the file pane does while the dialog is open: the selection, folder
// changes and the history, the commands of its toolbar and its keys.
#include <algorithm>

#include "platform/base/Files.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/shell/KTShellItemInfo.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/file/KTFileDialogEx.h"
#include "toolkit/dialogs/file/KTFileDialogIds.h"
#include "toolkit/dialogs/file/KTFilePane.h"
#include "toolkit/dialogs/file/KTFilePaths.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// The view styles of the menu and the list view mode each stands for.
struct ViewStyle {
    UINT command;
    DWORD view;
};
// OnCommand and OnCmdMsg both search this table, so a row added here gets its command and its
// radio mark together.
constexpr ViewStyle kViewStyles[] = {
    {KTFileDialogIds::kViewLargeIcons, LV_VIEW_ICON},
    {KTFileDialogIds::kViewSmallIcons, LV_VIEW_SMALLICON},
    {KTFileDialogIds::kViewList, LV_VIEW_LIST},
    {KTFileDialogIds::kViewDetails, LV_VIEW_DETAILS},
};

constexpr int kNameBoxAlignment = 6;  // centred vertically

// The high bit says that the key is down; the low bit is only the toggle state and must be masked
// off.
bool IsKeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The quoted form of several names, as the name box shows a selection.
CString QuotedNames(const std::vector<CString>& names)
{
    // A single name is shown bare, as it would be typed. Two become "a.txt" "b.txt", where the
    // quotes keep names containing blanks apart.
    if (names.size() == 1) return names.front();
    CString text;
    for (const CString& name : names) {
        if (!text.IsEmpty()) text += ' ';
        text += '"' + name + '"';
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------- the selection

BOOL CKTFilePane::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->hwndFrom == m_wndList.GetSafeHwnd() && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The list also reports changes of focus alone. The exclusive or leaves only the bits that
        // differ, so a change from focused to focused and selected passes, and one that merely
        // moves the focus does not.
        if ((change->uChanged & LVIF_STATE) != 0 &&
            ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) != 0)
            OnItemChanged(*change);
    }
    // The base class gets every notification, including the selection changes already dealt with.
    return CKTDialog::OnNotify(wParam, lParam, result);
}

// Rebuilds the box from the whole selection instead of adjusting it by the item that changed, so
// the order of the notifications does not matter.
void CKTFilePane::ShowMultiSelection()
{
    std::vector<CString> names;
    const std::vector<int> selected = SelectedItems();
    for (int item : selected) {
        // Folders are left out of the names shown, though they still count towards the limit
        // below.
        if (m_wndList.IsFolderItem(item)) continue;
        CString path;
        if (!m_wndList.GetItemPath(path, item)) break;
        names.push_back(KTNamePart(path));
    }
    // Beyond kMaxListedSelection items the box is left empty. The choice does not suffer, as
    // ResolveChoice takes several files from the list's selection and not from this text.
    m_wndFileName.SetWindowText(selected.size() > size_t(kMaxListedSelection) || names.empty() ? CString()
                                                                                           : QuotedNames(names));
    // No single real name stands for several items, so the one kept from an earlier selection must
    // go.
    m_strNameText.Empty();
    TellItemSelected(-1, m_strCurrentFolder, TRUE);
}

// Keeps three things in step with the list: the text of the box, the real name in m_strNameText
// and the index of a selected folder in m_nSelectedFolder. ResolveChoice relies on all of them
// when the dialog is accepted.
void CKTFilePane::OnItemChanged(const NMLISTVIEW& change)
{
    // A deselection arrives with the index of the item that lost its selection; -1 marks that
    // nothing was selected by this change.
    int item = (change.uNewState & LVIS_SELECTED) != 0 ? change.iItem : -1;
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0) {
        const int count = int(m_wndList.GetSelectedCount());
        // When one of two selected items is deselected, the one left is treated as if it had just
        // been selected.
        if (item < 0 && count == 1) item = m_wndList.GetNextItem(-1, LVNI_SELECTED);
        if (count != 1) {
            // nothing left selected empties the box as any other count rebuilds it
            if (count == 0) m_nSelectedFolder = -1;
            ShowMultiSelection();
            return;
        }
    }
    if (item < 0) {
        m_nSelectedFolder = -1;
        // When picking files, the name stays in the box after a deselection, so a typed or earlier
        // name is not lost.
        if (IsPickingFolders()) ClearNameBox();
        TellItemSelected(-1, m_strCurrentFolder, TRUE);
        return;
    }
    const CString display = m_wndList.GetItemText(item, 0);
    CString path;
    m_wndList.GetItemPath(path, item);
    if (m_wndList.IsFolderItem(item)) {
        m_nSelectedFolder = item;
        // Selecting a folder while choosing a file leaves the file name in the box alone.
        if (IsPickingFolders()) m_wndFileName.SetWindowText(display);
        TellItemSelected(item, KTWithSeparator(m_strCurrentFolder) + display, TRUE);
        return;
    }
    m_nSelectedFolder = -1;
    m_wndFileName.SetWindowText(display);
    // The box shows the display text, which need not be the file's real name, so the real one is
    // kept beside it. An item without a path has nothing but its display text.
    m_strNameText = path.IsEmpty() ? display : KTNamePart(path);
    TellItemSelected(item, path, FALSE);
}

// ---------------------------------------------------------------- folder changes and the history

void CKTFilePane::OnCurrentFolderChanged()
{
    // Folder messages can arrive while the pane is still being set up, and its controls are not to
    // be updated then.
    if (!m_bInitialized) return;
    CString folder;
    // A folder without a path is represented by its name, which ResolveChoice later refuses as a
    // place for files.
    if (!m_wndList.GetCurrentFolderPath(folder)) m_wndList.GetCurrentFolderName(folder);
    m_strCurrentFolder = folder;
    // Gives the keyboard a starting item without selecting it, so neither the box nor the
    // selection changes.
    if (m_wndList.GetSelectedCount() == 0 && m_wndList.GetItemCount() > 0)
        m_wndList.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    {
        WaitCursorScope wait(*this);
        // An address still being edited belongs to the folder just left, so its editor is closed
        // before the bar moves on.
        if (m_wndBreadcrumb.GetInplaceEdit() != nullptr) m_wndBreadcrumb.DestroyInplaceEdit();
        if (LPCITEMIDLIST list = m_wndList.GetCurrentFolderList()) m_wndBreadcrumb.SelectIdList(list);
    }
    // Runs before the separator is appended, so the history keeps the path in the form the list
    // reported it.
    if (m_bRecordHistory) RecordHistory();
    // From here on the folder ends with a separator; FillMultiSelection, among others, puts a name
    // directly behind it.
    if (!m_strCurrentFolder.IsEmpty()) m_strCurrentFolder = KTWithSeparator(m_strCurrentFolder);
    // The edit field is the first child of the combo box. Its completion depends on the folder, so
    // it is set up again at each change.
    if (CWnd* edit = m_wndFileName.GetWindow(GW_CHILD)) {
        if (auto* themed = dynamic_cast<CKTEdit*>(edit)) themed->SetVerticalAlignment(kNameBoxAlignment);
        CKTGlobalUtils::EnableEditAutoComplete(edit->GetSafeHwnd(), IsPickingFolders(), m_strCurrentFolder);
    }
    UpdateCommandStates();
    // The index referred to the contents of the previous folder and would point at an unrelated
    // item now.
    m_nSelectedFolder = -1;
    if (IsPickingFolders()) ClearNameBox();
    TellItemSelected(-1, m_strCurrentFolder, TRUE);
    if (m_pDialog != nullptr) m_pDialog->OnFolderChanged();
}

// Appends the folder on view to two parallel vectors, item lists and paths, which must grow,
// shrink and be cleared together because one index serves both.
void CKTFilePane::RecordHistory()
{
    LPCITEMIDLIST list = m_wndList.GetCurrentFolderList();
    if (g_pShellItemHelper == nullptr || list == nullptr) return;
    // the address bar and the tree both report a folder they were shown: it is recorded once
    if (m_nHistoryIndex >= 0 && KTShellIsSameItem(m_historyLists[size_t(m_nHistoryIndex)], list)) return;
    // The list keeps ownership of its own item list, so the history stores a copy, which it must
    // free when the entry is dropped or the pane is destroyed.
    m_historyLists.push_back(g_pShellItemHelper->CopyItem(list));
    m_historyPaths.push_back(m_strCurrentFolder);
    // With the history full, the new entry makes it one too long and the oldest goes; its item
    // list is freed before the pointer is erased.
    if (int(m_historyPaths.size()) > kMaxHistory) {
        g_pShellItemHelper->FreeItem(m_historyLists.front());
        m_historyLists.erase(m_historyLists.begin());
        m_historyPaths.erase(m_historyPaths.begin());
    }
    // the index stays on the entry just recorded, also when the oldest one went
    m_nHistoryIndex = int(m_historyPaths.size()) - 1;
}

CString CKTFilePane::GetHistoryPath(int index) const
{
    // An index out of range yields an empty path instead of an error, which GetNavigationTooltip
    // counts on for the entry after the last one.
    return index >= 0 && index < GetHistoryCount() ? m_historyPaths[size_t(index)] : CString();
}

void CKTFilePane::SelectHistoryEntry(int index)
{
    if (index < 0 || index >= GetHistoryCount()) return;
    WaitCursorScope wait(*this);
    // The index moves before the folder does, so the Back and Forward states updated by the folder
    // change are reckoned from the new entry.
    m_nHistoryIndex = index;
    const BOOL recording = m_bRecordHistory;
    // Showing an old entry must not record it as a new visit, or going back would lengthen the
    // history at its end.
    m_bRecordHistory = FALSE;
    try {
        // The item list is tried first because it also identifies folders that have no path; the
        // stored path is the fallback.
        if (!m_wndBreadcrumb.SelectIdList(m_historyLists[size_t(index)]))
            m_wndList.DisplayFolder(static_cast<LPCSTR>(m_historyPaths[size_t(index)]));
    } catch (...) {
        m_bRecordHistory = recording;
        throw;
    }
    m_bRecordHistory = recording;
}

void CKTFilePane::GoBack()
{
    // Also covers an empty history, whose index is -1.
    if (m_nHistoryIndex > 0) SelectHistoryEntry(m_nHistoryIndex - 1);
}

void CKTFilePane::GoForward()
{
    if (m_nHistoryIndex < GetHistoryCount() - 1) SelectHistoryEntry(m_nHistoryIndex + 1);
}

void CKTFilePane::GoUp()
{
    WaitCursorScope wait(*this);
    // The history is not touched here: the parent is recorded like any other folder, once its
    // change is reported.
    m_wndList.DisplayParentFolder();
}

void CKTFilePane::FreeHistory()
{
    if (g_pShellItemHelper != nullptr)
        for (LPITEMIDLIST list : m_historyLists) g_pShellItemHelper->FreeItem(list);
    m_historyLists.clear();
    m_historyPaths.clear();
    // Back to the empty state, in which GoBack and GoForward do nothing.
    m_nHistoryIndex = -1;
}

CString CKTFilePane::GetNavigationTooltip(UINT command) const
{
    CString name;
    UINT format = 0;
    switch (command) {
    case KTFileDialogIds::kRefresh:
        name = KTFolderDisplayName(m_strCurrentFolder);
        format = KTFileDialogIds::kRefreshFolder;
        break;
    case KTFileDialogIds::kUp:
        name = KTFolderDisplayName(KTParentFolderPath(m_strCurrentFolder));
        format = KTFileDialogIds::kUpTo;
        break;
    case KTFileDialogIds::kBack:
        if (m_nHistoryIndex > 0) name = KTFolderDisplayName(GetHistoryPath(m_nHistoryIndex - 1));
        format = KTFileDialogIds::kBackTo;
        break;
    case KTFileDialogIds::kForward:
        // At the newest entry this asks for an index past the end and gets an empty path, so no
        // test like the one for Back is needed.
        name = KTFolderDisplayName(GetHistoryPath(m_nHistoryIndex + 1));
        format = KTFileDialogIds::kForwardTo;
        break;
    default:
        return {};
    }
    // With no folder to name there is no tooltip, rather than a sentence with a gap in it.
    if (name.IsEmpty()) return {};
    CString text;
    text.Format(KTLoadToolkitString(format), static_cast<LPCSTR>(name));
    return text;
}

// ---------------------------------------------------------------- view styles, refresh, new folder

void CKTFilePane::ShowViewImage()
{
    CKTToolbarButton* button = m_wndToolBar.GetButton(m_nViewButton);
    if (button == nullptr) return;
    // The button's images are in the order of the list view's own view numbers, so the view serves
    // directly as the index.
    button->SetImageIndex(int(m_wndList.GetView()));
    m_wndToolBar.InvalidateButton(m_nViewButton);
}

void CKTFilePane::SetViewStyle(DWORD view)
{
    // Choosing details again would cost a full refresh for no change.
    if (view == LV_VIEW_DETAILS && m_wndList.GetView() == LV_VIEW_DETAILS) return;
    m_wndList.SetView(view);
    ShowViewImage();
    if (view != LV_VIEW_DETAILS) {
        // Automatic arrangement is set for the icon and list views and taken off for details,
        // where the list is also filled anew.
        m_wndList.ModifyStyle(0, LVS_AUTOARRANGE);
    } else {
        m_wndList.ModifyStyle(LVS_AUTOARRANGE, 0);
        Refresh();
    }
}

void CKTFilePane::CycleViewStyle()
{
    // icon, report, small icon in the list view's own numbering; list goes to report
    const DWORD view = m_wndList.GetView();
    // In numbers: icon 0 goes to details 1, details to small icon 2, and (2 + 1) % 3 leads back to
    // 0. List is 3 and would give 1 as well, so its separate case only spells that out.
    SetViewStyle(view == LV_VIEW_LIST ? LV_VIEW_DETAILS : (view + 1) % 3);
}

void CKTFilePane::Refresh()
{
    const BOOL visible = IsWindowVisible();
    // Redrawing is suspended only for a visible window, because turning it on again would make a
    // hidden one visible.
    if (visible) SetRedraw(FALSE);
    CString remembered;
    const std::vector<int> selected = SelectedItems();
    // The item is remembered by its path, as its index may belong to another file after the list
    // has been read again. Several selected items are not restored.
    if (selected.size() == 1) m_wndList.GetItemPath(remembered, selected.front());
    m_wndList.Refresh();
    if (HTREEITEM item = m_wndTree.GetSelectedItem()) m_wndTree.RefreshItem(item);
    if (HBREADCRUMBITEM crumb = m_wndBreadcrumb.GetSelectedItem()) m_wndBreadcrumb.DeleteSubItems(crumb);
    // An empty path, from no single selection or an item without one, skips the search altogether.
    for (int item = 0; !remembered.IsEmpty() && item < m_wndList.GetItemCount(); ++item) {
        CString path;
        if (m_wndList.GetItemPath(path, item) && path == remembered) {
            m_wndList.EnsureVisible(item, FALSE);
            m_wndList.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            break;
        }
    }
    if (visible) {
        SetRedraw(TRUE);
        // Changes made while redrawing was off left nothing marked for painting, so the pane and
        // its children are repainted at once.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    m_nSelectedFolder = -1;
    if (IsPickingFolders()) ClearNameBox();
    TellItemSelected(-1, m_strCurrentFolder, TRUE);
}

CString CKTFilePane::NewFolderName() const
{
    const CString folder = KTWithSeparator(m_strCurrentFolder);
    // The first round tries the plain name, the later ones the numbered form starting at 1. A file
    // of that name blocks it as much as a folder does. An empty result means that every candidate
    // was taken.
    for (int i = 0; i < kNewFolderCandidates; ++i) {
        CString name = KTLoadToolkitString(KTFileDialogIds::kNewFolderName);
        if (i > 0) name.Format(KTLoadToolkitString(KTFileDialogIds::kNewFolderNumbered), i);
        if (::GetFileAttributesA(folder + name) == INVALID_FILE_ATTRIBUTES) return name;
    }
    return {};
}

BOOL CKTFilePane::MakeNewFolder()
{
    // A name being edited in the list has to be finished first; the new folder would open a second
    // edit over it.
    if (IsLabelEditOpen()) return FALSE;
    const CString name = NewFolderName();
    if (name.IsEmpty()) return FALSE;
    // Without this, an item selected earlier could be the first one found below and be renamed in
    // place of the new folder.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0) m_wndList.SetItemState(-1, 0, LVIS_SELECTED);
    if (!m_wndList.CreateFolder(name)) return FALSE;
    const int item = m_wndList.GetNextItem(-1, LVNI_SELECTED);
    if (item >= 0) {
        m_wndList.SetFocus();
        // The new folder is selected at this point, so its name can be typed over right away.
        m_wndList.EditLabel(item);
    }
    if (IsPickingFolders()) ClearNameBox();
    return TRUE;
}

// ---------------------------------------------------------------- commands and their states

void CKTFilePane::UpdateCommandStates()
{
    // Folder changes may come before the toolbar has its window.
    if (m_wndToolBar.GetSafeHwnd() != nullptr) m_wndToolBar.UpdateButtonsCmdUI(this, FALSE);
}

// Handles the notifications of the two combo boxes first, then the commands of the toolbar and the
// menu; whatever matches none of them goes to the base class.
BOOL CKTFilePane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kFileTypeId && code == CBN_SELENDOK) {
        OnFileTypeChanged();
        return TRUE;
    }
    if (id == kFileNameId && (code == CBN_EDITCHANGE || code == CBN_SELENDOK)) {
        OnNameEdited();
        return TRUE;
    }
    // Menu items and buttons arrive with code 0 and accelerators with 1. Other codes are
    // notifications of controls, whose numbers must not be mistaken for commands.
    if (code == 0 || code == 1) {
        switch (id) {
        case kBreadcrumbId: return TRUE;
        case KTFileDialogIds::kUp: GoUp(); return TRUE;
        case KTFileDialogIds::kBack: GoBack(); return TRUE;
        case KTFileDialogIds::kForward: GoForward(); return TRUE;
        case KTFileDialogIds::kNewFolder: MakeNewFolder(); return TRUE;
        case KTFileDialogIds::kChangeView: CycleViewStyle(); return TRUE;
        case KTFileDialogIds::kRefresh: Refresh(); return TRUE;
        default: break;
        }
        for (const ViewStyle& style : kViewStyles) {
            if (style.command != id) continue;
            SetViewStyle(style.view);
            return TRUE;
        }
    }
    return CKTDialog::OnCommand(wParam, lParam);
}

BOOL CKTFilePane::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    if (code == int(CN_UPDATE_COMMAND_UI) && extra != nullptr) {
        auto* state = static_cast<CCmdUI*>(extra);
        switch (id) {
        // The desktop has no parent to go to, and without a current folder there is nothing to go
        // up from.
        case KTFileDialogIds::kUp: state->Enable(!m_wndList.IsDesktop() && m_wndList.GetCurrentFolderList() != nullptr); return TRUE;
        case KTFileDialogIds::kBack: state->Enable(m_nHistoryIndex >= 1); return TRUE;
        // An empty history gives -1 < -1, which is false, so Forward is disabled then too.
        case KTFileDialogIds::kForward: state->Enable(m_nHistoryIndex < GetHistoryCount() - 1); return TRUE;
        case KTFileDialogIds::kRefresh:
        case KTFileDialogIds::kNewFolder:
        case KTFileDialogIds::kChangeView: state->Enable(TRUE); return TRUE;
        default: break;
        }
        for (const ViewStyle& style : kViewStyles) {
            if (style.command != id) continue;
            state->Enable(TRUE);
            // The mark is taken from the list's actual view, so it is right whichever way the view
            // was changed.
            state->SetRadio(m_wndList.GetView() == style.view);
            return TRUE;
        }
    }
    return CKTDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

void CKTFilePane::OnFileTypeChanged()
{
    UpdateData(TRUE);
    // The index is -1 when no type is selected, and the patterns in force then stay.
    if (m_nFileType >= 0 && m_nFileType < GetFileTypeCount()) m_wndList.SetFilePatterns(GetFileTypePattern(m_nFileType), TRUE);
    m_nSelectedFolder = -1;
    TellItemSelected(-1, m_strCurrentFolder, TRUE);
    if (m_pDialog != nullptr) m_pDialog->OnFileTypeChanged();
}

void CKTFilePane::OnNameEdited()
{
    UpdateData(TRUE);
    // The real name kept for a selected item no longer fits what the user typed. Emptying it makes
    // ResolveChoice read the box.
    m_strNameText.Empty();
}

// ---------------------------------------------------------------- keys

BOOL CKTFilePane::IsLabelEditOpen() const
{
    // The message answers with the handle of the label's edit control, or null when no label is
    // being edited.
    return m_wndList.GetSafeHwnd() != nullptr && m_wndList.SendMessage(LVM_GETEDITCONTROL) != 0;
}

BOOL CKTFilePane::IsAddressEditOpen() const { return m_wndBreadcrumb.GetInplaceEdit() != nullptr; }

BOOL CKTFilePane::DeleteSelectedFile(BOOL permanent)
{
    const std::vector<int> selected = SelectedItems();
    // Works on exactly one item; a failed or refused deletion leaves the box as it was.
    if (selected.size() != 1 || !m_wndList.DeleteItemFile(selected.front(), permanent)) return FALSE;
    ClearNameBox();
    m_strNameText.Empty();
    return TRUE;
}

// Returns TRUE for a key that is used up here, even if its command had nothing to do, and FALSE to
// let the message continue.
BOOL CKTFilePane::OnKey(const MSG& msg)
{
    const UINT key = UINT(msg.wParam);
    // A key pressed with Alt normally arrives as WM_SYSKEYDOWN; the key state covers the remaining
    // cases, such as Ctrl held as well.
    const bool alt = msg.message == WM_SYSKEYDOWN || IsKeyDown(VK_MENU);
    const bool control = IsKeyDown(VK_CONTROL), shift = IsKeyDown(VK_SHIFT);
    const HWND focus = ::GetFocus();
    // Delete acts only with the focus in the list. In the name box it must go on deleting
    // characters, and an open menu has the first claim on keys.
    if (key == VK_DELETE && focus == m_wndList.GetSafeHwnd() && CKTPopupMenu::GetActiveMenu() == nullptr &&
        m_wndList.GetSelectedCount() == 1u) {
        // Shift asks for a permanent deletion, as it does in the platform's own file lists.
        DeleteSelectedFile(shift);
        return TRUE;
    }
    if (key == 'N' && control && shift) {
        MakeNewFolder();
        return TRUE;
    }
    // By default a tree view expands the whole branch on this key, which for a folder tree could
    // mean reading an entire drive, so the key is swallowed.
    if (key == VK_MULTIPLY && focus == m_wndTree.GetSafeHwnd()) return TRUE;
    if (key == VK_F2 && focus == m_wndList.GetSafeHwnd() && m_wndList.GetSelectedCount() == 1u) {
        m_wndList.SetFocus();
        m_wndList.EditLabel(m_wndList.GetNextItem(-1, LVNI_SELECTED));
        return TRUE;
    }
    // F4 alone: with Alt it is the window's close key, which the dialog keeps
    if ((key == VK_F4 && !alt && !control && !shift) || (key == 'D' && alt)) {
        m_wndBreadcrumb.StartInplaceEdit();
        return TRUE;
    }
    if (key == VK_F5) {
        Refresh();
        return TRUE;
    }
    if (key == VK_F7) {
        CycleViewStyle();
        return TRUE;
    }
    // The arrows navigate with Alt only; by themselves they move within the control that has the
    // focus.
    if (!alt) return FALSE;
    switch (key) {
    case VK_LEFT: GoBack(); return TRUE;
    case VK_UP: GoUp(); return TRUE;
    case VK_RIGHT: GoForward(); return TRUE;
    default: return FALSE;
    }
}

BOOL CKTFilePane::PreTranslateMessage(MSG* msg)
{
    // While a label or the address is being edited the keys belong to that editor; Delete or F2
    // there must not act on the file behind it.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && m_bSetUp && !IsLabelEditOpen() &&
        !IsAddressEditOpen() && OnKey(*msg))
        return TRUE;
    return CKTDialog::PreTranslateMessage(msg);
}

void CKTFilePane::OnOK() { AcceptThroughDialog(); }

void CKTFilePane::OnCancel()
{
    // The base class is not called, so a cancel that reaches the pane does not end the pane
    // itself.
    if (IsLabelEditOpen() && m_wndList.GetView() == LV_VIEW_ICON) m_wndList.SendMessage(LVM_CANCELEDITLABEL);
}

// ---------------------------------------------------------------- messages and destruction

void CKTFilePane::OnPaneDestroy()
{
    // The history owns its item lists, and this is where those still held are given back.
    FreeHistory();
    CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace != nullptr && m_wndSplitter.GetSafeHwnd() != nullptr) {
        // The splitter still has its window here because a parent receives WM_DESTROY before its
        // children. The width is kept in the workspace, and a width of zero does not overwrite the
        // one stored.
        int current = 0, minimum = 0;
        m_wndSplitter.GetColumnInfo(0, current, minimum);
        if (current > 0) workspace->m_fileDialogSplitterOffset = current;
    }
}

LRESULT CKTFilePane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == KTM_CHANGE_CURRENT_FOLDER) {
        OnCurrentFolderChanged();
        return 0;
    }
    // Runs ahead of the base class, so the pane's controls can still be asked for their state.
    if (message == WM_DESTROY) OnPaneDestroy();
    const LRESULT result = CKTDialog::WindowProc(message, wParam, lParam);
    // Comes after the base class has handled the message, so GetFont returns any new font it has
    // set, and the tree and the list then follow the pane.
    if (message == WM_DPICHANGED_AFTERPARENT) {
        CFont* font = GetFont();
        if (m_wndTree.GetSafeHwnd() != nullptr) m_wndTree.SetFont(font);
        if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.SetFont(font);
    }
    return result;
}
