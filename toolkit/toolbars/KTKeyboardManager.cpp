/*
 * Keeps keyboard shortcuts as accelerator tables that live in the document templates and the main
 * frame, and moves them to and from the registry. Saving flattens a table into 6-byte records;
 * restoring, resetting and editing each build a new table and hand it to SetAccelTable, which
 * swaps it in and destroys the old one. Lookups read copied records from two shared cache slots,
 * so a table must not be destroyed without its slot being marked stale, as SetAccelTable does.
 */
#include "toolkit/toolbars/KTKeyboardManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/res/ResourceMenus.h"
#include "platform/user/Keyboard.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/customize/KTKeyHelper.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

constexpr const char* kSection = "DAVIKeyboardManager";
constexpr const char* kValue = "Accelerators";

// A copy of one accelerator table, refilled only for another table.
struct AccelCache {
    HACCEL table = nullptr;
    std::vector<ACCEL> records;
};
// Each slot holds one table's records, so two callers working on different tables can use
// different slots without making each other refill.
AccelCache g_caches[2];

// One diagnostic line for a stored table that is not loaded.
void ReportDamagedTable(const CString& key, LPCSTR reason)
{
    CString line;
    line.Format("keyboard manager: value \"%s\" of key \"%s\" is damaged: %s\n", kValue, key.GetString(), reason);
    OutputDebugStringA(line);
}

// The table the frame uses now: the active document's, else its own.
HACCEL CurrentTable(CFrameWnd* frame)
{
    return frame != nullptr ? frame->GetDefaultAccelerator() : nullptr;
}

// Called with a null buffer, CopyAcceleratorTable returns only the number of entries, which sizes
// the vector for the second, real copy. The max keeps a negative count from becoming a huge size.
std::vector<ACCEL> RecordsOf(HACCEL table)
{
    std::vector<ACCEL> records(size_t(std::max(0, CopyAcceleratorTable(table, nullptr, 0))));
    if (!records.empty()) CopyAcceleratorTable(table, records.data(), int(records.size()));
    return records;
}

// The reference points into the slot itself, so it holds only until the same slot is refilled or
// freed. Tables are told apart by handle alone.
const std::vector<ACCEL>& CachedRecords(HACCEL table, BOOL second)
{
    AccelCache& cache = g_caches[second ? 1 : 0];
    if (cache.table != table || table == nullptr) {
        cache.table = table;
        cache.records = RecordsOf(table);
    }
    return cache.records;
}

// The result is still null when the main window is missing or is not a frame, so callers test it.
CFrameWnd* FrameOrMain(CFrameWnd* frame)
{
    if (frame != nullptr) return frame;
    return dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
}

// Every multi-document template of the application with a table.
template <class Step>
void ForEachTemplate(Step step)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return;
    for (POSITION at = app->GetFirstDocTemplatePosition(); at != nullptr;) {
        auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(app->GetNextDocTemplate(at));
        // Templates without a table are passed over, so restoring or resetting never gives a table
        // to a template that had none.
        if (docTemplate != nullptr && docTemplate->m_hAccelTable != nullptr) step(*docTemplate);
    }
}

}  // namespace

CKTKeyboardManager::CKTKeyboardManager()
{
    g_pKeyboardManager = this;
}

CKTKeyboardManager::~CKTKeyboardManager()
{
    // A manager created later may have taken over the global pointer; only the one still published
    // clears it.
    if (g_pKeyboardManager == this) g_pKeyboardManager = nullptr;
}

void CKTKeyboardManager::FreeAccelCache()
{
    for (AccelCache& cache : g_caches) {
        cache.table = nullptr;
        cache.records.clear();
        // clear alone would keep the vector's memory; shrink_to_fit asks for it to be released.
        cache.records.shrink_to_fit();
    }
}

// The text is emptied first, so a failed search leaves it empty. With all shortcuts shown, a
// command with two entries gives a text such as "Ctrl+S; F2", while record still receives only the
// first of them.
BOOL CKTKeyboardManager::FindShortcutText(UINT command, CString& text, CFrameWnd* frame, BOOL secondCache, ACCEL* record)
{
    text.Empty();
    const HACCEL table = CurrentTable(frame);
    if (table == nullptr) return FALSE;
    BOOL found = FALSE;
    for (const ACCEL& entry : CachedRecords(table, secondCache)) {
        if (entry.cmd != command) continue;
        if (record != nullptr && !found) *record = entry;
        // The key helper gets a pointer to a local copy, as the cached entry is const.
        ACCEL shown = entry;
        CString keys;
        CKTKeyHelper(&shown).FormatKeyText(keys);
        if (found) text += kAllShortcutsSeparator;
        text += keys;
        found = TRUE;
        if (!s_allShortcuts) break;  // the first shortcut of a command stands for it
    }
    return found;
}

// Flags are compared whole, so the same key with another modifier, or as a character instead of a
// virtual key, counts as free.
BOOL CKTKeyboardManager::IsKeyAssigned(WORD key, BYTE flags, CFrameWnd* frame, BOOL secondCache)
{
    const HACCEL table = CurrentTable(frame);
    if (table == nullptr) return FALSE;
    for (const ACCEL& entry : CachedRecords(table, secondCache))
        if (entry.key == key && entry.fVirt == flags) return TRUE;
    return FALSE;
}

