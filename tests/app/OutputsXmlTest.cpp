// Outputs.xml: outputs with every processor kind read back the same, the file stays
// byte for byte the same through a read and a write, and hand-edited or odd files
// read as far as they make sense.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/OutputsXml.h"
#include "app/ProcessorFactory.h"
#include "core/ConfigXml.h"
#include "engine/DVBOutputContainer.h"
#include "engine/ProcessorGlobal.h"
#include "processors/ProcessorAudioLevelController.h"
#include "tests/core/TempFolder.h"
#include "tests/core/XmlTestSupport.h"

namespace {

CProcessorRecord AudioLevelRecord()
{
    CProcessorRecord record;
    record.type = kProcessorAudioLevelController;
    record.selectedPids = {256, 257};
    // Each level is paired with its PID. -30 is the lowest level accepted, so the record also
    // covers that bound.
    record.levels = {{256, 3}, {257, -30}};
    return record;
}

CProcessorRecord RecorderRecord()
{
    CProcessorRecord record;
    record.type = kProcessorRecorder;
    // 20 and 8191 are the first and last PID that can be selected.
    record.selectedPids = {20, 8191};
    record.recorder.name = "Night recording";
    record.recorder.buffer = 1800;
    record.recorder.dropNullPackets = true;
    record.recorder.positivePidFilter = true;
    // Uses CR LF between the numbers because that is what the reader produces from the stored #; a
    // bare LF would not come back the same.
    record.recorder.pidFilter = "100\r\n200";
    CRecorderSchedule daily;
    daily.Enabled = true;
    daily.Name = "Daily";
    daily.OutputPath = "D:\\Records";
    daily.ScheduleMode = 2;
    daily.RecordMode = 1;
    daily.FileMode = 1;
    daily.StartDateTime = 1700000000;
    daily.CheckDay = 0x7F;
    daily.TotalFiles = 10;
    daily.Duration = 3600;
    daily.FileSizeMB = 500;
    daily.AutoEraseFiles = true;
    // A copy that differs only in name and start time, so that a schedule read into the wrong slot
    // shows in these two.
    CRecorderSchedule future = daily;
    future.Name = "After 2038";
    // This number of seconds lies in the year 2100 and exceeds 2147483647, the most a signed
    // 32-bit value can hold, so any step that narrows the time would change it.
    future.StartDateTime = 4102444800;
    record.recorder.schedules = {daily, future};
    return record;
}

CProcessorRecord SubtitleRecord()
{
    CProcessorRecord record;
    record.type = kProcessorSubtitle;
    record.selectedPids = {1025};
    record.subtitle.onlyOutputPsiSub = true;
    record.subtitle.outputTsid = 1234;
    record.subtitle.inputPmtPid = 4096;
    record.subtitle.outputPmtPid = 4097;
    record.subtitle.outputPmtProgramNumber = 7;
    // 31 is the highest value of the 5-bit version field in a PAT.
    record.subtitle.patVersionNumber = 31;
    record.subtitle.pmtVersionNumber = 5;
    record.subtitle.extraPmtBytes = "0A04656E6700";
    CSubProcessorSettings item;
    item.m_label = "English";
    item.m_languageCode = "eng";
    item.m_inputPid = 1030;
    item.m_teletextPage = 0x888;
    item.m_outputPid = 1031;
    // The file keeps three decimals, and 0.75 is exact both there and in binary, so it survives
    // the trip without rounding.
    item.m_outlineThickness = 0.75f;
    item.m_overrideColour = true;
    // With the top bit set the colour is above the signed 32-bit range, which tests that the sign
    // used in the file is undone on reading.
    item.m_textColour = 0xFF00FFFF;
    item.m_inputReaderId = 2;
    item.m_useDisplayDefinitionSegment = true;
    item.m_italic = true;
    item.m_fontFile = "DejaVuSans.ttf";
    // The second item differs in label, page and the display definition flag; a value carried over
    // from the first item while reading would therefore be seen.
    CSubProcessorSettings second = item;
    second.m_label = "Deutsch";
    second.m_useDisplayDefinitionSegment = false;
    second.m_pageId = 2;
    record.subtitle.items = {item, second};
    return record;
}

CProcessorRecord PlainRecord(int type, std::vector<int> pids)
{
    CProcessorRecord record;
    record.type = type;
    record.selectedPids = std::move(pids);
    return record;
}

// The record of each processor as the file would store it, in the written form.
std::string Stored(const CProcessorRecord& record)
{
    // Comparing the written text covers every stored field at once. A field that the writer leaves
    // out or spoils would look equal on both sides, so values at risk need a check of their own.
    CConfigWriter writer("Processor");
    WriteProcessorRecord(writer, record);
    return writer.Text();
}

class OutputsXmlTest : public ::testing::Test {
protected:
    std::string Path() const { return m_folder.File("Config/Outputs.xml"); }
    // Each call replaces hand.xml; the processors are built by the same codec as in the round-trip
    // tests.
    COutputList ReadText(const std::string& text)
    {
        m_folder.Write("hand.xml", text);
        return ReadOutputsXml(m_folder.File("hand.xml"), ProcessorCodec());
    }
    static std::string Wrap(const std::string& processors)
    {
        // The empty OutputParameters element is essential: without one in the output its
        // processors are not read.
        return "<Marlevo><Output><OutputParameters/><Processors>" + processors + "</Processors></Output></Marlevo>";
    }
    TempFolder m_folder;
};

TEST_F(OutputsXmlTest, EveryProcessorKindReadsBack)
{
    COutputList outputs;
    outputs.push_back(std::make_unique<CDVBOutputContainer>("Studio \xC3\xA9 & <1>", 3));
    // Stays valid after the second output is added, because the list holds pointers and the
    // container itself does not move.
    CDVBOutputContainer& output = *outputs.back();
    output.m_enabled = 0;
    output.m_pluginName = "UDP Output";
    output.m_pluginPath = "C:\\Plugins\\UdpOutput.so";
    output.m_outputType = 1;
    output.m_sourceInputId = 2;
    output.m_parameters.Actdevice = 1;
    std::strcpy(output.m_parameters.szBindAddress, "127.0.0.1");
    output.m_parameters.BindPort = 1234;
    output.m_parameters.IPPort = 7;
    // The order matters: the checks below expect the recorder at index 2 and the subtitle
    // processor at index 4. The two plain records show that an empty PID list comes back as well.
    const std::vector<CProcessorRecord> records = {AudioLevelRecord(), PlainRecord(kProcessorRandomAccessPatcher, {}),
                                                   RecorderRecord(), PlainRecord(kProcessorSdtGenerator, {}),
                                                   SubtitleRecord()};
    for (const CProcessorRecord& record : records)
        output.AddProcessor(MakeProcessor(record));
    outputs.push_back(std::make_unique<CDVBOutputContainer>("Empty", 4));

    ASSERT_TRUE(WriteOutputsXml(Path(), outputs, ProcessorCodec()));
    EXPECT_TRUE(XmllintAccepts(Path()));
    // Counts in the file itself that each record gave one element, independently of the reader.
    EXPECT_EQ(XmllintString(Path(), "count(/Marlevo/Output[1]/Processors/Processor)"), "5");

    const COutputList read = ReadOutputsXml(Path(), ProcessorCodec());
    ASSERT_EQ(read.size(), 2u);
    const CDVBOutputContainer& back = *read[0];
    EXPECT_EQ(back.m_name, output.m_name);
    EXPECT_EQ(back.m_id, 3);
    EXPECT_EQ(back.m_enabled, 0);
    EXPECT_EQ(back.m_pluginName, "UDP Output");
    EXPECT_EQ(back.m_pluginPath, output.m_pluginPath);
    EXPECT_EQ(back.m_outputType, 1);
    EXPECT_EQ(back.m_sourceInputId, 2);
    // Covers all device parameters byte by byte, including the unused ends of the texts, so new
    // containers have to start out with identical bytes.
    EXPECT_EQ(std::memcmp(&back.m_parameters, &output.m_parameters, sizeof(CDeviceParameters)), 0);
    ASSERT_EQ(back.Processors().size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const CProcessorRecord described = DescribeProcessor(*back.Processors()[i]);
        EXPECT_EQ(described.type, records[i].type);
        // Compared with the original record, not with the processor that was written, so a loss in
        // either conversion shows.
        EXPECT_EQ(Stored(described), Stored(records[i])) << "processor " << i;
    }
    // These values are checked directly because the text comparison above would not notice one
    // that the writer spoils in the same way on both sides.
    const CProcessorRecord recorder = DescribeProcessor(*back.Processors()[2]);
    ASSERT_EQ(recorder.recorder.schedules.size(), 2u);
    EXPECT_EQ(recorder.recorder.schedules[1].StartDateTime, 4102444800) << "after 2038";
    EXPECT_EQ(recorder.recorder.pidFilter, "100\r\n200");
    const CProcessorRecord subtitle = DescribeProcessor(*back.Processors()[4]);
    ASSERT_EQ(subtitle.subtitle.items.size(), 2u);
    EXPECT_EQ(subtitle.subtitle.outputTsid, 1234) << "TS IDs other than 0 and 1";
    EXPECT_TRUE(subtitle.subtitle.items[0].m_useDisplayDefinitionSegment);
    EXPECT_FALSE(subtitle.subtitle.items[1].m_useDisplayDefinitionSegment);
    EXPECT_FLOAT_EQ(subtitle.subtitle.items[0].m_outlineThickness, 0.75f);
    EXPECT_EQ(subtitle.subtitle.items[0].m_textColour, 0xFF00FFFFu);
    EXPECT_EQ(read[1]->m_name, "Empty");
    // An output without processors has to come back empty and not inherit those of the output
    // before it.
    EXPECT_TRUE(read[1]->Processors().empty());
}

TEST_F(OutputsXmlTest, ReadingAndWritingKeepsTheFileByteForByte)
{
    COutputList outputs;
    outputs.push_back(std::make_unique<CDVBOutputContainer>("One", 1));
    outputs.back()->AddProcessor(MakeProcessor(AudioLevelRecord()));
    outputs.back()->AddProcessor(MakeProcessor(RecorderRecord()));
    outputs.back()->AddProcessor(MakeProcessor(SubtitleRecord()));
    ASSERT_TRUE(WriteOutputsXml(Path(), outputs, ProcessorCodec()));
    const std::string before = m_folder.Read("Config/Outputs.xml");
    // The inner read is complete before the outer write begins, so both can use the same path. Any
    // default, rounding or reordering added on the way would change the bytes.
    ASSERT_TRUE(WriteOutputsXml(Path(), ReadOutputsXml(Path(), ProcessorCodec()), ProcessorCodec()));
    EXPECT_EQ(m_folder.Read("Config/Outputs.xml"), before);
    EXPECT_NE(before.find("<PIDFilter>100#200</PIDFilter>"), std::string::npos) << "line breaks stored as #";
    EXPECT_NE(before.find("<StartDateTime>4102444800</StartDateTime>"), std::string::npos);
    EXPECT_NE(before.find("<f_outline_thickness>0.750</f_outline_thickness>"), std::string::npos);
    // 0xFF00FFFF is 4278255615; less 4294967296 that is -16711681.
    EXPECT_NE(before.find("<TextColor>-16711681</TextColor>"), std::string::npos) << "colours as signed numbers";
}

TEST_F(OutputsXmlTest, SelectedPidsStartAtTwentyAndAdjustmentsFollowTheList)
{
    // PIDs and adjustments are matched by position in the file, before PIDs are refused: 5 goes
    // with -3, 20 with 2, 8191 with 300 and 9000 with 1. Matching against the selected PIDs only
    // would give 20 the level -3.
    const COutputList read = ReadText(Wrap(
        "<Processor><Type>1</Type><PIDs>5,20,8191,9000</PIDs><Adjustments>-3,2,300,1</Adjustments></Processor>"));
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->Processors().size(), 1u);
    // Casting to a reference throws if the processor is of another kind, so the test fails here
    // and does not go on with a wrong object.
    const auto& controller = dynamic_cast<const CProcessorAudioLevelController&>(*read[0]->Processors()[0]);
    EXPECT_EQ(DescribeProcessor(controller).selectedPids, (std::vector<int>{20, 8191}));
    EXPECT_EQ(controller.Level(5), -3) << "PID 5 gets its level though it is not selected";
    EXPECT_EQ(controller.Level(20), 2);
    EXPECT_EQ(controller.Level(8191), 0) << "300 is beyond every level: the PID keeps 0";
}

