/*
 * Lets the user pick a folder, or a file if the flags allow it, from a shell tree or by typing a
 * path, and keeps a caller's callback informed. OnInitDialog arranges the controls, fills the tree
 * and then announces itself to the callback. Tree selections arrive through OnNotify and typed
 * text through OnCommand; both end in m_strEdit and in the state of the OK button. Messages sent
 * back by the callback are caught in WindowProc and change the label, the button or the selection.
 * OnOK turns m_strEdit or the tree's selection into the chosen path.
 */
#include "toolkit/dialogs/file/KTFileDialogIds.h"
#include "toolkit/dialogs/shell/KTBrowseForFolderDlg.h"

#include "platform/theme/Theme.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTBrowseForFolderDlg, CKTDialog)

namespace {

// The two sets differ only in SHCONTF_NONFOLDERS, so hidden items are listed with either.
constexpr DWORD kFoldersAndFiles = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;
constexpr DWORD kFoldersOnly = SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN;

// A control's rectangle in its parent's client co-ordinates.
CRect ChildRect(CWnd& parent, CWnd& child)
{
    CRect rect;
    child.GetWindowRect(rect);
    parent.ScreenToClient(rect);
    return rect;
}

void PlaceChild(CWnd& child, const CRect& rect)
{
    child.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// m_strInitialLabel is copied from m_strLabel, which works because m_strLabel is declared earlier
// in the class. m_strPath first holds the folder to open at and is overwritten in OnOK, so it is a
// result only after the dialog ends with IDOK.
CKTBrowseForFolderDlg::CKTBrowseForFolderDlg(CWnd* parent, LPCSTR initialFolder, LPCSTR label, UINT flags,
                                             BFFCALLBACK callback, LPARAM userData)
    : CKTDialog(kTemplateId, parent),
      m_strLabel(label != nullptr ? label : ""),
      m_nFlags(flags),
      m_strPath(initialFolder != nullptr ? initialFolder : ""),
      m_pCallback(callback),
      m_lUserData(userData),
      m_strInitialLabel(m_strLabel)
{
    SetUseToolkitResources(TRUE);
    EnableThemedLook(TRUE, TRUE);
    if ((flags & BIF_NEWDIALOGSTYLE) != 0) {
        EnableLayout(TRUE, nullptr, TRUE);
        m_impl.m_bPlacementPersistence = TRUE;
    }
}

CKTBrowseForFolderDlg::~CKTBrowseForFolderDlg() = default;

// Every UpdateData moves the label and the edit text together, so both members must be current
// before UpdateData(FALSE) or one text is overwritten with an old value.
void CKTBrowseForFolderDlg::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_btnOK);
    DDX_Control(dx, int(kEditId), m_wndEdit);
    DDX_Control(dx, int(kLabelId), m_wndLabel);
    DDX_Control(dx, int(kTreeId), m_wndTree);
    DDX_Text(dx, int(kLabelId), m_strLabel);
    DDX_Text(dx, int(kEditId), m_strEdit);
}

void CKTBrowseForFolderDlg::ArrangeControls()
{
    const CRect label = ChildRect(*this, m_wndLabel), edit = ChildRect(*this, m_wndEdit);
    CRect tree = ChildRect(*this, m_wndTree);
    // An empty label stays in place when there is a callback, because BFFM_SETSTATUSTEXTA may give
    // it text later.
    const bool hideLabel = m_strLabel.IsEmpty() && m_pCallback == nullptr;
    const int shift = hideLabel ? edit.top - label.top : 0;
    if (hideLabel) m_wndLabel.ShowWindow(SW_HIDE);
    // With the label's top at 10, the edit's at 30 and the tree's at 50, hiding the label gives a
    // shift of 20: the edit moves to 10 and the tree starts at 30. Without the edit box the tree
    // starts at 10, or at 30 if the label shows. The tree's bottom stays, so it grows.
    if ((m_nFlags & BIF_EDITBOX) != 0) {
        CKTGlobalUtils::EnableEditAutoComplete(m_wndEdit.GetSafeHwnd(), TRUE, nullptr);
        if (shift != 0) PlaceChild(m_wndEdit, edit - CPoint(0, shift));
        tree.top -= shift;
    } else {
        m_wndEdit.EnableWindow(FALSE);
        m_wndEdit.ShowWindow(SW_HIDE);
        tree.top = hideLabel ? label.top : edit.top;
    }
    PlaceChild(m_wndTree, tree);
}

