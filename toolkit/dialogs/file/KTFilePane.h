// The explorer part of the toolkit's file dialog: a child dialog that holds
// the navigation strip with its address bar, the folder tree and the folder
// view in a splitter, the name box and the file type box, and all of the
// dialog's logic: where it starts, what a typed name means when the user
// presses Open/Save (ResolveChoice), the history, the navigation, view,
// refresh and new-folder commands and their keys. It stands in for a
// placeholder control of the CKTFileDialogEx that owns it and calls that
// dialog's hooks.
//
// Paths are the platform's: '/' separates (a '\' typed by the user is taken
// as one too) and no buffer of the pane limits their length; the caller's
// buffers (lpstrFile, lpstrFileTitle) are never filled with a cut result.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/commdlg/FileDialog.h"
#include "platform/afxwin/CStatic.h"
#include "platform/mfc/Array.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/file/KTFileDialogExParams.h"
#include "toolkit/dialogs/file/KTFileDialogExplorerToolBar.h"
#include "toolkit/dialogs/file/KTFileDialogShellBreadcrumb.h"
#include "toolkit/dialogs/file/KTFileDialogShellList.h"
#include "toolkit/dialogs/file/KTFileDialogShellTree.h"
#include "toolkit/dialogs/file/KTFileDialogSplitterWnd.h"
#include "toolkit/frames/workspace/KTWnd.h"

class CKTFileDialogEx;

class CKTFilePane : public CKTDialog, public CKTControlCreator {
    DECLARE_DYNAMIC(CKTFilePane)

public:
    static constexpr UINT kTemplateId = 17381;
    static constexpr UINT kToolbarAreaId = 16970, kViewAreaId = 17383, kFileTypeId = 17384, kFileNameId = 17069,
                          kFileNameLabelId = 17273, kBreadcrumbId = 17392;
    static constexpr int kMaxHistory = 19;          // entries kept
    static constexpr int kMaxListedSelection = 50;  // more selected files empty the name box
    static constexpr int kNewFolderCandidates = 100;
    static constexpr int kPaneBufferSize = 32768;   // the pane's own name and title buffers
    static constexpr int kMaxNameLength = 255;      // the longest name the file system takes, in bytes

    CKTFilePane(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                CKTFileDialogEx* dialog, const CKTFileDialogExParams* params);
    ~CKTFilePane() override;

    // Creates the pane in place of the placeholder (the creator's step).
    CWnd* Create(CWnd* parent, UINT id, DWORD style, const CRect& rect, LPVOID param) override;
    using CKTDialog::Create;

    // ---- the choice ----
    // TRUE: a choice was made and the results are filled; FALSE: the dialog
    // stays open (after a navigation, a filter, or a message).
    BOOL ResolveChoice();
    // The owning file dialog's OK; FALSE when the pane has no such owner.
    BOOL AcceptThroughDialog();

    // ---- what the parts and the owner ask ----
    BOOL IsPickingFolders() const { return m_params.m_bPickFolders != 0; }
    BOOL IsOpenDialog() const { return m_bOpenFileDialog; }
    BOOL IsSetUp() const { return m_bSetUp; }
    void ClearNameBox();
    // The tooltip of a navigation command (Refresh, Up, Back, Forward); empty when none.
    CString GetNavigationTooltip(UINT command) const;
    // The text the name box shows.
    CString GetNameBoxText() const;
    const CString& GetSelectedPath() const { return m_strPath; }
    const CString& GetCurrentFolder() const { return m_strCurrentFolder; }
    const CString& GetFileTitle() const { return m_strFileTitle; }
    int GetFileTypeIndex() const { return m_nFileType; }
    int GetFileTypeCount() const { return static_cast<int>(m_fileTypes.size()); }
    // The type's pattern list; "*.*" reads as empty.
    CString GetFileTypePattern(int type) const;
    int GetHistoryCount() const { return static_cast<int>(m_historyPaths.size()); }
    int GetHistoryIndex() const { return m_nHistoryIndex; }
    CString GetHistoryPath(int index) const;
    int GetSelectedFolderIcon() const { return m_nSelectedFolderIcon; }

    CKTFileDialogExplorerToolBar& ToolBar() { return m_wndToolBar; }
    CKTFileDialogShellBreadcrumb& Breadcrumb() { return m_wndBreadcrumb; }
    CKTFileDialogSplitterWnd& Splitter() { return m_wndSplitter; }
    CKTFileDialogShellList& FolderView() { return m_wndList; }
    CKTFileDialogShellTree& FolderTree() { return m_wndTree; }
    CKTComboBox& NameBox() { return m_wndFileName; }
    CKTComboBox& TypeBox() { return m_wndFileTypes; }

    // ---- commands (also reached through the toolbar and the keys) ----
    void GoUp();
    void GoBack();
    void GoForward();
    void Refresh();
    // The new folder's name; empty when every candidate is taken.
    CString NewFolderName() const;
    BOOL MakeNewFolder();
    void SetViewStyle(DWORD view);
    void CycleViewStyle();

