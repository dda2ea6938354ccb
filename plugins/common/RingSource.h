// What every input plug-in of this folder shares: a thread of its own fills a
// byte ring, and the engine's input thread drains it. The derived plug-in
// starts and stops that thread and sets the state below.
//
// A ring made with a mirror also lends its held bytes (the module exports
// "GetLending" for it).
//
// Threading: Read, Lend and Consume on the input's thread; GetAvailable, GetBufferSize,
// IsRunning, GetLastError and QueryStatus on any thread.
#pragma once

#include <atomic>
#include <cstddef>

#include "engine/SourceLending.h"
#include "engine/SourcePlugin.h"
#include "plugins/common/ByteRing.h"

class CRingSource : public CSourcePlugin, public CSourceLending {
public:
    explicit CRingSource(size_t ringSize, size_t lendSize = 0);

    void Read(unsigned char* destination, unsigned count) override;
    unsigned GetAvailable() override;
    int GetBufferSize() override;
    int IsRunning() override;
    int GetLastError() override;
    void SetOption(int option) override;
    int QueryStatus() override;
    const unsigned char* Lend(unsigned* count) override;
    void Consume(unsigned count) override;
    bool WaitForBytes(unsigned minimum, unsigned timeoutUs) override;

protected:
    CByteRing m_ring;
    std::atomic<bool> m_stopRequested{false};  // set by Stop, read by the filling thread
    std::atomic<bool> m_running{false};        // the filling thread still delivers
    std::atomic<int> m_lastError{0};
};