void CKTBrowseForFolderDlg::AddLayoutAnchors()
{
    // The cast also gives null when there is no layout, and then nothing is anchored.
    auto* layout = dynamic_cast<CKTStaticLayout*>(m_impl.GetLayout());
    if (layout == nullptr) return;
    using L = CKTStaticLayout;
    if (m_wndLabel.IsWindowVisible() || m_pCallback != nullptr)
        layout->AddAnchor(m_wndLabel.GetSafeHwnd(), L::kNone, L::kHorizontal);
    if ((m_nFlags & BIF_EDITBOX) != 0) layout->AddAnchor(m_wndEdit.GetSafeHwnd(), L::kNone, L::kHorizontal);
    layout->AddAnchor(m_wndTree.GetSafeHwnd(), L::kNone, L::kBoth);
    for (int id : {IDOK, IDCANCEL})
        if (CWnd* button = GetDlgItem(id)) layout->AddAnchor(button->GetSafeHwnd(), L::kBoth, L::kNone);
}

BOOL CKTBrowseForFolderDlg::OnInitDialog()
{
    if (g_pShellItemHelper == nullptr) {
        // the folder tree cannot be made without the shell services
        EndDialog(IDCANCEL);
        return FALSE;
    }
    CKTDialog::OnInitDialog();
    // Needs the control members attached by the data exchange in the base class's OnInitDialog.
    ArrangeControls();
    m_wndTree.SetEnumFlags((m_nFlags & BIF_BROWSEINCLUDEFILES) != 0 ? kFoldersAndFiles : kFoldersOnly, TRUE);
    CKTVisualManager* look = CKTVisualManager::Current();
    const COLORREF treeBack = look != nullptr ? look->GetTreeItemBackgroundColor(&m_wndTree) : COLORREF(-1);
    const bool dark = treeBack != COLORREF(-1) && treeBack != 0xFF000000 && CKTDrawManager::IsDarkColor(treeBack);
    ::SetWindowTheme(m_wndTree.GetSafeHwnd(), dark ? u"DarkMode_Explorer" : u"explorer", nullptr);
    // Disabled before the tree is filled, so that a selection made by SelectPath can still enable
    // it.
    m_btnOK.EnableWindow(FALSE);
    if (!m_strPath.IsEmpty()) {
        m_wndTree.SelectPath(m_strPath);
    } else {
        m_wndTree.Refresh();
        if (HTREEITEM root = m_wndTree.GetRootItemHandle()) m_wndTree.Expand(root, TVE_EXPAND);
    }
    AddLayoutAnchors();
    SetWindowText(KTLoadToolkitString((m_nFlags & BIF_BROWSEINCLUDEFILES) != 0 ? KTFileDialogIds::kBrowseFilesOrFolders
                                                                              : KTFileDialogIds::kBrowseForFolder));
    m_wndTree.RegisterShellNotify();
    // Sent last, so the callback can answer with BFFM_ messages to a dialog whose tree is already
    // filled.
    CallBack(BFFM_INITIALIZED, 0);
    return TRUE;
}

int CKTBrowseForFolderDlg::CallBack(UINT message, LPARAM parameter)
{
    return m_pCallback != nullptr ? m_pCallback(GetSafeHwnd(), message, parameter, m_lUserData) : 0;
}

void CKTBrowseForFolderDlg::OnSelectionChanged()
{
    CString path;
    const BOOL hasPath = m_wndTree.GetItemPath(path);
    m_strEdit = hasPath ? path : CString();
    UpdateData(FALSE);
    // Comes after UpdateData, since writing the edit's text can send EN_UPDATE, whose handler sets
    // the button by the text alone. The callback follows, so a BFFM_ENABLEOK it sends has the last
    // word.
    m_btnOK.EnableWindow(hasPath);
    const ShellItemInfo* info = m_wndTree.GetItemInfo(m_wndTree.GetSelectedItem());
    CallBack(BFFM_SELCHANGED, info != nullptr ? reinterpret_cast<LPARAM>(info->pidlFQ) : 0);
}