    // The states of the navigation and view commands.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    OPENFILENAMEA m_ofn;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter reaching the pane is the dialog's OK; the pane itself never closes.
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    friend class CKTFileDialogEx;

private:
    // A wait cursor while a command or the choice is worked out.
    class WaitCursorScope {
    public:
        explicit WaitCursorScope(CCmdTarget& target) : m_target(target) { m_target.BeginWaitCursor(); }
        ~WaitCursorScope() { m_target.EndWaitCursor(); }
        WaitCursorScope(const WaitCursorScope&) = delete;
        WaitCursorScope& operator=(const WaitCursorScope&) = delete;

    private:
        CCmdTarget& m_target;
    };

    // ---- set-up (KTFilePane.cpp) ----
    // The caller's "description|pattern|..." text; a description without its
    // pattern is dropped.
    void ParseFilter(LPCSTR filter);
    // The double-NUL form a caller put into m_ofn, read the same way.
    void ReadCallerFilter(LPCSTR filter);
    void BuildFilterText();
    // Takes what the caller changed in m_ofn after construction.
    void AdoptCallerRecord();
    void ResolveExplorerOptions();
    BOOL CreateToolBar();
    void ReplaceViewButton();
    void CreateBreadcrumb();
    BOOL CreateSplitterPanes();
    void SizeSplitterColumns();
    void FillFileTypes();
    CString FindStartFolder();
    BOOL ShowStartFolderBelowDesktop(const CString& folder);
    CString WithDesktopItemName(const CString& relative, const CString& folder) const;
    void ShowStartFolder(const CString& folder);
    void AddRecentFiles();
    void ArrangeTypeBox();
    void SizeToolBar();
    void AddLayoutAnchors();
    int SavedSplitterOffset() const;

    // ---- the choice (KTFilePaneChoice.cpp) ----
    // TRUE or FALSE as ResolveChoice answers; -1 when the typed name is not the folder item's.
    int PickFolderChoice(const CString& nameText, int selectedFolder);
    BOOL ApplyWildcardText(const CString& text);
    CString TypedTextToPath(const CString& text) const;
    BOOL NavigateInto(const CString& path);
    BOOL AddDefaultExtension(CString& path, BOOL& exists, BOOL& readOnly) const;
    // A file not there yet: FALSE, after telling why, when its name is longer
    // than the file system takes or its folder does not exist.
    BOOL CanBeMade(const CString& path);
    BOOL AcceptPath(const CString& path);
    BOOL FillMultiSelection(const std::vector<int>& items);
    void SplitChosenPath();
    BOOL ReportTooLong(const CString& path);
    int ShowMessage(UINT id, const CString& text, UINT type) const;
    std::vector<int> SelectedItems() const;

    // ---- while open (KTFilePaneNavigation.cpp) ----
    void OnItemChanged(const NMLISTVIEW& change);
    void ShowMultiSelection();
    void OnCurrentFolderChanged();
    void RecordHistory();
    void SelectHistoryEntry(int index);
    void OnFileTypeChanged();
    void OnNameEdited();
    void UpdateCommandStates();
    void ShowViewImage();
    BOOL OnKey(const MSG& msg);
    BOOL DeleteSelectedFile(BOOL permanent);
    BOOL IsLabelEditOpen() const;
    BOOL IsAddressEditOpen() const;
    void TellItemSelected(int item, const CString& path, BOOL folder);
    void OnPaneDestroy();
    void FreeHistory();

    CStatic m_wndToolbarArea;
    CStatic m_wndViewArea;
    CKTComboBox m_wndFileTypes;
    CKTComboBox m_wndFileName;
    int m_nFileType = 0;
    CKTFileDialogExplorerToolBar m_wndToolBar;
    CKTFileDialogShellBreadcrumb m_wndBreadcrumb;
    CKTFileDialogSplitterWnd m_wndSplitter;
    CKTFileDialogShellList m_wndList;
    CKTFileDialogShellTree m_wndTree;
    std::vector<CString> m_historyPaths;
    std::vector<LPITEMIDLIST> m_historyLists;  // owned, one per path
    int m_nHistoryIndex = -1;
    BOOL m_bRecordHistory = TRUE;
    BOOL m_bOpenFileDialog = TRUE;
    std::vector<std::pair<CString, CString>> m_fileTypes;  // description, pattern ("*.*" stored empty)
    std::vector<char> m_filterText;   // the types in the double-NUL form of lpstrFilter
    std::vector<char> m_fileBuffer;   // lpstrFile unless the caller gives one
    std::vector<char> m_titleBuffer;  // lpstrFileTitle unless the caller gives one
    CString m_strDefaultExtension;
    CString m_strPath;       // the full path of the choice
    CString m_strFileTitle;  // its name without extension
    CString m_strFileName;   // its name with extension
    CString m_strExtension;  // its extension with the dot
    CString m_strNameText;   // the name of the file last selected in the folder view
    CString m_strCurrentFolder;
    BOOL m_bInitialized = FALSE;
    BOOL m_bSetUp = FALSE;  // every control was made
    int m_nViewButton = -1;
    int m_nSelectedFolder = -1;
    int m_nSelectedFolderIcon = -1;
    CKTFileDialogExParams m_params;
    CKTFileDialogEx* m_pDialog = nullptr;  // not owned
};
