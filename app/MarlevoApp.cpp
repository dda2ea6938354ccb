/*
 * Brings the process up and takes it down around two lists, the inputs and the outputs, which it
 * reads from configuration files and writes back. InitInstance claims the instance, loads settings
 * and lists, then creates the window; ExitInstance saves first and frees the lists afterwards.
 * Loading remembers the text its lists would write, so a later save can tell whether a file that
 * was not read whole may be replaced. Lists are filled and emptied under m_listsLock but built and
 * destroyed outside it, because web and input threads search them. Findings made before a log
 * window exists collect in m_startUpNotes.
 */
#include "app/MarlevoApp.h"

#include "app/CrashReport.h"
#include "app/ProcessorFactory.h"
#include "engine/PsiTableSet.h"
#include "engine/ServiceTablesChange.h"
#include "processors/ProcessorAudioLevelController.h"
#include "processors/SdtGeneratorSource.h"
#include "web/PsiServiceDescriber.h"
#include "app/TcpAcceptor.h"
#include "core/AppSettings.h"
#include "core/ConfigXml.h"
#include "core/ExecutableFolder.h"
#include "core/FileText.h"
#include "core/RegisteredWindow.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "core/LogEntry.h"
#include "web/WebServer.h"
#include "web/WebUsersFile.h"

#include <cstdio>

namespace {

// The divisor x^16 + x^15 + x^2 + 1 without its top term, which the shift in BuildCrc16Table drops
// by itself.
constexpr uint16_t kCrc16Generator = 0x8005;
// Binds to all IPv4 interfaces of the machine, not to the loopback address alone.
constexpr const char* kTcpListenAddress = "0.0.0.0";
constexpr const char* kAppName = "Marlevo";
constexpr const char* kCrashMessage1 = "Marlevo has encountered a problem and needs to close.";
constexpr const char* kCrashMessage2 =
    "We're sorry for the inconvenience. To help us solve this problem, please provide us the crash report by pressing "
    "the submit button. If you do not have Internet access, please press the More button and save/send us the report.";
constexpr const char* kReportFolder = "Log";
constexpr const char* kFiltersFolder = "Filters";
constexpr const char* kRegisterExport = "DllRegisterServer";
constexpr const char* kKeptSuffix = ".kept";
// 256u << 20 is 268,435,456 bytes. KeepAside passes it as the limit of its read, and a read that
// does not end in Ok blocks the save.
constexpr size_t kMaxKeptFileBytes = 256u << 20;
using CRegisterServer = HRESULT (*)();

// Set by the constructor and cleared by the destructor; null outside that span, so callers of
// GetMarlevoApp must allow for null.
std::atomic<CMarlevoApp*> g_application{nullptr};

// Takes the outputs the SDT generator's source file describes.
class COutputCollector : public ISdtOutputList {
public:
    // Keeps a reference, so the list must outlive the collector; LoadOutputsXml has both as
    // locals, the list declared first.
    explicit COutputCollector(COutputList& outputs) : m_outputs(outputs) {}
    void AddOutput(std::unique_ptr<CDVBOutputContainer> output) override { m_outputs.push_back(std::move(output)); }

private:
    COutputList& m_outputs;
};

}  // namespace

CMarlevoApp* GetMarlevoApp()
{
    return g_application.load();
}

CMarlevoApp::CMarlevoApp() : CMarlevoApp(ExecutableFolder()) {}

CMarlevoApp::CMarlevoApp(std::string configurationFolder)
    : m_settings(AppSettings()),
      m_pluginManager(std::make_unique<CPluginManager>()),
      m_folder(std::move(configurationFolder))
{
    // Made here and not in the initialiser list: m_webServer is declared before m_folder, so an
    // initialiser would run while the folder string that WebUsersPath reads is not yet
    // constructed.
    m_webServer = std::make_unique<http::server::CWebServer>(
        std::make_unique<http::server::CWebUsersFile>(WebUsersPath()));
    m_webServer->SetAudioLevelEngine(this);
    PrepareCrashReport();
    BuildCrc16Table();
    m_started = 0;
    g_application.store(this);
    InstallProcessorLookups();
}

