#include "tests/web/WebTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "web/ArchivePassword.h"

namespace webtest {

using namespace http::server;

IWebUsersStore::load_result FakeUsersStore::Load(std::vector<WebUser>& out, std::string& reason)
{
    out = users;
    reason = why;
    return result;
}

bool FakeUsersStore::Save(const std::vector<WebUser>& list)
{
    saved->push_back(list);
    return true;
}

void FakeAlc::SetLevel(int pid, int level)
{
    if (levels.at(pid) != 0)
        patcherResets.push_back(pid);
    levels[pid] = level;
}

bool FakeInput::DescribePids(const std::vector<int>& asked, std::vector<std::optional<AudioPidDescription>>& out)
{
    if (!hasPat)
        return false;
    out.clear();
    for (int pid : asked) {
        const auto found = pids.find(pid);
        out.push_back(found == pids.end() ? std::nullopt : std::optional(found->second));
    }
    return true;
}

void FakeEngine::VisitOutputs(
    const std::function<void(const std::vector<AlcOutput>&, const std::function<IServiceDescriber*(int)>&)>& visit)
{
    ++visits;
    if (beforeVisit)
        beforeVisit();
    std::lock_guard guard(lock);
    visit(outputs, [this](int id) -> IServiceDescriber* {
        const auto found = inputs.find(id);
        return found == inputs.end() ? nullptr : found->second;
    });
}

std::optional<http::server::AlcSetupMark> FakeEngine::SetupMark()
{
    if (!marks)
        return std::nullopt;
    return http::server::AlcSetupMark{changes.load(), 0};
}

DemoEngine::DemoEngine()
{
    alc.levels = {{101, 0}, {102, 3}};
    input.pids[101] = AudioPidDescription{"News <b>24</b>", "", true, false, false};
    input.pids[102] = AudioPidDescription{"News <b>24</b>", "deu", true, true, false};
    engine.outputs.push_back(AlcOutput{5, "Studio out", "UDP", 1, {&alc}});
    engine.inputs[1] = &input;
}

TempDir::TempDir()
{
    char pattern[] = "/tmp/marlevo-web-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempDir::write(const std::string& name, const std::string& text) const
{
    std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
    std::ofstream(file(name), std::ios::binary) << text;
}

std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

RunResult RunCommand(const std::string& command)
{
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), got);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void MakeArchive(const TempDir& dir, const std::vector<std::string>& names, const std::string& archive, bool encrypt)
{
    std::string command = "cd " + ShellQuote(dir.path()) + " && zip -q -X " +
                          (encrypt ? "-P " + ShellQuote(WebArchivePassword()) + " " : std::string()) +
                          ShellQuote(archive);
    for (const std::string& name : names)
        command += " " + ShellQuote(name);
    const RunResult result = RunCommand(command);
    if (result.exitCode != 0)
        throw std::runtime_error("zip failed: " + result.output);
}

std::string RawExchange(unsigned short port, const std::string& bytes, int timeoutMs)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "<connect failed>";
    }
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    pollfd waiter{fd, POLLIN, 0};
    char buffer[4096];
    while (poll(&waiter, 1, timeoutMs) > 0) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return answer;
}

HttpAnswer Curl(unsigned short port, const std::string& target, const std::string& extraArgs)
{
    TempDir dir;
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + target;
    const RunResult result = RunCommand("curl -s -S --max-time 10 --path-as-is -D " + ShellQuote(dir.file("h")) + " -o " +
                                 ShellQuote(dir.file("b")) + " -w '%{http_code}' " + extraArgs + " " +
                                 ShellQuote(url));
    HttpAnswer answer;
    answer.status = std::atoi(result.output.c_str());
    std::ifstream headers(dir.file("h"), std::ios::binary), body(dir.file("b"), std::ios::binary);
    answer.headers.assign(std::istreambuf_iterator<char>(headers), {});
    answer.body.assign(std::istreambuf_iterator<char>(body), {});
    return answer;
}

std::string SourceDir()
{
    return MARLEVO_SOURCE_DIR;
}

std::string BuiltArchive()
{
    return std::string(MARLEVO_BINARY_DIR) + "/bin/wcontent.dat";
}

}  // namespace webtest
