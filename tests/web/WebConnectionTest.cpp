// The transport: malformed and oversized requests, pipelining, slow clients, time-outs,
// accept errors, stop and restart.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/web/WebServerFixture.h"
#include "web/Connection.h"
#include "web/RequestParser.h"

using namespace webtest;

namespace {

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

std::string Python(const std::string& args)
{
    const RunResult r = RunCommand("python3 " + ShellQuote(SourceDir() + "/tests/web/clients.py") + " " + args);
    return (r.exitCode == 0 ? "ok: " : "failed: ") + r.output;
}

struct RawCase {
    const char* name;
    std::string bytes;
    const char* statusLine;
};

class RawRequests : public WebServerTest, public ::testing::WithParamInterface<RawCase> {};

TEST_P(RawRequests, GetTheStatus)
{
    StartServer();
    EXPECT_TRUE(StartsWith(RawExchange(Port(), GetParam().bytes), GetParam().statusLine)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Transport, RawRequests,
    ::testing::Values(
        RawCase{"Version11StillAnswers10", "GET /export.xls HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", "HTTP/1.0 200 OK\r\n"},
        RawCase{"NoBlankAfterColon", "GET / HTTP/1.0\r\nHost:a\r\n\r\n", "HTTP/1.0 400 Bad Request\r\n"},
        RawCase{"LowerCaseVersion", "GET / http/1.0\r\n\r\n", "HTTP/1.0 400 Bad Request\r\n"},
        RawCase{"EmptyUri", "GET  HTTP/1.0\r\n\r\n", "HTTP/1.0 400 Bad Request\r\n"},
        RawCase{"NegativeContentLength", "POST /export.xls HTTP/1.0\r\nContent-Length: -1\r\n\r\nabc",
                "HTTP/1.0 400 Bad Request\r\n"},
        RawCase{"HugeContentLength", "POST /export.xls HTTP/1.0\r\nContent-Length: 4294967297\r\n\r\n",
                "HTTP/1.0 400 Bad Request\r\n"},
        RawCase{"PostWithBody", "POST /export.xls HTTP/1.0\r\nContent-Length: 3\r\n\r\nabc", "HTTP/1.0 200 OK\r\n"},
        RawCase{"OversizedHeaders", "GET / HTTP/1.0\r\nX: " + std::string(20000, 'a') + "\r\n\r\n",
                "HTTP/1.0 400 Bad Request\r\n"},
        RawCase{"BinaryGarbage", std::string("\x16\x03\x01\x00\xa5\x01\x00\x00", 8), "HTTP/1.0 400 Bad Request\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebServerTest, StockReplyHasLengthAndType)
{
    StartServer();
    const std::string answer = RawExchange(Port(), "BAD\x01\r\n\r\n");
    const std::string body = "<html><head><title>Bad Request</title></head><body><h1>400 Bad Request</h1></body></html>";
    EXPECT_EQ(answer, "HTTP/1.0 400 Bad Request\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nContent-Type: text/html\r\n\r\n" + body);
}

TEST_F(WebServerTest, PipelinedRequestsGetOneAnswer)
{
    StartServer();
    const std::string verdict = Python("pipelined " + std::to_string(Port()));
    EXPECT_TRUE(StartsWith(verdict, "ok")) << verdict;
}

TEST_F(WebServerTest, EachConnectionCarriesOneRequestAndClosesAfterItsAnswer)
{
    StartServer();
    const std::string verdict = Python("one-request " + std::to_string(Port()));
    EXPECT_TRUE(StartsWith(verdict, "ok")) << verdict;
}

struct BodyCase {
    const char* name;
    std::string bytes;
    http::server::request_parser::result_type last;  // after the last byte
    size_t completesAt;                              // bytes taken when the request completed; 0: never
    const char* content;
};

class AnnouncedBodies : public ::testing::TestWithParam<BodyCase> {};

// Only a POST has content; a body another method announces is taken and dropped, so
// nothing of it is left to be read as a request.
TEST_P(AnnouncedBodies, CompleteTheRequestWhereTheyEnd)
{
    http::server::request req;
    http::server::request_parser parser;
    const std::string& bytes = GetParam().bytes;
    http::server::request_parser::result_type result = http::server::request_parser::indeterminate;
    size_t taken = 0;
    while (taken < bytes.size() && result == http::server::request_parser::indeterminate)
        result = parser.consume(req, bytes[taken++]);
    EXPECT_EQ(result, GetParam().last);
    if (GetParam().completesAt)
        EXPECT_EQ(taken, GetParam().completesAt);
    EXPECT_EQ(req.content, GetParam().content);
}

const std::string kHead = "GET / HTTP/1.0\r\nContent-Length: 5\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Transport, AnnouncedBodies,
    ::testing::Values(
        BodyCase{"GetBodyDropped", kHead + "abcdeGET", http::server::request_parser::good, kHead.size() + 5, ""},
        BodyCase{"GetBodyNotYetWhole", kHead + "abcd", http::server::request_parser::indeterminate, 0, ""},
        BodyCase{"GetNegativeLength", "GET / HTTP/1.0\r\nContent-Length: -5\r\n\r\nab", http::server::request_parser::good,
                 std::string("GET / HTTP/1.0\r\nContent-Length: -5\r\n\r\n").size(), ""},
        BodyCase{"GetOtherCaseNoLength", "GET / HTTP/1.0\r\ncontent-length: 5\r\n\r\nab", http::server::request_parser::good,
                 std::string("GET / HTTP/1.0\r\ncontent-length: 5\r\n\r\n").size(), ""},
        BodyCase{"GetHugeLengthDropsUpToTheLimit",
                 "GET / HTTP/1.0\r\nContent-Length: 999999999\r\n\r\n" +
                     std::string(http::server::request_parser::kMaxDroppedBody + 10, 'x'),
                 http::server::request_parser::good,
                 std::string("GET / HTTP/1.0\r\nContent-Length: 999999999\r\n\r\n").size() +
                     http::server::request_parser::kMaxDroppedBody,
                 ""},
        BodyCase{"PostBodyKeptAndTheRestLeft", "POST / HTTP/1.0\r\nContent-Length: 3\r\n\r\nabcGET",
                 http::server::request_parser::good, std::string("POST / HTTP/1.0\r\nContent-Length: 3\r\n\r\n").size() + 3,
                 "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebServerTest, SlowClientInsideTheTimeOutIsServed)
{
    StartServer();
    const std::string verdict = Python("slow " + std::to_string(Port()) + " 0.02");
    EXPECT_TRUE(StartsWith(verdict, "ok")) << verdict;
}

TEST_F(WebServerTest, StalledClientIsClosedAfterTheTimeOut)
{
    StartServer();
    m_server->Site()->Listener().set_request_timeout(std::chrono::milliseconds(1000));
    const std::string verdict = Python("slow-timeout " + std::to_string(Port()));
    EXPECT_TRUE(StartsWith(verdict, "ok")) << verdict;
}

TEST_F(WebServerTest, AcceptResumesAfterRunningOutOfDescriptors)
{
    StartServer();
    // A first request arms a connection's timer: the undefined-behaviour
    // checker opens descriptors the first time it checks a timer type, and
    // would find none once they are used up below.
    ASSERT_TRUE(StartsWith(Curl(Port(), "/export.xls").body, "Output ID\t"));
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
    std::vector<int> fillers;
    rlimit low = original;
    low.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int fd; (fd = dup(0)) >= 0;)
        fillers.push_back(fd);
    // One descriptor for the client's socket; the server's accept then finds none.
    close(fillers.back());
    fillers.pop_back();
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const std::string request = "GET /export.xls HTTP/1.0\r\n\r\n";
    if (connected)
        send(client, request.data(), request.size(), MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    for (int fd : fillers)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &original);
    ASSERT_TRUE(connected);
    std::string answer;
    pollfd waiter{client, POLLIN, 0};
    char buffer[1024];
    for (ssize_t n; poll(&waiter, 1, 5000) > 0 && (n = recv(client, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(client);
    EXPECT_TRUE(StartsWith(answer, "HTTP/1.0 200 OK\r\n")) << answer;
    EXPECT_TRUE(StartsWith(Curl(Port(), "/export.xls").body, "Output ID\t"));
}

TEST_F(WebServerTest, StopEndsOpenConnectionsAndRestartListensAgain)
{
    StartServer();
    std::string answer = "unset";
    std::thread idle([&] { answer = RawExchange(Port(), "GET / HTTP/1.0\r\n", 5000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(m_server->Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    idle.join();
    EXPECT_EQ(answer, "");
    ASSERT_TRUE(m_server->Start());
    EXPECT_EQ(Curl(m_server->LocalPort(), "/export.xls").status, 200);
}

TEST(WebServer, StopWithoutStartAndUnbindableAddressFail)
{
    http::server::CWebServer server(nullptr);
    EXPECT_FALSE(server.Stop());
    server.SetEndpoint("no.such.host.invalid", "0");
    EXPECT_FALSE(server.Start());
}

}  // namespace
