// Mirrors the packets written to one output onto a UDP multicast group, for
// monitoring, seven packets to a datagram.
//
// Thread contract: any number of threads may call Open, Close and Send at
// once. m_lock guards the socket, the destination and the batch; each call
// holds it throughout, so a batch never grows past one datagram whoever sends.
// Open builds the new socket (and shows its error box) without the lock and
// holds it only to put the socket in place.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <netinet/in.h>

#include "core/Locks.h"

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
    int Open() EXCLUDES(m_lock);
    // The same with explicit values; interfaceAddress 0 (INADDR_ANY) lets the
    // system choose the sending interface.
    int Open(const std::string& group, int port, in_addr_t interfaceAddress) EXCLUDES(m_lock);
    void Close() EXCLUDES(m_lock);

    // Whole packets only; they leave in the order given, seven to a datagram.
    void Send(const uint8_t* bytes, int length) EXCLUDES(m_lock);

    bool IsEnabled() const { return m_enabled.load() != 0; }
    int BatchedCount() const EXCLUDES(m_lock);

    // IPv4 addresses of the local interfaces, in the system's order.
    static std::vector<in_addr_t> LocalInterfaceAddresses();

private:
    // A socket joined to the group, or -1 after the failure was reported.
    static int CreateSocket(const std::string& group, int port, in_addr_t interfaceAddress,
                            sockaddr_in& destination);
    static int Fail(int socket, const char* line, bool withError);
    void CloseLocked() REQUIRES(m_lock);
    void Flush() REQUIRES(m_lock);

    mutable CLock m_lock;
    std::atomic<int> m_enabled{0};  // written under m_lock; read by the panes without it
    int m_batched GUARDED_BY(m_lock) = 0;
    int m_socket GUARDED_BY(m_lock) = -1;
    uint8_t m_batch[kBufferPackets * kPacketSize] GUARDED_BY(m_lock) = {};
    sockaddr_in m_destination GUARDED_BY(m_lock) = {};
};
