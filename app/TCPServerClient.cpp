/*
 * Reads one socket in a chain: each finished read signals its bytes and starts the next, and the
 * first error closes the socket and ends the chain.
 */
#include "app/TCPServerClient.h"

namespace tcp_server {

TCPServerClient::TCPServerClient(boost::asio::io_context& context) : m_socket(context) {}

void TCPServerClient::StartRead()
{
    // The captured pointer keeps the object and its buffer alive until the handler has run.
    m_socket.async_read_some(boost::asio::buffer(m_buffer),
                             [self = shared_from_this()](const boost::system::error_code& error, size_t size) {
                                 self->HandleRead(error, size);
                             });
}

void TCPServerClient::HandleRead(const boost::system::error_code& error, size_t size)
{
    if (error) {
        Close();
        return;
    }
    m_dataSignal(m_buffer.data(), size);
    StartRead();
}

void TCPServerClient::Close()
{
    CLockHold guard(m_closeLock);
    if (!m_socket.is_open())
        return;
    boost::system::error_code ignored;
    m_socket.close(ignored);
}

}  // namespace tcp_server
