// The head-end while an operator changes everything at once: the application
// core, without windows, runs four looped File Inputs (numbered packets with
// faults, fuzz/FaultyStream.h) into six outputs (File and UDP Outputs, a
// recorder, a level controller), mirrored to a multicast group on the loopback
// interface and watched by the web interface on 127.0.0.1. Meanwhile this
// thread, as the user-interface thread does, picks operator and web actions in
// a seeded random order for a fixed time: it moves the mirror, applies new
// mirror settings, adds, removes and reorders outputs and processors, starts
// and stops inputs and outputs, changes levels through the JSON API and the
// level controller's dialog, reads what the panes show and logs in and out. The first output and its input are never touched: every intact
// packet of every pass must reach its file. Built in the thread-sanitizer tree,
// the sanitizer reports every race the run meets.
//
// MARLEVO_CHURN_SECONDS sets the time (default 30), MARLEVO_CHURN_SEED the order.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/MarlevoApp.h"
#include "app/MirrorSettings.h"
#include "app/ProcessorFactory.h"
#include "core/AppSettings.h"
#include "core/Utilities.h"
#include "engine/DVBOutputContainer.h"
#include "engine/MulticastSender.h"
#include "engine/ProcessorGlobal.h"
#include "engine/TSInputContainer.h"
#include "fuzz/SoakMaterial.h"
#include "tests/app/AppTestSupport.h"
#include "tests/core/TempFolder.h"
#include "tests/engine/LoopbackGroup.h"
#include "tests/plugins/PluginTestSupport.h"
#include "processors/ProcessorAudioLevelController.h"
#include "ui/panes/AlcTable.h"
#include "ui/panes/InputTreeBuilder.h"
#include "ui/panes/PaneEdits.h"
#include "ui/panes/PaneStops.h"
#include "web/WebServer.h"

