// Documents: new, save and open through a file and Serialize; asking to
// save changes through the application's message box; closing the main
// frame closing the documents; files that cannot be read leaving the
// document as it was; templates' strings; the recent-file list.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameFixtures.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/SmallDisk.h"
#include "tests/core/TempFolder.h"

using namespace frametest;

namespace {

// Names chosen by a test instead of the file dialog.
class ScriptedDocManager : public CDocManager {
public:
    // The name handed out for the next prompt; while it is empty, a prompt ends as if the dialog
    // had been cancelled.
    CString nextName;
    BOOL DoPromptFileName(CString& fileName, UINT, DWORD, BOOL, CDocTemplate*) override
    {
        if (nextName.IsEmpty())
            return FALSE;
        fileName = nextName;
        return TRUE;
    }
};

// Runs documents through the application object without a file dialog: names come from manager,
// while message box texts are collected in app.prompts and answered from app.answers.
class DocumentTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;
    ScriptedDocManager* manager = nullptr;
    TempFolder scratch;  // the documents' files, this run's own
    std::string folder = scratch.Path().string();

    void SetUp() override
    {
        // Installed before AddDocTemplate, because the templates are registered with the document
        // manager; putting another manager in place afterwards would leave them behind.
        manager = new ScriptedDocManager;
        app.m_pDocManager = manager;
        app.AddDocTemplate(new TestTemplate);
    }
    void TearDown() override
    {
        DrainAfterTest(app);
    }
    // Gives null when there is no main frame, as after closing, or when the active document is not
    // a TestDoc, so tests check it before relying on it.
    TestDoc* ActiveDocument()
    {
        auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
        return frame ? dynamic_cast<TestDoc*>(frame->GetActiveDocument()) : nullptr;
    }
    std::string PathOf(const char* name) const { return folder + "/" + name; }
};

// Saves text, empties the document through a second OnFileNew and opens the file again. Because
// the same object is reused, the empty text in between shows that the final text came from the
// file and not from memory.
TEST_F(DocumentTest, ANewDocumentSavedAndOpenedAgainComesBackTheSame)
{
    app.OnFileNew();
    TestDoc* document = ActiveDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), "Notes");
    document->text = "first line of the notes";
    document->SetModifiedFlag();
    const std::string path = PathOf("round-trip.note");
    std::remove(path.c_str());
    // A path is given, so no name is asked for.
    ASSERT_TRUE(document->DoSave(path.c_str()));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetTitle(), "round-trip.note");

    app.OnFileNew();  // the single document is reused, emptied
    ASSERT_EQ(ActiveDocument(), document);
    EXPECT_EQ(document->text, "");
    ASSERT_NE(app.OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_EQ(ActiveDocument()->text, "first line of the notes");
    EXPECT_EQ(ActiveDocument()->GetPathName(), path.c_str());
    EXPECT_TRUE(app.prompts.empty());  // nothing was modified, nothing asked
}

// A null path makes DoSave ask the manager for a name. The first attempt gets none and has to
// leave the modified flag set; the second, on the same document, gets one and takes it as its
// path.
TEST_F(DocumentTest, SaveAsWithoutANameFromTheDialogChangesNothing)
{
    app.OnFileNew();
    TestDoc* document = ActiveDocument();
    document->text = "keep me";
    document->SetModifiedFlag();
    EXPECT_FALSE(document->DoSave(nullptr));  // no file dialog: as if cancelled
    EXPECT_TRUE(document->IsModified());
    manager->nextName = PathOf("chosen.note").c_str();
    EXPECT_TRUE(document->DoSave(nullptr));
    EXPECT_EQ(document->GetPathName(), manager->nextName);
}

