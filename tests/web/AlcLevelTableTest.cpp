// The JSON level commands against a real audio level controller: levels read and
// set through /json.htm land in the controller's table, a change resets the PID's
// frame patcher, and out-of-range levels leave the table alone.
#include <json/json.h>

#include <array>
#include <sstream>

#include "processors/AudioLevelRule.h"
#include "processors/AudioPatcherGlobal.h"
#include "processors/ProcessorAudioLevelController.h"
#include "tests/web/WebServerFixture.h"
#include "web/AlcLevelTable.h"

using namespace webtest;

namespace {

constexpr int kOutputId = 7;
constexpr int kAudioPid = 0x44;

// Returns the parsed body. The parser's verdict is dropped, so an empty body comes back as a null
// value and the failure shows only when the caller compares the status.
Json::Value Ask(unsigned short port, const std::string& query)
{
    const HttpAnswer answer = Curl(port, "/json.htm" + query);
    EXPECT_EQ(answer.status, 200);
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(answer.body);
    Json::parseFromStream(builder, in, &value, &errors);
    return value;
}

std::string Query(const char* command, int level = 0, bool withLevel = false)
{
    std::string query = std::string("?command=") + command + "&TSRef=" + std::to_string(kOutputId) +
                        "&PID=" + std::to_string(kAudioPid);
    return withLevel ? query + "&Level=" + std::to_string(level) : query;
}

// A payload packet of the audio PID, `counter` in sequence.
std::array<uint8_t, 188> AudioPacket(int counter)
{
    std::array<uint8_t, 188> packet{};
    packet[0] = 0x47;
    // The 13-bit PID spans two bytes: 0x44 gives 0x00 here and 0x44 in the next one. The flag bits
    // above it stay clear.
    packet[1] = kAudioPid >> 8;
    packet[2] = kAudioPid & 0xFF;
    // 0x10 says payload only, without an adaptation field. The low four bits are the continuity
    // counter, which wraps, so packet 17 carries 0x11.
    packet[3] = static_cast<uint8_t>(0x10 | (counter & 0x0F));
    return packet;
}

// Registers a real controller with the fake engine by the address of its table, so requests and
// direct calls work on the same levels. Everything is set up before the server starts, so its
// thread first sees the output list complete.
class AlcThroughJson : public WebServerTest {
protected:
    void SetUp() override
    {
        m_controller.SetAudioKindLookup([](int, int, CAudioKind& kind) {
            kind.known = kind.ac3 = true;
            return true;
        });
        m_controller.Init(nullptr);
        m_controller.SelectPid(kAudioPid);
        m_demo.engine.outputs.push_back(http::server::AlcOutput{kOutputId, "Real", "Capture", 1, {&m_table}});
        StartServer();
    }
    // The I/O thread, which reads the controller, ends before the controller goes.
    void TearDown() override { m_server->Stop(); }

    // Packets through the controller as the output's delay line hands them on.
    void Feed(int count)
    {
        // m_number runs on across calls: Feed(3) and then Feed(1) send the counters 0, 1, 2 and 3.
        // If it began again, the later packet would break the sequence, and a delay back at 0
        // would not show that the level change caused it.
        for (int i = 0; i < count; ++i, ++m_number) {
            auto packet = AudioPacket(static_cast<int>(m_number));
            TSPacketHeader header;
            header.pid = kAudioPid;
            m_controller.ProcessPacket(1, &header, m_number, packet.data(), 188, nullptr, true);
        }
    }

