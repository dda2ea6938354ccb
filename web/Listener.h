// Listens on one address and port and accepts connections on its event loop: woken when
// connections wait, it takes all of them (non-blocking and close-on-exec in the one
// call) and starts each before it waits again.
// Thread contract: built and destroyed while no thread runs the loop; run() is called by
// one I/O thread; any other thread reaches the listener only through post_stop().
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "web/Connection.h"

namespace http::server {

class request_handler;

class listener {
public:
    static constexpr std::chrono::milliseconds kDefaultRequestTimeout{15000};

    // Throws boost::system::system_error naming the failed step ("resolve", "open",
    // "set_option", "bind", "listen").
    listener(const std::string& address, const std::string& port, request_handler& handler);
    listener(const listener&) = delete;
    listener& operator=(const listener&) = delete;

    boost::asio::io_context& io_context() { return m_io; }
    unsigned short local_port() const;
    // Any thread; connections accepted from then on use it.
    void set_request_timeout(std::chrono::milliseconds timeout) { m_requestTimeoutMs = timeout.count(); }

    // Runs the event loop until nothing is pending any more.
    void run();
    void on_stop();
    void post_stop();

private:
    std::shared_ptr<connection> make_connection();
    void start_accept();
    void on_accept(const boost::system::error_code& error);
    void accept_later();

    boost::asio::io_context m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::ip::tcp m_protocol = boost::asio::ip::tcp::v4();  // of the endpoint listened on
    connection_set m_connections;
    request_handler& m_handler;
    connection_ptr m_next;
    // A failed accept (out of descriptors, for one) is retried after a pause rather than
    // at once, which would spin while the cause lasts.
    marlevo::ProgramTimer m_acceptRetry;
    std::atomic<long long> m_requestTimeoutMs{kDefaultRequestTimeout.count()};
};

}  // namespace http::server
