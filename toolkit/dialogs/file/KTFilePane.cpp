/*
 * Builds the pane and brings it to its first folder. The constructor sets up m_ofn over the pane's
 * own buffers and turns the filter text into m_fileTypes, which feeds both lpstrFilter and the
 * list's patterns. OnInitDialog then runs the set-up in a fixed order: options, toolbar, address
 * bar, tree and list, the links between them, file types, start folder, recent files, layout. A
 * folder counts as reached once m_strCurrentFolder is filled, and m_bSetUp turns TRUE only at the
 * end. The last few methods are small services for the folder view and the owning dialog.
 */
#include "toolkit/dialogs/file/KTFileDialogIds.h"
#include "toolkit/dialogs/file/KTFilePane.h"

#include <algorithm>
#include <cstring>

#include "platform/afxwin/CWinApp.h"
#include "platform/base/Files.h"
#include "platform/theme/Theme.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTStaticLayout.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/file/KTFileDialogEx.h"
#include "toolkit/dialogs/file/KTFileDialogViewStyleMenuButton.h"
#include "toolkit/dialogs/file/KTFilePaths.h"
#include "toolkit/dialogs/shell/KTShellFunctions.h"
#include "toolkit/dialogs/shell/KTShellItemHelper.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTFilePane, CKTDialog)

namespace {

constexpr DWORD kOpenFlagsAdded = OFN_ENABLEHOOK | OFN_ENABLESIZING;
constexpr DWORD kToolBarControlStyle = 0x2800;  // flat, no gripper, no borders
constexpr DWORD kBreadcrumbStyle = 0x50817000;  // child, visible, border, tab stop and the breadcrumb's bits
constexpr DWORD kTreeStyle = 0x56219235;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS;
constexpr int kListGap = 10;    // at 96 DPI, taken from the list column
constexpr int kTreeIndent = 8;  // at 96 DPI, under the explorer theme
// Explorer's options (ReadExplorerOption).
constexpr int kIconsOnly = 0, kExpandToCurrent = 1, kShowAllFolders = 2, kHidden = 3;

// An option of 2 follows Explorer, other values stand as given: ResolvedOption(2, 5) gives 1,
// ResolvedOption(0, 5) gives 0.
int ResolvedOption(int value, int fromExplorer) { return value == 2 ? (fromExplorer != 0 ? 1 : 0) : value; }

}  // namespace

CKTFilePane::CKTFilePane(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CKTFileDialogEx* dialog, const CKTFileDialogExParams* params)
    : CKTDialog(kTemplateId, dialog),
      m_fileBuffer(kPaneBufferSize, '\0'),
      m_titleBuffer(kPaneBufferSize, '\0'),
      m_pDialog(dialog)
{
    SetUseToolkitResources(TRUE);
    EnableThemedLook(TRUE, TRUE);
    EnableLayout(TRUE, nullptr, FALSE);
    if (params != nullptr) m_params = *params;
    m_bOpenFileDialog = openFileDialog;
    std::memset(&m_ofn, 0, sizeof m_ofn);
    m_ofn.lStructSize = sizeof m_ofn;
    // The buffer starts zero-filled and the copy stops one byte short of its end, so the text is
    // terminated whatever its length.
    if (fileName != nullptr) std::strncpy(m_fileBuffer.data(), fileName, m_fileBuffer.size() - 1);
    // These pointers lead into the pane's own vectors; resizing either vector could leave m_ofn
    // pointing at freed memory.
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = DWORD(m_fileBuffer.size());
    m_ofn.lpstrFileTitle = m_titleBuffer.data();
    m_ofn.nMaxFileTitle = DWORD(m_titleBuffer.size());
    if (defaultExtension != nullptr) m_strDefaultExtension = defaultExtension;
    // Points into m_strDefaultExtension: when that string is assigned anew, this pointer has to be
    // set again, as AdoptCallerRecord does.
    m_ofn.lpstrDefExt = defaultExtension != nullptr ? static_cast<LPCSTR>(m_strDefaultExtension) : nullptr;
    m_ofn.Flags = flags | kOpenFlagsAdded;
    ParseFilter(filter);
}

CKTFilePane::~CKTFilePane() { FreeHistory(); }

// ---------------------------------------------------------------- the file types

