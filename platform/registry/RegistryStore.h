// The registry's store: one process-wide tree per root key and the table of
// open key handles. It is in memory; the tree keeps the display case of every
// name and the exact type and bytes of every value, which is what a text
// export in .reg syntax needs when the store is persisted.
//
// Threading: every operation takes m_lock; handles stay valid until closed
// even if their key is later removed from the tree.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"

struct CRegistryNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct CRegistryValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct CRegistryKey {
    std::string name;  // as first created
    std::map<std::string, std::shared_ptr<CRegistryKey>, CRegistryNameLess> subkeys;
    std::map<std::string, CRegistryValue, CRegistryNameLess> values;
};

class CRegistryStore {
public:
    static CRegistryStore& Instance();

    // Drops every key and open handle and seeds the machine values again
    // (tests use it to start from a known tree).
    void Reset();

    LSTATUS OpenKey(HKEY parent, const char* path, bool create, REGSAM access, HKEY* result, DWORD* disposition);
    LSTATUS QueryValue(HKEY key, const char* name, DWORD* type, BYTE* data, DWORD* size);
    LSTATUS SetValue(HKEY key, const char* name, DWORD type, const BYTE* data, DWORD size);
    LSTATUS CloseKey(HKEY key);

private:
    struct COpenKey {
        std::shared_ptr<CRegistryKey> key;
        REGSAM access = 0;
        uint32_t generation = 0;
    };

    CRegistryStore();
    void Seed();  // m_lock held
    std::shared_ptr<CRegistryKey> Resolve(HKEY handle, REGSAM needed, LSTATUS* status);  // m_lock held
    HKEY AddHandle(std::shared_ptr<CRegistryKey> key, REGSAM access);                    // m_lock held

    std::mutex m_lock;
    std::map<HKEY, std::shared_ptr<CRegistryKey>> m_roots;
    std::vector<COpenKey> m_handles;  // slot i answers handle (generation << 32 | i + 1)
    uint32_t m_nextGeneration = 1;
};

// The value the machine key SOFTWARE\Microsoft\Windows\CurrentVersion holds as
// "CommonFilesDir": MARLEVO_COMMON_FILES when set, else the executable's folder.
std::string DefaultCommonFilesDir();
