// The product's echo transport: one ICMP echo request on an IPv4 raw socket
// per exchange, waiting for its own reply or the time-out. Raw sockets need
// privilege; without it every exchange is a local error, never a silent host.
#pragma once

#include <chrono>
#include <string>

#include "app/EchoTransport.h"
#include "core/Locks.h"

namespace boost::asio {
class io_context;
}

class CIcmpEchoTransport final : public IEchoTransport {
public:
    static constexpr std::chrono::milliseconds kReplyTimeout{5000};

    explicit CIcmpEchoTransport(std::chrono::milliseconds replyTimeout = kReplyTimeout);

    // Resolves the host (IPv4 only), sends one request and waits for the
    // echo reply with this process's identifier and the exchange's sequence
    // number from that address, ignoring every other ICMP message.
    EchoOutcome Echo(const std::string& host, std::string& error) override;
    void Interrupt() override;
    void Rearm() override;

private:
    bool Enter(boost::asio::io_context& context) EXCLUDES(m_lock);
    bool Leave() EXCLUDES(m_lock);

    const std::chrono::milliseconds m_replyTimeout;
    CLock m_lock;
    boost::asio::io_context* m_current GUARDED_BY(m_lock) = nullptr;  // the running exchange's loop, stopped by Interrupt
    bool m_interrupted GUARDED_BY(m_lock) = false;
};
