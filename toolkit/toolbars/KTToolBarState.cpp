// A toolbar's own state in the registry: its archived buttons under
// "<path>RUDToolBar-<id>[<uid>]" ("Buttons", "Name", "OrigResetItems"), read
// back over the resource's buttons, and the merge with a changed resource.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CArchiveException.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/frames/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

constexpr char kSection[] = "RUDToolBars";
constexpr char kButtonsValue[] = "Buttons";
constexpr char kNameValue[] = "Name";
constexpr char kResetItemsValue[] = "OrigResetItems";
constexpr char kOriginalItemsValue[] = "OriginalItems";
// States written before this version carry no row length.
constexpr int kFirstVersionWithRowLength = 0x60200;
constexpr UINT kCheckedPressed = 0x30000;

// The first button of the list with the command; null when none.
// Original items are stored and merged only under a workspace that keeps
// stored bars in step with their resources.
BOOL KeepsOriginalItems()
{
    const CKTWorkspace* workspace = CurrentWorkspace();
    return workspace != nullptr && workspace->IsResourceSmartUpdate();
}

POSITION FindCommand(const CObList& list, UINT command)
{
    for (POSITION at = list.GetHeadPosition(); at != nullptr;) {
        const POSITION here = at;
        if (static_cast<const CKTToolbarButton*>(list.GetNext(at))->m_nID == command) return here;
    }
    return nullptr;
}

BOOL SameCommands(const CObList& first, const CObList& second)
{
    if (first.GetCount() != second.GetCount()) return FALSE;
    POSITION a = first.GetHeadPosition();
    POSITION b = second.GetHeadPosition();
    while (a != nullptr) {
        const auto* left = static_cast<const CKTToolbarButton*>(first.GetNext(a));
        const auto* right = static_cast<const CKTToolbarButton*>(second.GetNext(b));
        if (!left->CompareWith(*right)) return FALSE;
    }
    return TRUE;
}

}  // namespace

CString CKTToolBar::ToolbarStateKey(LPCSTR profile, int index, UINT uid) const
{
    return KTDocking::BarStateKey(kSection, "RUDToolBar", profile, *this, index, uid);
}

void CKTToolBar::SerializeState(CArchive& archive)
{
    CKTBaseControlBar::SerializeState(archive);
    if (m_bLocked) return;
    if (archive.IsStoring()) {
        CObList stored;
        for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
            auto* button = static_cast<CKTToolbarButton*>(m_buttons.GetNext(at));
            if (button->CanBeStored()) stored.AddTail(button);
        }
        stored.Serialize(archive);
        CString text;
        if (GetSafeHwnd() != nullptr) GetWindowText(text);
        archive << static_cast<int>(m_bTextLabels) << text << m_nMRUWidth;
        return;
    }
    std::unique_ptr<CKTToolbarButton> chevron(m_pCustomizeButton != nullptr ? KTCopyButton(*m_pCustomizeButton)
                                                                            : nullptr);
    RemoveAllButtons();
    CObList loaded;
    try {
        loaded.Serialize(archive);
    } catch (...) {
        DeleteButtonList(loaded);
        throw;
    }
    for (POSITION at = loaded.GetHeadPosition(); at != nullptr;) {
        auto* button = dynamic_cast<CKTToolbarButton*>(loaded.GetNext(at));
        if (button == nullptr) {
            // A damaged list: nothing of it is kept.
            DeleteButtonList(loaded);
            RemoveAllButtons();
            if (CanBeRestored()) RestoreOriginalState();
            LayoutButtons();
            return;
        }
    }
    while (!loaded.IsEmpty()) {
        auto* button = static_cast<CKTToolbarButton*>(loaded.RemoveHead());
        if (!s_keepUnpermittedHidden && !button->IsSeparator() && !IsCommandPermitted(button->m_nID)) {
            delete button;
            continue;
        }
        button->SetStyle(button->GetStyle() & ~kCheckedPressed);
        m_buttons.AddTail(button);
        button->OnAttachToParent(this);
    }
    int textLabels = 0;
    archive >> textLabels;
    m_bTextLabels = textLabels != 0;
    if (chevron != nullptr) {
        m_buttons.AddTail(chevron.get());
        m_pCustomizeButton = chevron.release();
        m_pCustomizeButton->OnAttachToParent(this);
    }
    RebuildMnemonicMap();
    LayoutButtons();
    CString text;
    archive >> text;
    if (GetSafeHwnd() != nullptr) SetWindowText(text);
    if (StoredStateVersion() >= kFirstVersionWithRowLength) archive >> m_nMRUWidth;
}

