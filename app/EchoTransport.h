// One echo exchange with one host, as the backup pinger needs it. The ICMP
// transport is the product's; tests put in their own to make hosts fall silent.
#pragma once

#include <string>

enum class EchoOutcome {
    kAnswered,     // the matching echo reply arrived in time
    kNoReply,      // no matching reply in time, or none can come (no route, no address); `error` may say why
    kLocalError,   // this machine may not ping at all (no raw socket); `error` says why
    kInterrupted,  // Interrupt() ended the wait: no verdict
};

// Thread contract: Echo runs on the pinger's thread only; Interrupt and
// Rearm may be called from any thread. After Interrupt, every Echo (running
// or later) returns kInterrupted at once until Rearm.
class IEchoTransport {
public:
    virtual ~IEchoTransport() = default;
    virtual EchoOutcome Echo(const std::string& host, std::string& error) = 0;
    virtual void Interrupt() = 0;
    virtual void Rearm() = 0;
};
