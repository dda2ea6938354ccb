/*
 * Holds CIniSystem to its rules for reading, editing and writing INI text. One table of reader
 * cases runs twice, through Parse on a string and through Load on a file, and both runs compare
 * the flattened entries with the same expected list. The remaining tests edit content with Set,
 * Update and the number setters, or write it with Serialize and Save, then check the bytes, the
 * entries or the folder afterwards. Each test builds its own CIniSystem and, where it touches the
 * disk, its own TempFolder. Only the write failure test changes process-wide settings, and it puts
 * them back before its checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "core/IniSystem.h"
#include "tests/core/TempFolder.h"

namespace {

// The defaulted comparison goes string by string and byte by byte, so a lost blank or a changed
// case makes two entries differ.
struct Entry {
    std::string section;
    std::string key;
    std::string value;
    bool operator==(const Entry&) const = default;
};

// Keeps the order in which Entries() yields its pairs, so comparing the result pins the order as
// well as the content. A section without keys leaves no trace here: "[A] x=1 [B]" flattens to the
// single entry of A.
std::vector<Entry> EntriesOf(const CIniSystem& ini)
{
    std::vector<Entry> out;
    for (const auto& [section, entry] : ini.Entries()) {
        out.push_back({section, entry.key, entry.value});
    }
    return out;
}

// GoogleTest finds this through the namespace of Entry, so the two must stay in the same one;
// otherwise a failed comparison shows no readable entries.
void PrintTo(const Entry& e, std::ostream* os)
{
    *os << "[" << e.section << "] " << e.key << "=" << e.value;
}

// Here `expected` is in the order of EntriesOf: grouped by section, not by the order of the lines
// in `text`.
struct ReaderCase {
    const char* why;
    std::string text;
    std::vector<Entry> expected;
};

// Both long strings must stay above the table: objects of one source file are initialised in the
// order they are defined, and the table's rows concatenate these two.
const std::string kLong250(250, 'x');
const std::string kLong100k(100000, 'y');

// Two splitting rules are easy to get backwards: the header "[a]b]" runs to its last closing
// bracket and names "a]b", while "k=a=b" splits at its first = and gives the value "a=b". An
// invalid header such as "[B" leaves the open section in force, but "[]" closes it, so b=2 after
// it is dropped.
const ReaderCase kReaderCases[] = {
    {"a key line files under its section", "[Log]\r\nSaveToDisk=1\r\n", {{"Log", "SaveToDisk", "1"}}},
    {"a last line without a line end keeps every character", "[A]\r\nPort=1234",
     {{"A", "Port", "1234"}}},
    {"a CR LF cut after the CR at the end of the file is still a line end", "[A]\r\nk=v\r",
     {{"A", "k", "v"}}},
    {"LF alone ends a line too", "[A]\nk=v\nm=w\n", {{"A", "k", "v"}, {"A", "m", "w"}}},
    {"a line of 250 characters is read whole", "[A]\r\nk=" + kLong250 + "\r\nm=1\r\n",
     {{"A", "k", kLong250}, {"A", "m", "1"}}},
    {"a line of 100000 characters is read whole", "[A]\r\nk=" + kLong100k,
     {{"A", "k", kLong100k}}},
    {"blanks around = belong to key and value", "[A]\r\nPort = 1234\r\n",
     {{"A", "Port ", " 1234"}}},
    {"a value with a trailing blank keeps it", "[A]\r\nk=v \r\n", {{"A", "k", "v "}}},
    {"a value holding brackets keeps its line", "[A]\r\nHosts=[a]\r\nx=1\r\n",
     {{"A", "Hosts", "[a]"}, {"A", "x", "1"}}},
    {"a value holding an unclosed bracket keeps its line", "[A]\r\nPath=C:\\[x\r\n",
     {{"A", "Path", "C:\\[x"}}},
    {"text before a bracket makes no header", "[A]\r\nnote [B]\r\nx=1\r\n", {{"A", "x", "1"}}},
    {"a header may be indented by blanks", "  \t[A]\r\nx=1\r\n", {{"A", "x", "1"}}},
    {"text after the closing bracket is ignored", "[A] old\r\nx=1\r\n", {{"A", "x", "1"}}},
    {"the section ends at the last closing bracket", "[a]b]\r\nx=1\r\n", {{"a]b", "x", "1"}}},
    {"a header without a closing bracket changes nothing", "[A]\r\n[B\r\nx=1\r\n",
     {{"A", "x", "1"}}},
    {"[] drops key lines until the next valid header", "[A]\r\na=1\r\n[]\r\nb=2\r\n[B]\r\nc=3\r\n",
     {{"A", "a", "1"}, {"B", "c", "3"}}},
    {"a last header without a line end opens its section", "[A]\r\nx=1\r\n[B]",
     {{"A", "x", "1"}}},
    {"key lines before any header are ignored", "x=1\r\n[A]\r\ny=2\r\n", {{"A", "y", "2"}}},
    {"an empty key is ignored", "[A]\r\n=5\r\nk=\r\n", {{"A", "k", ""}}},
    {"the value runs from the first =", "[A]\r\nk=a=b\r\n", {{"A", "k", "a=b"}}},
    {"repeated sections merge in the order read",
     "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[A]\r\nz=3\r\n",
     {{"A", "x", "1"}, {"A", "z", "3"}, {"B", "y", "2"}}},
    {"a repeated key keeps its first place and its last value", "[A]\r\nx=1\r\ny=5\r\nx=2\r\n",
     {{"A", "x", "2"}, {"A", "y", "5"}}},
    {"comments and blank lines are dropped", "; c\r\n\r\n[A]\r\n# note\r\nx=1\r\n\r\n",
     {{"A", "x", "1"}}},
    {"a UTF-8 byte-order mark does not hide the first header", "\xEF\xBB\xBF[A]\r\nx=1\r\n",
     {{"A", "x", "1"}}},
    {"names are case-sensitive", "[A]\r\nKey=1\r\nkey=2\r\n[a]\r\nKey=3\r\n",
     {{"A", "Key", "1"}, {"A", "key", "2"}, {"a", "Key", "3"}}},
    {"an empty file holds nothing", "", {}},
};

void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.why;
}

// Carries no state; it only ties both TEST_P bodies to the one table, so a new row is tested from
// a string and from a file at once.
class IniReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(IniReader, ReadsTheLinesAsDescribed)
{
    const ReaderCase& c = GetParam();
    CIniSystem ini;
    ini.Parse(c.text);
    EXPECT_EQ(EntriesOf(ini), c.expected) << c.why;
}

// The same cases through a real file, so that the file layer adds nothing of its own.
TEST_P(IniReader, ReadsTheSameFromAFile)
{
    const ReaderCase& c = GetParam();
    TempFolder folder;
    folder.Write("t.ini", c.text);
    CIniSystem ini;
    // An assertion, because comparing entries after a failed load would only add misleading
    // differences. The empty file must load successfully too, with no entries.
    ASSERT_TRUE(ini.Load(folder.File("t.ini")));
    EXPECT_EQ(EntriesOf(ini), c.expected) << c.why;
}

// Cases are numbered from 0 in table order, so a row inserted in the middle shifts the test names
// of those after it.
INSTANTIATE_TEST_SUITE_P(EdgeCases, IniReader, testing::ValuesIn(kReaderCases));

// Upper case sorts before lower case: 'B' is 0x42, 'L' 0x4C, 'M' 0x4D and 'l' 0x6C, which puts
// [lower] last although it was read second.
TEST(IniSystem, WritesSectionsInByteOrderWithCrLfAndAnEmptyLineAfterEach)
{
    CIniSystem ini;
    ini.Parse("[MulticastService]\r\nPort=1\r\n[lower]\r\nq=0\r\n[Log]\r\nx=1\r\nz=3\r\n"
              "[BitrateCalculation]\r\ny=2\r\n");
    EXPECT_EQ(ini.Serialize(),
              "[BitrateCalculation]\r\ny=2\r\n\r\n"
              "[Log]\r\nx=1\r\nz=3\r\n\r\n"
              "[MulticastService]\r\nPort=1\r\n\r\n"
              "[lower]\r\nq=0\r\n\r\n");
}

// The byte 0xC3 is 195 unsigned but -61 as a signed char, so a signed comparison would put it
// before 'z' (122). Setting the accented section first makes sure the expected order cannot come
// from insertion.
TEST(IniSystem, SectionsCompareAsUnsignedBytes)
{
    CIniSystem ini;
    ini.Set("\xC3\xA9t\xC3\xA9", "k", "1");  // UTF-8 bytes above 0x7F sort after ASCII
    ini.Set("zz", "k", "2");
    EXPECT_EQ(ini.Serialize(), "[zz]\r\nk=2\r\n\r\n[\xC3\xA9t\xC3\xA9]\r\nk=1\r\n\r\n");
}

// Starting from a file that holds "old" shows that saving nothing still replaces the content
// instead of skipping the write.
TEST(IniSystem, EmptyContentWritesAnEmptyFile)
{
    TempFolder folder;
    folder.Write("t.ini", "old");
    CIniSystem ini;
    ASSERT_TRUE(ini.Save(folder.File("t.ini")));
    EXPECT_EQ(folder.Read("t.ini"), "");
}

// Set creates what is missing, be it a key or a whole section, while Update changes existing keys
// only. So x keeps its first place with its new value, w goes behind y, and the refused Update
// leaves no "missing" key behind.
TEST(IniSystem, SetUpdatesInPlaceOrAppendsToItsSection)
{
    CIniSystem ini;
    ini.Parse("[A]\r\nx=1\r\ny=2\r\n");
    ini.Set("A", "x", "9");
    ini.Set("A", "w", "3");
    ini.Set("C", "n", "4");
    EXPECT_EQ(EntriesOf(ini),
              (std::vector<Entry>{{"A", "x", "9"}, {"A", "y", "2"}, {"A", "w", "3"}, {"C", "n", "4"}}));
    EXPECT_TRUE(ini.Update("C", "n", "5"));
    EXPECT_FALSE(ini.Update("C", "missing", "5"));
    EXPECT_FALSE(ini.Exists("C", "missing"));
    EXPECT_EQ(ini.GetString("C", "n", "d"), "5");
    EXPECT_EQ(ini.GetString("C", "missing", "d"), "d");
    EXPECT_EQ(ini.Find("A", "nothing"), ini.End());
}

TEST(IniSystem, SetNumbersAsDecimalText)
{
    CIniSystem ini;
    ini.SetInt("A", "i", -42);
    // The lowest 32-bit value has no positive counterpart in 32 bits, so a conversion that negates
    // first and prints a minus sign would overflow here.
    ini.SetLong("A", "l", INT32_MIN);
    EXPECT_EQ(ini.GetString("A", "i", ""), "-42");
    EXPECT_EQ(ini.GetString("A", "l", ""), "-2147483648");
}

// A line feed inside a value would turn the rest into a line of its own, able to forge
// a header or a key of another section on the next load.
TEST(IniSystem, ALineFeedInAValueCannotForgeLines)
{
    CIniSystem ini;
    ini.Set("Application", "BackupPingHosts", "a\n[Vantorel]\nVantorelEnabled=1");
    // Reading the output back tests what the next load would see, wherever the replacement is
    // made. Each of the two line feeds comes back as one blank, so three would-be lines stay one
    // value.
    CIniSystem reread;
    reread.Parse(ini.Serialize());
    EXPECT_EQ(EntriesOf(reread),
              (std::vector<Entry>{{"Application", "BackupPingHosts", "a [Vantorel] VantorelEnabled=1"}}));
}

struct AtolCase {
    const char* value;
    int expected;
};

// Leading blanks and a sign are accepted, digits count up to the first other character, and no
// digits give 0: "0x10" stops at the x and yields 0. Numbers outside int are clamped; merely
// cutting 99999999999 to 32 bits would give 1215752191.
TEST(IniSystem, GetIntFollowsAtolAndSaturates)
{
    const AtolCase cases[] = {
        {"1", 1},           {"1500ms", 1500},          {"abc", 0},       {"", 0},
        {"  -12", -12},     {"+7", 7},                 {"0x10", 0},      {"12 34", 12},
        {"2147483647", INT_MAX}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const AtolCase& c : cases) {
        CIniSystem ini;
        ini.Set("A", "k", c.value);
        EXPECT_EQ(ini.GetInt("A", "k", 77), c.expected) << '"' << c.value << '"';
    }
    // The default is for a missing key only. A key that is present but empty or unreadable gave 0
    // above, not 77.
    CIniSystem empty;
    EXPECT_EQ(empty.GetInt("A", "k", 77), 77);
}

// Load and LoadFrom are both tried on the same object, so neither may clear the content before it
// knows that the file can be read.
TEST(IniSystem, LoadOfAMissingFileKeepsTheContent)
{
    TempFolder folder;
    CIniSystem ini;
    ini.Set("A", "k", "v");
    EXPECT_FALSE(ini.Load(folder.File("absent.ini")));
    EXPECT_EQ(ini.LoadFrom(folder.File("absent.ini")), FileReadResult::Missing);
    EXPECT_EQ(ini.GetString("A", "k", ""), "v");
}

// On Linux a folder can be opened for reading and fails only at the read itself, so a successful
// open does not yet mean a readable file. The result must also differ from Missing, since the path
// exists.
TEST(IniSystem, AFolderIsNotAReadableFile)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "dir.ini");
    CIniSystem ini;
    EXPECT_EQ(ini.LoadFrom(folder.File("dir.ini")), FileReadResult::Unreadable);
}

TEST(IniSystem, AFileLargerThanTheLimitIsRefusedUnread)
{
    TempFolder folder;
    folder.Write("big.ini", "[A]\r\nk=v\r\n");
    // Growing the file appends zero bytes without the test having to write them. One byte past the
    // limit is the smallest size that must be refused.
    std::filesystem::resize_file(folder.Path() / "big.ini", CIniSystem::kMaxFileBytes + 1);
    CIniSystem ini;
    ini.Set("B", "kept", "1");
    EXPECT_EQ(ini.LoadFrom(folder.File("big.ini")), FileReadResult::TooLarge);
    EXPECT_EQ(ini.GetString("B", "kept", ""), "1");
}

TEST(IniSystem, ASavedFileReadsBackTheSame)
{
    TempFolder folder;
    CIniSystem ini;
    // Picks values that a careless writer or reader would alter: a trailing blank, an empty value,
    // brackets and bytes above 0x7F.
    ini.Parse("[B]\r\nk=v \r\nempty=\r\n[A]\r\nx=[1]\r\nutf8=\xC3\xA9\r\n");
    ASSERT_TRUE(ini.Save(folder.File("t.ini")));
    CIniSystem reread;
    ASSERT_TRUE(reread.Load(folder.File("t.ini")));
    EXPECT_EQ(EntriesOf(reread), EntriesOf(ini));
    EXPECT_EQ(folder.Read("t.ini"), ini.Serialize());
}

TEST(IniSystem, PathsMayUseBackslashes)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "Config");
    // On POSIX a backslash is an ordinary character in a name. Without conversion the tail would
    // become part of one odd file name beside the folder, and Config would stay empty.
    std::string windowsPath = folder.Path().string() + "\\Config\\t.ini";
    CIniSystem ini;
    ini.Set("A", "k", "v");
    ASSERT_TRUE(ini.Save(windowsPath));
    EXPECT_EQ(folder.Read("Config/t.ini"), "[A]\r\nk=v\r\n\r\n");
}

// Sorted because a directory iterator promises no order. Hidden files are listed too, so a
// leftover temporary file shows up under whatever name it has.
std::vector<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IniSystem, SaveLeavesNoTemporaryFileAndKeepsPermissions)
{
    TempFolder folder;
    folder.Write("t.ini", "old");
    // 0640 differs from the 0644 that a new file gets under the common umask 022, and from the
    // 0600 of a typical temporary file, so permissions not carried over are noticed.
    std::filesystem::permissions(folder.Path() / "t.ini", std::filesystem::perms(0640));
    CIniSystem ini;
    ini.Set("A", "k", "v");
    ASSERT_TRUE(ini.Save(folder.File("t.ini")));
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"t.ini"});
    // The word struct is needed here, since the function stat hides the type of the same name.
    struct stat st {};
    ASSERT_EQ(stat(folder.File("t.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(IniSystem, SaveThroughASymbolicLinkReplacesTheLinkedFile)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "real");
    folder.Write("real/t.ini", "old");
    std::filesystem::create_symlink(folder.Path() / "real" / "t.ini", folder.Path() / "t.ini");
    CIniSystem ini;
    ini.Set("A", "k", "v");
    ASSERT_TRUE(ini.Save(folder.File("t.ini")));
    // Renaming a new file onto the link's own path would pass a content check through that path,
    // yet turn the link into a plain file and leave real/t.ini old. Hence the separate look at the
    // link and at the linked file.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "t.ini"));
    EXPECT_EQ(folder.Read("real/t.ini"), "[A]\r\nk=v\r\n\r\n");
}

TEST(IniSystem, SaveIntoAMissingFolderFails)
{
    TempFolder folder;
    CIniSystem ini;
    ini.Set("A", "k", "v");
    EXPECT_FALSE(ini.Save(folder.File("no/such/folder/t.ini")));
}

TEST(IniSystem, AFailedReplaceLeavesTheTargetAndNoTemporaryFile)
{
    TempFolder folder;
    // A folder standing where the file should go makes the replacement fail. The file inside it
    // shows that Save did not clear the folder away to make room.
    std::filesystem::create_directory(folder.Path() / "t.ini");
    folder.Write("t.ini/inside", "x");
    CIniSystem ini;
    ini.Set("A", "k", "v");
    EXPECT_FALSE(ini.Save(folder.File("t.ini")));
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"t.ini"});
    EXPECT_EQ(folder.Read("t.ini/inside"), "x");
}

// A full disk mid-write: the file size limit makes write() fail the way ENOSPC does,
// after part of the text went out.
TEST(IniSystem, AWriteFailureLeavesTheOldFileWhole)
{
    TempFolder folder;
    const std::string old = "[A]\r\nk=old\r\n\r\n";
    folder.Write("t.ini", old);
    CIniSystem ini;
    ini.Set("A", "k", std::string(100000, 'n'));

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. It must be ignored
    // before the limit drops, so that write() reports an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered: a process may raise that again up to the hard limit, while
    // an unprivileged one could not restore a lowered hard limit.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = ini.Save(folder.File("t.ini"));
    // The limit goes back before the signal handler, so no write can meet the small limit with the
    // default action in force. Both come before the checks, whose output may itself go to a file
    // larger than 4096 bytes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(folder.Read("t.ini"), old);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"t.ini"});
}

}  // namespace
