// "UDP Output": sends the stream as datagrams of N x 188 bytes to
// szBindAddress:BindPort (unicast or multicast), N from IPPort (7 when unset).
// szIPAddress, when given, picks the interface for multicast sends.
//
// Threading: Write comes from several threads (always one at a time under the
// engine's output lock) and GetBufferState from any thread without it; the
// pending datagram is guarded by m_lock, the reported state is immutable
// after Open. Open, Start, Stop and Close run on the controlling thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/OutputPlugin.h"
#include "plugins/common/PluginBase.h"

class CUdpSender;

class CUdpOutput final : public CPluginBase<CUdpOutput, COutputPlugin> {
public:
    static constexpr int kMaxPacketsPerDatagram = 348;  // 65,424 bytes, the most one UDP datagram carries
    // The datagram size in packets that a stored IPPort means.
    static int PacketsPerDatagram(int configured);

    CUdpOutput();

    const char* GetName() override;
    int Open(HWND owner) override;
    void Close() override;
    int Start(int rate) override;
    void Stop() override;
    // The settings dialog over the host's window; 1 when confirmed.
    int ConfigDialog(HWND owner) override;
    int GetBufferState(int which, COutputBufferState* state) override;
    void Write(const unsigned char* bytes, int length) override;
    void GetParameters(CDeviceParameters* parameters) override;
    void SetParameters(const CDeviceParameters* parameters) override;

private:
    friend class CPluginBase<CUdpOutput, COutputPlugin>;
    ~CUdpOutput();
    void SendPending();  // m_lock held

    std::mutex m_lock;                      // guards everything below but m_packetsPerDatagram
    CDeviceParameters m_parameters;
    bool m_parametersSet = false;           // an Open without parameters is a probe
    std::unique_ptr<CUdpSender> m_sender;
    std::vector<unsigned char> m_pending;   // bytes of the datagram being filled
    size_t m_datagramSize = 0;
    std::atomic<int> m_packetsPerDatagram{0};
};
