// The audio level controller dialogs' rules: PID and adjustment bounds, the
// service text of a row from a test-filled source input, the audio PIDs a
// program brings, and enabling and disabling PIDs on a real controller.
#include <gtest/gtest.h>

#include <memory>

#include "PaneSections.h"
#include "engine/TSInputContainer.h"
#include "processors/ProcessorAudioLevelController.h"
#include "ui/panes/AlcTable.h"

namespace {

using namespace alctable;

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
        {"127", 127, 127},
        {"-128", std::nullopt, -128},
        {"128", 128, std::nullopt},       // refused, never cut to -128
        {"200", 200, std::nullopt},       // refused, never cut to -56
        {"", std::nullopt, std::nullopt},
        {"12ab", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParsePid(c.text), c.pid) << c.text;
        EXPECT_EQ(ParseAdjustment(c.text), c.level) << c.text;
    }
}

TEST(AlcTable, ServiceTextsOfRows)
{
    const std::vector<uint8_t> german{0x0A, 4, 'd', 'e', 'u', 0};
    std::vector<uint8_t> ac3German = german;
    ac3German.insert(ac3German.end(), {0x6A, 1, 0});
    const std::vector<panetest::CTestProgram> programs = {
        {1, 0x100, 0x101, {{0x02, 0x101, {}}, {0x06, 0x102, ac3German}, {0x0F, 0x103, {}}, {0x03, 0x104, german}}},
        {2, 0x200, 0x201, {{0x03, 0x201, {}}}},
    };
    CTSInputContainer withoutSdt(nullptr, "Plain");
    panetest::FeedTables(withoutSdt, 0x1234, programs, {});
    CTSInputContainer withSdt(nullptr, "Named");
    panetest::FeedTables(withSdt, 0x1234, programs, {{1, "News", false}});

    EXPECT_EQ(ServiceText(nullptr, 0x102), "Not Pass trough Source!");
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

TEST(AlcTable, AProgramBringsItsAudioPids)
{
    CProgramEntry program;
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
    add(6, 111, {0x0A, 9, 'd', 0x6A});  // a descriptor running past the loop's end
    add(6, 112, {0x0A, 2, 'x', 'y', 0x6A, 0});  // the AC-3 descriptor after another one
    EXPECT_EQ(ProgramAudioPids(program), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 109, 112}));
}

TEST(AlcTable, EnablingAndDisablingChangeSelectionAndLevel)
{
    CProcessorAudioLevelController controller;
    EnablePid(controller, 0x100, -20);
    EnablePid(controller, 0x101);
    EnablePid(controller, 19, 5);
    EXPECT_EQ(EnabledPids(controller), (std::vector<int>{0x100, 0x101})) << "PIDs below 20 stay unselected";
    EXPECT_EQ(controller.Level(0x100), -20);
    EXPECT_EQ(controller.Level(0x101), 0);

    DisablePid(controller, 0x100);
    EXPECT_EQ(EnabledPids(controller), std::vector<int>{0x101});
    EXPECT_EQ(controller.Level(0x100), 0) << "a deselected PID keeps no level the controller would apply";
    DisablePid(controller, 19);
    EXPECT_EQ(controller.Level(19), 5) << "PIDs below 20 are untouched";
}

}  // namespace
