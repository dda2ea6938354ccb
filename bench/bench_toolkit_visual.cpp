// Reading and writing a visual description of 10,000 hosted elements.
#include <benchmark/benchmark.h>

#include "toolkit/visual/description/KTVisualInfo.h"

namespace {

constexpr int kElements = 10000;

void Fill(CKTVisualInfo& info)
{
    for (int i = 0; i < kElements; ++i) {
        CKTVisualInfo::XElement* element = nullptr;
        if (i % 3 == 0) {
            auto* edit = new CKTVisualInfo::XElementControlEdit;
            edit->m_strText.Format("value %d", i);
            edit->m_Colors.textColor = RGB(i % 256, 0, 0);
            element = edit;
        } else if (i % 3 == 1) {
            auto* grid = new CKTVisualInfo::XElementControlGrid;
            grid->m_Colors.evenColors.fillColor = RGB(0, i % 256, 0);
            element = grid;
        } else {
            element = new CKTVisualInfo::XElementControlHost;
        }
        element->m_ID.m_Value = i;
        element->m_rect = CRect(i, i, i + 20, i + 10);
        info.GetContainer().m_arElements.Add(element);
    }
}

void BM_WriteDescription(benchmark::State& state)
{
    CKTVisualInfo info;
    Fill(info);
    for (auto _ : state) {
        CString text;
        info.WriteToXml(text);
        benchmark::DoNotOptimize(text.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_WriteDescription)->Unit(benchmark::kMillisecond);

void BM_ReadDescription(benchmark::State& state)
{
    CKTVisualInfo info;
    Fill(info);
    CString text;
    info.WriteToXml(text);
    for (auto _ : state) {
        CKTVisualInfo read;
        benchmark::DoNotOptimize(read.ReadFromXml(text));
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ReadDescription)->Unit(benchmark::kMillisecond);

}  // namespace
