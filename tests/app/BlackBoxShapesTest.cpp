// The built program on streams shaped like real broadcast captures: the PSI
// packed back to back with adaptation fields and damaged copies between good
// ones, an 8-programme multiplex of a dozen MP2, three E-AC-3, an MP3 and an
// AC-3 track with teletext and DVB subtitle PIDs, and a one-programme capture.
// Each runs in a folder and network namespace of its own, its File Input
// looping the file, one File Output behind a level controller at 0 dB on
// every audio PID and one behind a controller with steps. Checked: the PSI of
// the output as ffprobe sees it, the web interface's names and languages,
// byte-identical pass-through at 0 dB, the measured level of each step, and
// the log lines of what the input met (CRC errors, a table wrong at the source).
#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "AppTestSupport.h"
#include "tests/MaterialCache.h"
#include "tests/core/TempFolder.h"
#include "tests/engine/StreamShapes.h"

namespace {

namespace fs = std::filesystem;
using apptest::Quote;
using apptest::RunShell;

// The level controller's delay line may hold some seconds of a multiplex (an
// AC-3 patcher asks for 24 packets per packet between two of its PID's): the
// run is long enough for patched audio to follow.
constexpr int kRunSeconds = 22;
constexpr int kUdpPort = 5004;
using apptest::kMp2StepDb;
constexpr double kLevelToleranceDb = 0.5;

struct CStep {
    int pid;
    int db;
    bool mpegAudio;  // moves in whole scale factor steps
};

struct CBlackBoxCase {
    const char* name;
    bool multiplex;  // else one programme
    streamshapes::CShape shape;
    std::vector<int> audioPids;
    std::vector<CStep> steps;
    std::vector<std::string> logLines = {};  // each in the program's log
    std::vector<std::string> loggedOnce = {};  // each in the program's log exactly once
    streamshapes::CPmtEdits edits = {};  // of the one programme's PMT
};

const CBlackBoxCase kCases[] = {
    {"Multiplex",
     true,
     {"multiplex", true, 100, 2, false},
     {0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109, 0x10a, 0x10b, 0x10c, 0x10d, 0x10e, 0x10f, 0x110, 0x111,
      0x112},
     {{0x102, 6, true}, {0x10e, -4, false}, {0x112, -5, false}}},
    {"OneProgrammeWithShortDamagedPat",
     false,
     {"single", false, 7, 2, true},
     {0x101, 0x102, 0x103},
     {{0x101, 5, false}, {0x103, -6, false}}},
    // As recorded off air: a PMT whose CRC is wrong in every copy, a PAT copy with
    // section_length 1, and now and then a packet flagged with a transport error (such
    // a packet passes unpatched and its PID's patcher waits for the next PES).
    {"OneProgrammePmtCrcWrongInEveryCopy",
     false,
     {.name = "single-pmt-crc", .adaptationBytes = 7, .damagedCopyEvery = 3, .damagedLength = true,
      .pmtCrcWrong = true, .errorIndicatorEvery = 997, .shortLength = 1},
     {0x101, 0x102, 0x103},
     {{0x102, -4, false}},
     {"CRC Error Detected (PMT section dropped)",
      "PMT CRC wrong at the source (the same section twice): table used as sent",
      "Malformed PAT section dropped: shorter than its header and CRC"}},
    // As a receiver with byte errors gives it: a PMT of 399 bytes over three packets,
    // damaged in every copy at places of its own. The byte-wise majority of three
    // copies, proven by the CRC, is the programme every other receiver plays: its
    // audio is named, listed and levelled, and the recovery logged once.
    {"OneProgrammePmtDamagedInEveryCopy",
     false,
     {.name = "single-pmt-damaged", .pmtWrongBytes = 6},
     {0x101, 0x102, 0x103},
     {{0x102, -4, false}},
     {"CRC Error Detected (PMT section dropped)"},
     {"PMT section recovered from 3 damaged copies"},
     {{}, streamshapes::PaddingDescriptors(0x100, 399 - 81)}},  // ffmpeg writes 81 bytes
};


std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// ffprobe's programmes: number, PMT PID, PCR PID and the stream ids, one line each.
std::string ProbedProgrammes(const std::string& path)
{
    return RunShell("ffprobe -v error -show_entries program=program_id,pmt_pid,pcr_pid:program_stream=id,codec_name "
                    "-of compact=p=0 " + Quote(path) + " 2>&1");
}

// Per stream id (as a number): its codec and language as ffprobe tells them.
std::map<int, std::pair<std::string, std::string>> ProbedStreams(const std::string& path)
{
    std::map<int, std::pair<std::string, std::string>> streams;
    std::istringstream lines(RunShell("ffprobe -v error -show_entries stream=id,codec_name:stream_tags=language "
                                      "-of compact=p=0 " + Quote(path) + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> fields;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '|');) {
            const size_t equals = part.find('=');
            if (equals != std::string::npos)
                fields[part.substr(0, equals)] = part.substr(equals + 1);
        }
        if (fields.count("id"))
            streams[static_cast<int>(std::strtol(fields["id"].c_str(), nullptr, 0))] = {fields["codec_name"],
                                                                                       fields["tag:language"]};
    }
    return streams;
}

