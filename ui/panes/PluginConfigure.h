// The settings dialogs' "Configure": a fresh object of the chosen plug-in
// runs its own configuration dialog over a copy of the device parameters.
//
// Thread contract: user-interface thread; the object lives only for the call.
#pragma once

#include "engine/DeviceParameters.h"
#include "engine/PluginObject.h"

namespace pluginconfigure {

// True, with `parameters` read back from the plug-in, when its dialog was
// confirmed; otherwise `parameters` stay as they were.
template <typename Interface, typename Record>
bool RunPluginDialog(const Record& record, CDeviceParameters& parameters, HWND owner)
{
    CPluginObject<Interface> object = CPluginObject<Interface>::Create(record);
    if (!object)
        return false;
    object->SetParameters(&parameters);
    if (object->ConfigDialog(owner) != 1)
        return false;
    object->GetParameters(&parameters);
    return true;
}

}  // namespace pluginconfigure
