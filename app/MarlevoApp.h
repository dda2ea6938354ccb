// The application object: prepares the process (single-instance guard, settings,
// interface list, configuration files, TCP listener, main window), owns the
// inputs, outputs, plug-in manager, multicast mirror and web interface, starts
// and stops the inputs and outputs, and undoes everything at shut-down.
//
// Thread contract: construction, InitInstance, Run, ExitInstance and every start
// and stop run on the UI thread (the thread that made the object). Other threads
// never start or stop anything: the backup pinger hands its decision to the main
// window by message. The web interface's I/O thread reads the lists through
// VisitOutputs, which holds m_listsLock; the UI thread holds it while it changes
// a list (load, delete) or an output's processor list. The lock counts the UI
// thread's holds, so that the web interface may keep an answer built from the
// lists until the next one (SetupMark).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "app/AppShell.h"
#include "app/FrameHost.h"
#include "app/InputsXml.h"
#include "app/MainFrameWindow.h"
#include "app/MirrorSettings.h"
#include "app/NetworkInterfaceList.h"
#include "app/OutputsXml.h"
#include "core/Locks.h"
#include "core/WriterCountedLock.h"
#include "engine/MulticastSender.h"
#include "engine/PluginManager.h"
#include "web/AudioLevelEngine.h"

class CAppSettings;
struct CAudioKind;
struct CConfigReadReport;
class CDVBOutputContainer;
class CTSInputContainer;
namespace http::server {
class CWebServer;
}
namespace tcp_server {
class acceptor;
}

class CMarlevoApp : public CFrameHost, public http::server::IAudioLevelEngine {
public:
    static constexpr const char* kVersion = "2.1.18.1";
    static constexpr const char* kInstanceMutexName = "{6A3F0E52-9C1B-4D7E-8F25-3B7A4C90D1E6}";
    static constexpr int kPollBetweenObjectsMs = 1;

    CMarlevoApp();
    // Keeps its configuration files in the given folder (ending in a separator)
    // instead of the executable's.
    explicit CMarlevoApp(std::string configurationFolder);
    ~CMarlevoApp() override;
    CMarlevoApp(const CMarlevoApp&) = delete;
    CMarlevoApp& operator=(const CMarlevoApp&) = delete;

    // The program installs how the main window is made before InitInstance.
    void SetMainFrameFactory(CMainFrameFactory factory) { m_mainFrameFactory = std::move(factory); }
    // And the user interface around the window (not owned; none: a bare loop).
    void SetShell(CAppShell* shell) { m_shell = shell; }
    BOOL InitInstance();
    // The message loop; returns the exit code of the quit message.
    int Run();
    int ExitInstance();

    // ---- configuration files ----
    // Reading notes in StartUpNotes() what the operator should know of the file: that it
    // could not be read (and where), that text in it was replaced, that a value was longer
    // than its field holds (which input or output, which key), that it is read-only.
    void LoadInputsXml();
    // The saves after the operator's edits. A file that start-up could not read whole
    // is written only once the inputs differ from what was read of it, and the file as
    // it was is then kept beside it, its name ending in ".kept".
    void SaveInputsXml();
    void DeleteAllInputs();
    void LoadOutputsXml();
    void SaveOutputsXml();
    void DeleteAllOutputs();
    std::string InputsXmlPath() const;
    std::string OutputsXmlPath() const;
    std::string WebUsersPath() const;
    std::string SdtSourcePath() const;
    bool OutputsFromSdtSource() const { return m_outputsFromSdtSource; }
    // What loading found worth telling the operator, for the log once the main window is up.
    const std::vector<std::string>& StartUpNotes() const override { return m_startUpNotes; }

    // ---- starting and stopping ----
    // Starts the outputs, then the inputs; a stop asked for meanwhile ends it after
    // the object being started.
    void StartAll(HWND owner) override;
    void AbandonStartAll() override { m_startAbandoned = true; }
    bool StopAll() override;
    bool StartInput(HWND owner, CTSInputContainer* input);
    bool StartOutput(HWND owner, CDVBOutputContainer* output);
    bool LoadInputPlugin(const std::string& path, const std::string& name);
    bool IsStarted() const override { return m_started.load() != 0; }
    // The first input with that ID, or null (any thread; the lists lock is taken).
    CTSInputContainer* FindInput(int inputId);

    // Start-up's registration of the analyser filter: each module of the filter
    // list in the "Filters" folder is loaded, its "DllRegisterServer" called when
    // it has one, and unloaded; the list stops at a module that does not load or
    // whose registration fails. The current directory is "Filters" meanwhile and
    // as before afterwards. Nothing of it stops start-up.
    void RegisterAnalyserFilters();
    static constexpr const char* kAnalyserFilters[] = {"Brenovatdump.ax"};

    void EnumerateNetworkInterfaces();
    const CNetworkInterfaceList& NetworkInterfaces() const { return m_interfaces; }

