// Starting and stopping through the test plug-ins: outputs start before inputs and
// stop after them, outputs are attached to the inputs that feed them, and what
// cannot start says so in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "AppTestSupport.h"
#include "LogCapture.h"
#include "app/MarlevoApp.h"
#include "app/ProcessorFactory.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "tests/core/TempFolder.h"
#include "tests/engine/LoopbackGroup.h"

namespace {

using plugintest::ReadLines;

int CountTexts(const std::vector<CapturedLogEntry>& entries, const std::string& text)
{
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const CapturedLogEntry& e) { return e.text == text; }));
}

int CountContaining(const std::vector<CapturedLogEntry>& entries, const std::string& text)
{
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const CapturedLogEntry& e) {
        return e.text.find(text) != std::string::npos;
    }));
}

int CountLines(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

// Gives -1 when the text is absent, which sorts before every real position; a caller comparing
// order has to rule it out for the earliest entry.
ptrdiff_t IndexOf(const std::vector<CapturedLogEntry>& entries, const std::string& text)
{
    const auto at = std::find_if(entries.begin(), entries.end(), [&](const CapturedLogEntry& e) { return e.text == text; });
    return at == entries.end() ? -1 : at - entries.begin();
}

// The first (or last) line that is `text`, or that begins with it when `prefix` is set.
ptrdiff_t LineIndex(const std::vector<std::string>& lines, const std::string& text, bool prefix, bool last = false)
{
    ptrdiff_t found = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        // rfind from position 0 can match only at the start of the line, which makes it a prefix
        // test without searching the rest.
        const bool match = prefix ? lines[i].rfind(text, 0) == 0 : lines[i] == text;
        if (match) {
            found = static_cast<ptrdiff_t>(i);
            if (!last)
                break;
        }
    }
    return found;
}

// Gives each test a fresh application that finds the scripted test plug-ins, with the stream file,
// the captures and a common call log in one temporary folder. AddInput and AddOutput only register
// objects; the test starts them.
class StartStopTest : public ::testing::Test {
protected:
    StartStopTest()
    {
        plugintest::SetCommonFilesDir(plugintest::TestPluginRoot("scripted"));
        m_app = std::make_unique<CMarlevoApp>(m_folder.Folder());
        // 2000 packets of 188 bytes, 376,000 bytes in all, are the supply against which captures
        // and packet counters are judged.
        plugintest::WriteFileBytes(m_folder.File("stream.ts"), apptest::MakePackets(0x100, 2000));
    }
    // Stops the inputs' threads also when a failed ASSERT left the test early.
    ~StartStopTest() override
    {
        m_app->StopAll();
        m_app.reset();
    }

    // The ordinary parameter fields carry the test's data: the file field names the stream to
    // play, the channel field holds the script and the address field the path of the call log. The
    // returned reference survives later additions, because the list holds unique_ptrs and its
    // growth moves pointers at most, not containers.
    CTSInputContainer& AddInput(const char* name, int id, const char* plugin = "Scripted Input",
                                const char* script = "give all; hold 60000")
    {
        auto input = std::make_unique<CTSInputContainer>(nullptr, name);
        input->m_id = id;
        input->m_pluginName = plugin;
        std::snprintf(input->m_deviceParameters.szLastTSFile, kDevicePathTextSize, "%s", m_folder.File("stream.ts").c_str());
        std::snprintf(input->m_deviceParameters.szLastChannel, kDeviceChannelTextSize, "%s", script);
        std::snprintf(input->m_deviceParameters.szIPAddress, kDevicePathTextSize, "%s", CallLog().c_str());
        m_app->Inputs().push_back(std::move(input));
        return *m_app->Inputs().back();
    }

    // The capture file is named by ID, as in Capture(), so each output of a test needs its own ID.
    // A sourceId of -1 matches no input used here, which leaves the test's own Write calls as the
    // output's only data.
    CDVBOutputContainer& AddOutput(const char* name, int id, int sourceId, const char* plugin = "Capture Output")
    {
        auto output = std::make_unique<CDVBOutputContainer>(name, id);
        output->m_pluginName = plugin;
        output->m_sourceInputId = sourceId;
        const std::string capture = m_folder.File(std::string("capture-") + std::to_string(id) + ".ts");
        std::snprintf(output->m_parameters.szLastTSFile, kDevicePathTextSize, "%s", capture.c_str());
        std::snprintf(output->m_parameters.szIPAddress, kDevicePathTextSize, "%s", CallLog().c_str());
        m_app->Outputs().push_back(std::move(output));
        return *m_app->Outputs().back();
    }

