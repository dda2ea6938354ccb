/*
 * Keeps the registry trees in memory, gives out numbered handles to their keys and saves the
 * current user's tree to an attached text file. Calls turn a handle into a key through Resolve,
 * work on that key and set m_dirty when they change something; FlushLocked later writes the file,
 * on a key's close, a flush, a detach or process exit. m_lock guards the trees, handles and file
 * state, and methods ending in Locked, as well as Seed, AddHandle and Resolve, expect the caller
 * to hold it. AttachFile must come before anything can be saved, and its findings can bar saving
 * until the file is forgotten.
 */
#include "platform/registry/RegistryStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/base/FileClaim.h"
#include "platform/base/Module.h"
#include "platform/registry/RegFileAccess.h"
#include "platform/registry/RegText.h"

namespace {

constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kCommonFilesValue = "CommonFilesDir";
constexpr const char* kCommonFilesVariable = "MARLEVO_COMMON_FILES";
constexpr size_t kStoreMaxKeyDepth = 512;  // names from callers are bounded
constexpr const char* kCurrentUserName = "HKEY_CURRENT_USER";
constexpr const char* kRegistryFileVariable = "MARLEVO_REGISTRY_FILE";

// Only ASCII letters are folded, so the order does not depend on the locale and other bytes
// compare as they stand.
char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::vector<std::string> SplitPath(const char* path) {
    std::vector<std::string> parts;
    if (path == nullptr)
        return parts;
    std::stringstream all(path);
    std::string part;
    while (std::getline(all, part, '\\') && parts.size() <= kStoreMaxKeyDepth) {
        // Empty parts are dropped, so doubled, leading or trailing backslashes do no harm:
        // "\Software\\App\" gives Software and App.
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

bool IsRoot(HKEY key) {
    const auto value = reinterpret_cast<uintptr_t>(key);
    // The four root values are consecutive and sign-extended alike, so one unsigned range test
    // covers them.
    return value >= reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT) &&
           value <= reinterpret_cast<uintptr_t>(HKEY_USERS);
}

}  // namespace

// Orders names by their folded bytes, taken as unsigned so that bytes above 0x7F sort after ASCII.
// When one name begins the other, the shorter comes first: "run" against "RunOnce" matches for 3
// characters, then 3 < 7 decides. Two names are equal when neither is less than the other.
bool CRegistryNameLess::operator()(const std::string& a, const std::string& b) const {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const char x = FoldCase(a[i]);
        const char y = FoldCase(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
}

std::string DefaultCommonFilesDir() {
    const char* configured = std::getenv(kCommonFilesVariable);
    if (configured != nullptr && *configured != '\0')
        return configured;
    char module[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
    std::string path(module, length);
    const size_t slash = path.find_last_of('\\');
    // Without a configured folder the program's own is used: "C:\App\tool.exe" gives "C:\App". A
    // path without a backslash is returned whole.
    return slash == std::string::npos ? path : path.substr(0, slash);
}

CRegistryStore& CRegistryStore::Instance() {
    // Never destroyed, so that objects torn down late in the process can still
    // use the registry; what changed reaches the file when the process ends.
    static CRegistryStore* store = [] {
        auto* made = new CRegistryStore;
        // Registered once, inside the one-time initialisation. Exit handlers run only on a normal
        // exit, so an abort loses what changed since the last save.
        std::atexit([] { Instance().Flush(); });
        return made;
    }();
    return *store;
}

// Picks the file from its own variable first, then XDG_CONFIG_HOME, then .config under HOME. A
// relative XDG_CONFIG_HOME is passed over, so the file does not move with the working directory.
// With HOME as /home/user the result is /home/user/.config/marlevo/registry.reg.
std::string DefaultRegistryFile() {
    const char* configured = std::getenv(kRegistryFileVariable);
    if (configured != nullptr && *configured != '\0')
        return configured;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config != nullptr && *config == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr ? home : "") + "/.config";
    }
    return folder + "/marlevo/registry.reg";
}

CRegistryStore::CRegistryStore() {
    std::lock_guard<std::mutex> guard(m_lock);
    Seed();
}

// Returns to the seeded state without saving pending changes. m_nextGeneration is not restarted,
// so a handle from before the reset does not match a new one in the same slot.
void CRegistryStore::Reset() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_roots.clear();
    m_handles.clear();
    ForgetFileLocked();
    m_dirty = false;
    Seed();
}

