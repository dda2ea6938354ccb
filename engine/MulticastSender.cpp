/*
 * Joins a UDP socket to a multicast group and sends it 188-byte packets in batches. Both forms of
 * Open lead to CreateSocket, which works on a local descriptor until the finished socket is
 * installed under the lock. Send then copies packets into the batch and Flush sends it once full.
 * There is no timer: a partial batch waits for later packets, and closing discards it.
 */
#include "engine/MulticastSender.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <sys/socket.h>
#include <unistd.h>

#include <windows.h>

#include "core/AppSettings.h"

namespace {
constexpr int kTtl = 64;
constexpr int kSocketBufferBytes = 0x80000;
}

CMulticastSender::~CMulticastSender()
{
    Close();
}

std::vector<in_addr_t> CMulticastSender::LocalInterfaceAddresses()
{
    // An interface with two IPv4 addresses appears twice, so a position in this list counts
    // addresses, not interfaces. If the query fails the list is empty.
    std::vector<in_addr_t> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An entry can come without an address, so the pointer is tested before its family is
        // read.
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET)
            result.push_back(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    }
    freeifaddrs(list);
    return result;
}

int CMulticastSender::Open()
{
    CAppSettings& settings = AppSettings();
    in_addr_t interfaceAddress = htonl(INADDR_ANY);
    const int index = settings.m_multicastInterface;
    // A negative index keeps INADDR_ANY. With two local addresses, index 1 takes the second, while
    // index 2 is out of range and falls back to the system's choice.
    if (index >= 0) {
        const std::vector<in_addr_t> interfaces = LocalInterfaceAddresses();
        if (static_cast<size_t>(index) < interfaces.size())
            interfaceAddress = interfaces[index];
        else
            settings.m_multicastInterface = -1;
    }
    return Open(settings.m_multicastAddress, settings.m_multicastPort, interfaceAddress);
}

int CMulticastSender::Open(const std::string& group, int port, in_addr_t interfaceAddress)
{
    // The old socket goes first, so a failed open leaves the sender closed rather than on its
    // former group.
    Close();
    sockaddr_in destination = {};
    const int socket = CreateSocket(group, port, interfaceAddress, destination);
    if (socket < 0)
        return 0;
    CLockHold hold(m_lock);
    // Another Open may have won meanwhile: the last one to arrive stays.
    CloseLocked();
    m_socket = socket;
    m_destination = destination;
    m_enabled.store(1);
    return 1;
}

void CMulticastSender::Close()
{
    CLockHold hold(m_lock);
    CloseLocked();
}

void CMulticastSender::CloseLocked()
{
    m_enabled.store(0);
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    // Waiting packets are dropped here, so they cannot leave later through a new socket to another
    // group.
    m_batched = 0;
}

int CMulticastSender::BatchedCount() const
{
    CLockHold hold(m_lock);
    return m_batched;
}

// Returns -1 so that CreateSocket can pass the result straight on. With withError set, line is a
// printf format taking one %d; errno is read before close, which could change it.
int CMulticastSender::Fail(int socket, const char* line, bool withError)
{
    if (withError)
        std::printf(line, errno);
    else
        std::fputs(line, stdout);
    std::fflush(stdout);
    ::close(socket);
    MessageBoxA(nullptr, "Error making Multicast socket!", "Error:", MB_OK);
    return -1;
}

int CMulticastSender::CreateSocket(const std::string& group, int port, in_addr_t interfaceAddress,
                                   sockaddr_in& destination)
{
    destination = {};
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        std::fputs("Cannot create udp dgram socket!\n", stdout);
        return -1;
    }
    // The port stays 0, so the system picks the sending port; the group's port goes only into
    // destination.
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        return Fail(fd, "Cannot create bind udp dgram socket Err: %d!\n", true);
    ip_mreq membership = {};
    if (inet_pton(AF_INET, group.c_str(), &membership.imr_multiaddr) != 1 || port <= 0 || port > 0xFFFF) {
        // Neither a malformed address nor the port test sets errno, so it is set by hand for the
        // report. Port 65536 has to be refused because the 16-bit cast below would turn it into 0.
        errno = EINVAL;
        return Fail(fd, "setsockopt() IP_ADD_MEMBERSHIP address failed, Err: %d\n", true);
    }
    membership.imr_interface.s_addr = interfaceAddress;
    if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0)
        return Fail(fd, "setsockopt() IP_ADD_MEMBERSHIP address failed, Err: %d\n", true);
    // The membership alone does not choose where datagrams leave; without this
    // the routing table would, whatever "Interface" says.
    in_addr sendInterface = {};
    sendInterface.s_addr = interfaceAddress;
    if (interfaceAddress != htonl(INADDR_ANY) &&
        setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &sendInterface, sizeof sendInterface) != 0)
        return Fail(fd, "setsockopt() IP_MULTICAST_IF failed, Err: %d\n", true);
    const unsigned char loop = 0;
    setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
    // The system's default of 1 would keep datagrams on the local network.
    const unsigned char ttl = kTtl;
    if (setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) != 0)
        return Fail(fd, "could not set TTL level for udp dgram socket!\n", false);
    const int bufferBytes = kSocketBufferBytes;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof bufferBytes);
    destination.sin_family = AF_INET;
    destination.sin_port = htons(static_cast<uint16_t>(port));
    destination.sin_addr = membership.imr_multiaddr;
    return fd;
}

void CMulticastSender::Flush()
{
    ::sendto(m_socket, m_batch, static_cast<size_t>(m_batched) * kPacketSize, 0,
             reinterpret_cast<const sockaddr*>(&m_destination), sizeof m_destination);
    // The batch empties whatever sendto returned, so a failed datagram is lost and later packets
    // carry on.
    m_batched = 0;
}

void CMulticastSender::Send(const uint8_t* bytes, int length)
{
    if (length <= 0 || length % kPacketSize != 0)
        return;
    CLockHold hold(m_lock);
    if (m_enabled.load() == 0 || m_socket < 0)
        return;
    // Packets join the batch behind those already waiting, so a multi-packet
    // write never overtakes them.
    for (int offset = 0; offset < length; offset += kPacketSize) {
        if (m_batched >= kBatchPackets)
            Flush();
        std::memcpy(&m_batch[m_batched * kPacketSize], bytes + offset, kPacketSize);
        // With five packets waiting and four arriving, the second fills the batch and sends 7 x
        // 188 = 1316 bytes; the other two wait.
        if (++m_batched == kBatchPackets)
            Flush();
    }
}