    std::string CallLog() const { return m_folder.File("calls.log"); }
    std::string Capture(int id) const { return m_folder.File("capture-" + std::to_string(id) + ".ts"); }

    TempFolder m_folder;
    LogCapture m_log;
    apptest::OwnerWindow m_owner;
    // Declared last and so destroyed first, while the folder, the log capture and the owner window
    // still exist.
    std::unique_ptr<CMarlevoApp> m_app;
};

TEST_F(StartStopTest, OutputsStartBeforeInputsAndStopAfterThem)
{
    AddInput("Feed", 1);
    AddOutput("Sink", 10, 1);
    m_app->StartAll(m_owner.Handle());
    EXPECT_TRUE(m_app->IsStarted());
    // Waits for 100 packets, 18,800 bytes, to reach the capture, so that the stop meets a stream
    // that is really flowing and the call log holds reads to compare.
    ASSERT_TRUE(apptest::WaitFor([&] { return apptest::FileSize(Capture(10)) >= 188 * 100; }, 10000))
        << "the input feeds its output";
    EXPECT_TRUE(m_app->StopAll());
    EXPECT_FALSE(m_app->IsStarted());

    const std::vector<std::string> calls = ReadLines(CallLog());
    // Input and output write to the same call log. The output's line is exactly "Open window",
    // while the input's has more text after a blank, so the exact match and the prefix with its
    // trailing blank cannot find each other's line.
    const ptrdiff_t outputOpen = LineIndex(calls, "Open window", false);
    const ptrdiff_t inputOpen = LineIndex(calls, "Open window ", true);  // the source's open carries a mode
    const ptrdiff_t lastRead = LineIndex(calls, "Read ", true, true);
    const ptrdiff_t outputDestroyed = LineIndex(calls, "Destroy 1", false);
    ASSERT_GE(outputOpen, 0);
    ASSERT_GE(inputOpen, 0);
    ASSERT_GE(outputDestroyed, 0);
    EXPECT_LT(outputOpen, inputOpen) << "outputs first";
    EXPECT_LT(lastRead, outputDestroyed) << "the input stops reading before its output goes";

    const std::vector<CapturedLogEntry> log = m_log.Take();
    const ptrdiff_t starting = IndexOf(log, "Starting Outputs...");
    const ptrdiff_t started = IndexOf(log, "Starting Outputs done...");
    const ptrdiff_t inputStarted = IndexOf(log, "Input: Feed Started");
    const ptrdiff_t inputStopped = IndexOf(log, "Input: Feed Stopped");
    const ptrdiff_t stopping = IndexOf(log, "Stopping Outputs...");
    const ptrdiff_t stopped = IndexOf(log, "Stopping Done...");
    // Checking the first index is enough: a missing later entry would be -1 and fail its
    // comparison with a predecessor of at least 0.
    ASSERT_GE(starting, 0);
    EXPECT_LT(starting, started);
    EXPECT_LT(started, inputStarted);
    EXPECT_LT(inputStarted, inputStopped);
    EXPECT_LT(inputStopped, stopping);
    EXPECT_LT(stopping, stopped);
}


