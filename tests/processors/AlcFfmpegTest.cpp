// The audio level controller on ffmpeg material through a real output, as a
// table: MPEG audio Layer II at every MPEG-1 and MPEG-2 low sampling frequency
// in each channel mode (and with CRC protection), AC-3 and E-AC-3 at 32, 44.1
// and 48 kHz, AC-3 in 5.1; steps from -12 to +12 dB. ffmpeg must decode every
// patched frame without a CRC mismatch, and the decoded level must move by the
// step (MPEG audio by whole scale factor steps of about 2 dB: within one such
// step of an odd request); level 0 leaves every byte as it came. Gaps on the
// audio PID that widen past the delay line leave frames whole and other
// packets untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <tuple>

#include "PluginTestSupport.h"
#include "engine/DVBOutputContainer.h"
#include "engine/PsiTableSet.h"
#include "platform/registry/RegistryStore.h"
#include "processors/AudioPatcherGlobal.h"
#include "processors/ProcessorAudioLevelController.h"
#include "tests/MaterialCache.h"
#include "tests/engine/PsiMaterial.h"

namespace {

constexpr size_t kPacket = 188;
constexpr double kScaleFactorStepDb = 20.0 * 0.10034333188799373;  // 2^(1/3) in dB
constexpr double kToleranceDb = 0.5;
constexpr int kPatchedFromSeconds = 3;

struct AudioMaterial {
    const char* name;
    const char* ffmpegInput;   // lavfi source and encoder options
    bool ac3;
    const char* muxrate;       // little above the audio's: few packets between two audio packets
};

struct Decoded {
    bool ok = false;
    double meanDb = 0.0;
    long samples = 0;
    int crcErrors = 0;
    std::string log;
};

int PidOf(const uint8_t* packet) { return ((packet[1] & 0x1F) << 8) | packet[2]; }

void WriteBytes(const std::string& path, const uint8_t* bytes, size_t count)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

// The number that follows `label` on the log line of the filter instance
// `instance` whose count of samples is not zero (ffmpeg builds its filter graph
// twice; the first, empty copy reports no samples); NaN when absent.
double FilterNumber(const std::string& log, const std::string& instance, const std::string& label)
{
    double found = std::nan("");
    const std::string prefix = "[" + instance + " @ ";
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
        const std::string line = log.substr(at, log.find('\n', at) - at);
        const size_t labelAt = line.find(label);
        if (labelAt == std::string::npos)
            continue;
        const double value = std::strtod(line.c_str() + labelAt + label.size(), nullptr);
        if (value != 0.0 || std::isnan(found))
            found = value;
    }
    return found;
}

// Every frame for the CRC checks and the sample count; the level from where
// the output's delay line runs (its bitrate takes two seconds to learn, the
// stream passes unpatched meanwhile) and the patcher has found its footing.
// One decode serves both: the decoded audio is split, all of it counted, the
// part from the later second on measured.
// ffmpeg runs in the files' folder and is given their plain names: the folder's
// random name could spell "CRC" in the log. Several files share one run of
// ffmpeg (starting it costs more than decoding seconds of audio), each through
// filters of its own; a CRC complaint in the shared log names no file, so then
// each file is decoded again on its own.
std::vector<Decoded> DecodeAll(const std::string& folder, const std::vector<std::string>& files, bool ac3)
{
    std::string inputs, filters, outputs;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string n = std::to_string(i);
        // Decoders apply dialnorm only when asked for a target level.
        inputs += std::string("-err_detect crccheck ") + (ac3 ? "-target_level -31 " : "") + "-i '" + files[i] + "' ";
        filters += (i == 0 ? "" : ";") + ("[" + n + ":a]asplit[all" + n + "][late" + n + "];[all" + n +
                                          "]volumedetect@all" + n + ",anullsink;[late" + n + "]atrim=start=" +
                                          std::to_string(kPatchedFromSeconds) + ",volumedetect@late" + n + "[out" +
                                          n + "]");
        outputs += " -map '[out" + n + "]' -f null -";
    }
    bool ran = false;
    const std::string log = psitest::RunCommand("cd '" + folder + "' && ffmpeg -nostdin -hide_banner -nostats " +
                                                    inputs + "-filter_complex '" + filters + "'" + outputs + " 2>&1",
                                                &ran);
    int crcErrors = 0;
    for (size_t at = log.find("CRC"); at != std::string::npos; at = log.find("CRC", at + 1))
        ++crcErrors;
    std::vector<Decoded> decoded(files.size());
    if (files.size() > 1 && (!ran || crcErrors > 0)) {
        for (size_t i = 0; i < files.size(); ++i)
            decoded[i] = DecodeAll(folder, {files[i]}, ac3)[0];
        return decoded;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        Decoded& one = decoded[i];
        one.log = log;
        const std::string n = std::to_string(i);
        const double samples = FilterNumber(log, "volumedetect@all" + n, "n_samples: ");
        const double mean = FilterNumber(log, "volumedetect@late" + n, "mean_volume: ");
        if (!ran || std::isnan(mean) || std::isnan(samples))
            continue;
        one.meanDb = mean;
        one.samples = static_cast<long>(samples);
        one.crcErrors = crcErrors;
        one.ok = true;
    }
    return decoded;
}

