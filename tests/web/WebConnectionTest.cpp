// The transport: malformed and oversized requests, pipelining, slow clients, time-outs,
// accept errors, stop and restart.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/web/WebServerFixture.h"
#include "web/Connection.h"
#include "web/RequestParser.h"

using namespace webtest;

namespace {

// Searching backwards from position 0 tries that position alone, so a long text is not scanned for
// a prefix it lacks.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Runs one scenario of the Python clients and turns the exit code into a leading "ok" or "failed".
// The script's output follows, so a test that checks only the start can still print what went
// wrong.
std::string Python(const std::string& args)
{
    const RunResult r = RunCommand("python3 " + ShellQuote(SourceDir() + "/tests/web/clients.py") + " " + args);
    return (r.exitCode == 0 ? "ok: " : "failed: ") + r.output;
}

// The status line is compared as a prefix of the answer, so headers and body do not matter in
// these cases.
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

// 4294967297 is 2^32 + 1 and would pass as a length of 1 if it were cut to 32 bits. The garbage
// case gives its length of 8 explicitly because it holds zero bytes; as a plain C string it would
// end after the first three. The head of over 20000 bytes lies well above the parser's limit of
// 8192.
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
    // The control character in the method makes the parser give up, so the answer is the stock one
    // and no page is involved.
    const std::string answer = RawExchange(Port(), "BAD\x01\r\n\r\n");
    const std::string body = "<html><head><title>Bad Request</title></head><body><h1>400 Bad Request</h1></body></html>";
    // The whole answer is compared, so a header that is added, dropped or moved fails here as
    // well. The length is taken from the body text to keep the two in step.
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
    // The count moves on with each byte handed over, so it includes the one that completed the
    // request.
    while (taken < bytes.size() && result == http::server::request_parser::indeterminate)
        result = parser.consume(req, bytes[taken++]);
    EXPECT_EQ(result, GetParam().last);
    // A row with 0 expects the request to stay incomplete, so there is no position to compare.
    if (GetParam().completesAt)
        EXPECT_EQ(taken, GetParam().completesAt);
    EXPECT_EQ(req.content, GetParam().content);
}

// The head is 37 bytes long and announces 5 more, so a request built on it completes at byte 42.
const std::string kHead = "GET / HTTP/1.0\r\nContent-Length: 5\r\n\r\n";

