// Collects the payload of one PID into complete PSI sections or PES packets.
// The unit buffer grows while the stream warms up and is reused from unit to
// unit afterwards, so a steady stream collects without allocating; the input
// bounds what all its buffers hold together and takes back the buffers of
// PIDs that went quiet or whose units became far smaller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

enum class EUnitKind : int { Undecided = 0, Pes = 1, ScrambledPes = 2, Psi = 3, ScrambledPsi = 4 };

// The bytes of one unit: appended packet by packet, cut back, cleared. Grows by
// doubling; only Release gives the bytes back.
class CUnitBuffer {
public:
    uint8_t* data() { return m_bytes.get(); }
    const uint8_t* data() const { return m_bytes.get(); }
    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    void clear() { m_size = 0; }
    // Empty, and no bytes held.
    void Release()
    {
        m_bytes.reset();
        m_size = 0;
        m_capacity = 0;
    }
    // Keeps the first `count` bytes (no more than it holds).
    void resize(size_t count) { m_size = count < m_size ? count : m_size; }
    void reserve(size_t capacity)
    {
        if (capacity > m_capacity)
            Grow(capacity);
    }
    void append(const uint8_t* bytes, size_t count)
    {
        if (m_size + count > m_capacity)
            Grow(m_size + count);
        std::memcpy(m_bytes.get() + m_size, bytes, count);
        m_size += count;
    }
    // As append, for a count known when compiling (16 or more): the copy is made
    // in place, in 16-byte pieces (the last one overlapping), which a small copy
    // left to the compiler would make by a string instruction.
    template <size_t Count>
    [[gnu::always_inline]] void appendFixed(const uint8_t* bytes)
    {
        static_assert(Count >= kPiece, "a fixed append copies whole pieces");
        if (m_size + Count > m_capacity) [[unlikely]]
            Grow(m_size + Count);
        uint8_t* to = m_bytes.get() + m_size;
        for (size_t at = 0; at + kPiece <= Count; at += kPiece)
            CopyPiece(to + at, bytes + at);
        if (Count % kPiece != 0)
            CopyPiece(to + Count - kPiece, bytes + Count - kPiece);
        m_size += Count;
    }

private:
    static constexpr size_t kPiece = 16;
    typedef uint8_t Piece __attribute__((vector_size(kPiece), aligned(1), may_alias));
    [[gnu::always_inline]] static void CopyPiece(uint8_t* to, const uint8_t* from)
    {
        *reinterpret_cast<Piece*>(to) = *reinterpret_cast<const Piece*>(from);
    }

    [[gnu::noinline]] void Grow(size_t needed)
    {
        size_t capacity = m_capacity != 0 ? m_capacity : 1;
        while (capacity < needed)
            capacity *= 2;
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[capacity]);
        if (m_size != 0)
            std::memcpy(bytes.get(), m_bytes.get(), m_size);
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }

    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

struct CPidReassembly {
    static constexpr size_t kInitialCapacity = 4096;
    static constexpr size_t kMaxUnitBytes = 16u << 20;  // a longer unit is dropped

    explicit CPidReassembly(int pidValue) : pid(pidValue) {}

    // Ready for the next unit; the buffer stays allocated.
    void Restart()
    {
        discard = false;
        expectedLength = 0;
        pesEnd = 0;
        unit.clear();
    }
    size_t Collected() const { return unit.size(); }
    // No unit is being collected and no bytes are held; the next unit start begins anew.
    void Drop()
    {
        Restart();
        unit.Release();
        hasBuffer = false;
        largestRecent = 0;
        unitsRecent = 0;
    }

    int pid;
    int lastContinuityCounter = -1;
    bool duplicateSeen = false;  // the last packet repeated its predecessor
    int expectedLength = 0;      // section_length of the PSI section being collected
    EUnitKind kind = EUnitKind::Undecided;
    bool discard = false;        // ignore payload until the next unit start
    bool hasBuffer = false;      // a unit start has been seen
    int appends = 0;
    // Where the PES packet being collected ends: 0 while its header is not yet
    // read, SIZE_MAX when it has no length of its own (it ends at the next start).
    size_t pesEnd = 0;
    // The largest of the units completed since the buffer's size was last weighed, and their number.
    size_t largestRecent = 0;
    int unitsRecent = 0;
    CUnitBuffer unit;
};
