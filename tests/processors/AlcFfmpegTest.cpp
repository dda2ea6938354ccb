// The audio level controller on ffmpeg material through a real output: MP2 at
// 48 and 24 kHz, AC-3 in stereo and 5.1 and E-AC-3, each at +3 dB, -6 dB and 0. ffmpeg
// must decode every patched frame without a CRC mismatch, and the decoded level
// must move by what the patch applies (scale factor steps of about 2 dB for
// MPEG audio, dialnorm dB for AC-3); level 0 leaves every byte as it came.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "PluginTestSupport.h"
#include "engine/DVBOutputContainer.h"
#include "engine/PsiTableSet.h"
#include "platform/registry/RegistryStore.h"
#include "processors/AudioPatcherGlobal.h"
#include "processors/ProcessorAudioLevelController.h"
#include "tests/engine/PsiMaterial.h"

namespace {

constexpr size_t kPacket = 188;
constexpr double kScaleFactorStepDb = 20.0 * 0.10034333188799373;  // 2^(1/3) in dB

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

// The number that follows `label` in ffmpeg's log; NaN when absent.
double NumberAfter(const std::string& log, const std::string& label)
{
    const size_t at = log.find(label);
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(log.c_str() + at + label.size(), nullptr);
}

std::string RunFfmpeg(const std::string& options, const std::string& path, bool ac3, bool* ran)
{
    // Decoders apply dialnorm only when asked for a target level.
    return psitest::RunCommand(std::string("ffmpeg -nostdin -hide_banner -nostats -err_detect crccheck ") + options +
                                   (ac3 ? " -target_level -31" : "") + " -i '" + path +
                                   "' -af volumedetect -f null - 2>&1",
                               ran);
}

// Every frame for the CRC checks and the sample count; the level from the
// second on, where the patcher has found its footing.
Decoded Decode(const std::string& path, bool ac3)
{
    Decoded decoded;
    bool ran = false;
    decoded.log = RunFfmpeg("", path, ac3, &ran);
    const double samples = NumberAfter(decoded.log, "n_samples: ");
    bool ranLater = false;
    const std::string later = RunFfmpeg("-ss 1", path, ac3, &ranLater);
    const double mean = NumberAfter(later, "mean_volume: ");
    if (!ran || !ranLater || std::isnan(mean) || std::isnan(samples))
        return decoded;
    decoded.meanDb = mean;
    decoded.samples = static_cast<long>(samples);
    for (size_t at = decoded.log.find("CRC"); at != std::string::npos; at = decoded.log.find("CRC", at + 1))
        ++decoded.crcErrors;
    decoded.ok = true;
    return decoded;
}

class AlcOnFfmpeg : public ::testing::TestWithParam<AudioMaterial> {
protected:
    void SetUp() override
    {
        plugintest::SetCommonFilesDir(plugintest::TestPluginRoot("scripted"));
        m_manager = std::make_unique<CPluginManager>();
        m_record = m_manager->FindOutputPlugin("Capture Output");
        ASSERT_NE(m_record, nullptr);
        const std::string path = m_folder.Path() + "/source.ts";
        bool ran = false;
        psitest::RunCommand(std::string("ffmpeg -nostdin -hide_banner -loglevel error -y ") + GetParam().ffmpegInput +
                                " -f mpegts -muxrate " + GetParam().muxrate + " '" + path + "' 2>&1",
                            &ran);
        ASSERT_TRUE(ran) << "ffmpeg could not make " << GetParam().name;
        m_source = psitest::ReadBytes(path);
        ASSERT_GT(m_source.size(), 100 * kPacket);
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
            const CPidRecord& state = m_tables.Pid(pid);
            kind = CAudioKind{state.esKnown != 0, state.mpegAudio != 0, state.ac3Audio != 0, state.aacAdts != 0,
                              state.aacLatm != 0};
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

TEST_P(AlcOnFfmpeg, LevelZeroLeavesEveryByte)
{
    const std::vector<uint8_t> written = ThroughOutput(0, "level0");
    ASSERT_GT(written.size(), 50 * kPacket);
    const size_t start = AlignedStart(written);
    ASSERT_NE(start, SIZE_MAX);
    ASSERT_LE(start * kPacket + written.size(), m_source.size());
    EXPECT_EQ(std::memcmp(m_source.data() + start * kPacket, written.data(), written.size()), 0);
}

TEST_P(AlcOnFfmpeg, DecodesCleanAndMovesByTheAppliedGain)
{
    for (const int level : {3, -6}) {
        SCOPED_TRACE(level);
        const std::string name = "level" + std::to_string(level);
        const std::vector<uint8_t> written = ThroughOutput(level, name.c_str());
        const size_t start = AlignedStart(written);
        ASSERT_NE(start, SIZE_MAX);
        const size_t packets = written.size() / kPacket;
        ASSERT_LE(start + packets, m_source.size() / kPacket);
        const auto [first, last] = WholePes(written.data(), packets);
        ASSERT_LT(first, last);
        const std::string reference = m_folder.Path() + "/reference.ts";
        const std::string patched = m_folder.Path() + "/patched.ts";
        WriteBytes(reference, m_source.data() + (start + first) * kPacket, (last - first) * kPacket);
        WriteBytes(patched, written.data() + first * kPacket, (last - first) * kPacket);

        const Decoded before = Decode(reference, GetParam().ac3);
        const Decoded after = Decode(patched, GetParam().ac3);
        ASSERT_TRUE(before.ok) << before.log;
        ASSERT_TRUE(after.ok) << after.log;
        EXPECT_EQ(before.crcErrors, 0) << before.log;
        EXPECT_EQ(after.crcErrors, 0) << after.log;
        EXPECT_EQ(after.samples, before.samples);
        const double expected = GetParam().ac3 ? level : (level / 2) * kScaleFactorStepDb;
        EXPECT_NEAR(after.meanDb - before.meanDb, expected, 0.5)
            << "before " << before.meanDb << " dB, after " << after.meanDb << " dB; frames patched " << m_patched
            << ", skipped " << m_skipped << ", delay line " << m_delay;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Material, AlcOnFfmpeg,
    ::testing::Values(
        AudioMaterial{"Mp2At48kHz",
                      "-f lavfi -i sine=frequency=997:sample_rate=48000:duration=8 -af volume=-18dB -ac 2 "
                      "-c:a mp2 -b:a 192k",
                      false, "300k"},
        AudioMaterial{"Mp2At24kHz",
                      "-f lavfi -i sine=frequency=497:sample_rate=24000:duration=8 -af volume=-18dB -ac 2 "
                      "-c:a mp2 -b:a 96k",
                      false, "300k"},
        AudioMaterial{"Ac3Stereo",
                      "-f lavfi -i sine=frequency=997:sample_rate=48000:duration=8 -af volume=-18dB -ac 2 "
                      "-c:a ac3 -b:a 192k -dialnorm -20",
                      true, "300k"},
        AudioMaterial{"Eac3Stereo",
                      "-f lavfi -i sine=frequency=997:sample_rate=48000:duration=8 -af volume=-18dB -ac 2 "
                      "-c:a eac3 -b:a 192k -dialnorm -20 -mpegts_flags +system_b",
                      true, "300k"},
        AudioMaterial{"Ac3Surround",
                      "-f lavfi -i 'aevalsrc=0.1*sin(2*PI*440*t)|0.1*sin(2*PI*550*t)|0.1*sin(2*PI*660*t)|"
                      "0.05*sin(2*PI*60*t)|0.1*sin(2*PI*770*t)|0.1*sin(2*PI*880*t):s=48000:d=8:c=5.1' "
                      "-c:a ac3 -b:a 448k -dialnorm -20",
                      true, "600k"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
