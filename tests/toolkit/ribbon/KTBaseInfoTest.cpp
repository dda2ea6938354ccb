/*
 * Tests how ribbon descriptions are loaded, saved and parsed. RecordingInfo stands in for a real
 * description: it counts the documents it is given and keeps the last text, so a loader test can
 * tell a failure before parsing from a refusal by the description. The writer tests work in a
 * folder of their own, made by TempFolder, and compare the bytes on disk. The remaining tests call
 * the file-name, id-record and element-creation helpers directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "toolkit/ribbon/description/FileWriter.h"
#include "toolkit/ribbon/description/KTBaseInfoLoader.h"
#include "toolkit/ribbon/description/KTBaseInfoWriter.h"
#include "toolkit/ribbon/description/KTTagManager.h"

HINSTANCE MarlevoResources_ribbontests();

namespace {

namespace fs = std::filesystem;

// A description that records what it was given and writes a fixed text.
class RecordingInfo : public CKTBaseInfo {
public:
    RecordingInfo() : CKTBaseInfo(1, 0) {}
    // The bytes C3 A9 are one character in UTF-8, so a saved file shows whether they were kept or
    // encoded a second time.
    void ToTag(CString& text) const override { CKTTagManager::WriteItem(text, "ROOT", "<A>\xC3\xA9</A>"); }

    int m_calls = 0;
    CString m_text;

protected:
    // The call is counted before the text is judged, so a refused document counts too. The root
    // may stand anywhere in the text, which is why a byte-order mark in front of it does no harm.
    BOOL ReadDocument(const CString& text) override
    {
        ++m_calls;
        m_text = text;
        return text.Find("<DAVI_RIBBON>") >= 0;
    }
};

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps each CR LF as it is on disk, which the exact comparisons depend on.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the test goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test a folder named after it, so that counting the folder's entries reveals a
// leftover temporary file.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::path(MARLEVO_BINARY_DIR) / "tmp" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted earlier run may have left, because a stale file would upset
        // the entry counts.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // The owner's rights are added first so that the entries can be removed, and the error
        // code keeps a failed clean-up from throwing out of the teardown.
        std::error_code ignored;
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_folder, ignored);
    }
    fs::path m_folder;
};

TEST(KTBaseInfoLoader, FailuresReturnFalseWithoutCallingTheDescription)
{
    RecordingInfo info;
    CKTBaseInfoLoader loader(info, "DAVI_RIBBON_XML", 7);
    EXPECT_EQ(info.GetFlags(), 7u) << "the constructor stores the flags";
    const HINSTANCE module = MarlevoResources_ribbontests();
    // Each of these calls has to fail before ReadDocument is reached, so the call count stays 0 to
    // the end.
    EXPECT_FALSE(loader.LoadFromBuffer(nullptr));
    EXPECT_FALSE(loader.LoadFromResource("EMPTY", nullptr, module)) << "a resource of size 0";
    EXPECT_FALSE(loader.LoadFromResource("ABSENT", nullptr, module));
    EXPECT_FALSE(loader.LoadFromResource(nullptr, nullptr, module));
    EXPECT_FALSE(loader.LoadFromFile(nullptr));
    EXPECT_FALSE(loader.LoadFromFile("/nonexistent/folder/ribbon.xml"));
    EXPECT_EQ(info.m_calls, 0);

    CKTBaseInfoLoader untyped(info, nullptr, 0);
    EXPECT_FALSE(untyped.LoadFromResource("RIBBON", nullptr, module)) << "no type and no default type";
    EXPECT_EQ(info.m_calls, 0);
}

TEST(KTBaseInfoLoader, ResourcesWithAndWithoutByteOrderMarkLoad)
{
    RecordingInfo info;
    CKTBaseInfoLoader loader(info, "DAVI_RIBBON_XML", 0);
    const HINSTANCE module = MarlevoResources_ribbontests();
    EXPECT_TRUE(loader.LoadFromResource("RIBBON", nullptr, module));
    EXPECT_EQ(loader.GetModule(), module);
    EXPECT_GE(info.m_text.Find("Home &amp; Start"), 0);
    EXPECT_TRUE(loader.LoadFromResource("BOM", nullptr, module)) << "the root is found behind a byte-order mark";
    EXPECT_FALSE(loader.LoadFromResource("NOTEXT", nullptr, module)) << "the description refuses it";
    // The refused resource counts as well: it was found and read, and the FALSE came from
    // ReadDocument.
    EXPECT_EQ(info.m_calls, 3);
}

TEST_F(TempFolder, FilesLoadAndEmptyFilesDoNot)
{
    RecordingInfo info;
    CKTBaseInfoLoader loader(info, nullptr, 0);
    WriteFile(m_folder / "empty.xml", "");
    EXPECT_FALSE(loader.LoadFromFile((m_folder / "empty.xml").c_str()));
    EXPECT_EQ(info.m_calls, 0);
    // The text starts with the UTF-8 byte-order mark EF BB BF; E2 82 AC is the euro sign, U+20AC.
    WriteFile(m_folder / "one.xml", "\xEF\xBB\xBF<DAVI_RIBBON>\xE2\x82\xAC</DAVI_RIBBON>");
    EXPECT_TRUE(loader.LoadFromFile((m_folder / "one.xml").c_str()));
    EXPECT_GE(info.m_text.Find("\xE2\x82\xAC"), 0) << "characters beyond Latin-1 survive";
}

TEST_F(TempFolder, SaveXmlWritesDeclarationUtf8CrLfAndNoFinalBreak)
{
    RecordingInfo info;
    CKTBaseInfoWriter writer(info);
    const fs::path target = m_folder / "out.xml";
    ASSERT_TRUE(writer.SaveXML(target.c_str()));
    // The accented character keeps its two bytes, nested items are indented by a tab, and the text
    // stops right after the closing root tag.
    EXPECT_EQ(ReadFile(target),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<ROOT>\r\n\t<A>\xC3\xA9</A>\r\n</ROOT>");
    EXPECT_FALSE(writer.SaveXML(""));
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

// Refuses the first read-only file and reports it.
class ReportingWriter : public CKTBaseInfoWriter {
public:
    using CKTBaseInfoWriter::CKTBaseInfoWriter;
    void OnReadOnlyFile(const CString& path) override { m_reported = path; }
    CString m_reported;
};

TEST_F(TempFolder, ReadOnlyTargetIsRefusedAndUntouched)
{
    RecordingInfo info;
    ReportingWriter writer(info);
    const fs::path target = m_folder / "locked.xml";
    WriteFile(target, "old");
    // Mode 0444 takes the write right from the file but not from the folder, so a rename over the
    // file would still be possible; the writer has to check the target itself.
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_FALSE(writer.Save(target.c_str()));
    EXPECT_EQ(writer.m_reported, CString(target.c_str()));
    EXPECT_FALSE(writer.SaveXML(target.c_str())) << "the rename would replace a read-only file";
    EXPECT_EQ(ReadFile(target), "old");
    CStringArray paths;
    paths.Add((m_folder / "absent.xml").c_str());
    EXPECT_TRUE(writer.CheckFiles(paths)) << "files that do not exist pass";
}

// Writes part of its data and then fails, as a full disk would.
class FailingWriter : public CFileWriter {
public:
    explicit FailingWriter(bool throwError) : m_throw(throwError) {}
    BOOL WriteData(CFile& file) const override
    {
        // Seven bytes are written before the failure, so a writer that opened the target directly
        // would already have destroyed the old contents.
        file.Write("partial", 7);
        if (m_throw)
            AfxThrowFileException(CFileException::diskFull);
        return FALSE;
    }

private:
    bool m_throw;
};

TEST_F(TempFolder, AWriteThatFailsMidwayLeavesTheOldFile)
{
    const fs::path target = m_folder / "keep.xml";
    WriteFile(target, "old contents");
    // Both ways of failing have to end alike: Write returns FALSE for a FALSE from WriteData and
    // also turns the file exception into FALSE instead of letting it out.
    for (bool throwError : {false, true}) {
        FailingWriter writer(throwError);
        EXPECT_FALSE(writer.Write(target.c_str()));
        EXPECT_EQ(ReadFile(target), "old contents");
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1)
            << "the temporary file is removed";
    }
}

TEST_F(TempFolder, TextFileHasCrLfBetweenLinesOnly)
{
    RecordingInfo info;
    CKTBaseInfoWriter writer(info);
    CStringArray lines;
    lines.Add("a");
    lines.Add("b");
    const fs::path target = m_folder / "lines.txt";
    ASSERT_TRUE(writer.WriteTextFile(target.c_str(), lines));
    EXPECT_EQ(ReadFile(target), "a\r\nb");
    // The line feed would gain a carriage return in a text conversion, and the zero byte would end
    // the data if it were treated as a string.
    const char bytes[] = {'\n', '\0', 'x'};
    ASSERT_TRUE(writer.WriteBinaryFile(target.c_str(), bytes, sizeof bytes));
    EXPECT_EQ(ReadFile(target), std::string(bytes, sizeof bytes)) << "binary files are written unchanged";
}

TEST(KTBaseInfo, SplitFileNameExtTakesBothSeparators)
{
    // The name starts after the last slash, backslash or drive colon, and the extension starts at
    // the last dot and includes it. So "dir/sub\file.tar.gz" gives "file.tar" and ".gz".
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
    } const cases[] = {
        {"C:\\docs\\report.final.txt", "report.final", ".txt"},
        {"/home/user/notes", "notes", ""},
        {"dir/sub\\file.tar.gz", "file.tar", ".gz"},
        {"C:name.ext", "name", ".ext"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // The outputs start non-empty so that the empty path proves they are cleared and not just
        // left alone.
        CString name("x"), extension("y");
        SplitFileNameExt(c.path, name, extension);
        EXPECT_EQ(name, CString(c.name)) << c.path;
        EXPECT_EQ(extension, CString(c.extension)) << c.path;
    }
    const CString longName = CString('n', 400) + ".ext";
    CString name, extension;
    SplitFileNameExt("C:\\" + longName, name, extension);
    EXPECT_EQ(name.GetLength(), 400) << "no fixed-size buffer cuts a long name";
}

TEST(KTBaseInfo, IdRecordsReadBothFormsAndWriteTheirItems)
{
    CKTBaseInfo::XID id;
    EXPECT_TRUE(id.FromTag("<NAME>ID_FILE_OPEN</NAME><VALUE>57601</VALUE>"));
    EXPECT_EQ(id.m_Name, "ID_FILE_OPEN");
    EXPECT_EQ(id.m_Value, 57601);
    // Text without tags is taken as the name and leaves the value 3 as it was; a lone VALUE item
    // likewise leaves the name "KEEP".
    CKTBaseInfo::XID bare;
    bare.m_Value = 3;
    EXPECT_TRUE(bare.FromTag("ID_FILE_OPEN"));
    EXPECT_EQ(bare.m_Name, "ID_FILE_OPEN");
    EXPECT_EQ(bare.m_Value, 3);
    CKTBaseInfo::XID valueOnly;
    valueOnly.m_Name = "KEEP";
    EXPECT_TRUE(valueOnly.FromTag("<VALUE>5</VALUE>"));
    EXPECT_EQ(valueOnly.m_Name, "KEEP");
    EXPECT_EQ(valueOnly.m_Value, 5);

    // With the format at 0 the items follow each other without line breaks or tabs. The setting is
    // static, so it is put back to 1 at the end for the other tests.
    CKTTagManager::s_format = 0;
    CString text;
    id.ToTag(text);
    EXPECT_EQ(text, "<NAME>ID_FILE_OPEN</NAME><VALUE>57601</VALUE>");

    CKTBaseInfo::XImage image;
    image.m_ID = id;
    CString imageText;
    image.ToTag(imageText);
    EXPECT_EQ(imageText, text) << "an id whose bitmaps were not loaded is still written";
    CKTBaseInfo::XImage unnamed;
    CString unnamedText;
    unnamed.ToTag(unnamedText);
    EXPECT_TRUE(unnamedText.IsEmpty()) << "an image record without an id writes nothing";
    CKTTagManager::s_format = 1;
}

TEST(KTBaseInfo, CreateElementNeedsFactoryAndKnownName)
{
    // A factory answers an unknown name with null, and CreateElement then returns null as well. A
    // description without an ELEMENT_NAME item gives null even with a factory.
    auto factory = [](const CString& name) -> CKTBaseInfo::XBase* {
        return name == "Known" ? new CKTBaseInfo::XBase("Known") : nullptr;
    };
    EXPECT_EQ(CKTBaseInfo::CreateElement("<ELEMENT_NAME>Known</ELEMENT_NAME>", nullptr), nullptr);
    EXPECT_EQ(CKTBaseInfo::CreateElement("<ACCTESTING_NAME>x</ACCTESTING_NAME>", factory), nullptr);
    EXPECT_EQ(CKTBaseInfo::CreateElement("<ELEMENT_NAME>Other</ELEMENT_NAME>", factory), nullptr);
    auto element = CKTBaseInfo::CreateElement(
        "<ELEMENT_NAME>Known</ELEMENT_NAME><ACCTESTING_NAME>a &amp; b</ACCTESTING_NAME>", factory);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_strAccTestingName, "a & b");
}

}  // namespace
