// The SVG engine's hot spots when documents load and icons change colour:
// reading path data of 10,000 commands, and a colour operation over a tree
// of 1,000 elements. Reported: commands or elements per second.
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGPath.h"
#include "toolkit/graphics/svg/KTSVGRect.h"
#include "toolkit/graphics/svg/SvgPathData.h"
#include "toolkit/graphics/svg/SvgValues.h"

namespace {

constexpr int kPathCommands = 10000;
constexpr int kGroups = 100;
constexpr int kElementsPerGroup = 9;  // with the groups themselves: 1,000 elements

// Every command kind in turn, absolute and relative, with separators left out
// where the syntax allows it.
std::string MakePathData()
{
    static const char* const kCommands[] = {"L10,20", "l-5.5.5", "H30", "v-4", "C1,2 3,4 5,6", "s1 2 3 4",
                                            "Q7,8 9,10", "t1-1", "A5,5 0 0 1 10,0", "z M3,3"};
    std::string data = "M0,0";
    for (int i = 0; i < kPathCommands - 1; ++i) {
        data += ' ';
        data += kCommands[i % (sizeof kCommands / sizeof *kCommands)];
    }
    return data;
}

void BM_ReadPathData(benchmark::State& state)
{
    const CString data = MakePathData().c_str();
    KTSvgFigures figures;
    for (auto _ : state) {
        KTSvgPathMarkers markers;
        benchmark::DoNotOptimize(SvgReadPathData(data, figures, nullptr, markers));
    }
    state.SetItemsProcessed(state.iterations() * kPathCommands);
    state.counters["figures"] = static_cast<double>(figures.size());
}
BENCHMARK(BM_ReadPathData)->Unit(benchmark::kMillisecond);

void BuildTree(CKTSVG& root)
{
    for (int g = 0; g < kGroups; ++g) {
        auto* group = new CKTSVGGroup;
        root.AddChild(group);
        for (int e = 0; e < kElementsPerGroup; ++e) {
            auto* rect = new CKTSVGRect;
            SvgParsePaint(e % 2 == 0 ? "#336699" : "orange", rect->m_fill);
            SvgParsePaint("black", rect->m_stroke);
            group->AddChild(rect);
        }
    }
}

void BM_ColorOperationOverTree(benchmark::State& state)
{
    CKTSVG root;
    BuildTree(root);
    for (auto _ : state) root.InvertColors();
    state.SetItemsProcessed(state.iterations() * kGroups * (kElementsPerGroup + 1));
}
BENCHMARK(BM_ColorOperationOverTree)->Unit(benchmark::kMicrosecond);

}  // namespace
