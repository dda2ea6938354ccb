// What pressing Open/Save does with the name typed, the selection and the
// flags: accept a path, navigate, filter, or say why not.
#include <gtest/gtest.h>

#include <cstring>

#include "FileDialogTestSupport.h"
#include "platform/testkit/MessageBoxAnswerer.h"

namespace filedlg_test {
namespace {

using marlevo::testkit::ScriptedMessageBoxAnswerer;
// Second half of a scripted step: the text expected in the message comes first, then the button
// that answers it. kYes and kNo answer the overwrite question, kOK dismisses a refusal.
constexpr MessageBoxAnswer kYes{IDYES, 0}, kNo{IDNO, 0}, kOK{IDOK, 0};

// One row of a table: what the user does, then what must come of it. Only the reason goes through
// the constructor; the rest is assigned by name, so a row shows just what differs from the
// defaults. A row that leaves accepted false expects the dialog to stay open.
struct Case {
    explicit Case(const char* reason) : why(reason) {}
    const char* why;
    BOOL open = TRUE;
    DWORD flags = 0;
    const char* defExt = nullptr;
    const char* filter = nullptr;
    std::string start = "";                // the folder shown, below the tree
    std::vector<std::string> selected;     // items selected before OK
    std::string typed = "";                // the name box's text
    // The messages expected, each with its answer. Run fails if one of them is left over, so a row
    // with an empty list expects none.
    std::vector<ScriptedMessageBoxAnswerer::Step> boxes;
    bool pick = false;
    DWORD maxFile = 0;    // a caller's buffer of this size (0: the dialog's own)
    DWORD maxTitle = 64;  // the caller's title buffer
    // what comes out
    bool accepted = false;
    std::string path = "";                 // lpstrFile, with "@" standing for the tree
    // When this is not empty, Run compares it and ignores path.
    std::vector<std::string> multi;        // lpstrFile's parts for a multi-selection
    // Empty means not checked, in an accepted row only; a refused row always requires the title
    // buffer to be untouched.
    std::string title = "";                // lpstrFileTitle
    std::string folderAfter = "";          // the folder shown when the dialog stayed, with "@"
    // An empty string is a real expectation here (the box was emptied), so "not checked" needs a
    // mark of its own.
    std::string boxAfter = "-";            // the name box when the dialog stayed ("-": not checked)
    std::vector<std::string> listedAfter;  // the folder view when the dialog stayed (empty: not checked)
};

class FilePaneChoiceTest : public FileDialogFixture {
protected:
    // Puts the tree's path in place of each "@". The search restarts at the front after every
    // replacement, so the tree's path itself must hold no "@" or the loop would not end.
    std::string At(const std::string& text) const
    {
        std::string out = text;
        for (size_t at = out.find('@'); at != std::string::npos; at = out.find('@')) out.replace(at, 1, m_tree);
        return out;
    }
    // Plays one row in a dialog of its own. The first step enters the input and presses OK. If the
    // dialog accepts, DoModal returns and the second step is not reached; if it stays open, the
    // second step notes its state and cancels. The result code therefore tells the two outcomes
    // apart.
    void Run(const Case& c)
    {
        SCOPED_TRACE(c.why);
        CKTFileDialogExParams params;
        params.m_bPickFolders = c.pick;
        ScriptedFileDialog dialog(c.open, c.defExt, nullptr, c.flags, c.filter, nullptr, 0, TRUE, &params);
        // A named string, because lpstrInitialDir holds only a pointer and the text must live
        // until DoModal returns.
        const std::string start = c.start.empty() ? m_tree : Tree(c.start);
        dialog.m_ofn.lpstrInitialDir = start.c_str();
        // At least one element, so file[0] exists even when the row brings no buffer. The filler
        // is not null, so the only terminator on entry is the one set below.
        std::vector<char> file(c.maxFile > 0 ? c.maxFile : 1, 'Z');
        std::vector<char> title(c.maxTitle, '\0');
        if (c.maxFile > 0) {
            // Empty on entry: no name is proposed, and a refused row can check that this first
            // character is still null.
            file[0] = '\0';
            dialog.m_ofn.lpstrFile = file.data();
            dialog.m_ofn.nMaxFile = c.maxFile;
        }
        dialog.m_ofn.lpstrFileTitle = title.data();
        dialog.m_ofn.nMaxFileTitle = DWORD(title.size());
        // Must exist before DoModal and outlive it, since the messages come up while the dialog
        // runs.
        ScriptedMessageBoxAnswerer answerer(c.boxes);
        std::string folderAfter, boxAfter;
        std::vector<std::string> listedAfter;
        dialog.steps.push_back([&](ScriptedFileDialog& d) {
            Pump();
            // Selecting comes before typing because a selection rewrites the name box; the other
            // way round the typed text would be lost.
            if (!c.selected.empty()) SelectNames(d.P(), c.selected);
            if (!c.typed.empty()) TypeName(d.P(), At(c.typed));
            // Every row presses OK with the focus in the same control, whatever the selection or
            // the typing left focused.
            d.P().NameBox().SetFocus();
            ClickOK(d);
        });
        // Reached only when OK did not close the dialog. The state is copied out here because the
        // windows are gone once DoModal returns.
        dialog.steps.push_back([&](ScriptedFileDialog& d) {
            Pump();
            folderAfter = static_cast<LPCSTR>(d.P().GetCurrentFolder());
            boxAfter = static_cast<LPCSTR>(d.P().GetNameBoxText());
            listedAfter = ListedNames(d.P());
            d.EndDialog(IDCANCEL);
        });
        const INT_PTR answer = dialog.DoModal();
        EXPECT_EQ(answer, c.accepted ? IDOK : IDCANCEL);
        // A message that never came leaves its step behind, which the result code alone would not
        // show.
        EXPECT_EQ(answerer.Remaining(), 0u) << "every expected message was shown";
        if (c.accepted) {
            // A multi-selection is a run of null-terminated parts, so reading lpstrFile as one
            // string would stop after the folder. The buffer size bounds the reading.
            if (!c.multi.empty()) {
                std::vector<std::string> expected;
                for (const std::string& part : c.multi) expected.push_back(At(part));
                EXPECT_EQ(MultiParts(dialog.m_ofn.lpstrFile, dialog.m_ofn.nMaxFile), expected);
            } else {
                EXPECT_EQ(std::string(dialog.m_ofn.lpstrFile), At(c.path));
                EXPECT_STREQ(dialog.GetSelectedPath(), At(c.path).c_str());
            }
            if (!c.title.empty()) EXPECT_EQ(std::string(title.data()), c.title);
            return;
        }
        if (c.maxFile > 0) EXPECT_EQ(file[0], '\0') << "the caller's buffer is left as it was";
        // Compares the whole buffer by length, not up to the first null, so a partly written title
        // is noticed wherever it lies.
        EXPECT_EQ(std::string(title.data(), title.size()), std::string(title.size(), '\0'))
            << "the caller's title buffer is left as it was";
        if (!c.folderAfter.empty()) EXPECT_EQ(folderAfter, At(c.folderAfter));
        if (c.boxAfter != "-") EXPECT_EQ(boxAfter, c.boxAfter);
        if (!c.listedAfter.empty()) EXPECT_EQ(listedAfter, c.listedAfter);
    }
};

// The typed-name cases run in five groups of every fifth case: each group
// opens its own dialogs on a tree of its own.
class FilePaneTypedNameTest : public FilePaneChoiceTest, public ::testing::WithParamInterface<int> {
protected:
    // The step between the rows of one group. The range at the instantiation below has to match:
    // with fewer groups there, some rows would never run.
    static constexpr int kGroups = 5;
    // Built anew by each group and not static, because some buffer sizes are worked out from the
    // length of that group's own tree path.
    std::vector<Case> Cases() const
    {
        // Pairs of a label and its patterns, parted by bars and closed by a double bar. The first
        // pair is the type in force when the dialog opens.
        const char* pages = "Pages|*.htm;*.html|All|*.*||";
        const char* all = "All files|*.*||";
        std::vector<Case> cases;
        auto add = [&](Case c) { cases.push_back(std::move(c)); };
        {
            Case c{"a name without extension gets the default one"};
            // The title is the name without folder and extension, so "notes" becomes notes.txt in
            // the path but stays "notes" in the title.
            c.open = FALSE, c.defExt = "txt", c.typed = "notes", c.accepted = true, c.path = "@/notes.txt", c.title = "notes";
            add(c);
        }
        {
            Case c{"a name with an extension keeps it"};
            c.open = FALSE, c.defExt = "txt", c.typed = "notes.md", c.accepted = true, c.path = "@/notes.md";
            add(c);
        }
        {
            Case c{"the type's first pattern gives the extension"};
            // The first of "*.htm;*.html" wins over defExt: "index" becomes index.htm, not
            // index.txt.
            c.open = FALSE, c.defExt = "txt", c.filter = pages, c.typed = "index", c.accepted = true, c.path = "@/index.htm";
            add(c);
        }
        {
            Case c{"all files gives the default extension"};
            // The pattern *.* names no extension, so defExt decides.
            c.open = FALSE, c.defExt = "txt", c.filter = all, c.typed = "fresh", c.accepted = true, c.path = "@/fresh.txt";
            add(c);
        }
        {
            Case c{"a relative name resolves against the folder shown"};
            // From dir, "../x" is @/dir/../x, and the path handed back has the ".." folded away:
            // @/x.
            c.start = "dir", c.typed = "../x", c.accepted = true, c.path = "@/x";
            add(c);
        }
        {
            Case c{"a name with a folder resolves against the folder shown, not the working directory"};
            c.open = FALSE, c.typed = "sub/new.txt", c.accepted = true, c.path = "@/sub/new.txt", c.title = "new";
            add(c);
        }
        {
            Case c{"a typed backslash separates as a slash does"};
            // OFN_FILEMUSTEXIST gives the row its force: were the backslash kept as part of the
            // name, no such file would be found.
            c.flags = OFN_FILEMUSTEXIST, c.typed = "dir\\report.txt", c.accepted = true, c.path = "@/dir/report.txt";
            add(c);
        }
        {
            Case c{"a name in a folder that does not exist is reported"};
            // The folder shown does not change and the typed text stays, so the user can correct
            // it. Folders read from the pane end in a slash, hence "@/".
            c.open = FALSE, c.typed = "nosuch/new.txt", c.boxes = {{"Path does not exist", kOK}}, c.folderAfter = "@/";
            c.boxAfter = "nosuch/new.txt";
            add(c);
        }
        {
            Case c{"a typed folder that does not exist is reported"};
            c.typed = "nosuch/", c.boxes = {{"Path does not exist", kOK}}, c.folderAfter = "@/", c.boxAfter = "nosuch/";
            add(c);
        }
        {
            Case c{"a name longer than the file system takes is refused, not cut"};
            // 300 characters against the 255 a single name may have on the usual Linux file
            // systems.
            c.open = FALSE, c.typed = std::string(300, 'n'), c.boxes = {{"name is too long", kOK}}, c.folderAfter = "@/";
            add(c);
        }
        {
            Case c{"a name of the longest length the file system takes is accepted"};
            // The title is as long as the name here, 255 characters and a null, so the default
            // buffer of 64 would make the row fail for another reason.
            c.open = FALSE, c.maxTitle = 300, c.typed = std::string(255, 'n'), c.accepted = true, c.path = "@/" + std::string(255, 'n');
            add(c);
        }
        {
            Case c{"a rooted name stands as typed"};
            // The dialog starts in dir, so a path wrongly joined to the folder shown would come
            // out below @/dir.
            c.start = "dir", c.typed = "@/a.txt", c.accepted = true, c.path = "@/a.txt";
            add(c);
        }
        {
            Case c{"a double-slash name stands as typed"};
            // The tree's path begins with a slash of its own: for a tree at /t the text is
            // "//t/b.txt", and both slashes must survive.
            c.typed = "/@/b.txt", c.accepted = true, c.path = "/@/b.txt";
            add(c);
        }
        {
            Case c{"a pattern filters the folder and stays in the box"};
            c.typed = "*.log", c.folderAfter = "@/", c.boxAfter = "*.log";
            // Folders stay listed whatever the pattern, so the user can still navigate; of the
            // files only b.log matches.
            c.listedAfter = {"dir", "linkdir", "sub", "b.log"};
            add(c);
        }
        {
            Case c{"a folder and a pattern show the folder filtered and empty the box"};
            // Unlike a bare pattern, this one empties the box, because the text also named a
            // folder that has now been entered.
            c.typed = "dir/*.log", c.folderAfter = "@/dir/", c.boxAfter = "", c.listedAfter = {"x.log", "y.log"};
            add(c);
        }
        {
            Case c{"a missing file that must exist is refused"};
            c.flags = OFN_FILEMUSTEXIST, c.typed = "nothere.txt", c.boxes = {{"File not found", kOK}};
            c.folderAfter = "@/";
            add(c);
        }
        {
            Case c{"a missing file may be named when it need not exist"};
            c.typed = "nothere.txt", c.accepted = true, c.path = "@/nothere.txt";
            add(c);
        }
        {
            Case c{"replacing a read-only file: first the question, then the refusal"};
            c.open = FALSE, c.flags = OFN_OVERWRITEPROMPT, c.typed = "ro.txt";
            // The order matters: the refusal comes only after Yes, and the dialog then stays open
            // although the user agreed to replace.
            c.boxes = {{"already exists", kYes}, {"read-only", kOK}};
            add(c);
        }
        {
            Case c{"no to the question keeps the dialog"};
            c.open = FALSE, c.flags = OFN_OVERWRITEPROMPT, c.typed = "a.txt", c.boxes = {{"already exists", kNo}};
            add(c);
        }
        {
            Case c{"yes to the question replaces"};
            c.open = FALSE, c.flags = OFN_OVERWRITEPROMPT, c.typed = "a.txt", c.boxes = {{"already exists", kYes}};
            c.accepted = true, c.path = "@/a.txt";
            add(c);
        }
        {
            Case c{"a link to a folder navigates"};
            // The links' target is recognised by its files: the list is that of dir.
            c.typed = "linkdir", c.boxAfter = "", c.listedAfter = {"report.txt", "x.log", "y.log"};
            add(c);
        }
        {
            Case c{"without dereferencing, the link itself is the choice"};
            c.flags = OFN_NODEREFERENCELINKS, c.typed = "linkdir", c.accepted = true, c.path = "@/linkdir";
            add(c);
        }
        {
            Case c{"a link to a file gives the file"};
            c.typed = "linkfile", c.accepted = true, c.path = "@/a.txt", c.title = "a";
            add(c);
        }
        {
            Case c{"a typed folder is entered"};
            c.typed = "dir", c.folderAfter = "@/dir/", c.boxAfter = "";
            add(c);
        }
        {
            Case c{"a multi-selection fills the folder and the names"};
            c.flags = OFN_ALLOWMULTISELECT, c.selected = {"a.txt", "b.txt"}, c.accepted = true;
            // The folder comes first with its slash, then the bare names.
            c.multi = {"@/", "a.txt", "b.txt"};
            add(c);
        }
        {
            Case c{"a path longer than the caller's buffer is refused whole"};
            c.typed = "a.txt", c.maxFile = 8, c.boxes = {{"too long", kOK}};
            add(c);
        }
        {
            Case c{"a multi-selection longer than the caller's buffer is refused whole"};
            c.flags = OFN_ALLOWMULTISELECT, c.selected = {"a.txt", "b.txt"}, c.boxes = {{"too long", kOK}};
            // Room for the folder and the first name exactly: the tree's length + 1 for the slash
            // + 1 null, then 6 for "a.txt" and its null. The full list needs 7 more, 6 for "b.txt"
            // and 1 for the closing null, so a list cut after one name would fit and must not be
            // handed out.
            c.maxFile = DWORD(m_tree.size() + 8);
            add(c);
        }
        {
            Case c{"a path just fitting the caller's buffer is taken"};
            // "/a.txt" is 6 characters and the null makes 7: the smallest buffer that holds the
            // path.
            c.typed = "a.txt", c.maxFile = DWORD(m_tree.size() + 7), c.accepted = true, c.path = "@/a.txt";
            add(c);
        }
        {
            Case c{"a title longer than the caller's title buffer is refused whole"};
            // "notes" needs 5 characters and a null, one more than the buffer has. The path would
            // fit, yet nothing is accepted.
            c.typed = "notes.txt", c.maxTitle = 5, c.boxes = {{"too long", kOK}}, c.folderAfter = "@/";
            c.boxAfter = "notes.txt";
            add(c);
        }
        {
            Case c{"a title just fitting the caller's title buffer is taken"};
            c.typed = "notes.txt", c.maxTitle = 6, c.accepted = true, c.path = "@/notes.txt", c.title = "notes";
            add(c);
        }
    return cases;
    }
};

TEST_P(FilePaneTypedNameTest, TypedNames)
{
    const std::vector<Case> cases = Cases();
    // Group 2, for example, runs the rows at 2, 7, 12 and so on. Together the groups cover each
    // row once, whatever the length of the table.
    for (size_t i = GetParam(); i < cases.size(); i += kGroups) Run(cases[i]);
}

// The upper end is left out, so the groups are 0 to 4. The 5 is written out because kGroups is
// protected and cannot be named here.
INSTANTIATE_TEST_SUITE_P(Groups, FilePaneTypedNameTest, ::testing::Range(0, 5));

// Names on this file system differ by case and keep their blanks: the name
// typed is the file chosen, whatever is selected, and only that file is
// asked about before it is replaced.
TEST_F(FilePaneChoiceTest, NamesKeepTheirCaseAndBlanks)
{
    MakeFolder(Tree("names"));
    for (const char* name : {"Readme.txt", "x.txt ", " lead.txt"}) MakeFile(Tree("names/") + name);
    std::vector<Case> cases;
    // Every row below starts in the folder made above, so their expected paths all begin with
    // "@/names/".
    auto add = [&](Case c) {
        c.start = "names";
        cases.push_back(std::move(c));
    };
    {
        Case c{"a name differing from the selected one in case is the name typed"};
        // The selection first puts Readme.txt in the box, then the typing replaces it. Matching
        // the two without regard to case would give back the wrong file.
        c.open = FALSE, c.selected = {"Readme.txt"}, c.typed = "README.txt", c.accepted = true;
        c.path = "@/names/README.txt", c.title = "README";
        add(c);
    }
    {
        // writing README.txt makes a file of its own beside Readme.txt: nothing is replaced, nothing asked
        Case c{"a name differing from a listed one only in case is a new file"};
        c.open = FALSE, c.flags = OFN_OVERWRITEPROMPT, c.typed = "README.txt", c.accepted = true;
        c.path = "@/names/README.txt";
        add(c);
    }
    {
        Case c{"opening a name differing from a listed one only in case finds no file"};
        // The line break after the name pins its end, so the message must show the name in full
        // and in the case typed.
        c.flags = OFN_FILEMUSTEXIST, c.typed = "README.txt", c.boxes = {{"names/README.txt\n", kOK}};
        add(c);
    }
    {
        Case c{"the selected name with its case is the selected file, asked about first"};
        c.open = FALSE, c.flags = OFN_OVERWRITEPROMPT, c.selected = {"Readme.txt"}, c.typed = "Readme.txt";
        c.boxes = {{"names/Readme.txt\n", kYes}}, c.accepted = true, c.path = "@/names/Readme.txt";
        add(c);
    }
    {
        Case c{"a selected name with a trailing blank keeps it"};
        // Nothing is typed, so the name comes from the selection alone. Only "x.txt " exists in
        // the folder; a trimmed name would be refused as missing.
        c.flags = OFN_FILEMUSTEXIST, c.selected = {"x.txt "}, c.accepted = true, c.path = "@/names/x.txt ";
        add(c);
    }
    {
        Case c{"a typed name without the blank is another file"};
        // With the overwrite flag on, the empty list of messages proves that "x.txt " was not
        // taken for the file to be replaced.
        c.open = FALSE, c.flags = OFN_OVERWRITEPROMPT, c.typed = "x.txt", c.accepted = true, c.path = "@/names/x.txt";
        add(c);
    }
    {
        Case c{"a leading blank is kept"};
        c.flags = OFN_FILEMUSTEXIST, c.typed = " lead.txt", c.accepted = true, c.path = "@/names/ lead.txt";
        add(c);
    }
    {
        Case c{"blanks alone name nothing"};
        // Neither accepted nor reported: OK does nothing, and the dialog stays in its folder
        // without a message.
        c.open = FALSE, c.typed = "   ", c.folderAfter = "@/names/";
        add(c);
    }
    for (const Case& c : cases) Run(c);
}

TEST_F(FilePaneChoiceTest, PickingAFolder)
{
    std::vector<Case> cases;
    {
        Case c{"the selected folder item with an empty box"};
        c.pick = true, c.selected = {"dir"}, c.accepted = true, c.path = "@/dir", c.title = "dir";
        cases.push_back(c);
    }
    {
        Case c{"nothing selected: the folder shown"};
        // The path handed back has no closing slash, though the pane reports its current folder
        // with one.
        c.pick = true, c.start = "sub", c.accepted = true, c.path = "@/sub";
        cases.push_back(c);
    }
    {
        Case c{"a folder name longer than the caller's title buffer is refused whole"};
        // "dir" and its null need 4 characters.
        c.pick = true, c.selected = {"dir"}, c.maxTitle = 3, c.boxes = {{"too long", kOK}}, c.folderAfter = "@/";
        cases.push_back(c);
    }
    {
        Case c{"a typed name that is not the selected item navigates"};
        // The typed name wins over the selection, but it is entered and not chosen: the dialog
        // stays open, now showing sub.
        c.pick = true, c.selected = {"dir"}, c.typed = "sub", c.folderAfter = "@/sub/";
        cases.push_back(c);
    }
    {
        Case c{"a typed name that is no folder is reported"};
        c.pick = true, c.typed = "nothere", c.boxes = {{"Path does not exist", kOK}}, c.folderAfter = "@/";
        cases.push_back(c);
    }
    for (const Case& c : cases) Run(c);
}

TEST_F(FilePaneChoiceTest, AFolderSelectedInOpenIsEntered)
{
    // The counterpart of picking folders: without m_bPickFolders the same selection is no result,
    // so OK navigates and the dialog stays open.
    Case c{"OK with a folder selected opens it"};
    c.selected = {"dir"}, c.folderAfter = "@/dir/";
    Run(c);
}

}  // namespace
}  // namespace filedlg_test