Decoded Decode(const std::string& folder, const std::string& file, bool ac3)
{
    return DecodeAll(folder, {file}, ac3)[0];
}

// Each material is encoded once per build folder, for all its steps.
class CEncodedMaterial {
public:
    static const std::vector<uint8_t>& Get(const AudioMaterial& material, std::string& log)
    {
        static std::map<std::string, std::vector<uint8_t>> encoded;
        auto& bytes = encoded[material.name];
        if (bytes.empty()) {
            const std::string command = std::string("ffmpeg -nostdin -hide_banner -loglevel error -y ") +
                                        material.ffmpegInput + " -f mpegts -muxrate " + material.muxrate + " {out}";
            const std::filesystem::path made = marlevo::testmaterial::Made(command, ".ts");
            if (made.empty())
                log = "the command failed: " + command;
            else
                bytes = psitest::ReadBytes(made.string());
        }
        return bytes;
    }
};

// 0 and both ends, an odd step each way (MPEG audio: between two scale factor steps) and an even one.
constexpr int kLevels[] = {0, -12, -5, 3, 6, 12};

struct LevelCase {
    AudioMaterial material;
    int level;
};

class AlcOnFfmpeg : public ::testing::TestWithParam<LevelCase> {
protected:
    const AudioMaterial& Material() const { return GetParam().material; }

    void SetUp() override
    {
        plugintest::SetCommonFilesDir(plugintest::TestPluginRoot("scripted"));
        m_manager = std::make_unique<CPluginManager>();
        m_record = m_manager->FindOutputPlugin("Capture Output");
        ASSERT_NE(m_record, nullptr);
        std::string log;
        m_source = CEncodedMaterial::Get(Material(), log);
        ASSERT_GT(m_source.size(), 100 * kPacket) << "ffmpeg could not make " << Material().name << ": " << log;
        psitest::FeedStream(m_source, m_tables);
        for (int pid = 0x20; pid < 0x1FFF && m_audioPid < 0; ++pid) {
            if (m_tables.Pid(pid).mpegAudio || m_tables.Pid(pid).ac3Audio)
                m_audioPid = pid;
        }
        ASSERT_GE(m_audioPid, 0) << "no audio PID in the PMT";
    }
    void TearDown() override
    {
        m_manager.reset();
        CRegistryStore::Instance().Reset();
    }

