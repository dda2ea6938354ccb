/*
 * Receives datagrams on a thread of its own, strips an RTP header where there is one, and puts the
 * payload into the ring the engine drains. Open makes the socket from the parameters, Start
 * launches the thread, and Stop joins it; Close does all the undoing. The thread shares only the
 * ring, the socket and a few state members with the other calls, and measures the bitrate as it
 * goes.
 */
#include "plugins/udp_input/UdpInput.h"

#include <chrono>
#include <cstring>
#include <new>
#include <vector>

#include "engine/PluginExports.h"
#include "plugins/common/EditParameters.h"
#include "plugins/common/ParameterText.h"
#include "plugins/udp_input/RtpHeader.h"
#include "plugins/udp_input/UdpInputDialog.h"
#include "plugins/udp_input/UdpReceiver.h"

namespace {
constexpr size_t kRingSize = 188 * 50000;  // 9.4 MB: two seconds of a 37 Mbit/s stream
// More than a UDP datagram can carry, so none is cut short by the buffer.
constexpr size_t kMaxDatagram = 65536;
constexpr int kStreamingError = -2;
using Clock = std::chrono::steady_clock;
constexpr auto kBitrateWindow = std::chrono::seconds(1);
}  // namespace

CUdpInput::CUdpInput() : CPluginBase(kRingSize), m_parameters{} {}

CUdpInput::~CUdpInput() { Close(); }

const char* CUdpInput::GetName() { return "UDP Input"; }

int CUdpInput::Probe(void*) { return CUdpReceiver::CanOpen() ? 1 : 0; }

int CUdpInput::Open(HWND, int) {
    Close();
    m_socket = CUdpReceiver::Open(FieldText(m_parameters.szIPAddress), m_parameters.IPPort,
                                  FieldText(m_parameters.szBindAddress));
    return m_socket ? 1 : 0;
}

void CUdpInput::Close() {
    // The thread uses the socket and the ring, so it must be joined before either is reset or
    // cleared.
    Stop();
    m_socket.reset();
    m_ring.Clear();
}

int CUdpInput::Start() {
    if (!m_socket)
        return 0;
    // Stays true until Stop joins, even when the loop has already ended, so a new thread needs a
    // Stop first.
    if (m_receiver.joinable())
        return 1;
    m_stopRequested = false;
    m_lastError = 0;
    m_measuredBitrate = 0;
    m_running = true;
    m_receiver = std::thread(&CUdpInput::ReceivingLoop, this);
    return 1;
}

void CUdpInput::Stop() {
    // Nothing here wakes the receiver: the join lasts until the current Receive returns and the
    // loop sees the flag.
    m_stopRequested = true;
    if (m_receiver.joinable())
        m_receiver.join();
    m_running = false;
}

void CUdpInput::ReceivingLoop() {
    std::vector<uint8_t> datagram(kMaxDatagram);
    uint64_t windowBytes = 0;
    auto windowStart = Clock::now();
    while (!m_stopRequested) {
        size_t received = 0;
        const EReceiveResult result = m_socket->Receive(datagram.data(), datagram.size(), received);
        if (result == EReceiveResult::Failed) {
            // Set before m_running drops, so whoever sees the source stopped already finds the
            // reason.
            m_lastError = kStreamingError;
            m_running = false;
            return;
        }
        if (result == EReceiveResult::Data) {
            const CPayloadSpan payload = FindTsPayload(datagram.data(), received);
            // When the ring refuses the payload, the thread goes on to the next datagram instead
            // of waiting for room. Refused bytes count as dropped and stay out of the bitrate.
            if (m_ring.TryPush(datagram.data() + payload.offset, payload.length))
                windowBytes += payload.length;
            else
                m_droppedBytes += payload.length;
        }
        const auto now = Clock::now();
        const auto elapsed = now - windowStart;
        // Reached after a Receive without data as well, so a silent stream brings the figure down
        // to 0.
        if (elapsed >= kBitrateWindow) {
            const double seconds = std::chrono::duration<double>(elapsed).count();
            // Divides by the time really elapsed, as a window can run over: 4625000 bytes in 1.25
            // s give 29600000 bit/s.
            m_measuredBitrate = static_cast<int>(static_cast<double>(windowBytes) * 8.0 / seconds);
            windowBytes = 0;
            windowStart = now;
        }
    }
}

int CUdpInput::HasHardwareBitrate() { return 0; }

int CUdpInput::GetHardwareBitrate() { return 0; }

int CUdpInput::GetMeasuredBitrate() { return m_measuredBitrate; }

int CUdpInput::ConfigDialog(HWND owner) { return EditParameters<CUdpInputDialog>(owner, *this); }

void CUdpInput::GetParameters(CDeviceParameters* parameters) {
    if (parameters != nullptr)
        *parameters = m_parameters;
}

void CUdpInput::SetParameters(const CDeviceParameters* parameters) {
    // Ignored until Stop has joined the thread, so the parameters stay fixed during a run.
    if (parameters != nullptr && !m_receiver.joinable())
        m_parameters = *parameters;
}

MARLEVO_PLUGIN_EXPORT int GetDllType() { return kPluginTypeInput; }
MARLEVO_PLUGIN_EXPORT int GetDllVersion() { return 0x00010000; }
MARLEVO_PLUGIN_EXPORT void* GetClass() {
    return static_cast<CSourcePlugin*>(new (std::nothrow) CUdpInput());
}
