// "UDP Input": receives a transport stream over UDP, unicast or from a
// multicast group, strips an RTP header when one precedes the TS packets and
// measures the received bitrate.
//
// Parameters: szIPAddress = multicast group or local unicast address (empty:
// any), IPPort = port, szBindAddress = local interface address (empty: any).
//
// Threading: Open, Start, Stop and Close run on the thread that opens the
// input; Read on the input's thread; GetAvailable, GetBufferSize, IsRunning
// and the bitrate queries on any thread. A receiving thread of our own moves
// datagrams into the ring; a datagram that does not fit is dropped whole, so
// the stream never loses packet alignment.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "engine/SourcePlugin.h"
#include "plugins/common/PluginBase.h"
#include "plugins/common/RingSource.h"

class CUdpReceiver;

class CUdpInput final : public CPluginBase<CUdpInput, CRingSource> {
public:
    CUdpInput();

    const char* GetName() override;
    int Probe(void* context) override;
    int Open(HWND owner, int mode) override;
    void Close() override;
    int Start() override;
    void Stop() override;
    int HasHardwareBitrate() override;
    int GetHardwareBitrate() override;
    int GetMeasuredBitrate() override;
    // The settings dialog over the host's window; 1 when confirmed.
    int ConfigDialog(HWND owner) override;
    void GetParameters(CDeviceParameters* parameters) override;
    void SetParameters(const CDeviceParameters* parameters) override;

private:
    friend class CPluginBase<CUdpInput, CRingSource>;
    ~CUdpInput();
    void ReceivingLoop();

    CDeviceParameters m_parameters;          // written before Open, read-only afterwards
    std::unique_ptr<CUdpReceiver> m_socket;  // used by the receiving thread while it runs
    std::thread m_receiver;
    std::atomic<int> m_measuredBitrate{0};     // bit/s over the last whole second
    std::atomic<uint64_t> m_droppedBytes{0};   // datagrams that found the ring full
};
