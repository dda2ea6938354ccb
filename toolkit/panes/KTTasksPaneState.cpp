// The tasks pane's saved state: its metrics, active page, page names and
// caption archived into the value "Settings" under "DAVITasksPanes", next to
// the docking bar's own state.
#include <afx.h>

#include "platform/mfc/Array.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/panes/KTTasksPane.h"

namespace {

constexpr const char* kTasksStateSection = "DAVITasksPanes";
constexpr const char* kTasksStateValue = "Settings";
constexpr UINT kTasksStateGrowth = 1024;
constexpr UINT kTasksStateBuffer = 4096;
// States stored by these versions lack parts of the pane's own record.
constexpr int kLastVersionWithoutPages = 0x6020F;
// Up to and including this version the caption is not read. A state of version 0x60300, for
// example, lies above 0x6020F but not above 0x604FF, so its metrics and pages are restored and the
// current caption stays.
constexpr int kLastVersionWithoutCaption = 0x604FF;
constexpr int kVersionWithoutState = 0x70000;

// The metrics the state keeps, in their stored order.
constexpr CKTTasksPane::Metric kStoredMetrics[] = {
    CKTTasksPane::kVertMargin,        CKTTasksPane::kHorzMargin,    CKTTasksPane::kGroupSpacing,
    CKTTasksPane::kCaptionHeight,     CKTTasksPane::kCaptionHorzOffset, CKTTasksPane::kCaptionTextPadding,
    CKTTasksPane::kTaskHorzInset,     CKTTasksPane::kIconTextGap,   CKTTasksPane::kTaskVertOffset};

}  // namespace

// Names the registry key of one pane. Id 5 without a uid ends in "DAVITasksPane-5"; with uid 0x1f
// it ends in "DAVITasksPane-51f". An id of -1 stands for the pane's control id, or 0 while it has
// no window.
CString CKTTasksPane::StateKey(LPCSTR profile, int id, UINT uid) const
{
    const CString path = MakeRegistryPath(kTasksStateSection, profile);
    if (id == -1) id = GetSafeHwnd() != nullptr ? GetDlgCtrlID() : 0;
    CString key;
    if (uid == UINT(-1))
        key.Format("%sDAVITasksPane-%d", static_cast<LPCSTR>(path), id);
    else
        key.Format("%sDAVITasksPane-%d%x", static_cast<LPCSTR>(path), id, uid);
    return key;
}

// Stores or loads the pane's record after the base bar's. The format carries no field tags, so
// both branches must keep the same order, and a new field needs a version test when loading.
void CKTTasksPane::Serialize(CArchive& archive)
{
    CKTDockingControlBar::Serialize(archive);
    if (archive.IsStoring()) {
        for (Metric metric : kStoredMetrics) archive << m_metrics[metric];
        archive << GetActivePage();
        CStringArray names;
        for (const auto& page : m_pages) names.Add(page->m_strName);
        names.Serialize(archive);
        archive << m_strCaption;
        return;
    }
    const int version = StoredStateVersion();
    if (version > kLastVersionWithoutPages && version != kVersionWithoutState) {
        for (Metric metric : kStoredMetrics) archive >> m_metrics[metric];
        int active = 0;
        archive >> active;
        // The pages may differ from those present when the state was stored, so an index outside
        // the current range falls back to page 0.
        if (active < 0 || active >= int(m_pages.size())) active = 0;
        CStringArray names;
        names.Serialize(archive);
        // Names are matched to pages by position, which makes sense only for equal counts. The
        // array is read in either case, so the archive stands at the caption afterwards.
        if (names.GetSize() == INT_PTR(m_pages.size()))
            for (size_t n = 0; n < m_pages.size(); ++n) m_pages[n]->m_strName = names[INT_PTR(n)];
        SetActivePage(active);
        m_nScrollPos = 0;
        AdjustLayout(FALSE, FALSE);
    }
    if (version > kLastVersionWithoutCaption && version != kVersionWithoutState) {
        archive >> m_strCaption;
        UpdateCaption();
    }
}

BOOL CKTTasksPane::StoreStateToRegistry(LPCSTR profile, int id, UINT uid)
{
    const CString key = StateKey(profile, id, uid);
    CMemFile file(kTasksStateGrowth);
    BOOL archived = FALSE;
    try {
        CArchive archive(&file, CArchive::store, kTasksStateBuffer);
        Serialize(archive);
        // Closing flushes the archive's buffer into the memory file. It must happen before the
        // length is taken, and inside the try so that a failing flush counts as not archived.
        archive.Close();
        archived = TRUE;
    } catch (CException* error) {
        error->Delete();
    }
    BOOL written = FALSE;
    if (archived) {
        const UINT size = UINT(file.GetLength());
        // Detach hands over the file's memory, which CMemFile allocates with malloc by default;
        // hence free and not delete[].
        BYTE* bytes = file.Detach();
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        written = registry.CreateKey(key) && registry.Write(kTasksStateValue, bytes, size);
        free(bytes);
    }
    // The call must name the base class: StoreState is overridden to come here, and an unqualified
    // call would recurse without end.
    const BOOL barStored = CKTDockingControlBar::StoreState(profile, id, uid);
    // A state whose own record was lost is not stored, whatever the bar kept.
    return written && barStored;
}

BOOL CKTTasksPane::RestoreStateFromRegistry(LPCSTR profile, int id, UINT uid)
{
    BYTE* bytes = nullptr;
    UINT size = 0;
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        // Without a key or value the method leaves before the pane or the bar has been changed.
        if (!registry.Open(StateKey(profile, id, uid)) || !registry.Read(kTasksStateValue, bytes, size)) return FALSE;
    }
    CMemFile file(bytes, size);
    try {
        CArchive archive(&file, CArchive::load, kTasksStateBuffer);
        Serialize(archive);
    } catch (CException* error) {
        error->Delete();
    }
    // The file only borrowed the buffer; it lets go before the buffer is freed here.
    file.Detach();
    delete[] bytes;
    // Named by its class for the same reason as when storing: the override leads back here.
    return CKTDockingControlBar::RestoreState(profile, id, uid);
}

BOOL CKTTasksPane::StoreState(LPCSTR profile, int index, UINT uid) { return StoreStateToRegistry(profile, index, uid); }

BOOL CKTTasksPane::RestoreState(LPCSTR profile, int index, UINT uid)
{
    return RestoreStateFromRegistry(profile, index, uid);
}
