// What toolbars keep in the registry: the options all bars share (the
// "...RUDToolbarParameters" key) and each bar's buttons, texts and reset
// lists (the "...RUDToolBar-<id>" key), and the merge that keeps a
// customised bar in step with a changed toolbar resource.
#include <afx.h>

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTMenuHash.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

constexpr const char* kSection = "RUDToolBars";
constexpr const char* kButtonsValue = "Buttons";
constexpr const char* kOriginalItemsValue = "OriginalItems";
constexpr const char* kResetItemsValue = "OrigResetItems";
constexpr UINT kArchiveBuffer = 4096;
constexpr UINT kCheckedAndPressed = 0x30000;
// State written before this version carries no MRU length.
constexpr int kMruLengthVersion = 0x601FF;

CString OptionsKey(LPCSTR path)
{
    CString key;
    key.Format("%sRUDToolbarParameters", static_cast<LPCSTR>(MakeRegistryPath(kSection, path)));
    return key;
}

BOOL SmartUpdate()
{
    // Without a workspace the smart update is off, so the resource's button list is neither stored
    // nor merged.
    const CKTWorkspace* workspace = CurrentWorkspace();
    return workspace != nullptr && workspace->IsResourceSmartUpdate();
}

void DeleteObjects(CObList& list)
{
    while (!list.IsEmpty()) delete list.RemoveHead();
}

void Trace(LPCSTR what)
{
    CString line;
    line.Format("toolbar state: %s\n", what);
    OutputDebugStringA(line);
}

// TRUE when every element is a button (null ones and other classes are not).
BOOL OnlyButtons(const CObList& list)
{
    for (POSITION at = list.GetHeadPosition(); at != nullptr;) {
        // A button list read from the registry can hold objects of other classes. The static_casts
        // in FindCommand, HoldsMatch and SerializeState rely on such elements having been ruled
        // out.
        const CObject* object = list.GetNext(at);
        if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CKTToolbarButton))) return FALSE;
    }
    return TRUE;
}

// The first button of the list with the command, or null.
POSITION FindCommand(const CObList& list, UINT command)
{
    for (POSITION at = list.GetHeadPosition(); at != nullptr;) {
        // GetNext moves the position on, so the current one is kept to be returned.
        const POSITION here = at;
        if (static_cast<const CKTToolbarButton*>(list.GetNext(at))->m_nID == command) return here;
    }
    return nullptr;
}

BOOL HoldsMatch(const CObList& list, const CKTToolbarButton& button)
{
    for (POSITION at = list.GetHeadPosition(); at != nullptr;)
        if (static_cast<const CKTToolbarButton*>(list.GetNext(at))->CompareWith(button)) return TRUE;
    return FALSE;
}

}  // namespace

// ---- the shared options ----

BOOL CKTToolBar::LoadParameters(LPCSTR path)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    if (!registry.Open(OptionsKey(path))) return FALSE;
    // Only the values read are applied: a missing one keeps its setting.
    int value = 0, read = 0;
    if (registry.Read("Tooltips", value)) s_showTooltips = value != 0, ++read;
    if (registry.Read("ShortcutKeys", value)) s_showShortcutKeys = value != 0, ++read;
    int largeIcons = 0;
    const BOOL largeRead = registry.Read("LargeIcons", largeIcons);
    read += largeRead;
    if (registry.Read("MenuAnimation", value)) KTMenuOptions::Animation() = value, ++read;
    if (registry.Read("RecentlyUsedMenus", value)) KTMenuOptions::RecentlyUsedMenus() = value != 0, ++read;
    if (registry.Read("MenuShadows", value)) KTMenuOptions::MenuShadows() = value != 0, ++read;
    if (registry.Read("ShowAllMenusAfterDelay", value)) KTMenuOptions::ShowAllMenusAfterDelay() = value != 0, ++read;
    if (registry.Read("Look2000", value)) {
        // The value counts as read even when there is no visual manager to receive it.
        if (CKTVisualManager* look = CKTVisualManager::CurrentOrNull()) look->SetLook2000(value != 0);
        ++read;
    }
    // A damaged counter must not cost the counts already kept.
    CCmdUsageCount counts;
    // The first read fills a throwaway counter; UsageCounter() is read into only after that one
    // has succeeded.
    if (registry.Read("CommandsUsage", counts) && registry.Read("CommandsUsage", UsageCounter())) ++read;
    if (largeRead) SetLargeIcons(largeIcons != 0);
    // TRUE needs all nine values. If only MenuAnimation is missing, read ends at 8 and the result
    // is FALSE, although the other eight settings have been applied.
    return read == 9;
}

