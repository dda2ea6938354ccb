/*
 * Sets up one IPv4 UDP socket and hands out its datagrams, one per call. Open does everything that
 * can fail, in the order open, options, bind, join, and constructs the object last, so a receiver
 * that exists has a bound socket. Receive then polls the native handle; the asio context is never
 * run, because nothing asynchronous is started.
 */
#include "plugins/udp_input/UdpReceiver.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/multicast.hpp>
#include <boost/asio/ip/udp.hpp>

namespace asio = boost::asio;
using asio::ip::udp;

namespace {
constexpr int kReceiveBufferBytes = 8 * 1024 * 1024;  // absorbs bursts while the consumer sleeps
constexpr int kReceiveTimeoutMs = 100;                 // how soon a stop request is noticed
}  // namespace

// The context is declared before the socket, so it is constructed first and destroyed last; the
// socket needs it until its own destructor has closed it.
struct CUdpReceiver::CState {
    asio::io_context context;
    udp::socket socket{context};
};

CUdpReceiver::CUdpReceiver(std::unique_ptr<CState> state) : m_state(std::move(state)) {}

// Defined here because unique_ptr needs the complete CState to delete it, and the header only
// declares that type.
CUdpReceiver::~CUdpReceiver() = default;

bool CUdpReceiver::CanOpen() {
    asio::io_context context;
    udp::socket socket(context);
    boost::system::error_code error;
    socket.open(udp::v4(), error);
    return !error;
}

std::unique_ptr<CUdpReceiver> CUdpReceiver::Open(const std::string& address, int port,
                                                 const std::string& interfaceAddress) {
    if (port <= 0 || port > 65535)
        return nullptr;
    boost::system::error_code error;
    const auto local = address.empty() ? asio::ip::address_v4::any() : asio::ip::make_address_v4(address, error);
    if (error)
        return nullptr;
    const auto nic = interfaceAddress.empty() ? asio::ip::address_v4::any()
                                              : asio::ip::make_address_v4(interfaceAddress, error);
    if (error)
        return nullptr;

    auto state = std::make_unique<CState>();
    udp::socket& socket = state->socket;
    socket.open(udp::v4(), error);
    if (error)
        return nullptr;
    // Address reuse has to be set before bind to have an effect. The outcome of both options is
    // overwritten by the bind below, so a refused option does not stop the opening.
    socket.set_option(udp::socket::reuse_address(true), error);
    socket.set_option(asio::socket_base::receive_buffer_size(kReceiveBufferBytes), error);
    // Bound to the group itself, the socket sees only that group's datagrams.
    const bool multicast = local.is_multicast();
    // With an empty address, local is the "any" address, which is not multicast, so the socket
    // binds to the interface address instead, or to "any" when that is empty too.
    const auto bindAddress = multicast || !address.empty() ? local : nic;
    socket.bind(udp::endpoint(bindAddress, static_cast<unsigned short>(port)), error);
    if (error)
        return nullptr;
    if (multicast) {
        socket.set_option(asio::ip::multicast::join_group(local, nic), error);
        if (error)
            return nullptr;
    }
    return std::unique_ptr<CUdpReceiver>(new CUdpReceiver(std::move(state)));
}

// Waits with a time-out of our own: a blocking receive through the socket
// object would wait for data however long it takes.
EReceiveResult CUdpReceiver::Receive(uint8_t* buffer, size_t size, size_t& received) {
    received = 0;
    pollfd ready{};
    ready.fd = m_state->socket.native_handle();
    ready.events = POLLIN;
    const int events = ::poll(&ready, 1, kReceiveTimeoutMs);
    if (events == 0 || (events < 0 && errno == EINTR))
        return EReceiveResult::TimedOut;
    if (events < 0)
        return EReceiveResult::Failed;
    // Readiness from poll is no promise: Linux can still discard the datagram, for example on a
    // bad checksum. Without MSG_DONTWAIT the call could then block past the time-out.
    const ssize_t got = ::recv(ready.fd, buffer, size, MSG_DONTWAIT);
    // Zero is a valid result here, an empty datagram, so callers can get Data with received at 0.
    // A datagram longer than size is cut to size and its rest is lost.
    if (got >= 0) {
        received = static_cast<size_t>(got);
        return EReceiveResult::Data;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return EReceiveResult::TimedOut;
    return EReceiveResult::Failed;
}