// Makes the four roots and the one value present from the start. m_dirty is left alone: the seeded
// value lies under the local machine root, which is not written to the file.
void CRegistryStore::Seed() {
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
        m_roots[root] = std::make_shared<CRegistryKey>();
    std::shared_ptr<CRegistryKey> key = m_roots[HKEY_LOCAL_MACHINE];
    for (const std::string& part : SplitPath(kCurrentVersionKey)) {
        auto child = std::make_shared<CRegistryKey>();
        child->name = part;
        key = key->subkeys.emplace(part, child).first->second;
    }
    const std::string folder = DefaultCommonFilesDir();
    CRegistryValue value;
    value.type = REG_SZ;
    value.data.assign(folder.begin(), folder.end());
    // The terminator is part of the stored text: "C:\App" has 6 characters and is stored as 7
    // bytes.
    value.data.push_back(0);
    key->values[kCommonFilesValue] = value;
}

// Builds a handle from a slot and a generation, reusing the first free slot. The low half is the
// slot plus one, so a handle is never null; slot 0 with generation 5 gives 0x0000000500000001. The
// new generation makes an old handle to a reused slot fail in Resolve.
HKEY CRegistryStore::AddHandle(std::shared_ptr<CRegistryKey> key, REGSAM access) {
    size_t slot = 0;
    while (slot < m_handles.size() && m_handles[slot].key)
        ++slot;
    if (slot == m_handles.size())
        m_handles.emplace_back();
    COpenKey& entry = m_handles[slot];
    entry.key = std::move(key);
    entry.access = access;
    // The mask keeps the top bit of the handle clear, so it cannot equal a root, whose
    // sign-extended value has that bit set.
    entry.generation = m_nextGeneration++ & 0x7FFFFFFFu;
    const uint64_t value = (static_cast<uint64_t>(entry.generation) << 32) | (slot + 1);
    return reinterpret_cast<HKEY>(static_cast<uintptr_t>(value));
}

