/*
 * Collects the bytes given to Write in m_pending and sends them as datagrams of one fixed size.
 * SetParameters has to come before Open, which creates the sender and fixes the datagram size;
 * without parameters Open only tests whether a socket can be made. Stop sends what is left over,
 * and Close does so too before it drops the sender. A null m_sender means closed, and Write then
 * discards its input.
 */
#include "plugins/udp_output/UdpOutput.h"

#include <algorithm>
#include <new>

#include "engine/PluginExports.h"
#include "plugins/common/EditParameters.h"
#include "plugins/common/ParameterText.h"
#include "plugins/udp_output/UdpOutputDialog.h"
#include "plugins/udp_output/UdpSender.h"

namespace {
constexpr size_t kPacketSize = 188;
constexpr int kDefaultPacketsPerDatagram = 7;
}  // namespace

// A value out of range falls back to the default and is not clamped: 0 and 349 both give 7, while
// 348 stays 348. Seven packets are 1316 bytes, which fit a 1500-byte Ethernet payload without IP
// fragmentation.
int CUdpOutput::PacketsPerDatagram(int configured) {
    return configured >= 1 && configured <= kMaxPacketsPerDatagram ? configured : kDefaultPacketsPerDatagram;
}

CUdpOutput::CUdpOutput() : m_parameters{} {}

CUdpOutput::~CUdpOutput() { Close(); }

const char* CUdpOutput::GetName() { return "UDP Output"; }

int CUdpOutput::Open(HWND) {
    // Close locks m_lock itself, and std::mutex is not recursive, so this call must stay ahead of
    // the guard. It also sends the tail of the previous session to the old destination.
    Close();
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_parametersSet)
        return CUdpSender::CanOpen() ? 1 : 0;
    m_sender = CUdpSender::Open(FieldText(m_parameters.szBindAddress), m_parameters.BindPort,
                                FieldText(m_parameters.szIPAddress));
    if (!m_sender)
        return 0;
    const int packets = PacketsPerDatagram(m_parameters.IPPort);
    m_packetsPerDatagram = packets;
    m_datagramSize = static_cast<size_t>(packets) * kPacketSize;
    m_pending.clear();
    m_pending.reserve(m_datagramSize);
    return 1;
}

void CUdpOutput::Close() {
    // Stop must run before the lock is taken here, as it takes the same mutex, and before the
    // reset, as it needs the sender for the tail.
    Stop();
    std::lock_guard<std::mutex> guard(m_lock);
    m_sender.reset();
}

int CUdpOutput::Start(int) {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sender ? 1 : 0;
}

// The tail that did not fill a whole datagram goes out short rather than lost.
void CUdpOutput::Stop() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_sender && !m_pending.empty())
        SendPending();
}

// The result of Send is not used: a datagram that fails is dropped and the buffer is emptied
// either way. clear keeps the capacity reserved in Open.
void CUdpOutput::SendPending() {
    m_sender->Send(m_pending.data(), m_pending.size());
    m_pending.clear();
}

void CUdpOutput::Write(const unsigned char* bytes, int length) {
    if (bytes == nullptr || length <= 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_sender)
        return;
    size_t offset = 0;
    const size_t total = static_cast<size_t>(length);
    while (offset < total) {
        // A full buffer is sent at once, so there is room for at least one byte here and the loop
        // always advances. With 1316-byte datagrams, 1000 bytes pending and 2000 written, it takes
        // 316 and sends, takes 1316 and sends, then keeps 368.
        const size_t take = std::min(total - offset, m_datagramSize - m_pending.size());
        m_pending.insert(m_pending.end(), bytes + offset, bytes + offset + take);
        offset += take;
        if (m_pending.size() == m_datagramSize)
            SendPending();
    }
}

// Byte 0 is the datagram size in packets; byte 1 stays 0 because a network
// sink is not clocked and never wants null-packet stuffing.
int CUdpOutput::GetBufferState(int, COutputBufferState* state) {
    if (state == nullptr)
        return 0;
    // Clamped because the field is one byte: 348 packets would otherwise wrap to 92. The atomic
    // load lets this run without m_lock.
    state->target = static_cast<BYTE>(std::min(m_packetsPerDatagram.load(), 255));
    state->level = 0;
    return 1;
}

int CUdpOutput::ConfigDialog(HWND owner) { return EditParameters<CUdpOutputDialog>(owner, *this); }

void CUdpOutput::GetParameters(CDeviceParameters* parameters) {
    if (parameters == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    *parameters = m_parameters;
    // Writers that batch by datagram read the size actually used.
    parameters->IPPort = PacketsPerDatagram(m_parameters.IPPort);
}

void CUdpOutput::SetParameters(const CDeviceParameters* parameters) {
    if (parameters == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    // Only stored: an open sender keeps its destination and datagram size until the next Open.
    m_parameters = *parameters;
    m_parametersSet = true;
}

MARLEVO_PLUGIN_EXPORT int GetDllType() { return kPluginTypeOutput; }
MARLEVO_PLUGIN_EXPORT int GetDllVersion() { return 0x00010000; }
MARLEVO_PLUGIN_EXPORT void* GetClass() {
    // The cast to COutputPlugin* comes before the conversion to void*, so the pointer handed out
    // is that of the base class. With nothrow a failed allocation yields null.
    return static_cast<COutputPlugin*>(new (std::nothrow) CUdpOutput());
}
