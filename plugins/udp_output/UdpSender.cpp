/*
 * Sends datagrams to one fixed IPv4 destination through a synchronous asio socket. Open resolves
 * every setting up front and returns an object only when the socket is ready, so Send needs no
 * further checks. The socket is never bound explicitly; the system picks the source port.
 */
#include "plugins/udp_output/UdpSender.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/multicast.hpp>
#include <boost/asio/ip/udp.hpp>

namespace asio = boost::asio;
using asio::ip::udp;

namespace {
constexpr int kSendBufferBytes = 4 * 1024 * 1024;
}

struct CUdpSender::CState {
    asio::io_context context;
    udp::socket socket{context};
    udp::endpoint destination;
};

CUdpSender::CUdpSender(std::unique_ptr<CState> state) : m_state(std::move(state)) {}

CUdpSender::~CUdpSender() = default;

bool CUdpSender::CanOpen() {
    asio::io_context context;
    udp::socket socket(context);
    boost::system::error_code error;
    socket.open(udp::v4(), error);
    return !error;
}

std::unique_ptr<CUdpSender> CUdpSender::Open(const std::string& address, int port,
                                             const std::string& interfaceAddress) {
    // Unlike on the receiving side, an empty address has no meaning here, since a datagram needs a
    // destination; the unspecified address is refused below for the same reason.
    if (address.empty() || port <= 0 || port > 65535)
        return nullptr;
    boost::system::error_code error;
    const auto destination = asio::ip::make_address_v4(address, error);
    if (error || destination.is_unspecified())
        return nullptr;
    auto state = std::make_unique<CState>();
    state->destination = udp::endpoint(destination, static_cast<unsigned short>(port));
    udp::socket& socket = state->socket;
    socket.open(udp::v4(), error);
    if (error)
        return nullptr;
    socket.set_option(asio::socket_base::send_buffer_size(kSendBufferBytes), error);
    // For a unicast destination the interface text is not even parsed, so a malformed one does not
    // make Open fail; routing picks the interface.
    if (destination.is_multicast() && !interfaceAddress.empty()) {
        const auto nic = asio::ip::make_address_v4(interfaceAddress, error);
        if (error)
            return nullptr;
        socket.set_option(asio::ip::multicast::outbound_interface(nic), error);
        if (error)
            return nullptr;
    }
    return std::unique_ptr<CUdpSender>(new CUdpSender(std::move(state)));
}

bool CUdpSender::Send(const uint8_t* bytes, size_t length) {
    boost::system::error_code error;
    m_state->socket.send_to(asio::buffer(bytes, length), m_state->destination, 0, error);
    return !error;
}
