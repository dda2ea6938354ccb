// Inputs.xml: what is written reads back the same, hand-edited files read whole,
// and the file stays byte for byte the same through a read and a write.
#include <gtest/gtest.h>

#include <cstring>

#include "app/InputsXml.h"
#include "core/ConfigXml.h"
#include "engine/TSInputContainer.h"
#include "tests/core/TempFolder.h"
#include "tests/core/XmlTestSupport.h"

namespace {

std::unique_ptr<CTSInputContainer> MakeInput(const char* name, int id)
{
    auto input = std::make_unique<CTSInputContainer>(nullptr, name);
    input->m_id = id;
    return input;
}

class InputsXmlTest : public ::testing::Test {
protected:
    std::string Path() const { return m_folder.File("Config/Inputs.xml"); }
    // Writes the text to a file and reads it back through the real reader. Each call replaces
    // hand.xml, which is fine because the returned list holds everything the tests look at.
    CInputList ReadText(const std::string& text)
    {
        m_folder.Write("hand.xml", text);
        return ReadInputsXml(m_folder.File("hand.xml"), nullptr);
    }
    TempFolder m_folder;
};

TEST_F(InputsXmlTest, WrittenInputsReadBackWithEveryField)
{
    CInputList inputs;
    // The name mixes two-byte UTF-8 letters with & and angle brackets, which the writer has to
    // escape for the file to stay well-formed.
    inputs.push_back(MakeInput("Satellite \xC3\xA9t\xC3\xA9 & <news>", 4));
    // The reference stays valid when the second input is added below: the list holds pointers, so
    // growing it does not move the container itself.
    CTSInputContainer& first = *inputs.back();
    first.m_enabled = 0;
    first.m_pluginName = "File Input";
    first.m_pluginPath = "C:\\Plugins\\FileInput.so";
    CDeviceParameters& p = first.m_deviceParameters;
    p.Disabled = 1;
    p.Actdevice = -2;
    std::strcpy(p.szLastChannel, "Channel 5");
    p.Frequency = 11778000;
    p.SatLnbFrequency = 9750000;
    p.Symbolrate = 27500;
    // The seven index fields from here on take seven different values, 3 to 9, so a key stored in
    // or read into a neighbour's field breaks the comparison.
    p.ModulationIndex = 3;
    p.GuardIntervalIndex = 4;
    p.BandwidthIndex = 5;
    p.SatDiseqcIndex = 6;
    p.SatFECIndex = 7;
    p.SatLnbSelectionIndex = 8;
    p.SatPolarityIndex = 9;
    p.UseHighVoltage = 1;
    p.IsDVBS2 = 1;
    std::strcpy(p.szLastTSFile, "D:\\streams\\demo.ts");
    p.Deviceserial = 12345;
    p.Deviceport = 2;
    std::strcpy(p.szIPAddress, "239.1.2.3");
    p.IPPort = 1234;
    std::strcpy(p.szBindAddress, "127.0.0.1");
    p.BindPort = 5000;
    p.Looped = 1;
    p.Lock2FixedBitrate = 1;
    p.FixedBitrate = 38000000;
    // 0 and 8191 are the two ends of the 13-bit PID range, where an off-by-one in the loop over
    // PIDs would show.
    for (int pid : {0, 100, 200, 8191})
        first.SetPidIgnored(pid, true);
    inputs.push_back(MakeInput("Second", 5));

    ASSERT_TRUE(WriteInputsXml(Path(), inputs));
    EXPECT_TRUE(XmllintAccepts(Path()));
    // Looks at the file itself, since a mistake made alike in writing and reading would cancel out
    // in the comparison further down.
    EXPECT_EQ(XmllintString(Path(), "string(/Marlevo/Input[1]/InputParameters/IgnorePIDs)"), "0,100,200,8191");

    const CInputList read = ReadInputsXml(Path(), nullptr);
    ASSERT_EQ(read.size(), 2u);
    const CTSInputContainer& back = *read[0];
    EXPECT_EQ(back.m_name, first.m_name);
    EXPECT_EQ(back.m_id, 4);
    EXPECT_EQ(back.m_enabled, 0);
    EXPECT_EQ(back.m_pluginName, "File Input");
    EXPECT_EQ(back.m_pluginPath, first.m_pluginPath);
    // Compares every byte of the structure, including what follows the terminator in each text and
    // any padding, so a new structure has to start with the same bytes each time. A field added
    // later is covered as soon as this test sets it.
    EXPECT_EQ(std::memcmp(&back.m_deviceParameters, &first.m_deviceParameters, sizeof(CDeviceParameters)), 0);
    // Goes through all PIDs, not just the four that were set, so that one ignored by mistake is
    // noticed too.
    for (int pid = 0; pid < kPidCount; ++pid)
        ASSERT_EQ(back.IsPidIgnored(pid), first.IsPidIgnored(pid)) << pid;
    EXPECT_EQ(read[1]->m_name, "Second");
    EXPECT_EQ(read[1]->m_id, 5);
}

TEST_F(InputsXmlTest, ReadingAndWritingKeepsTheFileByteForByte)
{
    CInputList inputs;
    inputs.push_back(MakeInput("One", 1));
    inputs.back()->SetPidIgnored(33, true);
    ASSERT_TRUE(WriteInputsXml(Path(), inputs));
    const std::string before = m_folder.Read("Config/Inputs.xml");
    // The list is read completely before the writer is called, so the file can be replaced under
    // the same path.
    ASSERT_TRUE(WriteInputsXml(Path(), ReadInputsXml(Path(), nullptr)));
    EXPECT_EQ(m_folder.Read("Config/Inputs.xml"), before);
    // Fixes the layout as well: one element per line, the name before the ID, and CR LF line ends.
    EXPECT_NE(before.find("<Name>One</Name>\r\n<ID>1</ID>\r\n"), std::string::npos) << before;
}

struct IgnoreCase {
    const char* text;
    std::vector<int> ignored;
    const char* why;
};

TEST_F(InputsXmlTest, IgnoredPidListsKeepOnlyRealPids)
{
    // A conversion in the manner of atoi would turn "abc" into 0 and so ignore PID 0; the expected
    // {300} rules that out. Likewise -1 must be dropped and not moved up to 0.
    const IgnoreCase cases[] = {
        {",,100,,200,", {100, 200}, "empty items are skipped"},
        {"abc,300", {300}, "a word is not PID 0"},
        {"9000,-1,8191", {8191}, "outside 0..8191 nothing is set"},
        {" 7 , 8 ", {7, 8}, "blanks around numbers"},
    };
    for (const IgnoreCase& c : cases) {
        const CInputList read = ReadText(std::string("<Marlevo><Input><InputParameters><IgnorePIDs>") + c.text +
                                         "</IgnorePIDs></InputParameters></Input></Marlevo>");
        ASSERT_EQ(read.size(), 1u) << c.why;
        std::vector<int> ignored;
        // Collects in ascending order, so the expected lists in the table have to be ascending
        // too.
        for (int pid = 0; pid < kPidCount; ++pid) {
            if (read[0]->IsPidIgnored(pid))
                ignored.push_back(pid);
        }
        EXPECT_EQ(ignored, c.ignored) << c.why;
    }
}

TEST_F(InputsXmlTest, HandEditedFilesReadWhateverTheKeyOrder)
{
    const CInputList read = ReadText(
        "<Marlevo><Input><ID>9</ID><Name>Swapped</Name><InputParameters><FixedBitrate>5</FixedBitrate>"
        "<Disabled>257</Disabled></InputParameters></Input></Marlevo>");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->m_id, 9) << "the ID before the name is still read";
    EXPECT_EQ(read[0]->m_name, "Swapped");
    EXPECT_EQ(read[0]->m_deviceParameters.FixedBitrate, 5);
    // 257 is 0x101, and its low 8 bits are 0x01.
    EXPECT_EQ(read[0]->m_deviceParameters.Disabled, 1) << "only the low 8 bits of Disabled";
}

