// What an operator types into the dialogs, as the built program then plays it:
// the demo's file input feeds an output through a level controller and another
// through a subtitle processor with an item reading that input. The input is
// renumbered in its dialog, the subtitle dialog refuses a PMT PID of -1 and a
// teletext PID of 8192 before it takes sound ones, the configuration is saved
// by the panes, and the built `marlevo` runs on it from a fresh start.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "PaneFixture.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "processors/SubProcessor.h"
#include "processors/SubtitleProcessor.h"
#include "tests/TestFiles.h"
#include "tests/app/AppTestSupport.h"
#include "tests/core/TempFolder.h"
#include "tests/plugins/PluginTestSupport.h"
#include "ui/panes/InputSettingsDialog.h"
#include "ui/panes/PaneCommands.h"
#include "ui/panes/SubtitleSettings.h"

namespace {

namespace fs = std::filesystem;
using apptest::Quote;
using apptest::RunShell;
using marlevo::testkit::ScriptedMessageBoxAnswerer;
using panetest::PaneFixture;
using panetest::Press;
using panetest::SetText;

constexpr int kPacketSize = 188;
constexpr int kStreamSeconds = 4;
constexpr int kStopSeconds = kStreamSeconds + 4;  // program seconds: past the input's end
constexpr int kVideoPid = 257;
constexpr int kMp2Pid = 258;
constexpr int kAc3Pid = 259;
constexpr int kOldInputId = 1;  // the demo's
constexpr int kNewInputId = 9;
constexpr int kOutputPmtPid = 500;
constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Packets per PID, and the first section's bytes (from its table_id) of each PID
// that starts a section in a packet without an adaptation field.
struct CStreamPids {
    std::map<int, int> packets;
    std::map<int, std::vector<uint8_t>> firstSection;
};

CStreamPids ReadPids(const fs::path& path)
{
    CStreamPids pids;
    const std::string bytes = ReadFile(path);
    for (size_t at = 0; at + kPacketSize <= bytes.size(); at += kPacketSize) {
        const auto* packet = reinterpret_cast<const uint8_t*>(bytes.data() + at);
        if (packet[0] != 0x47)
            continue;
        const int pid = ((packet[1] & 0x1F) << 8) | packet[2];
        ++pids.packets[pid];
        const bool unitStart = (packet[1] & 0x40) != 0;
        const bool payloadOnly = (packet[3] & 0x30) == 0x10;
        if (unitStart && payloadOnly && !pids.firstSection.count(pid)) {
            const size_t start = 5 + packet[4];
            if (start < kPacketSize)
                pids.firstSection[pid].assign(packet + start, packet + kPacketSize);
        }
    }
    return pids;
}

// The PMT PID the PAT section announces for its first programme (0 for none).
int AnnouncedPmtPid(const std::vector<uint8_t>& pat)
{
    if (pat.size() < 12 || pat[0] != 0x00)
        return 0;
    const size_t length = ((pat[1] & 0x0F) << 8) | pat[2];
    for (size_t at = 8; at + 4 <= 3 + length - 4 && at + 4 <= pat.size(); at += 4) {
        const int programme = (pat[at] << 8) | pat[at + 1];
        if (programme != 0)
            return ((pat[at + 2] & 0x1F) << 8) | pat[at + 3];
    }
    return 0;
}

class DialogEditedProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path program = fs::path(plugintest::ProjectPluginRoot()) / "marlevo";
        if (!fs::exists(program))
            GTEST_SKIP() << "the program is not built";
        marlevo::testfiles::PlaceProgram(program, m_program.Path() / "marlevo");
        const std::string configured =
            RunShell("python3 " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/scripts/demo_config.py") + " " +
                     Quote(m_program.Path().string()) + " " + Quote(Data().string()) + " --stop-paths " +
                     std::to_string(kStreamSeconds) + " " + std::to_string(kMp2Pid) + ":0 2>&1");
        ASSERT_TRUE(fs::exists(Data() / "short.ts")) << configured;
        // The items draw with the face an item without a font file uses.
        fs::create_directories(m_program.Path() / "Fonts");
        fs::copy_file(kFace, m_program.Path() / "Fonts" / "Arial.ttf");
    }
    void TearDown() override
    {
        EXPECT_EQ(m_pane.Frame().unexpected, 0) << "a dialog nobody expected";
        EXPECT_TRUE(m_pane.Frame().steps.empty()) << "steps left over";
    }

    // The panes work on the program's configuration, with the program's plug-ins listed.
    void LoadIntoThePanes()
    {
        plugintest::SetCommonFilesDir(plugintest::ProjectPluginRoot());
        fs::create_directories(fs::path(m_pane.App().InputsXmlPath()).parent_path());
        fs::copy_file(m_program.Path() / "Config" / "Inputs.xml", m_pane.App().InputsXmlPath(),
                      fs::copy_options::overwrite_existing);
        fs::copy_file(m_program.Path() / "Config" / "Outputs.xml", m_pane.App().OutputsXmlPath(),
                      fs::copy_options::overwrite_existing);
        m_pane.App().LoadInputsXml();
        m_pane.App().LoadOutputsXml();
    }
    void SaveForTheProgram()
    {
        fs::copy_file(m_pane.App().InputsXmlPath(), m_program.Path() / "Config" / "Inputs.xml",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(m_pane.App().OutputsXmlPath(), m_program.Path() / "Config" / "Outputs.xml",
                      fs::copy_options::overwrite_existing);
    }
    void RunProgram()
    {
        const std::string environment = "MARLEVO_COMMON_FILES=" + Quote(plugintest::ProjectPluginRoot()) +
                                        " XDG_RUNTIME_DIR=" + Quote(m_program.Path().string()) + " ";
        RunShell(environment + "bash " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/tests/app/blackbox_stop_paths.sh") +
                 " " + Quote(m_program.Path().string()) + " TERM " + std::to_string(kStopSeconds));
    }
    void Then(std::function<void(HWND)> step) { m_pane.Frame().steps.push_back(std::move(step)); }
    void SelectProcessorOf(CDVBOutputContainer& output)
    {
        CTreeCtrlEx& tree = m_pane.Outputs().Tree();
        m_pane.Outputs().RefreshTree();
        tree.SelectItem(tree.GetChildItem(m_pane.Outputs().ProcessorsItemOf(&output)));
        marlevo::testkit::PumpUntilIdle();
    }

    fs::path Data() const { return m_program.Path() / "data"; }
    std::string Diagnostics() const
    {
        return "\nstderr:\n" + m_program.Read("stderr.txt").substr(0, 4000) + "\nconsole:\n" +
               m_program.Read("console.txt").substr(0, 4000);
    }

    TempFolder m_program;
    PaneFixture m_pane;
};

