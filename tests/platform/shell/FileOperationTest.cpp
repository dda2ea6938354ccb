/*
 * Checks SHFileOperationA on real files: deleting to the trash, deleting for good, copying, moving
 * and renaming. Each test builds the double-NUL path lists the call expects, runs it, and compares
 * both the returned code and what is left on disk. Deletes that need consent are answered by a
 * scripted message box, or meet nobody at all. Throughout, a refused or failed operation must
 * leave its source in place.
 */
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <windows.h>

#include "platform/dialog/MessageBoxPresentation.h"
#include "platform/shell/FileOperation.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "tests/platform/shell/ShellTree.h"

namespace marlevo::test {
namespace file_operation_test {
namespace {

using marlevo::shell::TrashFolder;
using marlevo::testkit::ScriptedMessageBoxAnswerer;

// Looks at the entry itself with lstat and does not follow links.
bool Exists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// A file that cannot be opened reads as empty text, so a missing info file shows up as a failed
// comparison.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class FileOperations : public ShellTree {
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        // Puts the trash at its default place under the test's home, whatever the environment
        // says.
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        // One test takes write permission from this folder. It has to come back before the tree is
        // removed, or the entries inside could not be deleted. Where the folder does not exist,
        // the call just fails.
        chmod((TrashFolder() + "/files").c_str(), 0755);
        ShellTree::TearDown();
    }
    // The double-NUL list of the paths.
    static std::string List(std::initializer_list<std::string> paths)
    {
        std::string list;
        // Every path ends in its own NUL and the list in one more: "a" and "b" become a, NUL, b,
        // NUL, NUL. No paths at all would leave a single NUL.
        for (const std::string& path : paths) list += path + '\0';
        return list + '\0';
    }
    // Returns the operation's own code, 0 for success. The aborted flag is copied out only when
    // the caller asks for it.
    static int Delete(const std::string& list, FILEOP_FLAGS flags, BOOL* aborted = nullptr)
    {
        // Zeroed, so there is no owner window or target, and the aborted flag starts as FALSE.
        SHFILEOPSTRUCTA operation{};
        operation.wFunc = FO_DELETE;
        operation.pFrom = list.c_str();
        operation.fFlags = flags;
        const int result = SHFileOperationA(&operation);
        if (aborted != nullptr) *aborted = operation.fAnyOperationsAborted;
        return result;
    }
};

TEST_F(FileOperations, UndoableDeleteMovesItemsToTheTrashWithInfoFiles)
{
    ASSERT_EQ(Delete(List({Home("docs/A.txt"), Home("docs/c")}), FOF_ALLOWUNDO | FOF_NOCONFIRMATION), 0);
    EXPECT_FALSE(Exists(Home("docs/A.txt")));
    EXPECT_FALSE(Exists(Home("docs/c")));
    EXPECT_EQ(TrashFolder(), Home(".local/share/Trash"));
    EXPECT_TRUE(Exists(TrashFolder() + "/files/A.txt"));
    // The folder moves with its contents.
    EXPECT_TRUE(Exists(TrashFolder() + "/files/c/sub"));
    const std::string info = ReadAll(TrashFolder() + "/info/A.txt.trashinfo");
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // date after it changes with every run.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + Home("docs/A.txt") + "\nDeletionDate=", 0), 0u) << info;

    // A second item of the same name gets a name of its own; odd characters are escaped.
    MakeFile(Home("docs/A.txt"));
    MakeFile(Home("docs/a b%.txt"));
    ASSERT_EQ(Delete(List({Home("docs/A.txt"), Home("docs/a b%.txt")}), FOF_ALLOWUNDO | FOF_NOCONFIRMATION), 0);
    // The number goes after the whole name, extension included, and the info file takes the same
    // new name so that the two still pair up.
    EXPECT_TRUE(Exists(TrashFolder() + "/files/A.txt.2"));
    EXPECT_NE(ReadAll(TrashFolder() + "/info/A.txt.2.trashinfo").find("Path=" + Home("docs/A.txt")), std::string::npos);
    // Only the recorded path is escaped, not the file names: the space becomes %20 and the percent
    // sign %25.
    EXPECT_NE(ReadAll(TrashFolder() + "/info/a b%.txt.trashinfo").find("/docs/a%20b%25.txt"), std::string::npos);
}

TEST_F(FileOperations, AnItemThatCannotBeTrashedStaysAndTheOperationFails)
{
    // This first delete creates the trash folders, so there is something to write-protect next.
    ASSERT_EQ(Delete(List({Home("docs/b.txt")}), FOF_ALLOWUNDO | FOF_NOCONFIRMATION), 0);
    ASSERT_EQ(chmod((TrashFolder() + "/files").c_str(), 0555), 0);
    EXPECT_EQ(Delete(List({Home("docs/A.txt")}), FOF_ALLOWUNDO | FOF_NOCONFIRMATION), int(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(Exists(Home("docs/A.txt"))) << "never deleted for good instead";
    // A failed move must leave no info file behind, since it would describe an item the trash does
    // not hold.
    EXPECT_FALSE(Exists(TrashFolder() + "/info/A.txt.trashinfo"));

    // A trash that cannot even be made: its place is taken by a file.
    setenv("XDG_DATA_HOME", Home("data").c_str(), 1);
    MakeFolder(Home("data"));
    MakeFile(Home("data/Trash"));
    EXPECT_NE(Delete(List({Home("docs/A.txt")}), FOF_ALLOWUNDO | FOF_NOCONFIRMATION), 0);
    EXPECT_TRUE(Exists(Home("docs/A.txt")));
    EXPECT_NE(Delete(List({Home("docs/missing")}), FOF_ALLOWUNDO | FOF_NOCONFIRMATION), 0);
}

TEST_F(FileOperations, PermanentDeleteAsksAndOnlyYesDeletes)
{
    struct AnswerCase {
        // Used up in order, one for each time an answer is wanted. An answer names either a button
        // or a key, with 0 for the other.
        std::vector<MessageBoxAnswer> answers;
        bool deleted;
        const char* why;
    };
    const AnswerCase cases[] = {
        {{MessageBoxAnswer{IDNO, 0}}, false, "No"},
        {{MessageBoxAnswer{0, VK_ESCAPE}, MessageBoxAnswer{0, VK_RETURN}}, false, "Esc does not end it; Enter is No"},
        {{MessageBoxAnswer{IDYES, 0}}, true, "Yes"},
    };
    // All cases share one A.txt, so the case that really deletes it has to come last.
    for (const AnswerCase& test : cases) {
        ScriptedMessageBoxAnswerer answerer;
        for (const MessageBoxAnswer& answer : test.answers) answerer.Expect("permanently delete \"A.txt\"", answer);
        BOOL aborted = FALSE;
        // No flags: the delete is permanent and must ask.
        const int result = Delete(List({Home("docs/A.txt")}), 0, &aborted);
        EXPECT_EQ(Exists(Home("docs/A.txt")), !test.deleted) << test.why;
        EXPECT_EQ(result, test.deleted ? 0 : int(ERROR_CANCELLED)) << test.why;
        EXPECT_EQ(aborted, test.deleted ? FALSE : TRUE) << test.why;
        // Leftover answers would mean that the box closed earlier than the case expects, for
        // instance on Esc.
        EXPECT_EQ(answerer.Remaining(), 0u) << test.why;
    }
    EXPECT_FALSE(Exists(TrashFolder() + "/files/A.txt")) << "a permanent delete skips the trash";
}

TEST_F(FileOperations, NobodyToAskMeansNothingIsDeleted)
{
    // The precondition of this test: with an answerer installed, the deletes below would get a
    // reply.
    ASSERT_FALSE(CanPresentMessageBox());
    EXPECT_EQ(Delete(List({Home("docs/A.txt")}), 0), int(ERROR_CANCELLED));
    // Moving to the trash needs consent as well, not only deleting for good.
    EXPECT_EQ(Delete(List({Home("docs/b.txt")}), FOF_ALLOWUNDO), int(ERROR_CANCELLED));
    EXPECT_TRUE(Exists(Home("docs/A.txt")));
    EXPECT_TRUE(Exists(Home("docs/b.txt")));
    // Told not to ask, the caller has decided.
    EXPECT_EQ(Delete(List({Home("docs/A.txt")}), FOF_NOCONFIRMATION), 0);
    EXPECT_FALSE(Exists(Home("docs/A.txt")));
}

TEST_F(FileOperations, CopyMoveAndRenameWithTheirFailures)
{
    // One record serves all the steps, so a field not set again keeps its last value. The lists
    // are named variables because the record only points into them.
    SHFILEOPSTRUCTA operation{};
    const std::string from = List({Home("docs/A.txt"), Home("docs/c")});
    // docs/D is an existing folder, so the copies land inside it under their own names.
    const std::string to = List({Home("docs/D")});
    operation.wFunc = FO_COPY;
    operation.pFrom = from.c_str();
    operation.pTo = to.c_str();
    ASSERT_EQ(SHFileOperationA(&operation), 0);
    EXPECT_TRUE(Exists(Home("docs/D/A.txt")));
    EXPECT_TRUE(Exists(Home("docs/D/c/sub")));
    EXPECT_TRUE(Exists(Home("docs/A.txt")));

    const std::string one = List({Home("docs/b.txt")});
    const std::string renamed = List({Home("docs/e.txt")});
    operation.wFunc = FO_RENAME;
    operation.pFrom = one.c_str();
    operation.pTo = renamed.c_str();
    ASSERT_EQ(SHFileOperationA(&operation), 0);
    EXPECT_TRUE(Exists(Home("docs/e.txt")));
    // Repeating the same rename fails because its source has already moved away.
    EXPECT_EQ(SHFileOperationA(&operation), int(ERROR_FILE_NOT_FOUND));

    const std::string moving = List({Home("docs/e.txt")});
    const std::string clash = List({Home("docs/A.txt")});
    operation.wFunc = FO_MOVE;
    operation.pFrom = moving.c_str();
    operation.pTo = clash.c_str();
    // The target is an existing file; the move is refused, not allowed to overwrite it.
    EXPECT_EQ(SHFileOperationA(&operation), int(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(Exists(Home("docs/e.txt")));

    // Two NULs form a list without any path, which is rejected just like a null list or a null
    // record.
    const std::string empty(2, '\0');
    operation.pFrom = empty.c_str();
    EXPECT_EQ(SHFileOperationA(&operation), int(ERROR_INVALID_PARAMETER));
    operation.pFrom = nullptr;
    EXPECT_EQ(SHFileOperationA(&operation), int(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SHFileOperationA(nullptr), int(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace file_operation_test
}  // namespace marlevo::test
