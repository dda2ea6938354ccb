// The application object: AfxWinMain's order, Run ending on WM_QUIT (also
// one a nested pump took), the name, the command line, the profile, message
// boxes and help through the application.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "fixtures/app.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

// Returns the module whose title, icon and strings stand in for a program's resources. Tests
// install it with AfxSetResourceHandle and must put the old handle back, because that handle is
// global.
HINSTANCE MarlevoResources_testafx();

namespace {

// Both ids lie in the WM_APP range, so they cannot collide with system messages. ScriptedApp posts
// one of them to its main window as the first message Run will dispatch.
constexpr UINT kPumpNested = WM_APP + 20;
constexpr UINT kModalNested = WM_APP + 21;

// A main window whose handlers wait by pumping, as the program's utilities do.
class PumpingWindow : public CWnd {
public:
    // What the modal loop returned. It starts at 0 so that the -1 of a loop ended by WM_QUIT can
    // be told apart from a handler that never ran.
    int modalResult = 0;

protected:
    // The quit is posted before the loop starts, so the nested pump retrieves it and Run never
    // sees the message itself. wParam carries the exit code to look for afterwards.
    LRESULT OnPumpNested(WPARAM code, LPARAM)
    {
        ::PostQuitMessage(int(code));
        MSG peeked;
        // PM_NOREMOVE only looks: the message must stay queued for PumpMessage to take. Removing
        // it here would lose it and could leave PumpMessage waiting on an empty queue.
        while (::PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!AfxGetThread()->PumpMessage())
                break;  // the quit was taken here, deep inside a handler
        }
        return 0;
    }
    LRESULT OnModalNested(WPARAM code, LPARAM)
    {
        // The window lives on the handler's stack, so it has to be destroyed before the handler
        // returns.
        CWnd modal;
        modal.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "modal", WS_POPUP, 0, 0, 10, 10, m_hWnd, nullptr);
        ::PostQuitMessage(int(code));
        // Nothing calls EndModalLoop; the WM_QUIT already posted is what ends this loop.
        // MLF_NOIDLEMSG keeps the loop from sending WM_ENTERIDLE to the owner.
        modalResult = modal.RunModalLoop(MLF_NOIDLEMSG);
        modal.DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PumpingWindow, CWnd)
    ON_MESSAGE(kPumpNested, OnPumpNested)
    ON_MESSAGE(kModalNested, OnModalNested)
END_MESSAGE_MAP()

class ScriptedApp : public CWinApp {
public:
    // Constructing the object also makes it the current application, which is how AfxWinMain finds
    // it without being handed a pointer.
    ScriptedApp() : CWinApp("scripted") {}
    // The three settings below are changed by a test before AfxWinMain is called; the defaults
    // give a normal start followed by closing the main window.
    bool initSucceeds = true;
    UINT firstMessage = WM_CLOSE;
    WPARAM firstParam = 0;
    // The overrides append their names here in call order, so one comparison checks both which
    // steps ran and their sequence.
    std::vector<std::string> steps;
    PumpingWindow window;

