// Rebar band state: "RUDRebar-<id>" below the section path with one band
// record per band ("RBI"), the control id of each band's child ("IDs") and
// the rebar's locked flag ("Locked").
#include <afx.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/controls/ReBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/frames/workspace/KTWorkspaceNames.h"

namespace {

constexpr UINT kSavedBandMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID |
                                RBBIM_IDEALSIZE | RBBIM_HEADERSIZE;
// What a stored record may never hand the control: a window handle, a text
// pointer or a bitmap handle read from the registry.
constexpr UINT kUnsafeBandFields = RBBIM_CHILD | RBBIM_TEXT | RBBIM_BACKGROUND;
// The band records are stored as they are, one full record per band.
static_assert(sizeof(REBARBANDINFOA) == 128, "the stored band record is 128 bytes");

CString RebarKey(const CString& sectionPath, HWND rebar)
{
    CString key;
    key.Format(kRebarKeyFormat, static_cast<long>(GetDlgCtrlID(rebar)));
    return sectionPath + key;
}

int BandCount(HWND rebar)
{
    return static_cast<int>(SendMessageA(rebar, RB_GETBANDCOUNT, 0, 0));
}

UINT RecordSize()
{
    const int size = globalData.GetRebarBandInfoSize();
    return size > 0 && static_cast<size_t>(size) <= sizeof(REBARBANDINFOA) ? static_cast<UINT>(size)
                                                                             : sizeof(REBARBANDINFOA);
}

CKTReBar* AsToolkitRebar(HWND window)
{
    CWnd* object = CWnd::FromHandlePermanent(window);
    return object != nullptr && object->IsKindOf(RUNTIME_CLASS(CKTReBar)) ? static_cast<CKTReBar*>(object) : nullptr;
}

BOOL SaveRebar(const CString& sectionPath, HWND rebar)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.CreateKey(RebarKey(sectionPath, rebar))) return FALSE;
    const int count = BandCount(rebar);
    if (count <= 0) return TRUE;
    std::vector<REBARBANDINFOA> bands(static_cast<size_t>(count));
    std::vector<UINT> ids(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOA& band = bands[static_cast<size_t>(i)];
        std::memset(&band, 0, sizeof band);
        band.cbSize = RecordSize();
        band.fMask = kSavedBandMask;
        SendMessageA(rebar, RB_GETBANDINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&band));
        if (band.fStyle & RBBS_FIXEDSIZE) band.cxMinChild += 4;
        ids[static_cast<size_t>(i)] = static_cast<UINT>(band.hwndChild != nullptr ? GetDlgCtrlID(band.hwndChild) : 0);
        band.hwndChild = nullptr;
        band.fMask &= ~RBBIM_CHILD;
    }
    registry.Write("RBI", reinterpret_cast<const BYTE*>(bands.data()),
                   static_cast<UINT>(bands.size() * sizeof(REBARBANDINFOA)));
    registry.Write("IDs", reinterpret_cast<const BYTE*>(ids.data()), static_cast<UINT>(ids.size() * sizeof(UINT)));
    const CKTReBar* bar = AsToolkitRebar(rebar);
    registry.Write("Locked", bar != nullptr ? bar->IsLocked() : FALSE);
    return TRUE;
}

// A docking bar in a band that is stored visible comes back visible.
void MarkRestoredVisible(HWND child)
{
    CWnd* object = CWnd::FromHandlePermanent(child);
    if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(CKTControlBar)))
        static_cast<CKTControlBar*>(object)->SetRecentVisibleState(TRUE);
}

// The index of the band at or after `from` whose child has the id, or -1.
int FindBand(HWND rebar, int from, int count, UINT id, HWND& child)
{
    for (int j = from; j < count; ++j) {
        REBARBANDINFOA band{};
        band.cbSize = RecordSize();
        band.fMask = RBBIM_CHILD;
        SendMessageA(rebar, RB_GETBANDINFOA, static_cast<WPARAM>(j), reinterpret_cast<LPARAM>(&band));
        if (band.hwndChild != nullptr && static_cast<UINT>(GetDlgCtrlID(band.hwndChild)) == id) {
            child = band.hwndChild;
            return j;
        }
    }
    return -1;
}

BOOL LoadRebar(const CString& sectionPath, HWND rebar)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    if (!registry.Open(RebarKey(sectionPath, rebar))) return FALSE;
    BYTE* records = nullptr;
    UINT recordBytes = 0;
    BYTE* idBytes = nullptr;
    UINT idSize = 0;
    const bool read = registry.Read("RBI", records, recordBytes) && registry.Read("IDs", idBytes, idSize);
    std::unique_ptr<BYTE[]> ownedRecords(records), ownedIds(idBytes);
    const int count = BandCount(rebar);
    if (!read || idSize % sizeof(UINT) != 0 || static_cast<int>(idSize / sizeof(UINT)) != count ||
        recordBytes != count * sizeof(REBARBANDINFOA))
        return TRUE;
    for (int i = 0; i < count; ++i) {
        UINT id = 0;
        std::memcpy(&id, idBytes + i * sizeof(UINT), sizeof id);
        HWND child = nullptr;
        const int found = FindBand(rebar, i, count, id, child);
        if (found < 0) continue;
        REBARBANDINFOA band;
        std::memcpy(&band, records + i * sizeof(REBARBANDINFOA), sizeof band);
        if (!(band.fStyle & RBBS_HIDDEN)) MarkRestoredVisible(child);
        if (found != i) SendMessageA(rebar, RB_MOVEBAND, static_cast<WPARAM>(found), static_cast<LPARAM>(i));
        band.cbSize = RecordSize();
        band.fMask &= ~kUnsafeBandFields;
        band.hwndChild = nullptr;
        band.lpText = nullptr;
        band.hbmBack = nullptr;
        SendMessageA(rebar, RB_SETBANDINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&band));
    }
    int locked = 0;
    CKTReBar* bar = AsToolkitRebar(rebar);
    if (registry.Read("Locked", locked) && bar != nullptr) bar->LockBars(locked != 0);
    return TRUE;
}

struct RebarWalk {
    CString sectionPath;
    BOOL (*step)(const CString&, HWND);
};

// A rebar without a key of its own (or whose key cannot be made) is
// skipped; the walk goes on, so the later rebars keep their state.
BOOL CALLBACK VisitChild(HWND child, LPARAM param)
{
    if (AsToolkitRebar(child) == nullptr) return TRUE;
    const auto* walk = reinterpret_cast<const RebarWalk*>(param);
    walk->step(walk->sectionPath, child);
    return TRUE;
}

void WalkRebars(const CString& sectionPath, CWnd* frame, BOOL (*step)(const CString&, HWND))
{
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return;
    RebarWalk walk{sectionPath, step};
    EnumChildWindows(frame->GetSafeHwnd(), VisitChild, reinterpret_cast<LPARAM>(&walk));
}

}  // namespace

void SaveRebarStates(const CString& sectionPath, CWnd* frame)
{
    WalkRebars(sectionPath, frame, SaveRebar);
}

void LoadRebarStates(const CString& sectionPath, CWnd* frame)
{
    WalkRebars(sectionPath, frame, LoadRebar);
}
