// Load on the web server through wrk over loopback: requests per second for the JSON
// level read and for a static page from the content archive, at 1, 16 and 64 connections.
// And the request parser alone, at three sizes of head and of body (each within the
// parser's bounds): linear in the bytes.
// Each case runs wrk for a bounded time (MARLEVO_WRK_SECONDS, default 3) against a server
// on 127.0.0.1 with a free port; the engine behind the JSON page is a one-ALC stand-in.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "web/AudioLevelEngine.h"
#include "web/RequestParser.h"
#include "web/WebServer.h"

namespace {

using namespace http::server;

class DemoAlc : public IAudioLevelTable {
public:
    bool IsSelected(int pid) const override { return pid == 101; }
    int GetLevel(int) const override { return m_level; }
    void SetLevel(int, int level) override { m_level = level; }

private:
    int m_level = -6;
};

class DemoEngine : public IAudioLevelEngine {
public:
    void VisitOutputs(const std::function<void(const std::vector<AlcOutput>&,
                                               const std::function<IServiceDescriber*(int)>&)>& visit) override
    {
        std::lock_guard guard(m_lock);
        visit(m_outputs, [](int) -> IServiceDescriber* { return nullptr; });
    }

private:
    std::mutex m_lock;
    DemoAlc m_alc;
    std::vector<AlcOutput> m_outputs{AlcOutput{5, "Studio out", "UDP", 1, {&m_alc}}};
};

CWebServer& Server()
{
    static DemoEngine engine;
    static std::unique_ptr<CWebServer> server = [] {
        auto s = std::make_unique<CWebServer>(nullptr);
        s->SetEndpoint("127.0.0.1", "0");
        s->SetContentPath((std::filesystem::read_symlink("/proc/self/exe").parent_path() / "wcontent.dat").string());
        s->SetAudioLevelEngine(&engine);
        if (!s->Start())
            std::abort();
        return s;
    }();
    return *server;
}

double RunWrk(const std::string& target, int connections)
{
    const char* seconds = std::getenv("MARLEVO_WRK_SECONDS");
    const std::string command = "wrk -t " + std::to_string(connections < 4 ? connections : 4) + " -c " +
                                std::to_string(connections) + " -d " + (seconds ? seconds : "3") +
                                "s 'http://127.0.0.1:" + std::to_string(Server().LocalPort()) + target + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    std::array<char, 512> line{};
    double rate = 0;
    while (std::fgets(line.data(), line.size(), pipe)) {
        if (std::sscanf(line.data(), "Requests/sec: %lf", &rate) == 1)
            break;
    }
    pclose(pipe);
    return rate;
}

void Load(benchmark::State& state, const char* target)
{
    const int connections = static_cast<int>(state.range(0));
    double rate = 0;
    for (auto _ : state)
        rate = RunWrk(target, connections);
    state.counters["requests_per_s"] = rate;
}

void BM_JsonGetAudioLevel(benchmark::State& state)
{
    Load(state, "/json.htm?command=getAudioLevel&TSRef=5&PID=101");
}

void BM_StaticPage(benchmark::State& state)
{
    Load(state, "/style.css");
}

BENCHMARK(BM_JsonGetAudioLevel)->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->UseRealTime();
BENCHMARK(BM_StaticPage)->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->UseRealTime();

// One request of `headers` header lines and a body of `body` bytes, parsed a
// byte at a time as a connection reads it.
void ParseRequest(benchmark::State& state, int headers, int body)
{
    std::string text = "POST /json.htm?command=getAudioLevel HTTP/1.0\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < headers; ++i)
        text += "X-Field-" + std::to_string(i) + ": value\r\n";
    text += "Content-Length: " + std::to_string(body) + "\r\n\r\n" + std::string(size_t(body), 'b');
    for (auto _ : state) {
        http::server::request_parser parser;
        http::server::request request;
        http::server::request_parser::result_type result = http::server::request_parser::indeterminate;
        for (size_t i = 0; i < text.size() && result == http::server::request_parser::indeterminate; ++i)
            result = parser.consume(request, text[i]);
        if (result != http::server::request_parser::good) {
            state.SkipWithError("the request was not read");
            break;
        }
        benchmark::DoNotOptimize(request.headers.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.SetComplexityN(int64_t(text.size()));
}

void BM_ParseRequestHead(benchmark::State& state) { ParseRequest(state, int(state.range(0)), 0); }
BENCHMARK(BM_ParseRequestHead)->Arg(10)->Arg(50)->Arg(250)->Complexity(benchmark::oN);

void BM_ParseRequestBody(benchmark::State& state) { ParseRequest(state, 2, int(state.range(0))); }
BENCHMARK(BM_ParseRequestBody)->Arg(1000)->Arg(8000)->Arg(64000)->Complexity(benchmark::oN);

}  // namespace
