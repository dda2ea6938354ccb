// The operator's files through the built program, one run per case on a file played
// once: a file it cannot read whole, text it cannot read as written, values longer than
// their fields hold, a file the operator made read-only, a copied input block, a full
// disk, and a stop that comes while it opens its inputs. Each run says what it found in
// its log (the daily file and the console) and leaves every configuration file byte for
// byte as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/InputsXml.h"
#include "app/OutputsXml.h"
#include "core/AppSettings.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "tests/MaterialCache.h"
#include "tests/TestFiles.h"
#include "tests/core/TempFolder.h"

namespace operator_files_test {

namespace {

namespace fs = std::filesystem;
using apptest::DailyLog;
using apptest::Quote;
using apptest::RunShell;

constexpr int kPacketSize = 188;
constexpr int kStreamSeconds = 4;
// Program seconds: the automatic start comes 2 s after the window, the file then plays once.
constexpr int kStopSeconds = kStreamSeconds + 5;
const char* const kConfigurationFiles[] = {"Config/Inputs.xml", "Config/Outputs.xml", "Config/webserver.xml",
                                           "settings.ini"};
constexpr const char* kInputBlockStart = "<Input>\r\n";
constexpr const char* kInputBlockEnd = "</Input>\r\n";

std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string ReplaceEvery(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The first "<Input>" block of the program's own Inputs.xml, end tag and line break included.
std::string InputBlock(const std::string& inputs)
{
    const size_t start = inputs.find(kInputBlockStart);
    const size_t end = inputs.find(kInputBlockEnd);
    if (start == std::string::npos || end == std::string::npos)
        return std::string();
    return inputs.substr(start, end + std::string(kInputBlockEnd).size() - start);
}

// The inputs file with a copy of its input block after the first.
std::string WithCopiedInput(const std::string& inputs, const std::string& name, const std::string& id)
{
    const std::string block = InputBlock(inputs);
    std::string copy = ReplaceFirst(block, "<Name>Demo Input</Name>", "<Name>" + name + "</Name>");
    copy = ReplaceFirst(copy, "<ID>1</ID>", "<ID>" + id + "</ID>");
    return ReplaceFirst(inputs, block, block + copy);
}

// ASCII text as UTF-16LE after its byte-order mark, as a Windows editor saves "Unicode".
std::string AsUtf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

uintmax_t Packets(const fs::path& path)
{
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size / kPacketSize;
}

int CountLinesWith(const std::string& log, const std::string& first, const std::string& second)
{
    int count = 0;
    size_t start = 0;
    while (start < log.size()) {  // one line per pass
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        if (line.find(first) != std::string::npos && line.find(second) != std::string::npos)
            ++count;
        start = end + 1;
    }
    return count;
}

// A scratch folder with the program, a short stream and a configuration in the program's
// own form: the file input plays the stream once into two file outputs.
class OperatorFilesRun {
public:
    bool Prepare(std::string& why)
    {
        const fs::path program = fs::path(plugintest::ProjectPluginRoot()) / "marlevo";
        if (!fs::exists(program)) {
            why = "the program is not built";
            return false;
        }
        marlevo::testfiles::PlaceProgram(program, m_folder.Path() / "marlevo");
        const fs::path stream = marlevo::testmaterial::Made(
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=352x288:rate=25 -f lavfi -i "
            "sine=frequency=1000:sample_rate=48000 -t " +
                std::to_string(kStreamSeconds) +
                " -map 0:v -map 1:a -c:v mpeg2video -b:v 1M -g 12 -c:a mp2 -b:a 128k -metadata service_name=Marlevo "
                "-mpegts_service_id 1 -mpegts_pmt_start_pid 256 -mpegts_start_pid 257 -muxrate 2000000 -f mpegts {out}",
            ".ts");
        if (stream.empty()) {
            why = "ffmpeg made no stream";
            return false;
        }
        fs::create_directories(Data());
        marlevo::testfiles::PlaceProgram(stream, Data() / "short.ts");
        const std::string configured =
            RunShell("python3 " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/scripts/demo_config.py") + " " +
                     Quote(m_folder.Path().string()) + " " + Quote(Data().string()) + " --stop-paths " +
                     std::to_string(kStreamSeconds) + " 258:0 2>&1");
        if (!fs::exists(m_folder.Path() / "Config" / "Inputs.xml")) {
            why = "no configuration: " + configured;
            return false;
        }
        // settings.ini as the program writes it, so that a run has nothing to add.
        CAppSettings settings(m_folder.Folder());
        settings.Load();
        settings.Save();
        return true;
    }

    void KeepFiles()
    {
        m_before.clear();
        for (const char* name : kConfigurationFiles)
            m_before.push_back(m_folder.Read(name));
    }

    void Run(const char* script = "blackbox_stop_paths.sh TERM", int stopSeconds = kStopSeconds)
    {
        const std::string environment = "MARLEVO_COMMON_FILES=" + Quote(plugintest::ProjectPluginRoot()) +
                                        " XDG_RUNTIME_DIR=" + Quote(m_folder.Path().string()) + " ";
        const std::string line = script;
        const std::string file = line.substr(0, line.find(' '));
        const std::string arguments = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' '));
        m_scriptExit = std::system((environment + "bash " +
                                    Quote(std::string(MARLEVO_SOURCE_DIR) + "/tests/app/" + file) + " " +
                                    Quote(m_folder.Path().string()) + arguments + " " + std::to_string(stopSeconds))
                                       .c_str());
    }