    // The source through an output whose controller sets `level` on the audio PID.
    std::vector<uint8_t> ThroughOutput(int level, const char* name)
    {
        CDVBOutputContainer output(name, 1);
        output.m_sourceInputId = kInputId;
        plugintest::SetText(output.m_parameters.szLastTSFile, m_folder.Path() + "/" + name + ".ts");
        auto alc = std::make_unique<CProcessorAudioLevelController>();
        alc->SetAudioKindLookup([this](int inputId, int pid, CAudioKind& kind) {
            if (inputId != kInputId)
                return false;
            kind = AudioKindOf(m_tables.Pid(pid));
            return true;
        });
        alc->SelectPid(m_audioPid);
        alc->SetLevel(m_audioPid, level);
        output.AddProcessor(std::move(alc));
        EXPECT_EQ(output.Start(nullptr, m_record), 1);
        for (size_t at = 0; at + kPacket <= m_source.size(); at += kPacket)
            output.ProcessSourcePacket(m_source.data() + at, static_cast<int>(kPacket));
        output.Stop();
        const auto* controller = static_cast<const CProcessorAudioLevelController*>(output.Processors()[0].get());
        const CAudioPatcherGlobal* patcher = controller->Patcher(m_audioPid);
        m_patched = patcher != nullptr ? patcher->PatchedFrames() : 0;
        m_skipped = patcher != nullptr ? patcher->SkippedFrames() : 0;
        m_delay = output.DelayLength();
        return psitest::ReadBytes(m_folder.Path() + "/" + name + ".ts");
    }

    // What the output wrote at one level and what its controller counted; the
    // written packets [first, last) are whole audio PES, and lie in the source
    // from packet `start + first` on (start unset when the output is nowhere in it).
    struct LevelRun {
        std::vector<uint8_t> written;
        uint64_t patched = 0;
        uint64_t skipped = 0;
        int delay = 0;
        size_t start = SIZE_MAX;
        size_t first = SIZE_MAX;
        size_t last = 0;
    };
    // The runs of the material under test at each level, and the decodes of its
    // stepped levels and of the source over the same packets, kept for its other cases.
    struct MaterialRuns {
        std::string material;
        std::map<int, LevelRun> runs;
        bool decoded = false;
        std::map<int, Decoded> after;
        std::map<int, Decoded> before;
    };
    static MaterialRuns& Runs()
    {
        static MaterialRuns runs;
        return runs;
    }

    const LevelRun& RunAt(int level)
    {
        MaterialRuns& runs = Runs();
        if (runs.material != Material().name)
            runs = MaterialRuns{Material().name, {}, false, {}, {}};
        auto found = runs.runs.find(level);
        if (found != runs.runs.end())
            return found->second;
        LevelRun run;
        run.written = ThroughOutput(level, ("level" + std::to_string(level)).c_str());
        run.patched = m_patched;
        run.skipped = m_skipped;
        run.delay = m_delay;
        run.start = AlignedStart(run.written);
        std::tie(run.first, run.last) = WholePes(run.written.data(), run.written.size() / kPacket);
        return runs.runs.emplace(level, std::move(run)).first->second;
    }

    // Decodes each stepped level's audio and the source's over the same
    // packets, all in one run of ffmpeg, once per material.
    void DecodeLevels()
    {
        MaterialRuns& runs = Runs();
        if (runs.decoded)
            return;
        runs.decoded = true;
        std::vector<std::string> files;
        std::vector<std::pair<int, bool>> decodes;  // level, patched (else the source)
        for (int level : kLevels) {
            if (level == 0)
                continue;
            const LevelRun& run = RunAt(level);
            if (run.start == SIZE_MAX || run.first >= run.last ||
                run.start + run.written.size() / kPacket > m_source.size() / kPacket)
                continue;
            const std::string name = std::to_string(level) + ".ts";
            WriteBytes(m_folder.Path() + "/reference" + name, m_source.data() + (run.start + run.first) * kPacket,
                       (run.last - run.first) * kPacket);
            WriteBytes(m_folder.Path() + "/patched" + name, run.written.data() + run.first * kPacket,
                       (run.last - run.first) * kPacket);
            files.insert(files.end(), {"reference" + name, "patched" + name});
            decodes.insert(decodes.end(), {{level, false}, {level, true}});
        }
        const std::vector<Decoded> decoded = DecodeAll(m_folder.Path(), files, Material().ac3);
        for (size_t i = 0; i < decodes.size(); ++i)
            (decodes[i].second ? runs.after : runs.before)[decodes[i].first] = decoded[i];
    }

