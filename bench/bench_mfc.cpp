// Class-library hot paths: formatting log text, splitting lines, map lookups
// and reading text files line by line.
#include <benchmark/benchmark.h>

#include <afx.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Times four string, map and file operations, each in a benchmark of its own whose input is built
// before the timed loop. The functions share no state. Results go through DoNotOptimize so that
// the compiler can't drop the work behind them.
static void BM_CStringFormat64(benchmark::State& state)
{
    CString text;
    uint64_t counter = 1234567890123ull;
    for (auto _ : state) {
        text.Format("PID 0x%04X: %I64u packets, %.1f Mbps", 0x1FFF, counter++, 38.015);
        benchmark::DoNotOptimize(text.GetString());
    }
}
BENCHMARK(BM_CStringFormat64);

static void BM_CStringTokenize(benchmark::State& state)
{
    const CString line("input=1;pid=256;type=video;rate=38015000;name=Channel One;lang=eng");
    for (auto _ : state) {
        int pos = 0;
        int count = 0;
        // pos turns -1 only on the call after the last field, so the six fields here give a count
        // of 6.
        for (CString token = line.Tokenize(";", pos); pos != -1; token = line.Tokenize(";", pos)) ++count;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_CStringTokenize);

static void BM_CMapLookup(benchmark::State& state)
{
    CMap<UINT, UINT, int, int> map;
    const UINT entries = static_cast<UINT>(state.range(0));
    for (UINT i = 0; i < entries; ++i) map[i * 7] = static_cast<int>(i);
    UINT key = 0;
    for (auto _ : state) {
        int value = 0;
        benchmark::DoNotOptimize(map.Lookup(key, value));
        // Steps through the stored keys only, so every lookup hits: with 100 entries, 693 is
        // followed by 0.
        key = (key + 7) % (entries * 7);
    }
}
BENCHMARK(BM_CMapLookup)->Arg(100)->Arg(100000);

static void BM_StdioReadString(benchmark::State& state)
{
    char path[] = "/tmp/marlevo-bench-XXXXXX";
    const int fd = ::mkstemp(path);
    std::string content;
    for (int i = 0; i < 20000; ++i) content += "2024-03-05 13:02:03 PID 0x0100 continuity error\r\n";
    ::write(fd, content.data(), content.size());
    ::close(fd);
    for (auto _ : state) {
        // Opened anew in each pass, so reading starts at the first line and the time includes
        // opening and closing.
        CStdioFile file(path, CFile::modeRead);
        CString line;
        int lines = 0;
        while (file.ReadString(line)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(content.size()));
    ::unlink(path);
}
BENCHMARK(BM_StdioReadString);