// A save on a full disk or into a read-only folder fails, tells the operator
// which file and why, and leaves the saved file as it was, with nothing beside it.
TEST_F(DocumentTest, ASaveThatCannotBeWrittenSaysWhyAndKeepsThePreviousFile)
{
    // One way of making a save fail. make returns whether the condition could be set up, which is
    // asserted, so a round cannot go on with a disk that still accepts writes.
    struct Trouble {
        const char* why;
        bool (*make)(const marlevo::testfiles::CSmallDisk& disk);
    };
    const Trouble troubles[] = {
        {"the disk is full", [](const marlevo::testfiles::CSmallDisk& disk) {
             disk.Fill();
             return true;
         }},
        {"the folder is read-only", [](const marlevo::testfiles::CSmallDisk& disk) { return disk.MakeReadOnly(); }},
    };
    int round = 0;
    for (const Trouble& trouble : troubles) {
        SCOPED_TRACE(trouble.why);
        // A new small disk for each round, in its own folder (disk-1, disk-2), so the filled disk
        // of the first round does not affect the second.
        const marlevo::testfiles::CSmallDisk disk(PathOf(("disk-" + std::to_string(++round)).c_str()), 256 * 1024);
        // Where such a disk cannot be mounted the whole test is skipped, not just this round,
        // since GTEST_SKIP returns from the test.
        if (!disk.Mounted())
            GTEST_SKIP() << disk.WhyNot();
        app.OnFileNew();
        TestDoc* document = ActiveDocument();
        ASSERT_NE(document, nullptr);
        document->text = "the first version";
        const std::string path = disk.Folder() + "/kept.note";
        // The first save has to succeed while the disk still takes writes; its bytes are what the
        // failed save is compared with.
        ASSERT_TRUE(document->DoSave(path.c_str()));
        std::ifstream first(path, std::ios::binary);
        const std::string before((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(before.empty());
        ASSERT_TRUE(trouble.make(disk));
        // 100000 characters are far more than the first version but less than the disk's 262144
        // bytes, so it is the trouble and not the disk's size that stops the save.
        document->text = CString('x', 100000);
        document->SetModifiedFlag();
        // Cleared so that the count below covers only the failing save.
        app.prompts.clear();
        EXPECT_FALSE(document->DoSave(path.c_str())) << "failure reported as success";
        EXPECT_TRUE(document->IsModified());
        std::ifstream second(path, std::ios::binary);
        // Compares the raw bytes, so a file that was truncated or partly overwritten fails here.
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>()), before);
        ASSERT_EQ(app.prompts.size(), 1u);
        EXPECT_NE(app.prompts[0].find(path), std::string::npos) << app.prompts[0];
        std::error_code error;
        size_t files = 0;
        // Counts what is in the folder apart from "filler"; only kept.note should remain. With the
        // error code, a folder that cannot be opened gives a count of 0 and a failed check instead
        // of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(disk.Folder(), error))
            files += entry.path().filename() != "filler" ? 1 : 0;
        EXPECT_EQ(files, 1u) << "a partial file was left";
    }
}

// One answer to the save question and what should follow from it: whether the main frame goes, and
// whether the file exists afterwards.
struct SaveCase {
    const char* why;
    int answer;
    bool closes;
    bool saved;
};

// Deriving from DocumentTest gives each case its own application, manager and folder.
class SaveModifiedTest : public DocumentTest, public ::testing::WithParamInterface<SaveCase> {};

// Closes the main frame with a modified document that has never been saved. Yes therefore also
// needs a name, which comes from manager, while No and Cancel leave it unused.
TEST_P(SaveModifiedTest, ClosingAModifiedDocumentAsksAndFollowsTheAnswer)
{
    const SaveCase& c = GetParam();
    app.OnFileNew();
    TestDoc* document = ActiveDocument();
    document->text = "changed";
    document->SetModifiedFlag();
    const std::string path = PathOf("asked.note");
    // The file must not exist beforehand, because its existence at the end is what shows that a
    // save took place.
    std::remove(path.c_str());
    manager->nextName = path.c_str();
    app.answers = {c.answer};
    CWnd* frame = app.m_pMainWnd;
    // Sent, not posted, so the question has been answered and the frame closed or kept on return.
    // After that only app.m_pMainWnd is looked at, since frame may point to a destroyed window.
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(app.prompts.size(), 1u) << c.why;
    EXPECT_EQ(app.prompts[0], "Save changes to Notes?");
    EXPECT_EQ(app.m_pMainWnd == nullptr, c.closes) << c.why;
    EXPECT_EQ(std::ifstream(path).good(), c.saved) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveModifiedTest,
                         ::testing::Values(SaveCase{"cancel keeps the frame and the changes", IDCANCEL, false, false},
                                           SaveCase{"no closes without saving", IDNO, true, false},
                                           SaveCase{"yes saves, then closes", IDYES, true, true}));

struct BadFileCase {
    const char* why;
    const char* name;
    std::string contents;  // empty: the file does not exist
    const char* textAfter;  // the document's text after the failure
};

class BadFileTest : public DocumentTest, public ::testing::WithParamInterface<BadFileCase> {};

// Opens a bad file over a modified document. The open has to return null and name the file in the
// last message, while the frame and the document object stay; only the text left behind differs
// between the cases.
TEST_P(BadFileTest, AFileThatCannotBeReadIsReportedAndTheDocumentKeepsWhatItHad)
{
    const BadFileCase& c = GetParam();
    const std::string path = PathOf(c.name);
    std::remove(path.c_str());
    // For empty contents nothing is written, so the file removed above stays missing.
    if (!c.contents.empty())
        std::ofstream(path, std::ios::binary) << c.contents;
    app.OnFileNew();
    TestDoc* document = ActiveDocument();
    document->text = "unsaved work";
    document->SetModifiedFlag();
    app.answers = {IDNO};  // not saved before opening
    app.prompts.clear();
    EXPECT_EQ(app.OpenDocumentFile(path.c_str()), nullptr) << c.why;
    // Asserted, because back() on an empty list is undefined.
    ASSERT_FALSE(app.prompts.empty()) << c.why;
    EXPECT_NE(app.prompts.back().find(c.name), std::string::npos) << c.why << ": " << app.prompts.back();
    EXPECT_NE(app.m_pMainWnd, nullptr) << c.why;
    ASSERT_EQ(ActiveDocument(), document);
    EXPECT_EQ(document->text, c.textAfter) << c.why;
}

