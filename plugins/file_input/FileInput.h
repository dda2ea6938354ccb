// "File Input": delivers the bytes of a transport-stream file, once or looped.
//
// Threading: Open, Start, Stop and Close run on the thread that opens the
// input; Read on the input's thread; GetAvailable, GetBufferSize, IsRunning
// and the bitrate queries on any thread. A reading thread of our own fills the
// ring ahead of the consumer, which reads it in place (lent), and the engine
// paces file playback itself.
#pragma once

#include <atomic>
#include <thread>

#include "engine/SourcePlugin.h"
#include "plugins/common/PluginBase.h"
#include "plugins/common/RingSource.h"

class CFileInput final : public CPluginBase<CFileInput, CRingSource> {
public:
    CFileInput();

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
    friend class CPluginBase<CFileInput, CRingSource>;
    ~CFileInput();
    void ReadingLoop(bool looped);
    int FixedBitrate() const;
    int Refuse(int reason);

    CDeviceParameters m_parameters;  // written before Start, read-only while the thread runs
    int m_file = -1;
    std::thread m_reader;
};
