// Mapping between the Win32-style paths the system writes ("Config\Inputs.xml",
// "C:\data\x.ts") and host paths.
#pragma once

#include <string>

// Host path for a Win32-style path: "\" becomes "/", a leading drive ("C:")
// is dropped, and when the exact name does not exist each missing component
// is looked up case-insensitively in its folder (the first match in name
// order wins). Components that exist in no case are kept as written, so the
// result also names files about to be created. Null gives "".
std::string HostPath(const char* winPath);
// Host path for a name about to be created or replaced: its folders resolve as
// HostPath does, but the last name is kept as written unless a file has exactly
// that name, so writing "README.txt" never replaces "Readme.txt" (host names are
// case-sensitive). Null gives "".
std::string HostPathToCreate(const char* winPath);
// The path as the host writes it, nothing looked up: "\" becomes "/" and a leading
// drive is dropped. What the system shows and stores for a person is in this form.
std::string HostPathText(const std::string& path);
// The same path written the Win32 way, with backslashes.
std::string WindowsPath(const std::string& hostPath);