BOOL CKTKeyboardManager::IsPrintableKey(UINT virtualKey)
{
    BYTE state[256] = {};
    GetKeyboardState(state);
    WORD characters[2] = {};
    const HKL layout = GetKeyboardLayout(AfxGetApp() != nullptr ? AfxGetApp()->m_nThreadID : 0);
    // The keys held down now take part in the translation. A dead key gives a negative result and
    // so counts as not printable.
    return ToAsciiEx(virtualKey, MapVirtualKey(virtualKey, 0), state, characters, 0, layout) > 0;
}

UINT CKTKeyboardManager::KeyToUpperChar(UINT virtualKey)
{
    const BOOL alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9 && !alt) {
        BYTE state[256] = {};
        GetKeyboardState(state);
        WORD characters[2] = {};
        const HKL layout = GetKeyboardLayout(AfxGetApp() != nullptr ? AfxGetApp()->m_nThreadID : 0);
        // Anything but exactly one character, such as a dead key, falls back to the virtual key
        // code itself.
        if (ToAsciiEx(virtualKey, MapVirtualKey(virtualKey, 0), state, characters, 1, layout) != 1) return virtualKey;
        char text[2] = {char(characters[0]), 0};
        CharUpper(text);
        // The cast to BYTE keeps characters above 127 from being sign-extended into huge values.
        return BYTE(text[0]);
    }
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || alt) return virtualKey;
    return UINT(std::toupper(int(virtualKey)));
}

// Resource 128 gives a key ending in "RUDKeyboard-128". The frame's table is stored under id 0,
// which keeps it apart from the templates' tables.
CString CKTKeyboardManager::TableKey(LPCSTR path, UINT resourceId)
{
    CString key;
    key.Format("%sRUDKeyboard-%d", static_cast<LPCSTR>(MakeRegistryPath(kSection, path)), int(resourceId));
    return key;
}

// The caller owns the returned table. On null nothing has been installed, so the current table
// stays in use.
HACCEL CKTKeyboardManager::LoadAccelTable(LPCSTR path, UINT resourceId)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    BYTE* data = nullptr;
    UINT size = 0;
    const CString key = TableKey(path, resourceId);
    if (!registry.Open(key) || !registry.Read(kValue, data, size)) return nullptr;
    // Takes ownership of the buffer at once, so that the early returns below free it.
    std::unique_ptr<BYTE[]> bytes(data);
    // A table is never stored empty; a cut last record is left out.
    if (size < kRecordSize) {
        ReportDamagedTable(key, size == 0 ? "empty; the table stays as it was"
                                           : "shorter than a record; the table stays as it was");
        return nullptr;
    }
    // The division drops a partial record: 20 bytes give 3 records, and the last 2 bytes are
    // ignored.
    std::vector<ACCEL> records(size / kRecordSize);
    for (size_t i = 0; i < records.size(); ++i) {
        const BYTE* at = bytes.get() + i * kRecordSize;
        records[i].fVirt = at[0];
        // Key and command are stored low byte first: bytes 0x21 0xE1 read back as 0xE121. Byte 1
        // is unused. This layout must match SaveAccelTable.
        records[i].key = WORD(at[2] | (at[3] << 8));
        records[i].cmd = WORD(at[4] | (at[5] << 8));
        // A command that may not be reached keeps its key, which does nothing.
        if (!CKTToolBar::IsCommandPermitted(records[i].cmd)) records[i].cmd = 0;
    }
    HACCEL table = CreateAcceleratorTable(records.data(), int(records.size()));
    if (table == nullptr)
        ReportDamagedTable(key, "more records than a table holds; the table stays as it was");
    else if (size % kRecordSize != 0)
        ReportDamagedTable(key, "its cut last record is left out");
    return table;
}

BOOL CKTKeyboardManager::SaveAccelTable(LPCSTR path, UINT resourceId, HACCEL table)
{
    const std::vector<ACCEL> records = RecordsOf(table);
    if (records.empty()) return FALSE;
    // The buffer starts zeroed, so the unused byte 1 of each record is written as 0.
    std::vector<BYTE> bytes(records.size() * kRecordSize, 0);
    for (size_t i = 0; i < records.size(); ++i) {
        BYTE* at = bytes.data() + i * kRecordSize;
        at[0] = records[i].fVirt;
        at[2] = BYTE(records[i].key);
        at[3] = BYTE(records[i].key >> 8);
        at[4] = BYTE(records[i].cmd);
        at[5] = BYTE(records[i].cmd >> 8);
    }
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    return registry.CreateKey(TableKey(path, resourceId)) && registry.Write(kValue, bytes.data(), UINT(bytes.size()));
}

