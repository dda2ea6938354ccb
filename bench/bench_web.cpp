// Load on the web server through wrk over loopback: requests per second for the JSON
// level read and for a static page from the content archive, at 1, 16 and 64 connections.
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

}  // namespace
