// The JSON page through curl against a fake engine.
#include <json/json.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "tests/web/WebServerFixture.h"

using namespace webtest;

namespace {

Json::Value Ask(unsigned short port, const std::string& query, std::string* raw = nullptr)
{
    const HttpAnswer a = Curl(port, "/json.htm" + query);
    EXPECT_EQ(a.status, 200);
    EXPECT_NE(a.headers.find("Content-Type: text/html;charset=ISO-8859-1\r\n"), std::string::npos);
    if (raw)
        *raw = a.body;
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(a.body);
    Json::parseFromStream(builder, in, &value, &errors);
    return value;
}

TEST_F(WebServerTest, JsonWithoutParametersAnswersErrInStyledLayout)
{
    StartServer();
    std::string raw;
    Ask(Port(), "", &raw);
    EXPECT_EQ(raw, "{\n   \"status\" : \"ERR\"\n}\n");
}

TEST_F(WebServerTest, JsonSetThenGetLevel)
{
    StartServer();
    Json::Value set = Ask(Port(), "?command=setAudioLevel&TSRef=5&PID=102&Level=-6");
    EXPECT_EQ(set["status"], "OK");
    EXPECT_EQ(set["response"], "setAudioLevel");
    Json::Value get = Ask(Port(), "?command=getAudioLevel&TSRef=5&PID=102");
    EXPECT_EQ(get["status"], "OK");
    EXPECT_EQ(get["level"], -6);
    EXPECT_EQ(m_demo.alc.patcherResets, std::vector<int>{102});  // the old level was 3
}

struct RefusedCase {
    const char* name;
    const char* query;
};

class JsonRefused : public WebServerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(JsonRefused, AnswersErrAndStoresNothing)
{
    StartServer();
    const Json::Value reply = Ask(Port(), GetParam().query);
    EXPECT_EQ(reply["status"], "ERR");
    EXPECT_FALSE(reply.isMember("response"));
    EXPECT_EQ(m_demo.alc.levels.at(101), 0);
    EXPECT_EQ(m_demo.alc.levels.at(102), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, JsonRefused,
    ::testing::Values(RefusedCase{"PidBelow20", "?command=setAudioLevel&TSRef=5&PID=19&Level=1"},
                      RefusedCase{"LevelAboveRange", "?command=setAudioLevel&TSRef=5&PID=101&Level=300"},
                      RefusedCase{"LevelBelowRange", "?command=setAudioLevel&TSRef=5&PID=101&Level=-129"},
                      RefusedCase{"LevelMissing", "?command=setAudioLevel&TSRef=5&PID=101"},
                      RefusedCase{"UnselectedPid", "?command=setAudioLevel&TSRef=5&PID=103&Level=1"},
                      RefusedCase{"OtherOutput", "?command=setAudioLevel&TSRef=6&PID=101&Level=1"},
                      RefusedCase{"TsRefMinusOne", "?command=getAudioLevel&TSRef=-1&PID=101"},
                      RefusedCase{"CommandInOtherCase", "?command=getalcsetup"},
                      RefusedCase{"EncodedAmpersandStaysInValue", "?command=setAudioLevel%26TSRef=5&PID=101&Level=1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebServerTest, JsonSetupListsServicesWithMarkupEscaped)
{
    StartServer();
    std::string raw;
    const Json::Value reply = Ask(Port(), "?command=getALCSetup", &raw);
    EXPECT_EQ(raw.find('<'), std::string::npos);
    EXPECT_NE(raw.find("\\u003cb\\u003e"), std::string::npos);
    ASSERT_EQ(reply["result"].size(), 1u);
    const Json::Value& alc = reply["result"][0];
    EXPECT_EQ(alc["ID"], 5);
    EXPECT_EQ(alc["Name"], "Studio out");
    EXPECT_EQ(alc["OutputDevice"], "UDP");
    ASSERT_EQ(alc["PID"].size(), 2u);
    EXPECT_EQ(alc["PID"][0]["Name"], "News <b>24</b>");
    EXPECT_EQ(alc["PID"][0]["Language"], "unk");
    EXPECT_EQ(alc["PID"][1]["Name"], "News <b>24</b> deu AC3");
    EXPECT_EQ(alc["PID"][1]["Language"], "deu");
}

TEST_F(WebServerTest, JsonSetupWithoutPatOrProgramsGivesNoEntry)
{
    m_demo.input.hasPat = false;
    StartServer();
    const Json::Value reply = Ask(Port(), "?command=getALCSetup");
    EXPECT_EQ(reply["status"], "OK");
    EXPECT_FALSE(reply.isMember("result"));
}

// The API reads the lists only inside the engine's visit, so an output list rebuilt by
// another thread under the same lock is never seen half-changed.
TEST_F(WebServerTest, JsonReadsOutputListsUnderTheEnginesLock)
{
    StartServer();
    std::atomic<bool> done{false};
    std::thread changer([&] {
        for (int i = 0; i < 2000 && !done; ++i) {
            std::lock_guard guard(m_demo.engine.lock);
            m_demo.engine.outputs.push_back(m_demo.engine.outputs.front());
            m_demo.engine.outputs.erase(m_demo.engine.outputs.begin());
            m_demo.engine.outputs.reserve(m_demo.engine.outputs.size() + 8);
        }
    });
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Ask(Port(), "?command=getALCSetup")["result"].size(), 1u);
    done = true;
    changer.join();
}

}  // namespace
