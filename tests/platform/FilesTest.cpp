/*
 * Checks the Win32 file functions, and the path mapping under them, against a real folder on the
 * host. The fixture creates that folder for each test and names paths in it in two ways: with
 * backslashes for the Win32 calls, and in the host's form for looking at the disk directly. Tests
 * act through the first and often confirm through the second. Many also check the last error,
 * which has to be read before another call can change it. The subjects run from name lookup and
 * opening to moving, searching and temporary files.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <afx.h>

#include "platform/base/Path.h"

namespace {

// A fresh host folder per test, removed afterwards.
class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array.
        char pattern[] = "/tmp/marlevo-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    // The error_code overload keeps a failed removal from throwing out of the clean-up.
    void TearDown() override { { std::error_code removeError; std::filesystem::remove_all(m_root, removeError); } }

    // The Win32-style name of a path below the test folder.
    std::string Win(const std::string& relative) const { return WindowsPath(m_root) + "\\" + relative; }
    // The same path in the host's spelling, for expected values and for reaching the disk without
    // the Win32 layer's case matching.
    std::string Host(const std::string& relative) const { return m_root + "/" + relative; }

    // Creates the file or empties an existing one, and writes the text without a terminator. A
    // failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    void WriteText(const std::string& relative, const std::string& text)
    {
        HANDLE file = CreateFileA(Win(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << relative;
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr));
        CloseHandle(file);
    }

    // Takes a host path, whose case must match exactly. A file that cannot be opened reads as an
    // empty string.
    static std::string ReadText(const std::string& hostPath)
    {
        std::ifstream file(hostPath);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::string m_root;
};

TEST_F(Files, HostPathMapsSeparatorsAndResolvesCaseOfMissingComponents)
{
    ASSERT_TRUE(CreateDirectoryA(Win("Config").c_str(), nullptr));
    WriteText("Config\\Inputs.xml", "x");
    struct Case {
        std::string win;
        std::string host;
        const char* why;
    } cases[] = {
        {Win("Config\\Inputs.xml"), Host("Config/Inputs.xml"), "exact name, backslashes"},
        {Win("CONFIG\\inputs.XML"), Host("Config/Inputs.xml"), "every component in another case"},
        {Win("config/New.xml"), Host("Config/New.xml"), "file about to be created in a folder of another case"},
        {Win("Missing\\Deeper\\f.txt"), Host("Missing/Deeper/f.txt"), "missing folders kept as written"},
        {"C:" + Win("config\\inputs.xml"), Host("Config/Inputs.xml"), "drive letter dropped"},
    };
    // Components that exist take their spelling from the disk, and the rest stay as written: in
    // config/New.xml the folder becomes Config while New.xml is kept.
    for (const auto& c : cases)
        EXPECT_EQ(HostPath(c.win.c_str()), c.host) << c.why;
    EXPECT_EQ(HostPath(nullptr), "");
    EXPECT_EQ(HostPath("relative\\name.txt"), "relative/name.txt");
    EXPECT_EQ(WindowsPath("/a/b"), "\\a\\b");
}

TEST_F(Files, CreateDispositionsReportAsWin32Does)
{
    WriteText("existing.txt", "hello");
    struct Case {
        std::string name;
        DWORD disposition;
        bool opens;
        DWORD error;
        const char* why;
    } cases[] = {
        {"existing.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "create-new refuses an existing file"},
        {"fresh.txt", CREATE_NEW, true, ERROR_SUCCESS, "create-new makes a new file"},
        {"existing.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "open-always reports an existing file"},
        {"other.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, "open-always creates"},
        {"absent.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, "open-existing needs the file"},
        {"nofolder\\a.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, "a missing folder is a path error"},
        {"absent.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, "truncate needs the file"},
    };
    // The rows share one folder and run in order. fresh.txt and other.txt must not exist before
    // their rows, and absent.txt stays absent because neither disposition used on it creates a
    // file.
    for (const auto& c : cases) {
        HANDLE file = CreateFileA(Win(c.name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  c.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.why;
        // Checked after successful opens too. The first row leaves ERROR_FILE_EXISTS behind, so
        // the second passes only if a success resets the value.
        EXPECT_EQ(GetLastError(), c.error) << c.why;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    // A folder opened as if it were a file is refused for access, not reported as missing.
    HANDLE folder = CreateFileA(WindowsPath(m_root).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(folder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(Files, ReadWriteSeekSizeAndTruncate)
{
    HANDLE file = CreateFileA(Win("data.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &count, nullptr));
    EXPECT_EQ(count, 10u);
    // Four back from the end of ten bytes is position 6, so the read below asks for 16 bytes and
    // gets the last four.
    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(std::string(buffer, count), "6789");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(count, 0u) << "end of file reads nothing and succeeds";
    // The reads left the position at 10, so moving back 20 would land before the start of the
    // file.
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);

    LARGE_INTEGER far;
    // The low 32 bits of this offset are 0 and the high part is 5, which is how SetFilePointer
    // splits it below.
    far.QuadPart = 5LL << 32;  // sparse, beyond 4 GiB
    LARGE_INTEGER position;
    ASSERT_TRUE(SetFilePointerEx(file, far, &position, FILE_BEGIN));
    EXPECT_EQ(position.QuadPart, far.QuadPart);
    LONG high = 0;
    // Moving by 0 from the current position only asks where it is. The low half is returned and
    // the high half goes through the pointer.
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_CURRENT), 0u);
    EXPECT_EQ(high, 5);
    // SetEndOfFile cuts at the current position, so the pointer is first brought back to 3.
    ASSERT_TRUE(SetFilePointer(file, 3, nullptr, FILE_BEGIN) == 3u);
    ASSERT_TRUE(SetEndOfFile(file));
    // Starts at 7 so that the 0 expected below must have been written by the call.
    DWORD sizeHigh = 7;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 3u);
    EXPECT_EQ(sizeHigh, 0u);
    EXPECT_TRUE(FlushFileBuffers(file));
    CloseHandle(file);
    // The variable still holds the old handle value, which must be recognised as closed.
    EXPECT_FALSE(ReadFile(file, buffer, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Files, MoveDeleteAndFolders)
{
    WriteText("a.txt", "a");
    WriteText("b.txt", "b");
    // Without the replace flag an existing target refuses the move and both files stay, so the
    // same move can be repeated with the flag.
    EXPECT_FALSE(MoveFileExA(Win("a.txt").c_str(), Win("b.txt").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileExA(Win("a.txt").c_str(), Win("b.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetFileAttributesA(Win("a.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    // TRUE means fail if the target exists: the first copy creates c.txt and the second is
    // refused.
    EXPECT_TRUE(CopyFileA(Win("b.txt").c_str(), Win("c.txt").c_str(), TRUE));
    EXPECT_FALSE(CopyFileA(Win("b.txt").c_str(), Win("c.txt").c_str(), TRUE));
    EXPECT_TRUE(DeleteFileA(Win("B.TXT").c_str())) << "names resolve ignoring case";
    // B.TXT above already removed this file, so nothing is left to find.
    EXPECT_FALSE(DeleteFileA(Win("b.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_TRUE(CreateDirectoryA(Win("Sub").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(Win("Sub").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // A missing parent is a path error, distinct from the name itself being taken.
    EXPECT_FALSE(CreateDirectoryA(Win("No\\Parent").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    WriteText("Sub\\inside.txt", "i");
    EXPECT_TRUE(GetFileAttributesA(Win("sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // A folder must be empty to be removed, so the file inside is deleted before the second
    // attempt.
    EXPECT_FALSE(RemoveDirectoryA(Win("Sub").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(DeleteFileA(Win("Sub\\inside.txt").c_str()));
    EXPECT_TRUE(RemoveDirectoryA(Win("Sub").c_str()));
}

TEST_F(Files, ANameToCreateNeverReplacesOneDifferingOnlyInCase)
{
    struct Case {
        const char* why;
        std::function<bool(const std::string&)> write;  // writes "new" under the given name
    } cases[] = {
        {"created always", [](const std::string& name) {
             HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
             DWORD written = 0;
             const bool ok = file != INVALID_HANDLE_VALUE && WriteFile(file, "new", 3, &written, nullptr);
             CloseHandle(file);
             return ok;
         }},
        {"copied to", [this](const std::string& name) {
             // With TRUE the copy fails on an existing target, so success shows that README.txt
             // was not taken for Readme.txt.
             return CopyFileA(Win("source.txt").c_str(), name.c_str(), TRUE) != FALSE;
         }},
        {"moved to", [this](const std::string& name) {
             // Replacing is allowed here, so a target matched without regard to case would
             // overwrite Readme.txt.
             return MoveFileExA(Win("source.txt").c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
         }},
        {"opened by the class library for writing", [](const std::string& name) {
             // The file object closes when the function returns, before the test reads the text
             // back.
             CFile file;
             if (!file.Open(name.c_str(), CFile::modeCreate | CFile::modeWrite))
                 return false;
             file.Write("new", 3);
             return true;
         }},
    };
    // Each way of writing must leave two files whose names differ only in case, so the host file
    // system has to tell case apart.
    for (const Case& c : cases) {
        // Both files are written anew each round, since the move takes source.txt away.
        WriteText("Readme.txt", "old");
        WriteText("source.txt", "new");
        EXPECT_TRUE(c.write(Win("README.txt"))) << c.why;
        EXPECT_EQ(ReadText(Host("Readme.txt")), "old") << c.why;
        EXPECT_EQ(ReadText(Host("README.txt")), "new") << c.why;
        // With Readme.txt and README.txt both present, a third spelling still comes back as given.
        EXPECT_EQ(HostPathToCreate(Win("readme.TXT").c_str()), Host("readme.TXT"));
        EXPECT_EQ(HostPathToCreate(Win("Readme.txt").c_str()), Host("Readme.txt"));
        // Removed so that the next round starts with Readme.txt alone, and so that the case-blind
        // lookup after the loop has one match.
        std::filesystem::remove(Host("README.txt"));
    }
    ASSERT_TRUE(CreateDirectoryA(Win("Folder").c_str(), nullptr));
    EXPECT_EQ(HostPathToCreate(Win("FOLDER\\Readme.txt").c_str()), Host("Folder/Readme.txt"))
        << "folders are still found whatever their case";
    EXPECT_EQ(HostPathToCreate(nullptr), "");
    EXPECT_EQ(HostPath(Win("README.TXT").c_str()), Host("Readme.txt")) << "reading still ignores case";
}

TEST_F(Files, FindListsMatchesIgnoringCaseInNameOrder)
{
    for (const char* name : {"b.TS", "a.ts", "c.txt", "20240101_log.txt"})
        WriteText(name, "x");
    CreateDirectoryA(Win("dir").c_str(), nullptr);
    // Collects the names in the order the search returns them. If nothing is found it returns at
    // once, leaving the last error for the caller to check.
    const auto list = [&](const std::string& pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(Win(pattern).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do
            names.push_back(data.cFileName);
        while (FindNextFileA(find, &data));
        // Read before FindClose, which could change it: the loop must have ended because the names
        // ran out, not through another failure.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        FindClose(find);
        return names;
    };
    EXPECT_EQ(list("*.ts"), (std::vector<std::string>{"a.ts", "b.TS"}));
    EXPECT_EQ(list("*_log.txt"), (std::vector<std::string>{"20240101_log.txt"}));
    // The question mark stands for one character, so the longer 20240101_log.txt does not match.
    EXPECT_EQ(list("?.txt"), (std::vector<std::string>{"c.txt"}));
    // This pattern also matches names without a dot, such as dir, and lists the two dot entries.
    EXPECT_EQ(list("*.*"), (std::vector<std::string>{".", "..", "20240101_log.txt", "a.ts", "b.TS", "c.txt", "dir"}));
    EXPECT_TRUE(list("*.none").empty());
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    WIN32_FIND_DATAA data;
    // Without a wildcard the search finds the folder itself, not its contents.
    HANDLE find = FindFirstFileA(Win("dir").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);
    // A missing folder gives a path error, while a pattern without matches in an existing folder
    // gives file not found.
    EXPECT_EQ(FindFirstFileA(Win("nowhere\\*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, FullAndTemporaryPathsUseBackslashes)
{
    char buffer[MAX_PATH];
    LPSTR filePart = nullptr;
    // x\.. cancels out and the single dot is dropped, leaving y\file.txt. Neither x nor y exists,
    // so the result comes from the text of the path alone.
    const std::string name = Win("x\\..\\y\\.\\file.txt");
    const DWORD length = GetFullPathNameA(name.c_str(), sizeof buffer, buffer, &filePart);
    EXPECT_EQ(std::string(buffer, length), Win("y\\file.txt"));
    ASSERT_NE(filePart, nullptr);
    EXPECT_STREQ(filePart, "file.txt");
    char tiny[4];
    // On success the length leaves out the NUL; when the buffer is too small the result is the
    // size needed, with the NUL, hence one more.
    EXPECT_EQ(GetFullPathNameA(name.c_str(), sizeof tiny, tiny, nullptr), length + 1);

    const DWORD tempLength = GetTempPathA(sizeof buffer, buffer);
    ASSERT_GT(tempLength, 0u);
    EXPECT_EQ(buffer[tempLength - 1], '\\');
    EXPECT_TRUE(GetFileAttributesA(buffer) & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(Files, TempFileNamesAreCreatedUniqueInTheFolder)
{
    char first[MAX_PATH];
    char second[MAX_PATH];
    // A number of 0 asks the function to pick a free name and create the file, so the second call
    // cannot return the first name.
    const UINT a = GetTempFileNameA(WindowsPath(m_root).c_str(), "marlevo", 0, first);
    const UINT b = GetTempFileNameA(WindowsPath(m_root).c_str(), "marlevo", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_STRNE(first, second);
    EXPECT_NE(GetFileAttributesA(first), INVALID_FILE_ATTRIBUTES) << "the name is reserved by creating the file";
    // Keeps what follows the last backslash, so the prefix and extension are checked without the
    // folder.
    const std::string name = std::string(first).substr(std::string(first).rfind('\\') + 1);
    EXPECT_EQ(name.substr(0, 3), "mar") << "three characters of the prefix";
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    char given[MAX_PATH];
    // A number other than 0 is used as it is and returned.
    EXPECT_EQ(GetTempFileNameA(WindowsPath(m_root).c_str(), "x", 0xABC, given), 0xABCu);
    EXPECT_EQ(GetFileAttributesA(given), INVALID_FILE_ATTRIBUTES) << "a given number creates nothing";
}

}  // namespace
