// Pieces several benchmark programs share: pointing the plug-in search at the
// build tree, and driving an input container packet by packet.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace bench
