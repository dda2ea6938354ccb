// The whole-state load and save of the workspace, in their fixed step order.
#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/frames/workspace/KTWorkspaceHooks.h"
#include "toolkit/frames/workspace/KTWorkspaceNames.h"

namespace {

CFrameWnd* FrameOf(CKTFrameImpl* impl)
{
    const KTWorkspaceHooks& hooks = WorkspaceHooks();
    return impl != nullptr && hooks.frameOf != nullptr ? hooks.frameOf(impl) : nullptr;
}

CKTFrameImpl* ImplOf(CFrameWnd* frame)
{
    const KTWorkspaceHooks& hooks = WorkspaceHooks();
    return frame != nullptr && hooks.implOf != nullptr ? hooks.implOf(frame) : nullptr;
}

// Opens the key read-only (or creates it, to write) with a registry object
// of its own and runs the step on it; nothing when the key does not open.
template <class Step>
void WithKey(const CString& path, bool forWriting, Step step)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, forWriting ? FALSE : TRUE);
    if (forWriting ? registry.CreateKey(path) : registry.Open(path)) step(registry);
}

void ReadPinnedLists(CKTRegistry& registry, CStringArray& files, CStringArray& folders)
{
    registry.Read(kPinnedFilesValue, files);
    registry.Read(kPinnedFoldersValue, folders);
}

}  // namespace

void CKTWorkspace::TakeSection(LPCSTR section)
{
    if (section != nullptr) m_section = section;
}

CString CKTWorkspace::DockStateProfileName() const
{
    return m_section + kControlBarsSuffix;
}

int CKTWorkspace::StoredStateVersion() const
{
    if (m_storedMajor == -1 || m_storedMinor == -1) return -1;
    int packed = m_storedMajor << 16;
    if (m_storedMinor >= 10)
        packed += (m_storedMinor / 10) * 256 + (m_storedMinor % 10) * 16;
    else
        packed += m_storedMinor * 256;
    return packed;
}

void CKTWorkspace::LoadVersionAndPinned(const CString& path)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    m_storedMajor = -1;
    m_storedMinor = -1;
    if (registry.Open(path + kVersionKey)) {
        registry.Read(kMajorValue, m_storedMajor);
        registry.Read(kMinorValue, m_storedMinor);
    }
    if (m_storedMajor > 29 || (m_storedMajor == 29 && m_storedMinor > 10)) {
        WithKey(path + kPinnedKey, false,
                [this](CKTRegistry& pinned) { ReadPinnedLists(pinned, m_pinnedFiles, m_pinnedFolders); });
        return;
    }
    // An older state: the open is relative to its version key and fails;
    // without a version key the object is still at the root.
    if (registry.Open(path + kPinnedKey)) ReadPinnedLists(registry, m_pinnedFiles, m_pinnedFolders);
}

