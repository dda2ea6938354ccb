#include "web/Listener.h"

#include <boost/asio/post.hpp>
#include <boost/system/system_error.hpp>

namespace http::server {

namespace {

constexpr std::chrono::milliseconds kAcceptRetryDelay{100};

void throw_if(const boost::system::error_code& error, const char* step)
{
    if (error)
        throw boost::system::system_error(error, step);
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
    m_acceptor.open(endpoint.protocol(), error);
    throw_if(error, "open");
    m_acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true), error);
    throw_if(error, "set_option");
    m_acceptor.bind(endpoint, error);
    throw_if(error, "bind");
    m_acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
    throw_if(error, "listen");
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

void listener::start_accept()
{
    m_next = std::make_shared<connection>(m_io, m_connections, m_handler, m_requestTimeoutMs);
    m_acceptor.async_accept(m_next->socket(),
                            [this](const boost::system::error_code& error) { on_accept(error); });
}

void listener::on_accept(const boost::system::error_code& error)
{
    if (!m_acceptor.is_open())
        return;
    if (error) {
        m_acceptRetry.expires_after(kAcceptRetryDelay);
        m_acceptRetry.async_wait([this](const boost::system::error_code& waitError) {
            if (!waitError && m_acceptor.is_open())
                start_accept();
        });
        return;
    }
    // A kept connection's next reply must not wait for the client's delayed
    // acknowledgement of the previous one (Nagle): every reply is one whole write.
    boost::system::error_code ignored;
    m_next->socket().set_option(boost::asio::ip::tcp::no_delay(true), ignored);
    m_connections.start(m_next);
    start_accept();
}

void listener::on_stop()
{
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_acceptRetry.cancel();
    m_connections.stop_all();
}

}  // namespace http::server
