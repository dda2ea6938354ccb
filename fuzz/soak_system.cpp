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
#include "processors/PsiSection.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDataPid = 0x100;
constexpr int kPmtPid = 0x1000;
constexpr size_t kFilePackets = 100000;  // numbers per pass; a pass is about 18.8 MB
constexpr int kCleanPackets = 8;         // the seam of two passes stays clean
constexpr int kStopLimitSeconds = 60;
constexpr uint32_t kSeamMargin = 4;      // numbers around the last one seen may still be on their way
const char* const kInputName = "Demo Input";

using Bytes = std::vector<uint8_t>;

// One PSI section in one packet (payload unit start, pointer field 0, stuffing after it).
Bytes SectionPacket(int pid, uint8_t counter, Bytes section)
{
    const DWORD crc = PsiCrc32(section.data(), section.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        section.push_back(uint8_t(crc >> shift));
    Bytes packet(CFaultyStream::kPacketSize, 0xFF);
    packet[0] = 0x47;
    packet[1] = uint8_t(0x40 | (pid >> 8));
    packet[2] = uint8_t(pid & 0xFF);
    packet[3] = uint8_t(0x10 | (counter & 0x0F));
    packet[4] = 0;
    std::memcpy(&packet[5], section.data(), section.size());
    return packet;
}

// A PAT naming one program and its PMT naming the data PID, so that the input
// analyses the data PID (continuity included).
Bytes ProgramTables()
{
    const Bytes pat = {0x00, 0xB0, 13, 0x00, 0x01, 0xC1, 0x00, 0x00,
                       0x00, 0x01, uint8_t(0xE0 | (kPmtPid >> 8)), uint8_t(kPmtPid & 0xFF)};
    const Bytes pmt = {0x02, 0xB0, 18, 0x00, 0x01, 0xC1, 0x00, 0x00,
                       uint8_t(0xE0 | (kDataPid >> 8)), uint8_t(kDataPid & 0xFF), 0xF0, 0x00,
                       0x06, uint8_t(0xE0 | (kDataPid >> 8)), uint8_t(kDataPid & 0xFF), 0xF0, 0x00};
    Bytes out = SectionPacket(0, 0, pat);
    const Bytes second = SectionPacket(kPmtPid, 0, pmt);
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

// The file: tables, clean packets, kFilePackets numbers with faults, clean packets again.
Bytes MakeFile(CFaultyStream& stream)
{
    stream.SetFaults(false);
    stream.ProduceNumbers(kCleanPackets);
    stream.SetFaults(true);
    stream.ProduceNumbers(kCleanPackets + kFilePackets);
    stream.SetFaults(false);
    stream.ProduceNumbers(2 * kCleanPackets + kFilePackets + 1);
    Bytes file = ProgramTables();
    const Bytes& body = stream.Finish();
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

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

// Counts, per number, the intact copies that came out of the pipe, and the passes.
class CPassCounter {
public:
    explicit CPassCounter(size_t numbers) : m_counts(numbers, 0) {}

    void Feed(const uint8_t* bytes, size_t count)
    {
        m_pending.insert(m_pending.end(), bytes, bytes + count);
        size_t at = 0;
        for (; at + CFaultyStream::kPacketSize <= m_pending.size(); at += CFaultyStream::kPacketSize)
            Packet(&m_pending[at]);
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(at));
    }

    uint64_t m_packets = 0;
    uint64_t m_misaligned = 0;  // 188-byte units of the output that do not begin with a sync byte
    uint32_t m_passes = 0;
    uint32_t m_lastInPass = 0;  // highest number seen in the current pass
    std::vector<uint32_t> m_counts;

private:
    void Packet(const uint8_t* packet)
    {
        ++m_packets;
        if (packet[0] != 0x47)
            ++m_misaligned;
        uint32_t number = 0;
        if (!CFaultyStream::ReadNumber(packet, number) || number >= m_counts.size())
            return;
        if (number == 0) {
            ++m_passes;
            m_lastInPass = 0;
        }
        if (number > m_lastInPass && number < m_lastInPass + 1000)
            m_lastInPass = number;
        ++m_counts[number];
    }

    Bytes m_pending;
};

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

struct CTally {
    uint64_t intact = 0, alike = 0, lost = 0, lostAlike = 0, surplus = 0;
};

// Every complete pass must have brought each intact number as often as the file holds
// it; the pass that was cut short, up to the last number it reached.
CTally Tally(const CFaultyStream& stream, const CPassCounter& counter)
{
    CTally tally;
    const uint32_t complete = counter.m_passes > 0 ? counter.m_passes - 1 : 0;
    for (uint32_t n = 0; n < stream.Numbers(); ++n) {
        if (stream.Status(n) == CFaultyStream::kFaulty)
            continue;
        const uint64_t copies = uint64_t(stream.Copies(n));
        const bool reached = n + kSeamMargin <= counter.m_lastInPass;
        const uint64_t least = copies * (complete + (reached ? 1 : 0));
        const uint64_t most = copies * counter.m_passes;
        const uint64_t seen = counter.m_counts[n];
        if (seen > most) {
            tally.surplus += seen - most;
            continue;
        }
        if (stream.Status(n) == CFaultyStream::kIndistinguishable) {
            tally.alike += least;
            tally.lostAlike += seen < least ? least - seen : 0;
            continue;
        }
        tally.intact += least;
        if (seen < least) {
            if (tally.lost < 20)
                std::fprintf(stderr, "soak: intact packet %u (%c, after %c) came %llu times in %llu passes\n", n,
                             stream.Kind(n), n > 0 ? stream.Kind(n - 1) : ' ', static_cast<unsigned long long>(seen),
                             static_cast<unsigned long long>(least / copies));
            tally.lost += least - seen;
        }
    }
    return tally;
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
    const Bytes file = MakeFile(stream);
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
