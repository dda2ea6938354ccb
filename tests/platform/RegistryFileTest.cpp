// The registry's file: the current user's tree written as .reg text and read
// back by a later process, every value kind byte for byte; deletions,
// enumeration and damaged files.
#include <filesystem>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry/RegText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/UnprivilegedChild.h"

namespace {

constexpr const char* kSettings = "Software\\Korvadel\\Marlevo\\Settings";

// One value to store and read back. `data` holds the raw bytes, including a text's terminating
// zero where it has one, and `why` only labels a failure.
struct ValueCase {
    const char* why;
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
};

// The writing process and the reading test both build their list here, so the two cannot drift
// apart. Names must stay distinct, ignoring case, or a later row would replace an earlier one.
// Several rows hold data the readable forms have no room for, such as a DWORD of two bytes or a
// string with no terminating zero.
std::vector<ValueCase> AllKinds()
{
    return {
        {"plain text", "Look", REG_SZ, {'O', 'f', 'f', 'i', 'c', 'e', ' ', '2', '0', '0', '7', 0}},
        {"text with quote and backslash", "Path", REG_SZ, {'C', ':', '\\', '"', 'x', '"', 0}},
        {"UTF-8 text", "Service", REG_SZ, {'K', 'a', 'n', 0xC3, 0xA1, 'l', 0}},
        {"text without its terminator stays exact", "Cut", REG_SZ, {'a', 'b'}},
        {"text with a line break stays exact", "Lines", REG_SZ, {'a', '\n', 'b', 0}},
        {"number", "Count", REG_DWORD, {0x0A, 0, 0, 0}},
        {"archive image", "State", REG_BINARY, std::vector<BYTE>(100, 0xA5)},
        {"empty binary", "Empty", REG_BINARY, {}},
        {"list of strings", "Recent", REG_MULTI_SZ, {'a', 0, 'b', 'c', 0, 0}},
        {"64-bit number", "Big", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"odd-sized DWORD stays exact", "Odd", REG_DWORD, {1, 2}},
        {"default value", "", REG_SZ, {'d', 0}},
        {"name with quote", "say \"hi\"", REG_DWORD, {1, 0, 0, 0}},
    };
}

// ---- the writing process ----
// The process that writes is a fresh start of this program: a forked copy
// would carry the threads earlier tests started (a GL driver's), whose exit
// handlers fail in a copy without them. It writes what the environment names
// and then ends normally, the store writing its file on the way out.

constexpr const char* kWriterVariable = "MARLEVO_REGISTRY_WRITER";
// RunWriter sets both variables in the child and RegistryWriter reads them there. With either one
// missing the program runs its tests as usual.
constexpr const char* kWriterFileVariable = "MARLEVO_REGISTRY_WRITER_FILE";

// Results of the single writes are not checked here: a value that was lost shows when the parent
// process reads the file back and compares it with AllKinds.
void WriteEveryKind()
{
    HKEY key = nullptr;
    // _Exit skips the exit handlers, so a failed start ends with status 2, which RunWriter
    // reports.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != 0)
        std::_Exit(2);
    for (const ValueCase& c : AllKinds())
        RegSetValueExA(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    // A key without values, to show that it gets a section of its own in the file and exists again
    // after reading.
    HKEY empty = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo\\EmptySection", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &empty, nullptr);
    // keys left open on purpose
}

// Builds four paths and removes one branch. "beta" is created before "Beta", and both name the
// same key, so the first spelling is the one the reading test expects. Deleting Gone takes Deeper
// with it and must leave Beta\Kept.
void WriteTreesAndDeleteOne()
{
    for (const char* path : {"Software\\Korvadel\\Marlevo\\zeta", "Software\\Korvadel\\Marlevo\\Alpha\\Inner",
                             "Software\\Korvadel\\Marlevo\\beta\\Gone\\Deeper", "Software\\Korvadel\\Marlevo\\Beta\\Kept"}) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != 0)
            std::_Exit(2);
        const DWORD one = 1;
        RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
        // Closing a changed key writes the file, so the branch deleted below has already been
        // saved once and its removal must reach the file too.
        RegCloseKey(key);
    }
    // Written in capitals on purpose: the deletion has to find the key whatever the case of its
    // path.
    if (SHDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\KORVADEL\\MARLEVO\\BETA\\GONE") != ERROR_SUCCESS) std::_Exit(3);
}

// In the started program, before any test: the writing, then the end.
class RegistryWriter : public ::testing::Environment {
public:
    // Google Test runs an environment's set-up before the first test, so a writer process does its
    // work here and ends without reaching one. An ordinary run lacks the variables and returns at
    // once.
    void SetUp() override
    {
        const char* writer = std::getenv(kWriterVariable);
        const char* file = std::getenv(kWriterFileVariable);
        if (writer == nullptr || file == nullptr) return;
        // The file is attached before anything is written, so that the changes made next belong to
        // it.
        CRegistryStore::Instance().AttachFile(file);
        const std::string which = writer;
        if (which == "kinds")
            WriteEveryKind();
        else if (which == "trees")
            WriteTreesAndDeleteOne();
        else
            std::_Exit(4);
        // std::exit and not _Exit: the exit handlers must run, because the store writes its file
        // on the way out. Two of the checks in EveryValueKindSurvivesAProcessRestart depend on it,
        // as WriteEveryKind leaves its keys open.
        std::exit(0);
    }
};

// Registered while globals are initialised, before main starts the tests. Google Test owns the
// object and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const g_registryWriter =
    ::testing::AddGlobalTestEnvironment(new RegistryWriter);

// Gives each test a fresh directory and an emptied store. The store is one object for the whole
// process, so without the resets one test's keys would be seen by the next.
class RegistryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp puts the name it chose in place of the X characters.
        char pattern[] = "/tmp/marlevo-registry-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // The two folders above the file are not created here. Tests that need a file beforehand
        // make them; otherwise the store must make them when it first saves.
        m_file = m_dir + "/config/marlevo/registry.reg";
        CRegistryStore::Instance().Reset();
    }
    void TearDown() override
    {
        CRegistryStore::Instance().Reset();
        { std::error_code removeError; std::filesystem::remove_all(m_dir, removeError); }
    }

    // Starts this program afresh as the writer named and waits for its normal end.
    void RunWriter(const char* writer)
    {
        // The child goes on only to replace itself with a new run of this program, while the
        // parent waits for it below.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);  // the started program's test report
            // Only standard output is silenced, so messages on standard error still reach the
            // console.
            if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
            ::setenv(kWriterVariable, writer, 1);
            ::setenv(kWriterFileVariable, m_file.c_str(), 1);
            // any one test: the writer ends the program before it runs
            const char* const argv[] = {"registry-writer", "--gtest_filter=RegistryFileTest.ClosingAChangedKeyWritesTheFile",
                                        nullptr};
            ::execv("/proc/self/exe", const_cast<char* const*>(argv));
            // Reached only if execv failed. _Exit keeps the copy from running exit handlers that
            // belong to the parent.
            std::_Exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Asked before the exit status, which means something only after a normal exit; a child
        // killed by a signal fails here.
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }

    static void WriteAll(HKEY key)
    {
        for (const ValueCase& c : AllKinds()) {
            ASSERT_EQ(RegSetValueExA(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                      ERROR_SUCCESS)
                << c.why;
        }
    }

    // Reads the bytes as they are, with no line-end conversion. A file that does not exist reads
    // as an empty string, which ClosingAChangedKeyWritesTheFile uses to show that nothing was
    // written yet.
    std::string FileText(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string m_dir;
    std::string m_file;
};

TEST_F(RegistryFileTest, EveryValueKindSurvivesAProcessRestart)
{
    RunWriter("kinds");

    const std::string text = FileText(m_file);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Korvadel\\Marlevo\\Settings]\n"), std::string::npos);
    EXPECT_NE(text.find("\"Look\"=\"Office 2007\"\n"), std::string::npos) << "readable text";
    // The stored bytes 0A 00 00 00 are little-endian, so they appear as the number 0000000a.
    EXPECT_NE(text.find("\"Count\"=dword:0000000a\n"), std::string::npos);
    // Each backslash and each quote in C:\"x" gets a backslash before it, which gives C:\\\"x\" in
    // the file.
    EXPECT_NE(text.find("\"Path\"=\"C:\\\\\\\"x\\\"\"\n"), std::string::npos) << "escaped like an export";
    EXPECT_NE(text.find("@=\"d\"\n"), std::string::npos);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Korvadel\\Marlevo\\EmptySection]"), std::string::npos);

    // This process's store was emptied in SetUp and the values were set in another process, so
    // whatever is read from here on came from the file.
    ASSERT_TRUE(CRegistryStore::Instance().AttachFile(m_file));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\korvadel\\marlevo\\settings", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (const ValueCase& c : AllKinds()) {
        SCOPED_TRACE(c.why);
        BYTE data[256] = {};
        // Holds the room in the buffer going in and the bytes used coming out, so it is set anew
        // for each value.
        DWORD size = sizeof data;
        DWORD type = REG_NONE;
        ASSERT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, data, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        // Building the vector from `size` compares the length as well: the empty binary must come
        // back with 0 bytes and the odd DWORD with 2.
        EXPECT_EQ(std::vector<BYTE>(data, data + size), c.data);
    }
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo\\EmptySection", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryFileTest, DeletedTreesAndEnumerationOrderSurviveAProcessRestart)
{
    RunWriter("trees");

    ASSERT_TRUE(CRegistryStore::Instance().AttachFile(m_file));
    HKEY root = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo", 0, KEY_READ, &root), ERROR_SUCCESS);
    std::vector<std::string> names;
    char name[64];
    for (DWORD i = 0;; ++i) {
        // The call replaces the buffer size with the name's length, so without this reset the
        // next, longer name might not fit.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(root, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(name);
    }
    // Inner, Gone and Kept are missing from the list because enumeration covers only direct
    // sub-keys.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "zeta"})) << "name order, case ignored, case kept";
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(root, "Beta\\Gone", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND) << "the deleted tree stays deleted";
    ASSERT_EQ(RegOpenKeyExA(root, "beta\\kept", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    RegCloseKey(root);
}

TEST_F(RegistryFileTest, ClosingAChangedKeyWritesTheFile)
{
    ASSERT_TRUE(CRegistryStore::Instance().AttachFile(m_file));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kSettings, &key), ERROR_SUCCESS);
    const DWORD value = 7;
    RegSetValueExA(key, "Seven", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    // The value is already set in memory at this point; the file follows when the changed key is
    // closed.
    EXPECT_EQ(FileText(m_file), "") << "nothing written before the close";
    RegCloseKey(key);
    EXPECT_NE(FileText(m_file).find("\"Seven\"=dword:00000007"), std::string::npos);
}

TEST_F(RegistryFileTest, DamagedLinesAreReportedAndTheRestIsKept)
{
    // Good and Wrapped are sound and must survive. Bad has two digits where a dword has eight,
    // Blob has a continuation with zz in it, and the last section belongs to a root this file does
    // not store.
    const std::string damaged =
        "Windows Registry Editor Version 5.00\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Korvadel\\Marlevo\\Settings]\n"
        "\"Good\"=dword:00000001\n"
        "\"Bad\"=dword:12\n"
        "\"Blob\"=hex:01,02,\\\n"
        "  03,zz\n"
        "garbage line\n"
        "\"Wrapped\"=hex:0a,0b,\\\n"
        "  0c\n"
        "[HKEY_LOCAL_MACHINE\\Software]\n"
        "\"Machine\"=\"not stored here\"\n";
    ::mkdir((m_dir + "/config").c_str(), 0700);
    ::mkdir((m_dir + "/config/marlevo").c_str(), 0700);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the store reads it.
    std::ofstream(m_file, std::ios::binary) << damaged;

    std::vector<std::string> errors;
    // False says that something was damaged, not that nothing was loaded; the sound values are
    // read through the normal calls further down.
    EXPECT_FALSE(CRegistryStore::Instance().AttachFile(m_file, &errors));
    // Five damaged lines, the missing end line, and where the original is kept.
    ASSERT_EQ(errors.size(), 7u);
    EXPECT_EQ(errors[0].rfind("line 5:", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("line 6:", 0), 0u) << errors[1];
    EXPECT_NE(errors[5].find("without its end line"), std::string::npos) << errors[5];
    EXPECT_EQ(errors[6], "the file as read is kept beside it as registry.reg.bad");
    EXPECT_EQ(FileText(m_file + ".bad"), damaged) << "the original is kept before anything is rewritten";

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD good = 0;
    DWORD size = sizeof good;
    EXPECT_EQ(RegQueryValueExA(key, "Good", nullptr, nullptr, reinterpret_cast<BYTE*>(&good), &size), ERROR_SUCCESS);
    EXPECT_EQ(good, 1u);
    BYTE wrapped[8] = {};
    size = sizeof wrapped;
    EXPECT_EQ(RegQueryValueExA(key, "Wrapped", nullptr, nullptr, wrapped, &size), ERROR_SUCCESS);
    // Two bytes on the first line and one on the continuation: 0a, 0b and 0c joined into one
    // value.
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(wrapped[2], 0x0C);
    // A damaged number is left out altogether, so a reader sees a missing value and not a wrong
    // one.
    EXPECT_EQ(RegQueryValueExA(key, "Bad", nullptr, nullptr, nullptr, nullptr), static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    RegCloseKey(key);
}

// A file the store wrote, with a hex value long enough to wrap.
std::string WholeFile()
{
    // The tree is built by hand and exported straight to text, without the store, so making the
    // expected text leaves the store's state alone.
    CRegistryKey root;
    auto software = std::make_shared<CRegistryKey>();
    software->name = "Software";
    auto layout = std::make_shared<CRegistryKey>();
    layout->name = "Layout";
    // Sixty bytes need 179 characters as digit pairs and commas, more than the 80 columns
    // LongHexValuesWrapAndReadBack allows, so the value is sure to wrap.
    CRegistryValue blob{REG_BINARY, std::vector<BYTE>(60, 0x5A)};
    // The bytes 40 80 00 00 make the number 0x00008040. Tests that change Look compare with this.
    CRegistryValue look{REG_DWORD, {0x40, 0x80, 0, 0}};
    layout->values["Blob"] = blob;
    layout->values["Look"] = look;
    software->subkeys["Layout"] = layout;
    root.subkeys["Software"] = software;
    return RegExportText({{"HKEY_CURRENT_USER", &root}});
}

// Gives the value's raw bytes as a string, zeros included, or the word "missing" when either the
// key or the value is not there.
std::string ReadValueBytes(const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Layout", 0, KEY_READ, &key) != ERROR_SUCCESS) return "missing";
    BYTE data[256] = {};
    DWORD size = sizeof data;
    const LSTATUS status = RegQueryValueExA(key, name, nullptr, nullptr, data, &size);
    RegCloseKey(key);
    // Built with an explicit size, because Look holds zero bytes at which a plain C string would
    // stop.
    return status == ERROR_SUCCESS ? std::string(reinterpret_cast<char*>(data), size) : "missing";
}

// The text of a whole file with the long value's lines changed: `first`
// takes the place of its first line and its continuation lines are dropped.
std::string WithBlobLines(const std::string& whole, const std::string& first)
{
    const size_t begin = whole.find("\"Blob\"=");
    // Moves on, line by line, while the character before the line break is a backslash, and so
    // stops at the break that ends the value's last line.
    size_t end = whole.find('\n', begin);
    while (end != std::string::npos && end > 0 && whole[end - 1] == '\\') end = whole.find('\n', end + 1);
    // The tail starts with that line break, so `first` has to be passed without one.
    return whole.substr(0, begin) + first + whole.substr(end);
}

// A file cut short is told from a whole one and from an older one: a hex
// value whose continuation was cut, at the end or in the middle, is not
// taken as a shorter value; a file without its end line whose every value is
// whole and that ends at a line break was written before the end line
// existed, and is read quietly and written again in today's form; damage, or
// a last line cut inside, says it may have been cut. What could be read is
// kept, and a damaged file as read.
TEST_F(RegistryFileTest, AFileCutShortIsToldFromAWholeOrAnOlderOne)
{
    const std::string whole = WholeFile();
    // Establishes that the text ends with the end line and one line break, which the cuts below
    // build on.
    ASSERT_EQ(whole.substr(whole.size() - kRegTextEndLine.size() - 1), std::string(kRegTextEndLine) + "\n");
    // Position of the first backslash directly before a line break. The backslashes in the section
    // names are followed by more text and do not match.
    const size_t continuation = whole.find("\\\n");
    ASSERT_NE(continuation, std::string::npos) << whole;
    // Runs up to and including the backslash but not the line break, in the form WithBlobLines
    // expects.
    const std::string firstBlobLine = whole.substr(whole.find("\"Blob\"="), continuation + 1 - whole.find("\"Blob\"="));
    const std::string blob(60, '\x5A');
    // The length is given because the last two bytes are zeros, which would otherwise end the
    // string after two characters.
    const std::string look("\x40\x80\0\0", 4);
    // The end line starts at the last semicolon, so cutting there removes it and keeps the line
    // break before it.
    const std::string older = whole.substr(0, whole.rfind(';'));
    // What a flush without any change by the user must leave behind: the same bytes, exactly the
    // text of WholeFile, or a new text that holds what could be read.
    enum Rewritten { kUntouched, kWhole, kWhatWasRead };
    // One file text and what must follow from it. No row has both a problem and a note: a problem
    // makes attaching fail and keeps a backup, while a note goes with a successful attach and no
    // backup.
    struct Case {
        const char* name;
        std::string text;
        const char* problem;  // empty: none
        const char* note;     // empty: none
        std::string blob;     // what "Blob" reads afterwards
        Rewritten rewritten;  // the file after a flush
    } cases[] = {
        {"whole", whole, "", "", blob, kUntouched},
        {"older, without the end line", older, "", "an older version wrote it", blob, kWhole},
        {"older, with a blank line at its end", older + "\n", "", "an older version wrote it", blob, kWhole},
        {"cut after a continuation", whole.substr(0, continuation + 2), "continues past the end of the file",
         "", "missing", kWhatWasRead},
        {"cut inside the last line", whole.substr(0, whole.size() - 3), "without its end line", "", blob,
         kWhatWasRead},
        {"an older file whose last line has no line break", older.substr(0, older.size() - 2), "without its end line",
         "", blob, kWhatWasRead},
        {"a continuation missing in the middle", WithBlobLines(whole, firstBlobLine),
         "continuation is missing: it is cut short and not read", "", "missing", kWhatWasRead},
        {"a continuation missing in the middle of an older file", WithBlobLines(older, firstBlobLine),
         "continuation is missing", "", "missing", kWhatWasRead},
        {"hex bytes ending in a comma", WithBlobLines(whole, firstBlobLine.substr(0, firstBlobLine.size() - 1)),
         "end in a comma: the value is cut short and not read", "", "missing", kWhatWasRead},
        {"text after the end line", whole + "\"Stray\"=dword:00000001\n", "text after the end line", "", blob,
         kWhatWasRead},
        {"empty", "", "", "", "missing", kUntouched},
        {"only blank lines", "\n\n", "", "", "missing", kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRegistryStore::Instance().Reset();
        // Clears the previous case's backup too; left in place, it would upset the check that a
        // sound file gets none.
        std::filesystem::remove_all(m_dir + "/config");
        std::filesystem::create_directories(m_dir + "/config/marlevo");
        std::ofstream(m_file, std::ios::binary) << c.text;
        std::vector<std::string> errors;
        std::vector<std::string> notes;
        const bool clean = CRegistryStore::Instance().AttachFile(m_file, &errors, &notes);
        // A note alone does not count against the file, so an older file still attaches with true.
        EXPECT_EQ(clean, *c.problem == '\0');
        // Joined into one text, so a case can look for its problem without fixing the number or
        // the order of the messages.
        std::string all;
        for (const std::string& error : errors) all += error + "\n";
        if (*c.problem != '\0') {
            EXPECT_NE(all.find(c.problem), std::string::npos) << all;
            EXPECT_NE(all.find("kept beside it as registry.reg.bad"), std::string::npos) << all;
            EXPECT_EQ(FileText(m_file + ".bad"), c.text);
        } else {
            EXPECT_EQ(all, "");
            EXPECT_FALSE(std::filesystem::exists(m_file + ".bad"));
        }
        if (*c.note != '\0') {
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_NE(notes[0].find(c.note), std::string::npos) << notes[0];
        } else {
            EXPECT_EQ(notes.size(), 0u);
        }
        EXPECT_EQ(ReadValueBytes("Blob"), c.blob);
        // Asks the case's own text whether Look is in it, since the file cut after a continuation
        // and the empty ones end before that line.
        if (c.text.find("\"Look\"") != std::string::npos) EXPECT_EQ(ReadValueBytes("Look"), look) << "the next value is kept";
        // Nothing was changed since attaching, so a rewrite here comes only from the state the
        // file was found in.
        ASSERT_TRUE(CRegistryStore::Instance().Flush());
        const std::string after = FileText(m_file);
        switch (c.rewritten) {
        case kUntouched:
            EXPECT_EQ(after, c.text);
            break;
        case kWhole:
            EXPECT_EQ(after, whole);
            break;
        case kWhatWasRead:
            EXPECT_NE(after, c.text);
            // The new text must end with the end line, so that the next start takes it for a whole
            // file and does not report the same damage again.
            EXPECT_EQ(after.substr(after.size() - kRegTextEndLine.size() - 1), std::string(kRegTextEndLine) + "\n");
            break;
        }
        // Lets go of the file before the next case removes its folder.
        CRegistryStore::Instance().DetachFile();
    }
}

// Every damaged start keeps its own copy: earlier ones are never written over.
// The same damage met again is not copied twice.
TEST_F(RegistryFileTest, EachDamagedStartKeepsItsOwnNumberedBackup)
{
    std::filesystem::create_directories(m_dir + "/config/marlevo");
    const std::string whole = WholeFile();
    std::vector<std::string> damaged;
    for (int start = 0; start < 3; ++start) {
        // The end line is replaced by a garbage line with its own number, so the three texts
        // differ and each needs its own copy, while the values before it stay sound.
        damaged.push_back(whole.substr(0, whole.rfind(';')) + "garbage " + std::to_string(start) + "\n");
        std::ofstream(m_file, std::ios::binary | std::ios::trunc) << damaged.back();
        CRegistryStore::Instance().Reset();
        std::vector<std::string> errors;
        EXPECT_FALSE(CRegistryStore::Instance().AttachFile(m_file, &errors));
        ASSERT_FALSE(errors.empty());
        // The first copy has no number and the second starts at 2: starts 0, 1 and 2 give .bad,
        // .bad.2 and .bad.3.
        EXPECT_EQ(errors.back(), "the file as read is kept beside it as registry.reg.bad" +
                                     (start == 0 ? std::string() : "." + std::to_string(start + 1)));
        CRegistryStore::Instance().DetachFile();
    }
    EXPECT_EQ(FileText(m_file + ".bad"), damaged[0]);
    EXPECT_EQ(FileText(m_file + ".bad.2"), damaged[1]);
    EXPECT_EQ(FileText(m_file + ".bad.3"), damaged[2]);
    // The loop never calls Flush, so the repaired text must have been written by the time the file
    // was detached.
    EXPECT_EQ(FileText(m_file), whole) << "what could be read, written whole";

    // The same damage again needs no second copy.
    std::ofstream(m_file, std::ios::binary | std::ios::trunc) << damaged[2];
    CRegistryStore::Instance().Reset();
    std::vector<std::string> errors;
    EXPECT_FALSE(CRegistryStore::Instance().AttachFile(m_file, &errors));
    ASSERT_FALSE(errors.empty());
    // The file equals the third copy byte for byte, so the message names that copy and no .bad.4
    // appears.
    EXPECT_EQ(errors.back(), "the file as read is kept beside it as registry.reg.bad.3");
    EXPECT_FALSE(std::filesystem::exists(m_file + ".bad.4"));
    CRegistryStore::Instance().DetachFile();
}

// A file that is there but cannot be read is not an empty one: it is
// reported, and nothing is saved over it while it stays attached. Refused
// by a folder in its place, and by its mode: as root (CI) a child process
// takes an unprivileged user's identity against a root-owned file, as the
// user does; otherwise the file's mode refuses the user.
TEST_F(RegistryFileTest, AnUnreadableFileIsReportedAndNeverSavedOver)
{
    std::filesystem::create_directories(m_dir + "/config/marlevo");
    const std::string whole = WholeFile();
    // Tries to provoke a save over a file that could not be read. It answers true only if
    // attaching failed, Flush still reported success and the store says that saves are barred. The
    // bar is read before detaching, since it holds while the file is attached.
    const auto attachChangeAndFlush = [&](std::vector<std::string>& errors) {
        CRegistryStore::Instance().Reset();
        const bool clean = CRegistryStore::Instance().AttachFile(m_file, &errors);
        HKEY key = nullptr;
        RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Layout", &key);
        const DWORD look = 1;
        RegSetValueExA(key, "Look", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&look), sizeof look);
        RegCloseKey(key);
        const bool flushed = CRegistryStore::Instance().Flush();
        const bool barred = CRegistryStore::Instance().SavesBarred();
        CRegistryStore::Instance().DetachFile();
        return !clean && flushed && barred;
    };

    // A folder in the file's place.
    std::filesystem::create_directory(m_file);
    std::vector<std::string> errors;
    EXPECT_TRUE(attachChangeAndFlush(errors));
    // Just the one message: nothing was read, so there is no text to keep and no line about a
    // backup.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("could not be read (Is a directory)"), std::string::npos) << errors[0];
    EXPECT_TRUE(std::filesystem::is_directory(m_file));
    EXPECT_TRUE(std::filesystem::is_empty(m_file));
    std::filesystem::remove(m_file);

    // A file the user may not read, in a folder the user may write to.
    std::ofstream(m_file, std::ios::binary) << whole;
    ::chmod((m_dir + "/config/marlevo").c_str(), 0777);
    ::chmod((m_dir + "/config").c_str(), 0777);
    ::chmod(m_dir.c_str(), 0777);
    // The folders were opened to everyone above, so permissions would let a new file replace the
    // old one and only the store's own restraint protects it. Root can read a file whatever its
    // mode, so mode 0 refuses only an ordinary user.
    if (::getuid() != 0) {
        ::chmod(m_file.c_str(), 0);
        errors.clear();
        EXPECT_TRUE(attachChangeAndFlush(errors));
        ::chmod(m_file.c_str(), 0600);
    } else {
        ::chmod(m_file.c_str(), 0600);
        // Expectations that fail in a child process would not reach this test's result, so the
        // child condenses its checks into an exit status: 0 for success, 4 for a failed check.
        const int status = marlevo::testkit::RunAsUnprivilegedUser([&] {
            std::vector<std::string> childErrors;
            const bool ok = attachChangeAndFlush(childErrors) && childErrors.size() == 1 &&
                            childErrors[0].find("could not be read (Permission denied)") != std::string::npos;
            return ok ? 0 : 4;
        });
        EXPECT_EQ(status, 0) << "the child as another user (" << marlevo::testkit::kStillPrivileged
                             << ": it kept root)";
    }
    // Readable again here: the ordinary user got mode 0600 back, and root was never refused.
    EXPECT_EQ(FileText(m_file), whole) << "left as it was";
    // Looks for the remains of a save that was begun and then given up.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(m_file).parent_path()))
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << "a temporary file was left: " << entry.path();
    EXPECT_FALSE(std::filesystem::exists(m_file + ".bad"));
}

// A reader that met a damaged value has the file as read kept before the
// next write; values written again as they were write nothing.
TEST_F(RegistryFileTest, AValueFoundDamagedKeepsTheFileBeforeItIsNextWritten)
{
    std::filesystem::create_directories(m_dir + "/config/marlevo");
    const std::string whole = WholeFile();
    std::ofstream(m_file, std::ios::binary) << whole;
    struct stat before {};
    ASSERT_EQ(::stat(m_file.c_str(), &before), 0);
    ASSERT_TRUE(CRegistryStore::Instance().AttachFile(m_file));
    // Only marks the store. The copy is made when a save really happens, which is why no .bad
    // exists after the first flush.
    CRegistryStore::Instance().KeepBackupBeforeNextSave();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Layout", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // The same four bytes WholeFile stored, so setting them is no change.
    const BYTE look[] = {0x40, 0x80, 0, 0};
    RegSetValueExA(key, "Look", 0, REG_DWORD, look, sizeof look);
    ASSERT_TRUE(CRegistryStore::Instance().Flush());
    struct stat after {};
    ASSERT_EQ(::stat(m_file.c_str(), &after), 0);
    // Putting a new file in the old one's place would give another inode number, so an equal one
    // shows that the file was not replaced.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same values are not written again";
    EXPECT_FALSE(std::filesystem::exists(m_file + ".bad"));

    // One byte differs, 0x41 for 0x40, which makes the number 0x00008041 and calls for a real
    // save.
    const BYTE changed[] = {0x41, 0x80, 0, 0};
    RegSetValueExA(key, "Look", 0, REG_DWORD, changed, sizeof changed);
    RegCloseKey(key);
    ASSERT_TRUE(CRegistryStore::Instance().Flush());
    // The copy holds the text from before the change, so it was made ahead of the write.
    EXPECT_EQ(FileText(m_file + ".bad"), whole);
    EXPECT_NE(FileText(m_file).find("\"Look\"=dword:00008041"), std::string::npos);
}

TEST_F(RegistryFileTest, LongHexValuesWrapAndReadBack)
{
    CRegistryKey root;
    auto child = std::make_shared<CRegistryKey>();
    child->name = "K";
    CRegistryValue value;
    value.type = REG_BINARY;
    // The cast wraps at 256, so the data runs from 0 to 255 and then from 0 to 43: each byte value
    // occurs at least once.
    for (int i = 0; i < 300; ++i) value.data.push_back(static_cast<BYTE>(i));
    child->values["V"] = value;
    root.subkeys["K"] = child;
    const std::string text = RegExportText({{"HKEY_CURRENT_USER", &root}});
    std::istringstream lines(text);
    std::string line;
    size_t count = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 80u) << line;
        ++count;
    }
    // 300 bytes take 899 characters as digit pairs and commas. At 80 to a line that is at least 12
    // lines, so the value did wrap.
    EXPECT_GT(count, 10u);

    CRegistryKey back;
    std::vector<std::string> errors;
    // The callback chooses the tree for a root name; here each one leads to the same empty key.
    RegImportText(text, [&](const std::string&) { return &back; }, &errors);
    EXPECT_TRUE(errors.empty());
    // Stored as K and V but looked up in lower case: the maps of keys and values compare names
    // without regard to case.
    ASSERT_EQ(back.subkeys.count("k"), 1u);
    EXPECT_EQ(back.subkeys["k"]->values["v"].data, value.data);
}

// Only a hex value goes on over a trailing backslash: a text value or a
// name that ends in one, or that holds "=hex", reads back as written, and so
// does the value after it.
TEST_F(RegistryFileTest, ATextEndingInABackslashIsNoContinuation)
{
    CRegistryKey root;
    auto child = std::make_shared<CRegistryKey>();
    child->name = "K";
    // Adds the terminating zero that a string value normally carries, so these values are plain
    // text and not an odd case like "Cut".
    const auto text = [](const std::string& s) {
        CRegistryValue value{REG_SZ, std::vector<BYTE>(s.begin(), s.end())};
        value.data.push_back(0);
        return value;
    };
    // This value and the name on the next line both hold "=hex" and end in a backslash. Taken for
    // a wrapped hex value, either would swallow the line after it, and Next might be lost.
    child->values["Folder"] = text("C:\\data=hex\\");
    child->values["a=hex\\"] = text("x");
    child->values["Next"] = CRegistryValue{REG_DWORD, {7, 0, 0, 0}};
    root.subkeys["K"] = child;
    const std::string written = RegExportText({{"HKEY_CURRENT_USER", &root}});
    CRegistryKey back;
    std::vector<std::string> errors;
    RegImportText(written, [&](const std::string&) { return &back; }, &errors);
    // The streamed part is evaluated only when the expectation fails, and then the list has a
    // first element.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(back.subkeys.count("K"), 1u);
    EXPECT_EQ(back.subkeys["K"]->values["Folder"].data, child->values["Folder"].data);
    EXPECT_EQ(back.subkeys["K"]->values["a=hex\\"].data, child->values["a=hex\\"].data);
    EXPECT_EQ(back.subkeys["K"]->values["Next"].data, child->values["Next"].data);
}

// Works on the tree in memory: the set-up empties the store, attaches no file and creates three
// leaf keys, each with one value. Tests may change the tree freely, as it is built anew for each
// of them.
class RegistryTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRegistryStore::Instance().Reset();
        // Bar-1 is created before bar-0 and also sorts before it by byte value, since capitals
        // come first. Only an order that ignores case puts bar-0 in front.
        for (const char* path : {"Software\\Korvadel\\Marlevo\\LastLayout\\Bars\\Bar-1",
                                 "Software\\Korvadel\\Marlevo\\LastLayout\\Bars\\bar-0",
                                 "Software\\Korvadel\\Marlevo\\LastLayout\\Pane"}) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, path, &key), ERROR_SUCCESS);
            const DWORD one = 1;
            RegSetValueExA(key, "Visible", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
            RegCloseKey(key);
        }
    }
    void TearDown() override { CRegistryStore::Instance().Reset(); }
};

