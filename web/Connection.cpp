/*
 * Serves one HTTP request per connection, first with direct socket calls and through the event
 * loop once those would have to wait. A connection starts on a bare descriptor; watch() hands it
 * to the asio socket and arms the deadline, after which reads and writes are asynchronous. Both
 * paths feed the same parser and meet in answer(), which picks the way to write by whether the
 * asio socket is open. The connection ends through its owner's stop(), which drops it from the set
 * and closes it, while pending handlers hold their own reference until they have run.
 */
#include "web/Connection.h"

#include <cerrno>

#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "web/RequestHandler.h"

namespace http::server {

namespace {

// Reads taken at once before the connection waits on the event loop like any other:
// the parser ends a request within its head and body limits long before.
constexpr int kReadsAtOnce = 32;

bool would_block(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

connection::connection(boost::asio::io_context& io, const boost::asio::ip::tcp& protocol, connection_set& owner,
                       request_handler& handler, const std::atomic<long long>& requestTimeoutMs)
    : m_socket(io),
      m_protocol(protocol),
      m_owner(owner),
      m_handler(handler),
      m_deadline(io),
      m_timeoutMs(requestTimeoutMs)
{
}

connection::~connection()
{
    // Covers a connection destroyed without stop(); after watch() the value is -1 and the asio
    // socket closes the descriptor itself.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void connection::start()
{
    read_at_once();
}

void connection::stop()
{
    boost::system::error_code ignored;
    m_deadline.cancel();
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        // Cleared so that a second stop() or the destructor can't close a number the system may
        // have given out again.
        m_descriptor = -1;
    }
    m_socket.close(ignored);
}

void connection::read_at_once()
{
    for (int reads = 0; reads < kReadsAtOnce; ++reads) {
        // Relies on the descriptor being non-blocking: otherwise a slow peer would hold up the
        // calling thread here.
        const ssize_t got = ::recv(m_descriptor, m_buffer.data(), m_buffer.size(), 0);
        if (got > 0) {
            const request_parser::result_type result = parse(static_cast<size_t>(got));
            if (result != request_parser::indeterminate) {
                answer(result);
                return;
            }
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && would_block(errno))
            break;
        // The peer closed before its request was whole, or the connection failed.
        m_owner.stop(shared_from_this());
        return;
    }
    // Reached when no bytes are ready or after 32 reads. The parser keeps its half-read request,
    // so the asynchronous reads carry on from there.
    if (watch())
        start_read();
}

request_parser::result_type connection::parse(size_t bytes)
{
    request_parser::result_type result = request_parser::indeterminate;
    try {
        for (size_t i = 0; i < bytes && result == request_parser::indeterminate; ++i)
            result = m_parser.consume(m_request, m_buffer[i]);
    } catch (const std::exception&) {
        // A parser exception counts as a malformed request, so the peer still gets a reply and
        // nothing escapes into the event loop.
        result = request_parser::bad;
    }
    return result;
}

// False means the connection has already been stopped, so the caller must start no read or write
// on it.
bool connection::watch()
{
    boost::system::error_code error;
    m_socket.assign(m_protocol, m_descriptor, error);
    if (error) {
        m_owner.stop(shared_from_this());
        return false;
    }
    // The asio socket owns the descriptor from here; keeping the number would close it twice.
    m_descriptor = -1;
    arm_deadline();
    return true;
}

// The deadline bounds the whole exchange, from the moment the connection has to wait to
// the reply's last byte.
void connection::arm_deadline()
{
    m_deadline.expires_after(std::chrono::milliseconds(m_timeoutMs.load()));
    m_deadline.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
        // stop() cancels the timer, and that cancellation must not ask for another stop.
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
    const request_parser::result_type result = parse(bytes);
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
    m_reply.serialize(m_head);
    if (m_socket.is_open())
        start_write(0);
    else
        write_at_once();
}

// The head and the content leave in one gathered write; the shutdown right after it
// pushes out a last small segment at once, so no delayed acknowledgement holds it.
void connection::write_at_once()
{
    iovec pieces[] = {{m_head.data(), m_head.size()}, {m_reply.content.data(), m_reply.content.size()}};
    msghdr message{};
    message.msg_iov = pieces;
    message.msg_iovlen = 2;
    ssize_t sent;
    do {
        // MSG_NOSIGNAL makes a vanished peer an ordinary error; without it the write could raise
        // SIGPIPE and end the process.
        sent = ::sendmsg(m_descriptor, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent >= 0 && static_cast<size_t>(sent) == m_head.size() + m_reply.content.size()) {
        finish();
        return;
    }
    if (sent < 0 && !would_block(errno)) {
        m_owner.stop(shared_from_this());
        return;
    }
    if (watch())
        start_write(sent < 0 ? 0 : static_cast<size_t>(sent));
}

void connection::finish()
{
    ::shutdown(m_descriptor, SHUT_RDWR);
    m_owner.stop(shared_from_this());
}

// The rest of the reply, past the `written` bytes that already left.
void connection::start_write(size_t written)
{
    std::array<boost::asio::const_buffer, 2> rest{boost::asio::buffer(m_head), boost::asio::buffer(m_reply.content)};
    for (boost::asio::const_buffer& piece : rest) {
        // With a head of 100 bytes, content of 500 and 130 already written, the head is skipped
        // whole, `written` drops to 30 and the content resumes 30 bytes in.
        const size_t skipped = std::min(written, piece.size());
        piece += skipped;
        written -= skipped;
    }
    // The buffers only point at m_head and m_reply, so neither may change during the write; `self`
    // keeps both alive until the handler runs.
    boost::asio::async_write(m_socket, rest,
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
    // Inserted first, because start() may answer and stop the connection before it returns;
    // inserting afterwards would leave a closed connection in the set.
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
    // Calls the connection's own stop(), since the set's would erase from the container while it
    // is being walked.
    for (const connection_ptr& c : m_connections)
        c->stop();
    m_connections.clear();
}

}  // namespace http::server
