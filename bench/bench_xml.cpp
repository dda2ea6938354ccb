// XML document speed: parsing a 10 MB configuration-like document, loading it
// from a file, and building and saving documents of 100,000 elements. The
// build benchmark over several sizes shows that adding elements one after
// another stays linear in the document's size.
#include "core/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t kParseTextBytes = 10 * 1024 * 1024;
constexpr int kSavedElements = 100000;

// Element text as the configuration writers produce it: one element per
// line, values escaped, a few levels deep.
std::string MakeConfigurationText(size_t minimumBytes) {
    std::string text = "<Marlevo>\r\n";
    for (int input = 0; text.size() < minimumBytes; ++input) {
        text += "<Input>\r\n<Name>Service &amp; mux " + std::to_string(input) + " \xC3\xA9t\xC3\xA9</Name>\r\n";
        text += "<ID>" + std::to_string(input) + "</ID>\r\n<Enabled>1</Enabled>\r\n";
        text += "<InputParameters>\r\n<Frequency>11778000</Frequency>\r\n<SymbolRate>27500</SymbolRate>\r\n";
        text += "<IgnorePIDs>1,2,3,8191</IgnorePIDs>\r\n</InputParameters>\r\n</Input>\r\n";
    }
    return text + "</Marlevo>\r\n";
}

std::string ScratchPath(const char* name) {
    const char* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/" + name + "-" + std::to_string(getpid()) + ".xml";
}

void BuildDocument(CXmlDocument& document, int elements) {
    document.SetDocumentText(nullptr);
    document.AddElement("Marlevo");
    document.IntoElement();
    // Groups of five like an input record: the group, then four children.
    for (int added = 1; added < elements; added += 5) {
        document.AddElement("Input");
        document.AddChildElement("Name", "Service & mux");
        document.AddChildElement("ID", "42");
        document.AddChildElement("Enabled", "1");
        document.AddChildElement("Frequency", "11778000");
    }
}

void BM_ParseDocument(benchmark::State& state) {
    const std::string text = MakeConfigurationText(kParseTextBytes);
    CXmlDocument document;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.SetDocumentText(text.c_str()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["elements"] = document.GetElementCount();
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);

// Parsing texts of 10^5, 10^6 and 10^7 bytes: linear in the bytes.
void BM_ParseDocumentScaling(benchmark::State& state) {
    const std::string text = MakeConfigurationText(static_cast<size_t>(state.range(0)));
    CXmlDocument document;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.SetDocumentText(text.c_str()));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseDocumentScaling)->RangeMultiplier(10)->Range(100000, 10000000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LoadFile(benchmark::State& state) {
    const std::string path = ScratchPath("bench-load");
    const std::string text = MakeConfigurationText(kParseTextBytes);
    CXmlDocument::WriteTextFile(path.c_str(), text.c_str());
    CXmlDocument document;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.Load(path.c_str()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

void BM_BuildAndSave100k(benchmark::State& state) {
    const std::string path = ScratchPath("bench-save");
    CXmlDocument document;
    for (auto _ : state) {
        BuildDocument(document, kSavedElements);
        benchmark::DoNotOptimize(document.Save(path.c_str()));
    }
    state.counters["elements"] = document.GetElementCount();
    state.counters["bytes"] = static_cast<double>(document.GetText().size());
    std::remove(path.c_str());
}
BENCHMARK(BM_BuildAndSave100k)->Unit(benchmark::kMillisecond);

void BM_Save100k(benchmark::State& state) {
    const std::string path = ScratchPath("bench-save-only");
    CXmlDocument document;
    BuildDocument(document, kSavedElements);
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.Save(path.c_str()));
    }
    state.counters["elements"] = document.GetElementCount();
    std::remove(path.c_str());
}
BENCHMARK(BM_Save100k)->Unit(benchmark::kMillisecond);

// Time per document against its element count: O(N), not O(N^2).
void BM_BuildScaling(benchmark::State& state) {
    CXmlDocument document;
    for (auto _ : state) {
        BuildDocument(document, static_cast<int>(state.range(0)));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildScaling)->RangeMultiplier(4)->Range(12500, 800000)->Complexity(benchmark::oN)->Unit(
    benchmark::kMillisecond);

}  // namespace