// An output that the operator adds is not in the outputs file the sender was
// handed to at start-up: monitoring it still sends its packets to the group.
TEST_F(StartStopTest, AnOutputAddedAfterStartUpIsMirroredWhenChosen)
{
    marlevo::test::LoopbackGroup group("239.255.41.41");
    ASSERT_TRUE(group.joined) << "no multicast membership on the loopback interface";
    ASSERT_EQ(m_app->MirrorSender().Open(group.group, group.port, marlevo::test::LoopbackGroup::Loopback()), 1);
    CDVBOutputContainer& output = AddOutput("Added", 7, -1);
    ASSERT_TRUE(m_app->StartOutput(m_owner.Handle(), &output));
    m_app->MirrorOutput(&output);
    EXPECT_TRUE(output.IsMirroring());
    // Exactly one batch, so the test can expect all of it back as a single datagram.
    const std::vector<uint8_t> packets = apptest::MakePackets(0x100, CMulticastSender::kBatchPackets);
    ASSERT_EQ(output.Write(packets.data(), static_cast<int>(packets.size())), static_cast<int>(packets.size()));
    const auto datagrams = group.Receive(1);
    ASSERT_EQ(datagrams.size(), 1u) << "the added output's packets never reached the group";
    EXPECT_EQ(datagrams[0], packets);
    m_app->MirrorOutput(nullptr);
    EXPECT_FALSE(output.IsMirroring());
    m_app->MirrorSender().Close();
}

// Moving the mirror to another output returns only once the write that the
// old output had begun is over: from then on the group hears the new output alone.
TEST_F(StartStopTest, MovingTheMirrorWaitsForTheOldOutputsWriteInProgress)
{
    marlevo::test::LoopbackGroup group("239.255.41.42");
    ASSERT_TRUE(group.joined) << "no multicast membership on the loopback interface";
    ASSERT_EQ(m_app->MirrorSender().Open(group.group, group.port, marlevo::test::LoopbackGroup::Loopback()), 1);
    CDVBOutputContainer& old = AddOutput("Old", 7, -1);
    // Makes this output's plug-in slow, so the batch takes long enough for the mirror to be moved
    // while the write is going on.
    std::snprintf(old.m_parameters.szLastChannel, kDeviceChannelTextSize, "%s", "slow 100");
    CDVBOutputContainer& next = AddOutput("Next", 8, -1);
    ASSERT_TRUE(m_app->StartOutput(m_owner.Handle(), &old));
    ASSERT_TRUE(m_app->StartOutput(m_owner.Handle(), &next));
    m_app->MirrorOutput(&old);

    const std::vector<uint8_t> packets = apptest::MakePackets(0x100, CMulticastSender::kBatchPackets);
    std::thread writer([&] { old.Write(packets.data(), static_cast<int>(packets.size())); });
    ASSERT_TRUE(apptest::WaitFor([&] { return CountLines(ReadLines(CallLog()), "Write 188") >= 1; }, 10000))
        << "the old output's write did not begin";
    m_app->MirrorOutput(&next);
    // The plug-in notes each packet inside the output lock.
    EXPECT_EQ(CountLines(ReadLines(CallLog()), "Write 188"), CMulticastSender::kBatchPackets)
        << "the mirror moved while the old output was still writing";
    // Joined only after the count above: joining first would complete the write in any case and
    // hide a MirrorOutput that returned too early.
    writer.join();
    EXPECT_FALSE(old.IsMirroring());
    EXPECT_TRUE(next.IsMirroring());
    m_app->MirrorOutput(nullptr);
    m_app->MirrorSender().Close();
}

TEST_F(StartStopTest, AMissingInputPluginIsLoggedOncePerAttempt)
{
    CTSInputContainer& input = AddInput("Ghost", 1, "No Such Input");
    EXPECT_FALSE(m_app->StartInput(m_owner.Handle(), &input));
    EXPECT_FALSE(m_app->StartInput(m_owner.Handle(), &input));
    const std::vector<CapturedLogEntry> log = m_log.Take();
    EXPECT_EQ(CountTexts(log, "Input: Ghost Source Plugin not found!"), 2);
    EXPECT_FALSE(input.HasThread());
}

TEST_F(StartStopTest, AMissingOutputPluginIsLogged)
{
    CDVBOutputContainer& output = AddOutput("Nowhere", 3, 1, "No Such Output");
    EXPECT_FALSE(m_app->StartOutput(m_owner.Handle(), &output));
    EXPECT_EQ(CountContaining(m_log.Take(), "Output: Nowhere Output Plugin \"No Such Output\" not found!"), 1);
}