// Once installed, the table belongs to the template or frame. FALSE has two meanings: no frame was
// found and the table is still the caller's, or the table was installed where there was none
// before.
BOOL CKTKeyboardManager::SetAccelTable(CDocTemplate* docTemplate, HACCEL table, CFrameWnd* frame)
{
    HACCEL previous = nullptr;
    if (auto* multi = dynamic_cast<CMultiDocTemplate*>(docTemplate)) {
        previous = multi->m_hAccelTable;
        multi->m_hAccelTable = table;
        // Frames showing the template's documents follow it.
        for (POSITION doc = multi->GetFirstDocPosition(); doc != nullptr;) {
            CDocument* document = multi->GetNextDoc(doc);
            for (POSITION view = document->GetFirstViewPosition(); view != nullptr;) {
                CFrameWnd* viewFrame = document->GetNextView(view)->GetParentFrame();
                // Only frames still using the template's old table are switched; a frame with a
                // table of its own keeps it.
                if (viewFrame != nullptr && viewFrame->m_hAccelTable == previous) viewFrame->m_hAccelTable = table;
            }
        }
    } else {
        frame = FrameOrMain(frame);
        if (frame == nullptr) return FALSE;
        previous = frame->m_hAccelTable;
        frame->m_hAccelTable = table;
    }
    if (previous == nullptr) return FALSE;
    // The system may give a destroyed table's handle value to a new table. Without this reset the
    // cache would take the new table for the old one and answer with its records.
    for (AccelCache& cache : g_caches)
        if (cache.table == previous) cache.table = nullptr;
    DestroyAcceleratorTable(previous);
    return TRUE;
}

// All checks come before the current table is touched, so a failure leaves the shortcuts as they
// were.
BOOL CKTKeyboardManager::ApplyAccelEntries(CDocTemplate* docTemplate, const ACCEL* records, int count, CFrameWnd* frame)
{
    if (count < 0 || (records == nullptr && count > 0)) return FALSE;
    std::vector<ACCEL> copy(records, records + count);
    if (copy.empty()) copy.push_back(kNoShortcutsMark);
    HACCEL table = CreateAcceleratorTable(copy.data(), int(copy.size()));
    if (table == nullptr) return FALSE;
    // The frame is looked up here, before installing, so that the new table can be destroyed when
    // there is nowhere to put it.
    CFrameWnd* target = docTemplate != nullptr ? nullptr : FrameOrMain(frame);
    if (docTemplate == nullptr && target == nullptr) {
        DestroyAcceleratorTable(table);
        return FALSE;
    }
    SetAccelTable(docTemplate, table, target);
    return TRUE;
}

// Undoes the mark that ApplyAccelEntries adds. All three fields must match, so a real key whose
// command was set to 0 on loading stays in the list.
std::vector<ACCEL> CKTKeyboardManager::EditableEntries(HACCEL table)
{
    std::vector<ACCEL> entries = table != nullptr ? RecordsOf(table) : std::vector<ACCEL>{};
    std::erase_if(entries, [](const ACCEL& entry) {
        return entry.fVirt == kNoShortcutsMark.fVirt && entry.key == kNoShortcutsMark.key &&
               entry.cmd == kNoShortcutsMark.cmd;
    });
    return entries;
}

// A table that cannot be saved does not stop the others, and the result does not report it.
BOOL CKTKeyboardManager::StoreState(LPCSTR profile, CFrameWnd* frame)
{
    ForEachTemplate([profile](CMultiDocTemplate& docTemplate) {
        SaveAccelTable(profile, docTemplate.GetResourceId(), docTemplate.m_hAccelTable);
    });
    frame = FrameOrMain(frame);
    if (frame != nullptr && frame->m_hAccelTable != nullptr) SaveAccelTable(profile, 0, frame->m_hAccelTable);
    return TRUE;
}

BOOL CKTKeyboardManager::RestoreState(LPCSTR profile, CFrameWnd* frame)
{
    // The ribbon's command filter stays open (its mask is -1): nothing is filtered.
    ForEachTemplate([profile](CMultiDocTemplate& docTemplate) {
        if (HACCEL table = LoadAccelTable(profile, docTemplate.GetResourceId()))
            SetAccelTable(&docTemplate, table, nullptr);
    });
    frame = FrameOrMain(frame);
    // As with the templates, a frame without a table is skipped even if one is stored for it.
    if (frame != nullptr && frame->m_hAccelTable != nullptr) {
        if (HACCEL table = LoadAccelTable(profile, 0)) SetAccelTable(nullptr, table, frame);
    }
    return TRUE;
}

void CKTKeyboardManager::ResetAll()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    // The frame's help id doubles as the id of its accelerator resource; 0 here means there is no
    // frame table to reset.
    const UINT frameResource = frame != nullptr && frame->m_hAccelTable != nullptr ? frame->m_nIDHelp : 0;
    ForEachTemplate([](CMultiDocTemplate& docTemplate) {
        HACCEL table = LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(docTemplate.GetResourceId()));
        // When the resource has no accelerators, the current table stays.
        if (table != nullptr) SetAccelTable(&docTemplate, table, nullptr);
    });
    if (frameResource != 0) {
        HACCEL table = LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(frameResource));
        if (table != nullptr) SetAccelTable(nullptr, table, frame);
    }
}