    fs::path Data() const { return m_folder.Path() / "data"; }
    std::string Log() const { return DailyLog((Data() / "Logs").string()); }
    std::string Console() const { return m_folder.Read("console.txt"); }
    std::string Errors() const { return m_folder.Read("stderr.txt"); }
    std::string Diagnostics() const
    {
        return "\nstderr:\n" + Errors().substr(0, 4000) + "\nconsole:\n" + Console().substr(0, 4000);
    }
    // Every configuration file as it was before the run.
    void ExpectFilesAsTheyWere(const std::string& why) const
    {
        for (size_t i = 0; i < m_before.size(); ++i)
            EXPECT_EQ(m_folder.Read(kConfigurationFiles[i]), m_before[i]) << why << ": " << kConfigurationFiles[i];
    }

    TempFolder m_folder;
    std::vector<std::string> m_before;
    int m_scriptExit = 0;
};

enum class Stream {
    kOne,   // the outputs hold the input's stream once
    kNone,  // no input ran
};

struct OperatorFileCase {
    const char* name;
    std::function<void(const TempFolder&)> craft;
    std::vector<std::string> logged;  // in the daily log and on the console
    std::vector<std::string> errors;  // on standard error
    Stream stream;
    bool untouched = false;  // the level output holds the input's bytes unchanged
};

void PrintTo(const OperatorFileCase& c, std::ostream* out)
{
    *out << c.name;
}

const OperatorFileCase kCases[] = {
    {"AsWritten", [](const TempFolder&) {}, {}, {}, Stream::kOne},
    {"CutOffInputs",
     [](const TempFolder& folder) {
         const std::string two = WithCopiedInput(folder.Read("Config/Inputs.xml"), "Second Input", "2");
         const size_t second = two.find(kInputBlockStart, two.find(kInputBlockEnd));
         folder.Write("Config/Inputs.xml", two.substr(0, second + (two.size() - second) / 2));
     },
     {"Config/Inputs.xml is not whole XML: ", "; no inputs read, the file is left as it is"},
     {"/Config/Inputs.xml is not whole XML: "},
     Stream::kNone},
    {"Utf32Inputs",
     [](const TempFolder& folder) {
         folder.Write("Config/Inputs.xml", "<?xml version=\"1.0\" encoding=\"UTF-32\"?>\r\n" +
                                               folder.Read("Config/Inputs.xml"));
     },
     {"Config/Inputs.xml declares the encoding \"UTF-32\" in its XML declaration"},
     {},
     Stream::kNone},
    {"Latin1Inputs",
     [](const TempFolder& folder) {
         folder.Write("Config/Inputs.xml", ReplaceFirst(folder.Read("Config/Inputs.xml"), "<Name>Demo Input</Name>",
                                                        "<Name>Caf\xE9 Input</Name>"));
     },
     {"Config/Inputs.xml holds bytes that are not text of its encoding (the first at line 3, column 10)",
      "; not saved over unless the inputs change", "Input: Caf\xEF\xBF\xBD Input Started"},
     {},
     Stream::kOne},
    {"ValuesLongerThanTheirFields",
     [](const TempFolder& folder) {
         folder.Write("Config/Inputs.xml", ReplaceFirst(folder.Read("Config/Inputs.xml"), "<szLastChannel/>",
                                                        "<szLastChannel>" + std::string(450, 'c') + "</szLastChannel>"));
         folder.Write("Config/Outputs.xml", ReplaceFirst(folder.Read("Config/Outputs.xml"), "<szIPAddress/>",
                                                         "<szIPAddress>" + std::string(300, 'a') + "</szIPAddress>"));
     },
     {"Config/Inputs.xml gives input \"Demo Input\" a szLastChannel of 450 bytes, more than the 399 it can hold; "
      "not saved over unless the inputs change",
      "Config/Outputs.xml gives output \"Level File Output\" a szIPAddress of 300 bytes, more than the 259 it can "
      "hold; not saved over unless the outputs change"},
     {"/Config/Inputs.xml gives input \"Demo Input\" a szLastChannel of 450 bytes"},
     Stream::kOne},
    {"Utf16Settings",
     [](const TempFolder& folder) { folder.Write("settings.ini", AsUtf16(folder.Read("settings.ini"))); },
     {"settings.ini is UTF-16 text; it is read as such and saved in the same form"},
     {},
     Stream::kOne},
    {"ReadOnlySettings",
     [](const TempFolder& folder) {
         folder.Write("settings.ini", "; kept as the operator left it\r\n" + folder.Read("settings.ini"));
         chmod(folder.File("settings.ini").c_str(), 0444);
     },
     {"settings.ini is read-only: changed settings are not saved to it",
      "settings.ini is read-only; left as it is, settings not saved"},
     {"settings.ini is read-only; left as it is, settings not saved"},
     Stream::kOne},
    {"ReadOnlyInputs",
     [](const TempFolder& folder) {
         folder.Write("Config/Inputs.xml", ReplaceEvery(folder.Read("Config/Inputs.xml"), "\r\n", "\n"));
         chmod(folder.File("Config/Inputs.xml").c_str(), 0444);
     },
     {"Config/Inputs.xml is read-only: changes to the inputs are not saved to it",
      "/Config/Inputs.xml: the file is read-only"},
     {"/Config/Inputs.xml: the file is read-only"},
     Stream::kOne},
    {"CopiedInputBlock",
     [](const TempFolder& folder) {
         folder.Write("Config/Inputs.xml", WithCopiedInput(folder.Read("Config/Inputs.xml"), "Copy Input", "1"));
     },
     {"Config/Inputs.xml: input Copy Input has the ID 1 of input Demo Input; it is kept but never started",
      "Input: Copy Input has the ID 1 of input Demo Input; it is not started"},
     {},
     Stream::kOne},
    {"ValuesBeyondWhatTheDialogsTake",
     [](const TempFolder& folder) {
         std::string outputs = folder.Read("Config/Outputs.xml");
         outputs = ReplaceFirst(outputs, "<Adjustments>0</Adjustments>", "<Adjustments>100</Adjustments>");
         outputs = ReplaceFirst(outputs, "<outputPMTPID>0</outputPMTPID>", "<outputPMTPID>-1</outputPMTPID>");
         folder.Write("Config/Outputs.xml", outputs);
     },
     {"Config/Outputs.xml gives output \"Level File Output\", processor 1 an Adjustment of 100 for PID 258, not a "
      "level from -30 to 30: the PID keeps the level 0; not saved over unless the outputs change",
      "Config/Outputs.xml gives output \"Subtitle File Output\", processor 1 an outputPMTPID of -1, not 0 or a PID "
      "from 16 to 8190: the default 0 is used; not saved over unless the outputs change"},
     {"/Config/Outputs.xml gives output \"Level File Output\", processor 1 an Adjustment of 100 for PID 258"},
     Stream::kOne,
     true},
};

class BlackBoxOperatorFilesTest : public ::testing::TestWithParam<OperatorFileCase> {
protected:
    void SetUp() override
    {
        std::string why;
        if (!m_run.Prepare(why))
            GTEST_SKIP() << why;
    }

