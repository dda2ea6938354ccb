// Soak of the built program: marlevo runs on a File Input that loops a stream into
// which faults were injected (bit flips, dropped, duplicated and swapped packets,
// garbage runs, packets cut short; fuzz/FaultyStream.h), with one File Output that
// writes into a pipe this program reads. After the given time the program is asked
// to stop (SIGTERM). It must have kept running, must end with exit code 0 in time,
// its log must show the input started and stopped, with none of the input road's
// fault endings (the road logs no line per fault: continuity errors and sync losses
// are counted, not logged), and every intact packet of every pass through
// the file must have reached the output, as often as it was in the file (packets
// that no reader can tell from the faults around them are counted apart).
// Runs in a network namespace of its own when it can, so its web port meets no other.
//
// Usage: soak_system [SECONDS [SEED]]   (default 600 s)
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FaultyStream.h"
#include "fuzz/SoakMaterial.h"

namespace {

namespace fs = std::filesystem;

using namespace soak;

constexpr size_t kFilePackets = 100000;  // numbers per pass; a pass is about 18.8 MB
constexpr int kStopLimitSeconds = 60;
const char* const kInputName = "Demo Input";

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DailyLog(const fs::path& folder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename().string().ends_with("_log.txt"))
            return ReadText(entry.path());
    }
    return std::string();
}

