// The inputs tree's texts and the children a tree pass makes for an input:
// stream-type and kind names, stream classification by type and descriptors,
// program images, colours and state images, and the walk over real PSI sections.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Utilities.h"
#include "engine/PidRecord.h"
#include "engine/TSInputContainer.h"
#include "PaneSections.h"
#include "ui/panes/InputTreeBuilder.h"
#include "ui/panes/InputTreeTexts.h"

using namespace inputtree;

namespace {

// One name lookup. The mode is part of the input because 0x80 has a different name in each mode.
struct CTypeNameCase {
    int type;
    bool atsc;
    const char* name;
    const char* why;
};

TEST(InputTreeTexts, StreamTypeNamesFollowTheFirstRowThatHoldsTheType)
{
    // Where rows overlap, the first one decides: 0x81 lies in its own row and in the 0x00 to 0xFF
    // catch-all, and keeps its name only because its own row is met first. 0x200 and -1 lie in no
    // row and end in question marks.
    const CTypeNameCase cases[] = {
        {0x02, false, "Video MPEG-2", "a row of its own"},
        {0x17, false, "Metadata", "inside the 0x15 to 0x19 range"},
        {0x50, false, "Reserved", "inside the 0x1C to 0x7E range"},
        {0x80, true, "DigiCipherII Video", "ATSC mode keeps 0x80"},
        {0x80, false, "Private", "outside ATSC mode 0x80 is looked up as 0x180"},
        {0x81, false, "Audio AC3/A52", "its own row before the user private range"},
        {0x87, false, "E-AC3", "E-AC-3"},
        {0x90, false, "User Private", "the 0x00 to 0xFF catch-all"},
        {0xFF, true, "User Private", "the catch-all's last type"},
        {0x100, false, "PCR", "the PCR pseudo-type"},
        {0x200, false, "???", "no row holds it"},
        {-1, false, "???", "negative"},
    };
    for (const CTypeNameCase& c : cases)
        EXPECT_STREQ(StreamTypeName(c.type, c.atsc), c.name) << c.why;
}

TEST(InputTreeTexts, KindSuffixNamesEachCodeInOrderAndFlagsUnknownOnes)
{
    const int all[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(EsKindSuffix(all, 9), ", Teletext, Subtitle, Audio AC3, Audio E-AC3, Audio MPEG4, Audio AES3, "
                                    "Audio Dolby-E, SDI Video, SDI Audio");
    // A code above the range (41) and one below it (-1) each give the warning text without ending
    // the walk: the valid 2 between them is still named.
    const int odd[] = {41, 2, -1};
    EXPECT_EQ(EsKindSuffix(odd, 3), ", Incorrect (Please check!), Audio AC3, Incorrect (Please check!)");
    EXPECT_EQ(EsKindSuffix(odd, 0), "");
}

TEST(InputTreeTexts, InputItemTextsWithAndWithoutBitrate)
{
    const std::string bitrate = FormatBitrateText(38123.0 * 1000.0, "");
    EXPECT_EQ(bitrate, "38.1 Mbps");
    EXPECT_EQ(InputItemText(7, "Sat 1"), "0007 Sat 1");
    EXPECT_EQ(InputItemText(12345, "Wide"), "12345 Wide");
    EXPECT_EQ(InputItemTextWithBitrate(7, "Sat 1", bitrate), "0007 Sat 1 (38.1 Mbps)");
    EXPECT_EQ(InputDisplayTextWithBitrate(7, "Sat 1", bitrate), "0007 Sat 1 ^02(38.1 Mbps)^");
    EXPECT_EQ(InputsHeaderText(0), "Inputs (0)");
    EXPECT_EQ(InputsHeaderText(3), "Inputs (3)");
}

TEST(InputTreeTexts, InputImageByState)
{
    // Loss counts only while the input runs: running and lost give the lost image whatever enabled
    // says, but a stopped input with its loss flag still set shows as enabled. Running in turn
    // wins over enabled being false.
    struct {
        bool running, lost, enabled;
        int image;
    } const cases[] = {
        {true, true, true, kImageInputLost},   {true, true, false, kImageInputLost},
        {true, false, false, kImageRunning},   {false, true, true, kImageEnabled},
        {false, false, true, kImageEnabled},   {false, false, false, kImageStopped},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputImage(c.running, c.lost, c.enabled), c.image) << c.running << c.lost << c.enabled;
}

// ---- streams and programs ----

class ProgramNodeTest : public ::testing::Test {
protected:
    // The context holds a pointer to m_pids, not a copy, so the builders work on the very records
    // a test sets up and checks.
    ProgramNodeTest()
    {
        m_context.pids = &m_pids;
        m_program.programNumber = 5;
        m_program.pmtPid = 0x100;
        m_program.pcrPid = 0x101;
        m_program.crcs[0] = 0x12345678u;
    }

    static CStreamEntry Stream(int type, int pid, std::vector<uint8_t> descriptors = {})
    {
        CStreamEntry stream;
        stream.streamType = type;
        stream.elementaryPid = pid;
        // Taken before descriptors is moved from; after the move its size could no longer be
        // relied on.
        stream.esInfoLength = int(descriptors.size());
        stream.descriptors = std::move(descriptors);
        return stream;
    }

    // The stream's item, or "-" when it gets none; its image after a '|'.
    std::string Shown(const CStreamEntry& stream)
    {
        // More than a query: for a private stream the builder enters the kind in the PID record,
        // so calls within one test build on each other.
        CTreeNodePlan node;
        bool audio = false;
        bool video = false;
        if (!BuildStreamNode(m_program, stream, m_context, node, audio, video))
            return "-";
        return node.text + "|" + std::to_string(node.image);
    }

    CPidRecordTable m_pids;
    CInputTreeContext m_context;
    CProgramEntry m_program;
};

TEST_F(ProgramNodeTest, StreamsByTypeWithPcrImages)
{
    // PIDs and types print in decimal: 0x101 reads 0257, 0x1B reads 27. The image is 3 for video
    // and 5 for audio, plus one when the stream's PID is the PCR PID 0x101. Name and class are
    // decided apart: 232 has the catch-all name yet counts as video, and 0x87 has its own name yet
    // gets no item.
    struct {
        int type;
        int pid;
        bool atsc;
        const char* shown;
    } const cases[] = {
        {0x02, 0x101, false, "PID: 0257  Type: 02 - Video MPEG-2|4"},    // video carrying the PCR
        {0x1B, 0x102, false, "PID: 0258  Type: 27 - Video H264/AVC|3"},  // video without it
        {232, 0x103, false, "PID: 0259  Type: 232 - User Private|3"},    // SDI video
        {0x03, 0x101, false, "PID: 0257  Type: 03 - Audio MPEG-1|6"},
        {0x04, 0x104, false, "PID: 0260  Type: 04 - Audio MPEG-2|5"},
        {0x0F, 0x104, false, "PID: 0260  Type: 15 - Audio with ADTS|5"},
        {0x11, 0x104, false, "PID: 0260  Type: 17 - Audio with LATM|5"},
        {0x81, 0x104, false, "PID: 0260  Type: 129 - Audio AC3/A52|5"},
        {0x80, 0x105, true, "PID: 0261  Type: 128 - DigiCipherII Video|3"},
        {0x80, 0x105, false, "-"},  // outside ATSC mode no item
        {0x87, 0x106, false, "-"},  // E-AC-3 by type alone gets no item
        {0x05, 0x107, false, "-"},
    };
    for (const auto& c : cases) {
        m_context.atscMode = c.atsc;
        EXPECT_EQ(Shown(Stream(c.type, c.pid)), c.shown);
    }
}

TEST_F(ProgramNodeTest, PrivateStreamsByTheirFirstKnownDescriptor)
{
    const std::vector<uint8_t> language{0x0A, 4, 'd', 'e', 'u', 0};
    // In the row with three descriptors the walk steps over the language one, 2 + 4 bytes, finds
    // 0x59 at offset 6 and goes by that, so 0x6A at offset 8 is not shown. A length of 9 with two
    // bytes left, or a tag without a length byte, yields no item.
    struct {
        std::vector<uint8_t> loop;
        const char* shown;
        const char* why;
    } const cases[] = {
        {{0x6A, 1, 0}, "PID: 0300  Type: 06 - Private PES, Audio AC3|5", "AC-3 descriptor"},
        {{0x7A, 0}, "PID: 0300  Type: 06 - Private PES, Audio AC3|5", "E-AC-3 descriptor counts as AC-3"},
        {{0x81, 0}, "PID: 0300  Type: 06 - Private PES, Audio AC3|5", "ATSC AC-3 descriptor"},
        {{0x59, 0}, "PID: 0300  Type: 06 - Private PES, Subtitle|2", "subtitling descriptor"},
        {{0x56, 0}, "PID: 0300  Type: 06 - Private PES, Teletext|2", "teletext descriptor"},
        {{0x0A, 4, 'd', 'e', 'u', 0, 0x59, 0, 0x6A, 0}, "PID: 0300  Type: 06 - Private PES, Subtitle|2",
         "the first known tag wins"},
        {language, "-", "no known tag"},
        {{}, "-", "no descriptor loop"},
        {{0x0A, 9, 'd', 'e'}, "-", "a descriptor running past the loop's end ends the walk"},
        {{0x59}, "-", "a lone tag byte without its length"},
    };
    for (const auto& c : cases) {
        // The rows share PID 0x12C and a record keeps the kinds entered earlier; without the reset
        // the subtitling row would list Audio AC3 before Subtitle.
        m_pids[0x12C] = CPidRecord{};
        EXPECT_EQ(Shown(Stream(6, 0x12C, c.loop)), c.shown) << c.why;
    }
}

TEST_F(ProgramNodeTest, PrivateStreamsEnterTheirKindOnceAndMarkTheRecord)
{
    const CStreamEntry ac3 = Stream(6, 0x12C, {0x6A, 0});
    // Called for what it enters in the record; a kind entered twice would show as a doubled Audio
    // AC3 in the second call's text.
    Shown(ac3);
    EXPECT_EQ(Shown(ac3), "PID: 0300  Type: 06 - Private PES, Audio AC3|5");
    const CPidRecord& record = m_pids[0x12C];
    EXPECT_EQ(record.tableTypeCount, 1);
    EXPECT_EQ(record.ac3Audio, 1);
    EXPECT_EQ(record.presence, 3);
}

TEST_F(ProgramNodeTest, KindListsAtTheirLimitOrWithCodesAboveEight)
{
    CPidRecord& full = m_pids[0x12C];
    full.tableTypeCount = kMaxPidTableTypes;
    for (int& code : full.tableTypes)
        code = 1;
    const std::string shown = Shown(Stream(6, 0x12C, {0x6A, 0}));
    EXPECT_EQ(full.tableTypeCount, kMaxPidTableTypes) << "a full list takes nothing more";
    size_t subtitles = 0;
    for (size_t at = shown.find(", Subtitle"); at != std::string::npos; at = shown.find(", Subtitle", at + 1))
        ++subtitles;
    EXPECT_EQ(subtitles, size_t(kMaxPidTableTypes)) << "the item is still shown with every code";
    // The text is made from the record's list, not from the descriptor, so a kind that found no
    // room is missing from it.
    EXPECT_EQ(shown.find("Audio AC3"), std::string::npos);

    CPidRecord& odd = m_pids[0x12D];
    odd.tableTypes[0] = 41;
    odd.tableTypeCount = 1;
    EXPECT_EQ(Shown(Stream(6, 0x12D, {0x56, 0})),
              "PID: 0301  Type: 06 - Private PES, Incorrect (Please check!), Teletext|2");
}

TEST_F(ProgramNodeTest, HexadecimalMode)
{
    // The mode changes the PID alone: 0x1FF becomes four hexadecimal digits with a prefix, while
    // type 0x1B still prints as 27.
    m_context.hexadecimal = true;
    EXPECT_EQ(Shown(Stream(0x1B, 0x1FF)), "PID: 0x01FF  Type: 27 - Video H264/AVC|3");
    const CTreeNodePlan node = BuildProgramNode(m_program, "Program 5", 0, m_context);
    ASSERT_FALSE(node.children.empty());
    EXPECT_EQ(node.children[0].text, "PMT_PID: 0x0100");
}

TEST_F(ProgramNodeTest, ProgramImagesColoursAndStateImages)
{
    // The children are the PMT item plus the streams that get an item: a subtitle stream and one
    // of type 5 give 1 + 1 = 2. Subtitles are neither audio nor video, so that program keeps the
    // image for no streams. An unparsed PMT changes the colour, not the image or the children.
    struct {
        std::vector<CStreamEntry> streams;
        bool pmtParsed;
        int freeCa;
        int image;
        COLORREF colour;
        int stateImage;
        size_t children;
    } const cases[] = {
        {{Stream(2, 0x101), Stream(3, 0x102)}, true, 0, kImageAudioVideo, 0, kStateFree, 3},
        {{Stream(6, 0x102, {0x6A, 0})}, true, 1, kImageAudio, 0, kStateScrambled, 2},
        {{Stream(0x1B, 0x101)}, false, 0, kImageVideo, RGB(200, 40, 40), kStateFree, 2},
        {{Stream(6, 0x102, {0x59, 0}), Stream(5, 0x103)}, true, 0, kImageNoStreams, 0, kStateFree, 2},
        {{}, true, 0, kImageNoStreams, 0, kStateFree, 1},
    };
    for (const auto& c : cases) {
        m_program.streams = c.streams;
        // Drops the CRC the fixture's constructor set; with it, the row with pmtParsed false would
        // count as parsed.
        m_program.crcs.fill(std::nullopt);
        if (c.pmtParsed)
            m_program.crcs[0] = 1u;
        // PID records live on from row to row: the second row enters AC-3 for PID 0x102, and the
        // fourth brings that PID as subtitles. The expected image therefore hangs on the stream's
        // own descriptor, not on the kinds gathered in the record.
        const CTreeNodePlan node = BuildProgramNode(m_program, "Program 5", c.freeCa, m_context);
        EXPECT_EQ(node.text, "Program 5");
        EXPECT_TRUE(node.bold);
        EXPECT_EQ(node.image, c.image);
        EXPECT_EQ(node.selectedImage, c.image);
        EXPECT_EQ(node.colour, c.colour);
        EXPECT_EQ(node.stateImage, c.stateImage);
        ASSERT_EQ(node.children.size(), c.children);
        EXPECT_EQ(node.children[0].text, "PMT_PID: 0256");
        EXPECT_EQ(node.children[0].image, kImagePmtPid);
    }
}

// ---- a whole input, from real sections ----

class InputChildrenTest : public ::testing::Test {
protected:
    InputChildrenTest() : m_input(std::make_unique<CTSInputContainer>(nullptr, "Input")) {}

    std::vector<panetest::CTestProgram> Programs() const
    {
        // The first program has its PCR on the video PID 0x101, the second on its only stream,
        // 0x201, so a private AC-3 stream carries it.
        panetest::CTestProgram tv{1, 0x100, 0x101, {{0x02, 0x101, {}}, {0x03, 0x102, {}}}};
        panetest::CTestProgram radio{2, 0x200, 0x201, {{0x06, 0x201, {0x6A, 0}}}};
        return {tv, radio};
    }

    std::unique_ptr<CTSInputContainer> m_input;
};

TEST_F(InputChildrenTest, ProgramsWithoutSdtAreNumbered)
{
    panetest::FeedTables(*m_input, 0x1234, Programs(), {});
    const std::vector<CTreeNodePlan> programs = BuildInputChildren(*m_input, false);
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0].text, "Program 1");
    EXPECT_EQ(programs[0].image, kImageAudioVideo);
    EXPECT_EQ(programs[0].colour, 0u);
    EXPECT_EQ(programs[1].text, "Program 2");
    EXPECT_EQ(programs[1].image, kImageAudio);
    ASSERT_EQ(programs[1].children.size(), 2u);
    EXPECT_EQ(programs[1].children[1].text, "PID: 0513  Type: 06 - Private PES, Audio AC3");
    EXPECT_EQ(programs[1].children[1].image, kImageAudioPcr);
}

TEST_F(InputChildrenTest, ProgramsWithSdtTakeServiceNamesAndScrambling)
{
    // Service 1 names program 1 and marks it scrambled; service 3 fits no program and makes no
    // item. With an SDT present, the unlisted program 2 takes the five-digit form too, instead of
    // "Program 2".
    panetest::FeedTables(*m_input, 0x1234, Programs(), {{1, "News", true}, {3, "Other", false}});
    const std::vector<CTreeNodePlan> programs = BuildInputChildren(*m_input, false);
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0].text, "Program 00001 - News");
    EXPECT_EQ(programs[0].stateImage, kStateScrambled);
    EXPECT_EQ(programs[1].text, "Program 00002") << "a program the SDT does not list";
    EXPECT_EQ(programs[1].stateImage, kStateFree);
}

TEST_F(InputChildrenTest, AnInputWithoutTablesHasNoChildren)
{
    EXPECT_TRUE(BuildInputChildren(*m_input, false).empty());
}

}  // namespace
