// Names of kernel objects: shared within the process through a map, and
// claimed on the host through an exclusively locked file, so that a second
// process creating the same name learns that it already exists.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/KernelObject.h"

namespace marlevo::kernel {
namespace {

struct NamedEntry {
    std::weak_ptr<KernelObject> object;
    ObjectKind kind;
};

std::mutex& NamesLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::map<std::string, NamedEntry>& Names()
{
    static auto* names = new std::map<std::string, NamedEntry>;
    return *names;
}

// The "Global\" and "Local\" prefixes select a session namespace on Win32;
// this host has a single one.
std::string StripNamespace(const std::string& name)
{
    for (const char* prefix : {"Global\\", "Local\\"})
        if (name.rfind(prefix, 0) == 0)
            return name.substr(std::char_traits<char>::length(prefix));
    return name;
}

std::string ClaimFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && *runtime ? runtime : "/tmp";
    return base + "/marlevo-objects-" + std::to_string(::getuid());
}

// Encodes every byte outside [A-Za-z0-9._-] so distinct names stay distinct.
std::string ClaimFileName(const std::string& name)
{
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Returns the locked descriptor (this process holds the name), or -1 when
// another process holds it or the claim folder is unusable. `heldElsewhere`
// is true only in the first case.
int ClaimOnHost(const std::string& name, bool& heldElsewhere)
{
    heldElsewhere = false;
    const std::string folder = ClaimFolder();
    ::mkdir(folder.c_str(), 0700);
    const std::string path = folder + "/" + ClaimFileName(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    heldElsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
}

}  // namespace

std::shared_ptr<KernelObject> FindOrCreateNamed(const char* rawName, ObjectKind kind,
                                                 const std::shared_ptr<KernelObject>& created,
                                                 bool& existed)
{
    const std::string name = StripNamespace(rawName);
    std::lock_guard lock(NamesLock());
    auto& names = Names();
    auto it = names.find(name);
    if (it != names.end()) {
        if (auto object = it->second.object.lock()) {
            if (it->second.kind != kind) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            existed = true;
            return object;
        }
        names.erase(it);
    }
    bool heldElsewhere = false;
    const int fd = ClaimOnHost(name, heldElsewhere);
    if (fd >= 0)
        created->HoldHostClaim(fd);
    existed = heldElsewhere;
    names[name] = NamedEntry{created, kind};
    return created;
}

}  // namespace marlevo::kernel