BOOL CKTBrowseForFolderDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const BOOL handled = CKTDialog::OnNotify(wParam, lParam, result);
    if (header != nullptr && header->idFrom == kTreeId && header->code == TVN_SELCHANGEDA) OnSelectionChanged();
    return handled;
}

BOOL CKTBrowseForFolderDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Until the data exchange has attached m_wndEdit, the notification goes to the base class.
    if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_UPDATE && m_wndEdit.GetSafeHwnd() != nullptr) {
        UpdateData(TRUE);
        m_btnOK.EnableWindow(!m_strEdit.IsEmpty());
        return TRUE;
    }
    return CKTDialog::OnCommand(wParam, lParam);
}

BOOL CKTBrowseForFolderDlg::SelectFromMessage(WPARAM byPath, LPARAM what)
{
    if (what == 0) return FALSE;
    if (byPath) return m_wndTree.SelectPath(reinterpret_cast<LPCSTR>(what));
    return m_wndTree.SelectIdList(reinterpret_cast<LPCITEMIDLIST>(what));
}

LRESULT CKTBrowseForFolderDlg::OnCallbackMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BFFM_SETSTATUSTEXTA:
        // Starting from the initial label makes a new status text replace the last one: "Pick"
        // with "A" and then "B" shows "Pick", an empty line and "B". A null text brings back the
        // label alone.
        m_strLabel = m_strInitialLabel;
        if (lParam != 0) m_strLabel += CString("\r\n\r\n") + reinterpret_cast<LPCSTR>(lParam);
        UpdateData(FALSE);
        break;
    case BFFM_ENABLEOK: m_btnOK.EnableWindow(lParam != 0); break;
    case BFFM_SETSELECTIONA: SelectFromMessage(wParam, lParam); break;
    case BFFM_SETOKTEXT:
        if (lParam != 0) m_btnOK.SetWindowText(reinterpret_cast<LPCSTR>(lParam));
        break;
    case BFFM_SETEXPANDED:
        // Expands only after a successful selection; otherwise the item selected before would be
        // opened.
        if (SelectFromMessage(wParam, lParam))
            if (HTREEITEM item = m_wndTree.GetSelectedItem()) m_wndTree.Expand(item, TVE_EXPAND);
        break;
    default: break;
    }
    return 0;
}

LRESULT CKTBrowseForFolderDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BFFM_SETSTATUSTEXTA:
    case BFFM_ENABLEOK:
    case BFFM_SETSELECTIONA:
    case BFFM_SETOKTEXT:
    case BFFM_SETEXPANDED: return OnCallbackMessage(message, wParam, lParam);
    default: return CKTDialog::WindowProc(message, wParam, lParam);
    }
}

void CKTBrowseForFolderDlg::OnOK()
{
    UpdateData(TRUE);
    if ((m_nFlags & BIF_EDITBOX) != 0) {
        m_strPath = m_strEdit;
        if ((m_nFlags & BIF_VALIDATE) != 0 && g_pShellItemHelper != nullptr && m_pCallback != nullptr &&
            !m_strPath.IsEmpty()) {
            LPITEMIDLIST list = nullptr;
            const HRESULT parsed = g_pShellItemHelper->ItemFromPath(m_strPath, list);
            g_pShellItemHelper->FreeItem(list);
            if ((FAILED(parsed) || list == nullptr) &&
                CallBack(BFFM_VALIDATEFAILEDA, reinterpret_cast<LPARAM>(m_strEdit.GetString())) != 0)
                return;
        }
    }
    CString treePath;
    // The edit text wins, then the tree's path, then an empty result. OnSelectionChanged fills
    // m_strEdit even when the edit is hidden, so this order serves dialogs without BIF_EDITBOX
    // too.
    m_strPath = !m_strEdit.IsEmpty() ? m_strEdit : (m_wndTree.GetItemPath(treePath) ? treePath : CString());
    int image = -1, selectedImage = -1;
    if (HTREEITEM item = m_wndTree.GetSelectedItem(); item != nullptr && m_wndTree.GetItemImage(item, image, selectedImage))
        m_nImage = image;
    CKTDialog::OnOK();
}