TEST_F(InputsXmlTest, DefaultsFillWhatTheFileLeavesOut)
{
    // An empty Input element still counts as one input, filled with defaults, while the unknown
    // element beside it is passed over.
    const CInputList read = ReadText("<Marlevo><Input/><Other/></Marlevo>");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->m_name, "Temp");
    EXPECT_EQ(read[0]->m_id, -1);
    EXPECT_EQ(read[0]->m_enabled, 1);
    EXPECT_TRUE(read[0]->m_pluginName.empty());
}

TEST_F(InputsXmlTest, NoInputFromEmptyForeignOrBrokenFiles)
{
    EXPECT_TRUE(ReadText("<Marlevo></Marlevo>").empty());
    EXPECT_TRUE(ReadText("<Inputs><Input/></Inputs>").empty());
    // The input begun before the text breaks off is not handed out with defaults: a file that is
    // not well-formed gives nothing.
    EXPECT_TRUE(ReadText("<Marlevo><Input>").empty());
    EXPECT_TRUE(ReadInputsXml(m_folder.File("absent.xml"), nullptr).empty());
}

TEST_F(InputsXmlTest, LongTextsAreCutToTheirFields)
{
    const std::string longName(500, 'x');
    const CInputList read = ReadText("<Marlevo><Input><Name>" + longName +
                                     "</Name><InputParameters><szLastChannel>" + longName +
                                     "</szLastChannel></InputParameters></Input></Marlevo>");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->m_name, longName) << "names have no limit";
    // The 500 letters are cut to 399, which leaves the last byte of the field for the terminator.
    EXPECT_EQ(std::strlen(read[0]->m_deviceParameters.szLastChannel), size_t{kDeviceChannelTextSize - 1});
}

