// The SVG engine's hot spots when documents load and icons change colour:
// reading path data of 10,000 commands, a colour operation over a tree of
// 1,000 elements, the standard icons loaded and rendered at 32 x 32, and a
// document of 1,000 elements drawn through the GDI back end, and a document
// of 4,000 "use" elements read, half naming earlier elements and half a
// missing one. Reported: commands, elements or icons per second.
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"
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

constexpr UINT kStandardIconsId = 17321;
constexpr int kIconSide = 32;

void BM_StandardIconsLoadedAndRendered(benchmark::State& state)
{
    CKTGraphicsManager::SetDefaultType(CKTGraphicsManager::kGdi);
    INT_PTR icons = 0;
    for (auto _ : state) {
        CKTSVGImageList list(kStandardIconsId);
        icons = list.GetCount();
        for (INT_PTR i = 0; i < icons; ++i) {
            HBITMAP bitmap = list.GetAt(i)->ExportToBitmap(CSize(kIconSide, kIconSide),
                                                           CKTSVGImage::kAlphaBackground, TRUE, FALSE);
            if (bitmap != nullptr) ::DeleteObject(bitmap);
        }
    }
    state.SetItemsProcessed(state.iterations() * icons);
}
BENCHMARK(BM_StandardIconsLoadedAndRendered)->Unit(benchmark::kMillisecond);

// Groups of nine shapes of every kind, with a gradient and a style sheet.
std::string MakeDocument(int groups = kGroups)
{
    static const char* const kShapes[] = {
        "<rect x='1' y='1' width='10' height='6' class='a'/>", "<rect width='5' height='5' rx='1' fill='url(#g)'/>",
        "<circle cx='8' cy='8' r='4'/>", "<ellipse cx='4' cy='4' rx='3' ry='2'/>", "<line x2='16' y2='16'/>",
        "<polyline points='0 0 4 8 8 0'/>", "<polygon points='0 0 16 0 8 16' fill-rule='evenodd'/>",
        "<path d='M0 0C4 8 12 8 16 0'/>", "<text x='2' y='12'>ab</text>"};
    std::string text = "<svg width='256' height='256'><style>.a{fill:red;stroke:blue}</style>"
                       "<linearGradient id='g'><stop offset='0' stop-color='red'/><stop offset='1'/></linearGradient>";
    for (int g = 0; g < groups; ++g) {
        text += "<g transform='translate(" + std::to_string(g % 10 * 24) + "," + std::to_string(g / 10 * 24) +
                ")' stroke='black'>";
        for (int e = 0; e < kElementsPerGroup; ++e) text += kShapes[e];
        text += "</g>";
    }
    return text + "</svg>";
}

void BM_ThousandElementDocumentDrawn(benchmark::State& state)
{
    CKTGraphicsManager::SetDefaultType(CKTGraphicsManager::kGdi);
    const std::string text = MakeDocument();
    CKTSVGImage image;
    if (!image.LoadFromBuffer(text.c_str(), static_cast<UINT>(text.size()))) state.SkipWithError("not read");
    for (auto _ : state) {
        HBITMAP bitmap = image.ExportToBitmap(CSize(256, 256), RGB(255, 255, 255), FALSE, FALSE);
        if (bitmap != nullptr) ::DeleteObject(bitmap);
    }
    state.SetItemsProcessed(state.iterations() * kGroups * (kElementsPerGroup + 1));
}
BENCHMARK(BM_ThousandElementDocumentDrawn)->Unit(benchmark::kMillisecond);

// Reading a document of N elements (groups of ten): linear in N.
void BM_ReadDocument(benchmark::State& state)
{
    const std::string text = MakeDocument(int(state.range(0) / (kElementsPerGroup + 1)));
    for (auto _ : state) {
        CKTSVGImage image;
        if (!image.LoadFromBuffer(text.c_str(), static_cast<UINT>(text.size()))) {
            state.SkipWithError("not read");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadDocument)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

constexpr int kUses = 4000;

// Each lookup of a referenced id once searched the whole tree read so far:
// reading took the square of the element count.
void BM_UsesRead(benchmark::State& state)
{
    std::string text = "<svg><defs>";
    for (int i = 0; i < kUses / 2; ++i) text += "<rect id='r" + std::to_string(i) + "' width='1' height='1'/>";
    text += "</defs><g>";
    for (int i = 0; i < kUses / 2; ++i)
        text += "<use href='#r" + std::to_string(i) + "'/><use href='#missing' fill='url(#none)'/>";
    text += "</g></svg>";
    for (auto _ : state) {
        CKTSVGImage image;
        if (!image.LoadFromBuffer(text.c_str(), static_cast<UINT>(text.size()))) state.SkipWithError("not read");
    }
    state.SetItemsProcessed(state.iterations() * kUses);
}
BENCHMARK(BM_UsesRead)->Unit(benchmark::kMillisecond);

}  // namespace
