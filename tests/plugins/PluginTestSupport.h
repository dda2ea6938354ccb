// Shared helpers of the plug-in tests: temporary folders, files, the
// common-files folder in the registry, plug-in folder trees of the build.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/DeviceParameters.h"
#include "engine/PluginManager.h"
#include "engine/PluginObject.h"
#include "platform/base/Module.h"

namespace plugintest {

// A folder below the system's temporary folder, removed with its contents.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::vector<unsigned char> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<std::string> ReadLines(const std::string& path);

// A short MPEG-2 transport stream made by ffmpeg; empty when that failed.
std::vector<unsigned char> MakeTransportStream(const std::string& folder, double seconds);

// Points HKLM "CommonFilesDir" at folder; the registry is reset by the fixture.
void SetCommonFilesDir(const std::string& folder);
// Folders holding Korvadel/Devices/... in the build tree.
std::string ProjectPluginRoot();           // the executables' folder
std::string TestPluginRoot(const char* set);  // "scripted", "raw", "malformed"

void SetText(char* field, size_t size, const std::string& text);
template <size_t N>
void SetText(char (&field)[N], const std::string& text) {
    SetText(field, N, text);
}

// Whether the module at this path is still mapped into the process.
bool IsModuleLoaded(const std::string& path);

// A module export as the function type the test knows it has.
template <typename Function>
Function ModuleExport(HMODULE module, const char* name);

// A free UDP port on 127.0.0.1 at the time of asking.
int FreeUdpPort();

// Polls `done` every few milliseconds until it holds or `milliseconds` pass.
bool WaitFor(const std::function<bool()>& done, int milliseconds);

template <typename Function>
Function ModuleExport(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace plugintest