// Per stream id (as a number): the service name ffprobe gives the programme
// that carries it (the first programme that lists it), from one probe.
std::map<int, std::string> ProbedServices(const std::string& path)
{
    std::istringstream lines(RunShell("ffprobe -v error -show_entries program_tags=service_name:program_stream=id "
                                      "-of compact=p=0 " + Quote(path) + " 2>/dev/null"));
    std::map<int, std::string> services;
    std::string service;
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("service_name=");
        if (at != std::string::npos)
            service = line.substr(at + 13, line.find('|', at) == std::string::npos ? std::string::npos
                                                                                     : line.find('|', at) - at - 13);
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '|');) {
            if (field.rfind("id=0x", 0) == 0)
                services.emplace(static_cast<int>(std::strtol(field.c_str() + 3, nullptr, 16)), service);
        }
    }
    return services;
}

// The median RMS level in dB of the half seconds of each stepped audio stream
// of a file (AC-3 with dialnorm applied), from one ffmpeg run: a seam where the
// looped input starts again (its patcher finding its footing anew) moves one of
// them, not the median.
std::vector<double> Levels(const std::string& path, const std::vector<CStep>& steps)
{
    std::vector<std::string> streams;
    bool ac3 = false;
    for (const CStep& step : steps) {
        streams.push_back("i:" + std::to_string(step.pid));
        ac3 = ac3 || !step.mpegAudio;
    }
    std::vector<double> medians;
    for (std::vector<double> levels : apptest::AudioSliceLevels(path, streams, ac3, 22050)) {
        if (levels.size() < 3) {
            medians.push_back(-1000.0);
            continue;
        }
        levels.pop_back();  // the last one may be cut short
        std::sort(levels.begin(), levels.end());
        medians.push_back(levels[levels.size() / 2]);
    }
    return medians;
}

// The last fifth of a file, in whole packets, as a file of its own: what the
// output wrote once its delay line ran (the file's timestamps restart at each loop).
std::string Tail(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const size_t from = bytes.size() * 4 / 5 / 188 * 188;
    const std::string tail = path + ".tail.ts";
    std::ofstream(tail, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data() + from), static_cast<std::streamsize>(bytes.size() - from));
    return tail;
}

class BlackBoxShapesTest : public ::testing::TestWithParam<CBlackBoxCase> {
protected:
    void SetUp() override
    {
        const fs::path program = fs::path(plugintest::ProjectPluginRoot()) / "marlevo";
        if (!fs::exists(program))
            GTEST_SKIP() << "the program is not built";
        fs::copy_file(program, m_folder.Path() / "marlevo");
        fs::create_directories(Data());
        MakeStream();
        ASSERT_FALSE(m_stream.empty()) << "ffmpeg made no stream";
        std::string levels;
        for (int pid : GetParam().audioPids) {
            int db = 0;
            for (const CStep& step : GetParam().steps)
                db = step.pid == pid ? step.db : db;
            levels += (levels.empty() ? "" : ",") + std::to_string(pid) + ":" + std::to_string(db);
        }
        const std::string configured =
            RunShell("python3 " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/scripts/demo_config.py") + " " +
                     Quote(m_folder.Path().string()) + " " + Quote(Data().string()) + " --levels " +
                     Quote(StreamPath()) + " " + levels + " 2>&1");
        ASSERT_TRUE(fs::exists(m_folder.Path() / "Config" / "Outputs.xml")) << configured;
        const std::string environment = "MARLEVO_COMMON_FILES=" + Quote(plugintest::ProjectPluginRoot()) +
                                        " XDG_RUNTIME_DIR=" + Quote(m_folder.Path().string()) +
                                        " BLACKBOX_CLOCK=program ";
        RunShell(environment + "bash " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/tests/app/blackbox_run.sh") + " " +
                 Quote(m_folder.Path().string()) + " " + std::to_string(kRunSeconds) + " " + std::to_string(kUdpPort));
    }

    // The source as ffmpeg makes it, once per build folder: the one-programme
    // cases shape the same capture.
    void MakeStream()
    {
        const std::string arguments =
            GetParam().multiplex
                ? streamshapes::MultiplexArguments(4.0)
                : "-f lavfi -i testsrc=size=640x360:rate=25 -f lavfi -i sine=frequency=500:sample_rate=48000 "
                  "-f lavfi -i sine=frequency=700:sample_rate=44100 -t 4 -map 0 -map 1 -map 2 -map 1 -c:v libx264 "
                  "-preset ultrafast -b:v 2M -c:a eac3 -b:a 128k -dialnorm -20 -metadata:s:a:0 language=deu -metadata:s:a:1 "
                  "language=eng -metadata:s:a:2 language=qaa -metadata service_name='HD Eins' -mpegts_flags +system_b "
                  "-muxrate 3000k -f mpegts";
        const fs::path raw = marlevo::testmaterial::Made("ffmpeg -v error -nostdin -y " + arguments + " {out}", ".ts");
        if (raw.empty())
            return;
        const std::vector<uint8_t> bytes = ReadBytes(raw.string());
        if (bytes.empty())
            return;
        const streamshapes::CPmtEdits edits = GetParam().multiplex ? streamshapes::MultiplexEdits() : GetParam().edits;
        m_stream = streamshapes::Reshape(bytes, GetParam().shape, edits);
        std::ofstream(StreamPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(m_stream.data()), static_cast<std::streamsize>(m_stream.size()));
        // ffprobe reads a PMT damaged in every copy as it finds it: the streams and
        // names are compared with the same stream as it was sent.
        streamshapes::CShape meant = GetParam().shape;
        meant.pmtWrongBytes = 0;
        const std::vector<uint8_t> sent = streamshapes::Reshape(bytes, meant, edits);
        std::ofstream(MeantPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(sent.data()), static_cast<std::streamsize>(sent.size()));
    }