void CKTFilePane::ParseFilter(LPCSTR filter)
{
    m_fileTypes.clear();
    std::vector<CString> fields;
    if (filter != nullptr) {
        const CString text = filter;
        // Empty fields are kept, as they mark the end. "A|*.a|B|*.b||" gives A, *.a, B, *.b and
        // one empty field; the loop below makes two pairs and stops at i = 4, where no partner is
        // left.
        for (int start = 0; start < text.GetLength();) {
            int end = text.Find('|', start);
            if (end < 0) end = text.GetLength();
            fields.push_back(text.Mid(start, end - start));
            start = end + 1;
        }
    }
    // pairs of description and pattern; an empty description ends the list
    // (the "||" at the end), and a description without its pattern is dropped
    for (size_t i = 0; i + 1 < fields.size() && !fields[i].IsEmpty(); i += 2)
        if (!fields[i + 1].IsEmpty()) m_fileTypes.emplace_back(fields[i], fields[i + 1]);
    // Runs for a null filter too, which leaves no types and sets lpstrFilter to null.
    BuildFilterText();
}

void CKTFilePane::ReadCallerFilter(LPCSTR filter)
{
    // the double-NUL form a caller may put into m_ofn
    m_fileTypes.clear();
    // An empty string in the description's place ends the list. From Text, NUL, *.txt, NUL, NUL
    // the first round makes one pair and leaves the pointer on the last NUL.
    for (LPCSTR at = filter; at != nullptr && *at != '\0';) {
        const CString description = at;
        at += std::strlen(at) + 1;
        if (*at == '\0') break;  // a description without its pattern
        const CString pattern = at;
        at += std::strlen(at) + 1;
        m_fileTypes.emplace_back(description, pattern);
    }
    BuildFilterText();
}

void CKTFilePane::BuildFilterText()
{
    // Each pair is written as two terminated strings, with one more NUL at the end: Text with
    // *.txt takes 5 + 6 + 1 = 12 bytes. m_ofn gets the address last, since growing the vector may
    // move it.
    m_filterText.clear();
    for (const auto& [description, pattern] : m_fileTypes) {
        for (const CString* part : {&description, &pattern}) {
            m_filterText.insert(m_filterText.end(), part->GetString(), part->GetString() + part->GetLength());
            m_filterText.push_back('\0');
        }
    }
    m_filterText.push_back('\0');
    m_ofn.lpstrFilter = m_fileTypes.empty() ? nullptr : m_filterText.data();
}

void CKTFilePane::AdoptCallerRecord()
{
    // Addresses are compared, not text: a pointer that does not lead to the pane's own storage was
    // put there by the caller. The text is copied and the pointer turned to the copy, so a second
    // call finds nothing to do.
    if (m_ofn.lpstrFilter != nullptr && m_ofn.lpstrFilter != m_filterText.data()) ReadCallerFilter(m_ofn.lpstrFilter);
    if (m_ofn.lpstrDefExt != nullptr && m_ofn.lpstrDefExt != m_strDefaultExtension.GetString()) {
        m_strDefaultExtension = m_ofn.lpstrDefExt;
        m_ofn.lpstrDefExt = m_strDefaultExtension;
    }
}

CString CKTFilePane::GetFileTypePattern(int type) const
{
    // An index out of range, such as the -1 set by ArrangeTypeBox, reads as empty just like "*.*".
    // The stored pair keeps its text, so lpstrFilter still carries "*.*".
    if (type < 0 || type >= GetFileTypeCount()) return {};
    const CString& pattern = m_fileTypes[size_t(type)].second;
    return pattern == "*.*" ? CString() : pattern;
}

void CKTFilePane::FillFileTypes()
{
    m_nFileType = 0;
    // nFilterIndex counts from 1, and 0 means not given: of three types, 3 selects index 2, while
    // 0 and 4 keep the first.
    if (m_ofn.nFilterIndex != 0 && int(m_ofn.nFilterIndex) <= GetFileTypeCount()) m_nFileType = int(m_ofn.nFilterIndex) - 1;
    for (const auto& type : m_fileTypes) m_wndFileTypes.AddString(type.first);
    const CString pattern = GetFileTypePattern(m_nFileType);
    // No refresh here, as ShowStartFolder fills the list later with these patterns in place.
    if (!pattern.IsEmpty()) m_wndList.SetFilePatterns(pattern, FALSE);
    m_bInitialized = TRUE;
}

// ---------------------------------------------------------------- creation

