/*
 * Accepts TCP clients on an io_context that one thread runs. For each accept a client object is
 * made in advance; once a peer connects, that client starts reading and the next accept is issued,
 * so there is pending work that keeps the loop going. Closing is posted to the context, which puts
 * it in line with the handlers on the loop's thread.
 */
#include "app/TcpAcceptor.h"

#include <algorithm>
#include <iostream>

#include <boost/asio/post.hpp>
#include <boost/thread/thread.hpp>

namespace tcp_server {

namespace asio = boost::asio;
using asio::ip::tcp;

acceptor::acceptor(const std::string& address, unsigned short port) : m_listener(m_context)
{
    const tcp::endpoint endpoint(asio::ip::make_address_v4(address), port);
    m_listener.open(endpoint.protocol());
    m_listener.set_option(tcp::acceptor::reuse_address(true));
    m_listener.bind(endpoint);
    m_listener.listen(asio::socket_base::max_listen_connections);
    // Asked of the socket, since port 0 lets the system choose the number.
    m_localPort = m_listener.local_endpoint().port();
}

acceptor::~acceptor()
{
    // Closing the sockets makes the outstanding accept and reads finish with errors; the loop then
    // runs out of work and returns, which lets the join end.
    asio::post(m_context, [this] { CloseEverything(); });
    if (m_thread) {
        m_thread->join();
        m_thread.reset();
    }
}

void acceptor::Start()
{
    m_thread = std::make_shared<boost::thread>([this] { Run(); });
}

void acceptor::Close()
{
    asio::post(m_context, [this] {
        boost::system::error_code ignored;
        m_listener.close(ignored);
    });
}

void acceptor::Run()
{
    try {
        // An accept must be pending before run is called, as run returns at once when it has no
        // work.
        StartAccept();
        m_context.run();
    } catch (...) {
        // A listener that fails inside its loop just ends; the application goes on without it.
    }
}

bool acceptor::StartAccept()
{
    try {
        auto client = std::make_shared<TCPServerClient>(m_context);
        client->DataSignalOf().connect([this](const char* data, uint64_t size) { OnClientData(data, size); });
        m_pendingClient = client;
        m_listener.async_accept(client->Socket(), [this](const boost::system::error_code& error) { HandleAccept(error); });
        return true;
    } catch (const std::exception& error) {
        std::cerr << "acceptor exception: " << error.what() << std::endl;
        return false;
    }
}

void acceptor::HandleAccept(const boost::system::error_code& error)
{
    if (error) {
        // Closing the listener cancels the pending accept: that is no error.
        if (error != boost::asio::error::operation_aborted)
            std::cerr << "Error: " << error.message() << std::endl;
        return;
    }
    // Drops the entries of ended connections, so the list does not grow with each past client.
    std::erase_if(m_openClients, [](const std::weak_ptr<TCPServerClient>& client) { return client.expired(); });
    m_openClients.push_back(m_pendingClient);
    // The read takes its own shared pointer to the client. It must start before StartAccept
    // replaces m_pendingClient, which would otherwise release the last owner.
    m_pendingClient->StartRead();
    if (!StartAccept())
        std::cerr << "Failure during call to accept." << std::endl;
}

void acceptor::OnClientData(const char* data, uint64_t size)
{
    m_dataSignal(data, size);
}

void acceptor::CloseEverything()
{
    boost::system::error_code ignored;
    m_listener.close(ignored);
    for (const auto& weakClient : m_openClients)
        if (auto client = weakClient.lock())
            client->Close();
    m_openClients.clear();
}

}  // namespace tcp_server
