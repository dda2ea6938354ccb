#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "app/TcpAcceptor.h"

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace std::chrono_literals;

// What the listener's data signal delivered, chunk by chunk.
struct Received {
    std::mutex lock;
    std::condition_variable changed;
    std::string bytes;
    std::vector<uint64_t> chunkSizes;

    // Copies the bytes before returning, so the pointer need only be valid during the call. Text
    // and chunk size change under one lock, so a reader holding it finds them in step.
    void Add(const char* data, uint64_t size)
    {
        std::lock_guard guard(lock);
        bytes.append(data, size);
        chunkSizes.push_back(size);
        changed.notify_all();
    }
    // The size is the running total since the test began, not the length of the next chunk. Bytes
    // that arrived before the call count too, and false after five seconds keeps a failing test
    // from hanging.
    bool WaitForSize(size_t size)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 5s, [&] { return bytes.size() >= size; });
    }
};

std::string Pattern(size_t size, char seed)
{
    std::string text(size, '\0');
    // The period of 23 does not divide 32 KiB (32768 % 23 is 16), so a lost full chunk breaks the
    // sequence. Seed 'a' gives 'a' to 'w' and 'A' gives 'A' to 'W', so two clients' bytes cannot
    // be confused.
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>(seed + i % 23);
    return text;
}

class TcpListener : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_listener = std::make_unique<tcp_server::acceptor>("127.0.0.1", 0);
        // Connected before Start, so that no chunk can arrive while nobody is listening to the
        // signal.
        m_listener->DataSignalOf().connect([this](const char* data, uint64_t size) { m_received.Add(data, size); });
        m_listener->Start();
    }

    tcp::socket Connect()
    {
        tcp::socket socket(m_clientContext);
        // Success means only that the system has queued the connection; the listener may not have
        // accepted it yet.
        socket.connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), m_listener->LocalPort()));
        return socket;
    }

    // After the client stops sending, the listener closes its side and nothing ever came back.
    static void ExpectClosedWithoutAnswer(tcp::socket& socket)
    {
        // Shutting down only the sending half leaves the client able to read. The read then blocks
        // until the listener closes, and an answer of even one byte would make the size 1.
        socket.shutdown(tcp::socket::shutdown_send);
        char byte = 0;
        boost::system::error_code error;
        const size_t size = asio::read(socket, asio::buffer(&byte, 1), error);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(error, asio::error::eof);
    }

    // Declared before the listener and so destroyed after it, because the listener's signal writes
    // here.
    Received m_received;
    asio::io_context m_clientContext;
    std::unique_ptr<tcp_server::acceptor> m_listener;
};

TEST_F(TcpListener, ReadsALargeSendInChunksOfAtMost32KiBAndAnswersNothing)
{
    const std::string sent = Pattern(100000, 'a');
    tcp::socket client = Connect();
    asio::write(client, asio::buffer(sent));
    ASSERT_TRUE(m_received.WaitForSize(sent.size()));
    ExpectClosedWithoutAnswer(client);
    std::lock_guard guard(m_received.lock);
    EXPECT_EQ(m_received.bytes, sent);
    // 100000 bytes in pieces of at most 32768 need at least four reads; TCP may split them
    // further, so there is no upper bound.
    EXPECT_GE(m_received.chunkSizes.size(), 4u);
    for (uint64_t size : m_received.chunkSizes)
        EXPECT_LE(size, tcp_server::TCPServerClient::kReceiveBufferSize);
}

TEST_F(TcpListener, TwoClientsAtOnceAreAcceptedAndReadIndependently)
{
    tcp::socket first = Connect();
    tcp::socket second = Connect();
    // The second is read while the first is open and silent ...
    const std::string fromSecond = Pattern(50000, 'A');
    asio::write(second, asio::buffer(fromSecond));
    ASSERT_TRUE(m_received.WaitForSize(fromSecond.size()));
    ExpectClosedWithoutAnswer(second);
    // ... and the first is still read after the second has gone.
    const std::string fromFirst = Pattern(70000, 'a');
    asio::write(first, asio::buffer(fromFirst));
    ASSERT_TRUE(m_received.WaitForSize(fromSecond.size() + fromFirst.size()));
    ExpectClosedWithoutAnswer(first);
    std::lock_guard guard(m_received.lock);
    // The order is certain because the first client wrote only after all of the second's bytes had
    // arrived.
    EXPECT_EQ(m_received.bytes, fromSecond + fromFirst);
}

TEST_F(TcpListener, AfterCloseNewConnectionsAreRefusedButOpenOnesAreStillRead)
{
    tcp::socket early = Connect();
    asio::write(early, asio::buffer(std::string("x")));
    // The byte's arrival proves that this connection was accepted before Close; one still in the
    // backlog could be dropped with the listening socket.
    ASSERT_TRUE(m_received.WaitForSize(1));
    m_listener->Close();
    boost::system::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tcp::socket late(m_clientContext);
        late.connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), m_listener->LocalPort()), error);
        if (error == asio::error::connection_refused)
            break;
        // Either the close is still on its way to the listener thread, or the
        // connection landed in the backlog just before the socket closed and
        // was reset with it: try again.
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(error, asio::error::connection_refused);
    asio::write(early, asio::buffer(std::string("yz")));
    ASSERT_TRUE(m_received.WaitForSize(3));
    ExpectClosedWithoutAnswer(early);
}

TEST_F(TcpListener, DestructionClosesOpenConnectionsAndJoinsItsThread)
{
    tcp::socket open = Connect();
    asio::write(open, asio::buffer(std::string("still here")));
    ASSERT_TRUE(m_received.WaitForSize(10));
    const auto begun = std::chrono::steady_clock::now();
    m_listener.reset();
    // An open, silent connection must not hold up the join.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 1s);
    // The listener closed the connection: the client reads the end of the stream.
    char byte = 0;
    boost::system::error_code error;
    EXPECT_EQ(asio::read(open, asio::buffer(&byte, 1), error), 0u);
    EXPECT_TRUE(error == asio::error::eof || error == asio::error::connection_reset) << error.message();
}

TEST(TcpListenerSetUp, BadAddressesAndTakenPortsRaise)
{
    EXPECT_ANY_THROW(tcp_server::acceptor("not an address", 0));
    EXPECT_ANY_THROW(tcp_server::acceptor("127.0.0.1.5", 0));
    tcp_server::acceptor first("127.0.0.1", 0);
    // The first listener was never started, so the port must already be taken by construction.
    EXPECT_ANY_THROW(tcp_server::acceptor("127.0.0.1", first.LocalPort()));
    EXPECT_EQ(tcp_server::kListenPort, 6431);
}

TEST(TcpListenerSetUp, AListenerNeverStartedIsDestroyedCleanly)
{
    tcp_server::acceptor idle("127.0.0.1", 0);
    // Close and the destructor must both cope with a thread that never ran.
    idle.Close();
}

}  // namespace
