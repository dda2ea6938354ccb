// One count, for the whole process, of the changes to what the inputs' service tables
// tell of their streams: the PAT and whether it holds, the programs with their streams
// and descriptors, the service names, and the kind of audio a PID carries. A reader
// that read the count before it read the tables may keep what it made from them while
// the count stays the same. It only grows.
// Thread contract: the input threads add to it after each change (the parsers with the
// PSI lock still held); any thread reads it, without a lock.
#pragma once

#include <cstdint>

namespace servicetables {

void NoteChange();
uint64_t Changes();

}  // namespace servicetables