TEST_F(RegistryTreeTest, SubKeysEnumerateInNameOrderIgnoringCase)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo\\LastLayout\\Bars", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD subKeys = 0;
    DWORD longest = 0;
    // Starts at 9 so that the expected 0 proves the call wrote it; the values sit in the leaf keys
    // and not in Bars.
    DWORD values = 9;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    // The longest name is counted without its terminator: "bar-0" and "Bar-1" have five
    // characters.
    EXPECT_EQ(longest, 5u);
    EXPECT_EQ(values, 0u);
    char name[16];
    DWORD length = sizeof name;
    ASSERT_EQ(RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "bar-0");
    // Going in, the length is the buffer's size including room for the terminator; coming out, it
    // leaves the terminator out.
    EXPECT_EQ(length, 5u);
    // "Bar-1" needs six bytes with its terminator. The refusal does not use up the index, and the
    // same one succeeds with the full buffer below.
    length = 5;  // no room for the terminator
    EXPECT_EQ(RegEnumKeyExA(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
              static_cast<LSTATUS>(ERROR_MORE_DATA));
    length = sizeof name;
    ASSERT_EQ(RegEnumKeyExA(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Bar-1");
    length = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(key, 2, name, &length, nullptr, nullptr, nullptr, nullptr),
              static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS));
    RegCloseKey(key);
}

