// Starting and stopping the inputs and outputs: all at once for the start and stop
// commands and the backup role, one at a time for the panes' commands. Everything
// here runs on the UI thread.
#include <sys/stat.h>

#include <algorithm>

#include "app/MarlevoApp.h"
#include "app/ProcessorFactory.h"
#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "core/Utilities.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "engine/TSPacketReader.h"
#include "platform/base/Path.h"
#include "core/LogEntry.h"

namespace {

constexpr int kOutputStartedWaitingForStart = -3;  // the output's start result that still counts as started

// An empty path is refused before stat is asked, and a directory or device does not count as a
// file. The path goes through HostPath first, because stat needs the host's form of it.
bool FileExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(HostPath(path.c_str()).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The text serves as the format and the name as its only argument, so a text may hold at most one
// %s.
void LogMessage(CTSInputContainer* source, int level, const char* text, const std::string& name = std::string())
{
    PostLogEntry(source, UM_LOG_ENTRY, level, -1, 0, 0, 0, text, name.c_str());
}

// Tells whether a subtitle item of this output names the input as its reader although the output
// has another source. With source 1 and an item reading input 2 the answer is true for 2 and false
// for 1, since the source's stream is not a second feed.
bool ReadsTeletextOf(const CDVBOutputContainer& output, int inputId)
{
    for (const auto& processor : output.Processors()) {
        if (processor->Type() != kProcessorSubtitle)
            continue;
        for (const CSubProcessorSettings& item : DescribeProcessor(*processor).subtitle.items) {
            if (item.m_inputReaderId == inputId && item.m_inputReaderId != output.m_sourceInputId)
                return true;
        }
    }
    return false;
}

}  // namespace

// Window messages are dispatched after each object, also after one that did not
// start: a stop or close asked for meanwhile ends the start there, not after every
// remaining input has had its opening time.
void CMarlevoApp::StartAll(HWND owner)
{
    // Cleared before the first wait, or a stop that ended an earlier start would end this one too.
    // The flag can change while WaitPumpingMessages dispatches messages, hence the test before
    // each object.
    m_startAbandoned = false;
    LogMessage(nullptr, 0, "Starting Outputs...");
    // The outputs go first, so that they are already running when StartInput attaches them and
    // starts the input's thread.
    for (auto& output : m_outputs) {
        if (m_startAbandoned)
            break;
        WaitPumpingMessages(StartOutput(owner, output.get()) ? kPollBetweenObjectsMs : 0);
    }
    LogMessage(nullptr, 0, "Starting Outputs done...");
    for (auto& input : m_inputs) {
        // A stop that arrives in the wait after the last output is seen here, before the first
        // input is opened.
        if (m_startAbandoned)
            break;
        WaitPumpingMessages(StartInput(owner, input.get()) ? kPollBetweenObjectsMs : 0);
    }
    if (m_startAbandoned)
        LogMessage(nullptr, 0, "Starting ended early: a stop was asked for");
    m_started = 1;
    SendToSubscribers(UM_PROCESSOR_STARTED, 0);
}

// Tries the cheapest source first: a record already held, then the stored path, then a scan by
// name. The last lookup alone decides the result, so a load that reports success but yields no
// record of that name still returns null.
const COutputPluginRecord* CMarlevoApp::FindOrLoadOutputPlugin(CDVBOutputContainer& output)
{
    const char* name = output.m_pluginName.c_str();
    if (const COutputPluginRecord* record = m_pluginManager->FindOutputPlugin(name))
        return record;
    const bool loaded = FileExists(output.m_pluginPath) &&
                        m_pluginManager->LoadOutputPlugin(output.m_pluginPath.c_str(), name) == 1;
    if (!loaded)
        m_pluginManager->ScanOutputPluginsByName(name);
    return m_pluginManager->FindOutputPlugin(name);
}

// True means there is nothing left to do, so a running or disabled output also returns true. False
// is kept for a null output, a plugin that was not found and a failed start.
bool CMarlevoApp::StartOutput(HWND owner, CDVBOutputContainer* output)
{
    if (output == nullptr)
        return false;
    if (output->IsStarted() || output->m_enabled == 0)
        return true;
    const COutputPluginRecord* record = FindOrLoadOutputPlugin(*output);
    if (record == nullptr) {
        PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "Output: %s Output Plugin \"%s\" not found!",
                     output->m_name.c_str(), output->m_pluginName.c_str());
        return false;
    }
    const int result = output->Start(owner, record);
    return result == 1 || result == kOutputStartedWaitingForStart;
}

