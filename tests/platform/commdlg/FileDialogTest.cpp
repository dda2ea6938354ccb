// The file dialogs driven by messages and input: types and filters,
// choosing one or several files, folders opened by name, default
// extensions, the existence and overwrite questions, links, the current
// directory, short buffers, hooks with their notifications, bad records,
// the UTF-16 records and the class library's dialog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <commdlg.h>
#include <windows.h>

#include "platform/base/CodePage.h"
#include "platform/commdlg/CFileDialog.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/commdlg/FileNames.h"
#include "platform/controls/ButtonMessages.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ListBox.h"
#include "platform/dialog/TemplateWriter.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "tests/core/CurrentDirectoryKept.h"
#include "tests/core/TempFolder.h"
#include "tests/platform/commdlg/DialogScript.h"
#include "tests/platform/dialog/DialogFixture.h"

namespace {

namespace fs = std::filesystem;
using commdlgtest::Click;
using marlevo::testkit::PressKey;
using marlevo::testkit::ScriptedMessageBoxAnswerer;

// ---- the text handling ----

TEST(FileNames, FiltersAreReadInPairsUpToTheirEnd)
{
    // The filter text is full of NULs, so the cases below build their strings with an explicit
    // length; a plain literal conversion would stop at the first NUL. The first case counts 13 + 6
    // + 4 + 4 characters with their NULs, plus the closing one, which makes 28.
    struct FilterCase {
        std::string filter;  // as the caller's buffer holds it
        std::vector<std::string> expected;  // description, patterns, ...
    };
    const FilterCase cases[] = {
        {std::string("Text (*.txt)\0*.txt\0All\0*.*\0\0", 28), {"Text (*.txt)", "*.txt", "All", "*.*"}},
        {std::string("\0\0", 2), {}},
        {std::string("Logs\0*.log;*.LOG\0\0", 19), {"Logs", "*.log;*.LOG"}},
        {std::string("Odd\0\0", 5), {}},  // a description without patterns ends the list
    };
    for (const FilterCase& c : cases) {
        // A fresh vector for each case, so types read from an earlier filter can't leak into the
        // comparison.
        std::vector<marlevo::commdlg::FileType> types;
        ASSERT_TRUE(marlevo::commdlg::ParseFilter(c.filter.data(), types)) << c.filter;
        std::vector<std::string> flat;
        for (const auto& type : types) {
            flat.push_back(type.description);
            flat.push_back(type.patterns);
        }
        EXPECT_EQ(flat, c.expected);
    }
    // A null filter is valid and gives an empty list. It must not be confused with the failure
    // below, which returns false.
    std::vector<marlevo::commdlg::FileType> types;
    EXPECT_TRUE(marlevo::commdlg::ParseFilter(nullptr, types));
    EXPECT_TRUE(types.empty());
    const std::string endless(70000, 'x');  // one text longer than any filter, NUL only at its end
    EXPECT_FALSE(marlevo::commdlg::ParseFilter(endless.c_str(), types));
}

TEST(FileNames, TypedNamesSplitAndJoin)
{
    using marlevo::commdlg::JoinNames;
    using marlevo::commdlg::SplitNames;
    // Without quotes the whole text is one name, spaces included. Once quotes appear, the pieces
    // between them are the names.
    EXPECT_EQ(SplitNames("plain name.txt"), (std::vector<std::string>{"plain name.txt"}));
    EXPECT_EQ(SplitNames("\"a b.txt\" \"c.txt\""), (std::vector<std::string>{"a b.txt", "c.txt"}));
    // A quote left open runs to the end of the text instead of being an error.
    EXPECT_EQ(SplitNames("\"a.txt\" \"unended"), (std::vector<std::string>{"a.txt", "unended"}));
    // Quoted names that are empty or only blank are dropped, so the result can be an empty list.
    EXPECT_EQ(SplitNames("\"\" \" \""), std::vector<std::string>{});
    // A single name is joined without quotes and two or more are each quoted, which is the form
    // SplitNames takes back apart in the round trip below.
    EXPECT_EQ(JoinNames({"a.txt"}), "a.txt");
    EXPECT_EQ(JoinNames({"a.txt", "b c.txt"}), "\"a.txt\" \"b c.txt\"");
    EXPECT_EQ(SplitNames(JoinNames({"x y", "z"})), (std::vector<std::string>{"x y", "z"}));
    // The offset is that of the character after the last dot in the last path part. In "/d/a.txt"
    // the dot is at 4, so the answer is 5. The dot in "/d.x/name" belongs to the folder, so the
    // answer is the text's length, 9. A trailing dot also gives the length, and a leading dot
    // counts, as "/d/.bashrc" shows with 4.
    const struct {
        const char* path;
        size_t offset;
    } extensions[] = {{"/d/a.txt", 5}, {"/d.x/name", 9}, {"/d/name.", 8}, {"/d/.bashrc", 4}, {"a.b.c", 4}};
    for (const auto& e : extensions) EXPECT_EQ(marlevo::commdlg::ExtensionOffset(e.path), e.offset) << e.path;
}

// ---- the dialog ----

class FileDialogTest : public ::testing::Test {
protected:
    // Builds the folder that the expected lists in the tests are written against, then a minimal
    // open record on top of it. Adding, renaming or removing a file here shifts the row numbers
    // that tests pass to ClickItem and LB_SETSEL.
    void SetUp() override
    {
        // A folder of this process's own: another run of these tests at the same
        // time (another seed, another suite in this build) would remove and
        // refill a folder named after the test while this one browses it.
        m_folder = m_scratch.Path();
        fs::create_directories(m_folder / "Sub");
        // The names are chosen for the rules under test: an upper-case extension for matching
        // without case, a leading dot for hidden names, and a file in a subfolder for navigation.
        for (const char* name : {"a.txt", "b.txt", "c.log", "D.LOG", ".hidden.txt", "Sub/inner.txt"})
            std::ofstream(m_folder / name) << name;
        // The link's target lies in another folder, so an answer that follows the link differs in
        // its folder as well as in its name.
        fs::create_symlink(m_folder / "Sub/inner.txt", m_folder / "link.txt");
        m_script = std::make_unique<commdlgtest::DialogScript>();
        m_record = OPENFILENAMEA{};
        m_record.lStructSize = sizeof m_record;
        m_record.hwndOwner = m_script->Owner();
        m_record.lpstrFile = m_file;
        m_record.nMaxFile = sizeof m_file;
        m_record.lpstrInitialDir = Folder().c_str();
        // Tests add further flags with |=. A test that assigns Flags outright has to repeat
        // OFN_EXPLORER unless it wants the older hook behaviour.
        m_record.Flags = OFN_EXPLORER;
    }
    void TearDown() override
    {
        // Both counts are read before the script is destroyed. Together they prove that the dialog
        // waited as many times as the test planned: a wait too many shows up as unexpected, a wait
        // too few as a step left over.
        EXPECT_EQ(m_script->Unexpected(), 0) << "the dialog waited for more than the script gave";
        EXPECT_EQ(m_script->Left(), 0u) << "steps left over";
        m_script.reset();
    }
    // The text is kept in a member because the record stores a bare pointer to its characters; a
    // temporary string would be gone before the dialog reads it.
    const std::string& Folder()
    {
        m_folderText = m_folder.string();
        return m_folderText;
    }
    // Only joins the path and doesn't look at the disk, so it also serves for files that don't
    // exist.
    std::string In(const char* name) const { return (m_folder / name).string(); }

