#include "web/Listener.h"

#include <cerrno>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <boost/asio/post.hpp>
#include <boost/system/system_error.hpp>

namespace http::server {

namespace {

constexpr std::chrono::milliseconds kAcceptRetryDelay{100};
// Connections taken at one wake-up before the event loop runs the others' work.
constexpr int kAcceptsAtOnce = 64;

void throw_if(const boost::system::error_code& error, const char* step)
{
    if (error)
        throw boost::system::system_error(error, step);
}

// Errors that belong to the one connection being accepted (it went away, or the
// network under it did), after which the next one can be taken at once.
bool concerns_one_connection(int error)
{
    switch (error) {
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
        return true;
    default:
        return false;
    }
}

}  // namespace

listener::listener(const std::string& address, const std::string& port, request_handler& handler)
    : m_acceptor(m_io), m_handler(handler), m_acceptRetry(m_io)
{
    boost::system::error_code error;
    boost::asio::ip::tcp::resolver resolver(m_io);
    const auto results = resolver.resolve(address, port, error);
    if (!error && results.empty())
        error = boost::asio::error::host_not_found;
    throw_if(error, "resolve");
    const boost::asio::ip::tcp::endpoint endpoint = *results.begin();
    m_protocol = endpoint.protocol();
    m_acceptor.open(m_protocol, error);
    throw_if(error, "open");
    m_acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true), error);
    throw_if(error, "set_option");
    m_acceptor.bind(endpoint, error);
    throw_if(error, "bind");
    m_acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
    throw_if(error, "listen");
    // Accepting until nothing waits must not block the I/O thread.
    m_acceptor.non_blocking(true, error);
    throw_if(error, "non_blocking");
    // A connection is handed over once its request has begun to arrive (or after a
    // silent second), so the read right after the accept finds it. A hint only: where
    // the system refuses it, the read falls back on the event loop as before.
    const int deferSeconds = 1;
    ::setsockopt(m_acceptor.native_handle(), IPPROTO_TCP, TCP_DEFER_ACCEPT, &deferSeconds, sizeof deferSeconds);
    m_next = make_connection();
    start_accept();
}

unsigned short listener::local_port() const
{
    boost::system::error_code error;
    return m_acceptor.local_endpoint(error).port();
}

void listener::run()
{
    m_io.run();
}

void listener::post_stop()
{
    boost::asio::post(m_io, [this] { on_stop(); });
}

connection_ptr listener::make_connection()
{
    return std::make_shared<connection>(m_io, m_protocol, m_connections, m_handler, m_requestTimeoutMs);
}

// The event loop says when a connection waits; only a listener that has taken every
// waiting connection asks it again (it reports the change, not the state).
void listener::start_accept()
{
    m_acceptor.async_wait(boost::asio::ip::tcp::acceptor::wait_read,
                          [this](const boost::system::error_code& error) { on_accept(error); });
}

void listener::on_accept(const boost::system::error_code& error)
{
    if (!m_acceptor.is_open())
        return;
    if (error) {
        accept_later();
        return;
    }
    for (int attempt = 0; attempt < kAcceptsAtOnce; ++attempt) {
        const int descriptor =
            ::accept4(m_acceptor.native_handle(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                start_accept();
                return;
            }
            if (concerns_one_connection(errno))
                continue;
            accept_later();  // out of descriptors or memory: retrying at once would spin
            return;
        }
        m_next->adopt(descriptor);
        m_connections.start(m_next);
        m_next = make_connection();
    }
    // More may wait: the connections already started get their turn first.
    boost::asio::post(m_io, [this] { on_accept({}); });
}

// A failed accept (out of descriptors, for one) is retried after a pause; the
// connections that waited then are taken at once, without a new report.
void listener::accept_later()
{
    m_acceptRetry.expires_after(kAcceptRetryDelay);
    m_acceptRetry.async_wait([this](const boost::system::error_code& waitError) {
        if (!waitError)
            on_accept({});
    });
}

void listener::on_stop()
{
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_acceptRetry.cancel();
    m_connections.stop_all();
}

}  // namespace http::server
