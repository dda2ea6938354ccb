// Registered messages that windows of every area of the toolkit hear, kept
// in the lowest library that sends them.
#pragma once

#include "toolkit/core/KTRegisteredMessage.h"

// To the frames and their bars when the look changes (the looks send it, and
// the global data when the system's dark mode changes).
extern KTRegisteredMessage VIVI_CHANGEVISUALMANAGER;
