// Whether this process may open an ICMP raw socket, and why not.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

inline bool CanOpenRawIcmpSocket(std::string* why = nullptr)
{
    const int handle = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (handle < 0) {
        if (why != nullptr)
            *why = std::string("cannot open a raw ICMP socket here (needs root or CAP_NET_RAW): ") +
                   std::strerror(errno);
        return false;
    }
    ::close(handle);
    return true;
}