TEST_F(OutputsXmlTest, UnknownProcessorTypesAreDroppedAndTheNextOneIsRead)
{
    // Type 2 is unknown and the second element has no type at all. Neither may end the reading,
    // since the third is a processor that has to survive.
    const COutputList read = ReadText(Wrap("<Processor><Type>2</Type></Processor>"
                                           "<Processor><PIDs>30</PIDs></Processor>"
                                           "<Processor><Type>3</Type><PIDs>40</PIDs></Processor>"));
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->Processors().size(), 1u);
    EXPECT_EQ(read[0]->Processors()[0]->Type(), kProcessorRandomAccessPatcher);
    EXPECT_TRUE(read[0]->Processors()[0]->IsPidSelected(40));
}

TEST_F(OutputsXmlTest, AbsentScheduleFieldsAreZero)
{
    const COutputList read = ReadText(Wrap("<Processor><Type>7</Type><RecorderSchedules><Schedule><Name>Bare</Name>"
                                           "</Schedule></RecorderSchedules></Processor>"));
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->Processors().size(), 1u);
    const CProcessorRecord record = DescribeProcessor(*read[0]->Processors()[0]);
    ASSERT_EQ(record.recorder.schedules.size(), 1u);
    CRecorderSchedule expected;
    expected.Name = "Bare";
    // Starts from the record just read, so only the schedules can make the two texts differ; the
    // recorder's own defaults play no part in the comparison.
    CProcessorRecord wanted = record;
    wanted.recorder.schedules = {expected};
    EXPECT_EQ(Stored(record), Stored(wanted)) << "every other field is 0";
    EXPECT_EQ(record.recorder.name, "No Name") << "an absent key keeps the recorder's own default";
}