bool CMarlevoApp::LoadInputPlugin(const std::string& path, const std::string& name)
{
    const bool loaded = FileExists(path) && m_pluginManager->LoadInputPlugin(path.c_str(), name.c_str()) == 1;
    if (!loaded)
        m_pluginManager->ScanInputPluginsByName(name.c_str());
    const int freeSlot = m_pluginManager->FindFreeInputSlot();
    return freeSlot >= 1 && freeSlot < CPluginManager::kMaxPlugins;
}

bool CMarlevoApp::StartInput(HWND owner, CTSInputContainer* input)
{
    if (input == nullptr)
        return false;
    if (input->HasThread() || input->m_enabled == 0)
        return true;
    // Outputs find their input by ID alone, so two running inputs with the same ID would both be
    // attached to the same outputs. The earlier one in the list keeps the ID.
    if (const CTSInputContainer* first = EarlierInputWithId(*input)) {
        PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "Input: %s has the ID %d of input %s; it is not started",
                     input->m_name.c_str(), input->m_id, first->m_name.c_str());
        return false;
    }
    const CInputPluginRecord* record = m_pluginManager->FindInputPlugin(input->m_pluginName.c_str());
    if (record == nullptr && LoadInputPlugin(input->m_pluginPath, input->m_pluginName))
        record = m_pluginManager->FindInputPlugin(input->m_pluginName.c_str());
    if (record == nullptr) {
        LogMessage(input, 1, "Input: %s Source Plugin not found!", input->m_name);
        return false;
    }
    const int result = input->Open(owner, record);
    // A timeout counts as opened: the source is there but has sent nothing yet, so the input goes
    // on and waits for data.
    if (result != 1 && result != CTSPacketReader::kTimeout)
        return false;
    LogMessage(input, 0, "Input: %s Started", input->m_name);
    if (result == CTSPacketReader::kTimeout)
        LogMessage(input, 0, "Waiting for data....");
    // Attached first: an output started with its input gets the stream from its first packet.
    AttachOutputsFedBy(*input);
    // Without a thread the input delivers nothing, so the outputs attached just above are released
    // again.
    if (!input->StartThread(owner))
        input->DetachOutputs();
    return true;
}

// Collects the outputs in two passes because AttachOutput can run out of places. Those whose
// source is this input come first; if one place is left, such an output gets it before one that
// only has a subtitle item reading the input.
void CMarlevoApp::AttachOutputsFedBy(CTSInputContainer& input)
{
    std::vector<CDVBOutputContainer*> fed;
    for (auto& output : m_outputs) {
        if (output->m_outputType == 1 && output->m_sourceInputId == input.m_id)
            fed.push_back(output.get());
    }
    for (auto& output : m_outputs) {
        if (std::find(fed.begin(), fed.end(), output.get()) == fed.end() && ReadsTeletextOf(*output, input.m_id))
            fed.push_back(output.get());
    }
    for (CDVBOutputContainer* output : fed) {
        // A refused output is logged and the loop goes on, so each output left out gets its own
        // entry.
        if (!input.AttachOutput(output)) {
            PostLogEntry(&input, UM_LOG_ENTRY, 1, -1, 0, 0, 0,
                         "Input: %s feeds at most %d outputs; %s is not attached", input.m_name.c_str(),
                         CTSInputContainer::kMaxOutputs, output->m_name.c_str());
        }
    }
}

void CMarlevoApp::StopRunningInputs()
{
    for (auto& input : m_inputs) {
        if (!input->HasThread())
            continue;
        input->MarkClosed();
        input->StopThread();
        SendToSubscribers(UM_INPUT_STOPPED, reinterpret_cast<WPARAM>(input.get()));
        LogMessage(input.get(), 0, "Input: %s Stopped", input->m_name);
    }
}

// Returns whether at least one output was running. The flag also makes the opening entry appear
// once, before the first stop, and not at all when there is nothing to stop.
bool CMarlevoApp::StopRunningOutputs()
{
    bool stopped = false;
    for (auto& output : m_outputs) {
        if (!output->IsStarted())
            continue;
        if (!stopped)
            LogMessage(nullptr, 0, "Stopping Outputs...");
        stopped = true;
        output->Stop();
    }
    if (stopped)
        LogMessage(nullptr, 0, "Stopping Done...");
    return stopped;
}

// The inputs stop before the outputs, so that no input thread is still delivering packets to an
// output being stopped. The result speaks of outputs only: stopping nothing but inputs returns
// false.
bool CMarlevoApp::StopAll()
{
    SendToSubscribers(UM_PROCESSOR_STOPPED, 0);
    StopRunningInputs();
    const bool stopped = StopRunningOutputs();
    m_started = 0;
    return stopped;
}
