// The workspace: the toolkit's user-interface state of one application.
// It loads and saves everything the toolkit persists for a frame under one
// registry section ("SOFTWARE\<key>\<profile>\<section>\"), in a fixed
// order, and records the toolkit version that wrote it; it also chooses the
// section, reads and writes single values there, creates the process-wide
// keyboard, context-menu and tooltip managers and the shell item services, restores the main window's
// placement, and keeps the pinned files and folders and the file dialog's
// settings. It calls the toolbars, the frame implementation, the docking
// framework and the managers of each step directly. One workspace exists
// per process (CurrentWorkspace).
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/CString.h"

class CFrameWnd;
class CKTFrameImpl;
class CKTKeyboardManager;
class CKTContextMenuManager;
class CKTTooltipManager;
struct CRuntimeClass;
class CKTRegistry;
class CWnd;

class CKTWorkspace {
public:
    // The version this toolkit writes.
    static constexpr int kMajorVersion = 33;
    static constexpr int kMinorVersion = 40;

    explicit CKTWorkspace(BOOL resourceSmartUpdate = FALSE);
    virtual ~CKTWorkspace();
    CKTWorkspace(const CKTWorkspace&) = delete;
    CKTWorkspace& operator=(const CKTWorkspace&) = delete;

    virtual void OnClosingMainFrame() {}
    // Whole state. A given section name becomes the section for every later
    // access. Without a frame implementation only the frame-independent
    // steps run.
    virtual BOOL LoadState(LPCSTR section = nullptr, CKTFrameImpl* impl = nullptr);
    // Deletes the section key with everything below it.
    virtual BOOL CleanState(LPCSTR section = nullptr);
    // FALSE at once (section unchanged) while saving is disabled.
    virtual BOOL SaveState(LPCSTR section = nullptr, CKTFrameImpl* impl = nullptr);

    virtual BOOL OnViewDoubleClick(CWnd* view, int viewId);
    virtual BOOL ShowPopupMenu(UINT menuId, const CPoint& point, CWnd* parent);
    virtual BOOL OnEditContextMenu(CWnd* edit, const CPoint& point);
    // The section path, with the sub-section and a backslash appended.
    virtual CString GetSectionPath(LPCSTR subSection = nullptr);
    virtual BOOL OnContextHelp(CWnd* window, const DWORD* helpData);
    virtual BOOL OnPopupMenuShowing(CWnd* popupMenu);
    virtual BOOL SaveStateDefault(CKTFrameImpl* impl);

    virtual void OnBeforeLoadState() {}
    virtual void OnAfterLoadState() {}
    virtual void OnBeforeSaveState() {}
    virtual void OnAfterSaveState() {}

    virtual BOOL ReadWindowPlacement(CRect& rect, int& flags, int& showCommand);
    virtual BOOL WriteWindowPlacement(const CRect& rect, int flags, int showCommand);
    // Applies the stored placement to the main frame; FALSE when none was
    // applied (the caller shows the frame normally then).
    virtual BOOL RestoreWindowPlacement(CWnd* frame);

    // The same for a toolkit frame with its frame implementation; for any
    // other frame (or none) only the frame-independent steps run.
    BOOL LoadStateFor(CFrameWnd* frame, LPCSTR section);
    BOOL SaveStateFor(CFrameWnd* frame, LPCSTR section);

    // The packed version of the state being loaded: major << 16, then the
    // minor's digits (two digits: tens << 8 | units << 4; one digit: << 8);
    // -1 when none was read.
    int StoredStateVersion() const;
    BOOL IsLoadingState() const { return m_loading; }
    // Bars keep the resource's original buttons to merge a changed resource.
    BOOL IsResourceSmartUpdate() const { return m_resourceSmartUpdate; }

    // ---- section and single values ----
    LPCSTR SetRegistryBase(LPCSTR section = nullptr);
    LPCSTR GetRegistryBase() const { return m_section; }
    int ReadSectionInt(LPCSTR subSection, LPCSTR name, int defaultValue = 0);
    BOOL WriteSectionInt(LPCSTR subSection, LPCSTR name, int value);
    int ReadInt(LPCSTR name, int defaultValue = 0);
    BOOL WriteInt(LPCSTR name, int value);

