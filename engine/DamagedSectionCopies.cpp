/*
 * Rebuilds a section by voting byte by byte among its damaged copies. KeyOf groups the copies,
 * Keep files each in its key's ring through Slot, and Vote passes those that agree with the newest
 * to VoteBytes. NoteRecovered leaves the last CRC in the same slot, so evicting or forgetting a
 * key loses it too. Only Keep refreshes a key's age; lookups and votes do not protect it from
 * eviction.
 */
#include "engine/DamagedSectionCopies.h"

#include <algorithm>
#include <cstring>

namespace {

int SectionLengthOf(const std::vector<uint8_t>& copy) { return (copy[1] & 0x0F) << 8 | copy[2]; }
int VersionOf(const std::vector<uint8_t>& copy) { return (copy[5] >> 1) & 0x1F; }

}  // namespace

uint64_t CDamagedSectionCopies::KeyOf(int pid, const uint8_t* section)
{
    // PID 0x12, table 0x4E, extension 0x1234 and section 1 give 0x124E12340001. A copy damaged in
    // one of these bytes lands under a different key.
    return uint64_t(pid & 0x1FFF) << 40 | uint64_t(section[0]) << 32 | uint64_t(section[3]) << 24 |
           uint64_t(section[4]) << 16 | section[6];
}

bool CDamagedSectionCopies::NewestIs(uint64_t key, const uint8_t* section, size_t length) const
{
    const auto found = m_copies.find(key);
    if (found == m_copies.end() || found->second.count == 0)
        return false;
    const std::vector<uint8_t>& newest = found->second.copies[found->second.newest];
    return newest.size() == length && std::memcmp(newest.data(), section, length) == 0;
}

CDamagedSectionCopies::CCopies& CDamagedSectionCopies::Slot(uint64_t key)
{
    auto found = m_copies.find(key);
    if (found == m_copies.end()) {
        // Room is made before the insertion, so the map does not grow past m_maxKeys.
        if (m_copies.size() >= m_maxKeys) {
            const auto stalest = std::min_element(m_copies.begin(), m_copies.end(), [](const auto& a, const auto& b) {
                return a.second.lastTouched < b.second.lastTouched;
            });
            m_copies.erase(stalest);
        }
        found = m_copies.emplace(key, CCopies{}).first;
    }
    found->second.lastTouched = ++m_touches;
    return found->second;
}

void CDamagedSectionCopies::Keep(uint64_t key, const uint8_t* section, size_t length)
{
    CCopies& slot = Slot(key);
    // With five copies kept and newest at 4, the next index is (4 + 1) % 5 = 0, the oldest copy's
    // place.
    slot.newest = slot.count == 0 ? 0 : (slot.newest + 1) % kCopiesKept;
    slot.copies[slot.newest].assign(section, section + length);
    slot.count = std::min(slot.count + 1, kCopiesKept);
}

size_t CDamagedSectionCopies::Vote(uint64_t key, std::vector<uint8_t>& majority) const
{
    const auto found = m_copies.find(key);
    if (found == m_copies.end() || found->second.count < kCopiesToVote)
        return 0;
    const CCopies& slot = found->second;
    const std::vector<uint8_t>& newest = slot.copies[slot.newest];
    std::vector<const std::vector<uint8_t>*> voters;
    // Oldest first: a tie at a position goes to the older copy's byte.
    for (size_t back = slot.count; back-- > 0;) {
        // Adding kCopiesKept keeps the unsigned index from wrapping: with newest 1 and five
        // copies, back 4 gives 2, the oldest, and back 0 gives 1.
        const std::vector<uint8_t>& copy = slot.copies[(slot.newest + kCopiesKept - back) % kCopiesKept];
        if (copy.size() == newest.size() && SectionLengthOf(copy) == SectionLengthOf(newest) &&
            VersionOf(copy) == VersionOf(newest))
            voters.push_back(&copy);
    }
    if (voters.size() < kCopiesToVote)
        return 0;
    VoteBytes(voters, majority);
    return voters.size();
}

void CDamagedSectionCopies::VoteBytes(const std::vector<const std::vector<uint8_t>*>& voters,
                                      std::vector<uint8_t>& majority)
{
    const size_t length = voters.front()->size();
    majority.resize(length);
    for (size_t at = 0; at < length; ++at) {
        uint8_t best = (*voters.front())[at];
        size_t bestCount = 0;
        // The search ends once a value holds more than half the votes: of three voters, two equal
        // bytes suffice (2 * 2 > 3).
        for (size_t candidate = 0; candidate < voters.size() && bestCount * 2 <= voters.size(); ++candidate) {
            const uint8_t value = (*voters[candidate])[at];
            size_t count = 0;
            for (const std::vector<uint8_t>* voter : voters)
                count += (*voter)[at] == value ? 1 : 0;
            if (count > bestCount) {
                best = value;
                bestCount = count;
            }
        }
        majority[at] = best;
    }
}

bool CDamagedSectionCopies::NoteRecovered(uint64_t key, uint32_t crc)
{
    const auto found = m_copies.find(key);
    if (found == m_copies.end())
        return true;
    // An empty recoveredCrc differs from every CRC, zero included, so a key's first recovery
    // returns true.
    const bool changed = found->second.recoveredCrc != crc;
    found->second.recoveredCrc = crc;
    return changed;
}

size_t CDamagedSectionCopies::BytesHeld() const
{
    size_t bytes = 0;
    // Capacity is counted, not size, because a reused buffer keeps its largest allocation.
    for (const auto& [key, slot] : m_copies)
        for (const std::vector<uint8_t>& copy : slot.copies)
            bytes += copy.capacity();
    return bytes;
}
