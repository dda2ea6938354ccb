/*
 * Registers the common controls' window classes in one pass and provides the public start-up
 * calls. The two are independent: InitCommonControls does nothing and InitCommonControlsEx only
 * validates its record, so neither triggers a registration.
 */
#include "platform/controls/CommonControls.h"

#include <windows.h>

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ComboBoxExControl.h"
#include "platform/controls/DateTimeControl.h"
#include "platform/controls/HeaderControl.h"
#include "platform/controls/IpAddressControl.h"
#include "platform/controls/ListViewControl.h"
#include "platform/controls/ProgressControl.h"
#include "platform/controls/ReBarControl.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TooltipControl.h"
#include "platform/controls/TrackbarControl.h"
#include "platform/controls/TreeViewControl.h"
#include "platform/controls/UpDownControl.h"

namespace marlevo::controls {

void RegisterCommonControls()
{
    RegisterTabControlClass();
    RegisterUpDownClass();
    RegisterTrackbarClass();
    RegisterProgressClass();
    RegisterHeaderClass();
    RegisterTooltipClass();
    RegisterIpAddressClass();
    RegisterTreeViewClass();
    RegisterListViewClass();
    RegisterComboBoxExClass();
    RegisterReBarClass();
    RegisterDateTimeClass();
}

}  // namespace marlevo::controls

void InitCommonControls() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    // The null test must come first, as dwSize is read right after it. An exact match is required,
    // so larger records are refused too.
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
