// The backstage's recent-files list: filling it from the application's
// recent files and the workspace's pins, its two-line entries, pinning, and
// the three actions (the recent-file command, opening a document, browsing
// a folder).
#include "toolkit/ribbon/backstage/KTRecentFilesListBox.h"

#include <algorithm>
#include <string>

#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CRecentFileList.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/commdlg/CFileDialog.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/file/KTFileDialogChoice.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"

// Turns two lists of paths into list box entries whose text, "name\nfolder", serves as the key for
// finding duplicates, as the two drawn lines and as the source of the path when an entry is
// activated. Refill gathers the paths and FillList rebuilds the list; a change of mode or a pin
// stored in the workspace goes through the same route. The item data picks the action for a
// document: a command number, or 0 to open by path. The icons lie in a vector indexed like the
// list box, so code that adds or removes items must keep the two in step.
IMPLEMENT_DYNCREATE(CKTRecentFilesListBox, CKTListBox)

namespace {

// The icon size is scaled to the window's DPI where it is used; the gap, margin and left offset
// are added as plain pixels.
constexpr int kIconSize = 32, kIconGap = 4, kTextMargin = 10, kIconLeft = 3;
constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;

// Gives -1 when the path has neither separator. SplitEntry counts on that: Mid(-1 + 1) is then the
// whole path.
int LastSeparator(const CString& path)
{
    return std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
}

}  // namespace

CKTRecentFilesListBox::CKTRecentFilesListBox() { m_bVisualManagerStyle = TRUE; }

CKTRecentFilesListBox::~CKTRecentFilesListBox() { DestroyIcons(); }

// The list owns the handles in m_icons. A null slot belongs to the separator or to an entry
// without an icon. Clearing the vector makes a second call harmless, which matters because both
// WM_DESTROY and the destructor come here.
void CKTRecentFilesListBox::DestroyIcons()
{
    for (HICON icon : m_icons)
        if (icon != nullptr) ::DestroyIcon(icon);
    m_icons.clear();
}

// The handle stays the list's own, so the caller must not destroy it. A missing slot reads as no
// icon, and DrawItem then gives the text the whole width.
HICON CKTRecentFilesListBox::GetEntryIcon(int index) const
{
    return index >= 0 && index < int(m_icons.size()) ? m_icons[size_t(index)] : nullptr;
}

void CKTRecentFilesListBox::SetFoldersMode(BOOL folders)
{
    if (folders == m_bFoldersMode) return;
    // Set before Refill, which reads the mode to choose the pinned list and, through AddItem, to
    // split the paths.
    m_bFoldersMode = folders;
    if (GetSafeHwnd() != nullptr) Refill(nullptr);
}

// ---- filling ----------------------------------------------------------------------------------------------------

void CKTRecentFilesListBox::Refill(LPCSTR select)
{
    std::vector<CString> recent;
    CWinApp* app = AfxGetApp();
    // These are file paths in folders mode too. AddItem cuts them down to their folder, and its
    // duplicate test then merges files that lie in the same folder.
    if (app != nullptr && app->m_pRecentFileList != nullptr)
        for (int i = 0; i < app->m_pRecentFileList->GetSize(); ++i) recent.push_back((*app->m_pRecentFileList)[i]);
    std::vector<CString> pinned;
    if (CKTWorkspace* workspace = CurrentWorkspace()) {
        // The argument is TRUE for documents and FALSE for folders, the same sense as in the
        // SetPinned call of OnClickPin.
        const CStringArray& list = workspace->GetPinnedList(!m_bFoldersMode);
        for (INT_PTR i = 0; i < list.GetSize(); ++i) pinned.push_back(list[i]);
    }
    FillList(recent, pinned, select);
}

