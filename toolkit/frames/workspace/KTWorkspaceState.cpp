// The whole-state load and save of the workspace, in their fixed step order.
#include <afx.h>

#include <utility>

#include "platform/afxframe/CDockState.h"
#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/frames/workspace/KTWorkspaceNames.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMouseManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/toolbars/KTUserImages.h"

namespace {

// Passes null through, so LoadState can ask for the frame before it knows whether an
// implementation was given.
CFrameWnd* FrameOf(CKTFrameImpl* impl)
{
    return impl != nullptr ? impl->Frame() : nullptr;
}

// The SDI and the MDI frame alike.
CKTFrameImpl* ImplOf(CFrameWnd* frame) { return KTFrameImplOf(frame); }

// The toolbars a load or save covers: live ones (with frameBarsOnly only
// those of the frame); a load skips floating ones, a save stores them too.
template <class Step>
void ForEachStateBar(CFrameWnd* frame, BOOL frameBarsOnly, BOOL skipFloating, Step step)
{
    const CObList& bars = CKTToolBar::GetAllToolBars();
    for (POSITION at = bars.GetHeadPosition(); at != nullptr;) {
        // GetNext moves the position on before the step runs, so the loop no longer depends on the
        // current node. Bars without a window are passed over.
        auto* bar = static_cast<CKTToolBar*>(bars.GetNext(at));
        if (bar->GetSafeHwnd() == nullptr || (skipFloating && bar->IsFloating())) continue;
        // With frameBarsOnly set but no frame given, no bar qualifies.
        if (frameBarsOnly && (frame == nullptr || bar->GetTopLevelFrame() != frame)) continue;
        step(*bar);
    }
}

// The user image store's file is written only when the store changed.
void SaveUserImages()
{
    CKTToolBarImages* images = KTGetUserImages();
    if (images != nullptr && images->IsModified()) images->SaveToFile();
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

// Null keeps the current section. A given name stays in force after the load, save or clean that
// brought it, also for single values.
void CKTWorkspace::TakeSection(LPCSTR section)
{
    if (section != nullptr) m_section = section;
}

// A profile name for the class library's dock state, not a registry path: the default section
// gives "RUDWorkspace\ControlBars".
CString CKTWorkspace::DockStateProfileName() const
{
    return m_section + kControlBarsSuffix;
}

int CKTWorkspace::StoredStateVersion() const
{
    // Both parts must be known. Version 33.40 packs to 0x210400 and 29.11 to 0x1D0110, so packed
    // values compare in version order. A one-digit minor fills the tens place: 4 packs like 40.
    if (m_storedMajor == -1 || m_storedMinor == -1) return -1;
    int packed = m_storedMajor << 16;
    if (m_storedMinor >= 10)
        packed += (m_storedMinor / 10) * 256 + (m_storedMinor % 10) * 16;
    else
        packed += m_storedMinor * 256;
    return packed;
}

// The version is read first because it decides how the pinned lists are reached: above 29.10, or
// when the version is damaged, by full path through a fresh registry object, otherwise through the
// object used for the version key.
void CKTWorkspace::LoadVersionAndPinned(const CString& path)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    // The results of an earlier load are dropped first, so that a section without a version does
    // not inherit the last one's, nor its mark for a kept layout.
    m_storedMajor = -1;
    m_storedMinor = -1;
    m_layoutKeptPath.Empty();
    if (registry.Open(path + kVersionKey) && !ReadStoredVersion(registry)) {
        // One part may have been read well before the other proved damaged. Both go back to -1, so
        // no half version reaches the comparison below or StoredStateVersion.
        m_storedMajor = -1;
        m_storedMinor = -1;
        KeepStoredLayout(path, "damaged");
    }
    if (m_storedMajor > 29 || (m_storedMajor == 29 && m_storedMinor > 10) || !m_layoutKeptPath.IsEmpty()) {
        WithKey(path + kPinnedKey, false,
                [this](CKTRegistry& pinned) { ReadPinnedLists(pinned, m_pinnedFiles, m_pinnedFolders); });
        return;
    }
    // An older state: the open is relative to its version key and fails;
    // without a version key the object is still at the root.
    if (registry.Open(path + kPinnedKey)) ReadPinnedLists(registry, m_pinnedFiles, m_pinnedFolders);
}

// Reads the version values of the open version key; false when one of them
// is there but damaged (a missing one leaves -1, as for an older state).
BOOL CKTWorkspace::ReadStoredVersion(CKTRegistry& registry)
{
    BOOL whole = TRUE;
    for (auto [name, field] : {std::pair{kMajorValue, &m_storedMajor}, std::pair{kMinorValue, &m_storedMinor}}) {
        // A failed read alone may only mean that the value is absent; it counts as damage only
        // when the value exists. The loop goes on after damage, so the other part is still read.
        if (!registry.Read(name, *field) && registry.ValueExists(name)) whole = FALSE;
    }
    return whole;
}

// The docking layout stays stored for a later version or the user.
void CKTWorkspace::KeepStoredLayout(const CString& path, LPCSTR why)
{
    // SaveState and SaveFrameState look at this path. It holds until the next load clears it.
    m_layoutKeptPath = path;
    CString line;
    line.Format("toolkit workspace: the version of the layout in \"%s\" is %s; the docking layout is not applied "
                "and stays stored as it is\n",
                path.GetString(), why);
    OutputDebugStringA(line);
}

BOOL CKTWorkspace::KeepsStoredLayout(const CString& path) const
{
    // The mark belongs to one section: a save to another path writes its version and docking
    // layout as usual.
    return !m_layoutKeptPath.IsEmpty() && m_layoutKeptPath == path;
}

// The version is read before the toolbars, the frame and the managers restore themselves, so
// StoredStateVersion can tell them which format they are reading. OnBeforeLoadState runs earlier
// still and sees the value left from before this load.
BOOL CKTWorkspace::LoadState(LPCSTR section, CKTFrameImpl* impl)
{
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
    CKTToolBar::LoadParameters(path);
    TheCommandManager()->RestoreState(path);
    // Recording stays off while buttons are restored and comes back on after the managers. The
    // steps between have no early return; a new one would have to switch recording on and clear
    // m_loading itself.
    if (m_resourceSmartUpdate) CKTToolbarButton::SetRecordStandardImages(FALSE);

    BOOL toolbarChanged = FALSE;
    if (impl != nullptr) LoadFrameState(path, impl, toolbarChanged);
    LoadManagers(path, impl);

    if (m_resourceSmartUpdate) CKTToolbarButton::SetRecordStandardImages(TRUE);
    // toolbarChanged is set only in LoadFrameState, so without a frame implementation only
    // m_forceToolbarReset leads here.
    if (m_forceToolbarReset || (m_resourceSmartUpdate && toolbarChanged)) {
        const CObList& bars = CKTToolBar::GetAllToolBars();
        for (POSITION at = bars.GetHeadPosition(); at != nullptr;)
            static_cast<CKTToolBar*>(bars.GetNext(at))->ResetAllImages();
        if (frame != nullptr) frame->RecalcLayout();
    }

    OnAfterLoadState();
    // From here on StoredStateVersion reports this toolkit's own version. It is set after
    // OnAfterLoadState, so an override there still sees the version that was read.
    m_storedMajor = kMajorVersion;
    m_storedMinor = kMinorVersion;
    m_loading = FALSE;

    // A maximised frame is repainted with all its children before the load returns.
    if (frame != nullptr && frame->IsZoomed())
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

void CKTWorkspace::LoadFrameState(const CString& path, CKTFrameImpl* impl, BOOL& toolbarChanged)
{
    CFrameWnd* frame = FrameOf(impl);
    if (m_createMenuBarOnLoad) impl->CreateMenuBar();

    // Mode 0 applies when the section has no stored input mode.
    int inputMode = 0;
    WithKey(path, false, [&inputMode](CKTRegistry& registry) { registry.Read(kInputModeValue, inputMode); });
    impl->SetInputMode(inputMode);

    LoadRebarStates(path, frame);

    // A reference to the docking framework's own flag. It is raised while the bars restore and
    // then gets its previous value back, not FALSE, so a load inside another restore does not end
    // the outer one.
    BOOL& restoring = KTDocking::Global().restoringLayout;
    const BOOL wasRestoring = restoring;
    restoring = TRUE;
    ForEachStateBar(frame, m_frameBarsOnly, TRUE, [&](CKTToolBar& bar) {
        bar.RestoreState(path);
        if (bar.IsResourceChanged()) toolbarChanged = TRUE;
    });
    if (m_loadUserToolbars) impl->LoadUserToolbars();
    impl->LoadTearOffBars();
    restoring = wasRestoring;

    CDockState dockState;
    if (m_mfcDockState) dockState.LoadState(DockStateProfileName());
    // The docking layout is applied only when both version parts are known, and the class
    // library's dock state follows it; that object is still empty when m_mfcDockState is off. On a
    // first run there is neither version nor layout, so nothing is marked as kept and the next
    // save writes both.
    if (m_storedMajor != -1 && m_storedMinor != -1) {
        impl->LoadDockingState(path);
        impl->SetDockState(dockState);
    } else if (m_layoutKeptPath.IsEmpty() && impl->HasStoredDockingLayout(path)) {
        // A layout without its version (a value or the whole key gone)
        // cannot be read, and a save would replace it unseen.
        KeepStoredLayout(path, "missing");
    }
    // Comes last, after bars and docking are in place. With m_placementBeforeLoad also set, the
    // placement is applied twice in one load.
    if (m_placementAfterLoad && frame != nullptr) RestoreWindowPlacement(frame);
}

// Each manager is optional and is skipped while its pointer is null, so one created after the load
// has not read its state. The keyboard manager also gets the frame, which may be null.
void CKTWorkspace::LoadManagers(const CString& path, CKTFrameImpl* impl)
{
    if (g_pMouseManager != nullptr) g_pMouseManager->RestoreState(path);
    if (g_pContextMenuManager != nullptr) g_pContextMenuManager->LoadState(path);
    if (g_pKeyboardManager != nullptr) g_pKeyboardManager->RestoreState(path, FrameOf(impl));
    if (g_pUserToolsManager != nullptr) g_pUserToolsManager->RestoreTools(path);
    // After the tools, a frame's ribbon lays itself out again with its
    // fonts made anew.
    if (impl != nullptr && impl->GetRibbonBar() != nullptr && ::IsWindow(impl->GetRibbonBar()->GetSafeHwnd()))
        impl->GetRibbonBar()->RecalcAll(TRUE, TRUE);
}

BOOL CKTWorkspace::SaveState(LPCSTR section, CKTFrameImpl* impl)
{
    // A refused save does not call OnBeforeSaveState either.
    if (!m_saveEnabled) return FALSE;
    TakeSection(section);
    const CString path = GetSectionPath();
    OnBeforeSaveState();
    // When the last load could not tell the version of this section's layout, the version key
    // stays as it is. Writing 33 and 40 here would make the next load take the unread layout for a
    // current one.
    if (!KeepsStoredLayout(path)) {
        WithKey(path + kVersionKey, true, [](CKTRegistry& registry) {
            registry.Write(kMajorValue, kMajorVersion);
            registry.Write(kMinorValue, kMinorVersion);
        });
    }
    // Pinned lists and file dialog settings do not depend on the layout's version, so they are
    // saved even while the layout is kept.
    WithKey(path + kPinnedKey, true, [this](CKTRegistry& registry) {
        registry.Write(kPinnedFilesValue, m_pinnedFiles);
        registry.Write(kPinnedFoldersValue, m_pinnedFolders);
    });
    WithKey(path + kFileDialogKey, true, [this](CKTRegistry& registry) {
        registry.Write(kRecentFolderValue, m_fileDialogRecentFolder.GetString());
        registry.Write(kSplitterOffsetValue, m_fileDialogSplitterOffset);
    });
    CKTToolBar::SaveParameters(path);
    TheCommandManager()->StoreState(path);
    if (impl != nullptr) SaveFrameState(path, impl);
    SaveUserImages();
    SaveManagers(path, impl);
    OnAfterSaveState();
    return TRUE;
}

void CKTWorkspace::SaveFrameState(const CString& path, CKTFrameImpl* impl)
{
    CFrameWnd* frame = FrameOf(impl);
    // Asked once for both parts of the layout, the class library's dock state and the docking
    // layout, so that they are replaced together or not at all. Bars, input mode and placement are
    // stored in either case.
    const BOOL keepLayout = KeepsStoredLayout(path);
    if (m_mfcDockState && frame != nullptr && !keepLayout) {
        CDockState dockState;
        frame->GetDockState(dockState);
        dockState.SaveState(DockStateProfileName());
    }
    const int inputMode = impl->GetInputMode();
    WithKey(path, true, [inputMode](CKTRegistry& registry) { registry.Write(kInputModeValue, inputMode); });
    if (!keepLayout) impl->SaveDockingState(path);
    ForEachStateBar(frame, m_frameBarsOnly, FALSE, [&path](CKTToolBar& bar) { bar.StoreState(path); });
    impl->SaveUserToolbars(m_frameBarsOnly);
    impl->SaveTearOffBars(m_frameBarsOnly);
    SaveRebarStates(path, frame);
    impl->SaveWindowPlacement();
}

void CKTWorkspace::SaveManagers(const CString& path, CKTFrameImpl* impl)
{
    if (g_pMouseManager != nullptr) g_pMouseManager->StoreState(path);
    if (g_pContextMenuManager != nullptr) g_pContextMenuManager->SaveState(path);
    if (g_pKeyboardManager != nullptr) g_pKeyboardManager->StoreState(path, FrameOf(impl));
    if (g_pUserToolsManager != nullptr) g_pUserToolsManager->StoreTools(path);
}

BOOL CKTWorkspace::LoadStateFor(CFrameWnd* frame, LPCSTR section)
{
    return LoadState(section, ImplOf(frame));
}

BOOL CKTWorkspace::SaveStateFor(CFrameWnd* frame, LPCSTR section)
{
    return SaveState(section, ImplOf(frame));
}

// A null section means the one in force; the call goes through the virtual SaveState, so an
// override of that takes part.
BOOL CKTWorkspace::SaveStateDefault(CKTFrameImpl* impl)
{
    return SaveState(nullptr, impl);
}

// A given name also remains the section afterwards, so a following save creates the key again.
// Only the registry is cleared: pinned lists and settings in memory stay and would be written
// back.
BOOL CKTWorkspace::CleanState(LPCSTR section)
{
    TakeSection(section);
    CKTRegistry registry(FALSE, FALSE);
    return registry.DeleteKeyTree(GetSectionPath(), FALSE);
}
