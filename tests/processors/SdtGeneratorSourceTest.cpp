// The SDT generator's source text: the shared settings of line 2, the output
// lines, what is skipped, and the outputs made from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/DVBOutputContainer.h"
#include "processors/SDTProcessor.h"
#include "processors/SdtGeneratorSource.h"

namespace {

// This heading stands on the text's fourth line, right before the output lines. The line-end test
// puts the plain word "heading" there and its output is still read, so the wording does not matter
// to the parser.
const char* const kOutputHeading = "Device\tAddress\tPort\tPID\tTSID\tONID\tProvider\tSID\tName\r\n";

std::string Source(const std::string& common, const std::vector<std::string>& outputs)
{
    std::string text = std::string("SDT generator\r\n") + common + "\r\n" + "\r\n" + kOutputHeading;
    for (const std::string& line : outputs)
        text += line + "\r\n";
    return text;
}

// Takes ownership of the outputs in the order they are handed over, so a test can compare an
// output's index with its `m_id`.
class CCollectedOutputs : public ISdtOutputList {
public:
    void AddOutput(std::unique_ptr<CDVBOutputContainer> output) override { outputs.push_back(std::move(output)); }
    std::vector<std::unique_ptr<CDVBOutputContainer>> outputs;
};

TEST(SdtGeneratorSource, CommonLineWithSevenFieldsSetsEverySharedSetting)
{
    // The fields are split by tabs, and the specifier and the private values are read as
    // hexadecimal: "2A" gives 42 and the "A" after the last semicolon gives 10.
    const CSdtGeneratorSource source = ParseSdtGeneratorSource(Source("2A\t1;2;A\t1\t0\t1\t1\t1000000", {}));
    EXPECT_EQ(source.common.privateDataSpecifier, 0x2Au);
    EXPECT_EQ(source.common.privateValues, (std::vector<WORD>{1, 2, 0xA}));
    EXPECT_EQ(source.common.eitSchedule, 1);
    EXPECT_EQ(source.common.eitPresentFollowing, 0);
    // The field holds 1, but the setting becomes the running status 4; the table below shows that
    // 0 and 2 both become 1.
    EXPECT_EQ(source.common.runningStatus, 4);
    EXPECT_EQ(source.common.freeCaMode, 1);
    EXPECT_EQ(source.common.bitRate, 1000000u);
}

// `line` is the raw second line of the text and the members after it are the expected settings,
// with `values` as the number of private values. `why` is printed when a check fails.
struct CommonCase {
    const char* why;
    const char* line;
    DWORD specifier;
    size_t values;
    BYTE running;
    DWORD bitRate;
};

class SdtCommonLine : public ::testing::TestWithParam<CommonCase> {};

TEST_P(SdtCommonLine, ReadsAsTheFormatSays)
{
    const CommonCase& c = GetParam();
    const CSdtGeneratorSource source = ParseSdtGeneratorSource(Source(c.line, {}));
    EXPECT_EQ(source.common.privateDataSpecifier, c.specifier) << c.why;
    EXPECT_EQ(source.common.privateValues.size(), c.values) << c.why;
    EXPECT_EQ(source.common.runningStatus, c.running) << c.why;
    EXPECT_EQ(source.common.bitRate, c.bitRate) << c.why;
}

// Running status tells a refused line from one that was read: with six or eight fields it stays 0,
// while seven fields give 4 or 1. ";1;;2;" splits into five pieces, of which the three empty ones
// are dropped, leaving two values. Numbers are read up to the first character that does not fit,
// so " 5000bps" gives 5000.
INSTANTIATE_TEST_SUITE_P(
    Table, SdtCommonLine,
    ::testing::Values(CommonCase{"six fields: every shared setting 0", "2A\t1\t1\t1\t1\t1", 0, 0, 0, 0},
                      CommonCase{"eight fields: every shared setting 0", "2A\t1\t1\t1\t1\t1\t5\t6", 0, 0, 0, 0},
                      CommonCase{"empty specifier and values", "\t\t0\t0\t1\t0\t20000", 0, 0, 4, 20000},
                      CommonCase{"running field other than 1: not running", "0\t\t0\t0\t2\t0\t0", 0, 0, 1, 0},
                      CommonCase{"empty pieces between semicolons dropped", "FF\t;1;;2;\t0\t0\t0\t0\t0", 0xFF, 2,
                                 1, 0},
                      CommonCase{"C integers: blanks before, text after", "0x10\t3\t0\t0\t 1abc\t0\t 5000bps", 0x10,
                                 1, 4, 5000}));

TEST(SdtGeneratorSource, OutputLineGivesAddressPortIdsAndServicePairs)
{
    const CSdtGeneratorSource source = ParseSdtGeneratorSource(
        Source("0\t\t0\t0\t1\t0\t0", {"3\t127.000.0.01\t5000\t17\t100\t8468\tProv\t1\tOne\t2\tTwo\t99"}));
    ASSERT_EQ(source.outputs.size(), 1u);
    const CSdtOutputLine& line = source.outputs[0];
    EXPECT_EQ(line.device, 3);
    EXPECT_EQ(line.address, "127.0.0.1");
    EXPECT_EQ(line.port, 5000);
    EXPECT_EQ(line.sdtPid, 17);
    EXPECT_EQ(line.transportStreamId, 100);
    EXPECT_EQ(line.originalNetworkId, 8468);
    ASSERT_EQ(line.services.size(), 2u) << "the last unpaired field is ignored";
    EXPECT_EQ(line.services[0].serviceId, 1);
    EXPECT_EQ(line.services[0].serviceName, "One");
    EXPECT_EQ(line.services[1].serviceName, "Two");
    // The provider stands once in the line and is copied into its services.
    EXPECT_EQ(line.services[1].providerName, "Prov");
}

// The second line has an address of three parts, the third ends before the provider and the fourth
// is empty. The first and the fifth remain, and they get the IDs 1 and 2 rather than 1 and 5,
// because IDs count the outputs made.
TEST(SdtGeneratorSource, LinesThatDoNotFitAreSkippedAndUseNoOutputId)
{
    const std::string text = Source("0\t\t0\t0\t1\t0\t0", {
                                                               "0\t127.0.0.1\t5000\t17\t1\t1\tP\t1\tA",
                                                               "0\t127.0.1\t5001\t17\t1\t1\tP\t1\tB",
                                                               "0\t127.0.0.1\t5002\t17\t1\t1",
                                                               "",
                                                               "0\t127.0.0.1\t5003\t17\t1\t1\tP\t3\tC",
                                                           });
    CCollectedOutputs collected;
    EXPECT_EQ(MakeSdtGeneratorOutputs(ParseSdtGeneratorSource(text), collected), 2);
    ASSERT_EQ(collected.outputs.size(), 2u);
    EXPECT_EQ(collected.outputs[0]->m_name, "127.0.0.1:5000");
    EXPECT_EQ(collected.outputs[0]->m_id, 1);
    EXPECT_EQ(collected.outputs[1]->m_name, "127.0.0.1:5003");
    EXPECT_EQ(collected.outputs[1]->m_id, 2);
}

// Follows one text into both objects: the line's device, address and port go to the UDP output's
// parameters, while its PID, IDs and services join the shared settings in the generator.
TEST(SdtGeneratorSource, OutputsAreUdpOutputsWithOneGeneratorEach)
{
    const std::string text =
        Source("5F\t7\t1\t1\t1\t0\t30000", {"4\t127.0.0.1\t6000\t17\t100\t200\tProv\t10\tTen\t11\tEleven"});
    CCollectedOutputs collected;
    ASSERT_EQ(MakeSdtGeneratorOutputs(ParseSdtGeneratorSource(text), collected), 1);
    const CDVBOutputContainer& output = *collected.outputs[0];
    EXPECT_EQ(output.m_enabled, 1);
    EXPECT_EQ(output.m_pluginName, "UDP Output");
    EXPECT_TRUE(output.m_pluginPath.empty());
    EXPECT_EQ(output.m_outputType, 0);
    EXPECT_EQ(output.m_sourceInputId, -1);
    EXPECT_EQ(output.m_parameters.Actdevice, 4);
    // The port of the line, 6000, goes to `BindPort`; `IPPort` holds 7 whatever that port is. In
    // the same way the address goes to `szBindAddress` and `szIPAddress` stays empty.
    EXPECT_EQ(output.m_parameters.IPPort, 7);
    EXPECT_STREQ(output.m_parameters.szBindAddress, "127.0.0.1");
    EXPECT_EQ(output.m_parameters.BindPort, 6000);
    EXPECT_STREQ(output.m_parameters.szIPAddress, "");
    EXPECT_EQ(output.m_parameters.Frequency, 0);

    ASSERT_EQ(output.Processors().size(), 1u);
    // The output keeps ownership of the processor. The cast gives null for a processor of another
    // type, so the null check has to come before the members are read.
    const auto* generator = dynamic_cast<const SDTProcessor*>(output.Processors()[0].get());
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->Type(), 8);
    EXPECT_TRUE(generator->IsFilter());
    EXPECT_EQ(generator->m_sdtPid, 17);
    EXPECT_EQ(generator->m_transportStreamId, 100);
    EXPECT_EQ(generator->m_originalNetworkId, 200);
    EXPECT_EQ(generator->m_privateDataSpecifier, 0x5Fu);
    EXPECT_EQ(generator->m_privateValues, (std::vector<WORD>{7}));
    EXPECT_EQ(generator->m_bitRate, 30000u);
    EXPECT_EQ(generator->m_runningStatus, 4);
    ASSERT_EQ(generator->m_services.size(), 2u);
    EXPECT_EQ(generator->m_services[1].serviceId, 11);
    EXPECT_EQ(generator->m_services[1].providerName, "Prov");
}

