// One accepted TCP connection: reads one request, has it handled, writes the reply and
// closes. The server speaks HTTP/1.0 whatever version the client names: bytes after
// the request are never read as another request.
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
    void answer(request_parser::result_type result);
    void start_write();
    void on_write(const boost::system::error_code& error);
    void arm_deadline();

    boost::asio::ip::tcp::socket m_socket;
    connection_set& m_owner;
    request_handler& m_handler;
    std::array<char, 8192> m_buffer{};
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
