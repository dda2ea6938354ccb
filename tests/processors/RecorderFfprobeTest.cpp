// Recordings of an ffmpeg stream, read back by ffprobe: the PID filter keeps
// the video and removes the audio, and a duration schedule cuts the stream
// into files that each play for their share of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PluginTestSupport.h"
#include "processors/RecorderProcessor.h"
#include "tests/processors/RecorderTestSupport.h"

using namespace recordertest;
using plugintest::CTempFolder;
using plugintest::ReadFileBytes;

namespace {

// Sets the length of the encoded material, the pace of the fake clock and the expected durations.
// The schedule of two files of two seconds is written for a value of 4.
constexpr double kStreamSeconds = 4.0;
// The ffmpeg muxer numbers streams from 0x100 in the order given, here video and then audio.
constexpr int kAudioPid = 0x101;

// One ffprobe stream entry, or the format entry, as key=value pairs.
using CProbeEntry = std::map<std::string, std::string>;

// Counting packets makes ffprobe read the whole file, so the counts reflect what was recorded and
// not a header. If the command cannot be started the list is empty, which the helpers below turn
// into zeros.
std::vector<CProbeEntry> Probe(const std::string& path)
{
    const std::string command = "ffprobe -v error -count_packets -show_entries "
                                "stream=id,codec_name,nb_read_packets:format=duration -of default '" +
                                path + "'";
    std::vector<CProbeEntry> entries;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return entries;
    char line[512];
    // The line limit keeps the loop finite whatever the command prints.
    for (int lines = 0; lines < 1000 && std::fgets(line, sizeof line, pipe) != nullptr; ++lines) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (text == "[STREAM]" || text == "[FORMAT]") {
            entries.emplace_back();
            // The opening line is stored under a key of its own, so Duration can tell the format
            // entry from the streams. Closing lines such as [/STREAM] contain no equals sign and
            // fall through.
            entries.back()["section"] = text;
        } else if (const size_t equals = text.find('='); equals != std::string::npos && !entries.empty()) {
            entries.back()[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    pclose(pipe);
    return entries;
}

double Duration(const std::vector<CProbeEntry>& entries)
{
    for (const CProbeEntry& entry : entries) {
        if (entry.at("section") == "[FORMAT]" && entry.count("duration") != 0)
            return std::atof(entry.at("duration").c_str());
    }
    return 0.0;
}

// A stream that is absent and one without packets both give 0, so a test expecting 0 must show
// separately that the material had the stream.
long PacketsOf(const std::vector<CProbeEntry>& entries, const std::string& id)
{
    for (const CProbeEntry& entry : entries) {
        if (entry.count("id") != 0 && entry.at("id") == id)
            return std::atol(entry.at("nb_read_packets").c_str());
    }
    return 0;
}

class RecorderWithFfprobe : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = m_material.File("material.ts");
        const std::string command =
            "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i "
            "sine=frequency=440:sample_rate=48000 -t " +
            std::to_string(kStreamSeconds) + " -c:v mpeg2video -b:v 400k -c:a mp2 -b:a 64k -f mpegts '" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << "ffmpeg made no stream";
        m_stream = ReadFileBytes(path);
        // Rounds down to whole packets, so Play never hands over a partial one and file sizes can
        // be compared exactly.
        m_stream.resize(m_stream.size() / kPacket * kPacket);
        ASSERT_GT(m_stream.size(), 100 * kPacket);
    }

    std::unique_ptr<CRecorderProcessor> Recorder(const CRecorderSchedule& item)
    {
        auto recorder = std::make_unique<CRecorderProcessor>();
        // The recorder is given a pointer to the fixture's clock, which outlives it because the
        // tests keep the recorder in a local variable.
        recorder->SetClock(&m_clock);
        recorder->SetPassesByCaller(true);
        recorder->m_schedules = {item};
        return recorder;
    }

    // Plays the stream in real-time steps of the fake clock, a pass every 500 ms.
    void Play(CRecorderProcessor& recorder)
    {
        const size_t packets = m_stream.size() / kPacket;
        // Spreads the 4000 ms evenly over the packets; with 1000 packets each would stand for 4
        // ms.
        const double msPerPacket = kStreamSeconds * 1000.0 / static_cast<double>(packets);
        double elapsed = 0.0;
        double nextPass = 500.0;
        TSPacketHeader header;
        // Runs the schedule once before the first packet. The filter test expects a file as long
        // as the stream, so recording has to be under way by then.
        recorder.RunSchedulePass();
        for (size_t i = 0; i < packets; ++i) {
            recorder.ProcessPacket(1, &header, i, &m_stream[i * kPacket], kPacket, nullptr, true);
            elapsed += msPerPacket;
            if (elapsed >= nextPass) {
                // The clock moves in jumps just before each pass, so the recorder sees time in
                // steps of 500 ms.
                m_clock.AdvanceMs(500);
                nextPass += 500.0;
                recorder.RunSchedulePass();
            }
        }
        // Ends the recording before the tests read the files back.
        recorder.Stop();
    }

    // Members are built in the order declared, so the zone is set up before LocalTime computes the
    // clock's start. Moving it below m_clock would change that order.
    CScopedTimeZone m_zone{"UTC"};
    CTempFolder m_material;
    CTempFolder m_recordings;
    CFakeClock m_clock{LocalTime(2026, 6, 1, 12, 0, 0)};
    std::vector<unsigned char> m_stream;
};

// Records everything into one file. The name and the clock's date make up the file name, here
// whole_01-06-2026.ts.
CRecorderSchedule ContinuousItem(const std::string& folder)
{
    CRecorderSchedule item;
    item.Enabled = true;
    item.Name = "whole";
    item.OutputPath = folder;
    item.ScheduleMode = kScheduleAlways;
    item.RecordMode = kRecordContinuous;
    return item;
}

TEST_F(RecorderWithFfprobe, NegativeFilterRecordsTheVideoWithoutTheAudio)
{
    auto recorder = Recorder(ContinuousItem(m_recordings.Path()));
    // The filter is set before Init, as is the schedule.
    recorder->m_pidFilter = std::to_string(kAudioPid);
    recorder->Init(nullptr);
    Play(*recorder);

    const std::string file = m_recordings.File("whole_01-06-2026.ts");
    EXPECT_EQ(ReadFileBytes(file).size(), m_stream.size()) << "filtered packets stay as null packets";
    const std::vector<CProbeEntry> probe = Probe(file);
    // Four seconds at 25 frames are about 100 video packets, so 90 leaves a little room at the
    // ends.
    EXPECT_GT(PacketsOf(probe, "0x100"), 90) << "the video is all there";
    EXPECT_EQ(PacketsOf(probe, "0x101"), 0) << "the audio is gone";
    EXPECT_NEAR(Duration(probe), kStreamSeconds, 0.3);

    const std::vector<CProbeEntry> source = Probe(m_material.File("material.ts"));
    // Without this, the zero above would also hold for material that never had audio.
    EXPECT_GT(PacketsOf(source, "0x101"), 0) << "the material has audio to remove";
}

TEST_F(RecorderWithFfprobe, TwoSecondFilesEachPlayForTwoSeconds)
{
    CRecorderSchedule item = ContinuousItem(m_recordings.Path());
    item.Name = "part";
    item.RecordMode = kRecordByDuration;
    item.FileMode = kMultipleFiles;
    // Two files of two seconds use up the four-second stream exactly.
    item.Duration = 2;
    item.TotalFiles = 2;
    auto recorder = Recorder(item);
    recorder->Init(nullptr);
    Play(*recorder);

    for (const char* name : {"part_01-06-2026_00000001.ts", "part_01-06-2026_00000002.ts"}) {
        const std::vector<CProbeEntry> probe = Probe(m_recordings.File(name));
        // The tolerance equals one step of the clock, the finest time at which the recorder can
        // see a file's share run out.
        EXPECT_NEAR(Duration(probe), kStreamSeconds / 2, 0.5) << name;
        // Two seconds hold about 50 video frames and, at 24 ms each, about 83 audio frames, so 20
        // shows that both streams go on in each file without fixing where the cut falls.
        EXPECT_GT(PacketsOf(probe, "0x100"), 20) << name;
        EXPECT_GT(PacketsOf(probe, "0x101"), 20) << name;
    }
}

}  // namespace