TEST_F(OutputsXmlTest, AbsentKeysKeepTheProcessorsOwnDefaults)
{
    const COutputList read = ReadText(Wrap("<Processor><Type>9</Type><OutputTSID>77</OutputTSID></Processor>"));
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->Processors().size(), 1u);
    const CProcessorRecord record = DescribeProcessor(*read[0]->Processors()[0]);
    // Compares with a new processor's record and not with fixed numbers, so the test still holds
    // when a default is changed.
    const CProcessorRecord fresh = DefaultProcessorRecord(kProcessorSubtitle);
    EXPECT_EQ(record.subtitle.outputTsid, 77);
    EXPECT_EQ(record.subtitle.patVersionNumber, fresh.subtitle.patVersionNumber);
    EXPECT_EQ(record.subtitle.pmtVersionNumber, fresh.subtitle.pmtVersionNumber);
    // Without this the two checks above would prove little: if the defaults were 0, a reader that
    // filled absent keys with 0 would pass as well.
    EXPECT_NE(fresh.subtitle.pmtVersionNumber, 0) << "the subtitle processor starts its versions above 0";
}

TEST_F(OutputsXmlTest, PidFilterLineBreaksAreStoredAsHashes)
{
    // CR LF, a bare LF and LF CR each count as one break and give one #, so a pair never yields an
    // empty entry between two numbers.
    EXPECT_EQ(PidFilterToStored("100\r\n200\n300\n\r400\r500"), "100#200#300#400\r500") << "a lone CR stays";
    // Reading produces CR LF whichever form was stored, so a filter typed with bare LFs comes back
    // with CR LFs.
    EXPECT_EQ(PidFilterFromStored("100#200"), "100\r\n200");
}