// The damaged contents are given with their length of 3, since a string built from the literal
// alone would end at its zero byte and have 2. The missing file keeps "unsaved work"; the damaged
// one leaves empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFileTest,
    ::testing::Values(BadFileCase{"a missing file leaves the document untouched", "missing.note", "", "unsaved work"},
                      BadFileCase{"a damaged file leaves a fresh document, not half of it", "short.note",
                                  std::string("\xff\x10\x00", 3), ""}));

TEST_F(DocumentTest, TheTemplateSplitsItsDocumentStrings)
{
    POSITION pos = app.GetFirstDocTemplatePosition();
    CDocTemplate* docTemplate = app.GetNextDocTemplate(pos);
    ASSERT_NE(docTemplate, nullptr);
    const struct {
        CDocTemplate::DocStringIndex index;
        const char* text;
    } rows[] = {{CDocTemplate::windowTitle, "Frame Title"}, {CDocTemplate::docName, "Notes"},
                {CDocTemplate::filterName, "Note Files (*.note)"}, {CDocTemplate::filterExt, ".note"},
                {CDocTemplate::regFileTypeName, "Note"}};
    for (const auto& row : rows) {
        CString text;
        EXPECT_TRUE(docTemplate->GetDocString(text, row.index));
        EXPECT_EQ(text, row.text);
    }
    // A kind without a document name gives new documents the library's own name.
    TestTemplate bare(IDR_BARE_FRAME);
    TestDoc document;
    // The document is a local variable, so it must not delete itself when it is closed.
    document.m_bAutoDelete = FALSE;
    bare.SetDefaultTitle(&document);
    EXPECT_EQ(document.GetTitle(), "Untitled");
    CDocument* match = nullptr;
    // The extension is compared without regard to case: .NOTE matches the template's .note. A
    // different extension is still accepted as an attempt, but a weaker one.
    EXPECT_EQ(docTemplate->MatchDocType("x.NOTE", match), CDocTemplate::yesAttemptNative);
    EXPECT_EQ(docTemplate->MatchDocType("x.txt", match), CDocTemplate::yesAttemptForeign);
}

TEST_F(DocumentTest, UpdateAllViewsSkipsTheSender)
{
    app.OnFileNew();
    TestDoc* document = ActiveDocument();
    POSITION pos = document->GetFirstViewPosition();
    auto* view = static_cast<TestView*>(document->GetNextView(pos));
    // Counts from here, because creating the view may already have updated it.
    const int before = view->updates;
    document->UpdateAllViews(nullptr);
    EXPECT_EQ(view->updates, before + 1);
    // The view passed as sender is left out, so its count stays where the previous call put it.
    document->UpdateAllViews(view);
    EXPECT_EQ(view->updates, before + 1);
}

// The list holds three names. After a, b and c it is c, b, a; adding a again moves it to the front
// instead of repeating it (a, c, b), and d then pushes b out, leaving d, a, c.
TEST_F(DocumentTest, TheRecentFileListKeepsNewestFirstInTheProfile)
{
    app.SetRegistryKey("Marlevo Tests");
    // Called after SetRegistryKey, so the list uses the profile under that key.
    app.LoadStdProfileSettings(3);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    for (const char* name : {"a.note", "b.note", "c.note", "a.note", "d.note"})
        app.AddToRecentFileList(name);
    CRecentFileList& list = *app.m_pRecentFileList;
    EXPECT_EQ(list[0], "d.note");
    EXPECT_EQ(list[1], "a.note");
    EXPECT_EQ(list[2], "c.note");
    // The profile counts from 1, so File1 is list[0]. The names are there without any separate
    // save by the test.
    EXPECT_EQ(app.GetProfileString("Recent File List", "File1"), "d.note");
    EXPECT_EQ(app.GetProfileString("Recent File List", "File3"), "c.note");
}

TEST_F(DocumentTest, TheShellCommandMakesANewDocumentOrOpensTheNamedFile)
{
    CCommandLineInfo info;
    // A fresh CCommandLineInfo stands for a new document, so nothing has to be set for the first
    // half.
    EXPECT_TRUE(app.ProcessShellCommand(info));
    ASSERT_NE(ActiveDocument(), nullptr);
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = PathOf("not-there.note").c_str();
    app.answers = {IDNO};
    // The file was never created, so the open fails and the failure is passed on to the caller.
    EXPECT_FALSE(app.ProcessShellCommand(info));
}

}  // namespace