// Pinned entries go in first, so a recent path that is also pinned meets its twin and is dropped.
// With x pinned and x, y recent, the list holds x with data 0, the separator, and y with data
// 0xE111: y keeps its place 1 among the recent files although x was skipped.
void CKTRecentFilesListBox::FillList(const std::vector<CString>& recent, const std::vector<CString>& pinned,
                                     LPCSTR select)
{
    if (GetSafeHwnd() == nullptr) return;
    ResetContent();
    const HWND window = GetSafeHwnd();
    // Room for the scaled icon plus 4, or for two and a half lines of text if that is more: an
    // icon of 32 gives 36, a text height of 16 gives 40, so the entry is 40 high.
    const int height = std::max(globalUtils.ScaleIntForWindow(kIconSize, window) + 4,
                                globalUtils.GetTextHeight(window) * 5 / 2);
    SetItemHeight(0, UINT(height));
    DestroyIcons();
    const CString wanted = select != nullptr ? CString(select) : CString();
    BOOL anyPinned = FALSE;
    for (const CString& path : pinned) {
        const int index = AddItem(path, 0, TRUE);
        // A rejected path must not count as pinned, or a separator would appear with nothing above
        // it.
        if (index < 0) continue;
        anyPinned = TRUE;
        if (!wanted.IsEmpty() && path == wanted) SetCurSel(index);
    }
    if (anyPinned) {
        AddSeparator();
        // The separator takes up an index in the list box, so it needs an empty icon slot; without
        // it the later icons would sit one entry too early.
        m_icons.push_back(nullptr);
    }
    for (size_t j = 0; j < recent.size(); ++j) {
        const int index = AddItem(recent[j], kFirstRecentFileCommand + DWORD_PTR(j), FALSE);
        if (index >= 0 && !wanted.IsEmpty() && recent[j] == wanted) SetCurSel(index);
    }
    const int last = GetCount() - 1;
    // The separator is last when no recent entry followed it. With two pinned entries it has index
    // 2; it is deleted and the icons are cut back to 2.
    if (last >= 0 && IsSeparatorItem(last)) {
        DeleteString(UINT(last));
        if (m_icons.size() > size_t(last)) m_icons.resize(size_t(last));
    }
}

// For "C:\docs\a.txt" the documents mode gives the name "a.txt", the folder "C:\docs\" and the
// whole path as description. Folders mode gives "docs", "C:\docs\" and "C:\docs". The path must
// not be one of the three results, since they are emptied before it is read.
void CKTRecentFilesListBox::SplitEntry(const CString& path, BOOL folders, CString& name, CString& folder,
                                       CString& description)
{
    name.Empty();
    folder.Empty();
    description.Empty();
    const int split = LastSeparator(path);
    // The folder part keeps its trailing separator; the rest is the file's name and extension.
    folder = split >= 0 ? path.Left(split + 1) : CString();
    if (!folders) {
        name = path.Mid(split + 1);
        description = path;
        return;
    }
    if (folder.IsEmpty()) return;
    // Drops the one trailing separator so that the last part can be found. For "C:\" this leaves
    // "C:", which has no separator and becomes the name as a whole.
    CString bare = folder.Left(folder.GetLength() - 1);
    description = bare;
    name = bare.Mid(LastSeparator(bare) + 1);
}

int CKTRecentFilesListBox::AddItem(const CString& path, DWORD_PTR data, BOOL pinned)
{
    if (path.IsEmpty() || GetSafeHwnd() == nullptr) return -1;
    CString name, folder, description;
    SplitEntry(path, m_bFoldersMode, name, folder, description);
    if (name.IsEmpty() && folder.IsEmpty()) return -1;
    const CString text = name + "\n" + folder;
    // The list box compares without regard to case, so two spellings of one path that differ just
    // in case make one entry.
    if (FindStringExact(-1, text) >= 0) return -1;
    const int index = AddString(text);
    if (index < 0) return -1;
    SetItemData(index, data);
    SetItemDescription(index, description);
    if (pinned) SetItemPinned(index, TRUE, FALSE);
    HICON icon = nullptr;
    // In folders mode the description is the folder without its trailing separator, so the icon is
    // the folder's and not the file's.
    const CString iconPath = m_bFoldersMode ? description : path;
    CWnd* main = GetMainWindow();
    if (auto* frame = dynamic_cast<CKTFrameWnd*>(main))
        icon = frame->GetRecentFileIcon(iconPath);
    else if (dynamic_cast<CKTMDIFrameWnd*>(main) != nullptr)
        icon = CKTFrameImpl::GetFileShellIcon(iconPath);
    // Keeps the icon at the item's own index, filling any gap before it with empty slots.
    if (m_icons.size() <= size_t(index)) m_icons.resize(size_t(index) + 1, nullptr);
    m_icons[size_t(index)] = icon;
    return index;
}

