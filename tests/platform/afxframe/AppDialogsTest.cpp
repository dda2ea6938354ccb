// The application's own dialogs: the document manager asks for file names
// with the file dialog (the templates' types, the default extension, the
// overwrite question), and Print Setup changes the application's printer
// settings.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AnsweringWnd.h"
#include "FrameFixtures.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/base/GlobalMemory.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/commdlg/FileDialog.h"
#include "platform/controls/ButtonMessages.h"
#include "platform/controls/ComboBox.h"
#include "platform/print/Printer.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/core/CurrentDirectoryKept.h"
#include "tests/core/TempFolder.h"

using namespace frametest;

namespace {

namespace fs = std::filesystem;

// Tests queue steps on parent before a modal call. The steps run inside that call, one each time
// the dialog waits for input, and the last one has to close the dialog. A dialog that refuses a
// name stays open and takes the next step.
class AppDialogsTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;
    // A folder of this run's own; the file dialogs move the current directory
    // into it, and it is back before the folder goes.
    TempFolder scratch;
    // Declared after scratch because members are destroyed in reverse order: the directory is
    // restored first, and only then does the folder go.
    CurrentDirectoryKept startDirectory;
    fs::path folder = scratch.Path();
    AnsweringWnd parent;

    void SetUp() override
    {
        std::ofstream(folder / "kept.note") << "note";
        std::ofstream(folder / "other.txt") << "text";
        // Has to be open before a dialog comes up, since WM_ENTERIDLE goes to the dialog's owner
        // and this window runs the steps.
        ASSERT_TRUE(parent.OpenAsMainWindow(app));
        app.AddDocTemplate(new TestTemplate);
    }
    void TearDown() override
    {
        // Reports leftover steps and unexpected dialogs, and takes the window away before the
        // application is drained.
        parent.CloseAsMainWindow(app);
        DrainAfterTest(app);
    }
    std::string In(const char* name) const { return (folder / name).string(); }
    static std::string Caption(HWND dialog)
    {
        char text[64] = {};
        ::GetWindowTextA(dialog, text, sizeof text);
        return text;
    }
    // Reads the entries of the file type box, cmb1, in list order. The buffer has to hold the
    // longest entry, because CB_GETLBTEXT is given no size.
    static std::vector<std::string> Types(HWND dialog)
    {
        std::vector<std::string> types;
        const LRESULT count = ::SendDlgItemMessageA(dialog, cmb1, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[128] = {};
            ::SendDlgItemMessageA(dialog, cmb1, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            types.emplace_back(text);
        }
        return types;
    }
    // Types a name and presses OK. Both messages are sent, not posted, so the dialog has dealt
    // with the name before this returns.
    static void Choose(HWND dialog, const char* name)
    {
        ::SetDlgItemTextA(dialog, edt1, name);
        ::SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
    }
};

// The dialog waits twice. "missing" names no file, so OFN_FILEMUSTEXIST brings up the message box
// and the dialog stays for the second step, where "kept" is completed to kept.note, written by
// SetUp.
TEST_F(AppDialogsTest, OpeningOffersTheTemplatesTypesAndWantsAnExistingFile)
{
    std::string caption;
    std::vector<std::string> types;
    marlevo::testkit::ScriptedMessageBoxAnswerer answerer;
    answerer.Expect("File not found", MessageBoxAnswer{IDOK, 0});
    const std::string start = In("");
    // Capturing locals by reference works because the step runs within DoPromptFileName below,
    // while they are still alive.
    parent.steps.push_back([&](HWND dialog) {
        caption = Caption(dialog);
        types = Types(dialog);
        Choose(dialog, "missing");
    });
    parent.steps.push_back([](HWND dialog) { Choose(dialog, "kept"); });
    CString name = start.c_str();
    ASSERT_TRUE(app.m_pDocManager->DoPromptFileName(name, ID_FILE_OPEN, OFN_FILEMUSTEXIST, TRUE, nullptr));
    EXPECT_EQ(caption, "Open");
    EXPECT_EQ(types, (std::vector<std::string>{"Note Files (*.note)", "All Files (*.*)"}));
    EXPECT_EQ(std::string(name), In("kept.note")) << "the templates' extension is the default one";
    // Nothing left over means the message box really appeared.
    EXPECT_EQ(answerer.Remaining(), 0u);
}

// The first name, "kept", becomes kept.note, which exists. Answering No keeps the dialog open, and
// the second step gives a free name.
TEST_F(AppDialogsTest, SavingProposesTheNameAndAsksBeforeReplacing)
{
    marlevo::testkit::ScriptedMessageBoxAnswerer answerer;
    answerer.Expect("already exists", MessageBoxAnswer{IDNO, 0});
    std::string caption;
    std::string proposed;
    parent.steps.push_back([&](HWND dialog) {
        caption = Caption(dialog);
        char text[MAX_PATH] = {};
        ::GetDlgItemTextA(dialog, edt1, text, sizeof text);
        proposed = text;
        Choose(dialog, "kept");
    });
    parent.steps.push_back([](HWND dialog) { Choose(dialog, "fresh"); });
    CString name = In("draft").c_str();
    CDocTemplate* docTemplate = nullptr;
    POSITION position = app.GetFirstDocTemplatePosition();
    docTemplate = app.GetNextDocTemplate(position);
    // The flags are 0, so the overwrite question does not depend on the caller asking for it.
    ASSERT_TRUE(app.m_pDocManager->DoPromptFileName(name, ID_FILE_SAVE_AS, 0, FALSE, docTemplate));
    EXPECT_EQ(caption, "Save As");
    // The name went in with its folder, but the edit box shows only the file part.
    EXPECT_EQ(proposed, "draft");
    EXPECT_EQ(std::string(name), In("fresh.note"));
    EXPECT_EQ(answerer.Remaining(), 0u);
}

TEST_F(AppDialogsTest, CancellingKeepsTheName)
{
    parent.steps.push_back([](HWND dialog) { ::SendDlgItemMessageA(dialog, IDCANCEL, BM_CLICK, 0, 0); });
    CString name = "untouched";
    EXPECT_FALSE(app.m_pDocManager->DoPromptFileName(name, ID_FILE_OPEN, 0, TRUE, nullptr));
    EXPECT_EQ(std::string(name), "untouched");
}

// Copies the application's current printer settings out of their global memory. If the lock yields
// null the mode stays zeroed, and an orientation of 0 is neither DMORIENT_PORTRAIT (1) nor
// DMORIENT_LANDSCAPE (2), so the checks on it fail.
DEVMODEA AppMode(CWinApp& app)
{
    PRINTDLGA record{};
    EXPECT_TRUE(app.GetPrinterDeviceDefaults(&record));
    DEVMODEA mode{};
    if (const void* bytes = ::GlobalLock(record.hDevMode)) {
        std::memcpy(&mode, bytes, sizeof mode);
        ::GlobalUnlock(record.hDevMode);
    }
    return mode;
}

// Makes the same change twice, landscape through rad2, and ends it first with Cancel, then with
// OK, so only the closing button can account for the different results.
TEST_F(AppDialogsTest, PrintSetupChangesTheApplicationsSettingsOnlyOnOk)
{
    EXPECT_EQ(AppMode(app).dmOrientation, DMORIENT_PORTRAIT);
    std::string caption;
    parent.steps.push_back([&](HWND dialog) {
        caption = Caption(dialog);
        ::SendDlgItemMessageA(dialog, rad2, BM_CLICK, 0, 0);
        ::SendDlgItemMessageA(dialog, IDCANCEL, BM_CLICK, 0, 0);
    });
    app.OnFilePrintSetup();
    EXPECT_EQ(caption, "Print Setup");
    EXPECT_EQ(AppMode(app).dmOrientation, DMORIENT_PORTRAIT) << "cancelled";
    parent.steps.push_back([](HWND dialog) {
        ::SendDlgItemMessageA(dialog, rad2, BM_CLICK, 0, 0);
        ::SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
    });
    app.OnFilePrintSetup();
    EXPECT_EQ(AppMode(app).dmOrientation, DMORIENT_LANDSCAPE);
    // The next print record starts from the new settings.
    CPrintDialog next(FALSE);
    ASSERT_TRUE(next.GetDefaults());
    // GetDevMode locks the block to return a pointer, which the GlobalUnlock at the end balances.
    const LPDEVMODEA mode = next.GetDevMode();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
    ::GlobalUnlock(next.m_pd.hDevMode);
}

}  // namespace