TEST_F(OutputsXmlTest, ProcessorsNeedTheParametersElementAndKeysMayStandInAnyOrder)
{
    // The first output lacks OutputParameters and loses its processor; the second has the element,
    // but only after Processors. Between them they show that its presence counts and not its
    // place. PassTroughSourceID is spelt as the reader expects the key.
    const COutputList read = ReadText(
        "<Marlevo><Output><PassTroughSourceID>6</PassTroughSourceID><Name>Later</Name>"
        "<Processors><Processor><Type>3</Type></Processor></Processors></Output>"
        "<Output><Processors><Processor><Type>3</Type></Processor></Processors><OutputParameters/></Output>"
        "</Marlevo>");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->m_sourceInputId, 6);
    EXPECT_EQ(read[0]->m_name, "Later");
    EXPECT_EQ(read[0]->m_outputType, 1) << "default";
    EXPECT_TRUE(read[0]->Processors().empty()) << "no OutputParameters, no processors";
    EXPECT_EQ(read[1]->Processors().size(), 1u) << "Processors before OutputParameters still read";
}

TEST_F(OutputsXmlTest, NoOutputFromForeignOrBrokenFiles)
{
    EXPECT_TRUE(ReadText("<Outputs><Output/></Outputs>").empty());
    // The output begun before the text breaks off is dropped too, not returned with defaults.
    EXPECT_TRUE(ReadText("<Marlevo><Output>").empty());
    EXPECT_TRUE(ReadText("<Marlevo/>").empty());
}

