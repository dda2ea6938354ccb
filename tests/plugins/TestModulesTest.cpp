// The test-only modules that engine tests build on: the scripted source
// follows its script step by step, and the capturing sink records bytes,
// calls and writers that overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "PluginTestSupport.h"
#include "platform/registry/RegistryStore.h"

using namespace plugintest;

namespace {

// Each test gets a manager that has scanned the "scripted" plug-in tree, and a folder for the data
// and log files that the modules read and write.
class TestModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder must be in the registry before the manager is made and scans, as the test
        // modules are to be found below it.
        SetCommonFilesDir(TestPluginRoot("scripted"));
        m_manager = std::make_unique<CPluginManager>();
        m_manager->ScanInputPlugins();
    }
    void TearDown() override {
        // The manager goes before the registry is cleared; left to the member's destructor, it
        // would go after.
        m_manager.reset();
        CRegistryStore::Instance().Reset();
    }

    // Makes a scripted source over the given data. The parameter fields serve other ends than
    // their names say: the script travels in szLastChannel, the data file in szLastTSFile and the
    // log file in szIPAddress. A second call in one test rewrites data.ts and names the same log.
    CSourcePluginObject Scripted(const std::string& script, const std::vector<unsigned char>& data) {
        WriteFileBytes(m_folder.File("data.ts"), data);
        CDeviceParameters parameters{};
        SetText(parameters.szLastChannel, script);
        SetText(parameters.szLastTSFile, m_folder.File("data.ts"));
        SetText(parameters.szIPAddress, m_folder.File("source.log"));
        CSourcePluginObject source = CSourcePluginObject::Create(*m_manager->FindInputPlugin("Scripted Input"));
        source->SetParameters(&parameters);
        return source;
    }

    CTempFolder m_folder;
    std::unique_ptr<CPluginManager> m_manager;
};

}  // namespace

TEST_F(TestModulesTest, BothScriptedSourceNamesAndTheSinkAreFound) {
    EXPECT_NE(m_manager->FindInputPlugin("Scripted Input"), nullptr);
    EXPECT_NE(m_manager->FindInputPlugin("File Scripted Input"), nullptr) << "the name that asks for PCR pacing";
    EXPECT_NE(m_manager->FindOutputPlugin("Capture Output"), nullptr);
}

TEST_F(TestModulesTest, ScriptedSourceFollowsItsScript) {
    const std::vector<unsigned char> data(5000, 0x47);
    // Of the 5000 bytes the script offers 1128 first. Once those are read it offers nothing for a
    // while, then the remaining 3872, and then it ends with error -5.
    CSourcePluginObject source = Scripted("give 1128; drain; hold 60; give all; end -5; hwbitrate 3000000", data);
    // The bitrate from the script is already reported before Open.
    EXPECT_EQ(source->HasHardwareBitrate(), 1);
    EXPECT_EQ(source->GetHardwareBitrate(), 3000000);
    ASSERT_EQ(source->Open(reinterpret_cast<HWND>(0x1), 0), 1);
    ASSERT_EQ(source->Start(), 1);
    EXPECT_EQ(source->GetAvailable(), 1128u);
    std::vector<unsigned char> buffer(5000);
    source->Read(buffer.data(), 1128);
    EXPECT_EQ(source->GetAvailable(), 0u) << "holding";
    EXPECT_EQ(source->IsRunning(), 1);
    // Sleeps 20 ms longer than the script's hold of 60, so the rest is due by the next call.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(source->GetAvailable(), 5000u - 1128u);
    // A stopped source can still hold data, so a reader has to empty it before it acts on
    // IsRunning.
    EXPECT_EQ(source->IsRunning(), 0) << "ended while bytes still wait";
    EXPECT_EQ(source->GetLastError(), -5);
    source->Read(buffer.data(), 5000 - 1128);
    EXPECT_EQ(source->GetAvailable(), 0u);
    source->Stop();
    source->Close();
    // The plug-in object must be gone before the log is read, since "Destroy 1" is expected as its
    // last line.
    source.Reset();
    const std::vector<std::string> log = ReadLines(m_folder.File("source.log"));
    // Guards the indexes below. Lines between "Start" and the last one are not compared.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "SetParameters");
    EXPECT_EQ(log[1], "Open window 0");
    EXPECT_EQ(log[2], "Start");
    EXPECT_EQ(log.back(), "Destroy 1");
}