TEST(SdtGeneratorSource, LfLineEndsAndAFinalLineWithoutEndAreRead)
{
    const std::string text = "h\n0\t\t0\t0\t1\t0\t0\n\nheading\n0\t127.0.0.1\t5000\t17\t1\t1\tP\t1\tA";
    EXPECT_EQ(ParseSdtGeneratorSource(text).outputs.size(), 1u);
}

TEST(SdtGeneratorSource, AMissingFileMakesNoOutputsAndSaysSo)
{
    CSdtGeneratorSource source;
    EXPECT_FALSE(ReadSdtGeneratorSource("/nonexistent/folder/SDTGenerator_Source.txt", source));
    EXPECT_TRUE(source.outputs.empty());
}

TEST(SdtGeneratorSource, ReadsTheFileFromDisk)
{
    // `mkdtemp` writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/sdtsourceXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/SDTGenerator_Source.txt";
    {
        // Binary mode keeps the CR LF pairs as `Source` wrote them. The inner block closes the
        // stream, which flushes the text to disk before it is read back.
        std::ofstream file(path, std::ios::binary);
        file << Source("0\t\t0\t0\t1\t0\t0", {"0\t127.0.0.1\t5000\t17\t1\t1\tP\t1\tA"});
    }
    CSdtGeneratorSource source;
    EXPECT_TRUE(ReadSdtGeneratorSource(path, source));
    EXPECT_EQ(source.outputs.size(), 1u);
    // The file goes first because `rmdir` removes only an empty folder. The checks above are
    // EXPECT, not ASSERT, so a failed one still reaches this cleanup.
    std::remove(path.c_str());
    rmdir(folder);
}

}  // namespace
