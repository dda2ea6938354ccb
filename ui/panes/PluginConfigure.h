// The settings dialogs' "Configure": a fresh object of the chosen plug-in
// runs its own configuration dialog over a copy of the device parameters.
// A module that shows dialogs first gets the host's window calls (its
// "BindSystemCalls" export), so its dialog is the host's own over `owner`.
//
// Thread contract: user-interface thread; the object lives only for the call.
#pragma once

#include "engine/DeviceParameters.h"
#include "engine/PluginObject.h"

namespace pluginconfigure {

// Answers a call of the system's own modules by name; null for any other
// module or an unknown call. What a plug-in module is handed.
SystemCallFn LookUpSystemCall(const char* module, const char* name);

// Hands the module the look-up when it asks for one.
void OfferSystemCalls(HMODULE module);

// True, with `parameters` read back from the plug-in, when its dialog was
// confirmed; otherwise `parameters` stay as they were.
template <typename Interface, typename Record>
bool RunPluginDialog(const Record& record, CDeviceParameters& parameters, HWND owner)
{
    CPluginObject<Interface> object = CPluginObject<Interface>::Create(record);
    if (!object)
        return false;
    OfferSystemCalls(record.module);
    object->SetParameters(&parameters);
    if (object->ConfigDialog(owner) != 1)
        return false;
    object->GetParameters(&parameters);
    return true;
}

}  // namespace pluginconfigure