    BOOL InitInstance() override
    {
        steps.push_back("InitInstance");
        // Leaves before any window exists, so a failed start has nothing to destroy.
        if (!initSucceeds)
            return FALSE;
        window.CreateEx(0, marlevo::testkit::SpyWnd::ClassName(), "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                        80, nullptr, nullptr);
        // Ties the window to the application: the destruction of the main window is what ends Run.
        // The message below is posted, not sent, so its handler runs inside Run's pump and not
        // during InitInstance.
        m_pMainWnd = &window;
        ::PostMessageA(window.m_hWnd, firstMessage, firstParam, 0);
        return TRUE;
    }
    int Run() override
    {
        steps.push_back("Run");
        return CWinApp::Run();
    }
    int ExitInstance() override
    {
        steps.push_back("ExitInstance");
        // The 7 appears nowhere else in the start-up path, so seeing it from AfxWinMain proves the
        // code came from here. After a good start the base class supplies the code of the quit.
        return initSucceeds ? CWinApp::ExitInstance() : 7;
    }
};

class AppTest : public ::testing::Test {
protected:
    // The tests share one thread and therefore one message queue. A message or quit left behind by
    // one test could end Run early in the next.
    void TearDown() override
    {
        MSG stray;
        while (::PeekMessageA(&stray, nullptr, 0, 0, PM_REMOVE)) {
        }
        // A quit that a nested pump has already taken is no longer in the queue, so the loop above
        // cannot discard it; this call deals with that case.
        CWinThread::TakePendingQuit(nullptr);
    }
    // As a fixture member it outlives the locals of each test body, so applications and windows
    // declared there are destroyed while the desktop still exists.
    marlevo::testkit::HeadlessDesktop desktop;
};

TEST_F(AppTest, AFailingInitInstanceSkipsRunAndReturnsExitInstancesCode)
{
    ScriptedApp app;
    app.initSucceeds = false;
    // The cast is needed because the parameter is a non-const LPSTR.
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOW), 7);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"InitInstance", "ExitInstance"}));
}

TEST_F(AppTest, DestroyingTheMainWindowEndsRunWithCodeZero)
{
    ScriptedApp app;
    // firstMessage is still WM_CLOSE here. Its default handling destroys the window, which ends
    // Run with code 0.
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOW), 0);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"InitInstance", "Run", "ExitInstance"}));
    // The pointer is cleared when the window goes, while the application object itself stays
    // current after AfxWinMain has returned.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(AfxGetThread(), &app);
    EXPECT_EQ(AfxGetApp(), &app);
}

TEST_F(AppTest, AQuitTakenByANestedPumpEndsRunWithItsCode)
{
    ScriptedApp app;
    app.firstMessage = kPumpNested;
    // The 5 travels as wParam to OnPumpNested, into PostQuitMessage, out through the nested
    // PumpMessage and finally back as Run's result.
    app.firstParam = 5;
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOW), 5);
    EXPECT_TRUE(::IsWindow(app.window.m_hWnd));  // Run ended without its main window going
    app.window.DestroyWindow();
}

TEST_F(AppTest, AQuitEndingAModalLoopIsPostedAgainAndEndsRun)
{
    ScriptedApp app;
    app.firstMessage = kModalNested;
    app.firstParam = 6;
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOW), 6);
    // The modal loop reports -1, not the quit code. The 6 still reaches Run, because the loop
    // posts the quit again before returning.
    EXPECT_EQ(app.window.modalResult, -1);
    app.window.DestroyWindow();
}

TEST_F(AppTest, TheNameComesFromTheProgramsTitleStringElseTheExecutable)
{
    const HINSTANCE saved = AfxGetResourceHandle();
    {
        AfxSetResourceHandle(MarlevoResources_testafx());
        // Constructed without a name, so SetCurrentHandles has to find one. The resource handle
        // must be set before that call.
        CWinApp app;
        app.SetCurrentHandles(nullptr, "", SW_SHOW);
        EXPECT_STREQ(app.m_pszAppName, "Marlevo Test App");
        EXPECT_STREQ(AfxGetAppName(), "Marlevo Test App");
        // Checked inside the block because the icon belongs to the test resources, which are
        // current only until the handle is restored.
        EXPECT_NE(app.LoadIcon(IDI_TEST_APP), nullptr);
    }
    AfxSetResourceHandle(saved);
    // The same steps without the title string: both the application name and the executable name
    // are now that of the test program.
    CWinApp app;
    app.SetCurrentHandles(nullptr, "", SW_SHOW);
    EXPECT_STREQ(app.m_pszAppName, "test_platform");
    EXPECT_STREQ(app.m_pszExeName, "test_platform");
    // Standard cursors and icons come from the system, so they load without the test resources.
    EXPECT_NE(app.LoadStandardCursor(IDC_ARROW), nullptr);
    EXPECT_NE(app.LoadStandardIcon(IDI_APPLICATION), nullptr);
}