BOOL CKTToolBar::RestoreState(LPCSTR profile, int index, UINT uid)
{
    BOOL loaded = FALSE;
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        if (!registry.Open(ToolbarStateKey(profile, index, uid))) return FALSE;
        BYTE* bytes = nullptr;
        UINT size = 0;
        if (!registry.Read(kButtonsValue, bytes, size)) return FALSE;
        std::unique_ptr<BYTE[]> owned(bytes);
        try {
            CMemFile file(bytes, size);
            CArchive archive(&file, CArchive::load, 4096);
            SerializeState(archive);
            archive.Close();
            loaded = TRUE;
        } catch (CException* error) {
            error->Delete();
            // A damaged archive: the resource's buttons, or none.
            RemoveAllButtons();
            if (CanBeRestored()) RestoreOriginalState();
        }
        CObList reset;
        if (registry.Read(kResetItemsValue, reset) && !reset.IsEmpty()) {
            DeleteButtonList(m_resetButtons);
            while (!reset.IsEmpty()) {
                CObject* item = reset.RemoveHead();
                if (dynamic_cast<CKTToolbarButton*>(item) != nullptr)
                    m_resetButtons.AddTail(item);
                else
                    delete item;
            }
        }
        DeleteButtonList(reset);
        if (loaded && KeepsOriginalItems()) {
            CObList stored;
            if (registry.Read(kOriginalItemsValue, stored)) ApplyOriginalItems(stored);
            DeleteButtonList(stored);
        }
    }
    const BOOL placed = CKTControlBar::RestoreState(profile, index, uid);
    RecalcLayout();
    return loaded && placed;
}

BOOL CKTToolBar::StoreState(LPCSTR profile, int index, UINT uid)
{
    BOOL written = FALSE;
    try {
        CMemFile file(1024);
        CArchive archive(&file, CArchive::store, 4096);
        SerializeState(archive);
        archive.Close();
        const UINT size = UINT(file.GetLength());
        std::unique_ptr<BYTE, decltype(&std::free)> bytes(file.Detach(), &std::free);
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        if (registry.CreateKey(ToolbarStateKey(profile, index, uid))) {
            if (GetSafeHwnd() != nullptr) {
                CString name;
                GetWindowText(name);
                registry.Write(kNameValue, static_cast<LPCSTR>(name));
            }
            written = registry.Write(kButtonsValue, bytes.get(), size);
            if (written && KeepsOriginalItems() && !m_originalButtons.IsEmpty())
                registry.Write(kOriginalItemsValue, m_originalButtons);
            if (!m_resetButtons.IsEmpty()) registry.Write(kResetItemsValue, m_resetButtons);
        }
    } catch (CException* error) {
        error->Delete();
        written = FALSE;
    }
    const BOOL placed = CKTControlBar::StoreState(profile, index, uid);
    return written && placed;
}

BOOL CKTToolBar::RemoveStateFromRegistry(LPCSTR profile, int index, UINT uid) const
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    return registry.DeleteKeyTree(ToolbarStateKey(profile, index, uid), FALSE);
}

BOOL CKTToolBar::RestoreOriginalState()
{
    if (!CanBeRestored()) return FALSE;
    return LoadFromResource(m_uiOriginalResID, 0, 0, 0, m_bLocked);
}

void CKTToolBar::SetOriginalButtons(CObList& buttons)
{
    DeleteButtonList(m_originalButtons);
    while (!buttons.IsEmpty()) m_originalButtons.AddTail(buttons.RemoveHead());
}

BOOL CKTToolBar::ApplyOriginalItems(const CObList& stored)
{
    m_bResourceChanged = FALSE;
    for (POSITION at = stored.GetHeadPosition(); at != nullptr;) {
        const auto* button = static_cast<const CKTToolbarButton*>(stored.GetNext(at));
        if (FindCommand(m_originalButtons, button->m_nID) != nullptr) continue;
        m_bResourceChanged = TRUE;
        const int index = CommandToIndex(button->m_nID);
        if (index >= 0) RemoveButtonAt(index);
    }
    int position = 0;
    for (POSITION at = m_originalButtons.GetHeadPosition(); at != nullptr; ++position) {
        const auto* button = static_cast<const CKTToolbarButton*>(m_originalButtons.GetNext(at));
        if (FindCommand(stored, button->m_nID) != nullptr) continue;
        m_bResourceChanged = TRUE;
        const int index = std::min(position, GetCount());
        if (button->m_nID == 0) {
            InsertSeparatorAt(index);
        } else {
            CKTToolbarButton added(button->m_nID, GetDefaultImage(button->m_nID), nullptr, FALSE, m_bLocked);
            InsertButtonCopy(added, index);
        }
    }
    if (SameCommands(stored, m_originalButtons)) return m_bResourceChanged;
    m_bResourceChanged = TRUE;
    return TRUE;
}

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
