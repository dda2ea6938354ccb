// Umbrella header of the MFC-shaped face of the platform layer.
// Each class-library module adds its public header here as it is built.
#pragma once

#include <windows.h>

#include "platform/mfc/CString.h"