BOOL CKTToolBar::LoadLargeIconsOption(LPCSTR path)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    int value = 0;
    if (!registry.Open(OptionsKey(path)) || !registry.Read("LargeIcons", value)) return FALSE;
    // Sets the flag directly, whereas LoadParameters goes through SetLargeIcons.
    s_largeIcons = value != 0;
    return TRUE;
}

BOOL CKTToolBar::SaveParameters(LPCSTR path)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.CreateKey(OptionsKey(path))) return FALSE;
    const CKTVisualManager* look = CKTVisualManager::CurrentOrNull();
    // The chain stops at the first write that fails, leaving the later values as they were in the
    // registry. Look2000 is written as 0 when there is no visual manager.
    return registry.Write("Tooltips", int(s_showTooltips)) && registry.Write("ShortcutKeys", int(s_showShortcutKeys)) &&
           registry.Write("LargeIcons", int(s_largeIcons)) &&
           registry.Write("MenuAnimation", KTMenuOptions::Animation()) &&
           registry.Write("RecentlyUsedMenus", int(KTMenuOptions::RecentlyUsedMenus())) &&
           registry.Write("MenuShadows", int(KTMenuOptions::MenuShadows())) &&
           registry.Write("ShowAllMenusAfterDelay", int(KTMenuOptions::ShowAllMenusAfterDelay())) &&
           registry.Write("Look2000", int(look != nullptr && look->m_bLook2000)) &&
           registry.Write("CommandsUsage", static_cast<CObject&>(UsageCounter()));
}

// ---- one bar ----

CString CKTToolBar::StateKey(LPCSTR profile, int index, UINT uid) const
{
    return KTDocking::BarStateKey(kSection, "RUDToolBar", profile, *this, index, uid);
}