// A disabled object is passed over, not refused: the single starts return true and StartAll also
// leaves it alone. Searching the log for "Off" covers both objects, since the output is called
// "Off too".
TEST_F(StartStopTest, DisabledObjectsAreNeitherOpenedNorLogged)
{
    CTSInputContainer& input = AddInput("Off", 1);
    input.m_enabled = 0;
    CDVBOutputContainer& output = AddOutput("Off too", 2, 1);
    output.m_enabled = 0;
    EXPECT_TRUE(m_app->StartInput(m_owner.Handle(), &input));
    EXPECT_TRUE(m_app->StartOutput(m_owner.Handle(), &output));
    m_app->StartAll(m_owner.Handle());
    EXPECT_FALSE(input.HasThread());
    EXPECT_FALSE(output.IsStarted());
    EXPECT_TRUE(ReadLines(CallLog()).empty()) << "no plug-in object was even opened";
    EXPECT_EQ(CountContaining(m_log.Take(), "Off"), 0);
}

// The false from StopAll goes with there being no running output, not with a failure to stop: the
// input's thread is gone and its stop is logged, while the messages about outputs are left out.
TEST_F(StartStopTest, StopAllWithoutRunningOutputsStillStopsTheInputs)
{
    CTSInputContainer& input = AddInput("Alone", 1);
    m_app->StartAll(m_owner.Handle());
    ASSERT_TRUE(input.HasThread());
    EXPECT_FALSE(m_app->StopAll());
    EXPECT_FALSE(input.HasThread());
    EXPECT_FALSE(m_app->IsStarted());
    const std::vector<CapturedLogEntry> log = m_log.Take();
    EXPECT_EQ(CountTexts(log, "Input: Alone Stopped"), 1);
    EXPECT_EQ(CountTexts(log, "Stopping Outputs..."), 0);
    EXPECT_EQ(CountTexts(log, "Stopping Done..."), 0);
}

TEST_F(StartStopTest, InputsFeedTheirOutputsAndTheTeletextReaders)
{
    CTSInputContainer& input = AddInput("Source", 1);
    AddOutput("First", 11, 1);
    AddOutput("Second", 12, 1);
    AddOutput("Other input", 13, 2);
    // Has the right source but output type 0, which keeps it from being attached.
    AddOutput("Fed by nobody", 14, 1).m_outputType = 0;
    // Its own source is input 2; only the subtitle items name input 1 as their reader. Both items
    // point to the same input, yet the output is attached once, so the count is First, Second and
    // Subtitles: 3.
    CDVBOutputContainer& reader = AddOutput("Subtitles", 15, 2);
    CProcessorRecord subtitles;
    subtitles.type = kProcessorSubtitle;
    subtitles.subtitle.items.resize(2);
    subtitles.subtitle.items[0].m_inputReaderId = 1;
    subtitles.subtitle.items[1].m_inputReaderId = 1;
    reader.AddProcessor(MakeProcessor(subtitles));

    ASSERT_TRUE(m_app->StartInput(m_owner.Handle(), &input));
    EXPECT_EQ(input.AttachedOutputCount(), 3) << "two by source, one by its subtitle items, once";
}

TEST_F(StartStopTest, MoreOutputsThanAnInputFeedsAreLoggedNotOverrun)
{
    CTSInputContainer& input = AddInput("Busy", 1);
    // The log text puts the limit at 10, so 12 outputs with the IDs 101 to 112 are added; ten are
    // attached and the two left over are logged one by one.
    for (int id = 1; id <= CTSInputContainer::kMaxOutputs + 2; ++id)
        AddOutput(("Out " + std::to_string(id)).c_str(), 100 + id, 1);
    ASSERT_TRUE(m_app->StartInput(m_owner.Handle(), &input));
    EXPECT_EQ(input.AttachedOutputCount(), CTSInputContainer::kMaxOutputs);
    EXPECT_EQ(CountContaining(m_log.Take(), "feeds at most 10 outputs"), 2);
}

// Stands in for the main window, which asks the application to abandon its start
// when a stop or a close reaches it while StartAll dispatches messages.
class StopAsker {
public:
    static constexpr UINT kAsk = WM_APP + 7;

