/*
 * Holds the application object and the start-up path around it. Constructing a CWinApp registers
 * it as the one AfxGetApp returns; AfxWinMain then gives it the instance and command line, runs
 * InitApplication and InitInstance, and enters Run. Names are settled in order: executable name,
 * application title, profile name, each able to fall back on the one before. The free functions
 * for strings, help and message boxes go through the registered application where there is one and
 * still work without it.
 */
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/RoutingFrame.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/CCommandLineInfo.h"
#include "platform/afxwin/CWnd.h"
#include "platform/dialog/MessageBoxPresentation.h"

// Yields the module with the class library's own resources, which AfxLoadString tries after the
// program's.
HINSTANCE MarlevoResources_afx();

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

// The document side (templates, recent files, printer settings) lives with the frames.
void AfxReleaseAppDocuments(CWinApp* app);

namespace {

// The most recently constructed application. It is atomic, so AfxGetApp can read it from any
// thread.
std::atomic<CWinApp*> g_app{nullptr};

CString LoadText(UINT id)
{
    char buffer[512];
    const int length = AfxLoadString(id, buffer, UINT(sizeof(buffer)));
    // Built from the returned length, so an id that is not found gives an empty string. Text is
    // limited to 511 chars by the buffer.
    return CString(buffer, length);
}

// The program's own title: its resources only, never a library module's.
CString LoadApplicationTitle()
{
    char buffer[512];
    // The current resource module is asked first, then the executable. AfxLoadString is not used
    // because it would go on to the library's strings and could return a title that is not the
    // program's.
    for (HINSTANCE module : {AfxGetResourceHandle(), AfxGetInstanceHandle()}) {
        const int length = ::LoadStringA(module, AFX_IDS_APP_TITLE, buffer, int(sizeof(buffer)));
        if (length > 0)
            return CString(buffer, length);
    }
    // Empty tells SetCurrentHandles to use the executable's name.
    return CString();
}

// The executable's name without its folder and extension.
CString ExecutableName()
{
    // Zeroed so that a failed call leaves an empty name.
    char path[1024] = {};
    ::GetModuleFileNameA(nullptr, path, DWORD(sizeof(path)));
    std::string name = path;
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // Only the last extension goes, so "tool.v2.exe" becomes "tool.v2". A dot at position 0 is
    // kept, or the name would end up empty.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return CString(name.c_str());
}

// Words of a command line: blanks separate, double quotes group, \" is a quote.
std::vector<std::string> SplitCommandLine(const char* text)
{
    std::vector<std::string> words;
    if (!text)
        return words;
    std::string word;
    // Kept apart from the word's text so that an empty pair of quotes still counts as a word: a "b
    // c" "" gives three words, a, b c and an empty one.
    bool inWord = false;
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        // Tested before the plain quote, or an escaped quote would switch grouping. A backslash
        // before anything else is ordinary text, so C:\data passes unchanged.
        if (*p == '\\' && p[1] == '"') {
            word += '"';
            inWord = true;
            ++p;
        } else if (*p == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((*p == ' ' || *p == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += *p;
            inWord = true;
        }
    }
    // Adds the last word, which has no blank after it; a quote left open simply runs to the end of
    // the text.
    if (inWord)
        words.push_back(word);
    return words;
}

}  // namespace

const AFX_MSGMAP* CWinApp::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP* CWinApp::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    // The table has only its end mark, so lookups go on to CWinThread's map.
    static const AFX_MSGMAP map = {&CWinThread::GetThisMessageMap, &entries[0]};
    return &map;
}

CWinApp::CWinApp(LPCSTR appName)
{
    if (appName) {
        m_appName = appName;
        // Taken from m_appName, so code that changes that string must set this pointer again. With
        // a null appName, naming is left to SetCurrentHandles.
        m_pszAppName = m_appName;
    }
    g_app.store(this);
    SetMessageBoxThread(GetCurrentThreadId());  // message boxes are shown on the application's thread
}

CWinApp::~CWinApp()
{
    // Comes first, while AfxGetApp still returns this object.
    AfxReleaseAppDocuments(this);
    // A failed exchange overwrites its expected value, so a local copy is passed. If a later
    // application has taken over, the registration and the message box thread are its own and
    // stay.
    CWinApp* self = this;
    if (g_app.compare_exchange_strong(self, nullptr))
        SetMessageBoxThread(0);
}

CWinApp* AfxGetApp()
{
    return g_app.load();
}

CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    // A routing frame stands in for the main window while one is set, so callers may get a window
    // other than m_pMainWnd.
    if (CWnd* routing = AfxGetRoutingFrame()) return routing;
    return thread != nullptr ? thread->GetMainWnd() : nullptr;
}

LPCSTR AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszAppName : "";
}

