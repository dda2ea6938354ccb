// Mirrors the packets written to one output onto a UDP multicast group, for
// monitoring, seven packets to a datagram.
//
// Thread contract: Open and Close run on the application's thread while no
// output mirrors (the outputs pane switches the mirror flag). Send is called
// under the mirroring output's lock from input, pump and processor threads;
// only one output mirrors at a time, so that lock serialises every Send.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <netinet/in.h>

class CMulticastSender {
public:
    static constexpr int kPacketSize = 188;
    static constexpr int kBatchPackets = 7;
    static constexpr int kBufferPackets = 10;

    CMulticastSender() = default;
    ~CMulticastSender();
    CMulticastSender(const CMulticastSender&) = delete;
    CMulticastSender& operator=(const CMulticastSender&) = delete;

    // From "Address", "Port" and "Interface" of the application's "MulticastService"
    // settings; an "Interface" beyond the local interface list is reset to -1.
    // 1 opened, 0 failed (reported on standard output and in one message box).
    int Open();
    // The same with explicit values; interfaceAddress 0 (INADDR_ANY) lets the
    // system choose the sending interface.
    int Open(const std::string& group, int port, in_addr_t interfaceAddress);
    void Close();

    // Whole packets only; they leave in the order given, seven to a datagram.
    void Send(const uint8_t* bytes, int length);

    bool IsEnabled() const { return m_enabled != 0; }
    int BatchedCount() const { return m_batched; }

    // IPv4 addresses of the local interfaces, in the system's order.
    static std::vector<in_addr_t> LocalInterfaceAddresses();

private:
    bool CreateSocket(const std::string& group, int port, in_addr_t interfaceAddress);
    void Fail(const char* line, bool withError);
    void Flush();

    int m_enabled = 0;
    int m_batched = 0;
    int m_socket = -1;
    uint8_t m_batch[kBufferPackets * kPacketSize] = {};
    sockaddr_in m_destination = {};
};
