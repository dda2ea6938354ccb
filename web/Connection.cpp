#include "web/Connection.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <cctype>
#include <string_view>

#include "web/RequestHandler.h"

namespace http::server {

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Whether the request's Connection header lists the option ("keep-alive, Upgrade").
bool connection_option(const request& req, std::string_view option)
{
    const std::string* value = find_header(req, "Connection");
    if (!value)
        return false;
    std::string_view rest = *value;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        if (equals_ignoring_case(trimmed(rest.substr(0, comma)), option))
            return true;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

}  // namespace

bool wants_keep_alive(const request& req)
{
    const bool http11 = req.http_version_major > 1 || (req.http_version_major == 1 && req.http_version_minor >= 1);
    if (http11)
        return !connection_option(req, "close");
    return connection_option(req, "keep-alive");
}

connection::connection(boost::asio::io_context& io, connection_set& owner, request_handler& handler,
                       const std::atomic<long long>& requestTimeoutMs)
    : m_socket(io), m_owner(owner), m_handler(handler), m_deadline(io), m_timeoutMs(requestTimeoutMs)
{
}

void connection::start()
{
    arm_deadline();
    start_read();
}

void connection::stop()
{
    boost::system::error_code ignored;
    m_deadline.cancel();
    m_socket.close(ignored);
}

void connection::arm_deadline()
{
    move_deadline();
    wait_for_deadline();
}

// Each request moves the deadline; the one wait outstanding follows it when it
// fires early, so a busy keep-alive connection costs no timer work per request.
void connection::move_deadline()
{
    m_deadlineAt = marlevo::base::ProgramClock::now() + std::chrono::milliseconds(m_timeoutMs.load());
}

void connection::wait_for_deadline()
{
    if (m_deadlineWaiting)
        return;
    m_deadlineWaiting = true;
    m_deadline.expires_at(m_deadlineAt);
    m_deadline.async_wait(
        [self = shared_from_this()](const boost::system::error_code& error) { self->on_deadline(error); });
}

void connection::on_deadline(const boost::system::error_code& error)
{
    m_deadlineWaiting = false;
    if (error == boost::asio::error::operation_aborted)
        return;
    if (marlevo::base::ProgramClock::now() < m_deadlineAt) {
        wait_for_deadline();  // moved meanwhile
        return;
    }
    m_owner.stop(shared_from_this());
}

void connection::start_read()
{
    m_socket.async_read_some(boost::asio::buffer(m_buffer),
                             [self = shared_from_this()](const boost::system::error_code& error, size_t bytes) {
                                 self->on_read(error, bytes);
                             });
}

void connection::on_read(const boost::system::error_code& error, size_t bytes)
{
    if (error) {
        if (error != boost::asio::error::operation_aborted)
            m_owner.stop(shared_from_this());
        return;
    }
    m_buffered = bytes;
    m_parsed = 0;
    parse_buffered();
}

void connection::parse_buffered()
{
    request_parser::result_type result = request_parser::indeterminate;
    try {
        while (m_parsed < m_buffered && result == request_parser::indeterminate)
            result = m_parser.consume(m_request, m_buffer[m_parsed++]);
    } catch (const std::exception&) {
        result = request_parser::bad;
    }
    if (result == request_parser::indeterminate) {
        start_read();
        return;
    }
    answer(result);
}

void connection::answer(request_parser::result_type result)
{
    m_keepAlive = false;
    if (result == request_parser::good) {
        try {
            m_handler.handle_request(m_request, m_reply);
            m_keepAlive = wants_keep_alive(m_request);
        } catch (const std::exception&) {
            m_reply = make_stock_reply(reply::bad_request);
        }
    } else {
        m_reply = make_stock_reply(reply::bad_request);
    }
    if (m_keepAlive)
        m_reply.headers.push_back({"Connection", "keep-alive"});
    start_write();
}

void connection::start_write()
{
    move_deadline();
    boost::asio::async_write(m_socket, m_reply.serialize(m_head),
                             [self = shared_from_this()](const boost::system::error_code& error, size_t) {
                                 self->on_write(error);
                             });
}

void connection::on_write(const boost::system::error_code& error)
{
    if (!error && m_keepAlive) {
        // The next request: the deadline bounds the wait for it as it bounded the first.
        m_request = request();
        m_parser = request_parser();
        m_reply = reply();
        move_deadline();
        parse_buffered();
        return;
    }
    if (!error) {
        boost::system::error_code ignored;
        m_socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    }
    if (error != boost::asio::error::operation_aborted)
        m_owner.stop(shared_from_this());
}

void connection_set::start(const connection_ptr& c)
{
    m_connections.insert(c);
    c->start();
}

void connection_set::stop(const connection_ptr& c)
{
    m_connections.erase(c);
    c->stop();
}

void connection_set::stop_all()
{
    for (const connection_ptr& c : m_connections)
        c->stop();
    m_connections.clear();
}

}  // namespace http::server
