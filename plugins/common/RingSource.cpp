/*
 * Moves bytes from the ring that a derived source's thread fills to the engine, either copied out
 * by Read or lent in place by Lend and given back through Consume. The state queries only report
 * the atomics the derived source sets, so they take no lock.
 */
#include "plugins/common/RingSource.h"

#include <cstring>

CRingSource::CRingSource(size_t ringSize, size_t lendSize) : m_ring(ringSize, lendSize) {}

void CRingSource::Read(unsigned char* destination, unsigned count) {
    const size_t copied = m_ring.Pop(destination, count);
    // The engine asks only for what GetAvailable reported; should it ask for
    // more, it gets zero bytes rather than stale ones.
    if (copied < count)
        std::memset(destination + copied, 0, count - copied);
}

unsigned CRingSource::GetAvailable() { return static_cast<unsigned>(m_ring.Available()); }

int CRingSource::GetBufferSize() { return static_cast<int>(m_ring.Capacity()); }

int CRingSource::IsRunning() { return m_running ? 1 : 0; }

int CRingSource::GetLastError() { return m_lastError; }

void CRingSource::SetOption(int) {}

int CRingSource::QueryStatus() { return IsRunning(); }

// The count is written through the pointer without a null test, so the caller must pass a valid
// one.
const unsigned char* CRingSource::Lend(unsigned* count) {
    size_t held = 0;
    const uint8_t* bytes = m_ring.Lend(held);
    *count = static_cast<unsigned>(held);
    return bytes;
}

void CRingSource::Consume(unsigned count) { m_ring.Consume(count); }

bool CRingSource::WaitForBytes(unsigned minimum, unsigned timeoutUs) {
    return m_ring.WaitForBytes(minimum, timeoutUs);
}