// The search runs in list order, so of several inputs with one ID the first is found. The lock
// covers the search but not later use of the pointer; DescribeLogSource and VisitOutputs therefore
// hold it around both, which needs a lock that the same thread can take again.
CTSInputContainer* CMarlevoApp::FindInput(int inputId)
{
    CLockHold lock(m_listsLock);
    for (const auto& input : m_inputs) {
        if (input->m_id == inputId)
            return input.get();
    }
    return nullptr;
}

bool CMarlevoApp::StartWebInterface()
{
    return m_webServer->Start();
}

void CMarlevoApp::OpenMirror()
{
    m_mirrorSender.Open();
}

void CMarlevoApp::ApplyMirrorSettings(const CMirrorSettings& before)
{
    // Outputs that mirror meanwhile send to the old socket or the new one,
    // never to a torn one: the sender takes its own lock.
    const CMirrorSettings now = CMirrorSettings::Of(m_settings);
    // Nothing happens when the mirror stays off, whatever else changed, or stays on with the same
    // socket. A new port while it is on closes and reopens; switching it off only closes;
    // switching it on closes first as well, then opens.
    if (now.enabled == before.enabled && (!now.enabled || now.SameSocket(before)))
        return;
    m_mirrorSender.Close();
    if (now.enabled)
        OpenMirror();
}

void CMarlevoApp::MirrorOutput(CDVBOutputContainer* output)
{
    {
        // The other outputs stop before the chosen one starts; the reverse order would let two of
        // them send to the group for a moment. The lock is needed for the walk through the list
        // and is released before the new output is touched.
        CLockHold lock(m_listsLock);
        for (const auto& other : m_outputs) {
            if (other.get() != output)
                other->StopMirroring();
        }
    }
    if (output == nullptr)
        return;
    // An output the operator added since the outputs file was read has no
    // sender yet.
    output->SetMirrorSender(&m_mirrorSender);
    output->SetMirror(true);
}

bool CMarlevoApp::DescribeLogSource(int inputId, uint64_t serial, int pid, std::string& inputName,
                                    std::string& serviceName)
{
    CLockHold lock(m_listsLock);
    CTSInputContainer* input = FindInput(inputId);
    // The serial guards against a reused ID: if input 3 was deleted and another input was given ID
    // 3, an old entry still carries the former serial and must not get the new input's name.
    if (input == nullptr || input->Serial() != serial)
        return false;
    inputName = input->m_name;
    // A PID outside 0 to kPidCount - 1, the -1 of an entry without a PID included, would index
    // past the table; serviceName then keeps what the caller put in it.
    if (pid >= 0 && pid < kPidCount) {
        // The PSI lock is taken inside the lists lock. Code that needs both must keep this order,
        // or two threads could wait for each other for good.
        EnterCriticalSection(&input->PsiLock());
        serviceName = input->Pid(pid).name;
        LeaveCriticalSection(&input->PsiLock());
    }
    return true;
}

bool CMarlevoApp::LookUpAudioKind(int inputId, int pid, CAudioKind& kind)
{
    CTSInputContainer* input = FindInput(inputId);
    if (input == nullptr)
        return false;
    const CPidRecord& record = input->PsiTables().Pid(pid);
    // Reduces the fields of the PID record to yes or no. When the input is not found, `kind` stays
    // as the caller set it.
    kind = CAudioKind{record.esKnown != 0, record.mpegAudio != 0, record.ac3Audio != 0, record.aacAdts != 0,
                      record.aacLatm != 0};
    return true;
}

