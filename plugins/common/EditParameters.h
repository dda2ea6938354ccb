// "Configure" of a shipped plug-in: its dialog edits a copy of the device
// parameters, and only a confirmed dialog hands the copy back.
#pragma once

#include "engine/DeviceParameters.h"
#include "plugins/common/PluginDialog.h"

// 1 when the dialog was confirmed and the plug-in took the edited
// parameters; 0 when it was cancelled (the parameters stay as they were).
template <class Dialog, class Plugin>
int EditParameters(HWND owner, Plugin& plugin)
{
    CDeviceParameters edited{};
    plugin.GetParameters(&edited);
    Dialog dialog(edited);
    if (dialog.Run(owner) != IDOK)
        return 0;
    plugin.SetParameters(&edited);
    return 1;
}
