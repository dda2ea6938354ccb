// The keyed configuration files: numbers as the files hold them, lists, keys found
// wherever they stand, and the text form the writer produces.
#include <gtest/gtest.h>

#include <climits>

#include <sys/stat.h>

#include "XmlTestSupport.h"
#include "core/ConfigXml.h"

namespace {

struct NumberCase {
    const char* text;
    int64_t expected;
    const char* why;
};

TEST(ConfigNumbers, ReadLikeTheFilesAreWritten)
{
    // ParseConfigInt is lenient and has no way to report a failure: text without a number and a
    // real 0 look the same to the caller. Numbers out of range stop at the 32-bit limits instead
    // of wrapping to some other value.
    const NumberCase cases[] = {
        {"42", 42, "plain"},
        {"  -17", -17, "leading blanks and a sign"},
        {"+5", 5, "plus sign"},
        {"12abc", 12, "digits up to the first other character"},
        {"abc", 0, "no number reads as 0"},
        {"", 0, "empty"},
        {"99999999999", INT_MAX, "clamped to 32 bits"},
        {"-99999999999", INT_MIN, "clamped below"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(ParseConfigInt(c.text), c.expected) << c.why;
    // 4102444800 is above the 32-bit limit of 2147483647, where ParseConfigInt would have clamped
    // it.
    EXPECT_EQ(ParseConfigInt64("4102444800"), 4102444800LL) << "after 2038 in 64 bits";
    EXPECT_EQ(ParseConfigInt64("99999999999999999999999"), INT64_MAX) << "saturates instead of wrapping";
}

// This parser is the strict counterpart of ParseConfigInt, which would turn "abc" into 0 and "12x"
// into 12. In a list those would become entries that nobody wrote.
TEST(ConfigNumbers, ListItemsMustBeWholeNumbers)
{
    EXPECT_EQ(ParseListNumber(" 100 "), 100);
    EXPECT_EQ(ParseListNumber("-3"), -3);
    EXPECT_FALSE(ParseListNumber("abc")) << "a word is no PID 0";
    EXPECT_FALSE(ParseListNumber("12x")) << "trailing text";
    EXPECT_FALSE(ParseListNumber("-")) << "a sign alone";
    EXPECT_FALSE(ParseListNumber(""));
}

TEST(ConfigNumbers, ListsSkipEmptyAndNonNumericItems)
{
    // Splitting at the commas gives four empty items, "x" and two numbers; what is no number is
    // dropped without failing the rest of the list.
    EXPECT_EQ(ParseNumberList(",,100,,x,200,"), (std::vector<int>{100, 200}));
    EXPECT_EQ(ParseNumberList(""), std::vector<int>{});
    EXPECT_EQ(JoinNumberList({20, 8191, -3}), "20,8191,-3");
    EXPECT_EQ(JoinNumberList({}), "");
}

class ConfigFileTest : public ::testing::Test {
protected:
    ScratchFolder m_folder;
};

TEST_F(ConfigFileTest, KeysAreFoundInAnyOrderAndTheFirstOfTwoCounts)
{
    const std::string path = m_folder.Path("keys.xml");
    WriteFileBytes(path, "<Marlevo><Item><ID>7</ID><Other/><Name>first</Name><Name>second</Name></Item></Marlevo>");
    CConfigFile file;
    ASSERT_TRUE(file.Load(path, "Marlevo"));
    const CConfigNode item = file.Root().Child("Item");
    std::string name;
    // The starting values -1 and 99 do not occur in the file, so a variable that was left
    // untouched can be told from one that was read.
    int id = -1;
    int missing = 99;
    EXPECT_TRUE(item.ReadText("Name", name));
    EXPECT_TRUE(item.ReadInt("ID", id));
    EXPECT_FALSE(item.ReadInt("Enabled", missing));
    EXPECT_EQ(name, "first");
    EXPECT_EQ(id, 7);
    EXPECT_EQ(missing, 99) << "an absent key leaves the default";
}

TEST_F(ConfigFileTest, AnotherRootOrBrokenMarkupIsNoConfiguration)
{
    const std::string other = m_folder.Path("other.xml");
    const std::string broken = m_folder.Path("broken.xml");
    WriteFileBytes(other, "<Other><Input/></Other>");
    // The end tag of the root arrives while Input is still open, so the markup is not well formed
    // even though the root has the right name.
    WriteFileBytes(broken, "<Marlevo><Input></Marlevo>");
    CConfigFile file;
    EXPECT_FALSE(file.Load(other, "Marlevo"));
    EXPECT_FALSE(file.Load(broken, "Marlevo"));
    EXPECT_FALSE(file.Load(m_folder.Path("absent.xml"), "Marlevo"));
}

TEST_F(ConfigFileTest, TextFieldsAreCutOnCharacterBoundaries)
{
    const std::string path = m_folder.Path("cut.xml");
    WriteFileBytes(path, "<Marlevo><Text>ab\xC3\xA9</Text></Marlevo>");  // "abé"
    CConfigFile file;
    ASSERT_TRUE(file.Load(path, "Marlevo"));
    // Four bytes leave room for three bytes of text and the final NUL. The value is four bytes
    // long, 61 62 C3 A9, and a plain cut after three would leave C3 without its second half.
    char field[4];
    ASSERT_TRUE(file.Root().ReadChars("Text", field, sizeof field));
    EXPECT_STREQ(field, "ab") << "the two-byte character does not fit in three bytes";
    size_t wholeLength = 0;
    // The optional last argument receives the length before the cut. Here it is 4, which is not
    // below the size of the field, so the value did not fit with its NUL.
    ASSERT_TRUE(file.Root().ReadChars("Text", field, sizeof field, &wholeLength));
    EXPECT_EQ(wholeLength, 4u) << "the caller can tell that the value was cut";
}

TEST(ConfigReadReport, ACutValueKeepsAFileReadWholeOrInPartButNotARefusedOne)
{
    // A cut value turns a good report into kLossy, because saving the shortened value over the
    // file would lose the rest of it.
    CConfigReadReport read;
    read.NoteCut("gives input \"A\" a szLastTSFile of 300 bytes");
    EXPECT_EQ(read.state, CConfigReadReport::kLossy);
    EXPECT_TRUE(read.KeepsFile());
    EXPECT_EQ(read.problem, "gives input \"A\" a szLastTSFile of 300 bytes");

    CConfigReadReport lossy;
    lossy.state = CConfigReadReport::kLossy;
    lossy.problem = "holds bytes that are not text of its encoding";
    // The earlier problem is kept and the new one is joined to it with a semicolon, so the
    // operator sees both.
    lossy.NoteCut("gives output \"B\" a szIPAddress of 270 bytes");
    EXPECT_EQ(lossy.problem,
              "holds bytes that are not text of its encoding; gives output \"B\" a szIPAddress of 270 bytes");

    CConfigReadReport refused;
    refused.state = CConfigReadReport::kRefused;
    refused.problem = "is not whole XML";
    // A refused report takes no note. Moving it to kLossy would mean that the file had been
    // loaded, as Load returns true for that state.
    refused.NoteCut("anything");
    EXPECT_EQ(refused.state, CConfigReadReport::kRefused);
    EXPECT_EQ(refused.problem, "is not whole XML");
}

TEST_F(ConfigFileTest, WriterMakesOneElementPerLineWithoutDeclaration)
{
    // The constructor opens the root, and the two Close calls below belong to Parameters and
    // Input. The root needs none: the saved file is complete without it.
    CConfigWriter writer("Marlevo");
    writer.Open("Input");
    writer.Key("Name", std::string("A & <B>"));
    writer.Key("ID", 3);
    writer.Open("Parameters");
    writer.Key("Empty", std::string());
    writer.Close();
    writer.Close();
    const std::string path = m_folder.Path("written.xml");
    ASSERT_TRUE(writer.Save(path));
    const std::string text = ReadFileBytes(path);
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // text begins with.
    EXPECT_EQ(text.rfind("<Marlevo>\r\n<Input>\r\n<Name>A &amp; &lt;B&gt;</Name>\r\n<ID>3</ID>\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    EXPECT_EQ(text.find("\n "), std::string::npos) << "no indentation";
    EXPECT_TRUE(XmllintAccepts(path));
    EXPECT_EQ(XmllintString(path, "string(/Marlevo/Input/Name)"), "A & <B>");

    CConfigFile file;
    ASSERT_TRUE(file.Load(path, "Marlevo"));
    // An empty value survives the round trip as an element with empty text.
    EXPECT_EQ(file.Root().Child("Input").Child("Parameters").Child("Empty").Text(), "");
}

TEST_F(ConfigFileTest, SaveCreatesTheMissingFolders)
{
    CConfigWriter writer("Marlevo");
    // Two folder levels are missing, so creating just the last one would not be enough.
    const std::string path = m_folder.Path("Config/deeper/file.xml");
    EXPECT_TRUE(writer.Save(path));
    EXPECT_TRUE(FileExists(path));
}

// What reading tells the operator, and whether the file may be saved over.
struct ReadCase {
    const char* bytes;
    CConfigReadReport::State state;
    const char* problem;  // a part of the problem's text; "" for none
    const char* why;
};

const char kTwoInputsCut[] =
    "<Marlevo>\r\n<Input>\r\n<Name>One</Name>\r\n<ID>1</ID>\r\n</Input>\r\n<Input>\r\n<Name>Two</Na";

// The states differ in what the caller gets. A lossy file is still loaded with its bad bytes
// reported, a refused one is not loaded at all, and an empty one counts as missing, without a
// problem text.
const ReadCase kReadCases[] = {
    {"<Marlevo>\r\n<Input/>\r\n</Marlevo>\r\n", CConfigReadReport::kRead, "", "a whole file"},
    {"", CConfigReadReport::kMissing, "", "an empty file holds nothing to lose"},
    {kTwoInputsCut, CConfigReadReport::kRefused,
     "is not whole XML: the end tag at line 7, column 10 is cut off by the end of the file",
     "cut off inside a tag of its second input"},
    {"<Marlevo>\r\n<Input>\r\n<ID>1</ID>\r\n</Input>\r\n<Input>\r\n<ID>2</ID>\r\n", CConfigReadReport::kRefused,
     "is not whole XML: <Input> begun at line 5, column 1 is never ended", "cut off between two keys"},
    {"<?xml version=\"1.0\" encoding=\"UTF-32\"?>\r\n<Marlevo/>\r\n", CConfigReadReport::kRefused,
     "declares the encoding \"UTF-32\" in its XML declaration", "8-bit bytes cannot be UTF-32"},
    {"<Marlevo>\r\n<Input>\r\n<Name>Caf\xE9</Name>\r\n</Input>\r\n</Marlevo>\r\n", CConfigReadReport::kLossy,
     "holds bytes that are not text of its encoding (the first at line 3, column 10)", "Latin-1 where UTF-8 is read"},
    {"<Other/>", CConfigReadReport::kRefused, "has the root element <Other>, not <Marlevo>", "another root"},
    {"<Marlevo></Input></Marlevo>", CConfigReadReport::kRefused,
     "</Input> at line 1, column 10 closes no open element", "a stray end tag"},
};

TEST_F(ConfigFileTest, ReadingReportsWhatIsWrongAndWhere)
{
    for (const ReadCase& c : kReadCases) {
        const std::string path = m_folder.Path("read.xml");
        WriteFileBytes(path, c.bytes);
        CConfigFile file;
        const bool loaded = file.Load(path, "Marlevo");
        const CConfigReadReport& report = file.Report();
        EXPECT_EQ(loaded, c.state == CConfigReadReport::kRead || c.state == CConfigReadReport::kLossy) << c.why;
        EXPECT_EQ(report.state, c.state) << c.why;
        // An empty expected text is found in any string, so this check says nothing for those
        // cases; the next one makes sure that no problem was reported.
        EXPECT_NE(report.problem.find(c.problem), std::string::npos) << c.why << ": " << report.problem;
        EXPECT_EQ(report.problem.empty(), c.problem[0] == '\0') << c.why << ": " << report.problem;
        // KeepsFile is true where the file holds something that was not fully taken in, so a save
        // would lose it. A file read whole and an empty one may be written over.
        EXPECT_EQ(report.KeepsFile(), c.state == CConfigReadReport::kLossy || c.state == CConfigReadReport::kRefused)
            << c.why;
        EXPECT_FALSE(report.readOnly) << c.why;
    }
    CConfigFile absent;
    EXPECT_FALSE(absent.Load(m_folder.Path("absent.xml"), "Marlevo"));
    EXPECT_EQ(absent.Report().state, CConfigReadReport::kMissing);
    EXPECT_TRUE(absent.Report().problem.empty());
}

TEST_F(ConfigFileTest, AReadOnlyFileIsReportedAndNeverWritten)
{
    const std::string path = m_folder.Path("locked.xml");
    WriteFileBytes(path, "<Marlevo>\r\n</Marlevo>\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    CConfigFile file;
    ASSERT_TRUE(file.Load(path, "Marlevo"));
    // Being read-only is a flag beside the state, so the file can be read whole and still not be
    // open to saving.
    EXPECT_TRUE(file.Report().readOnly);

    CConfigWriter writer("Marlevo");
    writer.Key("ID", 1);
    EXPECT_FALSE(writer.Save(path)) << "even a process that could replace it leaves it";
    EXPECT_EQ(writer.Error(), "the file is read-only");
    EXPECT_EQ(ReadFileBytes(path), "<Marlevo>\r\n</Marlevo>\r\n");
}

TEST_F(ConfigFileTest, AFileThatHoldsTheTextAlreadyIsNotWrittenAgain)
{
    CConfigWriter writer("Marlevo");
    writer.Key("ID", 1);
    const std::string path = m_folder.Path("same.xml");
    ASSERT_TRUE(writer.Save(path));
    // The first save created the file. The two that follow have the same text to write, and the
    // inode number shows whether either of them put a new file in its place.
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_TRUE(writer.Save(path));
    ASSERT_TRUE(writer.Save(path));
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "no new file was renamed over it";

    // The writer accepts further keys after a save. The changed text must reach the file, which
    // shows that the saves above were skipped because the text was equal and not because a second
    // save does nothing.
    writer.Key("Name", std::string("changed"));
    ASSERT_TRUE(writer.Save(path));
    EXPECT_EQ(ReadFileBytes(path), writer.Text());
}

}  // namespace
