// Umbrella header of the Win32-shaped face of the platform layer.
// Each module adds its public header here as it is built.
#pragma once

#include "platform/base/Types.h"