CMarlevoApp::~CMarlevoApp()
{
    // The web interface reads the lists until it has stopped.
    m_webServer->Stop();
    // After a normal ExitInstance both lists are already empty and these calls do nothing; they
    // matter when the object goes without it.
    DeleteAllInputs();
    DeleteAllOutputs();
    // Removed after the inputs are gone, because their threads reach the tables through these
    // lookups until they stop.
    RemoveProcessorLookups();
    m_mainFrame.reset();
    // The plug-in manager outlives the outputs, which release their plug-in as they are deleted.
    m_pluginManager.reset();
    m_webServer.reset();
    // Closed after the outputs have gone, since each loaded output was handed a pointer to this
    // sender.
    m_mirrorSender.Close();
    if (m_instanceMutex != nullptr)
        CloseHandle(m_instanceMutex);
    CCrashReport::Uninstall();
    // The exchange needs a variable it can write to. It clears the global pointer only if that
    // still names this object, so a second object registered later would keep its entry.
    CMarlevoApp* self = this;
    g_application.compare_exchange_strong(self, nullptr);
}

// Name, version, messages and report folder are set before Install, so that a crash right after it
// already finds them.
void CMarlevoApp::PrepareCrashReport()
{
    CCrashReport::SetAppName(kAppName);
    CCrashReport::SetAppVersion(kVersion);
    CCrashReport::SetDialogMessage(1, kCrashMessage1);
    CCrashReport::SetDialogMessage(2, kCrashMessage2);
    CCrashReport::SetReportFilePath((m_folder + kReportFolder).c_str());
    CCrashReport::Install();
}

void CMarlevoApp::BuildCrc16Table()
{
    // Each entry is the remainder of one byte followed by eight zero bits. For i = 1 the value
    // starts at 0x0100, seven shifts make it 0x8000, and the eighth drops the top bit and applies
    // the generator, giving 0x8005; bytes 2 and 3 of the table become 0x80 and 0x05.
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) != 0 ? static_cast<uint16_t>((crc << 1) ^ kCrc16Generator) : static_cast<uint16_t>(crc << 1);
        // Each entry reads high byte first, as the frames carry their CRC.
        m_crc16Table[2 * i] = static_cast<uint8_t>(crc >> 8);
        m_crc16Table[2 * i + 1] = static_cast<uint8_t>(crc & 0xFF);
    }
}

std::string CMarlevoApp::InputsXmlPath() const
{
    return m_folder + "Config/Inputs.xml";
}

std::string CMarlevoApp::OutputsXmlPath() const
{
    return m_folder + "Config/Outputs.xml";
}

std::string CMarlevoApp::WebUsersPath() const
{
    return m_folder + "Config/webserver.xml";
}

HWND CMarlevoApp::MainWindowHandle() const
{
    return m_mainFrame ? m_mainFrame->GetSafeHwnd() : nullptr;
}

// ---------------------------------------------------------------- start-up and shut-down

bool CMarlevoApp::ClaimSingleInstance()
{
    // What counts is that the name exists, not who owns the mutex, so ownership is not asked for.
    // The handle stays open until the destructor, because the name vanishes with its last handle
    // and a second instance could then start.
    m_instanceMutex = CreateMutexA(nullptr, FALSE, kInstanceMutexName);
    if (m_instanceMutex == nullptr)
        return false;
    // CreateMutexA also returns a valid handle when the mutex already existed, and the last error
    // alone tells the cases apart. It must be read before another API call can overwrite it.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(m_instanceMutex);
        m_instanceMutex = nullptr;
        MessageBoxA(nullptr, "Application already running!", nullptr, MB_ICONERROR);
        return false;
    }
    return true;
}

void CMarlevoApp::StartTcpListener()
{
    // A failure here does not end start-up: the listener is dropped, HasTcpListener turns false,
    // and ReleaseConfiguration then has nothing to close.
    try {
        m_tcpListener = std::make_unique<tcp_server::acceptor>(kTcpListenAddress);
        // What clients send is read and dropped: the listener only shows that this instance runs.
        m_tcpListener->DataSignalOf().connect([](const char*, uint64_t) {});
        m_tcpListener->Start();
    } catch (const std::exception& error) {
        m_tcpListener.reset();
        // The box keeps its words; the log says which port and why.
        m_startUpNotes.push_back("Recorder Service could not listen on TCP port " +
                                 std::to_string(tcp_server::kListenPort) + ": " + error.what());
        ShowStartUpMessage("Error starting Recorder Service, application started twice?", MB_OK);
    }
}