// Turns a handle into its key, or returns null with the reason in status. Roots are found first
// and pass without an access check. For other handles the order is validity, access, then
// deletion, so CloseKey, which asks for no access, can tell a deleted key from a bad handle.
std::shared_ptr<CRegistryKey> CRegistryStore::Resolve(HKEY handle, REGSAM needed, LSTATUS* status) {
    *status = ERROR_SUCCESS;
    auto root = m_roots.find(handle);
    if (root != m_roots.end())
        return root->second;
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
    // A low half of 0 wraps to a huge slot number here and fails the range test below.
    const uint64_t slot = (value & 0xFFFFFFFFu) - 1;
    const auto generation = static_cast<uint32_t>(value >> 32);
    if (handle == nullptr || slot >= m_handles.size() || !m_handles[slot].key ||
        m_handles[slot].generation != generation) {
        *status = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    if ((m_handles[slot].access & needed) != needed) {
        *status = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    if (m_handles[slot].key->deleted) {
        *status = ERROR_KEY_DELETED;
        return nullptr;
    }
    return m_handles[slot].key;
}

// Walks the path one part at a time and gives a new handle to the last key. An empty path gives
// another handle to the parent itself. The requested access is stored in the handle and checked by
// later calls, not here.
LSTATUS CRegistryStore::OpenKey(HKEY parent, const char* path, bool create, REGSAM access, HKEY* result,
                                DWORD* disposition) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::lock_guard<std::mutex> guard(m_lock);
    LSTATUS status = ERROR_SUCCESS;
    std::shared_ptr<CRegistryKey> key = Resolve(parent, create ? KEY_CREATE_SUB_KEY : 0, &status);
    if (!key)
        return status;
    bool created = false;
    for (const std::string& part : SplitPath(path)) {
        auto found = key->subkeys.find(part);
        if (found == key->subkeys.end()) {
            if (!create)
                return ERROR_FILE_NOT_FOUND;
            auto child = std::make_shared<CRegistryKey>();
            child->name = part;
            found = key->subkeys.emplace(part, child).first;
            // One new key anywhere on the path is enough: with A present and B missing, "A\B"
            // reports REG_CREATED_NEW_KEY.
            created = true;
            m_dirty = true;
        }
        key = found->second;
    }
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = AddHandle(key, access);
    return ERROR_SUCCESS;
}

LSTATUS CRegistryStore::QueryValue(HKEY handle, const char* name, DWORD* type, BYTE* data, DWORD* size) {
    if (data != nullptr && size == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(m_lock);
    LSTATUS status = ERROR_SUCCESS;
    std::shared_ptr<CRegistryKey> key = Resolve(handle, KEY_QUERY_VALUE, &status);
    if (!key)
        return status;
    const auto found = key->values.find(name == nullptr ? std::string() : std::string(name));
    if (found == key->values.end())
        return ERROR_FILE_NOT_FOUND;
    const CRegistryValue& value = found->second;
    if (type != nullptr)
        *type = value.type;
    const auto needed = static_cast<DWORD>(value.data.size());
    if (size == nullptr)
        return ERROR_SUCCESS;
    // The caller's room is saved before the needed size replaces it. A 7-byte value with room for
    // 4 sets *size to 7 and returns ERROR_MORE_DATA without touching data.
    const DWORD room = *size;
    *size = needed;
    if (data == nullptr)
        return ERROR_SUCCESS;
    if (room < needed)
        return ERROR_MORE_DATA;
    if (needed > 0)
        std::memcpy(data, value.data.data(), needed);
    return ERROR_SUCCESS;
}

LSTATUS CRegistryStore::SetValue(HKEY handle, const char* name, DWORD type, const BYTE* data, DWORD size) {
    if (data == nullptr && size > 0)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(m_lock);
    LSTATUS status = ERROR_SUCCESS;
    std::shared_ptr<CRegistryKey> key = Resolve(handle, KEY_SET_VALUE, &status);
    if (!key)
        return status;
    // Creates the value or replaces its type and bytes. The bytes are kept exactly as given, with
    // no terminator added; null data with size 0 stores an empty value.
    CRegistryValue& value = key->values[name == nullptr ? std::string() : std::string(name)];
    value.type = type;
    value.data.assign(data, data + size);
    m_dirty = true;
    return ERROR_SUCCESS;
}

LSTATUS CRegistryStore::CloseKey(HKEY handle) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (IsRoot(handle))
        return ERROR_SUCCESS;
    LSTATUS status = ERROR_SUCCESS;
    // A handle to a deleted key must still close, or its slot would stay taken.
    if (!Resolve(handle, 0, &status) && status != ERROR_KEY_DELETED)
        return status;
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
    // Only the key is released; the entry stays in place because other handles hold slot numbers.
    m_handles[(value & 0xFFFFFFFFu) - 1].key.reset();
    // A failed write does not fail the close: m_dirty stays set and a later flush can try again.
    FlushLocked();
    return ERROR_SUCCESS;
}

namespace {

// Open handles share ownership of their keys, so a key can outlive its removal from the tree. The
// flag on it and on the keys below makes Resolve answer ERROR_KEY_DELETED. The depth limit bounds
// the recursion.
void MarkDeleted(CRegistryKey& key, size_t depth) {
    key.deleted = true;
    if (depth >= kStoreMaxKeyDepth)
        return;
    for (auto& [name, child] : key.subkeys)
        MarkDeleted(*child, depth + 1);
}

}  // namespace

LSTATUS CRegistryStore::DeleteKey(HKEY handle, const char* path, bool tree) {
    std::lock_guard<std::mutex> guard(m_lock);
    LSTATUS status = ERROR_SUCCESS;
    std::shared_ptr<CRegistryKey> parent = Resolve(handle, 0, &status);
    if (!parent)
        return status;
    const std::vector<std::string> parts = SplitPath(path);
    if (parts.empty()) {
        if (!tree)
            return ERROR_INVALID_PARAMETER;
        // The key itself is not marked, so its handle stays usable after it is emptied.
        for (auto& [name, child] : parent->subkeys)
            MarkDeleted(*child, 0);
        parent->subkeys.clear();
        parent->values.clear();
        m_dirty = true;
        return ERROR_SUCCESS;
    }
    // Stops at the parent of the last part: "A\B\C" walks through A and B, and C is looked up
    // below.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const auto found = parent->subkeys.find(parts[i]);
        if (found == parent->subkeys.end())
            return ERROR_FILE_NOT_FOUND;
        parent = found->second;
    }
    const auto victim = parent->subkeys.find(parts.back());
    if (victim == parent->subkeys.end())
        return ERROR_FILE_NOT_FOUND;
    if (!tree && !victim->second->subkeys.empty())
        return ERROR_ACCESS_DENIED;
    // Marking comes before the erase, which may drop the last reference to the key.
    MarkDeleted(*victim->second, 0);
    parent->subkeys.erase(victim);
    m_dirty = true;
    return ERROR_SUCCESS;
}

