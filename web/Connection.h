// One accepted TCP connection: reads one request, has it handled, writes the reply and
// closes. The server speaks HTTP/1.0 whatever version the client names: bytes after
// the request are never read as another request.
//
// Most clients have sent their whole request by the time it is accepted, and most
// replies fit the socket's send buffer: such an exchange is read, answered and closed
// at once, on the descriptor the listener accepted, without the event loop ever
// watching it. Only a connection that must wait (a request still on its way, a reply
// the peer has not taken yet) is handed to the event loop, with its deadline.
// Thread contract: every member runs on the listener's I/O thread.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>

#include <boost/asio/ip/tcp.hpp>

#include "web/HttpMessage.h"
#include "web/ProgramTimer.h"
#include "web/RequestParser.h"

namespace http::server {

class connection_set;
class request_handler;

class connection : public std::enable_shared_from_this<connection> {
public:
    connection(boost::asio::io_context& io, const boost::asio::ip::tcp& protocol, connection_set& owner,
               request_handler& handler, const std::atomic<long long>& requestTimeoutMs);
    ~connection();
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    // The descriptor the listener accepted (non-blocking); the connection owns it.
    void adopt(int descriptor) { m_descriptor = descriptor; }

    void start();
    void stop();

private:
    // Reads what has arrived without waiting; answers once the request is whole.
    void read_at_once();
    request_parser::result_type parse(size_t bytes);
    void answer(request_parser::result_type result);
    // Writes what the socket takes without waiting; the rest through the event loop.
    void write_at_once();
    void finish();
    // Hands the descriptor to the event loop and starts the exchange's deadline.
    bool watch();
    void start_read();
    void on_read(const boost::system::error_code& error, size_t bytes);
    void start_write(size_t written);
    void on_write(const boost::system::error_code& error);
    void arm_deadline();

    boost::asio::ip::tcp::socket m_socket;  // open once the event loop watches the connection
    const boost::asio::ip::tcp m_protocol;
    int m_descriptor = -1;  // the accepted descriptor while the socket does not hold it
    connection_set& m_owner;
    request_handler& m_handler;
    std::array<char, 8192> m_buffer;  // filled by each read before it is parsed
    request m_request;
    request_parser m_parser;
    reply m_reply;
    std::string m_head;  // the reply's status line and headers while it is written
    // Bounds the whole exchange: a peer that sends too slowly, or reads the reply too
    // slowly, is closed instead of holding the connection for ever.
    marlevo::ProgramTimer m_deadline;
    const std::atomic<long long>& m_timeoutMs;  // the listener's setting, read at each arming
};

using connection_ptr = std::shared_ptr<connection>;

class connection_set {
public:
    void start(const connection_ptr& c);
    void stop(const connection_ptr& c);
    void stop_all();
    size_t size() const { return m_connections.size(); }

private:
    std::set<connection_ptr> m_connections;
};

}  // namespace http::server