TEST_F(AppTest, TheCommandLineIsParsedWordByWord)
{
    // One row is a raw command line and the state expected after parsing it; the why text is
    // printed when a check fails.
    struct Case {
        const char* why;
        const char* commandLine;
        int shellCommand;
        const char* fileName;
        BOOL embedded, automated, splash;
    };
    const Case cases[] = {
        {"nothing: a new file", "", CCommandLineInfo::FileNew, "", FALSE, FALSE, TRUE},
        {"a file opens it", "stream.ts", CCommandLineInfo::FileOpen, "stream.ts", FALSE, FALSE, TRUE},
        {"quotes keep spaces", "\"my stream.ts\"", CCommandLineInfo::FileOpen, "my stream.ts", FALSE, FALSE, TRUE},
        {"embedding, no splash", "-Embedding", CCommandLineInfo::FileNew, "", TRUE, FALSE, FALSE},
        {"automation, either prefix, any case", "/automation", CCommandLineInfo::FileNew, "", FALSE, TRUE, FALSE},
        {"print a file", "/p list.txt", CCommandLineInfo::FilePrint, "list.txt", FALSE, FALSE, TRUE},
        {"unregister", "/Unregserver", CCommandLineInfo::AppUnregister, "", FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        CWinApp app;
        app.SetCurrentHandles(nullptr, c.commandLine, SW_SHOW);
        // A fresh info for each row, since parsing only changes the fields its words mention.
        // Reusing one would carry flags such as m_bRunEmbedded into the next row.
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.shellCommand) << c.why;
        EXPECT_EQ(info.m_strFileName, c.fileName) << c.why;
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded) << c.why;
        EXPECT_EQ(info.m_bRunAutomated, c.automated) << c.why;
        EXPECT_EQ(info.m_bShowSplash, c.splash) << c.why;
    }
    CWinApp app;
    app.SetCurrentHandles(nullptr, "", SW_SHOWMINIMIZED);
    EXPECT_EQ(app.m_nCmdShow, SW_SHOWMINIMIZED);
}

TEST_F(AppTest, TheProfileRoundTripsThroughTheRegistry)
{
    CWinApp app("Profile Test");
    app.SetCurrentHandles(nullptr, "", SW_SHOW);
    EXPECT_FALSE(app.WriteProfileInt("Section", "Number", 1));  // no registry key yet: no profile
    app.SetRegistryKey("Marlevo Tests");
    // The zero in the middle and the 255 show that binary data is stored by length and unsigned: a
    // string-like copy would stop after three bytes.
    BYTE bytes[] = {1, 2, 3, 0, 255};
    ASSERT_TRUE(app.WriteProfileInt("Section", "Number", -42));
    ASSERT_TRUE(app.WriteProfileString("Section", "Text", "value"));
    ASSERT_TRUE(app.WriteProfileBinary("Section", "Bytes", bytes, sizeof(bytes)));
    // GetProfileInt returns an unsigned value, so the cast is needed to get -42 back.
    EXPECT_EQ(int(app.GetProfileInt("Section", "Number", 0)), -42);
    EXPECT_EQ(app.GetProfileString("Section", "Text"), "value");
    EXPECT_EQ(app.GetProfileString("Section", "Missing", "fallback"), "fallback");
    BYTE* read = nullptr;
    UINT size = 0;
    // On success the call allocates the buffer and the caller owns it, hence the delete[] below.
    ASSERT_TRUE(app.GetProfileBinary("Section", "Bytes", &read, &size));
    EXPECT_EQ(std::vector<BYTE>(read, read + size), std::vector<BYTE>(bytes, bytes + sizeof(bytes)));
    delete[] read;
    EXPECT_STREQ(app.m_pszProfileName, "Profile Test");
    // A null entry name deletes the whole section. The number written earlier is therefore gone,
    // and the next read returns its default of 9.
    EXPECT_TRUE(app.WriteProfileString("Section", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileInt("Section", "Number", 9), 9u);
}

// Answers message boxes itself, so no box opens and the test cannot block waiting for a click.
// IDNO is a fixed reply that the callers' results can be checked against.
class AnsweringApp : public CWinApp {
public:
    std::string prompt;
    UINT promptId = 0;
    int DoMessageBox(LPCSTR text, UINT, UINT id) override
    {
        prompt = text;
        promptId = id;
        return IDNO;
    }
};

TEST_F(AppTest, MessageBoxesGoThroughTheApplicationAndHelpIsRecorded)
{
    AnsweringApp app;
    EXPECT_EQ(AfxMessageBox("Really?", MB_YESNO), IDNO);
    EXPECT_EQ(app.prompt, "Really?");
    const HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_testafx());
    // The overload taking an id loads the text from the current resources first, so the handle
    // must be switched around this call. With no help id given, the string's own id is passed on
    // as one.
    EXPECT_EQ(AfxMessageBox(IDS_PROMPT, MB_YESNO), IDNO);
    AfxSetResourceHandle(saved);
    EXPECT_EQ(app.prompt, "Save the changes?");
    EXPECT_EQ(app.promptId, UINT(IDS_PROMPT));

    app.WinHelp(12, 1);
    app.HtmlHelp(13, 15);
    EXPECT_FALSE(::WinHelpA(nullptr, "help.hlp", 3, 14));
    EXPECT_EQ(::HtmlHelpA(nullptr, "help.chm", 15, 16), nullptr);
    // Two requests went through the application and two through the global functions, and all four
    // are counted in the same place. The last one, HtmlHelpA with command 15 and data 16, is what
    // remains recorded.
    EXPECT_EQ(app.m_nHelpRequests, 4);
    EXPECT_EQ(app.m_dwLastHelpData, 16u);
    EXPECT_EQ(app.m_nLastHelpCommand, 15u);
}

