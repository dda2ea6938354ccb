// Archive and registry throughput: the toolkit saves its whole layout as
// archive images into registry values on every exit, so both must stay cheap.
// Each at three sizes, expected linear: objects stored and loaded (10^3 to
// 10^5), registry keys exported and imported as text (20 to 2000 keys).
#include <benchmark/benchmark.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/registry/RegText.h"
#include "platform/registry/RegistryStore.h"

namespace {

// Runs data through two round trips, objects to archive bytes and back, and a registry tree to
// text and back, timing each direction on its own. StoreItems serves both archive benchmarks: it
// is the timed work in one and prepares the input of the other. CObList holds plain pointers, so
// whoever fills or loads a list has to empty it with FreeItems. Input for the load and import
// directions is made before the loop starts.
class CBenchItem : public CObject {
    DECLARE_SERIAL(CBenchItem)
public:
    LONG m_id = 0;
    CString m_name;
    COleDateTime m_when;
    void Serialize(CArchive& archive) override
    {
        // Archive data carries no field names, so both branches must keep the same order and
        // types.
        if (archive.IsStoring()) {
            archive << m_id << m_name << m_when;
        } else {
            archive >> m_id >> m_name >> m_when;
        }
    }
};
IMPLEMENT_SERIAL(CBenchItem, CObject, 1)

std::vector<BYTE> StoreItems(CObList& items)
{
    // The file grows in 64 KB steps, which limits reallocation as the archive writes.
    CMemFile file(64 * 1024);
    {
        // The inner scope ends the archive before the length is read; its destructor flushes what
        // is still buffered, and without that the tail of the data would be lacking.
        CArchive archive(&file, CArchive::store);
        items.Serialize(archive);
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the position at the end, so a read without this would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void FillItems(CObList& items, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* item = new CBenchItem;
        item->m_id = i;
        item->m_name.Format("Service %d", i);
        // i % 60 keeps the minute valid: item 125 gets 13:05.
        item->m_when = COleDateTime(2024, 3, 5, 13, i % 60, 0);
        items.AddTail(item);
    }
}

void FreeItems(CObList& items)
{
    while (!items.IsEmpty()) delete items.RemoveHead();
}

void BM_ArchiveStoreObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CObList items;
    FillItems(items, count);
    size_t bytes = 0;
    // The items do not change, so the size from the last pass holds for each and can be multiplied
    // by the iteration count below.
    for (auto _ : state) bytes = StoreItems(items).size();
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetComplexityN(count);
    FreeItems(items);
}
BENCHMARK(BM_ArchiveStoreObjects)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_ArchiveLoadObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CObList items;
    FillItems(items, count);
    const std::vector<BYTE> bytes = StoreItems(items);
    FreeItems(items);
    for (auto _ : state) {
        // The file is attached to the existing buffer and neither copies nor frees it. The cast is
        // harmless because the archive only loads.
        CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive archive(&file, CArchive::load);
        CObList loaded;
        loaded.Serialize(archive);
        benchmark::DoNotOptimize(loaded.GetCount());
        // Freeing lies inside the timed loop, as the list would otherwise leave its objects behind
        // on every pass; the figure thus covers load and release.
        FreeItems(loaded);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetComplexityN(count);
}
BENCHMARK(BM_ArchiveLoadObjects)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// A layout-sized tree (200 keys) of 20 values a key, a fifth of them 1 KB images.
CRegistryKey LayoutTree(int keys)
{
    CRegistryKey root;
    for (int k = 0; k < keys; ++k) {
        auto key = std::make_shared<CRegistryKey>();
        key->name = "Bar-" + std::to_string(k);
        for (int v = 0; v < 20; ++v) {
            CRegistryValue value;
            // Values 0, 5, 10 and 15 are binary, so a key holds 4 x 1,024 + 16 x 4 = 4,160 bytes
            // of data, and 200 keys hold 832,000.
            value.type = v % 5 == 0 ? REG_BINARY : REG_DWORD;
            value.data.assign(v % 5 == 0 ? 1024 : 4, static_cast<BYTE>(v));
            key->values["Value" + std::to_string(v)] = value;
        }
        // The map key repeats the key's own name, and the two must agree.
        root.subkeys[key->name] = key;
    }
    return root;
}

void BM_RegistryExportText(benchmark::State& state)
{
    const CRegistryKey root = LayoutTree(static_cast<int>(state.range(0)));
    size_t size = 0;
    // The export gets a pointer to the tree, so root has to outlive the call.
    for (auto _ : state) size = RegExportText({{"HKEY_CURRENT_USER", &root}}).size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegistryExportText)->RangeMultiplier(10)->Range(20, 2000)->Complexity(benchmark::oN);

void BM_RegistryImportText(benchmark::State& state)
{
    const CRegistryKey root = LayoutTree(static_cast<int>(state.range(0)));
    const std::string text = RegExportText({{"HKEY_CURRENT_USER", &root}});
    for (auto _ : state) {
        // A new tree for each pass makes the import create every key instead of merging into the
        // previous result.
        CRegistryKey back;
        std::vector<std::string> errors;
        // The callback returns the same tree whatever root name the text gives, so nothing touches
        // a real registry root.
        RegImportText(text, [&](const std::string&) { return &back; }, &errors);
        benchmark::DoNotOptimize(back.subkeys.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegistryImportText)->RangeMultiplier(10)->Range(20, 2000)->Complexity(benchmark::oN);

}  // namespace