LSTATUS CRegistryStore::DeleteValue(HKEY handle, const char* name) {
    std::lock_guard<std::mutex> guard(m_lock);
    LSTATUS status = ERROR_SUCCESS;
    std::shared_ptr<CRegistryKey> key = Resolve(handle, KEY_SET_VALUE, &status);
    if (!key)
        return status;
    if (key->values.erase(name == nullptr ? std::string() : std::string(name)) == 0)
        return ERROR_FILE_NOT_FOUND;
    m_dirty = true;
    return ERROR_SUCCESS;
}

LSTATUS CRegistryStore::EnumKey(HKEY handle, DWORD index, std::string* name) {
    std::lock_guard<std::mutex> guard(m_lock);
    LSTATUS status = ERROR_SUCCESS;
    std::shared_ptr<CRegistryKey> key = Resolve(handle, KEY_ENUMERATE_SUB_KEYS, &status);
    if (!key)
        return status;
    if (index >= key->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    // The index is a position in the current order, so changes between calls shift it: with A, B
    // and C, deleting A after index 0 makes index 1 answer C.
    auto it = key->subkeys.begin();
    std::advance(it, index);
    *name = it->second->name;
    return ERROR_SUCCESS;
}

LSTATUS CRegistryStore::EnumValue(HKEY handle, DWORD index, std::string* name, CRegistryValue* value) {
    std::lock_guard<std::mutex> guard(m_lock);
    LSTATUS status = ERROR_SUCCESS;
    std::shared_ptr<CRegistryKey> key = Resolve(handle, KEY_QUERY_VALUE, &status);
    if (!key)
        return status;
    if (index >= key->values.size())
        return ERROR_NO_MORE_ITEMS;
    auto it = key->values.begin();
    std::advance(it, index);
    *name = it->first;
    *value = it->second;
    return ERROR_SUCCESS;
}

LSTATUS CRegistryStore::QueryInfo(HKEY handle, CKeyInfo* info) {
    std::lock_guard<std::mutex> guard(m_lock);
    LSTATUS status = ERROR_SUCCESS;
    std::shared_ptr<CRegistryKey> key = Resolve(handle, KEY_QUERY_VALUE, &status);
    if (!key)
        return status;
    *info = CKeyInfo{};
    info->subKeys = static_cast<DWORD>(key->subkeys.size());
    for (const auto& [name, child] : key->subkeys)
        info->maxSubKeyLength = std::max(info->maxSubKeyLength, static_cast<DWORD>(child->name.size()));
    info->values = static_cast<DWORD>(key->values.size());
    for (const auto& [name, value] : key->values) {
        info->maxValueNameLength = std::max(info->maxValueNameLength, static_cast<DWORD>(name.size()));
        // Value lengths are stored bytes, so a text's terminator counts here if it was stored;
        // name lengths have none.
        info->maxValueLength = std::max(info->maxValueLength, static_cast<DWORD>(value.data.size()));
    }
    return ERROR_SUCCESS;
}

// Reads the file into the current user's tree; the problems met are added.
void CRegistryStore::ReadFileLocked(const std::string& hostPath, std::vector<std::string>& problems,
                                    std::vector<std::string>& notes) {
    int error = 0;
    const RegFileRead outcome = ReadRegFile(hostPath, m_loadedText, error);
    if (outcome == RegFileRead::unreadable) {
        problems.push_back(std::string("the file could not be read (") + std::strerror(error) +
                           "); it is left as it is, defaults are used and nothing is saved to it this run");
        // The file holds something that was not read, so a later flush must not replace it.
        m_saveBlocked = true;
        return;
    }
    // A missing file is no problem: m_onDiskKnown stays false, and the first save after a change
    // creates it.
    if (outcome == RegFileRead::missing)
        return;
    m_onDisk = m_loadedText;
    m_onDiskKnown = true;
    std::shared_ptr<CRegistryKey> user = m_roots[HKEY_CURRENT_USER];
    RegImportText(
        m_loadedText,
        [&](const std::string& root) -> CRegistryKey* {
            // The name is equal to the current user's root, in any case, when neither is less.
            // Other roots get null, so their sections are skipped.
            return CRegistryNameLess{}(root, kCurrentUserName) || CRegistryNameLess{}(kCurrentUserName, root)
                       ? nullptr
                       : user.get();
        },
        &problems, &notes);
    // Notes alone, as for an older file that reads whole, do not call for a backup.
    if (!problems.empty())
        KeepBackupLocked(problems);
}

// Keeps the file as it was read before anything is written over it; when no
// copy can be made, nothing is.
void CRegistryStore::KeepBackupLocked(std::vector<std::string>& problems) {
    m_backupPending = false;
    const std::string backup = KeepNumberedRegBackup(m_filePath, m_loadedText);
    if (backup.empty()) {
        problems.push_back(std::string("no backup of the file could be written (") + std::strerror(errno) +
                           "); nothing is saved to it this run");
        m_saveBlocked = true;
        return;
    }
    m_backupKept = true;
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // shown.
    problems.push_back("the file as read is kept beside it as " + backup.substr(backup.find_last_of('/') + 1));
}

namespace {

// This program's hold on the attached file (the store is one per program).
CFolderClaim& RegistryFileClaim() {
    static CFolderClaim claim;
    return claim;
}

// Two programs saving one registry file would each write their own tree over
// the other's: the second one to attach reads it but never saves it.
bool ClaimRegistryFile(const std::string& path, std::vector<std::string>& problems) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    // For /data/registry.reg the folder is /data and the claim is named .registry.reg.lock.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    CFolderClaim& claim = RegistryFileClaim();
    // Only a hold by another program bars saving; a claim that fails for some other reason does
    // not.
    if (claim.Claim(folder, "." + name + ".lock") || !claim.HeldElsewhere())
        return true;
    problems.push_back("another running program uses the file; it is read, and nothing is saved to it this run");
    return false;
}

}  // namespace