    // Index of the source packet the output's first three packets start at.
    size_t AlignedStart(const std::vector<uint8_t>& written) const
    {
        for (size_t at = 0; at + 3 * kPacket <= m_source.size(); at += kPacket) {
            if (std::memcmp(m_source.data() + at, written.data(), 3 * kPacket) == 0)
                return at / kPacket;
        }
        return SIZE_MAX;
    }

    // Packets [first, last) of `packets` cut at audio PES starts, so that both
    // decodes see whole frames only.
    std::pair<size_t, size_t> WholePes(const uint8_t* packets, size_t count) const
    {
        size_t first = SIZE_MAX;
        size_t last = 0;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* packet = packets + i * kPacket;
            if (PidOf(packet) == m_audioPid && (packet[1] & 0x40)) {
                first = std::min(first, i);
                last = i;
            }
        }
        return {first, last};
    }

    static constexpr int kInputId = 3;
    psitest::CTempFolder m_folder;
    std::unique_ptr<CPluginManager> m_manager;
    const COutputPluginRecord* m_record = nullptr;
    std::vector<uint8_t> m_source;
    CPsiTableSet m_tables;
    int m_audioPid = -1;
    uint64_t m_patched = 0;   // of the last run
    uint64_t m_skipped = 0;
    int m_delay = 0;
};

TEST_P(AlcOnFfmpeg, MovesTheDecodedLevelByTheStep)
{
    const int level = GetParam().level;
    const LevelRun& run = RunAt(level);
    const std::vector<uint8_t>& written = run.written;
    if (level == 0) {
        // Every byte as it came, from the first packet on.
        ASSERT_GT(written.size(), 50 * kPacket);
        ASSERT_LE(written.size(), m_source.size());
        EXPECT_EQ(std::memcmp(m_source.data(), written.data(), written.size()), 0);
        return;
    }
    ASSERT_NE(run.start, SIZE_MAX);
    const size_t packets = written.size() / kPacket;
    ASSERT_LE(run.start + packets, m_source.size() / kPacket);
    ASSERT_LT(run.first, run.last);

    // The source's own decode over the same packets, and the other levels' decodes, come from one run of ffmpeg.
    DecodeLevels();
    ASSERT_TRUE(Runs().before.count(level) && Runs().after.count(level));
    const Decoded& before = Runs().before[level];
    const Decoded& after = Runs().after[level];
    ASSERT_TRUE(before.ok) << before.log;
    ASSERT_TRUE(after.ok) << after.log;
    EXPECT_EQ(before.crcErrors, 0) << before.log;
    EXPECT_EQ(after.crcErrors, 0) << after.log;
    EXPECT_EQ(after.samples, before.samples);
    const double moved = after.meanDb - before.meanDb;
    const std::string detail = "before " + std::to_string(before.meanDb) + " dB, after " +
                               std::to_string(after.meanDb) + " dB; frames patched " + std::to_string(run.patched) +
                               ", skipped " + std::to_string(run.skipped) + ", delay line " + std::to_string(run.delay);
    EXPECT_EQ(run.skipped, 0u) << detail;
    if (Material().ac3) {
        EXPECT_NEAR(moved, level, kToleranceDb) << detail;
        return;
    }
    // Whole scale factor steps: exactly the steps applied, and within one step of the request.
    EXPECT_NEAR(moved, (level / 2) * kScaleFactorStepDb, kToleranceDb) << detail;
    EXPECT_LE(std::fabs(moved - level), kScaleFactorStepDb + kToleranceDb) << detail;
}

// Runs of null packets before audio packets from the third second on, each
// run more than twice as long as the one before: every run makes a gap on the
// audio PID wider than the delay line in use, which the controller asks to
// grow while the line is still short. E-AC-3 frames span many packets and are
// patched only once their last bytes have passed, so some frame lies across
// each run. Such a frame passes as it came; no other packet is ever written
// into.
class AlcOnWideningGaps : public AlcOnFfmpeg {
protected:
    static constexpr int kFirstRun = 20;
    static constexpr int kAudioPacketsBetweenRuns = 40;