    // Reads a list box row by row in the order shown, so tests can check sorting as well as
    // content. A failed count is negative, which skips the loop and gives an empty list.
    static std::vector<std::string> Items(HWND dialog, int id)
    {
        HWND list = GetDlgItem(dialog, id);
        std::vector<std::string> items;
        const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[MAX_PATH] = {};
            SendMessageA(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            items.emplace_back(text);
        }
        return items;
    }
    // The buffer is far larger than MAX_PATH because one test shows a folder line of more than 400
    // characters, and GetDlgItemTextA cuts longer text to fit.
    static std::string Text(HWND dialog, int id)
    {
        char text[1024] = {};
        GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    // Types a name and presses OK, as the user would.
    static void Choose(HWND dialog, const char* name)
    {
        // The text is set by message and not by keys, so the name is in the field before OK is
        // clicked. Typed keys would reach the dialog only after the step ended.
        SetDlgItemTextA(dialog, edt1, name);
        Click(dialog, IDOK);
    }
    // Takes a row counted from 0, while nFilterIndex counts from 1: picking row 0 comes back as
    // index 1.
    static void PickType(HWND dialog, int type)
    {
        SendDlgItemMessageA(dialog, cmb1, CB_SETCURSEL, WPARAM(type), 0);
        // CB_SETCURSEL changes the selection without notifying the parent, so the notification
        // that a user's choice would cause is sent by hand. Without it the file list would keep
        // the old type.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, cmb1)));
    }
    // Clicks the middle of a row with mouse input instead of messages. The tests make this the
    // last act of a step and look at its effect in the next one, since input is handled after the
    // step returns.
    static void ClickItem(HWND dialog, int id, int index, int clicks = 1)
    {
        HWND list = GetDlgItem(dialog, id);
        RECT item{};
        SendMessageA(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
        POINT point{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        // LB_GETITEMRECT answers in the list's client coordinates, while the click needs a point
        // on the screen.
        ClientToScreen(list, &point);
        marlevo::testkit::ClickAt(point, clicks);
    }

    TempFolder m_scratch;
    // Declared after the folder, so gone first: the dialogs may move the current
    // directory into the folder, and it is back before the folder goes.
    CurrentDirectoryKept m_startDirectory;
    fs::path m_folder;
    std::string m_folderText;
    // Held by pointer so that SetUp can create it after the folder is filled and TearDown can
    // destroy it while the rest of the fixture is still there.
    std::unique_ptr<commdlgtest::DialogScript> m_script;
    // Carries the starting name in and the answer out. A test that runs the dialog twice and wants
    // no starting name the second time clears the first character, or the previous answer would be
    // taken as the start.
    char m_file[MAX_PATH] = {};
    OPENFILENAMEA m_record{};
};

TEST_F(FileDialogTest, TheTypeFiltersTheFilesAndAClickedFileIsTheAnswer)
{
    // The text ends with one written NUL, and the literal's own terminator supplies the second one
    // that closes the list.
    const char filter[] = "Text (*.txt)\0*.txt\0Logs\0*.log\0All files\0*.*\0";
    m_record.lpstrFilter = filter;
    // Counted from 1, so the dialog opens on "Logs" and not on the first type.
    m_record.nFilterIndex = 2;
    char title[64] = {};
    m_record.lpstrFileTitle = title;
    m_record.nMaxFileTitle = sizeof title;
    std::vector<std::string> logs, texts, all, folders;
    std::string shown, named;
    m_script->Then([&](HWND dialog) {
        logs = Items(dialog, lst1);
        folders = Items(dialog, lst2);
        shown = Text(dialog, stc1);
        PickType(dialog, 2);
        all = Items(dialog, lst1);
        PickType(dialog, 0);
        texts = Items(dialog, lst1);
        // Row 1 of the text files is b.txt, after a.txt. The click arrives once this step is over,
        // so the name field is read in the next step.
        ClickItem(dialog, lst1, 1);
    });
    m_script->Then([&](HWND dialog) {
        named = Text(dialog, edt1);
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(logs, (std::vector<std::string>{"c.log", "D.LOG"})) << "patterns match without case";
    EXPECT_EQ(all, (std::vector<std::string>{"a.txt", "b.txt", "c.log", "D.LOG", "link.txt"})) << "hidden names stay out";
    EXPECT_EQ(texts, (std::vector<std::string>{"a.txt", "b.txt", "link.txt"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"..", "Sub"}));
    EXPECT_EQ(shown, Folder());
    EXPECT_EQ(named, "b.txt");
    EXPECT_EQ(std::string(m_file), In("b.txt"));
    // Offsets count from the start of the path. One past the folder's length skips the separator
    // and lands on "b"; two further, past "b" and the dot, is the "t" of the extension.
    EXPECT_EQ(m_record.nFileOffset, Folder().size() + 1);
    EXPECT_EQ(m_record.nFileExtension, Folder().size() + 3);
    EXPECT_EQ(std::string(title), "b.txt");
    // The dialog writes back the type last picked, which was row 0, over the 2 it was given.
    EXPECT_EQ(m_record.nFilterIndex, 1u);
}

TEST_F(FileDialogTest, SeveralSelectedFilesComeBackAsTheFolderAndTheirNames)
{
    // No filter is set, so the list holds a.txt, b.txt, c.log, D.LOG and link.txt; rows 0 and 3
    // below are therefore a.txt and D.LOG.
    m_record.Flags |= OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    std::string named;
    m_script->Then([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, lst1);
        SendMessageA(list, LB_SETSEL, TRUE, 0);
        SendMessageA(list, LB_SETSEL, TRUE, 3);
        // LB_SETSEL sends no notification either. The dialog fills the name field from the
        // selection when it gets this message.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), LPARAM(list));
        named = Text(dialog, edt1);
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(named, "\"a.txt\" \"D.LOG\"");
    // The folder comes first, each part ends with a NUL, and an empty part closes the list. The
    // comparison below gives an explicit length, because reading the buffer as a C string would
    // stop after the folder.
    const std::string expected = Folder() + '\0' + "a.txt" + '\0' + "D.LOG" + '\0' + '\0';
    EXPECT_EQ(std::string(m_file, expected.size()), expected);
    EXPECT_EQ(m_record.nFileOffset, Folder().size() + 1);
    // With several names there is no single extension to point at, so the field is 0.
    EXPECT_EQ(m_record.nFileExtension, 0);
}

TEST_F(FileDialogTest, SeveralNamesFromTwoFoldersAreRefused)
{
    m_record.Flags |= OFN_ALLOWMULTISELECT;
    ScriptedMessageBoxAnswerer answerer;
    answerer.Expect("in one folder", MessageBoxAnswer{IDOK, 0});
    m_script->Then([](HWND dialog) { Choose(dialog, "\"a.txt\" \"Sub/inner.txt\""); });
    // Both names lie in one folder, since "sub" is matched to Sub without case. x.txt doesn't
    // exist, which is accepted because OFN_FILEMUSTEXIST isn't set.
    m_script->Then([](HWND dialog) { Choose(dialog, "\"Sub/inner.txt\" \"sub/x.txt\""); });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    const std::string expected = In("Sub") + '\0' + "inner.txt" + '\0' + "x.txt" + '\0' + '\0';
    EXPECT_EQ(std::string(m_file, expected.size()), expected) << "names in one other folder answer that folder";
    EXPECT_EQ(answerer.Remaining(), 0u);
}

TEST_F(FileDialogTest, OneFileOfAMultipleChoiceEndsWithTwoNuls)
{
    m_record.Flags |= OFN_ALLOWMULTISELECT;
    // Fills the buffer with non-zero bytes so that the second NUL checked below must have been
    // written by the dialog. The first byte is then cleared so the filler isn't read as a starting
    // name.
    std::memset(m_file, 'x', sizeof m_file);
    m_file[0] = '\0';
    m_script->Then([](HWND dialog) { Choose(dialog, "\"c.log\""); });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    const std::string path = In("c.log");
    EXPECT_EQ(std::string(m_file), path);
    // The path's own terminator is at path.size(), so this is the extra NUL that closes the list
    // of one.
    EXPECT_EQ(m_file[path.size() + 1], '\0');
}

TEST_F(FileDialogTest, AMissingFileIsRefusedUntilAnExistingOneIsNamed)
{
    m_record.Flags |= OFN_FILEMUSTEXIST;
    m_record.lpstrDefExt = "txt";
    ScriptedMessageBoxAnswerer answerer;
    // The messages are queued in the order the steps cause them. Each refusal leaves the dialog
    // open, and its next wait runs the next step.
    answerer.Expect("File not found", MessageBoxAnswer{IDOK, 0});
    answerer.Expect("Path does not exist", MessageBoxAnswer{IDOK, 0});
    m_script->Then([](HWND dialog) { Choose(dialog, "missing.txt"); });
    m_script->Then([](HWND dialog) { Choose(dialog, "Nowhere/a.txt"); });
    m_script->Then([](HWND dialog) { Choose(dialog, "b"); });  // the default extension finds b.txt
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(std::string(m_file), In("b.txt"));
    EXPECT_EQ(answerer.Remaining(), 0u);
    // The chosen file has the default extension, so the flag that reports a different one stays
    // clear.
    EXPECT_EQ(m_record.Flags & OFN_EXTENSIONDIFFERENT, 0u);
}

TEST_F(FileDialogTest, WithoutTheFlagAMissingFileIsAnAnswer)
{
    m_script->Then([](HWND dialog) { Choose(dialog, "new.dat"); });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(std::string(m_file), In("new.dat"));
}

TEST_F(FileDialogTest, SavingOverAFileAsksAndOnlyYesReplaces)
{
    m_record.Flags |= OFN_OVERWRITEPROMPT;
    m_record.lpstrDefExt = "txt";
    ScriptedMessageBoxAnswerer answerer;
    // The first step types "a" and the question already names a.txt, so the default extension is
    // added before the dialog looks for an existing file. No returns to the dialog, and Yes
    // accepts the same file.
    answerer.Expect("a.txt already exists", MessageBoxAnswer{IDNO, 0});
    answerer.Expect("a.txt already exists", MessageBoxAnswer{IDYES, 0});
    std::string caption;
    m_script->Then([&](HWND dialog) {
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        Choose(dialog, "a");
    });
    m_script->Then([](HWND dialog) { Choose(dialog, "a.txt"); });
    ASSERT_TRUE(GetSaveFileNameA(&m_record)) << CommDlgExtendedError();
    // The record gives no title, so this is the save dialog's own default.
    EXPECT_EQ(caption, "Save As");
    EXPECT_EQ(std::string(m_file), In("a.txt"));
    EXPECT_EQ(answerer.Remaining(), 0u);
    EXPECT_EQ(answerer.Presented().size(), 2u);
}

TEST_F(FileDialogTest, ANameDifferingFromAListedFileOnlyInCaseIsAnotherFile)
{
    m_record.Flags |= OFN_OVERWRITEPROMPT;
    // Nothing is queued on purpose: the test wants no question at all, and Presented() would show
    // one if it came.
    ScriptedMessageBoxAnswerer answerer;
    m_script->Then([](HWND dialog) { Choose(dialog, "A.TXT"); });
    ASSERT_TRUE(GetSaveFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(std::string(m_file), In("A.TXT"));
    EXPECT_TRUE(answerer.Presented().empty()) << "nothing to replace: a.txt is not the file named";
}

TEST_F(FileDialogTest, AMissingFileIsTakenOnlyWhenTheUserAgreesToCreateIt)
{
    m_record.Flags |= OFN_CREATEPROMPT;
    ScriptedMessageBoxAnswerer answerer;
    answerer.Expect("new.txt\nThis file does not exist", MessageBoxAnswer{IDNO, 0});
    answerer.Expect("new.txt\nThis file does not exist", MessageBoxAnswer{IDYES, 0});
    // The same name is given twice, because answering No leaves the dialog open and Yes is what
    // turns the missing file into an answer.
    m_script->Then([](HWND dialog) { Choose(dialog, "new.txt"); });
    m_script->Then([](HWND dialog) { Choose(dialog, "new.txt"); });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(std::string(m_file), In("new.txt"));
    EXPECT_EQ(answerer.Remaining(), 0u);
}

TEST_F(FileDialogTest, AReadOnlyFileIsRefusedWhenAWritableOneIsWanted)
{
    fs::permissions(m_folder / "a.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    m_record.Flags |= OFN_NOREADONLYRETURN | OFN_OVERWRITEPROMPT;
    ScriptedMessageBoxAnswerer answerer;
    // The order of the queue matters: the overwrite question comes before the read-only refusal,
    // so a user who said Yes is still turned back to the dialog.
    answerer.Expect("a.txt already exists", MessageBoxAnswer{IDYES, 0});
    answerer.Expect("This file is read-only", MessageBoxAnswer{IDOK, 0});
    m_script->Then([](HWND dialog) { Choose(dialog, "a.txt"); });
    m_script->Then([](HWND dialog) { Choose(dialog, "b.txt"); });
    answerer.Expect("b.txt already exists", MessageBoxAnswer{IDYES, 0});
    ASSERT_TRUE(GetSaveFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(std::string(m_file), In("b.txt"));
    EXPECT_EQ(answerer.Remaining(), 0u);
}

TEST_F(FileDialogTest, SavingANewNameAsksNothingAndTakesTheDefaultExtension)
{
    m_record.Flags |= OFN_OVERWRITEPROMPT;
    m_record.lpstrDefExt = "txt";
    m_script->Then([](HWND dialog) { Choose(dialog, "fresh"); });
    ASSERT_TRUE(GetSaveFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(std::string(m_file), In("fresh.txt"));
    // nFileExtension is an offset into the returned buffer, so it must also count the extension
    // that the dialog itself added.
    EXPECT_EQ(std::string(m_file + m_record.nFileExtension), "txt");
}

TEST_F(FileDialogTest, AFolderNameOpensTheFolderAndTheCurrentDirectoryFollowsUnlessTold)
{
    struct DirectoryCase {
        DWORD flags;
        bool follows;
    };
    for (const DirectoryCase c : {DirectoryCase{0, true}, DirectoryCase{OFN_NOCHANGEDIR, false}}) {
        // The first case leaves the current directory inside Sub. Without going back, the second
        // case would find it there even though OFN_NOCHANGEDIR worked.
        fs::current_path(m_startDirectory.Path());
        // The first case's answer is still in the buffer and would make the second run start in
        // Sub, where the typed "sub" names nothing.
        m_file[0] = '\0';
        m_record.Flags = OFN_EXPLORER | c.flags;
        std::string shown;
        std::vector<std::string> files;
        m_script->Then([](HWND dialog) { Choose(dialog, "sub"); });  // found without case
        m_script->Then([&](HWND dialog) {
            shown = Text(dialog, stc1);
            files = Items(dialog, lst1);
            Choose(dialog, "inner.txt");
        });
        ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
        EXPECT_EQ(shown, In("Sub"));
        EXPECT_EQ(files, std::vector<std::string>{"inner.txt"});
        EXPECT_EQ(std::string(m_file), In("Sub/inner.txt"));
        // Both runs end in the same folder with the same file, so the flag alone decides whether
        // the process's current directory has moved.
        EXPECT_EQ(fs::current_path() == m_folder / "Sub", c.follows) << c.flags;
    }
}

TEST_F(FileDialogTest, ADoubleClickedFolderOpensAndDotDotGoesBack)
{
    std::vector<std::string> inside, back;
    // Row 0 of the folder list is "..", so row 1 is Sub. Two clicks make the double click that
    // opens it.
    m_script->Then([](HWND dialog) { ClickItem(dialog, lst2, 1, 2); });
    m_script->Then([&](HWND dialog) {
        inside = Items(dialog, lst1);
        HWND list = GetDlgItem(dialog, lst2);
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        // Sent as a message this time, so the dialog has already gone back and refilled its lists
        // when the next line reads them.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst2, LBN_DBLCLK), LPARAM(list));
        back = Items(dialog, lst2);
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(GetOpenFileNameA(&m_record));
    // Cancelling and failing both return FALSE. A zero code here is what tells a caller that the
    // user cancelled.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(inside, std::vector<std::string>{"inner.txt"});
    EXPECT_EQ(back, (std::vector<std::string>{"..", "Sub"}));
}

TEST_F(FileDialogTest, ALinkAnswersItsTargetUnlessLinksAreKept)
{
    m_script->Then([](HWND dialog) { Choose(dialog, "link.txt"); });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    // The expected path is made canonical because the scratch folder's own path may contain links,
    // which resolving the target would remove too.
    EXPECT_EQ(std::string(m_file), fs::canonical(m_folder / "Sub/inner.txt").string());
    m_record.Flags |= OFN_NODEREFERENCELINKS;
    // Clears the first answer, which would otherwise start the second run in Sub, where there is
    // no link.txt.
    m_file[0] = '\0';
    m_script->Then([](HWND dialog) { Choose(dialog, "link.txt"); });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(std::string(m_file), In("link.txt"));
}

TEST_F(FileDialogTest, TheStartingFileNamesTheFolderAndTheName)
{
    std::strcpy(m_file, In("Sub/inner.txt").c_str());
    // With no initial folder given, Sub can come only from the path in the file buffer, which the
    // dialog splits into its folder line and its name field.
    m_record.lpstrInitialDir = nullptr;
    std::string shown, named;
    m_script->Then([&](HWND dialog) {
        shown = Text(dialog, stc1);
        named = Text(dialog, edt1);
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(shown, In("Sub"));
    EXPECT_EQ(named, "inner.txt");
}

TEST_F(FileDialogTest, HiddenNamesAreListedWhenForced)
{
    m_record.Flags |= OFN_FORCESHOWHIDDEN;
    std::vector<std::string> files;
    m_script->Then([&](HWND dialog) {
        files = Items(dialog, lst1);
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(GetOpenFileNameA(&m_record));
    // front() on an empty vector is undefined, so the test stops here if no files were listed.
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.front(), ".hidden.txt");
}

TEST_F(FileDialogTest, TheReadOnlyChoiceComesBackUnlessHidden)
{
    // Starts as true so that the check for a hidden box passes only if the step really ran and saw
    // it hidden.
    bool shown = true;
    m_record.Flags |= OFN_HIDEREADONLY;
    m_script->Then([&](HWND dialog) {
        shown = IsWindowVisible(GetDlgItem(dialog, chx1)) != FALSE;
        Choose(dialog, "a.txt");
    });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_FALSE(shown);
    EXPECT_EQ(m_record.Flags & OFN_READONLY, 0u);
    // Assigned and not combined, which drops OFN_HIDEREADONLY along with whatever bits the first
    // run wrote back.
    m_record.Flags = OFN_EXPLORER;
    m_script->Then([&](HWND dialog) {
        shown = IsWindowVisible(GetDlgItem(dialog, chx1)) != FALSE;
        Click(dialog, chx1);
        Choose(dialog, "a.txt");
    });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_TRUE(shown);
    EXPECT_NE(m_record.Flags & OFN_READONLY, 0u);
}

TEST_F(FileDialogTest, AShortBufferFailsWithTheSizeItNeeds)
{
    // Room for 11 characters and a NUL. The test relies on the scratch folder's path making the
    // full name longer than that.
    char small[12] = {};
    m_record.lpstrFile = small;
    m_record.nMaxFile = sizeof small;
    m_script->Then([](HWND dialog) { Choose(dialog, "a.txt"); });
    EXPECT_FALSE(GetOpenFileNameA(&m_record));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    WORD needed = 0;
    // On this error the first two bytes of the caller's buffer hold the size needed, counting the
    // NUL, and not text. They are copied out because a char array needn't be aligned for a WORD.
    std::memcpy(&needed, small, sizeof needed);
    EXPECT_EQ(needed, In("a.txt").size() + 1);
}

TEST_F(FileDialogTest, BadRecordsFailWithTheirCodesAndShowNothing)
{
    // Four characters and no NUL within the stated size, so a reader that trusted the terminator
    // would run past the buffer.
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    // Declared outside the cases because the record only points at its characters, which have to
    // outlive both calls below.
    const std::string endless(70000, 'x');
    struct BadCase {
        std::function<void(OPENFILENAMEA&)> spoil;
        DWORD code;
    };
    const BadCase cases[] = {
        {[](OPENFILENAMEA& r) { r.lStructSize = 12; }, CDERR_STRUCTSIZE},
        {[](OPENFILENAMEA& r) { r.lpstrFile = nullptr; }, CDERR_INITIALIZATION},
        {[](OPENFILENAMEA& r) { r.nMaxFile = 0; }, CDERR_INITIALIZATION},
        {[&](OPENFILENAMEA& r) {
             r.lpstrFile = unterminated;
             r.nMaxFile = sizeof unterminated;
         },
         FNERR_INVALIDFILENAME},
        {[&](OPENFILENAMEA& r) { r.lpstrFilter = endless.c_str(); }, CDERR_INITIALIZATION},
        {[](OPENFILENAMEA& r) { r.Flags |= OFN_ENABLEHOOK; }, CDERR_NOHOOK},
        {[](OPENFILENAMEA& r) { r.Flags |= OFN_ENABLETEMPLATE; }, CDERR_NOTEMPLATE},
    };
    for (const BadCase& c : cases) {
        // Each case spoils its own copy, so exactly one thing is wrong at a time and the expected
        // code can't come from an earlier case. No steps are scripted: a dialog that did open
        // would be counted as unexpected in TearDown.
        OPENFILENAMEA record = m_record;
        c.spoil(record);
        EXPECT_FALSE(GetOpenFileNameA(&record));
        EXPECT_EQ(CommDlgExtendedError(), c.code);
        EXPECT_FALSE(GetSaveFileNameA(&record));
        EXPECT_EQ(CommDlgExtendedError(), c.code);
    }
    EXPECT_FALSE(GetOpenFileNameA(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
}

TEST_F(FileDialogTest, TheDialogAsDrawn)
{
    const char filter[] = "Text (*.txt)\0*.txt\0All files\0*.*\0";
    m_record.lpstrFilter = filter;
    std::unique_ptr<marlevo::testkit::PixelCanvas> image;
    RECT folderLine{};
    // The click gets a step to itself so that the row is drawn selected and the name filled in
    // before the picture is taken.
    m_script->Then([&](HWND dialog) { ClickItem(dialog, lst1, 1); });
    m_script->Then([&](HWND dialog) {
        image = dialogtest::ScreenImageOf(dialog);
        // The folder line names the test's own folder, which differs from one build to another.
        RECT frame{};
        GetWindowRect(dialog, &frame);
        GetWindowRect(GetDlgItem(dialog, stc1), &folderLine);
        // Both rectangles are in screen coordinates; taking away the dialog's corner turns the
        // folder line's into coordinates of the picture. With the dialog at 100 and the line at
        // 110, it starts at 10.
        OffsetRect(&folderLine, -frame.left, -frame.top);
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(GetOpenFileNameA(&m_record));
    ASSERT_TRUE(image);
    const auto surface = marlevo::gdi::BitmapSurface(image->bitmap());
    ASSERT_NE(surface, nullptr);
    const marlevo::gdi::Region ignore(folderLine);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *surface, std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/commdlg/golden/file_open.png", 8, "file_open",
        &ignore));
}

// ---- hooks ----

struct HookLog {
    // Collects what RecordingHook sees during one run, so the test can check the order of
    // notifications and the answers to queries after the dialog has closed.
    LPARAM initParam = 0;
    std::vector<UINT> notices;
    std::vector<std::string> folders;  // CDM_GETFOLDERPATH at each FILEOK
    std::vector<std::string> specs;    // CDM_GETSPEC at each FILEOK
    int refusals = 1;                  // FILEOKs to refuse
};
// The hook is a plain function with no room for captured state, so it finds its log here. It uses
// the pointer unchecked: set it before the run, and clear it afterwards because it points at a
// local of the test.
HookLog* g_hookLog = nullptr;

// Asks twice: the first call, with no buffer, returns the length including the NUL, and the second
// fills a string of that size. For "inner.txt" the length is 10 and the last resize drops the NUL
// to leave 9. A length of zero or less becomes a visible marker in the comparison.
std::string Query(HWND dialog, UINT message)
{
    const LRESULT length = SendMessageA(dialog, message, 0, 0);
    if (length <= 0) return "(failed)";
    std::string text(size_t(length), '\0');
    SendMessageA(dialog, message, WPARAM(length), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length) - 1);
    return text;
}

UINT_PTR CALLBACK RecordingHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        g_hookLog->initParam = lParam;
        return TRUE;
    }
    if (message != WM_NOTIFY) return 0;
    const auto* notice = reinterpret_cast<const OFNOTIFYA*>(lParam);
    g_hookLog->notices.push_back(notice->hdr.code);
    if (notice->hdr.code == CDN_FILEOK) {
        // With OFN_EXPLORER the hook belongs to a child window, while the CDM_ messages are
        // answered by the file dialog above it.
        HWND dialog = GetParent(child);
        g_hookLog->folders.push_back(Query(dialog, CDM_GETFOLDERPATH));
        g_hookLog->specs.push_back(Query(dialog, CDM_GETSPEC));
        // The count is tested before it drops. Starting at 1, the first FILEOK is refused and the
        // second, which finds 0, is let through.
        const bool refuse = g_hookLog->refusals-- > 0;
        // A dialog procedure passes a message's result through DWLP_MSGRESULT, and its non-zero
        // return says that this result counts. Both are needed for the refusal to reach the
        // dialog.
        SetWindowLongPtrA(child, DWLP_MSGRESULT, refuse ? 1 : 0);
        return refuse ? 1 : 0;
    }
    return 0;
}

TEST_F(FileDialogTest, TheHookIsToldWhatHappensAndMayRefuseTheChoice)
{
    HookLog log;
    g_hookLog = &log;
    const char filter[] = "Text\0*.txt\0All\0*.*\0";
    m_record.lpstrFilter = filter;
    m_record.Flags |= OFN_ENABLEHOOK;
    m_record.lpfnHook = RecordingHook;
    m_record.lCustData = 77;
    HWND child = nullptr;
    m_script->Then([&](HWND dialog) {
        // The hook's child has no control identifier of its own, so it is found as the first child
        // whose identifier is 0. It exists even though this record brings no template.
        for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr && child == nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
            if (GetDlgCtrlID(c) == 0) child = c;
        }
        Choose(dialog, "Sub");
    });
    m_script->Then([](HWND dialog) { PickType(dialog, 1); });
    m_script->Then([](HWND dialog) {
        HWND list = GetDlgItem(dialog, lst1);
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), LPARAM(list));
        // The hook refuses this OK, so the dialog stays open with the same selection and the next
        // step simply presses OK again.
        Click(dialog, IDOK);
    });
    m_script->Then([](HWND dialog) { Click(dialog, IDOK); });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    g_hookLog = nullptr;
    EXPECT_NE(child, nullptr) << "the hook's child dialog";
    // The hook receives the caller's own record and not a copy, which is how it can reach fields
    // such as lCustData.
    EXPECT_EQ(log.initParam, reinterpret_cast<LPARAM>(&m_record));
    // In order: the start-up notice and the starting folder, then Sub opened by name, the type
    // picked, the file selected, and the two OKs. The first folder change comes without any user
    // action.
    const std::vector<UINT> expected = {CDN_INITDONE,  CDN_FOLDERCHANGE, CDN_FOLDERCHANGE, CDN_TYPECHANGE,
                                        CDN_SELCHANGE, CDN_FILEOK,       CDN_FILEOK};
    EXPECT_EQ(log.notices, expected);
    EXPECT_EQ(log.folders, (std::vector<std::string>{In("Sub"), In("Sub")}));
    EXPECT_EQ(log.specs, (std::vector<std::string>{"inner.txt", "inner.txt"}));
    EXPECT_EQ(std::string(m_file), In("Sub/inner.txt"));
}

UINT_PTR CALLBACK CustomisingHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    // lParam is a notification header only for WM_NOTIFY, so the message has to be tested before
    // the pointer is read. The changes wait for CDN_INITDONE, when the dialog's controls are set
    // up.
    if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != CDN_INITDONE) return 0;
    HWND dialog = GetParent(child);
    SendMessageA(dialog, CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>("&Import"));
    SendMessageA(dialog, CDM_HIDECONTROL, stc2, 0);
    SendMessageA(dialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>("log"));
    return 0;
}

TEST_F(FileDialogTest, TheCallersTemplateSitsBelowTheControlsAndItsHookCustomisesTheDialog)
{
    constexpr int kOption = 2001;
    marlevo::dialog::TemplateWriter writer(DS_CONTROL | WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 200, 20}, "", 8,
                                           "MS Shell Dlg");
    writer.AddItem("Button", "Include &subfolders", kOption, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE,
                   RECT{7, 4, 120, 16});
    // With OFN_ENABLETEMPLATEHANDLE, hInstance carries the address of a template in memory and not
    // a module. These bytes must therefore stay alive and unmoved until the dialog has closed.
    std::vector<BYTE> bytes = writer.Bytes();
    m_record.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE;
    m_record.hInstance = reinterpret_cast<HINSTANCE>(bytes.data());
    m_record.lpfnHook = CustomisingHook;
    std::string okText;
    // Both flags start with the opposite of the expected value, so a step that didn't run can't
    // pass the checks.
    bool optionShown = false;
    bool typeLabelShown = true;
    LONG optionTop = 0;
    LONG nameBottom = 0;
    m_script->Then([&](HWND dialog) {
        okText = Text(dialog, IDOK);
        typeLabelShown = IsWindowVisible(GetDlgItem(dialog, stc2)) != FALSE;
        HWND option = nullptr;
        // GetDlgItem looks only at direct children. The option is inside the template's child
        // window, so each child of the dialog is searched in turn.
        for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr && option == nullptr; c = GetWindow(c, GW_HWNDNEXT))
            option = GetDlgItem(c, kOption);
        optionShown = option != nullptr && IsWindowVisible(option);
        RECT rect{};
        if (option != nullptr) GetWindowRect(option, &rect);
        optionTop = rect.top;
        // The Cancel button's lower edge stands for the bottom of the dialog's own controls. Both
        // edges are in screen coordinates, so they compare directly; a missing option leaves
        // optionTop at 0 and fails the check.
        GetWindowRect(GetDlgItem(dialog, IDCANCEL), &rect);
        nameBottom = rect.bottom;
        // The record has no default extension, so finding c.log from "c" proves that the one set
        // by the hook took effect.
        Choose(dialog, "c");
    });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    EXPECT_EQ(okText, "&Import");
    EXPECT_FALSE(typeLabelShown);
    EXPECT_TRUE(optionShown);
    EXPECT_GT(optionTop, nameBottom) << "the template's controls sit below the dialog's own";
    EXPECT_EQ(std::string(m_file), In("c.log")) << "the hook's default extension";
}

struct OldHookLog {
    bool initOnDialog = false;  // WM_INITDIALOG reached the dialog itself, with the record
    LPARAM initParam = 0;
    int okSwallowed = 0;
    int notices = 0;
};
// Serves OldStyleHook as g_hookLog serves the other hook, with the same rule: set before the run
// and cleared after it.
OldHookLog* g_oldHookLog = nullptr;

UINT_PTR CALLBACK OldStyleHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // The file list is a direct child of the dialog itself, so finding it shows that the hook
        // was given that window and not a child of its own.
        g_oldHookLog->initOnDialog = GetDlgItem(dialog, lst1) != nullptr;
        g_oldHookLog->initParam = lParam;
    }
    if (message == WM_NOTIFY) ++g_oldHookLog->notices;
    // Swallows just the first OK. The name typed in that step stays in the field, so the second
    // step only has to press OK again.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && g_oldHookLog->okSwallowed == 0) {
        ++g_oldHookLog->okSwallowed;
        return TRUE;  // the dialog never sees this one
    }
    return FALSE;
}

TEST_F(FileDialogTest, AHookWithoutTheExplorerFlagSeesTheDialogsOwnMessagesFirst)
{
    OldHookLog log;
    g_oldHookLog = &log;
    // Assigned and not combined, because the missing OFN_EXPLORER is what selects this style of
    // hook.
    m_record.Flags = OFN_ENABLEHOOK;
    m_record.lpfnHook = OldStyleHook;
    m_script->Then([](HWND dialog) { Choose(dialog, "a.txt"); });
    m_script->Then([](HWND dialog) { Click(dialog, IDOK); });
    ASSERT_TRUE(GetOpenFileNameA(&m_record)) << CommDlgExtendedError();
    g_oldHookLog = nullptr;
    EXPECT_TRUE(log.initOnDialog);
    EXPECT_EQ(log.initParam, reinterpret_cast<LPARAM>(&m_record));
    EXPECT_EQ(log.okSwallowed, 1);
    EXPECT_EQ(log.notices, 0) << "no explorer notifications";
    EXPECT_EQ(std::string(m_file), In("a.txt"));
}

// ---- UTF-16 records ----

TEST_F(FileDialogTest, AWideRecordAnswersInItsOwnUnits)
{
    // The name is written in UTF-8, where each accented letter takes two bytes but only one UTF-16
    // unit. Offsets counted in bytes would therefore differ from the ones expected below.
    std::ofstream(m_folder / "\xC3\xA9t\xC3\xA9.txt") << "summer";
    const std::u16string folder = Utf8ToUtf16(Folder());
    char16_t file[MAX_PATH] = {};
    // Exactly enough in UTF-16: seven units for the name and one for the NUL. The same name takes
    // nine bytes in UTF-8 before its NUL, so measuring in bytes would wrongly find it too long.
    char16_t title[8] = {};
    const char16_t filter[] = u"Text\0*.txt\0\0";
    OPENFILENAMEW record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = m_script->Owner();
    record.lpstrFile = file;
    // Counted in UTF-16 units, so sizeof, which gives bytes, would claim twice the room there is.
    record.nMaxFile = MAX_PATH;
    record.lpstrFileTitle = title;
    record.nMaxFileTitle = 8;
    record.lpstrInitialDir = folder.c_str();
    record.lpstrFilter = filter;
    record.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
    m_script->Then([](HWND dialog) { Choose(dialog, "\xC3\xA9t\xC3\xA9.txt"); });
    ASSERT_TRUE(GetOpenFileNameW(&record)) << CommDlgExtendedError();
    const std::u16string expected = folder + u"/\u00E9t\u00E9.txt";
    EXPECT_EQ(std::u16string(file), expected);
    EXPECT_EQ(record.nFileOffset, folder.size() + 1);
    // The separator is at the folder's length, the three letters follow at +1 to +3 and the dot at
    // +4, so the extension starts at +5. Counted in bytes, it would start at +7.
    EXPECT_EQ(record.nFileExtension, folder.size() + 5);
    EXPECT_EQ(std::u16string(title), u"\u00E9t\u00E9.txt");
    EXPECT_EQ(record.nFilterIndex, 1u);
    record.lStructSize = 1;
    EXPECT_FALSE(GetSaveFileNameW(&record));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
}

// ---- the class library's dialog ----

class NamedOnlyDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    // Counts each time the dialog asks, not just the refusals: the first call sees 0 and refuses,
    // the second sees 1 and accepts, which leaves 2.
    int refused = 0;
    int folderChanges = 0;

protected:
    BOOL OnFileNameOK() override
    {
        // Refuses the first choice once.
        return refused++ == 0;
    }
    void OnFolderChange() override { ++folderChanges; }
};

TEST_F(FileDialogTest, TheClassLibrarysDialogWalksSeveralNamesAndHearsItsHandlers)
{
    // Neither a file name nor an initial folder is given to this dialog, so it starts in the
    // current directory.
    fs::current_path(m_folder);
    char buffer[1024] = {};
    NamedOnlyDialog dialog(TRUE, "txt", nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                           "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", CWnd::FromHandle(m_script->Owner()));
    // The caller's buffer replaces the dialog's own to make room for several names. It must
    // outlive the calls that walk the answer, as well as DoModal itself.
    dialog.m_ofn.lpstrFile = buffer;
    dialog.m_ofn.nMaxFile = sizeof buffer;
    m_script->Then([](HWND dialog) { Choose(dialog, "\"a.txt\" \"b.txt\""); });
    // The first choice was refused by OnFileNameOK and its names are still in the field, so OK
    // alone offers them again.
    m_script->Then([](HWND dialog) { Click(dialog, IDOK); });
    ASSERT_EQ(dialog.DoModal(), IDOK) << CommDlgExtendedError();
    EXPECT_EQ(dialog.refused, 2);
    EXPECT_EQ(dialog.folderChanges, 1) << "the starting folder";
    std::vector<std::string> paths;
    // GetNextPathName moves the position on and sets it to null after the last name, so the loop
    // has no step of its own.
    for (POSITION position = dialog.GetStartPosition(); position != nullptr;)
        paths.emplace_back(dialog.GetNextPathName(position).GetString());
    EXPECT_EQ(paths, (std::vector<std::string>{In("a.txt"), In("b.txt")}));
    EXPECT_EQ(std::string(dialog.GetPathName()), In("a.txt"));
    EXPECT_EQ(std::string(dialog.GetFolderPath()), Folder());
    EXPECT_EQ(dialog.m_ofn.lpfnHook, nullptr) << "the class's own hook is gone after the run";
}

TEST_F(FileDialogTest, TheClassLibrarysGettersSplitTheChosenPath)
{
    CFileDialog dialog(FALSE, "log", In("report").c_str(), OFN_OVERWRITEPROMPT, nullptr,
                       CWnd::FromHandle(m_script->Owner()));
    // The starting name has no extension, so OK on its own shows that "log" is added. No
    // report.log exists, so OFN_OVERWRITEPROMPT asks nothing.
    m_script->Then([](HWND dialog) { Click(dialog, IDOK); });
    ASSERT_EQ(dialog.DoModal(), IDOK) << CommDlgExtendedError();
    EXPECT_EQ(std::string(dialog.GetPathName()), In("report.log"));
    EXPECT_EQ(std::string(dialog.GetFileName()), "report.log");
    EXPECT_EQ(std::string(dialog.GetFileExt()), "log");
    EXPECT_EQ(std::string(dialog.GetFileTitle()), "report");
    EXPECT_EQ(std::string(dialog.GetFolderPath()), Folder());
    // Runs the same object again to show that it can be reused after a successful run and reports
    // a cancel as IDCANCEL.
    m_script->Then([](HWND dialog) { Click(dialog, IDCANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(FileDialogTest, TheClassLibrarysDialogTakesAPathLongerThanTheOldLimitWhole)
{
    // Two folder names of 200 characters, each within the usual limit of 255 for one name, give
    // 401 with the separator. That is already past MAX_PATH before the scratch folder is added.
    const std::string deep = std::string(200, 'd') + "/" + std::string(200, 'e');
    fs::create_directories(m_folder / deep);
    const std::string start = In((deep + "/report").c_str());
    // Guards the test's own premise: a shorter path would pass without trying the long case.
    ASSERT_GT(start.size(), 400u);
    CFileDialog dialog(FALSE, "log", start.c_str(), OFN_OVERWRITEPROMPT, nullptr, CWnd::FromHandle(m_script->Owner()));
    std::string shown;
    m_script->Then([&](HWND dialog) {
        shown = Text(dialog, stc1);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK) << CommDlgExtendedError();
    // The folder line must show the whole path, so a cut made on the way in is noticed separately
    // from one made in the answer.
    EXPECT_EQ(shown, In(deep.c_str()));
    EXPECT_EQ(std::string(dialog.GetPathName()), start + ".log");
    EXPECT_EQ(std::string(dialog.GetFileTitle()), "report");
}

}  // namespace
