// One connection of the TCP listener: reads whatever the peer sends, hands
// each chunk to its data signal and never answers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <boost/asio/ip/tcp.hpp>
#include <boost/signals2/signal.hpp>

#include "core/Locks.h"

namespace tcp_server {

// Slots get the received bytes (valid only during the call) and their count.
using DataSignal = boost::signals2::signal<void(const char*, uint64_t)>;

// Thread contract: everything but Close runs on the listener thread; Close
// may be called from any thread. Owned by shared pointers: the outstanding
// read holds one, so the object lives exactly as long as the connection.
class TCPServerClient : public std::enable_shared_from_this<TCPServerClient> {
public:
    static constexpr size_t kReceiveBufferSize = 32768;

    explicit TCPServerClient(boost::asio::io_context& context);

    DataSignal& DataSignalOf() { return m_dataSignal; }
    boost::asio::ip::tcp::socket& Socket() { return m_socket; }

    // Begins the read loop; it ends when the peer closes or the connection breaks.
    void StartRead();
    void Close() EXCLUDES(m_closeLock);

private:
    void HandleRead(const boost::system::error_code& error, size_t size);

    DataSignal m_dataSignal;
    boost::asio::ip::tcp::socket m_socket;
    std::array<char, kReceiveBufferSize> m_buffer{};
    CLock m_closeLock;  // serialises closing the socket
};

}  // namespace tcp_server
