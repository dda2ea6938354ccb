/*
 * Filters a shell list for the file dialog and ties it to the pane. Items pass through
 * IncludeItem, where a typed pattern overrides the file type's patterns and folders pass whatever
 * their names. Compressed folders count as files throughout. Opening a file goes to the pane
 * first, and a folder that denies access is reported and the previous one shown again.
 */
#include "toolkit/dialogs/file/KTFileDialogShellList.h"

#include <algorithm>

#include "platform/shell/PathMatch.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/user/MessageBox.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/file/KTFileDialogIds.h"
#include "toolkit/dialogs/file/KTFilePane.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"

IMPLEMENT_DYNAMIC(CKTFileDialogShellList, CKTShellList)

namespace {

// The name and extension of a path: the text after its last separator.
CString FileNameOfPath(const CString& path)
{
    // The later of the two separators counts: "C:\a/b.txt" gives 4, so the name starts at 5. With
    // no separator both are -1 and the whole text is returned.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return path.Mid(slash + 1);
}

}  // namespace

CKTFileDialogShellList::CKTFileDialogShellList() = default;

CKTFileDialogShellList::~CKTFileDialogShellList() = default;

CKTFilePane* CKTFileDialogShellList::GetPane() const
{
    if (GetSafeHwnd() == nullptr) return nullptr;
    CWnd* owner = GetOwner();
    if (owner == nullptr) owner = GetParent();
    return dynamic_cast<CKTFilePane*>(owner);
}

void CKTFileDialogShellList::SetFilePatterns(LPCSTR patterns, BOOL refresh)
{
    m_lstPatterns.RemoveAll();
    CString text = patterns != nullptr ? patterns : "";
    // "*.TXT; *.doc;" gives "*.txt" and "*.doc"; the empty piece after the last semicolon is
    // skipped. Moving start past the end of the text stops the loop.
    for (int start = 0; start <= text.GetLength();) {
        int end = text.Find(';', start);
        if (end < 0) end = text.GetLength();
        CString part = text.Mid(start, end - start);
        part.Trim();
        part.MakeLower();
        if (!part.IsEmpty()) m_lstPatterns.AddTail(part);
        start = end + 1;
    }
    if (refresh) RedisplaySuspended();
}

void CKTFileDialogShellList::SetTypedPattern(LPCSTR pattern, BOOL refresh)
{
    m_strTypedPattern = pattern != nullptr ? pattern : "";
    if (refresh) RedisplaySuspended();
}

