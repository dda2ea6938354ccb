// The system libraries that code binds at run time by name ("UxTheme.dll",
// "dwmapi.dll", "msimg32.dll", "ntdll.dll", "comctl32.dll", "user32.dll", "shcore.dll",
// "shlwapi.dll", "shell32.dll", "D2D1.dll", "DWrite.dll", "opengl32.dll"): LoadLibrary gives a
// built-in module whose GetProcAddress answers from the platform's own
// functions, minus whatever the system profile withholds. A module exists
// once it has an export; any other name is a real shared object.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Module.h"

// Adds an export to a built-in module (made on first use). Modules that
// implement a system library's calls register them at start-up.
void RegisterVirtualExport(const char* module, const char* exportName, FARPROC function);

// The built-in module for a name (path and ".dll" optional, case ignored);
// null when there is none or the profile withholds it.
HMODULE FindVirtualModule(const char* name);
bool IsVirtualModule(HMODULE module);
// LoadLibrary and FreeLibrary count a built-in module's loads (never below
// 0); the module itself stays, as the system's own libraries do.
void CountVirtualModuleLoad(HMODULE module, int change);
int VirtualModuleLoadCount(HMODULE module);
// Null (ERROR_PROC_NOT_FOUND) for an unknown or withheld export.
FARPROC VirtualModuleExport(HMODULE module, const char* exportName);
// The module's file name, e.g. "UxTheme.dll".
const char* VirtualModuleName(HMODULE module);
// Every (module file name, export name) registered so far, withheld or not.
std::vector<std::pair<std::string, std::string>> ListVirtualExports();