// The output's recording path is cut in memory only; the file is kept as it is.
TEST_F(OutputsXmlTest, ARecordingPathLongerThanItsFieldIsReportedAndKeepsTheFile)
{
    // 12 bytes of folder, 288 letters and 3 of extension make the 303 in the report.
    const std::string path = "/recordings/" + std::string(288, 'r') + ".ts";
    m_folder.Write("hand.xml", "<Marlevo><Output><Name>Archive</Name><OutputParameters><szLastTSFile>" + path +
                                   "</szLastTSFile></OutputParameters></Output></Marlevo>");
    CConfigReadReport report;
    const COutputList read = ReadOutputsXml(m_folder.File("hand.xml"), ProcessorCodec(), &report);
    ASSERT_EQ(read.size(), 1u);
    // 259 bytes remain, with one more for the terminator.
    EXPECT_EQ(std::strlen(read[0]->m_parameters.szLastTSFile), size_t{kDevicePathTextSize - 1});
    EXPECT_TRUE(report.KeepsFile());
    // The whole text is compared, so a second problem reported for this file would fail the test
    // too.
    EXPECT_EQ(report.problem, "gives output \"Archive\" a szLastTSFile of 303 bytes, more than the 259 it can hold");
}

// A hand-edited number beyond what the processor's dialogs take never reaches the
// processor: its default stays, the report names the output, the item and the key,
// and the file is kept as the operator left it.
struct BoundedValueCase {
    // Becomes part of the test's name, for which GoogleTest takes only letters, digits and
    // underscores, and no name twice.
    const char* name;
    std::string processor;  // one "Processor" element
    std::string problem;    // the report's words; empty when every value is taken
    // Receives the processor as it was read, to show which value it ended up with and that its
    // other settings are intact.
    std::function<void(const CProcessorGlobal&)> check;
};

// The result refers either into the record or to a static default item, so the record must outlive
// its use. Passing a temporary is fine only if the value is used up within the same expression. A
// record without items gives the default item, which avoids indexing an empty list.
const CSubProcessorSettings& FirstItem(const CProcessorRecord& record)
{
    static const CSubProcessorSettings none;
    return record.subtitle.items.empty() ? none : record.subtitle.items[0];
}

// The label comes first because the reports name a subtitle item by it; the expected texts rely on
// "English".
std::string SubtitleItem(const std::string& keys)
{
    return "<Processor><Type>9</Type><SubtitleProcessors><SubProcessor><Label>English</Label>" + keys +
           "</SubProcessor></SubtitleProcessors></Processor>";
}