void CKTFileDialogShellList::RedisplaySuspended()
{
    if (GetSafeHwnd() == nullptr) return;
    // Redrawing is switched only for a visible list, because turning it back on would make a
    // hidden window visible.
    const BOOL visible = IsWindowVisible();
    if (visible) SetRedraw(FALSE);
    DisplayFolder(static_cast<ShellItemInfo*>(nullptr));
    if (visible) {
        SetRedraw(TRUE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CKTFileDialogShellList::SetFoldersOnly()
{
    // Of the earlier flags only the one for hidden items is kept, so files are no longer
    // enumerated.
    SetEnumFlags(SHCONTF_FOLDERS | (GetEnumFlags() & SHCONTF_INCLUDEHIDDEN));
    m_bFoldersOnly = TRUE;
}

// The shell marks such archives as folders, so they need this separate test. The item must not be
// null.
BOOL CKTFileDialogShellList::IsCompressedFolder(const ShellItemInfo* info) const
{
    return g_pShellItemHelper != nullptr && info->pParentFolder != nullptr &&
           g_pShellItemHelper->IsZipFolder(info->pParentFolder, info->pidlRel);
}

BOOL CKTFileDialogShellList::IsFolderItem(const ShellItemInfo* info) const
{
    return info != nullptr && (info->ulAttributes & SFGAO_FOLDER) != 0 && !IsCompressedFolder(info);
}

BOOL CKTFileDialogShellList::IsFolderItem(int item) const { return IsFolderItem(GetItemInfo(item)); }

HRESULT CKTFileDialogShellList::Refresh()
{
    // While a label is being edited the refresh is skipped and reported as success, as refilling
    // the list would disturb the edit.
    if (GetSafeHwnd() != nullptr && SendMessage(LVM_GETEDITCONTROL) != 0) return 0;
    return CKTShellList::Refresh();
}

HRESULT CKTFileDialogShellList::DisplayFolder(ShellItemInfo* info)
{
    if (info == nullptr || g_pShellItemHelper == nullptr) return CKTShellList::DisplayFolder(info);
    // A copy of its own, since the base call may replace the current folder.
    LPITEMIDLIST previous = GetCurrentFolderList() != nullptr ? g_pShellItemHelper->CopyItem(GetCurrentFolderList()) : nullptr;
    const BOOL previousIsDesktop = IsDesktop();
    const std::string wanted = marlevo::shell::PathOfIdList(info->pidlFQ);
    const HRESULT result = CKTShellList::DisplayFolder(info);
    if (result == E_ACCESSDENIED && !m_bRestoring) {
        ReportRefusedFolder(wanted);
        // back to the folder shown before, which tells the address bar and the
        // tree; once only, should that one be refused too
        m_bRestoring = TRUE;
        // This comes back into DisplayFolder; with m_bRestoring set, a second refusal neither
        // reports nor restores again.
        if (previous != nullptr) ShowListFolder(previous, !previousIsDesktop);
        m_bRestoring = FALSE;
    }
    g_pShellItemHelper->FreeItem(previous);
    // Still the refusal, even when the previous folder is back on display.
    return result;
}

void CKTFileDialogShellList::ReportRefusedFolder(const std::string& path) const
{
    CString message;
    message.Format(KTLoadToolkitString(KTFileDialogIds::kFolderDenied), path.c_str());
    ::AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CKTFileDialogShellList::MatchesPatterns(const ShellItemInfo* info) const
{
    const std::string path = marlevo::shell::PathOfIdList(info->pidlFQ);
    if (path.empty()) return TRUE;  // no file-system name: shown
    const CString name = FileNameOfPath(path.c_str());
    // A typed pattern decides alone; the file type's patterns are not consulted.
    if (!m_strTypedPattern.IsEmpty()) return ::PathMatchSpecA(name, m_strTypedPattern);
    for (POSITION at = m_lstPatterns.GetHeadPosition(); at != nullptr;)
        if (::PathMatchSpecA(name, m_lstPatterns.GetNext(at))) return TRUE;
    return FALSE;
}

BOOL CKTFileDialogShellList::IncludeItem(ShellItemInfo* info)
{
    if (info == nullptr || GetCurrentFolderList() == nullptr) return TRUE;
    if (g_pShellItemHelper != nullptr && info->pParentFolder != nullptr) {
        IShellFolder* parent = info->pParentFolder;
        // These special folders are dropped before the folder test below, which would let them in.
        if (g_pShellItemHelper->IsControlPanel(parent, info->pidlRel) ||
            g_pShellItemHelper->IsRecycleBin(parent, info->pidlRel) ||
            g_pShellItemHelper->IsLibraries(parent, info->pidlRel))
            return FALSE;
        if (m_bFoldersOnly && IsCompressedFolder(info)) return FALSE;
    }
    // Folders stay visible under any pattern so the user can still navigate. An archive is not one
    // here: "a.zip" is hidden under "*.txt" and shown under "*.zip".
    if (IsFolderItem(info)) return TRUE;
    if (m_strTypedPattern.IsEmpty() && m_lstPatterns.IsEmpty()) return TRUE;
    return MatchesPatterns(info);
}

HRESULT CKTFileDialogShellList::OpenItem(int item)
{
    if (item >= 0 && item < GetItemCount() && !IsFolderItem(item)) {
        // If the pane does not take the file, the base class opens the item, as it does for
        // folders.
        if (CKTFilePane* pane = GetPane(); pane != nullptr && pane->AcceptThroughDialog()) return S_OK;
    }
    return CKTShellList::OpenItem(item);
}

void CKTFileDialogShellList::OnItemRenamed(int item)
{
    CKTShellList::OnItemRenamed(item);
    // When picking folders, the name box could still hold the name from before the renaming.
    if (CKTFilePane* pane = GetPane(); pane != nullptr && pane->IsPickingFolders()) pane->ClearNameBox();
}
