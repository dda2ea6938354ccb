// Pieces several benchmark programs share: pointing the plug-in search at the
// build tree, driving an input container packet by packet, and a drawing surface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"

namespace benchmark {
class State;
}
class CTSInputContainer;

namespace bench {

// Sets the machine's "CommonFilesDir" to <build>/bin, where the device plug-ins are built.
void PointCommonFilesAtBuild();

// Reads and handles `packets` packets untimed, so buffers reach their working size.
void WarmUpInput(CTSInputContainer& input, size_t packets);

// The timed loop: one packet read and handled per iteration. Returns the packets handled.
uint64_t PumpInputPackets(benchmark::State& state, CTSInputContainer& input);

// A 32-bit top-down DIB section selected into a memory DC, for drawing benchmarks.
class Surface32 {
public:
    Surface32(int width, int height);
    ~Surface32();
    Surface32(const Surface32&) = delete;
    Surface32& operator=(const Surface32&) = delete;
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;  // the DC's bitmap before ours
};

}  // namespace bench