// Starts the program in `folder` (its own network namespace when possible).
pid_t StartProgram(const fs::path& folder)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    if (unshare(CLONE_NEWNET) == 0 && std::system("ip link set lo up") != 0)
        std::fprintf(stderr, "soak: loopback of the private namespace not up\n");
    const int out = ::open((folder / "console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    if (chdir(folder.c_str()) != 0)
        _exit(126);
    setenv("MARLEVO_COMMON_FILES", MARLEVO_SOAK_PLUGIN_ROOT, 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const std::string program = (folder / "marlevo").string();
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

struct CRunResult {
    bool keptRunning = true;
    int exitCode = -1;
};

CRunResult RunAndRead(const fs::path& folder, const fs::path& pipe, int seconds, CPassCounter& counter)
{
    CRunResult run;
    // Opened for reading and writing: neither side waits for the other at open, and
    // the pipe never reads as ended while the program reopens its output.
    const int reader = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    const pid_t child = StartProgram(folder);
    std::vector<uint8_t> chunk(1 << 20);
    const auto drain = [&] {
        for (;;) {
            const ssize_t got = ::read(reader, chunk.data(), chunk.size());
            if (got <= 0)
                return;
            counter.Feed(chunk.data(), size_t(got));
        }
    };
    const auto stopAt = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool exited = false;
    int status = 0;
    while (std::chrono::steady_clock::now() < stopAt && !exited) {
        pollfd poller{reader, POLLIN, 0};
        poll(&poller, 1, 100);
        drain();
        exited = waitpid(child, &status, WNOHANG) == child;
    }
    if (exited) {
        run.keptRunning = false;
    } else {
        kill(child, SIGTERM);
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::seconds(kStopLimitSeconds);
        while (!exited && std::chrono::steady_clock::now() < killAt) {
            pollfd poller{reader, POLLIN, 0};
            poll(&poller, 1, 50);
            drain();
            exited = waitpid(child, &status, WNOHANG) == child;
        }
        if (!exited) {
            std::fprintf(stderr, "soak: the program did not stop within %d s\n", kStopLimitSeconds);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
    }
    drain();
    ::close(reader);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

bool CheckLog(const std::string& log)
{
    const std::string name = kInputName;
    const std::vector<std::string> wanted = {"Input: " + name + " Started", "Input: " + name + " Stopped",
                                             "Stopping Done..."};
    // The input road's endings and its loss of input: none may happen on a faulty stream.
    const std::vector<std::string> unwanted = {"End of Stream...!", "To many Sync byte errors (", "To many TS Errors (>=25)!",
                                               "Source streaming error...!", "Input Lost Detected"};
    bool good = true;
    for (const std::string& text : wanted) {
        if (log.find(text) == std::string::npos) {
            std::fprintf(stderr, "soak: the log lacks \"%s\"\n", text.c_str());
            good = false;
        }
    }
    for (const std::string& text : unwanted) {
        if (log.find(text) != std::string::npos) {
            std::fprintf(stderr, "soak: the log holds \"%s\"\n", text.c_str());
            good = false;
        }
    }
    return good;
}

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 0)) : 20261212u;
    char folderName[] = "/tmp/marlevo-soak-XXXXXX";
    if (mkdtemp(folderName) == nullptr) {
        std::perror("soak: temporary folder");
        return 1;
    }
    const fs::path folder = folderName;
    const fs::path data = folder / "data";
    std::error_code error;
    fs::copy_file(MARLEVO_SOAK_PROGRAM, folder / "marlevo", error);
    if (error) {
        std::fprintf(stderr, "soak: the program %s is not built (%s)\n", MARLEVO_SOAK_PROGRAM, error.message().c_str());
        return 1;
    }
    const fs::path content = fs::path(MARLEVO_SOAK_PLUGIN_ROOT) / "wcontent.dat";
    if (fs::exists(content))
        fs::copy_file(content, folder / "wcontent.dat", error);
    fs::create_directories(data);

    CFaultyStream stream(seed, kDataPid);
    const Bytes file = MakeFile(stream, kFilePackets);
    std::ofstream(data / "faulty.ts", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const fs::path pipe = data / "output.ts";
    if (mkfifo(pipe.c_str(), 0600) != 0) {
        std::perror("soak: output pipe");
        return 1;
    }
    const std::string configure = std::string("python3 '") + MARLEVO_SOURCE_DIR + "/scripts/demo_config.py' '" +
                                  folder.string() + "' '" + data.string() + "' --soak '" + (data / "faulty.ts").string() +
                                  "' '" + pipe.string() + "'";
    if (std::system(configure.c_str()) != 0) {
        std::fprintf(stderr, "soak: configuring failed: %s\n", configure.c_str());
        return 1;
    }

    CPassCounter counter(stream.Numbers());
    const CRunResult run = RunAndRead(folder, pipe, seconds, counter);
    const bool logGood = CheckLog(DailyLog(data / "Logs"));
    const CTally tally = Tally(stream, counter);

    const CFaultCounts& f = stream.Faults();
    std::printf("soak: %d s in %s, seed %u, %zu numbers a pass, %u passes begun, %llu packets out\n", seconds,
                folder.c_str(), seed, stream.Numbers(), counter.m_passes,
                static_cast<unsigned long long>(counter.m_packets));
    std::printf("soak: faults a pass: %llu flips, %llu drops, %llu duplicates, %llu swaps, %llu garbage runs, "
                "%llu truncations\n",
                static_cast<unsigned long long>(f.flips), static_cast<unsigned long long>(f.drops),
                static_cast<unsigned long long>(f.duplicates), static_cast<unsigned long long>(f.swaps),
                static_cast<unsigned long long>(f.garbage), static_cast<unsigned long long>(f.truncations));
    std::printf("soak: %llu intact packets due at the output, %llu lost; %llu more could not be told from the "
                "faults around them, %llu of them lost; %llu surplus copies; %llu output units without sync byte\n",
                static_cast<unsigned long long>(tally.intact), static_cast<unsigned long long>(tally.lost),
                static_cast<unsigned long long>(tally.alike), static_cast<unsigned long long>(tally.lostAlike),
                static_cast<unsigned long long>(tally.surplus), static_cast<unsigned long long>(counter.m_misaligned));
    std::printf("soak: the program %s, exit code %d\n", run.keptRunning ? "kept running" : "ended by itself",
                run.exitCode);
    const bool good = run.keptRunning && run.exitCode == 0 && logGood && counter.m_passes >= 2 && tally.lost == 0 &&
                      tally.surplus == 0 && counter.m_misaligned == 0 && tally.intact > 0;
    if (good)
        fs::remove_all(folder, error);
    else
        std::fprintf(stderr, "soak: the run's folder is kept: %s\n", folder.c_str());
    return good ? 0 : 1;
}