namespace churn {
namespace {

constexpr int kInputs = 4;
constexpr size_t kFaultyPackets = 20000;  // numbers a pass: 3.8 MB, some seconds at the fixed rate
// As bits a second, this makes a pass of 20000 packets of 188 bytes last about 3.8 seconds. The
// test demands at least one pass, so the run time must stay well above that.
constexpr int kFixedBitrate = 8000000;
constexpr int kUntouchedInput = 1;
constexpr int kUntouchedOutput = 1;
// Limits only what AddOutputFedByInput adds; the six outputs from SetUp come on top.
constexpr int kMostExtraOutputs = 3;
constexpr int kActionPauseMs = 15;      // messages are pumped between two actions
constexpr int kHttpTimeoutMs = 2000;

int Seconds()
{
    // Unset, zero, negative and non-numeric values all end up as 30, because atoi gives 0 for text
    // it cannot read.
    const char* text = std::getenv("MARLEVO_CHURN_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 30;
}

uint32_t Seed()
{
    // Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0, so "0x10" is 16 and "010"
    // is 8. Text that is no number gives seed 0, not the default.
    const char* text = std::getenv("MARLEVO_CHURN_SEED");
    return text != nullptr ? static_cast<uint32_t>(std::strtoul(text, nullptr, 0)) : 20261217u;
}

void WriteFile(const std::string& path, const soak::Bytes& bytes)
{
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // an input can open it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One GET on 127.0.0.1; the reply's text, or "" when none came in time.
std::string HttpGet(int port, const std::string& target)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Only whole seconds are passed on, so keep kHttpTimeoutMs a multiple of 1000. Below 1000 the
    // division gives 0, which these socket options take as no timeout at all.
    timeval wait{kHttpTimeoutMs / 1000, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = marlevo::test::LoopbackGroup::Loopback();
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
        // Without MSG_NOSIGNAL a server that has already closed the connection would end the whole
        // test process with SIGPIPE.
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            // The timeout applies to each recv, not to the whole reply. The loop ends when the
            // server closes, on a timeout or error, or once 1 MiB has been collected, and whatever
            // arrived until then is returned.
            for (ssize_t got; reply.size() < (1u << 20) && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                reply.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    return reply;
}

// The actions run one at a time on the test thread. Those that change a running object share a
// pattern: pick it under ListsLock and release the lock, stop what is affected through
// CStoppedObjects, edit the list under the lock again, then Restart. Stopping and starting happen
// outside the lock. Raw pointers kept between these steps stay valid because only DeleteOutput, on
// this same thread, destroys an output, and no action destroys an input.
class ChurnSoak : public ::testing::Test {
protected:
    // One generator serves all actions, so a seed repeats the draws. How far they get, and which
    // branch a start-or-stop action takes, still depends on timing.
    ChurnSoak() : m_random(Seed()) {}

    void SetUp() override
    {
        plugintest::SetCommonFilesDir(plugintest::ProjectPluginRoot());
        ASSERT_TRUE(m_groups[0].joined && m_groups[1].joined) << "no multicast membership on the loopback interface";
        ConfigureSettings();
        // A failed ASSERT inside ConfigureSettings leaves only that function, so SetUp has to look
        // for the failure itself before it builds the application.
        if (HasFatalFailure())
            return;
        m_app = std::make_unique<CMarlevoApp>(m_folder.Folder());
        // Port 0 lets the system choose a free one; ChangeLevelThroughTheWeb asks LocalPort for
        // the result.
        m_app->WebServer().SetEndpoint("127.0.0.1", "0");
        m_app->WebServer().SetContentPath(m_folder.File("no-content.dat"));
        for (int id = 1; id <= kInputs; ++id)
            AddInput(id);
        // Inputs 1 and 2 feed two outputs each: 1 feeds outputs 1 and 5, and 2 feeds outputs 2 and
        // 6. Output 5 may be stopped and changed while its input runs on, so the untouched output
        // is tested beside a busy neighbour on the same source.
        AddOutput("Untouched File Output", 1, kUntouchedInput, "File Output");
        AddOutput("Level File Output", 2, 2, "File Output").AddProcessor(MakeLevelController());
        AddOutput("Loopback UDP Output", 3, 3, "UDP Output");
        AddOutput("Recorder File Output", 4, 4, "File Output").AddProcessor(MakeRecorder());
        AddOutput("Second UDP Output", 5, kUntouchedInput, "UDP Output");
        AddOutput("Spare File Output", 6, 2, "File Output");
    }
    void TearDown() override
    {
        // The application is null when SetUp gave up early. Otherwise this also covers a test body
        // that left through an ASSERT before stopping anything.
        if (m_app != nullptr) {
            m_app->StopAll();
            m_app->WebServer().Stop();
            m_app->MirrorSender().Close();
        }
        m_app.reset();
        // AppSettings is shared by the whole process; resetting it keeps this test's folder and
        // mirror values from later tests.
        AppSettings() = CAppSettings();
    }

    void ConfigureSettings()
    {
        CAppSettings& settings = AppSettings();
        settings = CAppSettings(m_folder.Folder());
        settings.m_saveToDisk = 0;
        settings.m_autoStartInputDevice = 0;
        settings.m_useConfigPassword = 0;
        // The mirror leaves through the loopback interface only, whatever group it sends to.
        const std::vector<in_addr_t> interfaces = CMulticastSender::LocalInterfaceAddresses();
        const auto loopback = std::find(interfaces.begin(), interfaces.end(), marlevo::test::LoopbackGroup::Loopback());
        ASSERT_NE(loopback, interfaces.end());
        // The setting is an index into the list that LocalInterfaceAddresses returns, not an
        // address, so the position of loopback has to be looked up on each machine.
        settings.m_multicastInterface = static_cast<int>(loopback - interfaces.begin());
        settings.m_multicastAddress = m_groups[0].group;
        settings.m_multicastPort = m_groups[0].port;
        settings.m_multicastEnabled = 1;
    }

    void AddInput(int id)
    {
        // Streams are stored in id order, so input n has its stream at index n - 1, which the
        // final tally relies on. Each stream gets its own seed, so MARLEVO_CHURN_SEED changes the
        // faults as well as the order of actions.
        CFaultyStream& stream = *m_streams.emplace_back(std::make_unique<CFaultyStream>(Seed() + id, soak::kDataPid));
        const std::string path = m_folder.File("input-" + std::to_string(id) + ".ts");
        WriteFile(path, soak::MakeFile(stream, kFaultyPackets));
        auto input = std::make_unique<CTSInputContainer>(nullptr, ("Churn Input " + std::to_string(id)).c_str());
        input->m_id = id;
        input->m_pluginName = "File Input";
        CDeviceParameters& p = input->m_deviceParameters;
        plugintest::SetText(p.szLastTSFile, path);
        // Looping keeps the input delivering for as long as the run lasts, whatever time was set.
        p.Looped = 1;
        p.Lock2FixedBitrate = 1;
        p.FixedBitrate = kFixedBitrate;
        m_app->Inputs().push_back(std::move(input));
    }

    // The list holds pointers, so the returned reference survives later additions and reordering
    // and ends only when the output is erased.
    CDVBOutputContainer& AddOutput(const std::string& name, int id, int sourceId, const char* plugin)
    {
        auto output = std::make_unique<CDVBOutputContainer>(name.c_str(), id);
        output->m_pluginName = plugin;
        output->m_sourceInputId = sourceId;
        CDeviceParameters& p = output->m_parameters;
        if (std::strcmp(plugin, "UDP Output") == 0) {
            plugintest::SetText(p.szBindAddress, "127.0.0.1");
            p.BindPort = m_udpSink.Port();
            p.IPPort = 7;
        } else {
            plugintest::SetText(p.szLastTSFile, OutputFile(id));
        }
        // The output is filled in completely before it enters the list, so another thread that
        // takes the lock never meets a half-configured one.
        CLockHold lock(m_app->ListsLock());
        m_app->Outputs().push_back(std::move(output));
        return *m_app->Outputs().back();
    }

    // The name depends on the id alone, so an added output that receives a deleted one's id writes
    // to the same path. Output 1 is never deleted, and its file stays its own.
    std::string OutputFile(int id) const { return m_folder.File("output-" + std::to_string(id) + ".ts"); }

    static std::unique_ptr<CProcessorGlobal> MakeLevelController()
    {
        CProcessorRecord record = DefaultProcessorRecord(kProcessorAudioLevelController);
        // The controller selects the PID that every stream was built with, so it has packets to
        // work on whichever input feeds its output.
        record.selectedPids = {soak::kDataPid};
        record.levels = {{soak::kDataPid, 0}};
        return MakeProcessor(record);
    }

    std::unique_ptr<CProcessorGlobal> MakeRecorder() const
    {
        // Every recorder gets the same name, schedule and folder, so several of them may be
        // recording side by side into one place.
        CProcessorRecord record = DefaultProcessorRecord(kProcessorRecorder);
        record.recorder.name = "Churn Recorder";
        CRecorderSchedule schedule;
        schedule.Enabled = true;
        schedule.Name = "churn";
        schedule.OutputPath = m_folder.Folder();
        schedule.ScheduleMode = kScheduleAlways;
        schedule.RecordMode = kRecordByDuration;
        schedule.FileMode = kMultipleFiles;
        schedule.Duration = 2;
        schedule.TotalFiles = 3;
        schedule.AutoEraseFiles = true;
        record.recorder.schedules = {schedule};
        return MakeProcessor(record);
    }

    // ---- the operator's actions, as the panes and the main window take them ----

    CDVBOutputContainer* PickOutput(bool touchable)
    {
        // With touchable set, the untouched output is left out. Callers that stop or edit an
        // output pass true; moving the mirror and reordering pass false, because neither may cost
        // that output a packet.
        CLockHold lock(m_app->ListsLock());
        std::vector<CDVBOutputContainer*> candidates;
        for (const auto& output : m_app->Outputs()) {
            if (!touchable || output->m_id != kUntouchedOutput)
                candidates.push_back(output.get());
        }
        if (candidates.empty())
            return nullptr;
        return candidates[m_random() % candidates.size()];
    }

    // Any input but the untouched one, wherever reordering put it.
    CTSInputContainer* PickTouchableInput()
    {
        // Gives 2 + (0 to 2), so ids 2 to 4. This works only while kUntouchedInput is the lowest
        // id.
        const int id = kUntouchedInput + 1 + static_cast<int>(m_random() % (kInputs - 1));
        CLockHold lock(m_app->ListsLock());
        return panestop::FindInputById(m_app->Inputs(), id);
    }

    CTSInputContainer* SourceOf(const CDVBOutputContainer& output)
    {
        CLockHold lock(m_app->ListsLock());
        return panestop::FindInputById(m_app->Inputs(), output.m_sourceInputId);
    }

    void MoveMirror()
    {
        // One draw in eight passes null in place of an output.
        const int choice = static_cast<int>(m_random() % 8);
        m_app->MirrorOutput(choice == 0 ? nullptr : PickOutput(false));
    }

    void ApplyMirrorSettings()
    {
        CAppSettings& settings = m_app->Settings();
        // The old values must be copied before the switch edits the settings, because
        // ApplyMirrorSettings is given them to set against the new ones.
        const CMirrorSettings before = CMirrorSettings::Of(settings);
        switch (m_random() % 4) {
        case 0:
            settings.m_multicastEnabled = settings.m_multicastEnabled != 0 ? 0 : 1;
            break;
        case 1: {
            const marlevo::test::LoopbackGroup& other = m_groups[settings.m_multicastPort == m_groups[0].port ? 1 : 0];
            settings.m_multicastAddress = other.group;
            settings.m_multicastPort = other.port;
            break;
        }
        case 2:
            // Changes the port alone, so address and port may now belong to different groups. Case
            // 1 chooses by port and sets both, which pairs them again.
            settings.m_multicastPort = settings.m_multicastPort == m_groups[0].port ? m_groups[1].port : m_groups[0].port;
            break;
        default:
            break;  // applied again unchanged
        }
        m_app->ApplyMirrorSettings(before);
    }

    // An input dropped on the outputs pane: a new output fed by it, the input
    // stopped so that it feeds the new one too.
    void AddOutputFedByInput()
    {
        if (m_extraOutputs >= kMostExtraOutputs)
            return;
        CTSInputContainer* input = PickTouchableInput();
        if (input == nullptr)
            return;
        int id = 0;
        {
            CLockHold lock(m_app->ListsLock());
            // The lock is released between choosing the id and adding the output. The id stays
            // free because outputs are added only from this thread.
            id = paneedit::NextFreeId(m_app->Outputs());
        }
        CDVBOutputContainer& added = AddOutput("Added Output", id, input->m_id, "File Output");
        ++m_extraOutputs;
        panestop::CStoppedObjects stopped;
        stopped.StopInput(*input);
        // The new output is started while its input is still down, so it is ready before Restart
        // brings the first packets.
        m_app->StartOutput(m_owner.Handle(), &added);
        stopped.Restart(*m_app, m_owner.Handle());
    }

    void DeleteOutput()
    {
        CDVBOutputContainer* output = PickOutput(true);
        // Deleting stops the source as well, so an output fed by the untouched input, such as
        // output 5, has to stay.
        if (output == nullptr || output->m_sourceInputId == kUntouchedInput)
            return;
        panestop::CStoppedObjects stopped;
        if (CTSInputContainer* source = SourceOf(*output))
            stopped.StopInput(*source);
        stopped.StopOutput(*output);
        // Restart would otherwise start an output that has been destroyed by then.
        stopped.Forget(output);
        {
            CLockHold lock(m_app->ListsLock());
            COutputList& outputs = m_app->Outputs();
            outputs.erase(std::remove_if(outputs.begin(), outputs.end(),
                                         [&](const auto& candidate) { return candidate.get() == output; }),
                          outputs.end());
        }
        // Deleting one of the six original outputs lowers the count too, hence the floor at 0. The
        // list still never exceeds nine: the total is at most 6 plus this count, and the count is
        // at most 3.
        m_extraOutputs = std::max(0, m_extraOutputs - 1);
        stopped.Restart(*m_app, m_owner.Handle());
    }

    void ReorderOutput()
    {
        if (CDVBOutputContainer* output = PickOutput(false))
            paneedit::MoveInList(m_app->ListsLock(), m_app->Outputs(), output, m_random() % 2 == 0 ? -1 : 1);
    }

    void ReorderInput()
    {
        if (CTSInputContainer* input = PickTouchableInput())
            paneedit::MoveInList(m_app->ListsLock(), m_app->Inputs(), input, m_random() % 2 == 0 ? -1 : 1);
    }

    void AddProcessor()
    {
        CDVBOutputContainer* output = PickOutput(true);
        if (output == nullptr || output->Processors().size() >= 3)
            return;
        // Built before anything is stopped, which keeps the output's pause short.
        std::unique_ptr<CProcessorGlobal> processor = m_random() % 2 == 0 ? MakeLevelController() : MakeRecorder();
        panestop::CStoppedObjects stopped;
        // Only the output is stopped, so its input goes on delivering to any other outputs while
        // the processor is added.
        stopped.StopOutput(*output);
        {
            CLockHold lock(m_app->ListsLock());
            output->AddProcessor(std::move(processor));
        }
        stopped.Restart(*m_app, m_owner.Handle());
    }

    void RemoveProcessor()
    {
        CDVBOutputContainer* output = PickOutput(true);
        if (output == nullptr || output->Processors().empty())
            return;
        // Serves only to identify the processor to remove; it must not be used after
        // RemoveProcessor.
        const CProcessorGlobal* processor = output->Processors()[m_random() % output->Processors().size()].get();
        panestop::CStoppedObjects stopped;
        // Unlike AddProcessor this stops the source too, except for the untouched input, whose
        // packets must keep flowing. Output 5 therefore loses processors while its source is
        // running.
        if (CTSInputContainer* source = SourceOf(*output); source != nullptr && source->m_id != kUntouchedInput)
            stopped.StopInput(*source);
        stopped.StopOutput(*output);
        {
            CLockHold lock(m_app->ListsLock());
            output->RemoveProcessor(processor);
        }
        stopped.Restart(*m_app, m_owner.Handle());
    }

    void StartOrStopInput()
    {
        CTSInputContainer* input = PickTouchableInput();
        if (input == nullptr)
            return;
        // Outputs are left as they are, so they may be running without a source for a while.
        if (input->HasThread())
            panestop::StopInput(*input);
        else
            m_app->StartInput(m_owner.Handle(), input);
    }

    void StartOrStopOutput()
    {
        CDVBOutputContainer* output = PickOutput(true);
        if (output == nullptr)
            return;
        if (output->IsStarted())
            panestop::StopOutput(*output);
        else
            m_app->StartOutput(m_owner.Handle(), output);
    }

    void ChangeLevelThroughTheWeb()
    {
        const int port = m_app->WebServer().LocalPort();
        // Gives levels from -6 to 6.
        const int level = static_cast<int>(m_random() % 13) - 6;
        const std::string pid = std::to_string(soak::kDataPid);
        std::string reply;
        switch (m_random() % 3) {
        case 0:
            reply = HttpGet(port, "/json.htm?command=setAudioLevel&TSRef=2&PID=" + pid + "&Level=" + std::to_string(level));
            break;
        case 1:
            reply = HttpGet(port, "/json.htm?command=getAudioLevel&TSRef=2&PID=" + pid);
            break;
        default:
            reply = HttpGet(port, "/json.htm?command=getALCSetup");
            break;
        }
        ++m_webRequests;
        // A timeout or any other status counts as a request but not as an answer. HttpGet blocks
        // this thread without pumping messages, so the server must be able to answer without it.
        m_webAnswered += reply.rfind("HTTP/1.0 200", 0) == 0 ? 1 : 0;
    }

    // The level controller's dialog on a running output: a PID taken in or
    // out of the controller's selection, or its level changed.
    void EditLevelsInTheDialog()
    {
        // The output is deliberately not stopped, so the edit meets the thread that is processing
        // packets. The first controller in list order is taken, and reordering or deleting outputs
        // changes which one that is.
        CLockHold lock(m_app->ListsLock());
        for (const auto& output : m_app->Outputs()) {
            for (const auto& processor : output->Processors()) {
                auto* controller = dynamic_cast<CProcessorAudioLevelController*>(processor.get());
                // The list holds base pointers; a recorder gives null here and is passed over.
                if (controller == nullptr)
                    continue;
                const int level = static_cast<int>(m_random() % 13) - 6;
                switch (m_random() % 3) {
                case 0:
                    alctable::EnablePid(*controller, soak::kDataPid, level);
                    break;
                case 1:
                    alctable::DisablePid(*controller, soak::kDataPid);
                    break;
                default:
                    controller->SetLevel(soak::kDataPid, level);
                    break;
                }
                m_shown += alctable::EnabledPids(*controller).size();
                return;
            }
        }
    }

    void LogInOrOut() { m_app->m_loggedIn = m_app->m_loggedIn.load() != 0 ? 0 : 1; }

    // What the panes' refresh timers read of the running objects.
    void RefreshPanes()
    {
        // Holding the lock for the whole walk keeps both lists steady while the objects' own
        // threads go on changing what is read.
        CLockHold lock(m_app->ListsLock());
        for (const auto& input : m_app->Inputs()) {
            m_shown += input->HasThread() + input->IsLost();
            m_shown += inputtree::BuildInputChildren(*input, m_random() % 2 == 0).size();
        }
        for (const auto& output : m_app->Outputs())
            m_shown += output->IsStarted() + output->IsMirroring() + output->m_name.size();
    }

    void RunOneAction()
    {
        using Action = void (ChurnSoak::*)();
        // Each of the 14 actions is equally likely, and one that returns early, for instance at
        // the limit of added outputs, still counts. Adding or moving an entry changes what an
        // existing seed plays.
        static constexpr Action kActions[] = {
            &ChurnSoak::MoveMirror,      &ChurnSoak::ApplyMirrorSettings, &ChurnSoak::AddOutputFedByInput,
            &ChurnSoak::DeleteOutput,    &ChurnSoak::ReorderOutput,       &ChurnSoak::ReorderInput,
            &ChurnSoak::AddProcessor,    &ChurnSoak::RemoveProcessor,     &ChurnSoak::StartOrStopInput,
            &ChurnSoak::StartOrStopOutput, &ChurnSoak::ChangeLevelThroughTheWeb, &ChurnSoak::LogInOrOut,
            &ChurnSoak::RefreshPanes,    &ChurnSoak::EditLevelsInTheDialog,
        };
        (this->*kActions[m_random() % std::size(kActions)])();
        ++m_actions;
    }

    TempFolder m_folder;
    apptest::OwnerWindow m_owner;
    marlevo::test::LoopbackGroup m_groups[2] = {marlevo::test::LoopbackGroup("239.255.41.31"),
                                                marlevo::test::LoopbackGroup("239.255.41.32")};
    std::mt19937 m_random;
    std::vector<std::unique_ptr<CFaultyStream>> m_streams;
    std::unique_ptr<CMarlevoApp> m_app;
    // The UDP outputs send here; nobody reads, the socket only keeps the port ours.
    struct UdpSink {
        UdpSink()
        {
            fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in local{};
            // The port stays 0 from the initialisation, so bind picks a free one and getsockname
            // reads it back.
            local.sin_family = AF_INET;
            local.sin_addr.s_addr = marlevo::test::LoopbackGroup::Loopback();
            ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
            socklen_t size = sizeof local;
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
            port = ntohs(local.sin_port);
        }
        ~UdpSink() { ::close(fd); }
        int Port() const { return port; }
        int fd = -1;
        int port = 0;
    } m_udpSink;
    size_t m_shown = 0;  // what the pane reads added up, so that none is left out
    int m_extraOutputs = 0;
    int m_actions = 0;
    int m_webRequests = 0;
    int m_webAnswered = 0;
};

TEST_F(ChurnSoak, AnOperatorChangingEverythingLosesNoPacketOfAnUntouchedOutput)
{
    ASSERT_TRUE(m_app->StartWebInterface());
    m_app->OpenMirror();
    m_app->StartAll(m_owner.Handle());
    ASSERT_TRUE(m_app->IsStarted());
    // The front is still the untouched output, since nothing has been reordered yet, so the mirror
    // starts on the very output whose packets are counted.
    m_app->MirrorOutput(m_app->Outputs().front().get());

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds());
    while (std::chrono::steady_clock::now() < end) {
        RunOneAction();
        // Gives window messages from the running objects a chance to be handled. At 15 ms each,
        // the default 30 seconds allow about two thousand actions.
        WaitPumpingMessages(kActionPauseMs);
    }
    // Everything must be stopped before the file is read, or packets still on their way to it
    // would be counted as lost.
    m_app->StopAll();
    m_app->WebServer().Stop();

    CFaultyStream& stream = *m_streams[kUntouchedInput - 1];
    soak::CPassCounter counter(stream.Numbers());
    const std::vector<unsigned char> written = plugintest::ReadFileBytes(OutputFile(kUntouchedOutput));
    counter.Feed(written.data(), written.size());
    const soak::CTally tally = soak::Tally(stream, counter);
    // The groups are read only now, after the run, so this need not be every datagram sent. The
    // test therefore asks only that some arrived.
    const size_t mirrored = m_groups[0].Receive(1 << 20).size() + m_groups[1].Receive(1 << 20).size();
    std::printf("churn: %d s, seed %u, %d actions (%d web requests, %d answered), %zu mirror datagrams, %u passes of the untouched input, %llu intact "
                "packets due, %llu lost, %llu surplus\n",
                Seconds(), Seed(), m_actions, m_webRequests, m_webAnswered, mirrored, counter.m_passes,
                static_cast<unsigned long long>(tally.intact), static_cast<unsigned long long>(tally.lost),
                static_cast<unsigned long long>(tally.surplus));
    EXPECT_GT(m_actions, 0);
    EXPECT_GT(m_webAnswered, 0) << "the web interface answered no request";
    EXPECT_GT(mirrored, 0u) << "the mirror reached neither group";
    EXPECT_GE(counter.m_passes, 1u);
    // Without this, a tally that expected no packets would pass the loss check below with nothing
    // tested.
    EXPECT_GT(tally.intact, 0u);
    EXPECT_EQ(tally.lost, 0u) << "an intact packet of the untouched output was lost";
    EXPECT_EQ(tally.surplus, 0u);
    EXPECT_EQ(counter.m_misaligned, 0u);
}

}  // namespace
}  // namespace churn
