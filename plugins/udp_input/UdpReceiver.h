// The receiving socket of "UDP Input": unicast or multicast, with a receive
// time-out so that the receiving thread can notice a stop request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class EReceiveResult { Data, TimedOut, Failed };

class CUdpReceiver {
public:
    // Null when the addresses are malformed or the socket cannot be bound.
    static std::unique_ptr<CUdpReceiver> Open(const std::string& address, int port,
                                              const std::string& interfaceAddress);
    // Whether this host can make UDP sockets at all.
    static bool CanOpen();
    ~CUdpReceiver();

    EReceiveResult Receive(uint8_t* buffer, size_t size, size_t& received);

private:
    struct CState;
    explicit CUdpReceiver(std::unique_ptr<CState> state);
    std::unique_ptr<CState> m_state;
};
