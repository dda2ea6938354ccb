// One accepted TCP connection: reads a request, has it handled and writes the reply.
// A client that asks to keep the connection (HTTP/1.1 without "Connection: close", or
// HTTP/1.0 with "Connection: keep-alive") gets "Connection: keep-alive" in the reply and
// its next request is read on the same connection, bytes it already sent included;
// otherwise the connection closes after the reply, as HTTP/1.0 has it.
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
    connection(boost::asio::io_context& io, connection_set& owner, request_handler& handler,
               const std::atomic<long long>& requestTimeoutMs);
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    boost::asio::ip::tcp::socket& socket() { return m_socket; }

    void start();
    void stop();

private:
    void start_read();
    void on_read(const boost::system::error_code& error, size_t bytes);
    // Parses the unread bytes of the buffer; answers when a request is complete.
    void parse_buffered();
    void answer(request_parser::result_type result);
    void start_write();
    void on_write(const boost::system::error_code& error);
    void arm_deadline();
    void move_deadline();
    void wait_for_deadline();
    void on_deadline(const boost::system::error_code& error);

    boost::asio::ip::tcp::socket m_socket;
    connection_set& m_owner;
    request_handler& m_handler;
    std::array<char, 8192> m_buffer{};
    size_t m_buffered = 0;  // bytes of the last read
    size_t m_parsed = 0;    // of those, the ones the parser has taken
    bool m_keepAlive = false;  // the reply being written leaves the connection open
    request m_request;
    request_parser m_parser;
    reply m_reply;
    std::string m_head;  // the reply's status line and headers while it is written
    // Bounds the whole exchange: a peer that sends too slowly, or reads the reply too
    // slowly, is closed instead of holding the connection for ever.
    marlevo::ProgramTimer m_deadline;
    marlevo::base::ProgramClock::time_point m_deadlineAt;  // moved by each request
    bool m_deadlineWaiting = false;                       // a wait on m_deadline is outstanding
    const std::atomic<long long>& m_timeoutMs;  // the listener's setting, read at each arming
};

using connection_ptr = std::shared_ptr<connection>;

// Whether the client asks to keep the connection after this request's reply.
bool wants_keep_alive(const request& req);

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