TEST_F(DialogEditedProgramTest, ARenumberedInputStillFeedsItsOutputsAndTheTablesStayWhereThePatSays)
{
    LoadIntoThePanes();
    CMarlevoApp& app = m_pane.App();
    ASSERT_EQ(app.Inputs().size(), 1u);
    ASSERT_EQ(app.Outputs().size(), 2u);
    CTSInputContainer& input = *app.Inputs().front();
    CDVBOutputContainer& levelled = *app.Outputs()[0];
    CDVBOutputContainer& subtitled = *app.Outputs()[1];
    auto* generator = dynamic_cast<SubtitleProcessor*>(subtitled.Processors().front().get());
    ASSERT_NE(generator, nullptr);
    ASSERT_EQ(input.m_id, kOldInputId);
    // An item of the subtitle output that reads the input (its teletext PID is not in the stream).
    generator->Items().push_back(std::make_unique<CSubProcessor>());
    CSubProcessor& item = *generator->Items().back();
    item.m_label = "Reads the input";
    item.m_inputReaderId = kOldInputId;
    item.m_inputPid = 300;
    item.m_teletextPage = 0x888;
    item.m_outputPid = 301;
    item.m_languageCode = "eng";
    generator->SetApplicationFolder(m_program.Folder());
    const int sourcePmtPid = AnnouncedPmtPid(ReadPids(Data() / "short.ts").firstSection[0]);
    ASSERT_GT(sourcePmtPid, 0) << "the demo stream's PAT";

    // The subtitle dialog: -1 and 8192 are refused with their fields' messages, sound PIDs taken.
    SelectProcessorOf(subtitled);
    ScriptedMessageBoxAnswerer answers;
    answers.Expect("Source PMT PID is too small", MessageBoxAnswer{IDOK});
    answers.Expect("Please enter a valid Teletext output PID!", MessageBoxAnswer{IDOK});
    Then([&](HWND w) {
        SetText(w, CSubtitleSettings::kSourcePmtPidId, "-1");
        SetText(w, CSubtitleSettings::kOutputPmtPidId, std::to_string(kOutputPmtPid));
        Press(w, IDOK);  // refused: -1
        LVITEMA selected{};
        selected.stateMask = selected.state = LVIS_SELECTED;
        ::SendDlgItemMessageA(w, CSubtitleSettings::kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
        ::CheckDlgButton(w, CSubtitleSettings::kOutputTeletextId, BST_CHECKED);
        Press(w, CSubtitleSettings::kOutputTeletextId);
        SetText(w, CSubtitleSettings::kTeletextPidId, "8192");
        Press(w, CSubtitleSettings::kUpdateId);  // refused: 8192 would be the PAT's PID
        ::CheckDlgButton(w, CSubtitleSettings::kOutputTeletextId, BST_UNCHECKED);
        Press(w, CSubtitleSettings::kOutputTeletextId);
        SetText(w, CSubtitleSettings::kSourcePmtPidId, std::to_string(sourcePmtPid));
        Press(w, IDOK);
    });
    m_pane.Command(m_pane.Outputs(), panecmd::kConfigureOutput);
    EXPECT_EQ(answers.Presented().size(), 2u);
    EXPECT_EQ(generator->m_inputPmtPid, sourcePmtPid);
    EXPECT_EQ(generator->m_outputPmtPid, kOutputPmtPid);
    EXPECT_NE(item.m_teletextOutputPid, 8192);

    // The input dialog: 1 becomes 9.
    m_pane.Inputs().RefreshTree();
    m_pane.Inputs().Tree().SelectItem(m_pane.Inputs().ItemOf(&input));
    Then([](HWND dialog) {
        SetText(dialog, CInputSettingsDialog::kIdId, std::to_string(kNewInputId));
        Press(dialog, IDOK);
    });
    m_pane.Command(panecmd::kConfigureInput);
    ASSERT_EQ(input.m_id, kNewInputId);
    ASSERT_EQ(input.m_pluginName, "File Input");
    EXPECT_EQ(levelled.m_sourceInputId, kNewInputId);
    EXPECT_EQ(subtitled.m_sourceInputId, kNewInputId);
    EXPECT_EQ(item.m_inputReaderId, kNewInputId);

    SaveForTheProgram();
    RunProgram();
    EXPECT_EQ(m_program.Read("exit-code.txt").substr(0, 1), "0") << Diagnostics();

    // The level controller's output carries the input's packets from the renumbered input.
    const CStreamPids levelledPids = ReadPids(Data() / "level.ts");
    for (const int pid : {kVideoPid, kMp2Pid, kAc3Pid})
        EXPECT_GT(levelledPids.packets.count(pid) ? levelledPids.packets.at(pid) : 0, 100) << pid << Diagnostics();

    // The subtitle output: its PAT on PID 0 names the PMT PID typed, and the PMT is there.
    CStreamPids subtitledPids = ReadPids(Data() / "subtitle.ts");
    for (const int pid : {kVideoPid, kMp2Pid, kAc3Pid})
        EXPECT_GT(subtitledPids.packets.count(pid) ? subtitledPids.packets.at(pid) : 0, 100) << pid;
    ASSERT_TRUE(subtitledPids.firstSection.count(0)) << "a PAT on PID 0" << Diagnostics();
    EXPECT_EQ(AnnouncedPmtPid(subtitledPids.firstSection[0]), kOutputPmtPid);
    ASSERT_TRUE(subtitledPids.firstSection.count(kOutputPmtPid)) << "the PMT where the PAT says";
    EXPECT_EQ(subtitledPids.firstSection[kOutputPmtPid][0], 0x02) << "a PMT section";
    EXPECT_EQ(subtitledPids.packets.count(0x1FFF) ? subtitledPids.firstSection.count(0x1FFF) : 0u, 0u)
        << "no table on the null PID";

    // The saved files name the new ID where they named the old one.
    const std::string outputs = m_program.Read("Config/Outputs.xml");
    EXPECT_NE(outputs.find("<PassTroughSourceID>9</PassTroughSourceID>"), std::string::npos) << outputs;
    EXPECT_EQ(outputs.find("<PassTroughSourceID>1</PassTroughSourceID>"), std::string::npos);
    EXPECT_NE(outputs.find("<InputReaderID>9</InputReaderID>"), std::string::npos);
}

}  // namespace