TEST_F(AppTest, TheLibrarysOwnStringsAreFoundAfterTheProgramsOwn)
{
    const HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_testafx());
    char text[64] = {};
    // The program's block of these ids holds its title but not this string: the library's module answers.
    EXPECT_GT(AfxLoadString(AFX_IDS_IDLEMESSAGE, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "Ready");
    // A string the program supplies itself wins over the library's.
    EXPECT_GT(AfxLoadString(AFX_IDS_SCCLOSE, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "Close this program");
    // With the program's resources no longer current, the same id falls through to the library's
    // own text.
    AfxSetResourceHandle(saved);
    EXPECT_GT(AfxLoadString(AFX_IDS_SCCLOSE, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "Close the active window");
    // An id found nowhere gives length 0 and also empties the buffer, so the text of the previous
    // load does not linger.
    EXPECT_EQ(AfxLoadString(0xBEEF, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "");
}

// Parses its command line in InitInstance and stops there.
class ParsingApp : public CWinApp {
public:
    // A member, not a local, so the test can read the result after AfxWinMain has returned.
    CCommandLineInfo info;
    BOOL InitInstance() override
    {
        ParseCommandLine(info);
        return FALSE;
    }
};

TEST_F(AppTest, AfxWinMainFromMainsArgumentsKeepsEachArgumentWhole)
{
    ParsingApp app;
    // Writable arrays, because argv holds non-const char pointers. The first entry is the
    // program's name and must not be taken for the file to open.
    char program[] = "marlevo";
    char file[] = "my \"live\" stream.ts";
    char flag[] = "-Embedding";
    char* argv[] = {program, file, flag};
    AfxWinMain(3, argv);
    // The spaces and inner quotes survive: the argument is neither split into words nor stripped,
    // as it would be if the arguments were simply joined with spaces.
    EXPECT_EQ(app.info.m_strFileName, "my \"live\" stream.ts");
    EXPECT_TRUE(app.info.m_bRunEmbedded);
    EXPECT_EQ(app.info.m_nShellCommand, CCommandLineInfo::FileOpen);
}

}  // namespace