// Puts the path together again from the two lines: "a.txt\nC:\docs\" gives "C:\docs\a.txt", or
// "C:\docs\" in folders mode. Text without a line feed was not made by AddItem and gives an empty
// path.
CString CKTRecentFilesListBox::GetItemPath(int index) const
{
    if (index < 0 || index >= GetCount()) return CString();
    CString text;
    GetText(index, text);
    const int feed = text.Find('\n');
    if (feed < 0) return CString();
    CString path = text.Mid(feed + 1);
    if (!m_bFoldersMode) path += text.Left(feed);
    return path;
}

// ---- input ------------------------------------------------------------------------------------------------------

void CKTRecentFilesListBox::OnActivateItem(int index)
{
    if (index < 0 || index >= GetCount() || IsSeparatorItem(index)) return;
    // Tested before the item data, because a recent entry in folders mode still carries a file's
    // command number.
    if (m_bFoldersMode) {
        BrowseFolder(GetItemPath(index));
        return;
    }
    const UINT command = UINT(GetItemData(index));
    if (command != 0)
        ExecuteCommand(command);
    else
        OpenDocument(GetItemPath(index));
}

// The key counts as handled even when nothing is selected.
BOOL CKTRecentFilesListBox::HandleEnterKey()
{
    const int selected = GetCurSel();
    if (selected >= 0) OnActivateItem(selected);
    return TRUE;
}

void CKTRecentFilesListBox::OnClickPin(int index)
{
    if (index < 0 || index >= GetCount() || IsSeparatorItem(index)) return;
    const BOOL pinned = IsItemPinned(index);
    CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace == nullptr) {
        // Without a workspace there is nowhere to store the pin: the mark changes on the item
        // alone and is gone after the next fill.
        SetItemPinned(index, !pinned, FALSE);
        return;
    }
    // A folder keeps its trailing separator: the entry made from it again stands for the folder itself.
    const CString path = GetItemPath(index);
    workspace->SetPinned(!m_bFoldersMode, path, !pinned);
    // Rebuilds the whole list, so the index is worthless afterwards; the path was copied out
    // before and is used to select the entry again.
    Refill(path);
}

// ---- the actions ------------------------------------------------------------------------------------------------

CWnd* CKTRecentFilesListBox::GetMainWindow() const
{
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr) return main;
    return GetSafeHwnd() != nullptr ? GetTopLevelFrame() : nullptr;
}

// Walks up the parents to the first backstage view. The close message is sent, not posted, so the
// view has dealt with it before the caller goes on to open a document or a dialog.
BOOL CKTRecentFilesListBox::CloseBackstage()
{
    for (CWnd* window = GetParent(); window != nullptr && window->GetSafeHwnd() != nullptr;
         window = window->GetParent())
        if (auto* view = dynamic_cast<CKTRibbonBackstageView*>(window)) {
            view->SendMessage(WM_CLOSE);
            return TRUE;
        }
    return FALSE;
}

void CKTRecentFilesListBox::ExecuteCommand(UINT command)
{
    // Posted, so the command waits in the queue while the backstage is closed below.
    if (CWnd* main = GetMainWindow()) main->PostMessage(WM_COMMAND, command, 0);
    CloseBackstage();
}

void CKTRecentFilesListBox::OpenDocument(const CString& path)
{
    CloseBackstage();
    if (CWinApp* app = AfxGetApp()) app->OpenDocumentFile(path);
}