    // ---- managers ----
    BOOL InitContextMenuManager();
    BOOL InitKeyboardManager();
    BOOL InitTooltipManager();
    CKTTooltipManager* TheTooltipManager();
    // The shell item services object (g_pShellItemHelper), for the shell
    // controls and the file dialog; no one has it unless the application
    // asks. FALSE when one exists already.
    BOOL InitShellItemHelper();
    // The user-tools option: creates the process-wide user-tools manager
    // (g_pUserToolsManager) with the placeholder command of the tools menu
    // and the command range of the tools; FALSE when one exists already.
    BOOL EnableUserTools(UINT placeholderCommand, UINT firstCommand, UINT lastCommand,
                         CRuntimeClass* toolClass = nullptr, UINT argumentsMenu = 0, UINT folderMenu = 0);

    // ---- pinned files and folders ----
    CStringArray& GetPinnedList(BOOL files) { return files ? m_pinnedFiles : m_pinnedFolders; }
    BOOL IsPinned(BOOL files, LPCSTR path);
    void SetPinned(BOOL files, LPCSTR path, BOOL pin);

    // ---- recent files (the application's recent-file list) ----
    int GetRecentFileCount() const;
    CString GetRecentFilePath(int index) const;
    BOOL GetRecentFileDisplayName(CString& name, int index, LPCSTR currentFolder, int folderLength,
                                  BOOL atLeastName) const;

    // Switches, with their defaults.
    BOOL m_loadUserToolbars = TRUE;
    BOOL m_useWindowRectForPlacement = FALSE;
    BOOL m_frameBarsOnly = FALSE;
    BOOL m_saveEnabled = TRUE;
    BOOL m_mfcDockState = TRUE;
    BOOL m_resourceSmartUpdate = FALSE;
    BOOL m_forceToolbarReset = FALSE;
    BOOL m_placementAfterLoad = TRUE;
    BOOL m_placementBeforeLoad = FALSE;
    BOOL m_taskbarInteraction = TRUE;
    BOOL m_wheelToWindowUnderPointer = FALSE;
    BOOL m_createMenuBarOnLoad = FALSE;
    // Set while full-screen mode loads the layout it saved on entering.
    BOOL m_loadingForFullScreen = FALSE;
    // The file dialog's settings; -1: no splitter offset stored.
    int m_fileDialogSplitterOffset = -1;
    CString m_fileDialogRecentFolder;

protected:
    void TakeSection(LPCSTR section);
    void LoadFrameState(const CString& path, CKTFrameImpl* impl, BOOL& toolbarChanged);
    void SaveFrameState(const CString& path, CKTFrameImpl* impl);
    void LoadVersionAndPinned(const CString& path);
    BOOL ReadStoredVersion(CKTRegistry& registry);
    BOOL KeepsStoredLayout(const CString& path) const;
    // The layout's version cannot be told ("damaged", "missing"): its docking
    // layout is not applied, and stays stored as it is.
    void KeepStoredLayout(const CString& path, LPCSTR why);
    void LoadManagers(const CString& path, CKTFrameImpl* impl);
    void SaveManagers(const CString& path, CKTFrameImpl* impl);
    CString DockStateProfileName() const;

private:
    CString m_section = "RUDWorkspace";
    BOOL m_ownsKeyboardManager = FALSE;
    BOOL m_ownsContextMenuManager = FALSE;
    BOOL m_ownsTooltipManager = FALSE;
    BOOL m_ownsShellItemHelper = FALSE;
    BOOL m_ownsUserToolsManager = FALSE;
    int m_storedMajor = -1;
    int m_storedMinor = -1;
    BOOL m_loading = FALSE;
    // The section whose stored version was damaged or missing beside a
    // stored docking layout: that layout was not applied, and a save leaves
    // its version and docking layout as stored.
    CString m_layoutKeptPath;
    CStringArray m_pinnedFiles;
    CStringArray m_pinnedFolders;
};

// The process-wide managers the workspace may create (shared with their
// own classes).
extern CKTKeyboardManager* g_pKeyboardManager;
extern CKTContextMenuManager* g_pContextMenuManager;
extern CKTTooltipManager* g_pTooltipManager;

// The current workspace, or null.
CKTWorkspace* CurrentWorkspace();
// Marks the current workspace as one the toolkit made itself; such a
// workspace is deleted at exit (DeleteToolkitWorkspace), one the
// application made is left to it.
void MarkWorkspaceMadeByToolkit(BOOL made);
void DeleteToolkitWorkspace();
// StoredStateVersion of the current workspace; -1 without one.
int StoredStateVersion();

// Rebar bands of the frame's rebars below the section path.
void SaveRebarStates(const CString& sectionPath, CWnd* frame);
void LoadRebarStates(const CString& sectionPath, CWnd* frame);
