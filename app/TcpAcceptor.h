// The TCP listener: accepts any number of clients on one IPv4 address and
// reads what they send on its own thread; the bytes go to the data signal
// and nothing is ever sent back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "app/TCPServerClient.h"

namespace boost {
class thread;
}

namespace tcp_server {

constexpr unsigned short kListenPort = 6431;

// Thread contract: the constructor, Start and the destructor belong to the
// owner's thread; Close may be called from any thread. Accepts, reads and
// the data signal's slots run on the listener thread, so connect slots
// before Start. The destructor closes every connection and joins the thread.
class acceptor {
public:
    // Opens, binds (reusing the address) and listens; throws when it cannot.
    // Port 0 takes a free port (see LocalPort).
    explicit acceptor(const std::string& address, unsigned short port = kListenPort);
    ~acceptor();
    acceptor(const acceptor&) = delete;
    acceptor& operator=(const acceptor&) = delete;

    void Start();
    // Stops accepting; connections already accepted keep being read.
    void Close();

    DataSignal& DataSignalOf() { return m_dataSignal; }
    unsigned short LocalPort() const { return m_localPort; }

private:
    void Run();
    bool StartAccept();
    void HandleAccept(const boost::system::error_code& error);
    void OnClientData(const char* data, uint64_t size);
    void CloseEverything();

    DataSignal m_dataSignal;
    std::shared_ptr<boost::thread> m_thread;
    boost::asio::io_context m_context;
    boost::asio::ip::tcp::acceptor m_listener;
    std::shared_ptr<TCPServerClient> m_pendingClient;            // listener thread only
    std::vector<std::weak_ptr<TCPServerClient>> m_openClients;  // listener thread only: closed at destruction
    unsigned short m_localPort = 0;
};

}  // namespace tcp_server
