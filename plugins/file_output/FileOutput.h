// "File Output": writes the stream to the file named in szLastTSFile
// (created or emptied at Open), buffered, and flushed at Stop and Close so the
// tail is never lost.
//
// Threading: Write comes from several threads (one at a time under the
// engine's output lock) and GetBufferState from any thread; m_lock guards
// the buffer and the file. Open, Start, Stop and Close run on the
// controlling thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/OutputPlugin.h"
#include "plugins/common/PluginBase.h"

class CFileOutput final : public CPluginBase<CFileOutput, COutputPlugin> {
public:
    CFileOutput();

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
    friend class CPluginBase<CFileOutput, COutputPlugin>;
    ~CFileOutput();
    void Flush();  // m_lock held

    std::mutex m_lock;
    CDeviceParameters m_parameters;
    bool m_parametersSet = false;  // an Open without parameters is a probe
    int m_file = -1;
    std::vector<unsigned char> m_buffer;
    bool m_writeFailed = false;    // reported once per file
};
