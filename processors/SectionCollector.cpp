#include "processors/SectionCollector.h"

#include <algorithm>

namespace {

constexpr size_t kSectionPacketSize = 188;
constexpr size_t kSectionHeaderSize = 3;  // table_id and section_length
constexpr BYTE kStuffingTableId = 0xFF;

}  // namespace

void CSectionCollector::Reset()
{
    m_section.clear();
    m_expected = 0;
    m_collecting = false;
    m_lastCounter = -1;
    m_dropped = 0;
}

void CSectionCollector::Drop()
{
    if (m_collecting)
        ++m_dropped;
    m_section.clear();
    m_expected = 0;
    m_collecting = false;
}

void CSectionCollector::Feed(const BYTE* packet, const CSectionHandler& onSection)
{
    const bool error = (packet[1] & 0x80) != 0;
    const bool unitStart = (packet[1] & 0x40) != 0;
    const int scrambling = packet[3] >> 6;
    const int adaptation = (packet[3] >> 4) & 0x3;
    const int counter = packet[3] & 0x0F;
    if (error || scrambling != 0) {
        Drop();
        return;
    }
    if ((adaptation & 0x1) == 0)
        return;  // no payload: the counter does not advance
    if (m_lastCounter >= 0 && counter == m_lastCounter) {
        return;  // a repeated packet carries nothing new
    }
    if (m_lastCounter >= 0 && counter != ((m_lastCounter + 1) & 0x0F))
        Drop();
    m_lastCounter = counter;

    size_t pos = 4;
    if (adaptation == 3)
        pos += 1 + size_t(packet[4]);
    if (pos >= kSectionPacketSize)
        return;
    const BYTE* payload = packet + pos;
    size_t count = kSectionPacketSize - pos;
    if (!unitStart) {
        if (m_collecting)
            Collect(payload, count, onSection);
        return;
    }
    const size_t pointer = payload[0];
    ++payload;
    --count;
    if (pointer > count) {
        Drop();
        return;
    }
    if (m_collecting)
        Collect(payload, pointer, onSection);
    // Whatever the pointer field skipped that the section did not want was not
    // part of it: a section still open here lost its end.
    Drop();
    ScanSections(payload + pointer, count - pointer, onSection);
}

void CSectionCollector::ScanSections(const BYTE* bytes, size_t count, const CSectionHandler& onSection)
{
    // Each pass takes one section or ends; a section has at least its 3-byte header.
    while (count > 0 && bytes[0] != kStuffingTableId) {
        m_collecting = true;
        const size_t used = Collect(bytes, count, onSection);
        if (m_collecting || used == 0)
            return;  // the section goes on in the next packet (or was refused)
        bytes += used;
        count -= used;
    }
}

size_t CSectionCollector::Collect(const BYTE* bytes, size_t count, const CSectionHandler& onSection)
{
    size_t used = 0;
    if (m_expected == 0) {
        const size_t need = kSectionHeaderSize - m_section.size();
        const size_t n = std::min(need, count);
        m_section.insert(m_section.end(), bytes, bytes + n);
        used = n;
        if (m_section.size() < kSectionHeaderSize)
            return used;
        m_expected = kSectionHeaderSize + (((size_t(m_section[1]) & 0x0F) << 8) | m_section[2]);
        if (m_expected > kMaxSectionSize) {
            Drop();
            return count;
        }
    }
    const size_t n = std::min(m_expected - m_section.size(), count - used);
    m_section.insert(m_section.end(), bytes + used, bytes + used + n);
    used += n;
    if (m_section.size() == m_expected) {
        onSection(m_section.data(), m_section.size());
        m_section.clear();
        m_expected = 0;
        m_collecting = false;
    }
    return used;
}