TEST_F(RegistryTreeTest, ValuesEnumerateWithTypesAndSizes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo\\LastLayout\\Pane", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char name[16];
    DWORD length = sizeof name;
    DWORD type = 0;
    DWORD size = 0;
    // With no data buffer the call still gives the type and the size, so a caller can learn how
    // much room it needs.
    ASSERT_EQ(RegEnumValueA(key, 0, name, &length, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Visible");
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    length = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
              static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS));
    // The handle was opened with KEY_READ, which does not include the right to change values, so
    // the deletion is refused although the value exists.
    EXPECT_EQ(RegDeleteValueA(key, "visible"), static_cast<LSTATUS>(ERROR_ACCESS_DENIED)) << "a read handle";
    RegCloseKey(key);
}

TEST_F(RegistryTreeTest, DeletingKeysAndTrees)
{
    // Opened before the tree is deleted, so that the test holds a handle to a key that later no
    // longer exists.
    HKEY bar = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo\\LastLayout\\Bars\\Bar-1", 0,
                            KEY_ALL_ACCESS, &bar),
              ERROR_SUCCESS);
    // The refusal must leave the tree as it was, for the next call deletes the same key with all
    // that is below it.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo\\LastLayout"),
              static_cast<LSTATUS>(ERROR_ACCESS_DENIED))
        << "a key with sub-keys is not deleted by RegDeleteKey";
    EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, "software\\korvadel\\marlevo\\lastlayout"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo\\LastLayout\\Pane", 0, KEY_READ, &gone),
              static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
    const DWORD one = 1;
    // The handle itself is still accepted, but the write reports a deleted key and does not bring
    // the path back.
    EXPECT_EQ(RegSetValueExA(bar, "X", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one),
              static_cast<LSTATUS>(ERROR_KEY_DELETED))
        << "a handle kept across the deletion never reaches the tree again";
    // Such a handle must still be closed by its holder, and closing it succeeds.
    EXPECT_EQ(RegCloseKey(bar), ERROR_SUCCESS);
    HKEY marlevo = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo", 0, KEY_READ, &marlevo), ERROR_SUCCESS);
    // Starts at 9, so the 0 expected below has to come from the call, whose result is not checked.
    DWORD subKeys = 9;
    RegQueryInfoKeyA(marlevo, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    EXPECT_EQ(subKeys, 0u);
    RegCloseKey(marlevo);
    // With its only sub-key gone the key can be deleted this way. The second attempt then finds
    // nothing, which shows that the first one took effect.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Korvadel\\Marlevo"),
              static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
