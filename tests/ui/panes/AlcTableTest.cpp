// The audio level controller dialogs' rules: PID and adjustment bounds, the
// service text of a row from a test-filled source input, the audio PIDs a
// program brings, and enabling and disabling PIDs on a real controller.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "PaneSections.h"
#include "engine/PidRecord.h"
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "processors/ProcessorAudioLevelController.h"
#include "ui/panes/AlcTable.h"

namespace {

using namespace alctable;

// Each text goes through both parsers, because the ranges overlap only in part: "19" is a level
// but no PID, "8191" a PID but no level. PIDs run from 20 to 8191, adjustments from -30 to 30, and
// a refused text gives no value.
TEST(AlcTable, PidsAndAdjustmentsWithinTheirBounds)
{
    const struct {
        const char* text;
        std::optional<int> pid;
        std::optional<int> level;
    } cases[] = {
        {"19", std::nullopt, 19},         // below the first PID a dialog may change
        {"20", 20, 20},
        {"8191", 8191, std::nullopt},
        {"8192", std::nullopt, std::nullopt},
        {"30", 30, 30},                   // the loudest step every patcher can apply
        {"-30", std::nullopt, -30},
        {"31", 31, std::nullopt},         // beyond what dialnorm can move
        {"-31", std::nullopt, std::nullopt},
        {"127", 127, std::nullopt},       // the 8-bit table's bound is no level
        {"-128", std::nullopt, std::nullopt},
        {"128", 128, std::nullopt},       // refused, never cut to -128
        {"200", 200, std::nullopt},       // refused, never cut to -56
        {" 25 ", 25, 25},                 // blanks around a typed number
        {"99999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"12ab", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParsePid(c.text), c.pid) << c.text;
        EXPECT_EQ(ParseAdjustment(c.text), c.level) << c.text;
    }
}

// A row's text is put together from the program name, the language and the codec, leaving out what
// the stream does not have: "News deu AC3", "News AAC", "News deu". MPEG audio adds no codec word.
TEST(AlcTable, ServiceTextsOfRows)
{
    const std::vector<uint8_t> german{0x0A, 4, 'd', 'e', 'u', 0};
    std::vector<uint8_t> ac3German = german;
    // The AC-3 descriptor follows the language one in the same loop, so both must be found for
    // "deu AC3" to appear.
    ac3German.insert(ac3German.end(), {0x6A, 1, 0});
    const std::vector<panetest::CTestProgram> programs = {
        {1, 0x100, 0x101, {{0x02, 0x101, {}}, {0x06, 0x102, ac3German}, {0x0F, 0x103, {}}, {0x03, 0x104, german}}},
        {2, 0x200, 0x201, {{0x03, 0x201, {}}}},
    };
    // Both inputs get the same programs and differ only in the SDT, so any difference in the texts
    // comes from there.
    CTSInputContainer withoutSdt(nullptr, "Plain");
    panetest::FeedTables(withoutSdt, 0x1234, programs, {});
    CTSInputContainer withSdt(nullptr, "Named");
    panetest::FeedTables(withSdt, 0x1234, programs, {{1, "News", false}});

    EXPECT_EQ(ServiceText(nullptr, 0x102), "Not Pass trough Source!");
    // The PMT does list 0x102, but without an SDT even the program number is withheld. Once an SDT
    // is there, a program it leaves out is shown by number, as 0x201 is below.
    EXPECT_EQ(ServiceText(&withoutSdt, 0x102), "Unknown!") << "no SDT yet";
    const struct {
        int pid;
        const char* text;
    } cases[] = {
        {0x102, "News deu AC3"},
        {0x103, "News AAC"},
        {0x104, "News deu"},
        {0x201, "Program 00002"},  // a program the SDT does not name
        {0x300, "Unknown!"},       // no program lists it
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServiceText(&withSdt, c.pid), c.text) << c.pid;
}

// Audio is recognised by stream type or, for type 6, by walking the descriptors. The walk has to
// respect each length byte, and a Dolby-E registration counts only together with programs counted
// in the PID's record.
TEST(AlcTable, AProgramBringsItsAudioPids)
{
    CProgramEntry program;
    // The length is taken before the loop is moved into the stream; the other way round it could
    // read 0 and hide the descriptors.
    auto add = [&](int type, int pid, std::vector<uint8_t> loop = {}) {
        CStreamEntry stream;
        stream.streamType = type;
        stream.elementaryPid = pid;
        stream.esInfoLength = int(loop.size());
        stream.descriptors = std::move(loop);
        program.streams.push_back(std::move(stream));
    };
    add(2, 100);                     // video
    add(3, 101);
    add(4, 102);
    add(15, 103);
    add(17, 104);
    add(129, 105);
    add(135, 106);
    add(6, 107, {0x6A, 0});
    add(6, 108, {0x7A, 0});
    add(6, 109, {0x81, 0});
    add(6, 110, {0x59, 0});          // subtitles
    // The length says 9 but two bytes are left. The 0x6A among them is payload and must not be
    // taken for an AC-3 tag.
    add(6, 111, {0x0A, 9, 'd', 0x6A});  // a descriptor running past the loop's end
    // Here the length 2 leads exactly past 'x' and 'y' to the 0x6A, so the stream counts as audio.
    add(6, 112, {0x0A, 2, 'x', 'y', 0x6A, 0});  // the AC-3 descriptor after another one
    add(6, 113, {0x05, 4, 'B', 'S', 'S', 'D'});  // Dolby-E, three programs counted
    add(6, 114, {0x05, 4, 'B', 'S', 'S', 'D'});  // Dolby-E, none counted yet
    add(6, 115, {0x05, 4, 'B', 'S', 'S', 'D'});  // Dolby-E, one program
    add(6, 116, {0x05, 4, 'B', 'S', 'S', 'X'});  // another registration
    // Its record below does count a program, so only the cut descriptor can be the reason for
    // leaving it out.
    add(6, 117, {0x05, 4, 'B', 'S', 'S'});       // "BSSD" cut by the loop's end
    add(6, 118, {0x05, 4, 'B', 'S', 'S', 'D', 0x6A, 0});  // no Dolby-E programme: the AC-3 after it counts
    add(6, 119, {0x05, 4, 'B', 'S', 'S', 'D', 0x6A, 0});  // Dolby-E programmes: it is Dolby-E
    // PIDs 114 and 118 get no count here. That drops 114, while 118 still comes in through its
    // AC-3 descriptor.
    CPidRecordTable records;
    records[119].dolbyEPrograms = 2;
    records[113].dolbyEPrograms = 3;
    records[115].dolbyEPrograms = 1;
    records[117].dolbyEPrograms = 1;
    // The PIDs come in stream order. Missing are the video 100, the subtitles 110, the broken
    // loops 111 and 117, the uncounted 114 and the foreign registration 116.
    EXPECT_EQ(ProgramAudioPids(program, records),
              (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 109, 112, 113, 115, 118, 119}));
}

// The mode is the index into the eight names, 0 to 7. Values on either side must give the error
// text and not read beyond the table.
TEST(AlcTable, DolbyEModeNames)
{
    const char* const names[] = {"1+1", "1/0", "2/0", "3/0", "2/1", "3/1", "2/2", "3/2"};
    for (int mode = 0; mode < 8; ++mode)
        EXPECT_EQ(AudioCodingModeName(mode), names[mode]);
    for (int mode : {-1, 8, 255})
        EXPECT_EQ(AudioCodingModeName(mode), ">>ERROR: not (yet) defined... Please report!<<") << mode;
}

// The components "Select Audio Services" offers, and what listing them enters
// into the PID records.
TEST(AlcTable, AProgramsAudioComponents)
{
    const std::vector<uint8_t> bssd{0x05, 4, 'B', 'S', 'S', 'D'};
    CTSInputContainer input(nullptr, "Source");
    // The types and descriptors cover each way a component is recognised; the last two streams,
    // subtitles and an overlong descriptor, must add nothing.
    panetest::FeedTables(input, 0x1234,
                         {{1, 0x100, 0x101,
                           {{0x02, 0x101, {}}, {3, 0x102, {}}, {4, 0x103, {}}, {15, 0x104, {}}, {17, 0x105, {}},
                            {129, 0x106, {}}, {135, 0x107, {}}, {6, 0x108, {0x6A, 0}}, {6, 0x109, {0x7A, 0}},
                            {6, 0x10A, {0x81, 0}}, {6, 0x10B, bssd}, {6, 0x10C, bssd}, {6, 0x10D, bssd},
                            {6, 0x10E, {0x59, 0}}, {6, 0x10F, {0x0A, 9, 'd', 0x6A}}}}},
                         {});
    // Three programs with known modes become three components on one PID. Mode 7 reads "3/2" and 2
    // reads "2/0", while 9 is outside the table and yields the error text.
    input.Pid(0x10B).dolbyEPrograms = 3;  // modes known
    input.Pid(0x10B).dolbyEModesKnown = 1;
    input.Pid(0x10B).dolbyEModes[0] = 7;
    input.Pid(0x10B).dolbyEModes[1] = 2;
    input.Pid(0x10B).dolbyEModes[2] = 9;
    input.Pid(0x10C).dolbyEPrograms = 1;  // modes not known yet
    // No programs are counted for this PID, so it adds no component. The kind entered beforehand
    // shows whether listing would add another beside it.
    input.Pid(0x10D).tableTypes[0] = 6;   // counts none; already known as Dolby-E
    input.Pid(0x10D).tableTypeCount = 1;
    std::vector<CAudioComponent> components;
    {
        // The program entry is read under the PSI lock, and the components are kept as a list of
        // their own for the checks after the lock is released.
        CPsiLockGuard guard(input.PsiTables().PsiLock());
        components = ProgramAudioComponents(input, input.PsiTables().Programs().at(0));
    }
    // Components keep the order of the PMT. A Dolby-E PID appears once per program, with
    // dolbyEIndex counting from 0 while the text counts from 1.
    const struct {
        int pid;
        const char* text;
        bool ac3;
        bool enhanced;
        bool dolbyE;
        int dolbyEIndex;
    } expected[] = {
        {0x102, "MPEG-1", false, false, false, 0},
        {0x103, "MPEG-2", false, false, false, 0},
        {0x104, "ADTS", false, false, false, 0},
        {0x105, "LATM", false, false, false, 0},
        {0x106, "AC3/A52", true, false, false, 0},
        {0x107, "E-AC3", true, true, false, 0},
        {0x108, "AC3", true, false, false, 0},
        {0x109, "E-AC3", true, true, false, 0},
        {0x10A, "AC3", true, false, false, 0},
        {0x10B, "Dolby-E Prg.1 - 3/2", false, false, true, 0},
        {0x10B, "Dolby-E Prg.2 - 2/0", false, false, true, 1},
        {0x10B, "Dolby-E Prg.3 - >>ERROR: not (yet) defined... Please report!<<", false, false, true, 2},
        {0x10C, "Dolby-E Prg.1", false, false, true, 0},
    };
    // Stops the test on a differing count, since the loop below indexes the expected table by the
    // component's position.
    ASSERT_EQ(components.size(), std::size(expected));
    for (size_t i = 0; i < components.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(components[i].programNumber, 1);
        EXPECT_EQ(components[i].pid, expected[i].pid);
        EXPECT_EQ(components[i].description, expected[i].text);
        EXPECT_EQ(components[i].ac3Family, expected[i].ac3);
        EXPECT_EQ(components[i].enhancedAc3, expected[i].enhanced);
        EXPECT_EQ(components[i].dolbyE, expected[i].dolbyE);
        EXPECT_EQ(components[i].dolbyEIndex, expected[i].dolbyEIndex);
    }
    // Copies just the first tableTypeCount entries, the part of the array that is in use.
    auto kinds = [&](int pid) {
        const CPidRecord& record = input.Pid(pid);
        return std::vector<int>(record.tableTypes, record.tableTypes + record.tableTypeCount);
    };
    // E-AC-3 enters kind 3 when stream type 135 announces it, but kind 2 when the 0x7A descriptor
    // does, although both components read "E-AC3".
    EXPECT_EQ(kinds(0x106), std::vector<int>{2});
    EXPECT_EQ(kinds(0x107), std::vector<int>{3});
    EXPECT_EQ(kinds(0x109), std::vector<int>{2});
    // Three components on this PID, yet a single kind: it is entered per PID, not per program.
    EXPECT_EQ(kinds(0x10B), std::vector<int>{5});
    EXPECT_EQ(kinds(0x10D), std::vector<int>{6}) << "a PID known as Dolby-E gets no second kind";
    EXPECT_EQ(kinds(0x102), std::vector<int>{}) << "MPEG audio enters no kind";
    EXPECT_TRUE(input.IsPidReferenced(0x10B)) << "the analysis follows a Dolby-E PID";
    EXPECT_NE(input.Pid(0x10B).presence, 0) << "listed in a PMT";
}

// Selection and level are separate states of the controller. Enabling sets both, and disabling
// clears both for PIDs from 20 up.
TEST(AlcTable, EnablingAndDisablingChangeSelectionAndLevel)
{
    CProcessorAudioLevelController controller;
    EnablePid(controller, 0x100, -20);
    EnablePid(controller, 0x101);
    // The selection is refused for 19, but the level 5 is stored all the same, as the last check
    // shows.
    EnablePid(controller, 19, 5);
    EXPECT_EQ(EnabledPids(controller), (std::vector<int>{0x100, 0x101})) << "PIDs below 20 stay unselected";
    EXPECT_EQ(controller.Level(0x100), -20);
    EXPECT_EQ(controller.Level(0x101), 0);

    // 0x100 had -20 before, so the 0 expected below shows that disabling resets the level along
    // with the selection.
    DisablePid(controller, 0x100);
    EXPECT_EQ(EnabledPids(controller), std::vector<int>{0x101});
    EXPECT_EQ(controller.Level(0x100), 0) << "a deselected PID keeps no level the controller would apply";
    DisablePid(controller, 19);
    EXPECT_EQ(controller.Level(19), 5) << "PIDs below 20 are untouched";
}

}  // namespace