void CMarlevoApp::RegisterAnalyserFilters()
{
    char before[MAX_PATH] = {};
    // The call returns the length on success, 0 on failure, and the size it needs when the buffer
    // is too small. Only a result from 1 to MAX_PATH - 1 means `before` holds a usable path, which
    // the restore at the end checks.
    const DWORD kept = GetCurrentDirectoryA(MAX_PATH, before);
    const std::string folder = m_folder + kFiltersFolder;
    SetCurrentDirectoryA(folder.c_str());
    for (const char* name : kAnalyserFilters) {
        HMODULE module = LoadLibraryA((folder + "\\" + name).c_str());
        if (module == nullptr)
            break;
        // through void(*)(): the export's real signature is the registration entry's
        const auto registerServer =
            reinterpret_cast<CRegisterServer>(reinterpret_cast<void (*)()>(GetProcAddress(module, kRegisterExport)));
        // A module without the export counts as a success, so the loop goes on to the next one.
        const HRESULT result = registerServer != nullptr ? registerServer() : S_OK;
        // Unloaded before the result is looked at, so a failed registration does not leave the
        // module in the process.
        FreeLibrary(module);
        if (FAILED(result))
            break;
    }
    if (kept > 0 && kept < MAX_PATH)
        SetCurrentDirectoryA(before);
}

int CMarlevoApp::ShowStartUpMessage(const char* text, UINT type)
{
    return m_shell != nullptr ? m_shell->ShowStartUpMessage(text, type) : MessageBoxA(nullptr, text, nullptr, type);
}

// FALSE ends start-up at the step that failed. Before m_initialised is set, ExitInstance has no
// configuration to save; after it, even a window that could not be created leads to a full save
// and release.
BOOL CMarlevoApp::InitInstance()
{
    if (!ClaimSingleInstance())
        return FALSE;
    if (m_shell != nullptr && !m_shell->PrepareUserInterface())
        return FALSE;
    EnumerateNetworkInterfaces();
    m_settings.Load();
    RegisterAnalyserFilters();
    if (m_shell != nullptr)
        m_shell->ForgetStoredShortcuts();
    if (m_mainFrameFactory)
        m_mainFrame = m_mainFrameFactory(*this);
    // When this setting is not 0 the lists stay empty and m_configurationRead stays false, which
    // keeps shut-down from writing empty lists over the operator's files.
    if (m_settings.m_vantorelEnabled == 0) {
        LoadInputsXml();
        LoadOutputsXml();
        m_configurationRead = true;
    }
    m_initialised = true;
    StartTcpListener();
    if (!m_mainFrame || !m_mainFrame->LoadFrame())
        return FALSE;
    if (m_shell != nullptr)
        m_shell->PresentMainWindow(*m_mainFrame);
    return TRUE;
}

