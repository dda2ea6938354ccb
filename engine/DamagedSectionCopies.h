// The last copies of PSI/SI sections that failed their CRC, kept so that a table
// damaged in every copy can still be learnt: random byte errors fall at different
// places in each copy, so the byte in the majority at each position over three or
// more copies is the section as sent. The caller proves the result with its CRC.
//
// Copies are kept per key (PID, table id, table id extension, section number), at
// most kCopiesKept each, for at most `maxKeys` keys at once (the key touched least
// recently makes room): the memory held is bounded whatever the stream's length.
// Used by the input thread alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class CDamagedSectionCopies {
public:
    static constexpr size_t kCopiesKept = 5;
    static constexpr size_t kCopiesToVote = 3;

    explicit CDamagedSectionCopies(size_t maxKeys) : m_maxKeys(maxKeys) {}
    CDamagedSectionCopies(const CDamagedSectionCopies&) = delete;
    CDamagedSectionCopies& operator=(const CDamagedSectionCopies&) = delete;

    // `section` is a long-form section (at least 8 bytes) whose length matched its section_length.
    static uint64_t KeyOf(int pid, const uint8_t* section);

    bool Empty() const { return m_copies.empty(); }
    // Whether the copy kept last under `key` has exactly these bytes.
    bool NewestIs(uint64_t key, const uint8_t* section, size_t length) const;
    // Keeps a damaged copy; the oldest copy under its key makes room.
    void Keep(uint64_t key, const uint8_t* section, size_t length);
    // The byte-wise majority of the copies under `key` that agree with the newest
    // on section_length and version (their key fixes the rest), when at least
    // kCopiesToVote agree: written to `majority`, the number of copies returned; else 0.
    size_t Vote(uint64_t key, std::vector<uint8_t>& majority) const;
    // The CRC of the section last recovered under `key` becomes `crc`; true when it
    // differs from the one before (a recovery worth telling).
    bool NoteRecovered(uint64_t key, uint32_t crc);
    void Forget(uint64_t key) { m_copies.erase(key); }
    void Clear() { m_copies.clear(); }
    // Bytes of section buffers held, for the bound.
    size_t BytesHeld() const;

private:
    struct CCopies {
        std::array<std::vector<uint8_t>, kCopiesKept> copies;  // a ring; buffers are reused
        size_t count = 0;
        size_t newest = 0;
        uint64_t lastTouched = 0;
        std::optional<uint32_t> recoveredCrc;
    };

    CCopies& Slot(uint64_t key);
    static void VoteBytes(const std::vector<const std::vector<uint8_t>*>& voters, std::vector<uint8_t>& majority);

    size_t m_maxKeys;
    uint64_t m_touches = 0;
    std::unordered_map<uint64_t, CCopies> m_copies;
};
