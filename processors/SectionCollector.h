// Reassembles the PSI sections of one PID from its TS packets, so that a table
// that spans several packets (or shares a packet with the next section) is
// handled whole. Plain data owned by one caller; no locking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/Types.h"

class CSectionCollector {
public:
    // section_length is 12 bits, but PAT and PMT sections stop at 1024 bytes in all.
    static constexpr size_t kMaxSectionSize = 1024;
    using CSectionHandler = std::function<void(const BYTE* section, size_t length)>;

    // Takes one 188-byte packet of the PID and calls `onSection` for each section it
    // completes, in stream order. A lost packet, a transport error, scrambling or an
    // oversized section drops the section being collected; the next unit start resumes.
    void Feed(const BYTE* packet, const CSectionHandler& onSection);
    void Reset();

    // Sections dropped for lost packets, errors or bad lengths since the last Reset.
    uint64_t DroppedSections() const { return m_dropped; }

private:
    void Drop();
    // Appends what `bytes` holds of the current section; calls the handler when it
    // is complete. Returns the bytes it used.
    size_t Collect(const BYTE* bytes, size_t count, const CSectionHandler& onSection);
    void ScanSections(const BYTE* bytes, size_t count, const CSectionHandler& onSection);

    std::vector<BYTE> m_section;  // bytes of the section being collected
    size_t m_expected = 0;        // its total length once the header is read; 0 = not known yet
    bool m_collecting = false;
    int m_lastCounter = -1;
    uint64_t m_dropped = 0;
};
