// Collects the payload of one PID into complete PSI sections or PES packets.
// The unit buffer grows while the stream warms up and is reused from unit to
// unit afterwards, so a steady stream collects without allocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class EUnitKind : int { Undecided = 0, Pes = 1, ScrambledPes = 2, Psi = 3, ScrambledPsi = 4 };

struct CPidReassembly {
    static constexpr size_t kInitialCapacity = 4096;
    static constexpr size_t kMaxUnitBytes = 16u << 20;  // a longer unit is dropped

    explicit CPidReassembly(int pidValue) : pid(pidValue) {}

    // Ready for the next unit; the buffer stays allocated.
    void Restart()
    {
        discard = false;
        expectedLength = 0;
        unit.clear();
    }
    size_t Collected() const { return unit.size(); }

    int pid;
    int lastContinuityCounter = -1;
    bool duplicateSeen = false;  // the last packet repeated its predecessor
    int expectedLength = 0;      // section_length of the PSI section being collected
    EUnitKind kind = EUnitKind::Undecided;
    bool discard = false;        // ignore payload until the next unit start
    bool hasBuffer = false;      // a unit start has been seen
    int appends = 0;
    std::vector<uint8_t> unit;
};