void CWinApp::SetCurrentHandles(HINSTANCE instance, LPCSTR commandLine, int showCommand)
{
    MarlevoResources_afx();  // the class library's own resources are linked in
    m_hInstance = instance ? instance : AfxGetInstanceHandle();
    m_commandLine = commandLine ? commandLine : "";
    // Points into m_commandLine, which therefore must not change while this pointer is in use;
    // ParseCommandLine reads through it.
    m_lpCmdLine = m_commandLine.GetBuffer();
    m_nCmdShow = showCommand;
    // Must precede the title step, which falls back on this name.
    m_exeName = ExecutableName();
    m_pszExeName = m_exeName;
    // A name given to the constructor, or set before start-up, is kept.
    if (!m_pszAppName) {
        m_appName = LoadApplicationTitle();
        if (m_appName.IsEmpty())
            m_appName = m_exeName;
        m_pszAppName = m_appName;
    }
    SetProfileNames();
}

void CWinApp::SetProfileNames()
{
    // The first call fixes the profile name; later calls only hand it to m_profile again. A
    // program that wants its own name must set it before then.
    if (!m_pszProfileName) {
        m_profileName = m_pszAppName ? m_pszAppName : "";
        m_pszProfileName = m_profileName;
    }
    m_profile.SetProfileName(m_pszProfileName);
}

// Returning FALSE from an override makes AfxWinMain return -1 without calling ExitInstance.
BOOL CWinApp::InitApplication()
{
    return TRUE;
}

// An override creates the main window here; FALSE skips Run but still leads to ExitInstance.
BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

int CWinApp::Run()
{
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG count)
{
    // The base class gets exactly two passes per idle period: count 0 does its work and asks for
    // more, count 1 runs it again and returns FALSE, and counts from 2 up do nothing.
    if (count <= 0) {
        CWinThread::OnIdle(count);
        return TRUE;  // one more pass frees the temporaries
    }
    if (count == 1)
        CWinThread::OnIdle(count);
    return FALSE;
}

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT)
{
    // A frame acting for the main window for the moment owns the box.
    CWnd* mainWindow = AfxGetRoutingFrame() != nullptr ? AfxGetRoutingFrame() : GetMainWnd();
    // With no main window the box has no owner. The help id is not used.
    return ::MessageBoxA(mainWindow ? mainWindow->m_hWnd : nullptr, prompt, m_pszAppName, type);
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command)
{
    // Ends in the global WinHelpA below, which records the request and opens nothing.
    CWnd* mainWindow = GetMainWnd();
    ::WinHelpA(mainWindow ? mainWindow->m_hWnd : nullptr, m_pszHelpFilePath, command, data);
}

void CWinApp::HtmlHelp(DWORD_PTR data, UINT command)
{
    CWnd* mainWindow = GetMainWnd();
    ::HtmlHelpA(mainWindow ? mainWindow->m_hWnd : nullptr, m_pszHelpFilePath, command, data);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    const std::vector<std::string> words = SplitCommandLine(m_lpCmdLine);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Either mark makes a flag, and one leading character is removed: "/p a.txt" calls
        // ParseParam("p", true, false), then ParseParam("a.txt", false, true). An empty quoted
        // word is passed on as an empty non-flag, and the last argument is true just for the final
        // word.
        const bool flag = !word.empty() && (word[0] == '-' || word[0] == '/');
        info.ParseParam(flag ? word.c_str() + 1 : word.c_str(), flag, i + 1 == words.size());
    }
}

void CWinApp::SetRegistryKey(LPCSTR registryKey)
{
    // Copied first, so the caller's string need not outlive the call; null counts as empty.
    m_registryKey = registryKey ? registryKey : "";
    m_pszRegistryKey = m_registryKey;
    m_profile.SetRegistryKey(m_pszRegistryKey);
    SetProfileNames();
}

void CWinApp::SetRegistryKey(UINT registryKeyId)
{
    // The temporary string lasts until the other overload has made its copy.
    SetRegistryKey(LoadText(registryKeyId));
}

HKEY CWinApp::GetAppRegistryKey()
{
    return m_profile.GetAppRegistryKey(true);
}

HKEY CWinApp::GetSectionKey(LPCSTR section)
{
    return m_profile.GetSectionKey(section, true);
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    // This and the other profile calls pass straight to m_profile, so they use whatever registry
    // key and profile name it was last given. Call SetRegistryKey before reading settings that
    // belong under that key.
    return m_profile.GetProfileInt(section, entry, defaultValue);
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    return m_profile.GetProfileString(section, entry, defaultValue);
}

BOOL CWinApp::GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* bytes)
{
    return m_profile.GetProfileBinary(section, entry, data, bytes);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    return m_profile.WriteProfileInt(section, entry, value);
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    return m_profile.WriteProfileString(section, entry, value);
}

BOOL CWinApp::WriteProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE data, UINT bytes)
{
    return m_profile.WriteProfileBinary(section, entry, data, bytes);
}

HICON CWinApp::LoadIcon(LPCSTR name) const
{
    // The group type is searched because LoadIcon looks up the icon group by name and picks the
    // image from it.
    return ::LoadIconA(AfxFindResourceHandle(name, RT_GROUP_ICON), name);
}