// Writes or reads the base bar's part, the button list, the text label flag, the window text and
// the MRU length, in that order. Both directions must keep this order, since the archive has no
// names to find a value by.
BOOL CKTToolBar::SerializeState(CArchive& archive)
{
    CKTBaseControlBar::SerializeState(archive);
    // A locked bar stops here when storing and when loading, so its archive holds the base part
    // alone.
    if (m_bLocked) return TRUE;
    if (archive.IsStoring()) {
        // The list only borrows the bar's buttons: a CObList does not delete its elements when it
        // is destroyed.
        CObList stored;
        for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
            auto* button = static_cast<CKTToolbarButton*>(m_buttons.GetNext(at));
            if (button->CanBeStored()) stored.AddTail(button);
        }
        stored.Serialize(archive);
        archive << int(m_bTextLabels);
        CString text;
        // Without a window an empty text is still written, because the reader expects a string at
        // this place.
        if (GetSafeHwnd() != nullptr) GetWindowText(text);
        archive << text;
        archive << m_nMRUWidth;
        return TRUE;
    }
    // Everything is read first: the bar's buttons are replaced only by a
    // list read completely.
    CObList loaded;
    int textLabels = 0;
    CString text;
    // Starts as the current length, which is what stays when the state is too old to carry one or
    // there is no workspace.
    int mruLength = m_nMRUWidth;
    BOOL complete = FALSE;
    try {
        loaded.Serialize(archive);
        complete = OnlyButtons(loaded);
        if (complete) {
            archive >> textLabels >> text;
            if (CurrentWorkspace() != nullptr && StoredStateVersion() > kMruLengthVersion) archive >> mruLength;
        }
    } catch (CException* error) {
        error->Delete();
        complete = FALSE;
    }
    if (!complete) {
        Trace("the saved buttons are damaged; the bar keeps its buttons or reloads its resource");
        // A read that breaks off can leave some objects in the list already, and nothing else owns
        // them.
        DeleteObjects(loaded);
        // A kept menu file that cannot be read leaves the bar as it is.
        if (CanBeRestored() && !TheMenuHash().IsInProgress()) RestoreOriginalState();
        return FALSE;
    }
    // RemoveAllButtons clears the customise button away with the rest, so it is copied first. The
    // copy is appended after the loaded buttons and becomes the new m_pCustomizeButton.
    CKTToolbarButton* chevron = m_pCustomizeButton != nullptr ? KTCopyButton(*m_pCustomizeButton) : nullptr;
    RemoveAllButtons();
    while (!loaded.IsEmpty()) {
        auto* button = static_cast<CKTToolbarButton*>(loaded.RemoveHead());
        // Checked and pressed are passing states and must not come back with the bar: a style of
        // 0x30001 is loaded as 0x1.
        button->SetStyle(button->GetStyle() & ~kCheckedAndPressed);
        button->OnAttachToParent(this);
        m_buttons.AddTail(button);
    }
    if (AcceptsTextLabelsOption()) m_bTextLabels = textLabels != 0;
    if (chevron != nullptr) {
        m_buttons.AddTail(chevron);
        chevron->OnAttachToParent(this);
        m_pCustomizeButton = chevron;
    }
    // The mnemonics and the layout are derived from the whole list, so they wait until the loaded
    // buttons and the customise button are in place.
    RebuildMnemonicMap();
    LayoutButtons();
    if (GetSafeHwnd() != nullptr) SetWindowText(text);
    // The saved state may name commands that are not permitted now; unless they are to be kept
    // hidden, their buttons are taken out after loading.
    if (!s_keepUnpermittedHidden) {
        for (POSITION at = UnpermittedCommands().GetHeadPosition(); at != nullptr;) {
            const int index = CommandToIndex(UnpermittedCommands().GetNext(at));
            if (index >= 0) RemoveButtonAt(index);
        }
    }
    m_nMRUWidth = mruLength;
    return TRUE;
}

// Returns FALSE at once when the key or its Buttons value cannot be read. Past that point the base
// class's result is returned, so damaged buttons alone do not make it FALSE.
BOOL CKTToolBar::RestoreState(LPCSTR profile, int index, UINT uid)
{
    // Changed only by this load's merge with the resource.
    m_bResourceChanged = FALSE;
    BOOL loaded = FALSE;
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        BYTE* bytes = nullptr;
        UINT size = 0;
        if (!registry.Open(StateKey(profile, index, uid)) || !registry.Read(kButtonsValue, bytes, size)) return FALSE;
        CMemFile file(bytes, size);
        // A value that cannot be read leaves the bar on its side.
        const DWORD alignment = GetCurrentAlignment();
        try {
            CArchive archive(&file, CArchive::load, kArchiveBuffer);
            loaded = SerializeState(archive);
        } catch (CException* error) {
            error->Delete();
            loaded = FALSE;
            Trace("the saved buttons are damaged; the bar keeps its buttons");
        }
        if (!loaded && GetCurrentAlignment() != alignment) SetBarAlignment(alignment);
        // The file only works on the buffer that the registry read supplied. It lets go of it
        // first, and then the buffer is deleted here.
        file.Detach();
        delete[] bytes;
        RestoreResetItems(registry);
        // The merge edits the buttons that were just loaded. After a failed load the bar shows its
        // former buttons or a fresh copy of the resource, and the stored list does not describe
        // those.
        if (loaded && SmartUpdate()) RestoreOriginalItems(registry);
    }
    const BOOL result = CKTBaseToolBar::RestoreState(profile, index, uid);
    RecalcLayout();
    CKTDockBarRow* row = GetDockBarRow();
    CKTDockBar* dockBar = row != nullptr ? row->GetDockBar() : nullptr;
    if (dockBar != nullptr && GetSafeHwnd() != nullptr) {
        const BOOL horizontal = IsHorizontal();
        const CSize size = CalcFixedLayout(TRUE, horizontal);
        // A row is resized across its direction: by the bar's height when it lies horizontally and
        // by its width when it stands.
        dockBar->ResizeRow(row, horizontal ? size.cy : size.cx);
    }
    return result;
}