    std::vector<uint8_t> Widened() const
    {
        std::vector<uint8_t> widened;
        const size_t count = m_source.size() / kPacket;
        int audioSeen = 0;
        int run = kFirstRun;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* packet = m_source.data() + i * kPacket;
            if (i > count * 3 / 8 && PidOf(packet) == m_audioPid && ++audioSeen % kAudioPacketsBetweenRuns == 0 &&
                run <= CAudioPatcherGlobal::kMaxGapPackets) {
                for (int n = 0; n < run; ++n)
                    AppendNull(widened, n);
                run = run * 2 + 5;
            }
            widened.insert(widened.end(), packet, packet + kPacket);
        }
        return widened;
    }

    static void AppendNull(std::vector<uint8_t>& stream, int counter)
    {
        const uint8_t head[4] = {0x47, 0x1F, 0xFF, static_cast<uint8_t>(0x10 | (counter & 0x0F))};
        stream.insert(stream.end(), head, head + 4);
        stream.insert(stream.end(), kPacket - 4, 0xFF);
    }
};

TEST_P(AlcOnWideningGaps, PatchesNoFrameInPartAndNoOtherPacket)
{
    m_source = Widened();
    const std::vector<uint8_t> written = ThroughOutput(GetParam().level, "widened");
    ASSERT_EQ(written.size(), m_source.size());
    std::string writtenInto;
    for (size_t at = 0; at < written.size(); at += kPacket) {
        if (PidOf(m_source.data() + at) != m_audioPid &&
            std::memcmp(m_source.data() + at, written.data() + at, kPacket) != 0)
            writtenInto += " " + std::to_string(at / kPacket) + " (PID " + std::to_string(PidOf(m_source.data() + at)) + ")";
    }
    EXPECT_EQ(writtenInto, "") << "other packets written into";
    EXPECT_GT(m_skipped, 0u) << "no frame lay across a widened gap";
    const Decoded decoded = Decode(m_folder.Path(), "widened.ts", Material().ac3);
    ASSERT_TRUE(decoded.ok) << decoded.log;
    EXPECT_EQ(decoded.crcErrors, 0) << decoded.log;
    EXPECT_GT(m_patched, 0u);
}

