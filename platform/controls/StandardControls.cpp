/*
 * Runs the eight registration functions behind one process-wide flag, so threads that arrive
 * during the first call wait until it has finished. If a registration throws, the flag stays unset
 * and the next call starts again from the first class.
 */
#include "platform/controls/StandardControls.h"

#include <mutex>

#include <windows.h>

#include "platform/controls/ButtonControl.h"
#include "platform/controls/ComboBoxControl.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/EditControl.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/controls/RichEditControl.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/StaticControl.h"

namespace marlevo::controls {

void RegisterStandardControls()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterScrollBarClass();
        RegisterButtonClass();
        RegisterStaticClass();
        RegisterEditClass();
        RegisterRichEditClass();
        RegisterListBoxClasses();
        RegisterComboBoxClass();
        RegisterCommonControls();
    });
}

}  // namespace marlevo::controls