BOOL CKTWorkspace::LoadState(LPCSTR section, CKTFrameImpl* impl)
{
    const KTWorkspaceHooks& hooks = WorkspaceHooks();
    TakeSection(section);
    const CString path = GetSectionPath();
    CFrameWnd* frame = FrameOf(impl);
    m_loading = TRUE;

    OnBeforeLoadState();
    if (m_placementBeforeLoad && frame != nullptr) RestoreWindowPlacement(frame);

    LoadVersionAndPinned(path);
    WithKey(path + kFileDialogKey, false, [this](CKTRegistry& registry) {
        registry.Read(kRecentFolderValue, m_fileDialogRecentFolder);
        registry.Read(kSplitterOffsetValue, m_fileDialogSplitterOffset);
    });
    if (hooks.loadToolbarOptions != nullptr) hooks.loadToolbarOptions(path);
    if (hooks.loadCommandManager != nullptr) hooks.loadCommandManager(path);
    if (m_resourceSmartUpdate && hooks.setRecordStandardImages != nullptr) hooks.setRecordStandardImages(FALSE);

    BOOL toolbarChanged = FALSE;
    if (impl != nullptr) LoadFrameState(path, impl, toolbarChanged);
    LoadManagers(path, impl);

    if (m_resourceSmartUpdate && hooks.setRecordStandardImages != nullptr) hooks.setRecordStandardImages(TRUE);
    if (m_forceToolbarReset || (m_resourceSmartUpdate && toolbarChanged)) {
        if (hooks.resetToolbars != nullptr) hooks.resetToolbars();
        if (frame != nullptr) frame->RecalcLayout();
    }

    OnAfterLoadState();
    m_storedMajor = kMajorVersion;
    m_storedMinor = kMinorVersion;
    m_loading = FALSE;

    if (frame != nullptr && frame->IsZoomed())
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

void CKTWorkspace::LoadFrameState(const CString& path, CKTFrameImpl* impl, BOOL& toolbarChanged)
{
    const KTWorkspaceHooks& hooks = WorkspaceHooks();
    CFrameWnd* frame = FrameOf(impl);
    if (m_createMenuBarOnLoad && hooks.createMenuBar != nullptr) hooks.createMenuBar(impl);

    int inputMode = 0;
    WithKey(path, false, [&inputMode](CKTRegistry& registry) { registry.Read(kInputModeValue, inputMode); });
    if (hooks.setInputMode != nullptr) hooks.setInputMode(impl, inputMode);

    LoadRebarStates(path, frame);

    const BOOL wasRestoring = hooks.setRestoringState != nullptr ? hooks.setRestoringState(TRUE) : FALSE;
    if (hooks.loadToolbars != nullptr && hooks.loadToolbars(path, impl, m_frameBarsOnly)) toolbarChanged = TRUE;
    if (m_loadUserToolbars && hooks.loadUserToolbars != nullptr) hooks.loadUserToolbars(impl);
    if (hooks.loadTearOffBars != nullptr) hooks.loadTearOffBars(impl);
    if (hooks.setRestoringState != nullptr) hooks.setRestoringState(wasRestoring);

    if (m_mfcDockState && hooks.loadDockState != nullptr) hooks.loadDockState(impl, DockStateProfileName());
    if (m_storedMajor != -1 && m_storedMinor != -1) {
        if (hooks.loadDockingLayout != nullptr) hooks.loadDockingLayout(impl, path);
        if (hooks.applyDockState != nullptr) hooks.applyDockState(impl);
    }
    if (m_placementAfterLoad && frame != nullptr) RestoreWindowPlacement(frame);
}

void CKTWorkspace::LoadManagers(const CString& path, CKTFrameImpl* impl)
{
    const KTWorkspaceHooks& hooks = WorkspaceHooks();
    if (hooks.loadMouseManager != nullptr) hooks.loadMouseManager(path);
    if (hooks.loadContextMenuManager != nullptr) hooks.loadContextMenuManager(path);
    if (hooks.loadKeyboardManager != nullptr) hooks.loadKeyboardManager(path, FrameOf(impl));
    if (hooks.loadUserTools != nullptr) hooks.loadUserTools(path);
    if (impl != nullptr && hooks.relayoutRibbon != nullptr) hooks.relayoutRibbon(impl);
}

BOOL CKTWorkspace::SaveState(LPCSTR section, CKTFrameImpl* impl)
{
    if (!m_saveEnabled) return FALSE;
    const KTWorkspaceHooks& hooks = WorkspaceHooks();
    TakeSection(section);
    const CString path = GetSectionPath();
    OnBeforeSaveState();
    WithKey(path + kVersionKey, true, [](CKTRegistry& registry) {
        registry.Write(kMajorValue, kMajorVersion);
        registry.Write(kMinorValue, kMinorVersion);
    });
    WithKey(path + kPinnedKey, true, [this](CKTRegistry& registry) {
        registry.Write(kPinnedFilesValue, m_pinnedFiles);
        registry.Write(kPinnedFoldersValue, m_pinnedFolders);
    });
    WithKey(path + kFileDialogKey, true, [this](CKTRegistry& registry) {
        registry.Write(kRecentFolderValue, m_fileDialogRecentFolder.GetString());
        registry.Write(kSplitterOffsetValue, m_fileDialogSplitterOffset);
    });
    if (hooks.saveToolbarOptions != nullptr) hooks.saveToolbarOptions(path);
    if (hooks.saveCommandManager != nullptr) hooks.saveCommandManager(path);
    if (impl != nullptr) SaveFrameState(path, impl);
    if (hooks.saveUserImages != nullptr) hooks.saveUserImages();
    SaveManagers(path, impl);
    OnAfterSaveState();
    return TRUE;
}

void CKTWorkspace::SaveFrameState(const CString& path, CKTFrameImpl* impl)
{
    const KTWorkspaceHooks& hooks = WorkspaceHooks();
    if (m_mfcDockState && hooks.saveDockState != nullptr) hooks.saveDockState(impl, DockStateProfileName());
    if (hooks.getInputMode != nullptr) {
        const int inputMode = hooks.getInputMode(impl);
        WithKey(path, true, [inputMode](CKTRegistry& registry) { registry.Write(kInputModeValue, inputMode); });
    }
    if (hooks.saveDockingLayout != nullptr) hooks.saveDockingLayout(impl, path);
    if (hooks.saveToolbars != nullptr) hooks.saveToolbars(path, impl, m_frameBarsOnly);
    if (hooks.saveUserToolbars != nullptr) hooks.saveUserToolbars(impl, m_frameBarsOnly);
    if (hooks.saveTearOffBars != nullptr) hooks.saveTearOffBars(impl, m_frameBarsOnly);
    SaveRebarStates(path, FrameOf(impl));
    if (hooks.saveWindowPlacement != nullptr) hooks.saveWindowPlacement(impl);
}

void CKTWorkspace::SaveManagers(const CString& path, CKTFrameImpl* impl)
{
    const KTWorkspaceHooks& hooks = WorkspaceHooks();
    if (hooks.saveMouseManager != nullptr) hooks.saveMouseManager(path);
    if (hooks.saveContextMenuManager != nullptr) hooks.saveContextMenuManager(path);
    if (hooks.saveKeyboardManager != nullptr) hooks.saveKeyboardManager(path, FrameOf(impl));
    if (hooks.saveUserTools != nullptr) hooks.saveUserTools(path);
}

BOOL CKTWorkspace::LoadStateFor(CFrameWnd* frame, LPCSTR section)
{
    return LoadState(section, ImplOf(frame));
}

BOOL CKTWorkspace::SaveStateFor(CFrameWnd* frame, LPCSTR section)
{
    return SaveState(section, ImplOf(frame));
}

BOOL CKTWorkspace::SaveStateDefault(CKTFrameImpl* impl)
{
    return SaveState(nullptr, impl);
}

BOOL CKTWorkspace::CleanState(LPCSTR section)
{
    TakeSection(section);
    CKTRegistry registry(FALSE, FALSE);
    return registry.DeleteKeyTree(GetSectionPath(), FALSE);
}
