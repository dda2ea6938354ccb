// A 32-bit option that worker threads read while the UI thread may write it.
// Reads and writes are single relaxed atomic operations: a reader sees either the old
// or the new value, never a torn one, and no ordering with other fields is promised.
#pragma once

#include <cstdint>

#include "core/RelaxedValue.h"

using CSettingInt = CRelaxedValue<int32_t>;
