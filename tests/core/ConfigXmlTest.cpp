// The keyed configuration files: numbers as the files hold them, lists, keys found
// wherever they stand, and the text form the writer produces.
#include <gtest/gtest.h>

#include <climits>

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
    EXPECT_EQ(ParseConfigInt64("4102444800"), 4102444800LL) << "after 2038 in 64 bits";
    EXPECT_EQ(ParseConfigInt64("99999999999999999999999"), INT64_MAX) << "saturates instead of wrapping";
}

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
    char field[4];
    ASSERT_TRUE(file.Root().ReadChars("Text", field, sizeof field));
    EXPECT_STREQ(field, "ab") << "the two-byte character does not fit in three bytes";
}

TEST_F(ConfigFileTest, WriterMakesOneElementPerLineWithoutDeclaration)
{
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
    EXPECT_EQ(text.rfind("<Marlevo>\r\n<Input>\r\n<Name>A &amp; &lt;B&gt;</Name>\r\n<ID>3</ID>\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    EXPECT_EQ(text.find("\n "), std::string::npos) << "no indentation";
    EXPECT_TRUE(XmllintAccepts(path));
    EXPECT_EQ(XmllintString(path, "string(/Marlevo/Input/Name)"), "A & <B>");

    CConfigFile file;
    ASSERT_TRUE(file.Load(path, "Marlevo"));
    EXPECT_EQ(file.Root().Child("Input").Child("Parameters").Child("Empty").Text(), "");
}

TEST_F(ConfigFileTest, SaveCreatesTheMissingFolders)
{
    CConfigWriter writer("Marlevo");
    const std::string path = m_folder.Path("Config/deeper/file.xml");
    EXPECT_TRUE(writer.Save(path));
    EXPECT_TRUE(FileExists(path));
}

}  // namespace
