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
    std::vector<in_addr_t> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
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
    Close();
    if (!CreateSocket(group, port, interfaceAddress))
        return 0;
    m_enabled = 1;
    return 1;
}

void CMulticastSender::Close()
{
    m_enabled = 0;
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_batched = 0;
}

void CMulticastSender::Fail(const char* line, bool withError)
{
    if (withError)
        std::printf(line, errno);
    else
        std::fputs(line, stdout);
    std::fflush(stdout);
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    MessageBoxA(nullptr, "Error making Multicast socket!", "Error:", MB_OK);
}

bool CMulticastSender::CreateSocket(const std::string& group, int port, in_addr_t interfaceAddress)
{
    m_destination = {};
    m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (m_socket < 0) {
        std::fputs("Cannot create udp dgram socket!\n", stdout);
        return false;
    }
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        Fail("Cannot create bind udp dgram socket Err: %d!\n", true);
        return false;
    }
    ip_mreq membership = {};
    if (inet_pton(AF_INET, group.c_str(), &membership.imr_multiaddr) != 1 || port <= 0 || port > 0xFFFF) {
        errno = EINVAL;
        Fail("setsockopt() IP_ADD_MEMBERSHIP address failed, Err: %d\n", true);
        return false;
    }
    membership.imr_interface.s_addr = interfaceAddress;
    if (setsockopt(m_socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
        Fail("setsockopt() IP_ADD_MEMBERSHIP address failed, Err: %d\n", true);
        return false;
    }
    // The membership alone does not choose where datagrams leave; without this
    // the routing table would, whatever "Interface" says.
    in_addr sendInterface = {};
    sendInterface.s_addr = interfaceAddress;
    if (interfaceAddress != htonl(INADDR_ANY) &&
        setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_IF, &sendInterface, sizeof sendInterface) != 0) {
        Fail("setsockopt() IP_MULTICAST_IF failed, Err: %d\n", true);
        return false;
    }
    const unsigned char loop = 0;
    setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
    const unsigned char ttl = kTtl;
    if (setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) != 0) {
        Fail("could not set TTL level for udp dgram socket!\n", false);
        return false;
    }
    const int bufferBytes = kSocketBufferBytes;
    setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    setsockopt(m_socket, SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof bufferBytes);
    m_destination.sin_family = AF_INET;
    m_destination.sin_port = htons(static_cast<uint16_t>(port));
    m_destination.sin_addr = membership.imr_multiaddr;
    return true;
}

void CMulticastSender::Flush()
{
    ::sendto(m_socket, m_batch, static_cast<size_t>(m_batched) * kPacketSize, 0,
             reinterpret_cast<const sockaddr*>(&m_destination), sizeof m_destination);
    m_batched = 0;
}

void CMulticastSender::Send(const uint8_t* bytes, int length)
{
    if (!m_enabled || m_socket < 0 || length <= 0 || length % kPacketSize != 0)
        return;
    // Packets join the batch behind those already waiting, so a multi-packet
    // write never overtakes them.
    for (int offset = 0; offset < length; offset += kPacketSize) {
        std::memcpy(&m_batch[m_batched * kPacketSize], bytes + offset, kPacketSize);
        if (++m_batched == kBatchPackets)
            Flush();
    }
}