// Each refused value stands at or near the edge of its range: 15 just below 16, 201 just above
// 200, 8192 just past the 13 bits of a PID. The expected texts are complete, and processors are
// counted from 1 in them. The last case holds only accepted values and so expects no report.
const BoundedValueCase kBoundedValueCases[] = {
    {"OutputPmtPidBelowZero", "<Processor><Type>9</Type><outputPMTPID>-1</outputPMTPID></Processor>",
     "gives output \"News\", processor 1 an outputPMTPID of -1, not 0 or a PID from 16 to 8190: the default 0 is used",
     [](const CProcessorGlobal& p) { EXPECT_EQ(DescribeProcessor(p).subtitle.outputPmtPid, 0); }},
    {"InputPmtPidOnTheStreamsOwnTables", "<Processor><Type>9</Type><inputPMTPID>15</inputPMTPID></Processor>",
     "gives output \"News\", processor 1 an inputPMTPID of 15, not 0 or a PID from 16 to 8190: the default 0 is used",
     [](const CProcessorGlobal& p) { EXPECT_EQ(DescribeProcessor(p).subtitle.inputPmtPid, 0); }},
    {"TeletextPidBeyondThirteenBits", SubtitleItem("<OutputTXTPID>1</OutputTXTPID><txt_output_pid>8192</txt_output_pid>"),
     "gives output \"News\", processor 1, subtitle item \"English\" a txt_output_pid of 8192, not a number from 30 "
     "to 8190: the default 0 is used",
     [](const CProcessorGlobal& p) {
         // The record needs a name here because the item below is a reference into it. 8192 is
         // 0x2000, so cutting it to 13 bits would give PID 0; it has to be refused instead.
         const CProcessorRecord record = DescribeProcessor(p);
         const CSubProcessorSettings& item = FirstItem(record);
         EXPECT_EQ(item.m_teletextOutputPid, 0) << "0 re-inserts nothing, rather than on PID 0";
         // Refusing the PID leaves the switch beside it as the file set it.
         EXPECT_TRUE(item.m_outputTeletext);
     }},
    {"FontTallerThanTheScreen", SubtitleItem("<height>200</height><fontsize>201</fontsize>"),
     "gives output \"News\", processor 1, subtitle item \"English\" a fontsize of 201, not a number from 1 to 200: "
     "the default 34 is used",
     [](const CProcessorGlobal& p) { EXPECT_EQ(FirstItem(DescribeProcessor(p)).m_fontSize, 34); }},
    {"OutlineThickerThanTheLetters", SubtitleItem("<f_outline_thickness>5</f_outline_thickness>"),
     "gives output \"News\", processor 1, subtitle item \"English\" a f_outline_thickness of 5, not a number from 0 "
     "to 1: the default 0.1 is used",
     [](const CProcessorGlobal& p) { EXPECT_FLOAT_EQ(FirstItem(DescribeProcessor(p)).m_outlineThickness, 0.1f); }},
    {"AdjustmentOfAHundred", "<Processor><Type>1</Type><PIDs>256,257</PIDs><Adjustments>100,-5</Adjustments></Processor>",
     "gives output \"News\", processor 1 an Adjustment of 100 for PID 256, not a level from -30 to 30: the PID keeps "
     "the level 0",
     [](const CProcessorGlobal& p) {
         const auto& controller = dynamic_cast<const CProcessorAudioLevelController&>(p);
         EXPECT_EQ(controller.Level(256), 0);
         // The refused level still uses up its position, so -5 goes to PID 257 and does not move
         // up to PID 256.
         EXPECT_EQ(controller.Level(257), -5) << "the next PID's level is read";
         EXPECT_TRUE(controller.IsPidSelected(256)) << "the PID stays selected";
     }},
    {"NegativeRecorderBuffer",
     "<Processor><Type>7</Type><RecorderName>Night</RecorderName><RecorderBuffer>-5</RecorderBuffer></Processor>",
     "gives output \"News\", processor 1, recorder \"Night\" a RecorderBuffer of -5, not a number from 0 to 3600: the "
     "default 0 is used",
     [](const CProcessorGlobal& p) { EXPECT_EQ(DescribeProcessor(p).recorder.buffer, 0); }},
    {"PidBelowTheSelectableOnes", "<Processor><Type>3</Type><PIDs>5,40</PIDs></Processor>",
     "gives output \"News\", processor 1 a PID of 5 in PIDs, not one from 20 to 8191: it is not selected",
     [](const CProcessorGlobal& p) { EXPECT_EQ(DescribeProcessor(p).selectedPids, (std::vector<int>{40})); }},
    {"ValuesAtTheirBoundsAreTaken",
     "<Processor><Type>9</Type><inputPMTPID>16</inputPMTPID><outputPMTPID>8190</outputPMTPID>"
     "<SubtitleProcessors><SubProcessor><OutputTXTPID>1</OutputTXTPID><txt_output_pid>30</txt_output_pid>"
     "<PTSOffset>-60000</PTSOffset><f_outline_thickness>1</f_outline_thickness></SubProcessor></SubtitleProcessors>"
     "</Processor>",
     "",
     [](const CProcessorGlobal& p) {
         // 16, 8190 and 30 are the outermost PIDs that the reports above still allow. A comparison
         // that left out the bound itself would replace them with 0.
         const CProcessorRecord record = DescribeProcessor(p);
         EXPECT_EQ(record.subtitle.inputPmtPid, 16);
         EXPECT_EQ(record.subtitle.outputPmtPid, 8190);
         EXPECT_EQ(FirstItem(record).m_teletextOutputPid, 30);
         EXPECT_EQ(FirstItem(record).m_ptsOffsetMs, -60000);
     }},
};