BOOL CKTToolBar::StoreState(LPCSTR profile, int index, UINT uid)
{
    CMemFile file(1024);
    BOOL archived = TRUE;
    try {
        CArchive archive(&file, CArchive::store, kArchiveBuffer);
        SerializeState(archive);
        // Close writes out what is still buffered and can throw, so it belongs inside the try and
        // has to come before the length is taken.
        archive.Close();
    } catch (CException* error) {
        error->Delete();
        archived = FALSE;
    }
    // The length must be read before Detach, which empties the file object. The detached block was
    // allocated by CMemFile with the C allocator, hence the free below instead of delete[].
    const UINT size = UINT(file.GetLength());
    BYTE* bytes = file.Detach();
    if (archived) {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        if (registry.CreateKey(StateKey(profile, index, uid))) {
            if (GetSafeHwnd() != nullptr) {
                CString name;
                GetWindowText(name);
                registry.Write("Name", static_cast<LPCSTR>(name));
            }
            // The resource's list is stored only next to buttons that were really written, since
            // the next load compares the two. The reset items are written in either case.
            if (registry.Write(kButtonsValue, bytes, size) && SmartUpdate()) StoreOriginalItems(registry);
            StoreResetItems(registry);
        }
    }
    free(bytes);
    return CKTBaseToolBar::StoreState(profile, index, uid);
}

BOOL CKTToolBar::RemoveStateFromRegistry(LPCSTR profile, int index, UINT uid)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    return registry.DeleteKeyTree(StateKey(profile, index, uid), FALSE);
}

BOOL CKTToolBar::StoreOriginalItems(CKTRegistry& registry)
{
    // An empty list writes nothing and counts as success.
    return m_originalButtons.IsEmpty() || registry.Write(kOriginalItemsValue, m_originalButtons);
}

BOOL CKTToolBar::StoreResetItems(CKTRegistry& registry)
{
    return m_resetButtons.IsEmpty() || registry.Write(kResetItemsValue, m_resetButtons);
}

BOOL CKTToolBar::RestoreResetItems(CKTRegistry& registry)
{
    CObList stored;
    if (registry.Read(kResetItemsValue, stored) && !stored.IsEmpty()) {
        // The present reset list is given up only after a stored one was read and found not empty.
        DeleteButtonList(m_resetButtons);
        while (!stored.IsEmpty()) {
            CObject* object = stored.RemoveHead();
            if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(CKTToolbarButton)))
                m_resetButtons.AddTail(object);
            else
                delete object;  // no button: nothing to reset to
        }
    }
    // The loop above empties the list, so this matters when the read failed after creating some
    // objects.
    DeleteObjects(stored);
    return TRUE;
}

BOOL CKTToolBar::RestoreOriginalItems(CKTRegistry& registry)
{
    CObList stored;
    BOOL changed = FALSE;
    if (registry.Read(kOriginalItemsValue, stored)) {
        // Elements that are no buttons are dropped before the merge.
        for (POSITION at = stored.GetHeadPosition(); at != nullptr;) {
            // The position is saved because GetNext has to step past the element before RemoveAt
            // makes its position invalid.
            const POSITION here = at;
            CObject* object = stored.GetNext(at);
            if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CKTToolbarButton))) {
                delete object;
                stored.RemoveAt(here);
            }
        }
        changed = ApplyOriginalItems(stored);
    }
    DeleteObjects(stored);
    return changed;
}