CWnd* CKTFilePane::Create(CWnd* parent, UINT id, DWORD, const CRect& rect, LPVOID)
{
    // The dialog template supplies the window style, so the style argument goes unused.
    if (!CKTDialog::Create(kTemplateId, parent)) return nullptr;
    SetDlgCtrlID(int(id));
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    // Lets Tab and the other dialog keys reach the controls inside this child window.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    return this;
}

void CKTFilePane::DoDataExchange(CDataExchange* dx)
{
    CKTDialog::DoDataExchange(dx);
    DDX_Control(dx, int(kToolbarAreaId), m_wndToolbarArea);
    DDX_Control(dx, int(kViewAreaId), m_wndViewArea);
    DDX_Control(dx, int(kFileTypeId), m_wndFileTypes);
    DDX_Control(dx, int(kFileNameId), m_wndFileName);
    // Carries the selection as an index; -1 leaves the type box with nothing selected.
    DDX_CBIndex(dx, int(kFileTypeId), m_nFileType);
}

void CKTFilePane::ResolveExplorerOptions()
{
    // Comes first: the flag turns both options into 1, and a value other than 2 no longer follows
    // Explorer's settings.
    if ((m_ofn.Flags & OFN_FORCESHOWHIDDEN) != 0) m_params.m_nShowHiddenFiles = m_params.m_nShowHiddenFolders = 1;
    m_params.m_nShowHiddenFiles = ResolvedOption(m_params.m_nShowHiddenFiles, ReadExplorerOption(kHidden));
    // Hidden folders follow either of two Explorer options: with kShowAllFolders at 0 and kHidden
    // at 1 the result is 1.
    if (m_params.m_nShowHiddenFolders == 2)
        m_params.m_nShowHiddenFolders =
            ReadExplorerOption(kShowAllFolders) != 0 || ReadExplorerOption(kHidden) != 0 ? 1 : 0;
    // Explorer's option is icons only, the opposite of thumbnails, hence the negation: 1 there
    // turns thumbnails off.
    m_params.m_nShowThumbnails = ResolvedOption(m_params.m_nShowThumbnails, !ReadExplorerOption(kIconsOnly));
    m_params.m_nExpandToCurrentFolder =
        ResolvedOption(m_params.m_nExpandToCurrentFolder, ReadExplorerOption(kExpandToCurrent));
}

