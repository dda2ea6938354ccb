/*
 * Checks typed field values and builds the refusal sentences. Address trims and parses the text,
 * then applies the rule of its EAddressUse, asking the system through a trial bind where the
 * address must be local. ReadableFile and WritableFile first run PathFits on the text as typed,
 * then convert it with PosixPath and ask the file system. The checks keep no state, so an answer
 * holds only for the moment it was given.
 */
#include "plugins/common/FieldChecks.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/NumberText.h"
#include "plugins/common/ParameterText.h"

namespace fieldcheck {
namespace {

// inet_pton takes only the full dotted form, so a short form such as 127.1 is refused.
bool ParseIpv4(const std::string& text, in_addr& address) {
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool IsMulticast(const in_addr& address) { return IN_MULTICAST(ntohl(address.s_addr)); }

// An address belongs to this machine when a socket can be bound to it.
bool IsLocal(const in_addr& address) {
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr = address;
    const bool bound = ::bind(probe, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
    ::close(probe);
    return bound;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The folder part by example: "a.ts" gives ".", "/a.ts" gives "/" and "/rec/a.ts" gives "/rec".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string PathFits(const std::string& field, const std::string& text, size_t capacity) {
    if (Trimmed(text).empty())
        return field + " is empty.";
    // One byte of the capacity is kept for the terminating zero: a capacity of 260 takes 259
    // bytes. The untrimmed text is measured, blanks included.
    if (text.size() + 1 > capacity)
        return field + " is longer than " + std::to_string(capacity - 1) + " characters.";
    return std::string();
}

// Opens the file for writing without changing it; a file made for the test
// is removed again.
bool CanWrite(const std::string& path, bool exists) {
    // There is no O_TRUNC, so an existing file keeps its content. O_EXCL makes the open fail if
    // another process created the file meanwhile, so the unlink below removes only a file made
    // here.
    const int file = exists ? ::open(path.c_str(), O_WRONLY | O_CLOEXEC)
                            : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    ::close(file);
    if (!exists)
        ::unlink(path.c_str());
    return true;
}

}  // namespace

std::string Trimmed(const std::string& text) {
    // Only spaces and tabs count as blanks. For "  a b " first is 2 and last is 4, so three
    // characters are kept.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Address(const std::string& field, const std::string& typed, EAddressUse use) {
    const std::string text = Trimmed(typed);
    // Empty text is a valid choice for Receive and Interface; only Send needs a destination.
    if (text.empty())
        return use == EAddressUse::Send ? field + " is empty." : std::string();
    in_addr address{};
    if (!ParseIpv4(text, address))
        return field + " " + Quoted(text) + " is not an IPv4 address (four numbers 0 to 255 with dots between).";
    const bool multicast = IsMulticast(address);
    switch (use) {
    case EAddressUse::Send:
        // s_addr is in network byte order, so the constant is converted before comparing.
        if (address.s_addr == htonl(INADDR_ANY))
            return field + " " + text + " names no host.";
        return std::string();
    case EAddressUse::Interface:
        if (multicast)
            return field + " " + text + " is a multicast group, not an address of this machine.";
        if (!IsLocal(address))
            return field + " " + text + " is not an address of this machine.";
        return std::string();
    case EAddressUse::Receive:
        // A multicast group belongs to no single machine, so it passes without the trial bind.
        if (!multicast && !IsLocal(address))
            return field + " " + text + " is neither a multicast group nor an address of this machine.";
        return std::string();
    }
    return std::string();
}

std::string Number(const std::string& field, const std::string& text, int lowest, int highest, int& value) {
    const numbertext::CParsedInt parsed = numbertext::ParseInt(text, lowest, highest);
    if (!parsed)
        return field + " " + numbertext::Reason(parsed.refusal, lowest, highest) + ".";
    // On refusal `value` keeps what the caller had in it.
    value = parsed.value;
    return std::string();
}

std::string ReadableFile(const std::string& field, const std::string& text, size_t capacity) {
    const std::string fits = PathFits(field, text, capacity);
    if (!fits.empty())
        return fits;
    // PosixPath swaps characters one for one, so the length checked before still holds. Messages
    // quote the text as typed, not the converted path.
    const std::string path = PosixPath(text);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return field + " " + Quoted(text) + " does not exist.";
    if (S_ISDIR(status.st_mode))
        return field + " " + Quoted(text) + " is a folder.";
    // stat follows symbolic links, so a link to a regular file passes, while devices, pipes and
    // sockets are refused.
    if (!S_ISREG(status.st_mode))
        return field + " " + Quoted(text) + " is not a file.";
    if (::access(path.c_str(), R_OK) != 0)
        return field + " " + Quoted(text) + " cannot be read.";
    return std::string();
}

std::string WritableFile(const std::string& field, const std::string& text, size_t capacity) {
    const std::string fits = PathFits(field, text, capacity);
    if (!fits.empty())
        return fits;
    const std::string path = PosixPath(text);
    // PathFits has refused empty text, so back() has a character to read. A typed "rec\" has
    // become "rec/" and is caught here.
    if (path.back() == '/')
        return field + " " + Quoted(text) + " names a folder, not a file.";
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode))
        return field + " " + Quoted(text) + " is a folder.";
    if (!exists) {
        // The folder is looked at only for a new file, so that a missing folder gets its own
        // sentence instead of the general one from the write test.
        const std::string folder = FolderOf(path);
        struct stat folderStatus {};
        if (::stat(folder.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode))
            return field + " " + Quoted(text) + ": the folder " + Quoted(folder) + " does not exist.";
    }
    if (!CanWrite(path, exists))
        return exists ? field + " " + Quoted(text) + " cannot be written."
                      : field + " " + Quoted(text) + ": the folder " + Quoted(FolderOf(path)) + " cannot be written to.";
    return std::string();
}

}  // namespace fieldcheck
