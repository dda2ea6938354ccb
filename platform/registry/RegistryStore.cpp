#include "platform/registry/RegistryStore.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/base/Module.h"

namespace {

constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kCommonFilesValue = "CommonFilesDir";
constexpr const char* kCommonFilesVariable = "MARLEVO_COMMON_FILES";
constexpr REGSAM kFullAccess = KEY_ALL_ACCESS;
constexpr size_t kMaxKeyDepth = 512;  // names from callers are bounded

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::vector<std::string> SplitPath(const char* path) {
    std::vector<std::string> parts;
    if (path == nullptr)
        return parts;
    std::stringstream all(path);
    std::string part;
    while (std::getline(all, part, '\\') && parts.size() <= kMaxKeyDepth) {
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

bool IsRoot(HKEY key) {
    const auto value = reinterpret_cast<uintptr_t>(key);
    return value >= reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT) &&
           value <= reinterpret_cast<uintptr_t>(HKEY_USERS);
}

}  // namespace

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
    return slash == std::string::npos ? path : path.substr(0, slash);
}

CRegistryStore& CRegistryStore::Instance() {
    static CRegistryStore store;
    return store;
}

CRegistryStore::CRegistryStore() {
    std::lock_guard<std::mutex> guard(m_lock);
    Seed();
}

void CRegistryStore::Reset() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_roots.clear();
    m_handles.clear();
    Seed();
}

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
    value.data.push_back(0);
    key->values[kCommonFilesValue] = value;
}

HKEY CRegistryStore::AddHandle(std::shared_ptr<CRegistryKey> key, REGSAM access) {
    size_t slot = 0;
    while (slot < m_handles.size() && m_handles[slot].key)
        ++slot;
    if (slot == m_handles.size())
        m_handles.emplace_back();
    COpenKey& entry = m_handles[slot];
    entry.key = std::move(key);
    entry.access = access;
    entry.generation = m_nextGeneration++ & 0x7FFFFFFFu;
    const uint64_t value = (static_cast<uint64_t>(entry.generation) << 32) | (slot + 1);
    return reinterpret_cast<HKEY>(static_cast<uintptr_t>(value));
}

std::shared_ptr<CRegistryKey> CRegistryStore::Resolve(HKEY handle, REGSAM needed, LSTATUS* status) {
    *status = ERROR_SUCCESS;
    auto root = m_roots.find(handle);
    if (root != m_roots.end())
        return root->second;
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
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
    return m_handles[slot].key;
}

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
            created = true;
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
    CRegistryValue& value = key->values[name == nullptr ? std::string() : std::string(name)];
    value.type = type;
    value.data.assign(data, data + size);
    return ERROR_SUCCESS;
}

LSTATUS CRegistryStore::CloseKey(HKEY handle) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (IsRoot(handle))
        return ERROR_SUCCESS;
    LSTATUS status = ERROR_SUCCESS;
    if (!Resolve(handle, 0, &status))
        return status;
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
    m_handles[(value & 0xFFFFFFFFu) - 1].key.reset();
    return ERROR_SUCCESS;
}
