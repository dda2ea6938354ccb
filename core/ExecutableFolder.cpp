/*
 * Gets the running module's path from the Windows call, converts it to host form and keeps
 * everything up to and including the last slash. Nothing is cached, so each call asks again.
 */
#include "core/ExecutableFolder.h"

#include <vector>

#include <windows.h>

#include "platform/base/Path.h"

namespace {

// Host paths may be far longer than the classic 260 characters; grow until the name fits.
constexpr DWORD kFirstBufferSize = 260;
constexpr DWORD kLargestBufferSize = 32768;

}  // namespace

std::string ExecutableFolder()
{
    std::string name;
    for (DWORD size = kFirstBufferSize; size <= kLargestBufferSize; size *= 2) {
        std::vector<char> buffer(size);
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), size);
        if (length == 0) {
            return std::string();
        }
        // A cut name fills the whole buffer, so only a length below size proves it complete: 260
        // characters need the 520 buffer.
        if (length < size) {
            name.assign(buffer.data(), length);
            break;
        }
    }
    const std::string hostName = HostPathText(name);
    const size_t lastSlash = hostName.rfind('/');
    return lastSlash == std::string::npos ? std::string() : hostName.substr(0, lastSlash + 1);
}
