// The JSON page through curl against a fake engine.
#include <json/json.h>

#include <atomic>
#include <sstream>
#include <tuple>
#include <thread>
#include <utility>
#include <vector>

#include "tests/web/WebServerFixture.h"

namespace json_api_test {

using namespace webtest;
using http::server::AlcOutput;
using http::server::AudioPidDescription;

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
    std::lock_guard guard(m_demo.engine.lock);  // the I/O thread wrote it under this lock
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

// The set-up answer is the styled writer's text of the tree of its values, byte for
// byte: names with quotes, backslashes, control and zero bytes and UTF-8 included,
// with two controllers, one output without one and one controller whose PIDs no
// programme carries.
TEST_F(WebServerTest, JsonSetupIsTheStyledTextOfItsValues)
{
    FakeAlc second;
    second.levels = {{300, 0}, {301, -2}, {302, 1}};
    FakeAlc unknown;
    unknown.levels = {{900, 0}};
    FakeInput other;
    other.pids[300] = AudioPidDescription{"Radio \"Eins\" \\ Nord", "fin", true, false, true};
    other.pids[301] = AudioPidDescription{std::string("Kanal\x01\tZwei\0Drei", 16), "", true, false, false};
    other.pids[302] = AudioPidDescription{"Nyheter \xC3\x85\xC3\x84 \xE2\x82\xAC", "swe", true, true, false};
    m_demo.engine.inputs[2] = &other;
    m_demo.engine.outputs.push_back(AlcOutput{7, "Zweite \"Ausgabe\"/<x>", "File Output", 2, {&second, &unknown}});
    m_demo.engine.outputs.push_back(AlcOutput{8, "Ohne", "UDP", 2, {}});
    StartServer();
    std::string raw;
    Ask(Port(), "?command=getALCSetup", &raw);

    Json::Value root;
    root["status"] = "OK";
    root["response"] = "getALCSetup";
    const auto controller = [](int id, const char* name, const char* device,
                               const std::vector<std::tuple<int, std::string, std::string>>& pids) {
        Json::Value entry;
        entry["ID"] = id;
        entry["Name"] = name;
        entry["OutputDevice"] = device;
        for (const auto& [pid, language, pidName] : pids) {
            Json::Value item;
            item["ID"] = pid;
            item["Language"] = language;
            item["Name"] = pidName;
            entry["PID"].append(item);
        }
        return entry;
    };
    root["result"].append(controller(5, "Studio out", "UDP",
                                     {{101, "unk", "News <b>24</b>"}, {102, "deu", "News <b>24</b> deu AC3"}}));
    root["result"].append(controller(7, "Zweite \"Ausgabe\"/<x>", "File Output",
                                     {{300, "fin", "Radio \"Eins\" \\ Nord fin AAC"},
                                      {301, "unk", std::string("Kanal\x01\tZwei\0Drei", 16)},
                                      {302, "swe", "Nyheter \xC3\x85\xC3\x84 \xE2\x82\xAC swe AC3"}}));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    std::string expected = Json::StyledWriter().write(root);
#pragma GCC diagnostic pop
    std::string escaped;
    for (char c : expected)
        escaped += c == '<' ? "\\u003c" : c == '>' ? "\\u003e" : c == '&' ? "\\u0026" : std::string(1, c);
    EXPECT_EQ(raw, escaped);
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

// The set-up answer is built again only when the engine's mark has moved, and then on the
// very next request: a selection changed, an output added, a change made while the last
// answer was being built.
TEST_F(WebServerTest, JsonSetupIsKeptUntilTheEnginesMarkMoves)
{
    m_demo.engine.marks = true;
    m_demo.input.pids[103] = AudioPidDescription{"Radio", "eng", true, false, false};
    StartServer();
    const auto pidsListed = [&] { return Ask(Port(), "?command=getALCSetup")["result"][0]["PID"].size(); };
    EXPECT_EQ(pidsListed(), 2u);
    EXPECT_EQ(pidsListed(), 2u);
    EXPECT_EQ(m_demo.engine.visits.load(), 1) << "the second answer was the kept one";

    {
        std::lock_guard guard(m_demo.engine.lock);
        m_demo.alc.levels[103] = 0;  // the operator selects another PID
    }
    ++m_demo.engine.changes;
    EXPECT_EQ(pidsListed(), 3u);
    EXPECT_EQ(m_demo.engine.visits.load(), 2);

    FakeAlc second;
    second.levels = {{101, 0}};
    {
        std::lock_guard guard(m_demo.engine.lock);
        m_demo.engine.outputs.push_back(AlcOutput{6, "Second", "UDP", 1, {&second}});
    }
    ++m_demo.engine.changes;
    EXPECT_EQ(Ask(Port(), "?command=getALCSetup")["result"].size(), 2u);

    // A change that lands after the mark was read but before the lists were: the answer
    // built then may show it or not, and the request after it shows it whatever it was.
    bool changedOnce = false;
    m_demo.engine.beforeVisit = [&] {
        if (std::exchange(changedOnce, true))
            return;
        {
            std::lock_guard guard(m_demo.engine.lock);
            m_demo.engine.outputs.pop_back();
        }
        ++m_demo.engine.changes;
    };
    ++m_demo.engine.changes;
    Ask(Port(), "?command=getALCSetup");
    EXPECT_EQ(Ask(Port(), "?command=getALCSetup")["result"].size(), 1u);
}

// An engine that can't mark its state is visited for every answer.
TEST_F(WebServerTest, JsonSetupIsBuiltForEveryRequestWhenTheEngineCannotTell)
{
    StartServer();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Ask(Port(), "?command=getALCSetup")["result"].size(), 1u);
    EXPECT_EQ(m_demo.engine.visits.load(), 3);
}

// Changes made by another thread while requests are answered: once it is done, the next
// answer shows where it ended.
TEST_F(WebServerTest, JsonSetupShowsAnotherThreadsLastChangeOnTheNextRequest)
{
    m_demo.engine.marks = true;
    StartServer();
    std::vector<FakeAlc> added(50);
    std::thread changer([&] {
        for (size_t i = 0; i < added.size(); ++i) {
            added[i].levels = {{102, 0}};
            {
                std::lock_guard guard(m_demo.engine.lock);
                m_demo.engine.outputs.push_back(AlcOutput{100 + static_cast<int>(i), "Added", "UDP", 1, {&added[i]}});
            }
            ++m_demo.engine.changes;
        }
    });
    for (int i = 0; i < 10; ++i)
        EXPECT_GE(Ask(Port(), "?command=getALCSetup")["result"].size(), 1u);
    changer.join();
    EXPECT_EQ(Ask(Port(), "?command=getALCSetup")["result"].size(), 1u + added.size());
}

}  // namespace

}  // namespace json_api_test