const AudioMaterial kMaterials[] = {
    // ffmpeg's own Layer II encoder
    {"Mp2At48kHz", "-f lavfi -i sine=frequency=997:sample_rate=48000:duration=8 -af volume=-18dB -ac 2 -c:a mp2 -b:a 192k",
     false, "300k"},
    {"Mp2At24kHz", "-f lavfi -i sine=frequency=497:sample_rate=24000:duration=8 -af volume=-18dB -ac 2 -c:a mp2 -b:a 96k",
     false, "300k"},
#define MARLEVO_TWOLAME(rate, mode, channels, bitrate)                                                           \
    AudioMaterial{"TwoLame" #rate "Hz_" #mode,                                                                  \
                  "-f lavfi -i sine=frequency=440:sample_rate=" #rate ":duration=8 -af volume=-18dB -ac " #channels \
                  " -c:a libtwolame -mode " #mode " -b:a " #bitrate "k",                                           \
                  false, "400k"}
    // MPEG-1: 32, 44.1 and 48 kHz in each channel mode
    MARLEVO_TWOLAME(32000, stereo, 2, 192), MARLEVO_TWOLAME(32000, joint_stereo, 2, 128),
    MARLEVO_TWOLAME(32000, dual_channel, 2, 192), MARLEVO_TWOLAME(32000, mono, 1, 64),
    MARLEVO_TWOLAME(44100, stereo, 2, 256), MARLEVO_TWOLAME(44100, joint_stereo, 2, 128),
    MARLEVO_TWOLAME(44100, dual_channel, 2, 192), MARLEVO_TWOLAME(44100, mono, 1, 96),
    MARLEVO_TWOLAME(48000, stereo, 2, 256), MARLEVO_TWOLAME(48000, joint_stereo, 2, 128),
    MARLEVO_TWOLAME(48000, dual_channel, 2, 192), MARLEVO_TWOLAME(48000, mono, 1, 64),
    // MPEG-2 low sampling frequencies: 16, 22.05 and 24 kHz
    MARLEVO_TWOLAME(16000, stereo, 2, 64), MARLEVO_TWOLAME(16000, joint_stereo, 2, 48),
    MARLEVO_TWOLAME(16000, dual_channel, 2, 64), MARLEVO_TWOLAME(16000, mono, 1, 32),
    MARLEVO_TWOLAME(22050, stereo, 2, 96), MARLEVO_TWOLAME(22050, joint_stereo, 2, 64),
    MARLEVO_TWOLAME(22050, dual_channel, 2, 96), MARLEVO_TWOLAME(22050, mono, 1, 48),
    MARLEVO_TWOLAME(24000, stereo, 2, 128), MARLEVO_TWOLAME(24000, joint_stereo, 2, 64),
    MARLEVO_TWOLAME(24000, dual_channel, 2, 96), MARLEVO_TWOLAME(24000, mono, 1, 48),
#undef MARLEVO_TWOLAME
    {"TwoLame48000Hz_stereo_crc",
     "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=8 -af volume=-18dB -ac 2 -c:a libtwolame "
     "-error_protection 1 -b:a 256k",
     false, "400k"},
#define MARLEVO_AC3(codec, rate, flags)                                                                        \
    AudioMaterial{#codec "At" #rate "Hz",                                                                       \
                  "-f lavfi -i sine=frequency=997:sample_rate=" #rate ":duration=8 -af volume=-18dB -ac 2 -c:a " #codec \
                  " -b:a 192k -dialnorm -16" flags,                                                              \
                  true, "300k"}
    MARLEVO_AC3(ac3, 32000, ""), MARLEVO_AC3(ac3, 44100, ""), MARLEVO_AC3(ac3, 48000, ""),
    // E-AC-3 in the DVB form the PMT describes (stream type 6 and its descriptor)
    MARLEVO_AC3(eac3, 32000, " -mpegts_flags +system_b"), MARLEVO_AC3(eac3, 44100, " -mpegts_flags +system_b"),
    MARLEVO_AC3(eac3, 48000, " -mpegts_flags +system_b"),
#undef MARLEVO_AC3
    {"Ac3Surround",
     "-f lavfi -i 'aevalsrc=0.1*sin(2*PI*440*t)|0.1*sin(2*PI*550*t)|0.1*sin(2*PI*660*t)|"
     "0.05*sin(2*PI*60*t)|0.1*sin(2*PI*770*t)|0.1*sin(2*PI*880*t):s=48000:d=8:c=5.1' "
     "-c:a ac3 -b:a 448k -dialnorm -16",
     true, "600k"},
};

std::vector<LevelCase> AllCases()
{
    std::vector<LevelCase> cases;
    for (const AudioMaterial& material : kMaterials)
        for (int level : kLevels)
            cases.push_back({material, level});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, AlcOnFfmpeg, ::testing::ValuesIn(AllCases()), [](const auto& info) {
    const int level = info.param.level;
    return std::string(info.param.material.name) + (level < 0 ? "_minus" : "_plus") + std::to_string(std::abs(level));
});

// E-AC-3 at each sampling frequency, at both ends of the level range.
std::vector<LevelCase> WideningCases()
{
    std::vector<LevelCase> cases;
    for (const AudioMaterial& material : kMaterials) {
        if (std::string(material.name).rfind("eac3", 0) != 0)
            continue;
        cases.push_back({material, -12});
        cases.push_back({material, 12});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, AlcOnWideningGaps, ::testing::ValuesIn(WideningCases()),
                         [](const auto& info) {
                             return std::string(info.param.material.name) + (info.param.level < 0 ? "_minus" : "_plus") +
                                    std::to_string(std::abs(info.param.level));
                         });

}  // namespace
