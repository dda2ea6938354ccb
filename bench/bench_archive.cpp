// Archive and registry throughput: the toolkit saves its whole layout as
// archive images into registry values on every exit, so both must stay cheap.
#include <benchmark/benchmark.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/registry/RegText.h"
#include "platform/registry/RegistryStore.h"

namespace {

class CBenchItem : public CObject {
    DECLARE_SERIAL(CBenchItem)
public:
    LONG m_id = 0;
    CString m_name;
    COleDateTime m_when;
    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring()) {
            archive << m_id << m_name << m_when;
        } else {
            archive >> m_id >> m_name >> m_when;
        }
    }
};
IMPLEMENT_SERIAL(CBenchItem, CObject, 1)

constexpr int kItems = 10000;

std::vector<BYTE> StoreItems(CObList& items)
{
    CMemFile file(64 * 1024);
    {
        CArchive archive(&file, CArchive::store);
        items.Serialize(archive);
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void FillItems(CObList& items)
{
    for (int i = 0; i < kItems; ++i) {
        auto* item = new CBenchItem;
        item->m_id = i;
        item->m_name.Format("Service %d", i);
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
    CObList items;
    FillItems(items);
    size_t bytes = 0;
    for (auto _ : state) bytes = StoreItems(items).size();
    state.SetItemsProcessed(state.iterations() * kItems);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    FreeItems(items);
}
BENCHMARK(BM_ArchiveStoreObjects);

void BM_ArchiveLoadObjects(benchmark::State& state)
{
    CObList items;
    FillItems(items);
    const std::vector<BYTE> bytes = StoreItems(items);
    FreeItems(items);
    for (auto _ : state) {
        CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive archive(&file, CArchive::load);
        CObList loaded;
        loaded.Serialize(archive);
        benchmark::DoNotOptimize(loaded.GetCount());
        FreeItems(loaded);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ArchiveLoadObjects);

// A layout-sized tree: 200 keys of 20 values, a fifth of them 1 KB images.
CRegistryKey LayoutTree()
{
    CRegistryKey root;
    for (int k = 0; k < 200; ++k) {
        auto key = std::make_shared<CRegistryKey>();
        key->name = "Bar-" + std::to_string(k);
        for (int v = 0; v < 20; ++v) {
            CRegistryValue value;
            value.type = v % 5 == 0 ? REG_BINARY : REG_DWORD;
            value.data.assign(v % 5 == 0 ? 1024 : 4, static_cast<BYTE>(v));
            key->values["Value" + std::to_string(v)] = value;
        }
        root.subkeys[key->name] = key;
    }
    return root;
}

void BM_RegistryExportText(benchmark::State& state)
{
    const CRegistryKey root = LayoutTree();
    size_t size = 0;
    for (auto _ : state) size = RegExportText({{"HKEY_CURRENT_USER", &root}}).size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_RegistryExportText);

void BM_RegistryImportText(benchmark::State& state)
{
    const CRegistryKey root = LayoutTree();
    const std::string text = RegExportText({{"HKEY_CURRENT_USER", &root}});
    for (auto _ : state) {
        CRegistryKey back;
        std::vector<std::string> errors;
        RegImportText(text, [&](const std::string&) { return &back; }, &errors);
        benchmark::DoNotOptimize(back.subkeys.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RegistryImportText);

}  // namespace
