// Service names, languages and codings of audio PIDs as the JSON API reads them from
// an input's tables, on streams that ffmpeg writes.
#include <gtest/gtest.h>

#include "engine/PsiTableSet.h"
#include "tests/engine/PsiMaterial.h"
#include "web/PsiServiceDescriber.h"

namespace {

using http::server::AudioPidDescription;
using http::server::CPsiServiceDescriber;

// Three synthetic inputs are always opened: input 0 is the video, input 1 a 440 Hz tone and input
// 2 an 880 Hz tone, and the -map options in `arguments` pick among them by these numbers. When the
// command fails the result is an empty vector, so callers assert that it is not empty before
// feeding it.
std::vector<uint8_t> MakeStream(const psitest::CTempFolder& folder, const std::string& arguments)
{
    const std::string path = folder.Path() + "/stream.ts";
    bool ok = false;
    psitest::RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=5 -f lavfi -i sine=frequency=440 "
                        "-f lavfi -i sine=frequency=880 -t 1 " + arguments + " -f mpegts '" + path + "' 2>&1",
                        &ok);
    return ok ? psitest::ReadBytes(path) : std::vector<uint8_t>();
}

TEST(PsiServiceDescriber, NothingIsKnownBeforeThePat)
{
    CPsiTableSet tables;
    CPsiServiceDescriber describer(tables);
    std::vector<std::optional<AudioPidDescription>> out;
    // False means the tables cannot answer yet, which differs from a true return with an empty
    // optional for a PID that no program carries.
    EXPECT_FALSE(describer.DescribePids({256}, out));
}

TEST(PsiServiceDescriber, DescribesTheAudioOfAnFfmpegService)
{
    psitest::CTempFolder folder;
    const std::vector<uint8_t> stream = MakeStream(
        folder, "-map 0 -map 1 -map 2 -c:v mpeg2video -c:a:0 mp2 -c:a:1 ac3 -metadata:s:a:0 language=eng "
                "-metadata service_name='News <b>24</b> \xC3\xA9' -mpegts_service_id 5 -mpegts_start_pid 0x101");
    ASSERT_FALSE(stream.empty()) << "ffmpeg could not write the stream";
    CPsiTableSet tables;
    psitest::FeedStream(stream, tables);
    CPsiServiceDescriber describer(tables);

    std::vector<std::optional<AudioPidDescription>> out;
    // ffmpeg numbers the mapped streams upwards from the start PID, so the video takes 0x101, the
    // MP2 track 0x102 and the AC-3 track 0x103.
    ASSERT_TRUE(describer.DescribePids({0x102, 0x103, 0x500}, out));
    ASSERT_EQ(out.size(), 3u);
    ASSERT_TRUE(out[0].has_value());
    EXPECT_EQ(out[0]->serviceName, "News <b>24</b> \xC3\xA9") << "the name as broadcast; the API escapes it";
    EXPECT_EQ(out[0]->language, "eng");
    EXPECT_TRUE(out[0]->audio);
    EXPECT_FALSE(out[0]->ac3);
    ASSERT_TRUE(out[1].has_value());
    EXPECT_TRUE(out[1]->audio);
    EXPECT_TRUE(out[1]->ac3) << "AC-3 announced in the PMT";
    // Only the first audio track was given a language, and a track without one yields an empty
    // string.
    EXPECT_EQ(out[1]->language, "");
    EXPECT_FALSE(out[2].has_value()) << "no program carries PID 0x500";
}

TEST(PsiServiceDescriber, AServiceWithoutNameIsNamedByItsNumber)
{
    psitest::CTempFolder folder;
    const std::vector<uint8_t> stream =
        MakeStream(folder, "-map 1 -c:a mp2 -mpegts_service_id 77 -mpegts_start_pid 0x200");
    ASSERT_FALSE(stream.empty());
    // Without the SDT's sections the table set knows the program but not its name.
    std::vector<uint8_t> withoutSdt;
    // Transport packets are 188 bytes long, and the bound leaves out an incomplete packet at the
    // end.
    for (size_t at = 0; at + 188 <= stream.size(); at += 188) {
        // The PID has 13 bits: the low five of the second byte, then the whole third byte. For
        // example 0x42 0x00 gives 0x200. The SDT travels on PID 0x11.
        const int pid = ((stream[at + 1] & 0x1F) << 8) | stream[at + 2];
        if (pid != 0x11)
            withoutSdt.insert(withoutSdt.end(), stream.begin() + at, stream.begin() + at + 188);
    }
    CPsiTableSet tables;
    psitest::FeedStream(withoutSdt, tables);
    CPsiServiceDescriber describer(tables);
    std::vector<std::optional<AudioPidDescription>> out;
    ASSERT_TRUE(describer.DescribePids({0x200}, out));
    ASSERT_TRUE(out[0].has_value());
    // The service number 77 is padded with zeros to five digits.
    EXPECT_EQ(out[0]->serviceName, "Program 00077");
}

}  // namespace
