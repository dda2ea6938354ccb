#include "toolkit/core/KTDragDistance.h"

#include "platform/user/SystemMetrics.h"

SIZE KTGetDragDistance()
{
    static const SIZE distance{GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)};
    return distance;
}

namespace {

// Read before main, as the program starts.
[[maybe_unused]] const SIZE kStartupDragDistance = KTGetDragDistance();

}  // namespace
