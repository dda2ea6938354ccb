// A UDP socket joined to a multicast group on the loopback interface, on a
// port the system chose: a sender that names 127.0.0.1 as its interface
// reaches it without any traffic leaving the machine. A test that makes one
// with a group of its own hears only what was sent to it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace marlevo::test {

// Up to `most` datagrams, until a receive on the socket times out.
inline std::vector<std::vector<uint8_t>> ReceiveDatagrams(int fd, int most)
{
    std::vector<std::vector<uint8_t>> datagrams;
    for (int i = 0; i < most; ++i) {
        std::vector<uint8_t> buffer(4096);
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got < 0)
            break;
        buffer.resize(static_cast<size_t>(got));
        datagrams.push_back(buffer);
    }
    return datagrams;
}

struct LoopbackGroup {
    explicit LoopbackGroup(const char* group) : group(group)
    {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            return;
        socklen_t size = sizeof local;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
        port = ntohs(local.sin_port);
        ip_mreq membership{};
        inet_pton(AF_INET, group, &membership.imr_multiaddr);
        membership.imr_interface.s_addr = Loopback();
        joined = setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) == 0;
        const int receiveBuffer = 16 << 20;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &receiveBuffer, sizeof receiveBuffer);
        timeval wait{0, 300000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~LoopbackGroup() { ::close(fd); }
    LoopbackGroup(const LoopbackGroup&) = delete;
    LoopbackGroup& operator=(const LoopbackGroup&) = delete;
    // The datagrams that arrive before a wait of 300 ms passes empty.
    std::vector<std::vector<uint8_t>> Receive(int most) const { return ReceiveDatagrams(fd, most); }
    static in_addr_t Loopback()
    {
        in_addr_t address{};
        inet_pton(AF_INET, "127.0.0.1", &address);
        return address;
    }

    const char* group;
    int fd = -1;
    int port = 0;
    bool joined = false;
};

}  // namespace marlevo::test