// A value longer than its field is cut in memory only: the report names the input and
// the key, and marks the file as one not to be saved over unless the inputs change.
TEST_F(InputsXmlTest, AValueLongerThanItsFieldIsReportedAndKeepsTheFile)
{
    struct Case {
        const char* why;
        std::string parameters;
        const char* expected;  // in the report's problem; empty: read whole
    };
    // 5 bytes of "/srv/" and 295 letters make the 300 that the report has to quote.
    const std::string path300 = "/srv/" + std::string(295, 'p');
    // 259 bytes is the longest path that fits, so that case must raise no report, while 261 and
    // 262 are both cut. Their different lengths show which field each part of the report speaks
    // of, and the expected text runs across the "; " that joins the two parts, which also fixes
    // their order.
    const Case cases[] = {
        {"a 300-byte recording path", "<szLastTSFile>" + path300 + "</szLastTSFile>",
         "gives input \"News\" a szLastTSFile of 300 bytes, more than the 259 it can hold"},
        {"a channel of 400 bytes", "<szLastChannel>" + std::string(400, 'c') + "</szLastChannel>",
         "gives input \"News\" a szLastChannel of 400 bytes, more than the 399 it can hold"},
        {"a full field", "<szLastTSFile>" + std::string(259, 'p') + "</szLastTSFile>", ""},
        {"two cut fields", "<szIPAddress>" + std::string(261, 'a') + "</szIPAddress><szBindAddress>" +
                               std::string(262, 'b') + "</szBindAddress>",
         "a szIPAddress of 261 bytes, more than the 259 it can hold; gives input \"News\" a szBindAddress of 262"},
    };
    for (const Case& c : cases) {
        m_folder.Write("hand.xml", "<Marlevo><Input><Name>News</Name><InputParameters>" + c.parameters +
                                       "</InputParameters></Input></Marlevo>");
        // A new report for each case, so that a problem found in an earlier one cannot satisfy or
        // spoil the checks of the next.
        CConfigReadReport report;
        const CInputList read = ReadInputsXml(m_folder.File("hand.xml"), nullptr, &report);
        ASSERT_EQ(read.size(), 1u) << c.why;
        if (std::string(c.expected).empty()) {
            // A value that just fits leaves the state at kRead, and the file may then be saved
            // over.
            EXPECT_EQ(report.state, CConfigReadReport::kRead) << c.why;
            EXPECT_FALSE(report.KeepsFile()) << c.why;
            continue;
        }
        EXPECT_TRUE(report.KeepsFile()) << c.why;
        EXPECT_NE(report.problem.find(c.expected), std::string::npos) << c.why << ": " << report.problem;
    }
}

}  // namespace