// For a GET a negative length counts as no body, while the same header makes a POST bad. With a
// huge length the dropping stops at kMaxDroppedBody and the request then completes, so the ten
// further bytes in that row stay unread.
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
    // Set before the client connects, so that its connection is already timed by the shorter
    // value.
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
    // The limit belongs to the whole process, so the original has to be put back before later
    // tests run.
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
    std::vector<int> fillers;
    rlimit low = original;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the soft one
    // again without privileges. A low value also keeps the loop that uses up the descriptors
    // short.
    low.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    // Each dup takes the lowest free descriptor, and the first failure means that none is left.
    for (int fd; (fd = dup(0)) >= 0;)
        fillers.push_back(fd);
    // One descriptor for the client's socket; the server's accept then finds none.
    close(fillers.back());
    fillers.pop_back();
    // This takes the single descriptor just released. Client and server share the process, so
    // nothing is left for the accepted socket.
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The kernel completes the handshake for a listening socket by itself, so connecting succeeds
    // although the server cannot accept yet.
    const bool connected = connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const std::string request = "GET /export.xls HTTP/1.0\r\n\r\n";
    // Without MSG_NOSIGNAL, writing to a connection that is already closed would raise SIGPIPE and
    // end the test program.
    if (connected)
        send(client, request.data(), request.size(), MSG_NOSIGNAL);
    // Leaves the server time to try the accept and fail while the descriptors are still used up.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Descriptors and limit are restored before the next assertion, because a failing one leaves
    // the test at once and would pass the shortage on to later tests.
    for (int fd : fillers)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &original);
    ASSERT_TRUE(connected);
    std::string answer;
    pollfd waiter{client, POLLIN, 0};
    char buffer[1024];
    // Ends when the server closes, on an error, or after five seconds without any data.
    for (ssize_t n; poll(&waiter, 1, 5000) > 0 && (n = recv(client, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(client);
    EXPECT_TRUE(StartsWith(answer, "HTTP/1.0 200 OK\r\n")) << answer;
    EXPECT_TRUE(StartsWith(Curl(Port(), "/export.xls").body, "Output ID\t"));
}

TEST_F(WebServerTest, StopEndsOpenConnectionsAndRestartListensAgain)
{
    StartServer();
    // A value the exchange would not return, so the final comparison with "" shows that the thread
    // really stored an answer.
    std::string answer = "unset";
    // The blank line that ends the head is missing, so the server keeps this connection open and
    // waits for more.
    std::thread idle([&] { answer = RawExchange(Port(), "GET / HTTP/1.0\r\n", 5000); });
    // Gives the thread time to connect and send, so that Stop meets an open connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(m_server->Stop());
    // The client is willing to wait five seconds, so a stop within two shows that the server ends
    // the connection itself instead of waiting for the client.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The thread writes `answer`, so it has to be joined before the value is read.
    idle.join();
    EXPECT_EQ(answer, "");
    ASSERT_TRUE(m_server->Start());
    EXPECT_EQ(Curl(m_server->LocalPort(), "/export.xls").status, 200);
}

// A blocking loopback client whose bytes leave in the pieces the test gives.
class Client {
public:
    // A failed connect is only remembered. Tests assert Connected() first, because the later calls
    // do not check it.
    explicit Client(unsigned short port) : m_fd(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { close(m_fd); }
    // A copy would hold the same descriptor and close it a second time, possibly hitting a socket
    // opened since.
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Connected() const { return m_connected; }
    // A send that takes only part of the bytes counts as a failure. An empty string sends nothing
    // and succeeds, which the case of a client that says nothing relies on.
    bool Send(const std::string& bytes) const
    {
        return send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // True when something (an answer, a close) arrives within `ms`.
    bool HearsWithin(int ms) const
    {
        pollfd waiter{m_fd, POLLIN, 0};
        // poll also reports a hang-up or an error that was not asked for, so a reset counts as
        // being heard.
        return poll(&waiter, 1, ms) > 0;
    }
    // Everything until the server closes (empty on a reset), waiting at most `ms` each time.
    std::string ReadToClose(int ms = 5000) const
    {
        std::string answer;
        char buffer[4096];
        for (ssize_t n; HearsWithin(ms) && (n = recv(m_fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<size_t>(n));
        return answer;
    }
    // Leaves with a reset instead of a close.
    void Abort() const
    {
        // Lingering switched on with a time of zero makes close send a reset and drop unsent data.
        // Nothing happens here yet: the reset goes out when the destructor closes the socket.
        const linger now{1, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }

private:
    int m_fd;
    bool m_connected = false;
};

// The search moves on by one character after each hit, so overlapping occurrences are counted too.
size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

struct PiecesCase {
    const char* name;
    std::vector<std::string> pieces;
};

class RequestInPieces : public WebServerTest, public ::testing::WithParamInterface<PiecesCase> {};

// Each piece after the first arrives once the server has had the earlier ones and must
// have said nothing yet; the answer comes once, after the last.
TEST_P(RequestInPieces, IsAnsweredOnceWhereverItIsCut)
{
    StartServer();
    Client client(Port());
    ASSERT_TRUE(client.Connected());
    const std::vector<std::string>& pieces = GetParam().pieces;
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(client.Send(pieces[i]));
        // With two pieces only the first is followed by the check for silence. After the last
        // piece an answer is due, and ReadToClose collects it.
        if (i + 1 < pieces.size())
            ASSERT_FALSE(client.HearsWithin(100)) << "answered before piece " << i + 1;
    }
    const std::string answer = client.ReadToClose();
    EXPECT_TRUE(StartsWith(answer, "HTTP/1.0 200 OK\r\n")) << answer;
    // Each answer starts with its own status line, so a second one would show that leftover bytes,
    // such as the "GET / " of a dropped body, were taken for a new request.
    EXPECT_EQ(Count(answer, "HTTP/1."), 1u) << answer;
    // The page's text has to follow the blank line directly, with nothing of the request's body in
    // between.
    EXPECT_NE(answer.find("\r\n\r\nOutput ID\t"), std::string::npos) << answer;
}

// The pieces of a body add up to the announced length: "GE", "T /" and "x" make 6 bytes, and "ab"
// with "cd" makes 4. The answer may therefore come only after the last piece.
INSTANTIATE_TEST_SUITE_P(
    Transport, RequestInPieces,
    ::testing::Values(
        PiecesCase{"InTheMethod", {"GE", "T /export.xls HTTP/1.0\r\n\r\n"}},
        PiecesCase{"InAHeaderName", {"GET /export.xls HTTP/1.0\r\nHo", "st: a\r\n\r\n"}},
        PiecesCase{"BeforeTheLastLineFeed", {"GET /export.xls HTTP/1.0\r\n\r", "\n"}},
        PiecesCase{"EveryFewBytes", {"GET /exp", "ort.xls HT", "TP/1.0\r", "\nHost: a\r\n", "\r\n"}},
        // A body announced with a GET is taken and dropped, wherever its bytes are cut.
        PiecesCase{"GetBodyAfterItsHead", {"GET /export.xls HTTP/1.0\r\nContent-Length: 6\r\n\r\n", "GET / "}},
        PiecesCase{"GetBodyCut", {"GET /export.xls HTTP/1.0\r\nContent-Length: 6\r\n\r\nGE", "T /", "x"}},
        PiecesCase{"PostBodyCut", {"POST /export.xls HTTP/1.0\r\nContent-Length: 4\r\n\r\nab", "cd"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Such a client is accepted and read at once like any other; finding nothing, the server
// waits for it until the time-out, then closes it without an answer.
TEST_F(WebServerTest, AClientThatSendsNothingIsClosedAtTheTimeOut)
{
    StartServer();
    m_server->Site()->Listener().set_request_timeout(std::chrono::milliseconds(300));
    Client silent(Port());
    ASSERT_TRUE(silent.Connected());
    // The client waits up to ten seconds, far longer than the server's 300 ms, so the server's
    // time-out is the first to run out.
    EXPECT_EQ(silent.ReadToClose(10000), "");
    EXPECT_TRUE(StartsWith(Curl(Port(), "/export.xls").body, "Output ID\t"));
}

struct LeavingCase {
    const char* name;
    std::string request;
    bool reset;  // leaves with a reset rather than a close
};

class ClientLeaves : public WebServerTest, public ::testing::WithParamInterface<LeavingCase> {};

// Clients that go before their answer is written, or while it is: nothing of theirs
// stays behind, and the next client is served.
TEST_P(ClientLeaves, BeforeItsAnswerAndTheNextIsServed)
{
    // Each client leaves at the end of its round, when its destructor closes the socket, with a
    // reset if Abort was called before. The server may be reading, answering or still accepting at
    // that moment, and twenty rounds give these timings a chance to vary.
    StartServer();
    constexpr int kClients = 20;
    for (int i = 0; i < kClients; ++i) {
        Client client(Port());
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(client.Send(GetParam().request));
        if (GetParam().reset)
            client.Abort();
    }
    // This request comes after all the others have left, so an answer shows that none of them
    // keeps the server busy or has stopped it.
    const std::string answer = RawExchange(Port(), "GET /export.xls HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(StartsWith(answer, "HTTP/1.0 200 OK\r\n")) << answer;
}

INSTANTIATE_TEST_SUITE_P(
    Transport, ClientLeaves,
    ::testing::Values(LeavingCase{"HalfARequest", "GET /export.xls HTTP/1.0\r\nHo", false},
                      LeavingCase{"HalfARequestWithAReset", "GET /export.xls HTTP/1.0\r\nHo", true},
                      LeavingCase{"AWholeRequest", "GET /export.xls HTTP/1.0\r\n\r\n", false},
                      LeavingCase{"AWholeRequestWithAReset", "GET /export.xls HTTP/1.0\r\n\r\n", true},
                      LeavingCase{"NothingAtAll", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// More connections wait than one wake-up takes: every one is accepted and answered.
TEST_F(WebServerTest, ManyConnectionsWaitingAtOnceAreAllAnswered)
{
    StartServer();
    constexpr int kClients = 200;
    // Clients can be neither copied nor moved, so the vector holds pointers and may grow without
    // touching the sockets.
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<Client>(Port()));
        ASSERT_TRUE(clients.back()->Connected()) << i;
    }
    // Nothing is sent until all 200 connections stand, so they are open together and are not
    // served one after the other.
    for (const auto& client : clients)
        ASSERT_TRUE(client->Send("GET /export.xls HTTP/1.0\r\n\r\n"));
    int answered = 0;
    // The clients are read in turn, while the answers to the later ones wait in their sockets.
    // Counting instead of asserting in the loop lets a failure tell how many were answered.
    for (const auto& client : clients)
        answered += StartsWith(client->ReadToClose(), "HTTP/1.0 200 OK\r\n") ? 1 : 0;
    EXPECT_EQ(answered, kClients);
}

// An answer larger than the socket takes at once leaves in parts through the event
// loop, whole and in order.
TEST_F(WebServerTest, AnAnswerLargerThanTheSocketTakesLeavesWhole)
{
    // 8 MiB are far more than a socket buffer normally holds. The bytes follow a scrambled pattern
    // instead of one value, so a part that is missing, doubled or out of place changes the
    // comparison.
    std::string big(8 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 2654435761u) >> 13);
    m_dir.write("big.png", big);
    const std::string archive = m_dir.file("big.dat");
    // The file is packed into an archive that the server is started with, and the request below
    // asks for it by its name in there.
    MakeArchive(m_dir, {"big.png"}, archive);
    StartServer(FakeUsersStore::load_result::missing, {}, archive);
    Client client(Port());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send("GET /big.png HTTP/1.0\r\n\r\n"));
    const std::string answer = client.ReadToClose();
    // The first blank line ends the head. The picture's bytes may contain the same sequence, but
    // only later, and the body starts four bytes on.
    const size_t body = answer.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    EXPECT_TRUE(StartsWith(answer, "HTTP/1.0 200 OK\r\n"));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings of 8 MiB on a
    // failure; the number of bytes received is printed instead.
    EXPECT_TRUE(answer.compare(body + 4, std::string::npos, big) == 0) << answer.size() - body - 4 << " bytes";
}

TEST(WebServer, StopWithoutStartAndUnbindableAddressFail)
{
    http::server::CWebServer server(nullptr);
    // A server that was not started has nothing to stop, and says so with false instead of
    // crashing or blocking.
    EXPECT_FALSE(server.Stop());
    // The top-level domain "invalid" is reserved and does not resolve, so the start fails on the
    // address on any machine.
    server.SetEndpoint("no.such.host.invalid", "0");
    EXPECT_FALSE(server.Start());
}

}  // namespace