    CProcessorAudioLevelController m_controller;
    // Declared after the controller it refers to: members are built in this order and destroyed in
    // reverse, so the reference holds for the table's whole life.
    CAlcLevelTable m_table{m_controller};
    uint64_t m_number = 0;
};

TEST_F(AlcThroughJson, SetLevelLandsInTheControllerAndReadsBack)
{
    const Json::Value set = Ask(Port(), Query("setAudioLevel", -6, true));
    EXPECT_EQ(set["status"], "OK");
    EXPECT_EQ(m_controller.Level(kAudioPid), -6);
    const Json::Value get = Ask(Port(), Query("getAudioLevel"));
    EXPECT_EQ(get["status"], "OK");
    EXPECT_EQ(get["level"], -6);
}

TEST_F(AlcThroughJson, ChangingALevelResetsThePidsPatcher)
{
    m_controller.SetLevel(kAudioPid, 3);
    Feed(3);
    // The pointer is fetched once and read again after the change, so the test also counts on the
    // controller restarting this patcher in place rather than replacing it.
    const CAudioPatcherGlobal* patcher = m_controller.Patcher(kAudioPid);
    ASSERT_NE(patcher, nullptr);
    EXPECT_EQ(patcher->RequestedDelay(), 24);
    EXPECT_EQ(Ask(Port(), Query("setAudioLevel", 5, true))["status"], "OK");
    Feed(1);
    EXPECT_EQ(patcher->RequestedDelay(), 0);  // started over: no previous packet, no delay yet
    EXPECT_EQ(m_controller.Level(kAudioPid), 5);
}

TEST_F(AlcThroughJson, OutOfRangeLevelsAndUnselectedPidsChangeNothing)
{
    m_controller.SetLevel(kAudioPid, 4);
    // 128 and -129 lie one step outside a signed byte. 300 would become 44 if it were cut to eight
    // bits, so the range must be checked before any narrowing.
    for (int level : {128, -129, 300}) {
        EXPECT_EQ(Ask(Port(), Query("setAudioLevel", level, true))["status"], "ERR") << level;
        EXPECT_EQ(m_controller.Level(kAudioPid), 4) << level;
    }
    const Json::Value other = Ask(Port(), "?command=setAudioLevel&TSRef=7&PID=69&Level=1");
    EXPECT_EQ(other["status"], "ERR");
    EXPECT_EQ(m_controller.Level(69), 0);
}

// The controller's dialog and the web interface read a level and a PID by one
// rule: each row is what an operator might type or send.
TEST_F(AlcThroughJson, TheApiRefusesWhatTheDialogRefuses)
{
    struct Case {
        const char* tsRef;
        const char* pid;
        const char* level;
        bool taken;
        const char* why;
    };
    const Case cases[] = {
        {"7", "68", "30", true, "the loudest step every patcher applies"},
        {"7", "68", "-30", true, "the quietest"},
        {"7", "68", "+2", true, "an explicit sign"},
        {"7", "68", "31", false, "beyond what AC-3 dialnorm can move"},
        {"7", "68", "-31", false, "below it"},
        {"7", "68", "100", false, "would drive MPEG scale factors to the loudest"},
        {"7", "68", "127", false, "the 8-bit table's bound is no level"},
        {"7", "68", "5abc", false, "text after the level"},
        {"7", "68", "", false, "no level"},
        {"7", "68abc", "1", false, "text after the PID is not PID 68"},
        {"7", "99999999999", "1", false, "a PID past 32 bits"},
        {"7abc", "68", "1", false, "text after the TSRef is not output 7"},
        {"99999999999", "68", "1", false, "a TSRef past 32 bits"},
        {"-1", "68", "1", false, "no output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Put back before each row, so a level taken by one row can't pass for the next one's
        // result. 4 differs from the accepted 30, -30 and 2, which keeps taken and refused apart.
        m_controller.SetLevel(kAudioPid, 4);
        const Json::Value answer = Ask(Port(), std::string("?command=setAudioLevel&TSRef=") + c.tsRef +
                                                   "&PID=" + c.pid + "&Level=" + c.level);
        EXPECT_EQ(answer["status"], c.taken ? "OK" : "ERR");
        // std::stoi runs only for the accepted rows; on the row with no level it would throw.
        EXPECT_EQ(m_controller.Level(kAudioPid), c.taken ? std::stoi(c.level) : 4);
        EXPECT_EQ(audiolevel::ParseLevel(c.level).has_value() && audiolevel::ParsePid(c.pid).has_value() &&
                      std::string(c.tsRef) == "7",
                  c.taken)
            << "the dialog's rule agrees";
    }
    EXPECT_EQ(Ask(Port(), "?command=getAudioLevel&TSRef=7&PID=68abc")["status"], "ERR");
}

}  // namespace