    OperatorFilesRun m_run;
};

TEST_P(BlackBoxOperatorFilesTest, TellsWhatItFoundAndLeavesEveryFileAsItWas)
{
    const OperatorFileCase& c = GetParam();
    c.craft(m_run.m_folder);
    m_run.KeepFiles();
    m_run.Run();

    EXPECT_EQ(m_run.m_folder.Read("exit-code.txt"), "0\n") << m_run.Diagnostics();
    const std::string log = m_run.Log();
    for (const std::string& text : c.logged) {
        EXPECT_NE(log.find(text), std::string::npos) << "daily log lacks: " << text << "\n" << log;
        EXPECT_NE(m_run.Console().find(text), std::string::npos) << "console lacks: " << text << m_run.Diagnostics();
    }
    for (const std::string& text : c.errors)
        EXPECT_NE(m_run.Errors().find(text), std::string::npos) << "stderr lacks: " << text << m_run.Diagnostics();
    m_run.ExpectFilesAsTheyWere(c.name);

    const uintmax_t input = Packets(m_run.Data() / "short.ts");
    ASSERT_GT(input, 1000u);
    if (c.stream == Stream::kOne) {
        EXPECT_NE(log.find("End of Stream...!"), std::string::npos) << log;
        EXPECT_EQ(Packets(m_run.Data() / "level.ts"), input) << "one stream, whole" << m_run.Diagnostics();
        if (c.untouched)
            EXPECT_TRUE(m_run.m_folder.Read("data/level.ts") == m_run.m_folder.Read("data/short.ts"))
                << "the audio left at its level";
    } else {
        EXPECT_EQ(Packets(m_run.Data() / "level.ts"), 0u) << m_run.Diagnostics();
        EXPECT_EQ(CountLinesWith(log, "Input: ", " Started"), 0) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(OperatorFiles, BlackBoxOperatorFilesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OperatorFileCase>& info) {
                             return std::string(info.param.name);
                         });

// A save at shut-down that the disk refuses is told on standard error and in the daily
// log file, and the file keeps its content: the new one goes to a temporary file first.
TEST(BlackBoxFullDiskTest, AFailedSaveAtShutDownIsToldAndTheFileKept)
{
    OperatorFilesRun run;
    std::string why;
    if (!run.Prepare(why))
        GTEST_SKIP() << why;
    // The same inputs in another form, so that shut-down has something to write.
    const std::string inputs = ReplaceEvery(run.m_folder.Read("Config/Inputs.xml"), "\r\n", "\n");
    run.m_folder.Write("Config/Inputs.xml", inputs);
    run.Run("blackbox_full_disk.sh");
    if (run.m_scriptExit != 0)
        GTEST_SKIP() << "no mount namespace with a tmpfs here (not root?)";

    EXPECT_EQ(run.m_folder.Read("exit-code.txt"), "0\n") << run.Diagnostics();
    const std::string told =
        "Could not write " + run.m_folder.File("Config/Inputs.xml") + ": No space left on device";
    EXPECT_NE(run.Errors().find(told), std::string::npos) << run.Diagnostics();
    EXPECT_NE(run.Log().find(told), std::string::npos) << run.Log();
    EXPECT_EQ(run.m_folder.Read("Config-after/Inputs.xml"), inputs);
    EXPECT_EQ(Packets(run.Data() / "level.ts"), Packets(run.Data() / "short.ts")) << "the run itself went on";
}

// A stop that comes while the inputs open (each silent source takes its whole opening
// time) ends the start after the input being opened, not after all of them.
TEST(BlackBoxStopWhileStartingTest, AStopEndsTheStartAfterTheInputBeingOpened)
{
    OperatorFilesRun run;
    std::string why;
    if (!run.Prepare(why))
        GTEST_SKIP() << why;
    constexpr int kSilentInputs = 8;
    constexpr int kFirstPort = 15101;
    CInputList inputs;
    for (int i = 0; i < kSilentInputs; ++i) {
        auto input = std::make_unique<CTSInputContainer>(nullptr, ("Silent " + std::to_string(i + 1)).c_str());
        input->m_id = i + 1;
        input->m_pluginName = "UDP Input";
        std::snprintf(input->m_deviceParameters.szIPAddress, kDevicePathTextSize, "127.0.0.1");
        input->m_deviceParameters.IPPort = kFirstPort + i;
        inputs.push_back(std::move(input));
    }
    ASSERT_TRUE(WriteInputsXml(run.m_folder.File("Config/Inputs.xml"), inputs));
    ASSERT_TRUE(WriteOutputsXml(run.m_folder.File("Config/Outputs.xml"), COutputList(), CProcessorCodec()));
    run.KeepFiles();
    // The start begins at about 2 program seconds and opens one input per 3 s; without the
    // stop it would run to about 26 s.
    run.Run("blackbox_stop_paths.sh TERM", 9);

    EXPECT_EQ(run.m_folder.Read("exit-code.txt"), "0\n") << run.Diagnostics();
    const std::string log = run.Log();
    EXPECT_NE(log.find("Starting ended early: a stop was asked for"), std::string::npos) << log;
    const int started = CountLinesWith(log, "Input: Silent ", " Started");
    EXPECT_GE(started, 1) << log;
    EXPECT_LE(started, 3) << "the inputs opened before the stop and the one being opened\n" << log;
    EXPECT_EQ(CountLinesWith(log, "Input: Silent ", " Stopped"), started) << log;
    run.ExpectFilesAsTheyWere("stopped while starting");
}

}  // namespace

}  // namespace operator_files_test
