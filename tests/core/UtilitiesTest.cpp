/*
 * Checks small helpers for bit rate text, daily log file names, big-endian 16-bit text, splitting
 * strings and creating folder paths. Formatting and splitting are driven by tables of inputs and
 * expected results. The folder tests work on the real file system, each inside its own temporary
 * folder, which is removed afterwards.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/Utilities.h"

namespace {

struct BitrateCase {
    double bitsPerSecond;
    const char* prefix;
    const char* expected;
};

void PrintTo(const BitrateCase& c, std::ostream* os) { *os << c.bitsPerSecond << " '" << c.prefix << "'"; }

class FormatBitrateCases : public ::testing::TestWithParam<BitrateCase> {};

TEST_P(FormatBitrateCases, ChoosesUnitAndPrefix)
{
    const BitrateCase& c = GetParam();
    EXPECT_EQ(FormatBitrateText(c.bitsPerSecond, c.prefix), c.expected);
    char buffer[64];
    // Compares addresses: the function returns the caller's own buffer, so its result lives no
    // longer than that buffer.
    EXPECT_EQ(FormatBitrate(c.bitsPerSecond, c.prefix, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, c.expected);
}

// The unit is chosen before rounding, with steps at 1000 and 1000000. So 999999 stays in kbps and
// prints as "1000.0 kbps". A used prefix is followed by a space, and a null prefix counts as none.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatBitrateCases,
    ::testing::Values(BitrateCase{38015000.0, "", "38.0 Mbps"}, BitrateCase{192000.0, "bit_rate:", "bit_rate: 192.0 kbps"},
                      BitrateCase{192000.0, " bit_rate:", " bit_rate: 192.0 kbps"}, BitrateCase{999.0, "", "999 bps"},
                      BitrateCase{1000000.0, "", "1.0 Mbps"}, BitrateCase{999999.0, "", "1000.0 kbps"},
                      BitrateCase{1000.0, "", "1.0 kbps"}, BitrateCase{0.0, "", "0 bps"},
                      // a one-character prefix is not used
                      BitrateCase{5000.0, ":", "5.0 kbps"}, BitrateCase{5000.0, nullptr, "5.0 kbps"}));

TEST(FormatBitrate, CutsToTheCallersBuffer)
{
    // Eight bytes hold seven characters and the terminator, so the text ends at "bit_rat".
    char small[8];
    FormatBitrate(38015000.0, "bit_rate:", small, sizeof small);
    EXPECT_STREQ(small, "bit_rat");
}

TEST(GetDailyLogFileName, FolderAndDate)
{
    // Month and day are padded to two digits: 2024, 3 and 5 give 20240305.
    SYSTEMTIME date{};
    date.wYear = 2024;
    date.wMonth = 3;
    date.wDay = 5;
    // The name keeps the form the folder was written in.
    EXPECT_STREQ(GetDailyLogFileName("C:\\Logs", date), "C:\\Logs\\20240305_log.txt");
    EXPECT_STREQ(GetDailyLogFileName("/var/tmp/x/Logs", date), "/var/tmp/x/Logs/20240305_log.txt");
    SYSTEMTIME today{};
    GetLocalTime(&today);
    EXPECT_EQ(GetDailyLogFileName("L"), GetDailyLogFileName("L", today));
}

TEST(ToNetworkOrderUtf16, TakesTheLowByteOfEachBigEndianUnit)
{
    // Units as stored in a table: most significant byte first.
    const unsigned char stored[] = {0x00, 'A', 0x00, 'B', 0x01, 'C', 0x00, 0xE9, 0x00, 0x00, 0x00, 'Z'};
    // Copying the bytes keeps their stored order in memory, whichever byte order the processor
    // uses.
    WORD units[6];
    std::memcpy(units, stored, sizeof units);
    // The high byte is dropped, so 0x0143 gives 'C'. 0x00E9 becomes two bytes of UTF-8, and the
    // zero unit ends the text before 'Z'.
    EXPECT_EQ(ToNetworkOrderUtf16(units), "ABC\xC3\xA9");
    // The second argument limits how many units are read.
    EXPECT_EQ(ToNetworkOrderUtf16(units, 2), "AB");
    EXPECT_EQ(ToNetworkOrderUtf16(nullptr), "");
}

TEST(ToNetworkOrderUtf16, ResultsOfConcurrentCallersStayApart)
{
    const unsigned char a[] = {0, 'a', 0, 'a', 0, 0};
    const unsigned char b[] = {0, 'b', 0, 'b', 0, 0};
    WORD unitsA[3];
    WORD unitsB[3];
    std::memcpy(unitsA, a, sizeof unitsA);
    std::memcpy(unitsB, b, sizeof unitsB);
    // A result held in a buffer shared between calls would sooner or later show the other thread's
    // letters. Once a comparison fails, good stays false and no further calls are made.
    auto run = [&](const WORD* units, const char* expected, bool& good) {
        for (int i = 0; i < 2000; ++i) good = good && ToNetworkOrderUtf16(units) == expected;
    };
    bool goodA = true;
    bool goodB = true;
    // std::thread copies its arguments, so std::ref is needed for the flag to reach the caller. It
    // is read after both joins.
    std::thread t1(run, unitsA, "aa", std::ref(goodA));
    std::thread t2(run, unitsB, "bb", std::ref(goodB));
    t1.join();
    t2.join();
    EXPECT_TRUE(goodA);
    EXPECT_TRUE(goodB);
}

struct SplitCase {
    const char* text;
    const char* delimiters;
    std::vector<std::string> expected;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.text << "\" by \"" << c.delimiters << '"'; }

class SplitStringCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitStringCases, KeepsNonEmptyRuns)
{
    const SplitCase& c = GetParam();
    // The old entry must disappear, which shows that the output is replaced and not added to.
    std::vector<std::string> out{"stale"};
    SplitString(c.text, c.delimiters, out);
    EXPECT_EQ(out, c.expected);
}

// Each character of the delimiter text separates on its own, so ";," splits "a;b,c" into three.
// Empty pieces are dropped, spaces are kept, and without delimiters the whole text is one piece.
INSTANTIATE_TEST_SUITE_P(Texts, SplitStringCases,
                         ::testing::Values(SplitCase{"a;b", ";", {"a", "b"}}, SplitCase{";a;;b;", ";", {"a", "b"}},
                                           SplitCase{"", ";", {}}, SplitCase{";;", ";", {}},
                                           SplitCase{"a;b,c", ";,", {"a", "b", "c"}},
                                           SplitCase{" a ; b ", ";", {" a ", " b "}},
                                           SplitCase{"abc", "", {"abc"}}, SplitCase{"h1.example;10.0.0.1", ";", {"h1.example", "10.0.0.1"}}));

TEST(SplitWideString, SameRulesOnSixteenBitText)
{
    std::vector<std::u16string> out;
    SplitWideString(u"  one two\u00e9  three ", u" ", out);
    EXPECT_EQ(out, (std::vector<std::u16string>{u"one", u"two\u00e9", u"three"}));
    // Reuses the filled vector, so empty input must clear it as well.
    SplitWideString(u"", u" ", out);
    EXPECT_TRUE(out.empty());
}

class CreateDirectoryPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array.
        char pattern[] = "/tmp/marlevo-dirs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    // The form with an error code does not throw on a file system error, so a failed removal does
    // not fail the test.
    void TearDown() override { { std::error_code removeError; std::filesystem::remove_all(m_root, removeError); } }
    // A missing path and an ordinary file both give false.
    bool IsFolder(const std::string& hostPath) const
    {
        struct stat info {};
        return ::stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    std::string m_root;
};

TEST_F(CreateDirectoryPathTest, CreatesEveryMissingParent)
{
    // Backslashes separate folders here too, even though the root is written with slashes.
    EXPECT_EQ(CreateDirectoryPath((m_root + "\\A\\B\\C").c_str()), 0);
    EXPECT_TRUE(IsFolder(m_root + "/A"));
    EXPECT_TRUE(IsFolder(m_root + "/A/B"));
    EXPECT_TRUE(IsFolder(m_root + "/A/B/C"));
}

TEST_F(CreateDirectoryPathTest, TrailingSeparatorAndExistingFoldersAreHarmless)
{
    EXPECT_EQ(CreateDirectoryPath((m_root + "/x/y/").c_str()), 0);
    // Every folder already exists by now, and the result is still 0.
    EXPECT_EQ(CreateDirectoryPath((m_root + "/x/y").c_str()), 0);
    EXPECT_TRUE(IsFolder(m_root + "/x/y"));
}

TEST_F(CreateDirectoryPathTest, UnwritablePlacesAreSkippedSilently)
{
    const std::string file = m_root + "/plain";
    ASSERT_EQ(std::system(("touch '" + file + "'").c_str()), 0);
    // The result is 0 although nothing was created, so a caller who needs the folder has to check
    // for it separately.
    EXPECT_EQ(CreateDirectoryPath((file + "\\under\\file").c_str()), 0);
    EXPECT_FALSE(IsFolder(file + "/under"));
    EXPECT_EQ(CreateDirectoryPath(nullptr), 0);
}

}  // namespace
