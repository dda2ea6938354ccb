// CWinApp: the application object, the main thread's CWinThread. One
// exists at a time (AfxGetApp); AfxWinMain, which a program's main calls,
// runs InitInstance and then Run. The application's name comes from the
// string AFX_IDS_APP_TITLE, else the executable's name; its profile lives
// in the registry once SetRegistryKey names the key.
#pragma once

#include "platform/afxwin/CWinThread.h"
#include "platform/mfc/AppProfile.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Position.h"

class CCommandLineInfo;
class CDocManager;
class CDocTemplate;
class CDocument;
class CPrintDialog;
class CRecentFileList;
struct tagPDA;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;

    // Help requests are recorded (there is no help viewer).
    int m_nHelpRequests = 0;
    DWORD_PTR m_dwLastHelpData = 0;
    UINT m_nLastHelpCommand = 0;

    // Names, handles and the command line, as AfxWinMain sets them up.
    void SetCurrentHandles(HINSTANCE instance, LPCSTR commandLine, int showCommand);

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG count) override;
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT promptId);
    virtual void WinHelp(DWORD_PTR data, UINT command = 0x0001);
    virtual void HtmlHelp(DWORD_PTR data, UINT command = 0x000F);

    void ParseCommandLine(CCommandLineInfo& info);

    // ---- Documents (the frames' side of the class library) ----
    CDocManager* m_pDocManager = nullptr;          // made by the first AddDocTemplate
    CRecentFileList* m_pRecentFileList = nullptr;  // made by LoadStdProfileSettings
    HGLOBAL m_hDevMode = nullptr;                  // the printer's settings, once asked for
    HGLOBAL m_hDevNames = nullptr;
    void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& position) const;
    virtual CDocument* OpenDocumentFile(LPCSTR path);
    virtual void AddToRecentFileList(LPCSTR path);
    // What the command line asks: a new document, a file, printing, or nothing; FALSE when it failed.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);
    int GetOpenDocumentCount();
    // Reads the recent-file list (at most maxRecent names, 16 at most) from the profile.
    void LoadStdProfileSettings(UINT maxRecent = 4);
    void SaveStdProfileSettings();
    // The default printer's settings and names for a print record; FALSE without a printer.
    BOOL GetPrinterDeviceDefaults(tagPDA* printDialog);
    // Runs the print dialog on the application's printer settings; on OK
    // its choice becomes them. IDOK or IDCANCEL.
    virtual INT_PTR DoPrintDialog(CPrintDialog* printDialog);
    // The Print Setup command: the setup dialog over the application's settings.
    void OnFilePrintSetup();
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    BOOL OnOpenRecentFile(UINT id);
    void OnUpdateRecentFileMenu(CCmdUI* cmdUI);

    void SetRegistryKey(LPCSTR registryKey);
    void SetRegistryKey(UINT registryKeyId);
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR section);
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* bytes);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE data, UINT bytes);

    HICON LoadIcon(LPCSTR name) const;
    HICON LoadIcon(UINT id) const;
    HCURSOR LoadCursor(LPCSTR name) const;
    HCURSOR LoadCursor(UINT id) const;
    HICON LoadStandardIcon(LPCSTR name) const;
    HCURSOR LoadStandardCursor(LPCSTR name) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    void SetProfileNames();
    CString m_appName;
    CString m_exeName;
    CString m_commandLine;
    CString m_profileName;
    CString m_registryKey;
    CAppProfile m_profile;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCSTR AfxGetAppName();
// Sets the application up from the program's arguments; FALSE without an application object.
BOOL AfxWinInit(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
// InitInstance, then Run (only ExitInstance when InitInstance fails); the exit code.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
// The same from main's arguments (quoted where they hold spaces).
int AfxWinMain(int argc, char** argv);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = UINT(-1));
// A string of the program's resources, else of the class library's own
// module, else of any module; its length (0 when no module has it).
int AfxLoadString(UINT id, LPSTR buffer, UINT bufferMax);
// Help requests are recorded in the application object; there is no help
// viewer, so they answer FALSE (no window).
BOOL WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data);
HWND HtmlHelpA(HWND owner, LPCSTR helpFile, UINT command, DWORD_PTR data);