// Forgets any earlier file without saving it, which is DetachFile's task, then claims and reads
// the new one into the present tree. The order matters: forgetting clears m_saveBlocked, which the
// claim may set again, and a backup made while reading needs m_filePath. The result is false when
// problems were met; notes do not count.
bool CRegistryStore::AttachFile(const std::string& hostPath, std::vector<std::string>* errors,
                                std::vector<std::string>* notes) {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> problems;
    std::vector<std::string> told;
    ForgetFileLocked();
    m_filePath = hostPath;
    if (!ClaimRegistryFile(m_filePath, problems))
        m_saveBlocked = true;
    ReadFileLocked(hostPath, problems, told);
    if (!problems.empty() || !told.empty()) {
        std::fprintf(stderr, "registry file %s:\n", hostPath.c_str());
        for (const std::vector<std::string>* lines : {&problems, &told})
            for (const std::string& line : *lines)
                std::fprintf(stderr, "  %s\n", line.c_str());
    }
    // What could be read is written back whole (unless saving is barred);
    // an older file is written again in today's form.
    m_dirty = !problems.empty() || !told.empty();
    if (errors != nullptr)
        *errors = problems;
    if (notes != nullptr)
        *notes = told;
    return problems.empty();
}

void CRegistryStore::KeepBackupBeforeNextSave() {
    std::lock_guard<std::mutex> guard(m_lock);
    // Does nothing when there is no file, no text was read, or a backup of it was already kept.
    // Otherwise FlushLocked makes the copy just before it writes.
    if (!m_filePath.empty() && !m_backupKept && !m_loadedText.empty())
        m_backupPending = true;
}

