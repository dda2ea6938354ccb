// What the name box, the selection and the flags mean when Open/Save is pressed.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/base/Files.h"
#include "platform/user/MessageBox.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/file/KTFileDialogEx.h"
#include "toolkit/dialogs/file/KTFileDialogIds.h"
#include "toolkit/dialogs/file/KTFilePane.h"
#include "toolkit/dialogs/file/KTFilePaths.h"
#include "toolkit/dialogs/shell/KTShellFunctions.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace {

// Either character sends the name box text to ApplyWildcardText as a filter, so such a text is not
// taken as a file name.
bool HasWildcard(const CString& text) { return text.FindOneOf("*?") >= 0; }

bool IsDirectory(DWORD attributes)
{
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it must be ruled
    // out before the bit is tested; a missing path would otherwise pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The text made absolute by the platform's full-path call; empty when that fails.
CString FullPathOf(const CString& text)
{
    CString path = FullPathName(text);
    path.Replace('\\', '/');  // the platform answers in its own form; paths here separate with '/'
    return path;
}

// The drive of a folder ("C:" of "C:/data/"); empty when it has none, as
// no folder of this file system has ("a:b" is a name).
CString DriveOf(const CString& folder)
{
    // The length is tested first, so an empty or one-character text is not indexed past its end.
    // The cast keeps a char with the high bit set from reaching isalpha as a negative number,
    // which is undefined.
    const bool drive = folder.GetLength() >= 2 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':';
    return drive ? folder.Left(2) : CString();
}

// Blanks are part of a name here; only a text of blanks alone names nothing.
bool IsBlank(const CString& text)
{
    // An empty text runs no iteration and counts as blank too.
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::isspace(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// The attributes of the file a path names as written. Names here differ by
// case: a file whose name differs only in case is another file, which the
// path neither opens nor replaces, so it does not count. A folder is found
// whatever its case, as a typed folder only navigates.
DWORD ExactAttributes(const CString& path)
{
    // The path must hold no wildcards, since FindFirstFile would expand them; ResolveChoice sends
    // such texts elsewhere before it gets here.
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || IsDirectory(attributes)) return attributes;
    WIN32_FIND_DATAA data{};
    HANDLE find = ::FindFirstFileA(path, &data);
    // With no directory entry to compare with, the answer of the plain attribute call stands.
    if (find == INVALID_HANDLE_VALUE) return attributes;
    const CString name = KTNamePart(path);
    bool exact = false;
    // The search yields entries under their stored names. With "Notes.txt" on disk, the path
    // "/d/notes.txt" may be matched, but the names compare unequal and the file is reported as
    // absent. The loop goes on because a further match may have the very name.
    do {
        exact = name == data.cFileName;
    } while (!exact && ::FindNextFileA(find, &data));
    ::FindClose(find);
    return exact ? attributes : INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::vector<int> CKTFilePane::SelectedItems() const
{
    std::vector<int> items;
    // The search starts before the first item and resumes after each hit, so the indexes come out
    // in list order; -1 ends it. They hold only until the list is filled again.
    for (int item = m_wndList.GetNextItem(-1, LVNI_SELECTED); item >= 0; item = m_wndList.GetNextItem(item, LVNI_SELECTED))
        items.push_back(item);
    return items;
}

int CKTFilePane::ShowMessage(UINT id, const CString& text, UINT type) const
{
    CString message;
    // The toolkit string is the format and the text its sole argument, so a message shown this way
    // may contain one %s at most.
    message.Format(KTLoadToolkitString(id), static_cast<LPCSTR>(text));
    return ::AfxMessageBox(message, type);
}

BOOL CKTFilePane::ReportTooLong(const CString& path)
{
    // The FALSE that follows lets a caller report and refuse in one return statement.
    ShowMessage(KTFileDialogIds::kPathTooLong, path, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// Works out what the press means, from the most specific case to the plainest: pending tree
// update, folder being picked, selected folder, blank text, "..", wildcards, several files, and
// last a single path. TRUE means that the results and the caller's buffers are filled; FALSE means
// that the press navigated, filtered, showed a message or did nothing, so there is no choice yet.
BOOL CKTFilePane::ResolveChoice()
{
    WaitCursorScope wait(*this);
    UpdateData(TRUE);
    m_nSelectedFolderIcon = -1;
    // The list does not yet show what the tree has selected, so this press only brings it up to
    // date. Going on would judge the name against the earlier folder.
    if (m_wndTree.IsListUpdatePending()) {
        m_wndTree.SyncRelatedList();
        return FALSE;
    }
    if (m_nSelectedFolder >= 0) {
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = m_nSelectedFolder;
        // The icon is read now because opening the folder below changes the list and makes the
        // index stale.
        if (m_wndList.GetItem(&item)) m_nSelectedFolderIcon = item.iImage;
    }
    if (IsPickingFolders() && !m_strCurrentFolder.IsEmpty()) {
        HWND focus = ::GetFocus();
        // With the focus in the list, the tree or the address bar, a press is not taken as picking
        // the folder; it goes on to the steps below, where a selected folder is opened.
        const bool inControls = focus != nullptr && (focus == m_wndList.GetSafeHwnd() || focus == m_wndTree.GetSafeHwnd() ||
                                                     ::IsChild(m_wndBreadcrumb.GetSafeHwnd(), focus) ||
                                                     focus == m_wndBreadcrumb.GetSafeHwnd());
        if (!inControls) {
            const int picked = PickFolderChoice(GetNameBoxText(), m_nSelectedFolder);
            // PickFolderChoice has three answers: -1 leaves the text to the steps below, while 0
            // and 1 are already the FALSE or TRUE to return.
            if (picked >= 0) return picked;
        }
    }
    if (m_nSelectedFolder >= 0) {
        const CString display = m_wndList.GetItemText(m_nSelectedFolder, 0);
        const CString typed = GetNameBoxText();
        // A selected folder is opened unless folders are being picked and the box holds some other
        // name; that typed name then wins over the selection.
        if (!(IsPickingFolders() && !typed.IsEmpty() && typed != display)) {
            // The qualified name calls the CKTShellList version directly, whatever a derived list
            // does in its place.
            m_wndList.CKTShellList::OpenItem(m_nSelectedFolder);
            return FALSE;
        }
    }
    // OnItemChanged stores the real name of a selected file here, which can differ from the name
    // displayed. It is empty after typing, and then the text of the box counts.
    if (m_strNameText.IsEmpty()) m_strNameText = GetNameBoxText();
    if (IsBlank(m_strNameText)) {
        m_strNameText.Empty();
        // Pressing with an empty box is how a typed filter is taken off again.
        if (!m_wndList.GetTypedPattern().IsEmpty()) m_wndList.SetTypedPattern(nullptr, TRUE);
        return FALSE;
    }
    // Only the bare ".." goes up here; "../x" contains a separator and is resolved by
    // TypedTextToPath.
    if (m_strNameText == ".." && !m_wndList.IsDesktop()) {
        ClearNameBox();
        m_strNameText.Empty();
        GoUp();
        return FALSE;
    }
    if (HasWildcard(m_strNameText)) return ApplyWildcardText(m_strNameText);
    const std::vector<int> selected = SelectedItems();
    // A single selected item takes the path below, even in a multiple selection dialog, so that it
    // gets the link, extension and overwrite handling.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0 && selected.size() > 1) return FillMultiSelection(selected);
    m_wndList.SetTypedPattern(nullptr, FALSE);
    CString path = TypedTextToPath(m_strNameText);
    if (path.IsEmpty() || (!KTIsPathSeparator(path[0]) && DriveOf(path).IsEmpty())) {
        // a folder on view without a path of its own gives no place to a name:
        // said, rather than a path taken relative to the working directory
        ShowMessage(KTFileDialogIds::kPathNotFound, path, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    DWORD attributes = ExactAttributes(path);
    const bool isLink = g_pShellItemHelper != nullptr && attributes != INVALID_FILE_ATTRIBUTES && [&] {
        CString target;
        return g_pShellItemHelper->ResolveShortcut(path, target) != FALSE;
    }();
    // The caller asked for the link file itself, so neither a folder nor a file behind it is
    // followed.
    const bool keepLink = isLink && (m_ofn.Flags & OFN_NODEREFERENCELINKS) != 0;
    // A closing separator says that a folder is meant. "/data/new/" that does not exist is
    // therefore an error, not a file to be created.
    if (attributes == INVALID_FILE_ATTRIBUTES && KTEndsWithSeparator(path)) {
        ShowMessage(KTFileDialogIds::kPathNotFound, path, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (IsDirectory(attributes) && !keepLink) return NavigateInto(path);
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && isLink && !keepLink) {
        CString target;
        g_pShellItemHelper->ResolveShortcut(path, target);
        const DWORD targetAttributes = ::GetFileAttributesA(target);
        if (IsDirectory(targetAttributes)) return NavigateInto(target);
        // A link whose target is missing stays the choice under its own path; only an existing
        // target replaces both path and attributes.
        if (targetAttributes != INVALID_FILE_ATTRIBUTES) {
            path = target;
            attributes = targetAttributes;
        }
    }
    BOOL readOnly = exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Folders have gone to NavigateInto by now, except for a link kept as such, so what is left
    // cannot be picked as a folder.
    if (IsPickingFolders()) {
        ShowMessage(KTFileDialogIds::kPathNotFound, path, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    BOOL found = exists;
    // The name as typed has precedence: the extension is added only when no such file exists, and
    // found and readOnly then describe the longer path.
    if (!exists) AddDefaultExtension(path, found, readOnly);
    if (m_bOpenFileDialog && !found && (m_ofn.Flags & OFN_FILEMUSTEXIST) != 0) {
        ShowMessage(KTFileDialogIds::kFileNotFound, path, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Reached for saving, and also for opening when the caller does not demand an existing file.
    if (!found && !CanBeMade(path)) return FALSE;
    // The question comes after the extension was added. For "report" completed to "report.txt" it
    // is the existing "report.txt" that the user is asked about.
    if (!m_bOpenFileDialog && found && (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0) {
        if (ShowMessage(KTFileDialogIds::kFileExists, path, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return FALSE;
        if (readOnly) {
            ShowMessage(KTFileDialogIds::kFileReadOnly, path, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    return AcceptPath(path);
}

// Takes the selected folder, or the folder on view when none is selected. Returns -1 when the text
// names something else, FALSE after a message and TRUE once everything is stored.
int CKTFilePane::PickFolderChoice(const CString& nameText, int selectedFolder)
{
    CString candidate = m_strCurrentFolder, itemName;
    CString display;
    if (selectedFolder >= 0) {
        m_wndList.GetItemPath(candidate, selectedFolder);
        itemName = KTNamePart(candidate);
        display = m_wndList.GetItemText(selectedFolder, 0);
    }
    // An empty box takes the candidate. Otherwise the text must equal the selected item's real
    // name; the displayed name serves only for an item whose path yields no name.
    const bool taken = nameText.IsEmpty() ||
                       (selectedFolder >= 0 && (nameText == itemName || (itemName.IsEmpty() && nameText == display)));
    if (!taken) return -1;  // a typed name goes the way of any other
    if (!IsDirectory(::GetFileAttributesA(candidate))) {
        ShowMessage(KTFileDialogIds::kPathNotFound, nameText, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // "/data/" is handed over as "/data", while the length test keeps the root "/" from becoming
    // empty.
    if (candidate.GetLength() > 1 && KTEndsWithSeparator(candidate)) candidate = candidate.Left(candidate.GetLength() - 1);
    // The two extra characters are terminators: "/data" has five characters and needs nMaxFile to
    // be at least 7. The size checks come before the first assignment, so a refusal leaves the
    // results untouched.
    if (m_ofn.lpstrFile != nullptr && DWORD(candidate.GetLength()) + 2 > m_ofn.nMaxFile) return ReportTooLong(candidate);
    if (m_ofn.lpstrFileTitle != nullptr && m_ofn.lpstrFileTitle != m_titleBuffer.data() &&
        DWORD(itemName.GetLength()) + 1 > m_ofn.nMaxFileTitle)
        return ReportTooLong(candidate);
    m_strPath = candidate;
    m_strFileTitle = m_strFileName = itemName;
    // Set before the dialog is told, so that it finds the picked folder already in place.
    m_strCurrentFolder = candidate;
    if (m_ofn.lpstrFile != nullptr) {
        std::memcpy(m_ofn.lpstrFile, candidate.GetString(), size_t(candidate.GetLength()) + 1);
        m_ofn.lpstrFile[candidate.GetLength() + 1] = '\0';
    }
    if (m_pDialog != nullptr) m_pDialog->OnFolderChanged();
    if (m_ofn.lpstrFileTitle != nullptr) std::strcpy(m_ofn.lpstrFileTitle, itemName);
    if (CKTWorkspace* workspace = CurrentWorkspace()) workspace->m_fileDialogRecentFolder = m_strCurrentFolder;
    return TRUE;
}

BOOL CKTFilePane::ApplyWildcardText(const CString& text)
{
    const int slash = KTLastSeparator(text);
    if (slash < 0) {
        m_wndList.SetTypedPattern(text, TRUE);
        return FALSE;  // the pattern stays in the box
    }
    CString folder = text.Left(slash + 1);
    const CString pattern = text.Mid(slash + 1);
    // The pattern is set before the folder is shown, so that the folder is listed through it.
    if (HasWildcard(pattern)) m_wndList.SetTypedPattern(pattern, FALSE);
    if (!folder.IsEmpty() && folder[0] == '.') folder = FullPathOf(KTWithSeparator(m_strCurrentFolder) + folder);
    else if (!KTIsPathSeparator(folder[0]) && DriveOf(folder).IsEmpty()) folder = KTWithSeparator(m_strCurrentFolder) + folder;
    // The address bar is tried first; the list is told directly only when the bar cannot select
    // the path.
    if (!m_wndBreadcrumb.SelectPath(folder, '/')) m_wndList.DisplayFolder(static_cast<LPCSTR>(folder));
    ClearNameBox();
    m_strNameText.Empty();
    m_wndList.SetTypedPattern(nullptr, FALSE);  // the folder just shown stays filtered
    return FALSE;
}

// With "/data/" on view, "x" becomes "/data/x", "sub/x" becomes "/data/sub/x" and "../x" becomes
// "/x", while "//host/share" stays as it is.
CString CKTFilePane::TypedTextToPath(const CString& text) const
{
    const CString folder = KTWithSeparator(m_strCurrentFolder);
    if (text.FindOneOf("/\\") >= 0 || !DriveOf(text).IsEmpty()) {
        CString typed = text;
        typed.Replace('\\', '/');  // a typed backslash separates as a slash does
        // Names beginning with a dot go through the full-path call, which resolves "." and ".."
        // against the folder on view.
        if (typed[0] == '.') return FullPathOf(folder + typed);
        if (typed[0] == '/' && !(typed.GetLength() > 1 && typed[1] == '/')) {
            // a rooted name: on the current folder's drive when it has one, else the root itself
            return DriveOf(folder) + typed;
        }
        if (typed[0] == '/' || !DriveOf(typed).IsEmpty()) return typed;
        // a name with folders in it lies below the folder on view, whatever
        // the process's working directory
        return folder + typed;
    }
    const std::vector<int> selected = SelectedItems();
    if (selected.size() == 1) {
        // names differ by case and by blanks here: only the very name is the item's
        CString itemPath;
        // The item's own path is preferred, as it need not lie directly under the text of the
        // current folder.
        if (m_wndList.GetItemPath(itemPath, selected.front()) && KTNamePart(itemPath) == text) return itemPath;
    }
    return folder + text;
}

BOOL CKTFilePane::CanBeMade(const CString& path)
{
    if (KTNamePart(path).GetLength() > kMaxNameLength) {
        ShowMessage(KTFileDialogIds::kNameTooLong, KTNamePart(path), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const CString folder = KTFolderPart(path);
    // Only the last part of a path can be new; the folder holding it must exist already.
    if (!folder.IsEmpty() && !IsDirectory(::GetFileAttributesA(folder))) {
        ShowMessage(KTFileDialogIds::kPathNotFound, folder, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

BOOL CKTFilePane::NavigateInto(const CString& path)
{
    // The box is cleared only when one of the two showed the folder. After a failure the text
    // stays for the user to correct.
    if (m_wndBreadcrumb.SelectPath(path, '/') || SUCCEEDED(m_wndList.DisplayFolder(static_cast<LPCSTR>(path)))) {
        ClearNameBox();
        m_strNameText.Empty();
    }
    return FALSE;
}

BOOL CKTFilePane::AddDefaultExtension(CString& path, BOOL& exists, BOOL& readOnly) const
{
    // Any dot in the name counts as an extension, and a null lpstrDefExt turns completion off
    // altogether, even when the file type has an extension to offer.
    if (KTNamePart(path).Find('.') >= 0 || m_ofn.lpstrDefExt == nullptr) return FALSE;
    CString extension;
    CString pattern = GetFileTypePattern(m_nFileType);
    // The first pattern of the type decides: "*.cpp;*.h" gives "cpp". For "*.*" the part after the
    // dot is a wildcard, so the caller's default extension is used instead.
    if (const int semicolon = pattern.Find(';'); semicolon >= 0) pattern = pattern.Left(semicolon);
    if (const int dot = pattern.ReverseFind('.'); dot >= 0) pattern = pattern.Mid(dot + 1);
    else pattern.Empty();
    if (!pattern.IsEmpty() && !HasWildcard(pattern)) extension = pattern;
    else extension = m_ofn.lpstrDefExt;
    if (extension.IsEmpty()) return FALSE;
    path += '.' + extension;
    // The path is a different one now, so both flags are read anew for the file it names.
    const DWORD attributes = ExactAttributes(path);
    exists = attributes != INVALID_FILE_ATTRIBUTES;
    readOnly = exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return TRUE;
}

BOOL CKTFilePane::AcceptPath(const CString& path)
{
    const CString name = KTNamePart(path);
    CString title, extension;
    // The title that goes into the caller's title buffer comes from this split, not from the full
    // name.
    KTSplitFileName(name, title, extension);
    const bool multi = (m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
    // the caller's buffers take the whole result or nothing
    if (m_ofn.lpstrFile != nullptr && DWORD(path.GetLength()) + (multi ? 2 : 1) > m_ofn.nMaxFile)
        return ReportTooLong(path);
    if (m_ofn.lpstrFileTitle != nullptr && DWORD(title.GetLength()) + 1 > m_ofn.nMaxFileTitle)
        return ReportTooLong(path);
    m_strPath = path;
    m_strFileName = name;
    m_strFileTitle = title;
    m_strExtension = extension;
    if (m_ofn.lpstrFile != nullptr) {
        std::memcpy(m_ofn.lpstrFile, path.GetString(), size_t(path.GetLength()) + 1);
        // A multiple selection result is a list closed by an empty string, so even a single path
        // gets a second terminator; the size check above reserved room for it.
        if (multi) m_ofn.lpstrFile[path.GetLength() + 1] = '\0';
    }
    if (m_ofn.lpstrFileTitle != nullptr) std::strcpy(m_ofn.lpstrFileTitle, title);
    // nFilterIndex counts from 1 and m_nFileType from 0, so the first type is reported as 1.
    if (m_wndFileTypes.GetCount() > 1 && m_nFileType >= 0) m_ofn.nFilterIndex = DWORD(m_nFileType + 1);
    if (CKTWorkspace* workspace = CurrentWorkspace()) workspace->m_fileDialogRecentFolder = m_strCurrentFolder;
    return TRUE;
}

BOOL CKTFilePane::FillMultiSelection(const std::vector<int>& items)
{
    std::vector<CString> names;
    for (int item : items) {
        // A folder among the items turns the press into opening that folder. The caller's buffer
        // is emptied first, so no earlier result remains in it.
        if (m_wndList.IsFolderItem(item)) {
            if (m_ofn.lpstrFile != nullptr && m_ofn.nMaxFile > 0) m_ofn.lpstrFile[0] = '\0';
            m_wndList.CKTShellList::OpenItem(item);
            return FALSE;
        }
        CString path;
        if (!m_wndList.GetItemPath(path, item)) break;
        names.push_back(KTNamePart(path));
    }
    CString folder = m_strCurrentFolder;
    // Counts the folder, its terminator and the closing one, then each name with its terminator:
    // "/d/" with "a.c" and "b.h" needs 5 + 4 + 4 = 13.
    size_t needed = size_t(folder.GetLength()) + 2;
    for (const CString& name : names) needed += size_t(name.GetLength()) + 1;
    if (m_ofn.lpstrFile != nullptr && needed > m_ofn.nMaxFile)
        return ReportTooLong(names.empty() ? folder : folder + names.front());
    if (m_ofn.lpstrFile != nullptr) {
        char* at = m_ofn.lpstrFile;
        // The folder is put in front only for the copying, so one loop writes folder and names
        // alike, each with its terminator. It is removed afterwards because the first entry must
        // again be the first file's name.
        names.insert(names.begin(), folder);
        for (const CString& part : names) {
            std::memcpy(at, part.GetString(), size_t(part.GetLength()) + 1);
            at += part.GetLength() + 1;
        }
        *at = '\0';
        names.erase(names.begin());
    }
    // For several files the path is the folder alone; name, title and extension describe the first
    // of them.
    m_strPath = folder;
    m_strFileName = names.empty() ? CString() : names.front();
    KTSplitFileName(m_strFileName, m_strFileTitle, m_strExtension);
    if (m_wndFileTypes.GetCount() > 1 && m_nFileType >= 0) m_ofn.nFilterIndex = DWORD(m_nFileType + 1);
    if (CKTWorkspace* workspace = CurrentWorkspace()) workspace->m_fileDialogRecentFolder = m_strCurrentFolder;
    return TRUE;
}