    fs::path Data() const { return m_folder.Path() / "data"; }
    std::string StreamPath() const { return (Data() / "shaped.ts").string(); }
    std::string MeantPath() const { return (Data() / "meant.ts").string(); }
    std::string Diagnostics() const
    {
        return "\nstderr:\n" + m_folder.Read("stderr.txt").substr(0, 4000) + "\nconsole:\n" +
               m_folder.Read("console.txt").substr(0, 6000);
    }

    TempFolder m_folder;
    std::vector<uint8_t> m_stream;
};

TEST_P(BlackBoxShapesTest, PassesAtZeroDbAndMovesEachStep)
{
    EXPECT_EQ(m_folder.Read("exit-code.txt"), "0\n") << Diagnostics();
    const std::string zero = (Data() / "zero.ts").string();
    const std::string step = (Data() / "step.ts").string();

    // At 0 dB every byte passes: the looped input, from its start, as far as the run went.
    const std::vector<uint8_t> written = ReadBytes(zero);
    ASSERT_GT(written.size(), m_stream.size()) << "less than one loop of the file was written" << Diagnostics();
    size_t firstDifference = written.size();
    for (size_t at = 0; at < written.size(); ++at) {
        if (written[at] != m_stream[at % m_stream.size()]) {
            firstDifference = at;
            break;
        }
    }
    EXPECT_EQ(firstDifference, written.size()) << "byte " << firstDifference << " of " << written.size();

    // The output's PSI as ffprobe sees it is the input's.
    const std::string programmes = ProbedProgrammes(StreamPath());
    EXPECT_EQ(ProbedProgrammes(zero), programmes);
    EXPECT_EQ(ProbedProgrammes(step), programmes);

    // The web interface names each controlled PID by its service and language.
    Json::Value setup;
    std::istringstream json(m_folder.Read("json-setup.txt"));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), json, &setup, nullptr))
        << m_folder.Read("json-setup.txt") << Diagnostics();
    const auto streams = ProbedStreams(MeantPath());
    const auto services = ProbedServices(MeantPath());
    std::map<int, Json::Value> listed;
    for (const Json::Value& controller : setup["result"])
        for (const Json::Value& entry : controller["PID"])
            listed[entry["ID"].asInt()] = entry;
    for (int pid : GetParam().audioPids) {
        SCOPED_TRACE(pid);
        ASSERT_TRUE(listed.count(pid)) << m_folder.Read("json-setup.txt");
        const auto& [codec, language] = streams.at(pid);
        const std::string suffix = codec == "ac3" || codec == "eac3" ? " AC3" : "";
        EXPECT_EQ(listed[pid]["Language"].asString(), language.empty() ? "unk" : language);
        const auto service = services.find(pid);
        EXPECT_EQ(listed[pid]["Name"].asString(), (service == services.end() ? std::string() : service->second) +
                                                      (language.empty() ? "" : " " + language) + suffix);
    }

    // What the input met on the way is in the log, never silent.
    const std::string log = apptest::DailyLog((Data() / "Logs").string());
    for (const std::string& line : GetParam().logLines)
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log.substr(0, 6000);
    for (const std::string& line : GetParam().loggedOnce) {
        const size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos) << line << "\n" << log.substr(0, 6000);
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "logged again: " << line;
    }

    // Each step moves its stream's level by what was asked (MPEG audio in whole scale factor steps).
    const std::vector<CStep>& steps = GetParam().steps;
    const std::vector<double> levelsBefore = Levels(MeantPath(), steps);
    const std::vector<double> levelsAfter = Levels(Tail(step), steps);
    for (size_t i = 0; i < steps.size(); ++i) {
        const CStep& stepped = steps[i];
        SCOPED_TRACE(stepped.pid);
        const double before = levelsBefore[i];
        const double after = levelsAfter[i];
        const double expected = stepped.mpegAudio ? (stepped.db / 2) * kMp2StepDb : stepped.db;
        EXPECT_NEAR(after - before, expected, kLevelToleranceDb) << before << " -> " << after;
    }
}

INSTANTIATE_TEST_SUITE_P(Captures, BlackBoxShapesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