int CMarlevoApp::Run()
{
    if (m_shell != nullptr)
        return m_shell->RunMessageLoop();
    MSG message;
    for (;;) {
        // GetMessageA gives 0 for the quit message, whose wParam is the exit code, and -1 for an
        // error. Testing for a plain non-zero value would dispatch a message that was never filled
        // in.
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (got < 0)
            return -1;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

int CMarlevoApp::ExitInstance()
{
    // Comes before the frame is reset, because save errors reported on the way go through
    // m_mainFrame to the daily log file.
    ReleaseConfiguration();
    // The window object goes before the toolkit's global resources it used.
    m_mainFrame.reset();
    if (m_shell != nullptr)
        m_shell->ReleaseUserInterface();
    return 0;
}

void CMarlevoApp::ReleaseConfiguration()
{
    // False when start-up ended early and again after the first release, so a repeated call cannot
    // save lists that are already empty.
    if (!m_initialised)
        return;
    ClearWindowSubscriptions();
    // Nothing may reach the lists from the web interface once they start to go.
    m_webServer->Stop();
    // The save must come before the lists are deleted, or it would write files without inputs and
    // outputs.
    if (m_configurationRead)
        SaveConfigurationAtShutDown();
    if (!m_settings.Save() && !m_settings.SaveError().empty())
        ReportAtShutDown(m_settings.SaveError(), false);  // Save said it on standard error
    DeleteAllInputs();
    DeleteAllOutputs();
    if (m_tcpListener) {
        m_tcpListener->Close();
        m_tcpListener.reset();
    }
    m_initialised = false;
}

// ---------------------------------------------------------------- configuration files

void CMarlevoApp::SaveConfigurationAtShutDown()
{
    std::string error;
    // The two files are independent: a failure with the inputs is reported and the outputs are
    // still written.
    if (!WriteInputsFile(error))
        ReportAtShutDown("Could not write " + InputsXmlPath() + ": " + error);
    // Outputs made from the SDT generator's source file are not the operator's Outputs.xml.
    if (!m_outputsFromSdtSource && !WriteOutputsFile(error))
        ReportAtShutDown("Could not write " + OutputsXmlPath() + ": " + error);
}

// The file as start-up found it goes aside before the operator's change replaces it.
bool CMarlevoApp::KeepAside(const std::string& path, std::string& error)
{
    std::string bytes;
    const FileReadResult found = ReadFileText(path, kMaxKeptFileBytes, bytes);
    // With no file there is nothing to lose, so the caller may go on and write a new one.
    if (found == FileReadResult::Missing)
        return true;
    const std::string kept = path + kKeptSuffix;
    // Any other failed read, or a copy that cannot be written, returns false. The callers then
    // stop before writing, so the only copy of the operator's text is not replaced.
    if (found != FileReadResult::Ok || !WriteFileTextAtomically(kept, bytes)) {
        error = "the file as it was could not be kept as " + kept + "; it is left as it is";
        return false;
    }
    PostLogEntry(nullptr, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "%s as start-up found it is kept as %s",
                 InFolder(path).c_str(), InFolder(kept).c_str());
    return true;
}

bool CMarlevoApp::WriteInputsFile(std::string& error)
{
    // The comparison is between two texts made by the same writer, not with the bytes of the file,
    // so differences in layout or lost text do not count as a change by the operator.
    if (m_keepInputsXml && InputsXmlText(m_inputs) == m_inputsAsRead)
        return true;  // the operator changed nothing: the file stays as it is
    if (m_keepInputsXml && !KeepAside(InputsXmlPath(), error))
        return false;
    if (!WriteInputsXml(InputsXmlPath(), m_inputs, &error))
        return false;
    // Cleared only after a successful write: a failed one is tried again with the same care, while
    // later saves write directly because the file now comes from this program.
    m_keepInputsXml = false;
    return true;
}

// Follows the same steps as WriteInputsFile; the codec is needed to turn each output's processors
// into text for the comparison and for the file.
bool CMarlevoApp::WriteOutputsFile(std::string& error)
{
    if (m_keepOutputsXml && OutputsXmlText(m_outputs, ProcessorCodec()) == m_outputsAsRead)
        return true;
    if (m_keepOutputsXml && !KeepAside(OutputsXmlPath(), error))
        return false;
    if (!WriteOutputsXml(OutputsXmlPath(), m_outputs, ProcessorCodec(), &error))
        return false;
    m_keepOutputsXml = false;
    return true;
}

void CMarlevoApp::ReportAtShutDown(const std::string& text, bool onStandardError)
{
    if (onStandardError)
        std::fprintf(stderr, "%s\n", text.c_str());
    if (m_mainFrame)
        m_mainFrame->LogAfterClose(text);
}

// The log names the file by its place in the program's folder (its lines are short),
// one line per finding; standard error by its whole path.
void CMarlevoApp::NoteConfigurationRead(const std::string& path, const CConfigReadReport& report,
                                        const char* contents)
{
    // A refused file gives one note and a lossy one a note per finding; being read-only adds one
    // more. A lossy, read-only file with two findings therefore gives three lines. Each note
    // starts with its own space or verb because the path is put directly in front.
    std::vector<std::string> notes;
    if (report.state == CConfigReadReport::kRefused)
        notes.push_back(" " + report.problem + "; no " + contents + " read, the file is left as it is");
    else if (report.state == CConfigReadReport::kLossy)
        for (const std::string& finding : report.findings)
            notes.push_back(" " + finding + "; not saved over unless the " + contents + " change");
    if (report.readOnly)
        notes.push_back(std::string(" is read-only: changes to the ") + contents + " are not saved to it");
    for (const std::string& note : notes) {
        std::fprintf(stderr, "%s%s\n", path.c_str(), note.c_str());
        m_startUpNotes.push_back(InFolder(path) + note);
    }
}

std::string CMarlevoApp::InFolder(const std::string& path) const
{
    return path.compare(0, m_folder.size(), m_folder) == 0 ? path.substr(m_folder.size()) : path;
}

const CTSInputContainer* CMarlevoApp::EarlierInputWithId(const CTSInputContainer& input) const
{
    for (const auto& other : m_inputs) {
        // Reaching the input itself ends the search, so only those before it count. With the IDs
        // 5, 7, 5 the first two get null and the third gets the first.
        if (other.get() == &input)
            return nullptr;
        if (other->m_id == input.m_id)
            return other.get();
    }
    return nullptr;
}

// Two inputs with one ID would feed the same outputs from two threads: only the
// first of them runs.
void CMarlevoApp::NoteRepeatedInputIds()
{
    for (const auto& input : m_inputs) {
        if (const CTSInputContainer* first = EarlierInputWithId(*input)) {
            m_startUpNotes.push_back(InFolder(InputsXmlPath()) + ": input " + input->m_name + " has the ID " +
                                     std::to_string(input->m_id) + " of input " + first->m_name +
                                     "; it is kept but never started");
        }
    }
}

void CMarlevoApp::LoadInputsXml()
{
    DeleteAllInputs();
    CConfigReadReport report;
    CInputList inputs = ReadInputsXml(InputsXmlPath(), MainWindowHandle(), &report);
    m_keepInputsXml = report.KeepsFile();
    // Taken before anything can edit the list; WriteInputsFile later compares against it to find
    // out whether the operator changed something.
    m_inputsAsRead = InputsXmlText(inputs);
    NoteConfigurationRead(InputsXmlPath(), report, "inputs");
    {
        // Reading and parsing are done by now, so other threads wait just for the move of the
        // list.
        CLockHold lock(m_listsLock);
        m_inputs = std::move(inputs);
    }
    NoteRepeatedInputIds();
}

void CMarlevoApp::SaveInputsXml()
{
    std::string error;
    if (!WriteInputsFile(error))
        PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "Could not write %s: %s", InputsXmlPath().c_str(),
                     error.c_str());
}

void CMarlevoApp::DeleteAllInputs()
{
    // The list is emptied under the lock and destroyed outside it. An input's thread may be
    // waiting for this lock in FindInput; deleting while holding it would then wait for a thread
    // that cannot end.
    CInputList doomed;
    {
        CLockHold lock(m_listsLock);
        doomed.swap(m_inputs);
    }
    doomed.clear();  // each input stops its thread
}

std::string CMarlevoApp::SdtSourcePath() const
{
    return m_folder + "Config/SDTGenerator_Source.txt";
}

void CMarlevoApp::LoadOutputsXml()
{
    DeleteAllOutputs();
    m_keepOutputsXml = false;
    COutputList outputs;
    CSdtGeneratorSource source;
    // The source file takes precedence over Outputs.xml, but only if it could be read and
    // describes at least one output; an empty one falls back to Outputs.xml.
    m_outputsFromSdtSource = ReadSdtGeneratorSource(SdtSourcePath(), source) && !source.outputs.empty();
    if (m_outputsFromSdtSource) {
        COutputCollector collector(outputs);
        MakeSdtGeneratorOutputs(source, collector);
        m_startUpNotes.push_back("Outputs made from " + SdtSourcePath() + "; Outputs.xml is left as it is");
    } else {
        CConfigReadReport report;
        outputs = ReadOutputsXml(OutputsXmlPath(), ProcessorCodec(), &report);
        m_keepOutputsXml = report.KeepsFile();
        m_outputsAsRead = OutputsXmlText(outputs, ProcessorCodec());
        NoteConfigurationRead(OutputsXmlPath(), report, "outputs");
    }
    // Done while the list is still local, so no other thread can meet an output that lacks its
    // sender.
    for (auto& output : outputs)
        output->SetMirrorSender(&m_mirrorSender);
    CLockHold lock(m_listsLock);
    m_outputs = std::move(outputs);
}

void CMarlevoApp::SaveOutputsXml()
{
    std::string error;
    if (!WriteOutputsFile(error))
        PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "Could not write %s: %s", OutputsXmlPath().c_str(),
                     error.c_str());
}

