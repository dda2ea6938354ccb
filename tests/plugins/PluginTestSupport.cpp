/*
 * These helpers set up what the plug-in tests need and look at what they leave behind. A test
 * makes a scratch folder, puts material and parameter texts into it, and points the registry value
 * at a plug-in tree of the build. It then reads back files or log lines. Failures mostly come back
 * as empty, false or zero results instead of exceptions, so callers check the result. Only the
 * registry value outlives a helper's caller, until the fixture resets it.
 */
#include "PluginTestSupport.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/registry/Registry.h"
#include "tests/TestFiles.h"

namespace plugintest {

CTempFolder::CTempFolder() {
    // mkdtemp writes the random letters over the six X's, so it needs the string's own writable
    // buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "marlevo-plugins-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    m_path = made != nullptr ? made : "";
}

CTempFolder::~CTempFolder() {
    // With an error_code remove_all reports failure there instead of throwing, which in a
    // destructor would end the process.
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    return marlevo::testfiles::ReadBytes(path);
}

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::vector<unsigned char> MakeTransportStream(const std::string& folder, double seconds) {
    const std::string path = folder + "/material.ts";
    const std::string command = "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=160x120:rate=25 -t " +
                                std::to_string(seconds) + " -c:v mpeg2video -b:v 800k -f mpegts '" + path + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    return ReadFileBytes(path);
}

void SetCommonFilesDir(const std::string& folder) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0, nullptr, 0,
                    KEY_ALL_ACCESS, nullptr, &key, nullptr);
    // The size of REG_SZ data includes the terminating zero, hence the + 1.
    RegSetValueExA(key, "CommonFilesDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
}

std::string ProjectPluginRoot() { return std::string(MARLEVO_BINARY_DIR) + "/bin"; }

std::string TestPluginRoot(const char* set) { return std::string(MARLEVO_BINARY_DIR) + "/testplugins/" + set; }

void SetText(char* field, size_t size, const std::string& text) {
    // Filling with zeros first and copying at most size - 1 bytes keeps the field terminated: a
    // 20-character text in a 16-byte field keeps 15 characters and a zero.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

bool IsModuleLoaded(const std::string& path) {
    // RTLD_NOLOAD never maps the module, but a handle it returns counts as one more reference.
    // Without the dlclose below, the check itself would keep the module loaded.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    ::dlclose(handle);
    return true;
}

int FreeUdpPort() {
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0, so bind lets the kernel choose one and getsockname reads it back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    // The condition is tested before the clock, so it is evaluated at least once even with a wait
    // of 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace plugintest
