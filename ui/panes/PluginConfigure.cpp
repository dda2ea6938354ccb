/*
 * Gives a plug-in module a way to call system functions by name: OfferSystemCalls passes
 * LookUpSystemCall to the module, which then asks it for each call it needs.
 */
#include "ui/panes/PluginConfigure.h"

#include "platform/base/Module.h"
#include "platform/base/VirtualModules.h"

namespace pluginconfigure {

SystemCallFn LookUpSystemCall(const char* module, const char* name)
{
    if (module == nullptr || name == nullptr)
        return nullptr;
    // Only the built-in system modules: a plug-in reaches nothing else of the program.
    HMODULE system = FindVirtualModule(module);
    // A name outside the built-in modules ends here with null.
    if (system == nullptr)
        return nullptr;
    return reinterpret_cast<SystemCallFn>(VirtualModuleExport(system, name));
}

void OfferSystemCalls(HMODULE module)
{
    if (module == nullptr)
        return;
    const auto bind = reinterpret_cast<PluginBindSystemCallsFn>(
        reinterpret_cast<void*>(GetProcAddress(module, kExportBindSystemCalls)));
    // A module without this export is left alone; the export is optional.
    if (bind != nullptr)
        bind(&LookUpSystemCall);
}

}  // namespace pluginconfigure