HICON CWinApp::LoadIcon(UINT id) const
{
    return LoadIcon(MAKEINTRESOURCE(id));
}

HCURSOR CWinApp::LoadCursor(LPCSTR name) const
{
    return ::LoadCursorA(AfxFindResourceHandle(name, RT_GROUP_CURSOR), name);
}

HCURSOR CWinApp::LoadCursor(UINT id) const
{
    return LoadCursor(MAKEINTRESOURCE(id));
}

HICON CWinApp::LoadStandardIcon(LPCSTR name) const
{
    // A null module selects the system's own icons, so name must be one of the IDI_ values.
    return ::LoadIconA(nullptr, name);
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const
{
    return ::LoadCursorA(nullptr, name);
}

// ---- Start-up ---------------------------------------------------------------------------

BOOL AfxWinInit(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    // The application object must already exist, usually as a global built before the entry point
    // runs.
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    app->SetCurrentHandles(instance, commandLine, showCommand);
    return TRUE;
}

int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand)
{
    CWinThread* thread = AfxGetThread();
    CWinApp* app = AfxGetApp();
    // Instance, command line and names must be in place before InitApplication and InitInstance,
    // which may read them.
    if (!thread || !AfxWinInit(instance, previous, commandLine, showCommand))
        return -1;
    if (app && !app->InitApplication())
        return -1;
    // A refused start still cleans up: the main window, if one was made, is destroyed, and the
    // exit code comes from ExitInstance.
    if (!thread->InitInstance()) {
        if (thread->m_pMainWnd)
            thread->m_pMainWnd->DestroyWindow();
        // The quit that destroying the main window posted has no loop to end.
        MSG quit;
        ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        CWinThread::TakePendingQuit(nullptr);
        return thread->ExitInstance();
    }
    return thread->Run();
}

int AfxWinMain(int argc, char** argv)
{
    std::string commandLine;
    // Starts at 1 because argv[0] is the program itself.
    for (int i = 1; i < argc; ++i) {
        if (!commandLine.empty())
            commandLine += ' ';
        const std::string word = argv[i];
        // Quotes a word that SplitCommandLine would otherwise split, drop or misread. An argument
        // of say "hi" is written as "say \"hi\"" and an empty one as "".
        if (word.empty() || word.find_first_of(" \t\"") != std::string::npos) {
            commandLine += '"';
            for (char c : word) {
                if (c == '"')
                    commandLine += '\\';
                commandLine += c;
            }
            commandLine += '"';
        } else {
            commandLine += word;
        }
    }
    // The string outlives the whole run, since this call returns only when the program ends.
    return AfxWinMain(AfxGetInstanceHandle(), nullptr, commandLine.data(), SW_SHOWNORMAL);
}

int AfxLoadString(UINT id, LPSTR buffer, UINT bufferMax)
{
    if (!buffer || bufferMax == 0)
        return 0;
    // A string found nowhere thus leaves the caller with an empty buffer.
    buffer[0] = '\0';
    // A string, not its block, decides: a program's block may lack the library's strings.
    for (HINSTANCE module : {AfxGetResourceHandle(), AfxGetInstanceHandle(), MarlevoResources_afx()}) {
        const int length = ::LoadStringA(module, id, buffer, int(bufferMax));
        if (length > 0)
            return length;
    }
    // Last resort: a search for the module that has the string's block of 16. Id 40 gives (40 >>
    // 4) + 1 = 3, the block with ids 32 to 47.
    HINSTANCE other = AfxFindResourceHandle(MAKEINTRESOURCE((id >> 4) + 1), RT_STRING);
    // The result is never negative, so LoadText can use it as a length.
    return std::max(::LoadStringA(other, id, buffer, int(bufferMax)), 0);
}

// ---- Help -----------------------------------------------------------------------------------

BOOL WinHelpA(HWND, LPCSTR, UINT command, ULONG_PTR data)
{
    // Keeps the last request's data and command and counts the requests, so that code can tell
    // help was asked for. The owner and file are ignored.
    if (CWinApp* app = AfxGetApp()) {
        ++app->m_nHelpRequests;
        app->m_dwLastHelpData = data;
        app->m_nLastHelpCommand = command;
    }
    return FALSE;  // there is no help viewer
}

HWND HtmlHelpA(HWND owner, LPCSTR file, UINT command, DWORD_PTR data)
{
    // Recorded in the same fields, so the count covers both kinds of help. Null says that no help
    // window was opened.
    WinHelpA(owner, file, command, data);
    return nullptr;
}

// ---- Message boxes --------------------------------------------------------------------

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId)
{
    // With an application, DoMessageBox supplies the owner window and title; without one the box
    // has neither.
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    return ::MessageBoxA(nullptr, text, nullptr, type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    const CString prompt = LoadText(promptId);
    // A helpId of UINT(-1) means none was given, and the prompt's own id then serves as the help
    // id.
    return AfxMessageBox(prompt, type, helpId == UINT(-1) ? promptId : helpId);
}