TEST_F(TestModulesTest, ScriptedSourceFaultsOnCue) {
    const std::vector<unsigned char> data(2000, 0x47);
    CSourcePluginObject failing = Scripted("fail open", data);
    EXPECT_EQ(failing->Open(nullptr, 0), 0);
    CSourcePluginObject lying = Scripted("give 1000; overclaim 500; short 100", data);
    ASSERT_EQ(lying->Open(nullptr, 0), 1);
    ASSERT_EQ(lying->Start(), 1);
    // 1000 bytes given plus 500 overclaimed.
    EXPECT_EQ(lying->GetAvailable(), 1500u) << "claims more than it has";
    // The fill differs from the data's 0x47, so counting 0x47 after the read tells how many bytes
    // were really copied: 1000 - 100 = 900.
    std::vector<unsigned char> buffer(1000, 0xEE);
    lying->Read(buffer.data(), 1000);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0x47), 900) << "copies 100 bytes short";
    CSourcePluginObject plain = Scripted("", data);
    ASSERT_EQ(plain->Open(nullptr, 0), 1);
    ASSERT_EQ(plain->Start(), 1);
    EXPECT_EQ(plain->GetAvailable(), 2000u) << "without a script the file is given whole";
    EXPECT_EQ(plain->IsRunning(), 0);
    // An end that no script asked for reports -1, unlike the -5 of the scripted end.
    EXPECT_EQ(plain->GetLastError(), -1);
}

TEST_F(TestModulesTest, CaptureOutputRecordsBytesCallsAndOverlappingWriters) {
    CDeviceParameters parameters{};
    SetText(parameters.szLastTSFile, m_folder.File("captured.ts"));
    SetText(parameters.szIPAddress, m_folder.File("sink.log"));
    // The two numbers after "state" come back as target and level from GetBufferState. The slow
    // writes give the two threads time to meet.
    SetText(parameters.szLastChannel, "state 10 4; slow 500");  // wide enough for a late thread start on a loaded machine
    COutputPluginObject sink = COutputPluginObject::Create(*m_manager->FindOutputPlugin("Capture Output"));
    sink->SetParameters(&parameters);
    ASSERT_EQ(sink->Open(reinterpret_cast<HWND>(0x1)), 1);
    ASSERT_EQ(sink->Start(18000000), 1);
    COutputBufferState state{};
    EXPECT_EQ(sink->GetBufferState(1, &state), 1);
    EXPECT_EQ(state.target, 10);
    EXPECT_EQ(state.level, 4);
    const std::vector<unsigned char> packet(188, 0x47);
    // Two writers without the output lock: the sink must notice.
    std::thread other([&] { sink->Write(packet.data(), 188); });
    sink->Write(packet.data(), 188);
    // Both writes must be over before Stop, and the thread must be joined before its variables go
    // out of scope.
    other.join();
    sink->Stop();
    sink->Close();
    sink.Reset();
    // Overlapping writes are reported in the log but still recorded: two packets make 376 bytes.
    EXPECT_EQ(ReadFileBytes(m_folder.File("captured.ts")).size(), 2u * 188);
    const std::vector<std::string> log = ReadLines(m_folder.File("sink.log"));
    EXPECT_NE(std::find(log.begin(), log.end(), "Start 18000000"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "OVERLAP"), log.end());
    EXPECT_EQ(log.back(), "Destroy 1");
}
