/*
 * Checks bit field reading and H.264 parsing, first on single fields and Exp-Golomb codes in
 * hand-written bytes, then on whole NAL units through ParseH264Nal. The encoder tests have libx264
 * make an Annex B stream, SplitAnnexB cuts it into payloads, and ParseStream feeds those in stream
 * order into one parser state, so that a slice or SEI message meets the parameter sets sent before
 * it. The last tests build or spell out single NAL units and call the parser directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/BitReader.h"
#include "engine/H264Parser.h"
#include "tests/engine/EsMaterial.h"
#include "tests/engine/StreamTools.h"

namespace {

// The field starts byteOffset * 8 + bitOffset bits into bytes, counted from the most significant
// bit, and is count bits long.
struct BitsCase {
    const char* why;
    std::vector<uint8_t> bytes;
    unsigned byteOffset;
    unsigned bitOffset;
    unsigned count;
    uint32_t expected;
};

class ReadBitsTable : public ::testing::TestWithParam<BitsCase> {};

TEST_P(ReadBitsTable, ReadsTheField)
{
    const BitsCase& c = GetParam();
    // ReadBits is given no length, so a row must hold each byte that its field covers.
    EXPECT_EQ(ReadBits(c.bytes.data(), c.byteOffset, c.bitOffset, c.count), c.expected) << c.why;
}

// The PID row traced: bits 16 to 31 hold 0xE100, and the 13 bits from bit 19 on are the low ones,
// 0x0100. The row across five bytes covers 4 + 32 = 36 bits, more than one 32-bit word holds
// before shifting.
INSTANTIATE_TEST_SUITE_P(
    Fields, ReadBitsTable,
    ::testing::Values(
        BitsCase{"section_length of a PAT", {0x00, 0xB0, 0x0D}, 0, 12, 12, 0x00D},
        BitsCase{"a 13-bit PID at bit 19", {0x00, 0x01, 0xE1, 0x00}, 0, 19, 13, 0x100},
        BitsCase{"no bits", {0xFF}, 0, 3, 0, 0},
        BitsCase{"one bit", {0x40}, 0, 1, 1, 1},
        BitsCase{"aligned 16 bits after a byte offset", {0x11, 0x22, 0x33}, 1, 0, 16, 0x2233},
        BitsCase{"aligned 32 bits", {0xDE, 0xAD, 0xBE, 0xEF}, 0, 0, 32, 0xDEADBEEF},
        BitsCase{"32 bits across five bytes", {0x0F, 0xFF, 0xFF, 0xFF, 0xF0}, 0, 4, 32, 0xFFFFFFFF},
        BitsCase{"bit offsets beyond a byte move on", {0x00, 0x00, 0xA5}, 0, 16, 8, 0xA5},
        BitsCase{"more than 32 bits is refused", {0, 0, 0, 0, 0, 0}, 0, 0, 33, kReadBitsInvalid},
        BitsCase{"a field over six bytes is refused", {0, 0, 0, 0, 0, 0}, 0, 7, 33, kReadBitsInvalid}));

TEST(H264BitReader, ExpGolombCodes)
{
    // ue: 1 -> 0, 010 -> 1, 011 -> 2, 00100 -> 3; se: 00101 -> -2 (k = 4)
    const uint8_t bytes[] = {0b10100110, 0b01000010, 0b10000000};
    // Joined, the bytes read 1 010 011 00100 00101 and then seven zero bits, so the five codes
    // take 17 of the 24 bits.
    CH264BitReader reader(bytes, sizeof bytes);
    EXPECT_EQ(reader.ReadUe(), 0u);
    EXPECT_EQ(reader.ReadUe(), 1u);
    EXPECT_EQ(reader.ReadUe(), 2u);
    EXPECT_EQ(reader.ReadUe(), 3u);
    EXPECT_EQ(reader.ReadSe(), -2);
    EXPECT_FALSE(reader.Overrun());
    // Seven bits are left, so asking for 16 runs past the end; Overrun() tells the caller
    // afterwards.
    reader.ReadBits(16);
    EXPECT_TRUE(reader.Overrun());
}

// ---- real parameter sets, made by the encoder ----

struct CNal {
    int type;
    int refIdc;
    std::vector<uint8_t> payload;  // after the header byte, emulation prevention removed
};

// Collects the position after each start code first, then cuts from one position to the next.
// Bytes before the first start code are ignored.
std::vector<CNal> SplitAnnexB(const std::vector<uint8_t>& stream)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i + 3 <= stream.size(); ++i) {
        if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1) {
            starts.push_back(i + 3);
            i += 2;
        }
    }
    std::vector<CNal> nals;
    for (size_t n = 0; n < starts.size(); ++n) {
        size_t end = n + 1 < starts.size() ? starts[n + 1] - 3 : stream.size();
        // Zeros ahead of the next start code belong to no unit. Without this, the first zero of a
        // four-byte 00 00 00 01 would stay in the payload.
        while (end > starts[n] && stream[end - 1] == 0)
            --end;
        if (end <= starts[n])
            continue;
        // A header byte of 0x67 gives type 7 and refIdc 3.
        CNal nal{stream[starts[n]] & 0x1F, (stream[starts[n]] >> 5) & 3, {}};
        int zeros = 0;
        for (size_t i = starts[n] + 1; i < end; ++i) {
            // The count starts again after a dropped 3, so 00 00 03 00 00 03 01 becomes 00 00 00
            // 00 01.
            if (zeros >= 2 && stream[i] == 3) {
                zeros = 0;
                continue;
            }
            zeros = stream[i] == 0 ? zeros + 1 : 0;
            nal.payload.push_back(stream[i]);
        }
        nals.push_back(std::move(nal));
    }
    return nals;
}

// Returns the state as the last unit left it. newPictures may be null; otherwise it receives the
// number of slice units that the parser flagged.
CH264ParserState ParseStream(const std::vector<uint8_t>& stream, int* newPictures = nullptr)
{
    CH264ParserState state;
    int pictures = 0;
    for (const CNal& nal : SplitAnnexB(stream)) {
        bool flag = false;
        ParseH264Nal(state, nal.type, nal.refIdc, nal.payload.data(), nal.payload.size(), flag);
        // The flag comes up for an SPS too, as tests below expect, so other unit types must be
        // kept out of the picture count.
        if (flag && nal.type >= 1 && nal.type <= 5)
            ++pictures;
    }
    if (newPictures != nullptr)
        *newPictures = pictures;
    return state;
}

class H264ParameterSets : public ::testing::Test {
protected:
    // Encodes a generated test picture at 25 frames a second. Callers check the result for
    // emptiness before they parse it.
    std::vector<uint8_t> Encode(const std::string& size, const std::string& options, int frames = 3)
    {
        return streamtools::MakeStream(m_folder, "video.h264",
                                       "-f lavfi -i testsrc2=size=" + size + ":rate=25 -frames:v " +
                                           std::to_string(frames) + " -c:v libx264 -preset ultrafast " + options +
                                           " -f h264");
    }
    streamtools::CTempFolder m_folder;
};

// 1080 / 16 is 67.5, so 68 macroblock rows are coded, which makes 1088 lines, and the SPS crops
// the rest.
TEST_F(H264ParameterSets, Progressive1080LinesReportDisplayedHeight1080AndFrameRate)
{
    const auto stream = Encode("1920x1080", "-x264-params keyint=25", 5);
    ASSERT_FALSE(stream.empty());
    int pictures = 0;
    const CH264ParserState state = ParseStream(stream, &pictures);
    EXPECT_EQ(state.spsSeen, 1);
    EXPECT_EQ(state.ppsSeen, 1);
    EXPECT_EQ(state.width, 1920);
    EXPECT_EQ(state.height, 1080);  // 8 lines cropped off the coded 1088
    EXPECT_EQ(state.codedHeight, 1088);
    EXPECT_EQ(state.frameMbsOnly, 1);
    ASSERT_EQ(state.frameRateKnown, 1);
    EXPECT_DOUBLE_EQ(state.frameRate, 25.0);
    EXPECT_EQ(pictures, 5);
}

// Where field coding is allowed, a map unit is two macroblock rows high and a 4:2:0 crop step is
// four lines instead of two. With the progressive units, 34 map units would come out as only 544
// lines.
TEST_F(H264ParameterSets, Interlaced1080LinesCropInFieldUnits)
{
    const auto stream = Encode("1920x1080", "-flags +ildct+ilme -x264-params interlaced=1:tff=1");
    ASSERT_FALSE(stream.empty());
    const CH264ParserState state = ParseStream(stream);
    EXPECT_EQ(state.frameMbsOnly, 0);
    EXPECT_EQ(state.width, 1920);
    EXPECT_EQ(state.height, 1080);  // 34 map units of 32 lines, less 2 x 4 cropped
    EXPECT_EQ(state.codedHeight, 1088);
}

TEST_F(H264ParameterSets, HighProfileStreamReportsProfileChromaAndCabac)
{
    // The ultrafast preset turns CABAC and the 8x8 transform off, so the options have to turn them
    // on again.
    const auto stream = Encode("1280x720", "-profile:v high -x264-params cabac=1:8x8dct=1");
    ASSERT_FALSE(stream.empty());
    const CH264ParserState state = ParseStream(stream);
    EXPECT_EQ(state.profileIdc, 100);
    EXPECT_EQ(state.chromaFormatIdc, 1);
    EXPECT_EQ(state.width, 1280);
    EXPECT_EQ(state.height, 720);
    EXPECT_EQ(state.entropyCodingMode, 1);  // High profile: CABAC
}

// With HRD parameters present, the picture timing message starts with two delay fields whose
// lengths come from the SPS, and pic_struct follows them. A wrong length would shift pic_struct,
// so the value 3 also checks the skipping.
TEST_F(H264ParameterSets, PictureTimingAfterHrdDelaysGivesPicStruct)
{
    const auto stream =
        Encode("720x576", "-flags +ildct+ilme -b:v 2M -maxrate 2M -bufsize 1M "
                          "-x264-params interlaced=1:tff=1:nal-hrd=cbr:pic-struct=1");
    ASSERT_FALSE(stream.empty());
    const CH264ParserState state = ParseStream(stream);
    EXPECT_EQ(state.hrdPresent, 1);
    EXPECT_EQ(state.picStructPresent, 1);
    EXPECT_GT(state.cpbRemovalDelayLength, 0);
    EXPECT_EQ(state.picStruct, 3);  // top field, bottom field
}

// The scaling lists stand before the size fields, so one code too many or too few in a list shifts
// what follows. Read in step, the size is (79 + 1) * 16 = 1280 by (44 + 1) * 16 = 720.
TEST(H264Parser, HighProfileSpsWithScalingMatrixKeepsTheSize)
{
    estest::CFieldWriter w;
    w.Bits(100, 8);  // profile_idc High
    w.Bits(0, 8);
    w.Bits(40, 8);   // level_idc
    w.Ue(0);         // seq_parameter_set_id
    w.Ue(1);         // chroma_format_idc 4:2:0
    w.Ue(0);
    w.Ue(0);         // bit depths
    w.Bits(0, 1);    // qpprime_y_zero_transform_bypass_flag
    w.Bits(1, 1);    // seq_scaling_matrix_present_flag
    for (int list = 0; list < 8; ++list) {
        const bool present = list == 0 || list == 6;
        w.Bits(present ? 1 : 0, 1);
        if (list == 0) {
            w.Se(8);  // scale 16, then 15 unchanged entries
            // The deltas run 0, 1, -1 over and over, so the scale moves between 16 and 17 and
            // never reaches 0; all sixteen codes have to be read.
            for (int i = 1; i < 16; ++i)
                w.Se(i % 3 - 1);
        } else if (list == 6) {
            // A list starts from scale 8: 8 + 3 = 11, and the next delta takes 11 to 0.
            w.Se(3);
            w.Se(-11);  // next scale 0: the rest of the 8x8 list is not coded
        }
    }
    w.Ue(0);    // log2_max_frame_num_minus4
    w.Ue(0);    // pic_order_cnt_type
    w.Ue(2);    // log2_max_pic_order_cnt_lsb_minus4
    w.Ue(4);    // max_num_ref_frames
    w.Bits(0, 1);
    w.Ue(79);   // 80 macroblocks wide
    w.Ue(44);   // 45 map units high
    w.Bits(1, 1);  // frame_mbs_only_flag
    w.Bits(1, 1);  // direct_8x8_inference_flag
    w.Bits(0, 1);  // frame_cropping_flag
    w.Bits(0, 1);  // vui_parameters_present_flag
    const std::vector<uint8_t> sps = w.Done(true);
    CH264ParserState state;
    bool flag = false;
    ParseH264Nal(state, 7, 3, sps.data(), sps.size(), flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(state.chromaFormatIdc, 1);
    EXPECT_EQ(state.log2MaxFrameNum, 4);
    EXPECT_EQ(state.log2MaxPicOrderCntLsb, 6);
    EXPECT_EQ(state.width, 1280);
    EXPECT_EQ(state.height, 720);
    EXPECT_EQ(state.frameMbsOnly, 1);
}

TEST(H264Parser, SlicesBeforeAnSpsAreNotRead)
{
    CH264ParserState state;
    // Read as a slice header, 1 0001000 would give first_mb_in_slice 0 and slice_type 7, so a
    // sliceType of -1 shows that the header was left alone.
    const uint8_t slice[] = {0x88, 0x84, 0x00};
    bool flag = false;
    ParseH264Nal(state, 5, 3, slice, sizeof slice, flag);
    EXPECT_FALSE(flag);
    EXPECT_EQ(state.sliceType, -1);
    EXPECT_EQ(state.lastNalType, 5);
}

TEST(H264Parser, TruncatedSpsEndsWithoutReadingPastTheData)
{
    // After the three fixed bytes, the eight one bits last up to the first delta of the first
    // scaling list, where the data ends. The profile and level read before that must still be
    // kept.
    const uint8_t sps[] = {100, 0, 40, 0xFF};
    CH264ParserState state;
    bool flag = false;
    ParseH264Nal(state, 7, 3, sps, sizeof sps, flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(state.profileIdc, 100);
    EXPECT_EQ(state.levelIdc, 40);
}

// Registered user data is read within its own message: a six-byte message that ends
// in "GA9" is no caption mark, whatever byte comes after it. Each buffer has its
// exact size, so that the sanitizer sees a read past it.
TEST(H264Parser, RegisteredUserDataIsReadWithinItsMessage)
{
    struct Case {
        const char* why;
        std::vector<uint8_t> sei;
        int captions;
    };
    // In the first case the next message's type, 0x34, is also the character 4, so a read across
    // the message's end would complete GA94.
    const Case cases[] = {
        {"six bytes ending in GA9, then the next message's type",
         {0x04, 0x06, 0xB5, 0x00, 0x31, 'G', 'A', '9', 0x34, 0x00, 0x80}, 0},
        {"six bytes ending in GA9 at the end of the unit", {0x04, 0x06, 0xB5, 0x00, 0x31, 'G', 'A', '9'}, 0},
        {"seven bytes holding GA94", {0x04, 0x07, 0xB5, 0x00, 0x31, 'G', 'A', '9', '4', 0x80}, 1},
    };
    for (const Case& c : cases) {
        const auto bytes = std::make_unique<uint8_t[]>(c.sei.size());
        std::copy(c.sei.begin(), c.sei.end(), bytes.get());
        CH264ParserState state;
        bool flag = false;
        ParseH264Nal(state, 6, 0, bytes.get(), c.sei.size(), flag);
        EXPECT_EQ(state.captionsGA94, c.captions) << c.why;
    }
}

}  // namespace
