// A transport-stream source over bytes in memory, for the reader and input tests:
// it hands out its data in steps, can pause (to provoke time-outs), and ends with
// a chosen code.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/TsSource.h"

class CMemorySource : public CTsSource {
public:
    explicit CMemorySource(std::vector<uint8_t> data, int endCode = -1) : m_data(std::move(data)), m_endCode(endCode) {}

    // Data beyond `limit` bytes is held back until Release(); the source keeps running.
    void HoldBackFrom(size_t limit) { m_limit = limit; }
    void ReleaseHeld() { m_limit = SIZE_MAX; }
    // Makes the source run without ending (a live feed that may pause).
    void SetLive(bool live) { m_live = live; }
    void Append(const std::vector<uint8_t>& more)
    {
        std::lock_guard guard(m_lock);
        m_data.insert(m_data.end(), more.begin(), more.end());
    }
    void Rewind() { m_position = 0; }
    int m_hardwareBitrate = 0;
    int m_measuredBitrate = 0;
    int m_openResult = 1;
    int m_startResult = 1;
    bool m_loop = false;  // endless playback (benchmarks)
    // Lends at most this many bytes at a time (0: copies only); a loan ends at each
    // multiple of m_lendBreak (0: none), where the lent bytes stop following each other.
    unsigned m_lendLimit = 0;
    size_t m_lendBreak = 0;

    const char* GetName() override { return "File Input"; }
    void SetParameters(const CDeviceParameters*) override {}
    void SetOption(int) override {}
    int Open(HWND, int) override { return m_openResult; }
    void Close() override {}
    int Start() override { return m_startResult; }
    void Stop() override {}

    void Read(unsigned char* destination, unsigned count) override
    {
        std::lock_guard guard(m_lock);
        unsigned done = 0;
        while (done < count) {
            if (m_loop && m_position >= m_data.size())
                m_position = 0;
            const size_t step = std::min<size_t>(count - done, m_data.size() - m_position);
            std::memcpy(destination + done, m_data.data() + m_position, step);
            m_position += step;
            done += static_cast<unsigned>(step);
            if (step == 0)
                break;
        }
    }
    const uint8_t* Lend(unsigned& count) override
    {
        std::lock_guard guard(m_lock);
        count = 0;
        if (m_lendLimit == 0 || m_data.empty())
            return nullptr;
        if (m_loop) {
            // Looped, the data is lent from a copy that repeats its start past its end.
            if (m_mirrored.empty()) {
                m_mirrored.reserve(m_data.size() + m_lendLimit);
                while (m_mirrored.size() < m_data.size() + m_lendLimit) {
                    const size_t step = std::min(m_data.size(), m_data.size() + m_lendLimit - m_mirrored.size());
                    m_mirrored.insert(m_mirrored.end(), m_data.begin(), m_data.begin() + static_cast<long>(step));
                }
            }
            count = m_lendLimit;
            return m_mirrored.data() + m_position % m_data.size();
        }
        const size_t end = std::min(m_data.size(), m_limit.load());
        if (m_position >= end)
            return nullptr;
        size_t lent = std::min<size_t>(end - m_position, m_lendLimit);
        if (m_lendBreak != 0)
            lent = std::min(lent, (m_position / m_lendBreak + 1) * m_lendBreak - m_position);
        count = static_cast<unsigned>(lent);
        return m_data.data() + m_position;
    }
    void Consume(unsigned count) override
    {
        std::lock_guard guard(m_lock);
        m_position = m_loop ? (m_position + count) % m_data.size() : std::min(m_data.size(), m_position + count);
    }
    unsigned GetAvailable() override
    {
        std::lock_guard guard(m_lock);
        if (m_loop)
            return 188 * 1000;
        const size_t end = std::min(m_data.size(), m_limit.load());
        return end > m_position ? static_cast<unsigned>(end - m_position) : 0;
    }
    int GetBufferSize() override { return static_cast<int>(m_data.size()); }
    int IsRunning() override
    {
        std::lock_guard guard(m_lock);
        // Like a file source whose reading has finished: what it holds stays
        // available, but it runs only while more is still to come.
        return m_loop || m_live || m_limit.load() < m_data.size();
    }
    int GetLastError() override { return m_endCode; }
    int HasHardwareBitrate() override { return m_hardwareBitrate != 0; }
    int GetHardwareBitrate() override { return m_hardwareBitrate; }
    int GetMeasuredBitrate() override { return m_measuredBitrate; }
    int QueryStatus() override { return 0; }

private:
    std::mutex m_lock;
    std::vector<uint8_t> m_data;
    std::vector<uint8_t> m_mirrored;  // looped lending: the data, then its start again
    size_t m_position = 0;
    std::atomic<size_t> m_limit{SIZE_MAX};
    bool m_live = false;
    int m_endCode;
};
