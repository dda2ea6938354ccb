/*
 * Exercises CFile and CStdioFile on real files, then the CSyncObjects locks and events. A test
 * plants bytes with Put or reads them back with Bytes, both through the host's own streams, so
 * what the MFC classes did is judged by the bytes on disk. Name builds the backslash path given to
 * MFC and HostName the slash path for the same file. FileCause turns a thrown CFileException into
 * a number to compare. Writers sit in inner scopes because the file has to be closed before Bytes
 * looks at it.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include <afx.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/marlevo-file-XXXXXX";
        // mkdtemp overwrites the X's in place, so the pattern is a writable array and is copied to
        // m_dir after the call.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    void TearDown() override { { std::error_code removeError; std::filesystem::remove_all(m_dir, removeError); } }

    // The Win32-style name of a file in the test folder.
    std::string Name(const char* leaf) const { return m_dir + "\\" + leaf; }
    std::string HostName(const char* leaf) const { return m_dir + "/" + leaf; }

    // Reads without newline translation; a file that cannot be opened gives an empty string, just
    // as an empty file does.
    std::string Bytes(const char* leaf) const
    {
        std::ifstream in(HostName(leaf), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Opening for output truncates, so the file ends up with exactly these bytes.
    void Put(const char* leaf, const std::string& bytes) const
    {
        std::ofstream out(HostName(leaf), std::ios::binary);
        out << bytes;
    }

    std::string m_dir;
};

// Runs fn and gives the cause of the CFileException it throws, or none when it returns normally.
// Exceptions of other types pass through to GoogleTest.
template <class Fn>
int FileCause(Fn fn)
{
    try {
        fn();
    } catch (CFileException* e) {
        // The cause is copied first because Delete may free the exception object.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CFileException::none;
}

TEST_F(FileTest, BinaryRoundTripSeekAndLength)
{
    // The explicit length 7 keeps the embedded zero byte and the z behind it; a plain literal
    // would stop at the zero.
    const std::string data("a\r\nb\n\0z", 7);
    {
        CFile f;
        ASSERT_TRUE(f.Open(Name("bin.dat").c_str(), CFile::modeCreate | CFile::modeWrite));
        f.Write(data.data(), static_cast<UINT>(data.size()));
        EXPECT_EQ(f.GetLength(), 7u);
        f.Close();
    }
    EXPECT_EQ(Bytes("bin.dat"), data);
    CFile f(Name("bin.dat").c_str(), CFile::modeRead | CFile::shareDenyNone);
    char buf[16] = {};
    // Offset 2 skips "a\r", so three bytes give "\nb\n" and leave the position at 5. Two of the
    // seven bytes remain for the oversized read that follows.
    EXPECT_EQ(f.Seek(2, CFile::begin), 2u);
    EXPECT_EQ(f.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "\nb\n");
    EXPECT_EQ(f.GetPosition(), 5u);
    EXPECT_EQ(f.Read(buf, sizeof buf), 2u);  // short read at the end
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    EXPECT_EQ(f.SeekToEnd(), 7u);
    EXPECT_EQ(f.GetFileName(), "bin.dat");
    EXPECT_EQ(f.GetFileTitle(), "bin");
}

TEST_F(FileTest, CreateWithoutNoTruncateEmptiesAndWithItKeeps)
{
    Put("keep.txt", "12345");
    {
        CFile f(Name("keep.txt").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(f.GetLength(), 5u);
        // A CFile opens at position 0, so without this the "6" would overwrite the "1".
        f.SeekToEnd();
        f.Write("6", 1);
    }
    EXPECT_EQ(Bytes("keep.txt"), "123456");
    { CFile f(Name("keep.txt").c_str(), CFile::modeCreate | CFile::modeWrite); }
    EXPECT_EQ(Bytes("keep.txt"), "");
}

TEST_F(FileTest, OpenFailuresAreReportedNotThrown)
{
    CFile f;
    CFileException error;
    // Open reports through its return value and fills the exception object it is given; nothing is
    // thrown.
    EXPECT_FALSE(f.Open(Name("missing.txt").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(error.m_strFileName, Name("missing.txt").c_str());
    char message[256];
    EXPECT_TRUE(error.GetErrorMessage(message, sizeof message));
    EXPECT_NE(std::string(message).find("missing.txt"), std::string::npos);
    EXPECT_FALSE(f.Open(m_dir.c_str(), CFile::modeRead, &error));  // a folder is no file
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_FALSE(f.Open("", CFile::modeRead));
}

TEST_F(FileTest, ConstructorAndStaticsThrowFileExceptions)
{
    EXPECT_EQ(FileCause([&] { CFile f(Name("none.txt").c_str(), CFile::modeRead); }), CFileException::fileNotFound);
    EXPECT_EQ(FileCause([&] { CFile::Remove(Name("none.txt").c_str()); }), CFileException::fileNotFound);
    Put("a.txt", "a");
    Put("b.txt", "b");
    // The test asks for some failure without pinning which cause a taken name gives.
    EXPECT_NE(FileCause([&] { CFile::Rename(Name("a.txt").c_str(), Name("b.txt").c_str()); }), CFileException::none);
    EXPECT_EQ(Bytes("b.txt"), "b");  // never replaced
    EXPECT_EQ(FileCause([&] { CFile::Rename(Name("a.txt").c_str(), Name("c.txt").c_str()); }), CFileException::none);
    EXPECT_EQ(Bytes("c.txt"), "a");
    EXPECT_EQ(FileCause([&] { CFile::Remove(Name("c.txt").c_str()); }), CFileException::none);
    EXPECT_NE(::access(HostName("c.txt").c_str(), F_OK), 0);
}

TEST_F(FileTest, TextModeWritesCrLfAndReadsLines)
{
    {
        CStdioFile f(Name("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        // Each of the three line feeds grows to CR LF, so 13 characters become 16 bytes; the last
        // line gets no ending of its own.
        f.WriteString("one\ntwo\n\nlast");
    }
    EXPECT_EQ(Bytes("t.txt"), "one\r\ntwo\r\n\r\nlast");
    // Neither typeText nor typeBinary is given, and the lines still come back without their CR:
    // text is the default for CStdioFile.
    CStdioFile f(Name("t.txt").c_str(), CFile::modeRead);
    std::vector<std::string> lines;
    CString line;
    // The guard ends the loop after ten lines, so a ReadString that keeps succeeding fails the
    // comparison below and does not hang the test.
    for (int guard = 0; guard < 10 && f.ReadString(line); ++guard) lines.emplace_back(line.GetString());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "last"}));
    EXPECT_FALSE(f.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST_F(FileTest, TextModeKeepsLoneCarriageReturnsAndBytes)
{
    // A CR is dropped just where an LF follows it directly: "b\r\r\n" keeps its first CR and loses
    // the second. A bare LF, as after the two high bytes, ends a line too.
    Put("cr.txt", "a\rb\r\r\nc\xC3\xA9\n\r");
    CStdioFile f(Name("cr.txt").c_str(), CFile::modeRead | CFile::typeText);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "a\rb\r");
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "c\xC3\xA9");
    ASSERT_TRUE(f.ReadString(line));  // a final lone CR is a line of its own
    EXPECT_EQ(line, "\r");
    EXPECT_FALSE(f.ReadString(line));
}

TEST_F(FileTest, BufferReadStringKeepsTheLineFeedAndSplitsLongLines)
{
    Put("b.txt", "abcdef\r\nxy");
    CStdioFile f(Name("b.txt").c_str(), CFile::modeRead);
    // Five bytes hold four characters and the terminator, so "abcdef" arrives as "abcd" and then
    // "ef\n", with the CR LF already turned into one LF.
    char buf[5];
    ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "abcd");
    ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "ef\n");
    ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "xy");
    EXPECT_EQ(f.ReadString(buf, sizeof buf), nullptr);
}

TEST_F(FileTest, BinaryStdioFileTranslatesNothing)
{
    {
        CStdioFile f(Name("raw.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        f.WriteString("a\nb\r\n");
    }
    EXPECT_EQ(Bytes("raw.txt"), "a\nb\r\n");
    CStdioFile f(Name("raw.txt").c_str(), CFile::modeRead | CFile::typeBinary);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "a");
    ASSERT_TRUE(f.ReadString(line));
    // LF still ends a line in binary mode, but the CR before it stays in the text.
    EXPECT_EQ(line, "b\r");
    EXPECT_EQ(f.GetLength(), 5u);
}

TEST_F(FileTest, TextReadCountsTranslatedBytesAndSeekUsesDiskBytes)
{
    Put("r.txt", "ab\r\ncd\r\n");
    CStdioFile f(Name("r.txt").c_str(), CFile::modeRead);
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 6u);
    EXPECT_EQ(std::string(buf, 6), "ab\ncd\n");
    EXPECT_EQ(f.GetPosition(), 8u);
    // Offset 4 counts disk bytes, "ab\r\n", and lands on the c. Counted in translated bytes it
    // would land on the d.
    f.Seek(4, CFile::begin);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "cd");
}

TEST_F(FileTest, AppendingStdioFileWritesAtTheEnd)
{
    Put("log.txt", "first\r\n");
    {
        // With modeNoTruncate the stdio file starts writing at its end without a SeekToEnd: 7 old
        // bytes and 8 new ones make 15.
        CStdioFile f(Name("log.txt").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        f.WriteString("second\n");
        EXPECT_EQ(f.GetLength(), 15u);
    }
    EXPECT_EQ(Bytes("log.txt"), "first\r\nsecond\r\n");
}

TEST_F(FileTest, PathsWithBackslashesAndOtherCaseFindTheFile)
{
    ::mkdir(HostName("Sub").c_str(), 0755);
    // Created with a slash and mixed case, then opened with a backslash and lower case, so both
    // differences have to be resolved in one lookup.
    Put("Sub/Data.TXT", "x");
    CFile f;
    EXPECT_TRUE(f.Open((m_dir + "\\sub\\data.txt").c_str(), CFile::modeRead));
}

TEST(CSyncObjects, CriticalSectionIsRecursiveAndGuardsAcrossThreads)
{
    CCriticalSection section;
    {
        CSingleLock outer(&section, TRUE);
        CSingleLock inner(&section, TRUE);  // the owner may lock again
        EXPECT_TRUE(outer.IsLocked());
        EXPECT_TRUE(inner.IsLocked());
    }
    int counter = 0;
    // Without captures the lambda converts to the plain function pointer _beginthreadex takes; its
    // data comes through arg.
    auto work = [](void* arg) -> unsigned {
        auto* shared = static_cast<std::pair<CCriticalSection*, int*>*>(arg);
        for (int i = 0; i < 10000; ++i) {
            CSingleLock lock(shared->first, TRUE);
            ++*shared->second;
        }
        return 0;
    };
    // The threads use this pair on the test's stack, so it must outlive them; the wait below
    // covers that.
    std::pair<CCriticalSection*, int*> shared(&section, &counter);
    HANDLE threads[4];
    for (HANDLE& t : threads) {
        t = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, work, &shared, 0, nullptr));
        ASSERT_NE(t, nullptr);
    }
    EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, 10000), WAIT_OBJECT_0);
    for (HANDLE t : threads) CloseHandle(t);
    // Four threads times 10000 steps; an increment lost to a race would leave the count lower.
    EXPECT_EQ(counter, 40000);
}

TEST(CSyncObjects, EventsSignalAndTimeOut)
{
    // A default CEvent starts unsignalled and resets itself after one successful wait.
    CEvent autoReset;
    CSingleLock wait(&autoReset);
    EXPECT_FALSE(wait.Lock(10));
    autoReset.SetEvent();
    EXPECT_TRUE(wait.Lock(0));
    // Unlock readies the CSingleLock for another Lock; it does not signal the event again.
    wait.Unlock();
    EXPECT_FALSE(wait.Lock(0));  // consumed by the first wait
    // Signalled from the start and manual-reset, so two waits in a row succeed until ResetEvent.
    CEvent manual(TRUE, TRUE);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    manual.ResetEvent();
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
}

TEST(CSyncObjects, MutexIsOwnedRecursively)
{
    CMutex mutex;
    CSingleLock first(&mutex, TRUE);
    CSingleLock second(&mutex, TRUE);
    EXPECT_TRUE(first.IsLocked());
    EXPECT_TRUE(second.IsLocked());
    EXPECT_TRUE(second.Unlock());
    EXPECT_TRUE(first.Unlock());
}

}  // namespace
