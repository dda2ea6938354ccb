#include "app/IcmpEchoTransport.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <iostream>
#include <optional>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/icmp.hpp>

#include "app/IcmpEcho.h"
#include "web/ProgramTimer.h"

namespace {

namespace asio = boost::asio;
using asio::ip::icmp;

constexpr std::string_view kEchoBody = "\"Hello!\" from marlevo.backup.";
constexpr size_t kReceiveSize = 65536;
// Other processes' pings and any ICMP traffic reach a raw socket too; the
// time-out bounds the wait, this bounds the work done while waiting.
constexpr int kMaxForeignMessages = 10000;

// Unique per exchange within the process, so two exchanges never take each other's reply.
std::atomic<uint16_t> g_lastSequence{0};

uint16_t ProcessIdentifier()
{
    return static_cast<uint16_t>(::getpid() & 0xFFFF);
}

// One echo exchange with one host, on the caller's I/O loop.
class CPingExchange {
public:
    CPingExchange(asio::io_context& context, const icmp::endpoint& destination,
                  std::chrono::milliseconds replyTimeout)
        : m_socket(context), m_timer(context), m_destination(destination), m_replyTimeout(replyTimeout)
    {
    }

    // Opens the socket and sends the request; nothing when it is out and the reply is
    // awaited. kLocalError (with `error`) when this machine may not ping at all;
    // kNoReply when the request cannot leave (no route to the host): to the backup
    // that host is silent like any other.
    std::optional<EchoOutcome> Send(std::string& error)
    {
        boost::system::error_code code;
        m_socket.open(icmp::v4(), code);
        if (code) {
            error = "cannot open a raw ICMP socket (" + code.message() + ")";
            return EchoOutcome::kLocalError;
        }
        m_sequence = ++g_lastSequence;
        const std::vector<uint8_t> request = BuildEchoRequest(ProcessIdentifier(), m_sequence, kEchoBody);
        m_socket.send_to(asio::buffer(request), m_destination, 0, code);
        if (code) {
            error = "cannot send to " + m_destination.address().to_string() + " (" + code.message() + ")";
            return EchoOutcome::kNoReply;
        }
        m_timer.expires_after(m_replyTimeout);
        m_timer.async_wait([this](const boost::system::error_code& waitCode) { HandleTimeout(waitCode); });
        Receive();
        return std::nullopt;
    }

    bool Answered() const { return m_answered; }
    bool TimedOut() const { return m_timedOut; }
    const std::string& ReceiveError() const { return m_receiveError; }

private:
    void Receive()
    {
        m_socket.async_receive(asio::buffer(m_buffer),
                               [this](const boost::system::error_code& code, size_t size) { HandleReceive(code, size); });
    }

    void HandleTimeout(const boost::system::error_code& code)
    {
        if (code == asio::error::operation_aborted || m_answered)
            return;
        m_timedOut = true;
        std::cout << "Request timed out" << std::endl;
        boost::system::error_code ignored;
        m_socket.cancel(ignored);
    }

    void HandleReceive(const boost::system::error_code& code, size_t size)
    {
        if (code) {
            if (!m_timedOut)
                m_receiveError = "cannot receive from " + m_destination.address().to_string() + " (" +
                                 code.message() + ")";
            m_timer.cancel();
            return;
        }
        uint32_t source = 0;
        if (IsMatchingEchoReply(m_buffer.data(), size, ProcessIdentifier(), m_sequence, &source) &&
            source == m_destination.address().to_v4().to_uint()) {
            m_answered = true;
            m_timer.cancel();
            return;
        }
        if (++m_foreignMessages < kMaxForeignMessages)
            Receive();
        else
            m_timer.cancel();
    }

    icmp::socket m_socket;
    marlevo::ProgramTimer m_timer;
    const icmp::endpoint m_destination;
    const std::chrono::milliseconds m_replyTimeout;
    uint16_t m_sequence = 0;
    std::array<uint8_t, kReceiveSize> m_buffer{};
    int m_foreignMessages = 0;
    bool m_answered = false;
    bool m_timedOut = false;
    std::string m_receiveError;
};

}  // namespace

CIcmpEchoTransport::CIcmpEchoTransport(std::chrono::milliseconds replyTimeout) : m_replyTimeout(replyTimeout)
{
}

bool CIcmpEchoTransport::Enter(asio::io_context& context)
{
    CLockHold guard(m_lock);
    m_current = &context;
    return !m_interrupted;
}

bool CIcmpEchoTransport::Leave()
{
    CLockHold guard(m_lock);
    m_current = nullptr;
    return !m_interrupted;
}

EchoOutcome CIcmpEchoTransport::Echo(const std::string& host, std::string& error)
{
    asio::io_context context;
    if (!Enter(context)) {
        Leave();
        return EchoOutcome::kInterrupted;
    }
    icmp::endpoint destination;
    {
        icmp::resolver resolver(context);
        boost::system::error_code code;
        // No "configured families only" filter: on a machine whose only IPv4
        // interface is loopback it would refuse even numeric IPv4 addresses.
        const auto results = resolver.resolve(icmp::v4(), host, "", icmp::resolver::flags(), code);
        if (code || results.empty()) {
            // A main server whose name no longer resolves is out of reach: silent.
            error = "cannot resolve \"" + host + "\" (" + (code ? code.message() : "no IPv4 address") + ")";
            return Leave() ? EchoOutcome::kNoReply : EchoOutcome::kInterrupted;
        }
        destination = *results.begin();
    }
    CPingExchange exchange(context, destination, m_replyTimeout);
    const std::optional<EchoOutcome> failed = exchange.Send(error);
    if (!failed)
        context.run();
    if (!Leave())
        return EchoOutcome::kInterrupted;
    if (failed)
        return *failed;
    if (exchange.Answered())
        return EchoOutcome::kAnswered;
    if (!exchange.TimedOut() && !exchange.ReceiveError().empty())
        error = exchange.ReceiveError();  // a reply that cannot arrive: silent as well
    return EchoOutcome::kNoReply;
}

void CIcmpEchoTransport::Interrupt()
{
    CLockHold guard(m_lock);
    m_interrupted = true;
    if (m_current != nullptr)
        m_current->stop();
}

void CIcmpEchoTransport::Rearm()
{
    CLockHold guard(m_lock);
    m_interrupted = false;
}
