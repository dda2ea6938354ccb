#include "web/Connection.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "web/RequestHandler.h"

namespace http::server {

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

// The deadline bounds the whole exchange, from the accept to the reply's last byte.
void connection::arm_deadline()
{
    m_deadline.expires_after(std::chrono::milliseconds(m_timeoutMs.load()));
    m_deadline.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
        if (error != boost::asio::error::operation_aborted)
            self->m_owner.stop(self);
    });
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
    request_parser::result_type result = request_parser::indeterminate;
    try {
        for (size_t i = 0; i < bytes && result == request_parser::indeterminate; ++i)
            result = m_parser.consume(m_request, m_buffer[i]);
    } catch (const std::exception&) {
        result = request_parser::bad;
    }
    if (result == request_parser::indeterminate) {
        start_read();
        return;
    }
    // Whatever follows the request is left unread: one request per connection.
    answer(result);
}

void connection::answer(request_parser::result_type result)
{
    if (result == request_parser::good) {
        try {
            m_handler.handle_request(m_request, m_reply);
        } catch (const std::exception&) {
            m_reply = make_stock_reply(reply::bad_request);
        }
    } else {
        m_reply = make_stock_reply(reply::bad_request);
    }
    start_write();
}

void connection::start_write()
{
    boost::asio::async_write(m_socket, m_reply.serialize(m_head),
                             [self = shared_from_this()](const boost::system::error_code& error, size_t) {
                                 self->on_write(error);
                             });
}

void connection::on_write(const boost::system::error_code& error)
{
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