void CKTRecentFilesListBox::BrowseFolder(const CString& folder)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    // Fetched before the backstage closes, because GetMainWindow may have to fall back on the
    // list's own window.
    CWnd* owner = GetMainWindow();
    CloseBackstage();
    // The documents' types, then all files, as the file dialog's filter ("name|patterns|...|").
    OPENFILENAMEA counted{};
    CString filter, defaultExtension;
    for (POSITION at = app->GetFirstDocTemplatePosition(); at != nullptr;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(at);
        // The default extension is asked for until one template has supplied it, so the first one
        // found wins.
        CKTGlobalUtils::AppendDocTypeFilter(filter, counted, docTemplate,
                                            defaultExtension.IsEmpty() ? &defaultExtension : nullptr);
    }
    CKTGlobalUtils::AppendAllFilesFilter(filter);
    // The filter has NULs inside it, so it is copied by length; a plain C string copy would end at
    // the first pattern. The NULs then become bars: "Text\0*.txt\0" turns into "Text|*.txt|".
    std::string bars(filter.GetString(), size_t(filter.GetLength()));
    std::replace(bars.begin(), bars.end(), '\0', '|');
    KTFileDialogRequest request;
    request.open = TRUE;
    request.defaultExtension = defaultExtension.IsEmpty() ? nullptr : defaultExtension.GetString();
    request.flags = kOpenFlags;
    request.filter = bars.c_str();
    request.parent = owner;
    request.initialFolder = folder;
    CString path;
    if (KTRunFileDialog(KTUsesToolkitFileDialog(), request, path) == IDOK && !path.IsEmpty())
        app->OpenDocumentFile(path);
}

// ---- drawing ----------------------------------------------------------------------------------------------------

void CKTRecentFilesListBox::DrawItem(CDC* dc, CRect rect, int index)
{
    if (IsSeparatorItem(index) || IsCaptionItem(index)) {
        CKTListBox::DrawItem(dc, rect, index);
        return;
    }
    const HWND window = GetSafeHwnd();
    if (HICON icon = GetEntryIcon(index)) {
        const int size = globalUtils.ScaleIntForWindow(kIconSize, window);
        ::DrawIconEx(dc->GetSafeHdc(), rect.left + kIconLeft, rect.top + std::max(0, (rect.Height() - size) / 2), icon,
                     size, size, 0, nullptr, DI_NORMAL);
        // Moves the text past the icon: with a size of 32 the left edge shifts by 37, and the
        // margin below adds 10 more.
        rect.left += size + kIconGap + 1;
    }
    rect.DeflateRect(kTextMargin, 0);
    CString text;
    GetText(index, text);
    const int feed = text.Find('\n');
    // Text without a line feed, or with an empty name before it, is drawn as a single centred
    // line.
    if (feed <= 0) {
        dc->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        return;
    }
    const CString name = text.Left(feed), folder = text.Mid(feed + 1);
    const int nameHeight = dc->GetTextExtent(name).cy, folderHeight = dc->GetTextExtent(folder).cy;
    // The free height is shared between the space above, between and below the lines: 40 high with
    // two lines of 13 leaves 14, so the gap is 4. Both lines were measured in the font the device
    // context came with, before the bold one is selected.
    const int gap = std::max(0, (rect.Height() - nameHeight - folderHeight) / 3);
    CFont* old = dc->SelectObject(&globalUtils.GetBoldFont(window));
    CRect line = rect;
    line.top += gap;
    const int drawn = dc->DrawText(name, line, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SelectObject(old);
    line.top += drawn + gap;
    dc->DrawText(folder, line, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

LRESULT CKTRecentFilesListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The hover follows the mouse only while no entry is pressed.
    if (message == WM_MOUSEMOVE && m_nPressedItem >= 0) return CListBox::WindowProc(message, wParam, lParam);
    // The icons go with the window; a list created again gets new ones from its next fill.
    if (message == WM_DESTROY) DestroyIcons();
    return CKTListBox::WindowProc(message, wParam, lParam);
}
