#include "platform/controls/StandardControls.h"

#include <mutex>

#include <windows.h>

#include "platform/controls/CommonControls.h"
#include "platform/controls/ScrollBarControl.h"

namespace marlevo::controls {

void RegisterStandardControls()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterScrollBarClass();
        RegisterCommonControls();
    });
}

}  // namespace marlevo::controls