class OutputsXmlBoundsTest : public ::testing::TestWithParam<BoundedValueCase> {
protected:
    TempFolder m_folder;
};

TEST_P(OutputsXmlBoundsTest, AValueBeyondItsBoundsKeepsItsDefaultAndIsReported)
{
    const BoundedValueCase& c = GetParam();
    // The name News is what the expected reports quote, and the empty OutputParameters element
    // lets the processors be read.
    m_folder.Write("hand.xml", "<Marlevo><Output><Name>News</Name><OutputParameters/><Processors>" + c.processor +
                                   "</Processors></Output></Marlevo>");
    CConfigReadReport report;
    const COutputList read = ReadOutputsXml(m_folder.File("hand.xml"), ProcessorCodec(), &report);
    ASSERT_EQ(read.size(), 1u);
    // A bad value costs only itself: the processor must still be there, and the check at the end
    // needs it.
    ASSERT_EQ(read[0]->Processors().size(), 1u);
    // Comparing the complete text also shows that nothing else in the file was complained about.
    EXPECT_EQ(report.problem, c.problem);
    // The file is protected exactly when something was refused; if it were kept without cause,
    // later changes might not be saved.
    EXPECT_EQ(report.KeepsFile(), !c.problem.empty()) << "the operator's file is not saved over";
    c.check(*read[0]->Processors()[0]);
}

INSTANTIATE_TEST_SUITE_P(Values, OutputsXmlBoundsTest, ::testing::ValuesIn(kBoundedValueCases),
                         [](const ::testing::TestParamInfo<BoundedValueCase>& info) {
                             // Names each test after its case, so a failure shows which value was
                             // at fault and not just an index.
                             return std::string(info.param.name);
                         });

TEST_F(OutputsXmlTest, EveryValueBeyondItsBoundsIsNamedInOneReport)
{
    m_folder.Write("hand.xml", "<Marlevo><Output><Name>News</Name><OutputParameters/><Processors>"
                               "<Processor><Type>9</Type><outputPMTPID>-1</outputPMTPID></Processor>"
                               "<Processor><Type>1</Type><PIDs>256</PIDs><Adjustments>100</Adjustments></Processor>"
                               "</Processors></Output></Marlevo>");
    CConfigReadReport report;
    // Only the report matters here, so the outputs are dropped.
    ReadOutputsXml(m_folder.File("hand.xml"), ProcessorCodec(), &report);
    // kLossy marks a file that was read but not taken over whole.
    EXPECT_EQ(report.state, CConfigReadReport::kLossy);
    // Problems are listed in file order and joined by "; ". The numbers 1 and 2 show that
    // processors are counted within their output, and that the first problem does not stop the
    // search for more.
    EXPECT_EQ(report.problem,
              "gives output \"News\", processor 1 an outputPMTPID of -1, not 0 or a PID from 16 to 8190: the default 0 "
              "is used; gives output \"News\", processor 2 an Adjustment of 100 for PID 256, not a level from -30 to "
              "30: the PID keeps the level 0");
}

}  // namespace