void CMarlevoApp::DeleteAllOutputs()
{
    COutputList doomed;
    {
        CLockHold lock(m_listsLock);
        doomed.swap(m_outputs);
    }
    doomed.clear();  // each output releases its processors and plug-in
}

void CMarlevoApp::EnumerateNetworkInterfaces()
{
    m_interfaces.Enumerate();
    // The index is a position in the interface list, so the list has to be filled before the index
    // can be checked against it.
    m_settings.m_multicastInterface = m_interfaces.ValidIndex(m_settings.m_multicastInterface);
}

// ---------------------------------------------------------------- web interface

// What a visit shows changes only under the UI thread's holds of the lists lock (the
// outputs, their controllers and selections, the inputs list) and where the inputs'
// tables count their changes (the programs, names and audio kinds of the PIDs).
std::optional<http::server::AlcSetupMark> CMarlevoApp::SetupMark()
{
    // Two equal marks mean that neither count has moved, so an answer built at the first still
    // holds. A hold that changed nothing also moves the count, which costs a rebuild but never
    // leaves a stale answer.
    return http::server::AlcSetupMark{m_listsLock.WriterHolds(), servicetables::Changes()};
}

void CMarlevoApp::VisitOutputs(
    const std::function<void(const std::vector<http::server::AlcOutput>& outputs,
                             const std::function<http::server::IServiceDescriber*(int inputId)>& findInput)>& visit)
{
    // Held until the visitor returns, so the outputs and inputs it is shown cannot be deleted
    // under it. A slow visitor makes the UI thread wait when it next needs the lock.
    CLockHold lock(m_listsLock);
    std::vector<std::unique_ptr<http::server::IAudioLevelTable>> tables;  // live for this visit
    std::vector<http::server::AlcOutput> outputs;
    for (const auto& output : m_outputs) {
        http::server::AlcOutput entry;
        entry.id = output->m_id;
        entry.name = output->m_name;
        entry.outputDevice = output->m_pluginName;
        entry.sourceInputId = output->m_sourceInputId;
        for (const auto& processor : output->Processors()) {
            if (processor->Type() != kProcessorAudioLevelController)
                continue;
            if (std::unique_ptr<http::server::IAudioLevelTable> table = MakeLevelTable(*processor)) {
                // The entry gets a plain pointer while `tables` owns the object. Growth of that
                // vector moves the owners, not the tables, so earlier pointers stay good until the
                // visit ends.
                entry.alcs.push_back(table.get());
                tables.push_back(std::move(table));
            }
        }
        // An output without a level controller is listed too, with an empty alcs.
        outputs.push_back(std::move(entry));
    }
    std::vector<std::unique_ptr<http::server::CPsiServiceDescriber>> describers;  // live for this visit
    visit(outputs, [&](int inputId) -> http::server::IServiceDescriber* {
        CTSInputContainer* input = FindInput(inputId);
        if (input == nullptr)
            return nullptr;
        // Each successful lookup makes a new describer, even for an ID asked for before. It lives
        // until VisitOutputs returns, so the visitor must not keep the pointer.
        describers.push_back(std::make_unique<http::server::CPsiServiceDescriber>(input->PsiTables()));
        return describers.back().get();
    });
}