// Compares the resource as it was at the last save (stored) with the resource now
// (m_originalButtons) and carries only the differences over to the bar, so the user's own changes
// stay. With stored A, B, C and a resource of A, C, D, button B leaves the bar and D is inserted
// at index 2. Returns TRUE when the resource changed.
BOOL CKTToolBar::ApplyOriginalItems(const CObList& stored)
{
    m_bResourceChanged = FALSE;
    // Commands the resource dropped leave the bar.
    for (POSITION at = stored.GetHeadPosition(); at != nullptr;) {
        const auto* button = static_cast<const CKTToolbarButton*>(stored.GetNext(at));
        if (HoldsMatch(m_originalButtons, *button)) continue;
        m_bResourceChanged = TRUE;
        const int index = CommandToIndex(button->m_nID);
        if (index >= 0) RemoveButtonAt(index);
        // The reset list gets the same change, so that a later reset does not bring the dropped
        // command back.
        if (m_bCustomizeInReset) {
            if (POSITION reset = FindCommand(m_resetButtons, button->m_nID)) {
                delete m_resetButtons.GetAt(reset);
                m_resetButtons.RemoveAt(reset);
            }
        }
    }
    // Commands the resource gained join it at their resource position.
    int position = 0;
    for (POSITION at = m_originalButtons.GetHeadPosition(); at != nullptr; ++position) {
        const auto* original = static_cast<const CKTToolbarButton*>(m_originalButtons.GetNext(at));
        if (HoldsMatch(stored, *original)) continue;
        m_bResourceChanged = TRUE;
        // The user may have removed buttons, so the resource position can lie past the end:
        // position 6 on a bar of 4 buttons becomes index 4, which appends.
        const int index = std::min(position, GetCount());
        if (original->m_nID == 0) {
            InsertSeparatorAt(index);
            if (m_bCustomizeInReset) {
                CKTToolbarButton separator;
                separator.SetStyle(CKTToolbarButton::kSeparator);
                InsertResetButton(separator, std::min(index, int(m_resetButtons.GetCount())));
            }
            continue;
        }
        CKTToolbarButton added(original->m_nID, GetDefaultImage(original->m_nID), nullptr, FALSE, m_bLocked);
        InsertButtonCopy(added, index);
        if (m_bCustomizeInReset) InsertResetButton(added, std::min(index, int(m_resetButtons.GetCount())));
    }
    // The same commands in the same order: the flag says it all.
    BOOL same = stored.GetCount() == m_originalButtons.GetCount();
    // Finds a mere change of order, which the two loops above miss. For stored 1, 2, 3 and a
    // resource of 1, 3, 2 each button has its match, but here 2 meets 3 and the result is TRUE.
    for (POSITION a = stored.GetHeadPosition(), b = m_originalButtons.GetHeadPosition(); same && a != nullptr;) {
        const auto* left = static_cast<const CKTToolbarButton*>(stored.GetNext(a));
        const auto* right = static_cast<const CKTToolbarButton*>(m_originalButtons.GetNext(b));
        same = left->CompareWith(*right);
    }
    if (same) return m_bResourceChanged;
    m_bResourceChanged = TRUE;
    return TRUE;
}

// Takes over the buttons and leaves the caller's list empty, so the caller must not delete them.
void CKTToolBar::SetOriginalButtons(CObList& list)
{
    DeleteButtonList(m_originalButtons);
    while (!list.IsEmpty()) m_originalButtons.AddTail(list.RemoveHead());
}

// Stores a copy, so the caller may pass a local button. With 3 buttons in the list, index -1 or 3
// appends and returns 3, index 1 inserts before the second, and 4 is refused with -1.
int CKTToolBar::InsertResetButton(const CKTToolbarButton& button, int index)
{
    const int count = int(m_resetButtons.GetCount());
    if (index < -1 || index > count) return -1;
    CKTToolbarButton* copy = KTCopyButton(button);
    if (copy == nullptr) return -1;
    if (index == -1 || index == count) {
        m_resetButtons.AddTail(copy);
        return count;
    }
    m_resetButtons.InsertBefore(m_resetButtons.FindIndex(index), copy);
    return index;
}

BOOL CKTToolBar::RemoveResetButton(UINT command)
{
    // Removes the first button with the command; a further one with the same command stays.
    POSITION at = FindCommand(m_resetButtons, command);
    if (at == nullptr) return FALSE;
    delete m_resetButtons.GetAt(at);  // the list owns its buttons
    m_resetButtons.RemoveAt(at);
    return TRUE;
}

BOOL CKTToolBar::RestoreOriginalState()
{
    // Zero means that there is no resource to go back to, and the bar is left as it is. Otherwise
    // the layout and the redraw follow even when loading fails.
    if (m_uiOriginalResID == 0) return FALSE;
    const BOOL loaded = LoadFromResource(m_uiOriginalResID);
    RecalcLayout();
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    return loaded;
}