BOOL CKTFilePane::CreateToolBar()
{
    CRect area;
    m_wndToolbarArea.GetWindowRect(area);
    // The placeholder's rectangle comes in screen coordinates, while the toolbar is placed in the
    // pane's.
    ScreenToClient(area);
    if (!m_wndToolBar.CreateWithStyles(this, kToolBarControlStyle, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                       CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR))
        return FALSE;
    CKTLocalResource toolkitResources;
    CKTToolBarParams params;
    params.normalId = KTFileDialogIds::kToolbarImages;
    if (!m_wndToolBar.LoadFromResourceWithParams(KTFileDialogIds::kToolbar, params, TRUE)) return FALSE;
    m_wndToolBar.SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CKTFilePane::ReplaceViewButton()
{
    if (CKTToolBar::IsCustomizeMode()) return;
    CKTLocalResource toolkitResources;
    HMENU menu = ::LoadMenuA(KTGetResourceModule(), MAKEINTRESOURCEA(KTFileDialogIds::kViewStyleMenu));
    HMENU styles = menu != nullptr ? ::GetSubMenu(menu, 0) : nullptr;
    // When the menu cannot be loaded, the button that came with the toolbar resource stays.
    if (styles != nullptr) {
        CKTFileDialogViewStyleMenuButton button(KTFileDialogIds::kChangeView, styles);
        m_wndToolBar.ReplaceButton(KTFileDialogIds::kChangeView, button);
    }
    // Destroying the menu also destroys its submenu, so this waits until the button made from that
    // submenu has been handed over.
    if (menu != nullptr) ::DestroyMenu(menu);
}

void CKTFilePane::CreateBreadcrumb()
{
    // With the pane as owner, command states are asked of its OnCmdMsg; the view-style button's
    // menu uses this owner too.
    m_wndToolBar.SetOwner(this);
    m_wndBreadcrumb.Create(CRect(0, 0, 0, 0), &m_wndToolBar, kBreadcrumbId, kBreadcrumbStyle);
    m_wndBreadcrumb.SetWindowText("Shell Breadcrumb");
    m_wndToolBar.SetAddressControl(kBreadcrumbId, &m_wndBreadcrumb, TRUE, 100);
    m_wndToolBar.SetCommandIds(KTFileDialogIds::kBack, KTFileDialogIds::kForward, 0, 0, 10, KTFileDialogIds::kUp, TRUE, 0,
                               KTFileDialogIds::kRefresh, 0);
    m_wndToolBar.CalcFixedLayout(FALSE, TRUE);  // the navigation buttons go in with the measuring
    m_wndToolBar.RecalcLayout();
    // Looked up only now, because the navigation buttons inserted above can shift the index.
    m_nViewButton = m_wndToolBar.CommandToIndex(KTFileDialogIds::kChangeView);
    if (CKTToolbarButton* button = m_wndToolBar.GetButton(m_nViewButton)) button->OnAttachToParent(&m_wndToolBar);
}

int CKTFilePane::SavedSplitterOffset() const
{
    CKTWorkspace* workspace = CurrentWorkspace();
    // The -1 stands for no workspace; SizeSplitterColumns takes a value below 1 as nothing saved.
    return workspace != nullptr ? workspace->m_fileDialogSplitterOffset : -1;
}

BOOL CKTFilePane::CreateSplitterPanes()
{
    CRect area;
    m_wndViewArea.GetWindowRect(area);
    ScreenToClient(area);
    // Tree and list are children of the splitter and take their ids from its cells, so it has to
    // exist first.
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE | WS_TABSTOP, AFX_IDW_PANE_FIRST)) return FALSE;
    m_wndSplitter.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_wndSplitter.SetBarThickness(0);
    m_wndSplitter.SetParentForwarding(TRUE);
    CFont* font = GetFont();
    const CRect start(0, 0, 10, 10);
    if (!m_wndTree.Create(kTreeStyle, start, &m_wndSplitter, UINT(m_wndSplitter.IdFromRowCol(0, 0)))) return FALSE;
    m_wndTree.SetWindowText("Shell Folder Tree");
    m_wndTree.SetFont(font);
    m_wndTree.SetExtendedStyle(TVS_EX_DOUBLEBUFFER, TVS_EX_DOUBLEBUFFER);
    CKTVisualManager* look = CKTVisualManager::Current();
    const COLORREF treeBack = look != nullptr ? look->GetTreeItemBackgroundColor(&m_wndTree) : COLORREF(-1);
    // Neither -1 nor 0xFF000000 is a plain RGB value, as the high byte is set, so both lead to the
    // light theme without a brightness test.
    const bool dark = treeBack != COLORREF(-1) && treeBack != 0xFF000000 && CKTDrawManager::IsDarkColor(treeBack);
    // The indent goes with the theme: where the theme cannot be set, the tree keeps the indent it
    // has.
    if (SUCCEEDED(::SetWindowTheme(m_wndTree.GetSafeHwnd(), dark ? u"DarkMode_Explorer" : u"Explorer", nullptr)))
        m_wndTree.SetIndent(UINT(KTGetGlobalUtils().ScaleIntForWindow(kTreeIndent, GetSafeHwnd())));
    // Sorting and thumbnails are set before Create, because the list shows a folder from its
    // creation on.
    m_wndList.m_bSortAfterFill = TRUE;
    m_wndList.SetDisplayOption(m_params.m_nShowThumbnails != 0);
    // Without OFN_ALLOWMULTISELECT the control itself holds the selection to one item.
    const DWORD listStyle = kListStyle | ((m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0 ? 0 : LVS_SINGLESEL);
    if (!m_wndList.Create(listStyle, start, &m_wndSplitter, UINT(m_wndSplitter.IdFromRowCol(0, 1)))) return FALSE;
    m_wndList.SetWindowText("Shell Folder View");
    m_wndList.SetFont(font);
    m_wndList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    m_wndList.SetEnabledLookOption(TRUE);
    m_wndList.SetOwner(this);
    m_wndSplitter.SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CKTFilePane::SizeSplitterColumns()
{
    CRect area;
    m_wndViewArea.GetWindowRect(area);
    int tree = SavedSplitterOffset();
    // In an area 600 wide with nothing saved, the tree gets 200 and, at 96 DPI, the list gets 600
    // - 200 - 10 = 390. A saved offset that leaves no room gives the list the tree's width rather
    // than a negative one.
    if (tree < 1) tree = area.Width() / 3;
    int list = area.Width() - tree - KTGetGlobalUtils().ScaleIntForWindow(kListGap, GetSafeHwnd());
    if (list < 1) list = tree;
    m_wndSplitter.SetColumnInfo(0, tree, 0);
    m_wndSplitter.SetColumnInfo(1, list, 0);
    m_wndSplitter.RecalcLayout();
}

// ---------------------------------------------------------------- the start

CString CKTFilePane::FindStartFolder()
{
    // The first source that yields a folder wins: lpstrFile, lpstrInitialDir, the workspace's
    // recent folder, the working directory. The name part of lpstrFile goes into the name box on
    // the way, whichever folder is used.
    CString folder;
    CString text = m_ofn.lpstrFile != nullptr ? m_ofn.lpstrFile : "";
    if (!text.IsEmpty()) {
        // Without a closing separator the last folder would be split off as a name. /data/reports
        // gets one added if it is a directory; otherwise the text is cut to /data/.
        if (IsPickingFolders() && !KTEndsWithSeparator(text)) {
            const DWORD attributes = ::GetFileAttributesA(text);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                text += '/';
            else
                text = text.Left(KTLastSeparator(text) + 1);
        }
        folder = KTFolderPart(text);
        m_strNameText = KTNamePart(text);
        if (!m_strNameText.IsEmpty()) {
            m_wndFileName.SetWindowText(m_strNameText);
            // Selects the whole name. It is posted, so it takes effect when messages are next
            // handled and not in the middle of the set-up.
            m_wndFileName.PostMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        }
    }
    if (folder.IsEmpty() && m_ofn.lpstrInitialDir != nullptr) folder = m_ofn.lpstrInitialDir;
    if (CKTWorkspace* workspace = CurrentWorkspace(); folder.IsEmpty() && workspace != nullptr)
        folder = workspace->m_fileDialogRecentFolder;
    if (folder.IsEmpty()) {
        // asked first for the size, so that a working directory of any length is taken whole
        std::vector<char> current(size_t(::GetCurrentDirectoryA(0, nullptr)) + 1, '\0');
        const DWORD length = ::GetCurrentDirectoryA(DWORD(current.size()), current.data());
        // A length not below the buffer's size means the working directory grew between the two
        // calls; the folder then stays empty and ShowStartFolder ends at the desktop.
        if (length != 0 && length < current.size()) folder = current.data();
    }
    return folder;
}

// A folder in the user's profile is reached from the desktop's user folder, as
// the address bar shows it when the user browses there; false when it is not one.
BOOL CKTFilePane::ShowStartFolderBelowDesktop(const CString& folder)
{
    CString relative;
    if (globalData.bIsWindows11 || g_pShellItemHelper == nullptr ||
        !MapToDesktopRelativePath(folder, relative))
        return FALSE;
    // the desktop is only the way there: it is not recorded as a place visited
    m_bRecordHistory = FALSE;
    const BOOL atRoot = m_wndBreadcrumb.SelectDesktop();
    // Switched on again before the first return below, so that the folder finally reached can be
    // recorded.
    m_bRecordHistory = TRUE;
    if (!atRoot) return FALSE;
    // An empty relative path means the desktop itself is the start folder. It was selected with
    // recording off, so the pane takes it over again here.
    if (relative.IsEmpty()) {
        OnCurrentFolderChanged();
        return !m_strCurrentFolder.IsEmpty();
    }
    // Selecting is not enough: the folder now on view must be the one asked for, otherwise
    // ShowStartFolder tries its next way.
    return m_wndBreadcrumb.SelectRelativePath(WithDesktopItemName(relative, folder), '\\') &&
           !m_strCurrentFolder.IsEmpty() && ComparePaths(m_strCurrentFolder, folder);
}

// A path relative to the desktop starts with the name of the desktop's item
// that holds the folder; the address bar knows that item by its display name,
// which for the user's folder need not be the folder's own name.
CString CKTFilePane::WithDesktopItemName(const CString& relative, const CString& folder) const
{
    const int end = relative.Find('\\', 1);
    const CString first = relative.Mid(1, end < 0 ? relative.GetLength() - 1 : end - 1);
    const HBREADCRUMBITEM root = m_wndBreadcrumb.GetRootItem();
    if (root == nullptr || m_wndBreadcrumb.FindSubItem(root, first) != nullptr) return relative;
    for (int i = 0; i < m_wndBreadcrumb.GetSubItemCount(root); ++i) {
        const HBREADCRUMBITEM item = m_wndBreadcrumb.GetSubItem(root, i);
        const CString holder = KTWithSeparator(m_wndBreadcrumb.BuildItemPath(item, '/'));
        // Both sides end in a separator, so /home/user1 is not taken as the holder of
        // /home/user10. A holder of one character is skipped, since a bare separator would match
        // every absolute path.
        if (holder.GetLength() > 1 && KTWithSeparator(folder).Left(holder.GetLength()).CompareNoCase(holder) == 0)
            return CString("\\") + m_wndBreadcrumb.GetItemText(item) + (end < 0 ? CString() : relative.Mid(end));
    }
    return relative;
}

void CKTFilePane::ShowStartFolder(const CString& folder)
{
    // Each way counts only if it also filled m_strCurrentFolder. The address bar is tried first,
    // then the list directly, and the desktop is the last resort.
    if (!folder.IsEmpty() && ShowStartFolderBelowDesktop(folder)) return;
    if (!folder.IsEmpty() && m_wndBreadcrumb.SelectPath(folder, '/') && !m_strCurrentFolder.IsEmpty()) return;
    if (!folder.IsEmpty() && SUCCEEDED(m_wndList.DisplayFolder(static_cast<LPCSTR>(folder))) &&
        !m_strCurrentFolder.IsEmpty())
        return;
    m_wndBreadcrumb.SelectDesktop();
    // The folder view showed the desktop from its creation on, so selecting it
    // again may change nothing: the pane takes the folder on view itself, so
    // that a name typed next lands there and not in no folder at all.
    if (m_strCurrentFolder.IsEmpty()) OnCurrentFolderChanged();
}

void CKTFilePane::AddRecentFiles()
{
    if (!m_params.m_bRecentFiles) return;
    CKTWorkspace* workspace = CurrentWorkspace();
    // Without a workspace the name box starts with no recent paths.
    if (workspace == nullptr) return;
    for (int i = 0; i < workspace->GetRecentFileCount(); ++i) {
        CString path = workspace->GetRecentFilePath(i);
        path.Trim();
        if (!path.IsEmpty()) m_wndFileName.AddString(path);
    }
    CKTComboBox::AdjustDroppedWidth(&m_wndFileName);
}

void CKTFilePane::ArrangeTypeBox()
{
    if (m_wndFileTypes.GetCount() > 0) {
        CKTComboBox::AdjustDroppedWidth(&m_wndFileTypes);
        return;
    }
    m_wndFileTypes.EnableWindow(FALSE);
    m_wndFileTypes.ShowWindow(SW_HIDE);
    // With -1, GetFileTypePattern answers empty and the later UpdateData(FALSE) selects nothing in
    // the hidden box.
    m_nFileType = -1;
    CRect types, name;
    m_wndFileTypes.GetWindowRect(types);
    m_wndFileName.GetWindowRect(name);
    ScreenToClient(types);
    ScreenToClient(name);
    // The name box grows over the hidden box's place: with its left at 80 and the type box's right
    // edge at 500 it becomes 420 wide.
    m_wndFileName.SetWindowPos(nullptr, name.left, name.top, types.right - name.left, name.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTFilePane::SizeToolBar()
{
    CRect area;
    m_wndToolbarArea.GetWindowRect(area);
    ScreenToClient(area);
    // CreateToolBar placed the bar before it had its address bar and final buttons, so it is
    // placed and measured again here.
    m_wndToolBar.SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndToolBar.CalcFixedLayout(FALSE, TRUE);
    m_wndToolBar.RecalcLayout();
}

void CKTFilePane::AddLayoutAnchors()
{
    auto* layout = dynamic_cast<CKTStaticLayout*>(m_impl.GetLayout());
    if (layout == nullptr) return;
    using L = CKTStaticLayout;
    // The first setting is how a control moves with the pane, the second how it grows: the type
    // box follows the corner, the name box moves down and widens, the splitter grows both ways.
    layout->AddAnchor(m_wndFileTypes.GetSafeHwnd(), L::kBoth, L::kNone);
    layout->AddAnchor(m_wndFileName.GetSafeHwnd(), L::kVertical, L::kHorizontal);
    if (CWnd* label = GetDlgItem(int(kFileNameLabelId))) layout->AddAnchor(label->GetSafeHwnd(), L::kVertical, L::kNone);
    layout->AddAnchor(m_wndToolBar.GetSafeHwnd(), L::kNone, L::kHorizontal);
    layout->AddAnchor(m_wndSplitter.GetSafeHwnd(), L::kNone, L::kBoth);
}

BOOL CKTFilePane::OnInitDialog()
{
    // Goes first: the base call binds the member controls through DoDataExchange, and the steps
    // below already use them.
    CKTDialog::OnInitDialog();
    WaitCursorScope wait(*this);
    m_ofn.Flags |= OFN_EXPLORER;
    ResolveExplorerOptions();
    // Folders-only mode and the hidden-item flags are set before the tree and list windows exist,
    // so that their first filling obeys them.
    if (IsPickingFolders()) m_wndList.SetFoldersOnly();
    if (m_params.m_nShowHiddenFiles) m_wndList.SetEnumFlags(m_wndList.GetEnumFlags() | SHCONTF_INCLUDEHIDDEN);
    if (m_params.m_nShowHiddenFolders) m_wndTree.SetEnumFlags(m_wndTree.GetEnumFlags() | SHCONTF_INCLUDEHIDDEN, FALSE);
    if (m_params.m_nShowHiddenFiles || m_params.m_nShowHiddenFolders)
        m_wndBreadcrumb.SetShellOption(m_wndBreadcrumb.GetShellOption() | SHCONTF_INCLUDEHIDDEN);
    // An early return leaves m_bSetUp at FALSE, which IsSetUp reports; to Windows the returned
    // value only decides the default focus.
    if (!CreateToolBar()) return FALSE;
    ReplaceViewButton();
    CreateBreadcrumb();
    if (!CreateSplitterPanes()) return FALSE;
    SizeSplitterColumns();
    // A tree that does not open down to the current folder gets its root and the computer item
    // expanded once instead.
    if (!m_params.m_nExpandToCurrentFolder) {
        if (HTREEITEM root = m_wndTree.GetRootItemHandle()) m_wndTree.Expand(root, TVE_EXPAND);
        if (HTREEITEM computer = m_wndTree.FindComputerItem()) m_wndTree.Expand(computer, TVE_EXPAND);
    }
    // These links and the type patterns must be in place before ShowStartFolder, so that the first
    // folder shown reaches the tree and the address bar and is listed filtered.
    m_wndTree.SetRelatedList(&m_wndList, FALSE, m_params.m_nExpandToCurrentFolder != 0);
    m_wndBreadcrumb.SetRelatedList(&m_wndList);
    FillFileTypes();
    const CString folder = FindStartFolder();
    ShowViewImage();
    ShowStartFolder(folder);
    AddRecentFiles();
    ArrangeTypeBox();
    SizeToolBar();
    AddLayoutAnchors();
    // Puts m_nFileType into the type box, so it has to follow FillFileTypes and ArrangeTypeBox,
    // which settle the entries and the index.
    UpdateData(FALSE);
    // Shell change notices are asked for only after the start folder is on view.
    m_wndBreadcrumb.RegisterShellNotify();
    m_wndTree.RegisterShellNotify();
    m_wndList.RegisterShellNotify();
    if (IsPickingFolders()) SetDlgItemText(int(kFileNameLabelId), KTLoadToolkitString(KTFileDialogIds::kFolderLabel));
    m_bSetUp = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------- the owner

BOOL CKTFilePane::AcceptThroughDialog()
{
    if (m_pDialog == nullptr || m_pDialog->GetSafeHwnd() == nullptr) return FALSE;
    m_pDialog->OnOK();
    // TRUE says only that the dialog's OnOK was called, not that a choice was made.
    return TRUE;
}

void CKTFilePane::ClearNameBox()
{
    if (m_wndFileName.GetSafeHwnd() != nullptr) m_wndFileName.SetWindowText("");
}

CString CKTFilePane::GetNameBoxText() const
{
    CString text;
    // While the box has no window the answer is an empty text.
    if (m_wndFileName.GetSafeHwnd() != nullptr) m_wndFileName.GetWindowText(text);
    return text;
}

void CKTFilePane::TellItemSelected(int item, const CString& path, BOOL folder)
{
    // Without an owning dialog the selection goes unreported.
    if (m_pDialog != nullptr) m_pDialog->OnItemSelected(&m_wndList, item, path, folder);
}
