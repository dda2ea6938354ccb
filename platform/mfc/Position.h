// Opaque iteration cursor of the list and map classes.
#pragma once

struct MarlevoPosition__ {
    int unused;
};
typedef MarlevoPosition__* POSITION;

#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<intptr_t>(-1)))