    explicit StopAsker(CMarlevoApp& app)
    {
        // The window procedure is a plain callback without an object, so the application is passed
        // through a static; that allows one StopAsker at a time.
        s_app = &app;
        WNDCLASSA windowClass{};
        // A window class stays registered after its window is gone, so a later StopAsker must find
        // it instead of registering it twice.
        if (!GetClassInfoA(nullptr, "AppTestStopAsker", &windowClass)) {
            windowClass.lpfnWndProc = &StopAsker::Procedure;
            windowClass.lpszClassName = "AppTestStopAsker";
            RegisterClassA(&windowClass);
        }
        // A message-only window is never shown, yet posted messages reach it through the queue of
        // the thread that made it, here the same thread that calls StartAll.
        m_window = CreateWindowExA(0, "AppTestStopAsker", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~StopAsker()
    {
        DestroyWindow(m_window);
        s_app = nullptr;
    }
    // Posting returns at once and leaves the message in the queue; AbandonStartAll runs only when
    // that thread next dispatches messages.
    void Ask() const { PostMessageA(m_window, kAsk, 0, 0); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == kAsk && s_app != nullptr) {
            s_app->AbandonStartAll();
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    static inline CMarlevoApp* s_app = nullptr;
    HWND m_window = nullptr;
};

// Outputs go first, and the queue is served once Sink has started. The request waiting there then
// ends the start, so Other and both inputs are never reached.
TEST_F(StartStopTest, AStopAskedForDuringTheStartEndsItAfterTheObjectBeingStarted)
{
    CTSInputContainer& first = AddInput("First", 1);
    CTSInputContainer& second = AddInput("Second", 2);
    CDVBOutputContainer& sink = AddOutput("Sink", 10, 1);
    CDVBOutputContainer& other = AddOutput("Other", 11, 2);
    StopAsker asker(*m_app);
    asker.Ask();  // taken while the first output's start is followed by the message pump

    m_app->StartAll(m_owner.Handle());
    EXPECT_TRUE(sink.IsStarted()) << "the object being started when the stop came";
    EXPECT_FALSE(other.IsStarted());
    EXPECT_FALSE(first.HasThread());
    EXPECT_FALSE(second.HasThread());
    const std::vector<CapturedLogEntry> log = m_log.Take();
    // "Started" is part of an input's start message but not of the texts beginning with
    // "Starting", so zero means no input got going.
    EXPECT_EQ(CountContaining(log, "Started"), 0);
    EXPECT_EQ(CountTexts(log, "Starting ended early: a stop was asked for"), 1);

    // The next start is a whole one again.
    m_app->StopAll();
    m_app->StartAll(m_owner.Handle());
    EXPECT_TRUE(first.HasThread());
    EXPECT_TRUE(second.HasThread());
}

// A copied input block keeps its ID: two threads would write one output's delay line.
TEST_F(StartStopTest, ASecondInputWithAUsedIdIsNotStartedAndItsOutputGetsOneStream)
{
    CTSInputContainer& original = AddInput("Original", 1, "Scripted Input", "give all; hold 60000");
    CTSInputContainer& copy = AddInput("Copy", 1, "Scripted Input", "give all; hold 60000");
    AddOutput("Sink", 10, 1);

    m_app->StartAll(m_owner.Handle());
    EXPECT_TRUE(original.HasThread());
    EXPECT_FALSE(copy.HasThread());
    EXPECT_FALSE(m_app->StartInput(m_owner.Handle(), &copy)) << "nor when started on its own";
    // The whole file is read (the reader may spend a few packets finding the sync).
    ASSERT_TRUE(apptest::WaitFor([&] { return original.PacketCounter() >= 1990; }, 10000));
    // Stopping first makes the counter and the file final, so they can be compared exactly; a
    // second stream into Sink would make the file longer than 188 bytes for each packet counted by
    // Original.
    m_app->StopAll();
    EXPECT_EQ(apptest::FileSize(Capture(10)), 188 * original.PacketCounter()) << "one stream, not two mixed";
    // One message comes from StartAll and one from the single StartInput.
    EXPECT_EQ(CountTexts(m_log.Take(), "Input: Copy has the ID 1 of input Original; it is not started"), 2);
}

}  // namespace