bool CRegistryStore::SavesBarred() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_saveBlocked;
}

// Saves first, because forgetting clears the path the save needs. The tree and open handles stay
// in memory.
void CRegistryStore::DetachFile() {
    std::lock_guard<std::mutex> guard(m_lock);
    FlushLocked();
    ForgetFileLocked();
}

void CRegistryStore::ForgetFileLocked() {
    // Releasing the claim lets another program take the file.
    RegistryFileClaim().Release();
    m_filePath.clear();
    m_loadedText.clear();
    m_onDisk.clear();
    m_onDiskKnown = false;
    m_saveBlocked = false;
    m_backupPending = false;
    m_backupKept = false;
}

// m_lock is not recursive, so code that already holds it must call FlushLocked instead.
bool CRegistryStore::Flush() {
    std::lock_guard<std::mutex> guard(m_lock);
    return FlushLocked();
}

// Writes the current user's tree when there is a reason to. True also means nothing was to be done
// or saving is barred; false means a needed backup or the write itself failed.
bool CRegistryStore::FlushLocked() {
    if (m_filePath.empty() || !m_dirty || m_saveBlocked)
        return true;
    const std::string text = RegExportText({{kCurrentUserName, m_roots[HKEY_CURRENT_USER].get()}});
    // m_dirty is also set by changes under other roots, which leave this text the same; the
    // comparison spares the write.
    if (m_onDiskKnown && text == m_onDisk) {  // values written again as they were
        m_dirty = false;
        return true;
    }
    if (m_backupPending) {
        std::vector<std::string> problems;
        KeepBackupLocked(problems);
        for (const std::string& problem : problems)
            std::fprintf(stderr, "registry file %s: %s\n", m_filePath.c_str(), problem.c_str());
        // KeepBackupLocked bars saving when it could make no copy, so the file is left as it was.
        if (m_saveBlocked)
            return false;
    }
    if (!WriteRegFileAtomically(m_filePath, text)) {
        std::fprintf(stderr, "registry file %s could not be written: %s\n", m_filePath.c_str(), std::strerror(errno));
        // m_dirty and m_onDisk keep their values, so the next flush tries again.
        return false;
    }
    m_onDisk = text;
    m_onDiskKnown = true;
    m_dirty = false;
    return true;
}
