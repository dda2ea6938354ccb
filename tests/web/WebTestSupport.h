// A web server on 127.0.0.1 with a free port, a test archive, fake users and a fake
// engine; plus the real clients the tests drive it with.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "web/AudioLevelEngine.h"
#include "web/WebServer.h"
#include "web/WebUsersStore.h"

namespace webtest {

class FakeUsersStore : public http::server::IWebUsersStore {
public:
    load_result result = load_result::missing;
    std::vector<http::server::WebUser> users;
    std::string why = "line 3: the element \"Users\" is not closed";
    // Outlives the store, which the server owns.
    std::shared_ptr<std::vector<std::vector<http::server::WebUser>>> saved =
        std::make_shared<std::vector<std::vector<http::server::WebUser>>>();

    load_result Load(std::vector<http::server::WebUser>& out, std::string& reason) override;
    bool Save(const std::vector<http::server::WebUser>& list) override;
};

class FakeAlc : public http::server::IAudioLevelTable {
public:
    std::map<int, int> levels;  // selected PIDs and their levels
    std::vector<int> patcherResets;
    bool IsSelected(int pid) const override { return levels.count(pid) != 0; }
    int GetLevel(int pid) const override { return levels.at(pid); }
    void SetLevel(int pid, int level) override;
};

class FakeInput : public http::server::IServiceDescriber {
public:
    bool hasPat = true;
    std::map<int, http::server::AudioPidDescription> pids;
    bool DescribePids(const std::vector<int>& asked,
                      std::vector<std::optional<http::server::AudioPidDescription>>& out) override;
};

// Outputs and inputs behind one lock, as the application holds them.
class FakeEngine : public http::server::IAudioLevelEngine {
public:
    std::mutex lock;
    std::vector<http::server::AlcOutput> outputs;
    std::map<int, FakeInput*> inputs;
    // With marks, the engine marks its state with `changes`, which a test moves after
    // each change it makes; without, it can't tell (the default).
    bool marks = false;
    std::atomic<uint64_t> changes{0};
    std::atomic<int> visits{0};
    std::function<void()> beforeVisit;  // runs at the start of each visit, outside the lock
    void VisitOutputs(const std::function<void(const std::vector<http::server::AlcOutput>&,
                                               const std::function<http::server::IServiceDescriber*(int)>&)>&
                          visit) override;
    std::optional<http::server::AlcSetupMark> SetupMark() override;
};

// One output (ID 5, source input 1) with an ALC on PIDs 101 (MPEG audio) and 102 (AC-3,
// German) of the service "News <b>24</b>".
struct DemoEngine {
    FakeAlc alc;
    FakeInput input;
    FakeEngine engine;
    DemoEngine();
};

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, const std::string& text) const;

private:
    std::string m_path;
};

struct RunResult {
    int exitCode = -1;
    std::string output;
};
RunResult RunCommand(const std::string& command);
std::string ShellQuote(const std::string& text);

// Zips the files of `dir` (relative names) into `archive` with the archive password.
void MakeArchive(const TempDir& dir, const std::vector<std::string>& names, const std::string& archive,
                 bool encrypt = true);

// Sends `bytes` on a fresh loopback connection, half-closes nothing, and reads until the
// server closes or `timeoutMs` passes.
std::string RawExchange(unsigned short port, const std::string& bytes, int timeoutMs = 3000);

struct HttpAnswer {
    int status = 0;
    std::string headers;  // raw header block of the last response
    std::string body;
};
// curl with extra arguments against http://127.0.0.1:port + target.
HttpAnswer Curl(unsigned short port, const std::string& target, const std::string& extraArgs = "");

std::string SourceDir();
std::string BuiltArchive();

}  // namespace webtest
