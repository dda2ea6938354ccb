// The remembered audio header on real material: frame after frame of ffmpeg's
// MP2, AC-3 and E-AC-3 tracks, interleaved through one memo, the header a frame
// gives with the memo is the one reading its bits gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/AudioEsParsers.h"
#include "tests/engine/EsMaterial.h"
#include "tests/engine/StreamShapes.h"
#include "tests/engine/StreamTools.h"

namespace {

constexpr int kMp2Pid = 0x102;
constexpr int kEac3Pid = 0x10e;
constexpr int kAc3Pid = 0x112;

struct CFrame {
    const uint8_t* bytes;
    size_t available;
    bool ac3;
};

// MP2: the payload of each PES packet, as the analysis reads them. AC-3 and
// E-AC-3: each whole frame of the elementary stream (the PES payloads joined
// into `joined`), as the analysis walks them.
std::vector<CFrame> Frames(const std::vector<std::vector<uint8_t>>& pes, bool ac3, std::vector<uint8_t>& joined)
{
    std::vector<CFrame> frames;
    for (const std::vector<uint8_t>& packet : pes) {
        if (packet.size() < 9 || size_t(9) + packet[8] >= packet.size())
            continue;
        if (ac3)
            joined.insert(joined.end(), packet.begin() + 9 + packet[8], packet.end());
        else
            frames.push_back({packet.data() + 9 + packet[8], packet.size() - 9 - packet[8], false});
    }
    size_t at = 0;
    while (ac3 && at + 1 < joined.size() && !(joined[at] == 0x0B && joined[at + 1] == 0x77))
        ++at;
    // Each pass moves past one whole frame; the walk ends at the first frame that is cut.
    while (ac3 && at + 6 <= joined.size()) {
        const int bytes = Ac3FrameBytes(joined.data() + at);
        if (bytes <= 0 || at + size_t(bytes) > joined.size())
            break;
        frames.push_back({joined.data() + at, joined.size() - at, true});
        at += size_t(bytes);
    }
    return frames;
}

TEST(AudioHeaderMemo, GivesTheHeaderReadingGivesFrameAfterFrame)
{
    streamtools::CTempFolder folder;
    const std::vector<uint8_t> stream = streamtools::MakeStream(folder, "memo.ts", streamshapes::MultiplexArguments(2.0));
    ASSERT_FALSE(stream.empty()) << "ffmpeg made no stream";
    const auto mp2 = estest::PesPackets(stream, kMp2Pid);
    const auto eac3 = estest::PesPackets(stream, kEac3Pid);
    const auto ac3 = estest::PesPackets(stream, kAc3Pid);
    std::vector<uint8_t> joined[3];
    const std::vector<std::vector<CFrame>> tracks = {Frames(mp2, false, joined[0]), Frames(eac3, true, joined[1]),
                                                     Frames(ac3, true, joined[2])};
    for (const auto& track : tracks)
        ASSERT_GT(track.size(), 10u);

    CAudioHeaderMemo memo;
    int hits = 0;
    const auto check = [&](const CFrame& frame) {
        CAudioEsInfo read;
        CAudioEsInfo remembered;
        if (frame.ac3) {
            EXPECT_EQ(ParseAc3Header(frame.bytes, frame.available, read),
                      ParseAc3Header(frame.bytes, frame.available, remembered, memo));
        } else {
            EXPECT_EQ(ParseMpegAudioHeader(frame.bytes, frame.available, read),
                      ParseMpegAudioHeader(frame.bytes, frame.available, remembered, memo));
        }
        EXPECT_EQ(read, remembered);
        hits += memo.lastHit ? 1 : 0;
    };
    // One track after the other: a track's frames mostly repeat the remembered header.
    size_t frames = 0;
    for (const auto& track : tracks) {
        for (const CFrame& frame : track)
            check(frame);
        frames += track.size();
    }
    EXPECT_GT(size_t(hits), frames * 9 / 10);
    // In turn, no frame finds the header of the one before.
    hits = 0;
    const size_t shortest = std::min({tracks[0].size(), tracks[1].size(), tracks[2].size()});
    for (size_t i = 0; i < shortest; ++i) {
        for (const auto& track : tracks)
            check(track[i]);
    }
    EXPECT_EQ(hits, 0);
}

}  // namespace