    // ---- owned objects ----
    CAppSettings& Settings() override { return m_settings; }
    CInputList& Inputs() { return m_inputs; }
    COutputList& Outputs() { return m_outputs; }
    CMulticastSender& MirrorSender() { return m_mirrorSender; }
    // The mirror follows the settings changed since `before`: switched on or
    // off, or opened again on a new group, port or interface while it stays on.
    void ApplyMirrorSettings(const CMirrorSettings& before);
    // Mirrors that output alone (null: none). The outputs that mirrored before
    // have finished their write in progress when it returns, so the group
    // never receives two outputs' packets interleaved.
    void MirrorOutput(CDVBOutputContainer* output);
    http::server::CWebServer& WebServer() { return *m_webServer; }
    CPluginManager& PluginManager() { return *m_pluginManager; }
    CMainFrameWindow* MainFrame() { return m_mainFrame.get(); }
    HWND MainWindowHandle() const;
    bool HasTcpListener() const { return m_tcpListener != nullptr; }
    const std::string& ExecutableFolderPath() const { return m_folder; }
    const uint8_t* Crc16Table() const { return m_crc16Table; }
    CWriterCountedLock& ListsLock() RETURN_CAPABILITY(m_listsLock) { return m_listsLock; }

    std::atomic<int> m_loggedIn{0};

    // CFrameHost (the main window)
    bool StartWebInterface() override;
    void OpenMirror() override;
    bool DescribeLogSource(int inputId, uint64_t serial, int pid, std::string& inputName,
                           std::string& serviceName) override;

    // IAudioLevelEngine (web interface's I/O thread)
    void VisitOutputs(const std::function<void(const std::vector<http::server::AlcOutput>& outputs,
                                               const std::function<http::server::IServiceDescriber*(int inputId)>&
                                                   findInput)>& visit) override;
    std::optional<http::server::AlcSetupMark> SetupMark() override;

    // A message box while the program starts: through the shell, so the box
    // is not hidden under the splash.
    int ShowStartUpMessage(const char* text, UINT type);

private:
    bool ClaimSingleInstance();
    // Saves the configuration files and settings and frees the lists and the listener.
    void ReleaseConfiguration();
    // Files that start-up could not read whole stay as they are unless the operator
    // changed what they describe.
    void SaveConfigurationAtShutDown();
    // A file start-up kept is written only once the operator changed what it describes.
    // false, with the reason, when it could not be written.
    bool WriteInputsFile(std::string& error);
    bool WriteOutputsFile(std::string& error);
    // Copies the file to the same name with ".kept" added; false when it cannot.
    bool KeepAside(const std::string& path, std::string& error);
    // The log window is gone by then: standard error and the daily log file hear it.
    void ReportAtShutDown(const std::string& text, bool onStandardError = true);
    void NoteConfigurationRead(const std::string& path, const CConfigReadReport& report, const char* contents);
    // The path from the program's folder on, when it lies there.
    std::string InFolder(const std::string& path) const;
    void NoteRepeatedInputIds();
    // An input before this one in the list with the same ID, or null.
    const CTSInputContainer* EarlierInputWithId(const CTSInputContainer& input) const;
    void StartTcpListener();
    void AttachOutputsFedBy(CTSInputContainer& input);
    const COutputPluginRecord* FindOrLoadOutputPlugin(CDVBOutputContainer& output);
    void StopRunningInputs();
    bool StopRunningOutputs();
    // Prepares the crash report (name, version, messages, the "Log" folder) and installs it.
    void PrepareCrashReport();
    void BuildCrc16Table();
    // The processors reach the inputs' tables through these (input threads).
    void InstallProcessorLookups();
    void RemoveProcessorLookups();
    bool LookUpAudioKind(int inputId, int pid, CAudioKind& kind);

    CAppSettings& m_settings;
    CInputList m_inputs;
    COutputList m_outputs;
    // Guards the two lists and the outputs' processor lists against other
    // threads' reads; the UI thread, their only writer, reads them without it.
    // Made on the UI thread, which makes the object, so it counts that thread's holds.
    CWriterCountedLock m_listsLock;
    CMulticastSender m_mirrorSender;
    std::unique_ptr<http::server::CWebServer> m_webServer;
    std::atomic<int> m_started{0};
    bool m_initialised = false;
    bool m_configurationRead = false;
    bool m_keepInputsXml = false;   // start-up could not read it whole; no save without the operator's change
    bool m_keepOutputsXml = false;
    std::string m_inputsAsRead;   // what the lists read from the files would write
    std::string m_outputsAsRead;
    bool m_startAbandoned = false;  // UI thread: a stop was asked for while StartAll runs
    bool m_outputsFromSdtSource = false;
    std::unique_ptr<tcp_server::acceptor> m_tcpListener;
    std::unique_ptr<CPluginManager> m_pluginManager;
    CNetworkInterfaceList m_interfaces;
    std::vector<std::string> m_startUpNotes;

    std::string m_folder;
    uint8_t m_crc16Table[512] = {};
    HANDLE m_instanceMutex = nullptr;
    CMainFrameFactory m_mainFrameFactory;
    CAppShell* m_shell = nullptr;
    std::unique_ptr<CMainFrameWindow> m_mainFrame;
};

// The one application object of the process while it exists, else null.
CMarlevoApp* GetMarlevoApp();
