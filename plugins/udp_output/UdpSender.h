// The sending socket of "UDP Output".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CUdpSender {
public:
    // Null when the destination is malformed or no socket can be made.
    static std::unique_ptr<CUdpSender> Open(const std::string& address, int port, const std::string& interfaceAddress);
    static bool CanOpen();
    ~CUdpSender();

    // False when the datagram could not be handed to the network stack.
    bool Send(const uint8_t* bytes, size_t length);

private:
    struct CState;
    explicit CUdpSender(std::unique_ptr<CState> state);
    std::unique_ptr<CState> m_state;
};
