#include "core/ExecutableFolder.h"

#include <vector>

#include <windows.h>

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
        if (length < size) {
            name.assign(buffer.data(), length);
            break;
        }
    }
    const size_t lastBackslash = name.rfind('\\');
    return lastBackslash == std::string::npos ? std::string() : name.substr(0, lastBackslash + 1);
}
