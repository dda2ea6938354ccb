// The registry's store: one process-wide tree per root key and the table of
// open key handles. The tree keeps the display case of every name and the
// exact type and bytes of every value. It lives in memory (what tests use)
// until a file is attached: then the current user's tree is read from that
// file and written back, as .reg export text, whenever a key is closed or
// flushed after a change and when the process ends. The machine tree is
// seeded at start and never stored.
//
// Threading: every operation takes m_lock; handles stay valid until closed
// even if their key is later removed from the tree (they then answer
// ERROR_KEY_DELETED).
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
    bool deleted = false;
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
    // tree: delete the sub-key with everything below (an empty path empties
    // the key itself); else only a key without sub-keys.
    LSTATUS DeleteKey(HKEY key, const char* path, bool tree);
    LSTATUS DeleteValue(HKEY key, const char* name);
    LSTATUS EnumKey(HKEY key, DWORD index, std::string* name);
    LSTATUS EnumValue(HKEY key, DWORD index, std::string* name, CRegistryValue* value);
    struct CKeyInfo {
        DWORD subKeys = 0;
        DWORD maxSubKeyLength = 0;
        DWORD values = 0;
        DWORD maxValueNameLength = 0;
        DWORD maxValueLength = 0;
    };
    LSTATUS QueryInfo(HKEY key, CKeyInfo* info);

    // Persistence of HKEY_CURRENT_USER. AttachFile reads the file (a missing
    // file is an empty tree) into the current user's tree and writes there
    // from then on. Its problems are answered in errors (and on stderr):
    // - a file that is there but cannot be read is left as it is, and
    //   nothing is written to it while it stays attached;
    // - lines it cannot read, a value cut short at the end, a missing end
    //   line: the rest is kept, and the file as read is first kept as a
    //   numbered backup ("<path>.bad", "<path>.bad.2" ...) so that nothing
    //   of it is lost when the store rewrites it;
    // - an older file (no end line, everything in it whole): read quietly,
    //   no backup; notes says that it is written again with the end line.
    // True when nothing was damaged.
    bool AttachFile(const std::string& hostPath, std::vector<std::string>* errors = nullptr,
                    std::vector<std::string>* notes = nullptr);
    void DetachFile();
    // Writes the file if attached and changed (a text the same as the file's
    // is not written again); false when writing failed.
    bool Flush();
    // A reader found a stored value damaged: the file as read is kept as a
    // numbered backup before the next write (once per attached file).
    void KeepBackupBeforeNextSave();
    // Whether this run writes nothing to the attached file.
    bool SavesBarred();

private:
    struct COpenKey {
        std::shared_ptr<CRegistryKey> key;
        REGSAM access = 0;
        uint32_t generation = 0;
    };

    CRegistryStore();
    void Seed();  // m_lock held
    bool FlushLocked();  // m_lock held
    void ReadFileLocked(const std::string& hostPath, std::vector<std::string>& problems,
                        std::vector<std::string>& notes);  // m_lock held
    void KeepBackupLocked(std::vector<std::string>& problems);                            // m_lock held
    void ForgetFileLocked();                                                              // m_lock held
    std::shared_ptr<CRegistryKey> Resolve(HKEY handle, REGSAM needed, LSTATUS* status);  // m_lock held
    HKEY AddHandle(std::shared_ptr<CRegistryKey> key, REGSAM access);                    // m_lock held

    std::mutex m_lock;
    std::map<HKEY, std::shared_ptr<CRegistryKey>> m_roots;
    std::vector<COpenKey> m_handles;  // slot i answers handle (generation << 32 | i + 1)
    uint32_t m_nextGeneration = 1;
    std::string m_filePath;  // empty: in memory only
    bool m_dirty = false;    // changed since the file was written
    std::string m_loadedText;     // the file as it was read
    std::string m_onDisk;         // the file's text as last read or written
    bool m_onDiskKnown = false;   // false: no file, or not known
    bool m_saveBlocked = false;   // the file could not be read, or no backup kept: never written
    bool m_backupPending = false; // keep m_loadedText as a backup before the next write
    bool m_backupKept = false;    // one backup per attached file is enough
};

// The value the machine key SOFTWARE\Microsoft\Windows\CurrentVersion holds as
// "CommonFilesDir": MARLEVO_COMMON_FILES when set, else the executable's folder.
std::string DefaultCommonFilesDir();

// Where the application keeps its registry file: MARLEVO_REGISTRY_FILE when
// set, else "marlevo/registry.reg" in $XDG_CONFIG_HOME (or ~/.config).
std::string DefaultRegistryFile();
