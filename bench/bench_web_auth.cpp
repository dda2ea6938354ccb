// How long the site takes to refuse a request: for a user name it does not know
// and for a known one with a wrong answer, in the Basic and the Digest scheme.
// The two are timed in turns in one run, so that both see the same machine;
// the counters give each one's mean in nanoseconds and their ratio (unknown /
// known), which stays within 10 % of 1 when the time of a refusal tells
// nothing of which names exist.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "web/WebSite.h"

namespace {

using namespace http::server;
using Clock = std::chrono::steady_clock;

const std::string kRealm = "Marlevo Remote Interface";

class Site {
public:
    Site() : m_site("127.0.0.1", "0", std::filesystem::temp_directory_path().string())
    {
        m_site.SetRealm(kRealm);
        for (int i = 0; i < 8; ++i)
            m_site.AddUser("viewer" + std::to_string(i), "viewer password " + std::to_string(i));
        m_site.AddUser("operator", "pa:ss word");
    }

    request Request(const std::string& authorization) const
    {
        request req;
        req.method = "GET";
        req.uri = "/index.html";
        req.headers.push_back({"Authorization", authorization});
        return req;
    }

    std::string Nonce()
    {
        request req;
        req.method = "GET";
        req.uri = "/index.html";
        reply rep;
        m_site.Handler().handle_request(req, rep);
        for (const header& h : rep.headers) {
            const size_t at = h.value.find("nonce=\"");
            if (at != std::string::npos)
                return h.value.substr(at + 7, h.value.find('"', at + 7) - at - 7);
        }
        return {};
    }

    // Nanoseconds of one refusal of `req`.
    double Refuse(const request& req)
    {
        const auto start = Clock::now();
        const bool authorized = m_site.Handler().check_credentials(req);
        const auto end = Clock::now();
        if (authorized)
            std::abort();  // every request here carries a wrong answer
        return std::chrono::duration<double, std::nano>(end - start).count();
    }

private:
    cWebSite m_site;
};

void Compare(benchmark::State& state, Site& site, const request& known, const request& unknown)
{
    constexpr int kRounds = 2000;
    double knownNs = 0;
    double unknownNs = 0;
    long refusals = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            knownNs += site.Refuse(known);
            unknownNs += site.Refuse(unknown);
        }
        refusals += kRounds;
    }
    state.counters["known_ns"] = knownNs / static_cast<double>(refusals);
    state.counters["unknown_ns"] = unknownNs / static_cast<double>(refusals);
    state.counters["unknown_per_known"] = unknownNs / knownNs;
}

void BM_RefuseBasic(benchmark::State& state)
{
    Site site;
    // operator:wrong answer, and nobody:wrong answer
    Compare(state, site, site.Request("Basic b3BlcmF0b3I6d3JvbmcgYW5zd2Vy"),
            site.Request("Basic bm9ib2R5Ondyb25nIGFuc3dlcg=="));
}

void BM_RefuseDigest(benchmark::State& state)
{
    Site site;
    const std::string nonce = site.Nonce();
    const auto digest = [&](const std::string& user) {
        return site.Request("Digest username=\"" + user + "\", realm=\"" + kRealm + "\", nonce=\"" + nonce +
                            "\", uri=\"/index.html\", qop=auth, nc=00000001, cnonce=\"0a4f113b\", "
                            "response=\"0123456789abcdef0123456789abcdef\"");
    };
    Compare(state, site, digest("operator"), digest("nobody00"));
}

BENCHMARK(BM_RefuseBasic)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_RefuseDigest)->Iterations(20)->Repetitions(3);

}  // namespace
