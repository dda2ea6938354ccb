/*
 * Walks the device folders below the common-files folder and turns shared objects that pass the
 * checks into records. A scan hands each path to a load method, which checks the exports, makes a
 * trial object, tests its name, probes it and fills a free slot before ending that object. A slot
 * is free while its module handle is null, so releasing a record also zeroes it. A filled record
 * holds one reference on its module. Inputs and outputs take the same path with their own folder,
 * type code and probe call.
 */
#include "engine/PluginManager.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/OutputPlugin.h"
#include "engine/SourcePlugin.h"
#include "platform/base/Files.h"
#include "platform/base/Kernel.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/registry/Registry.h"
#include "platform/user/MessageBox.h"

namespace {

constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kCommonFilesValue = "CommonFilesDir";
constexpr const char* kInputFolder = "/Korvadel/Devices/Input/";
constexpr const char* kOutputFolder = "/Korvadel/Devices/Output/";
constexpr const char* kPluginPattern = "*.so";  // shared objects are this platform's DLLs
constexpr const char* kMissingSourceExport = "A required DLL export function is not found in the source plugin!";
constexpr const char* kMissingOutputExport = "A required DLL export function is not found in the output plugin!";
constexpr const char* kErrorCaption = "Error:";

// The common-files folder in host form, or empty when the value is missing or unusable.
// The value is read at its own length: folders here are often longer than 260 bytes.
std::string CommonFilesFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCurrentVersionKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    DWORD size = 0;
    DWORD type = REG_NONE;
    // The first query has no buffer and gives only the type and the byte size; the second fills a
    // string of that size, and its failure, say because the value grew in between, ends in an
    // empty result.
    LSTATUS status = RegQueryValueExA(key, kCommonFilesValue, nullptr, &type, nullptr, &size);
    std::string folder(size, '\0');
    if (status == ERROR_SUCCESS && size > 0)
        status = RegQueryValueExA(key, kCommonFilesValue, nullptr, &type, reinterpret_cast<BYTE*>(folder.data()), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    // The stored size counts a terminator when the value has one: C:\Common comes with size 10 for
    // 9 characters. Cutting at the first zero keeps that byte out of the path, and a value stored
    // without one ends at its size.
    return HostPathText(std::string(folder.c_str(), strnlen(folder.c_str(), std::min<size_t>(size, folder.size()))));
}

// Calls visit(full path) for every plug-in file of the folder, in listing
// order, while visit returns true.
template <typename Visit>
void ForEachPluginFile(const char* subFolder, Visit visit) {
    std::string base = CommonFilesFolder();
    if (base.empty())
        return;
    if (base.back() == '/')
        base.pop_back();  // the sub-folder brings its own separator
    const std::string folder = base + subFolder;
    WIN32_FIND_DATAA entry{};
    HANDLE find = FindFirstFileA((folder + kPluginPattern).c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        // In a do-while, continue jumps to the condition, so a skipped directory still moves on to
        // the next entry.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        if (!visit((folder + entry.cFileName).c_str()))
            break;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
}

// A null wanted name accepts every object; a null object name counts as empty text.
bool NameDiffers(const char* objectName, const char* wantedName) {
    return wantedName != nullptr && std::strcmp(objectName != nullptr ? objectName : "", wantedName) != 0;
}

template <typename Record>
void FillRecord(Record& record, HMODULE module, PluginGetDllTypeFn getType, PluginGetDllVersionFn getVersion,
                PluginGetClassFn getClass, const char* name) {
    // Zeroing first also ends the name: at most 199 bytes are copied into 200, so the last stays
    // zero and a longer name is cut.
    std::memset(&record, 0, sizeof record);
    record.module = module;
    record.pGetDllType = getType;
    record.pGetDllVersion = getVersion;
    record.pGetClass = getClass;
    if (name != nullptr)
        std::strncpy(record.name, name, kPluginNameSize - 1);
}

template <typename Record>
int FirstFree(const Record (&records)[CPluginManager::kMaxPlugins]) {
    for (int i = 0; i < CPluginManager::kMaxPlugins; ++i)
        if (records[i].module == nullptr)
            return i;
    return -1;
}

template <typename Record>
const Record* FindByName(const Record (&records)[CPluginManager::kMaxPlugins], const char* name) {
    if (name == nullptr)
        return nullptr;
    // Free records are skipped because their zeroed name would match a search for empty text.
    for (const Record& record : records)
        if (record.module != nullptr && std::strcmp(record.name, name) == 0)
            return &record;
    return nullptr;
}

template <typename Record>
void Release(Record (&records)[CPluginManager::kMaxPlugins]) {
    for (Record& record : records) {
        if (record.module != nullptr)
            FreeLibrary(record.module);
        // Zeroing the handle marks the slot free and keeps a second release from dropping the
        // reference again.
        std::memset(&record, 0, sizeof record);
    }
}

// The module's checked exports, or a null module when it was rejected (and freed).
struct CCheckedModule {
    HMODULE module = nullptr;
    PluginGetDllTypeFn getType = nullptr;
    PluginGetDllVersionFn getVersion = nullptr;
    PluginGetClassFn getClass = nullptr;
};

// Export addresses come back as a generic function pointer; going through
// void(*)() states that the real signature is the plug-in contract's.
template <typename Function>
Function Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

CCheckedModule LoadChecked(const char* path, int wantedType, std::string& rejection, const char* missingExportText) {
    CCheckedModule result;
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr)
        return result;
    auto getType = Export<PluginGetDllTypeFn>(module, kExportGetDllType);
    // The type is settled before the other exports are looked up, so a module of the other kind is
    // dropped with the rejection left empty, while one of the right kind that lacks an export gets
    // the text.
    if (getType == nullptr || getType() != wantedType) {
        // Freed even without the type export: nothing will ever call into it.
        FreeLibrary(module);
        return result;
    }
    auto getVersion = Export<PluginGetDllVersionFn>(module, kExportGetDllVersion);
    auto getClass = Export<PluginGetClassFn>(module, kExportGetClass);
    if (getVersion == nullptr || getClass == nullptr) {
        FreeLibrary(module);
        rejection = missingExportText;
        return result;
    }
    result.module = module;
    result.getType = getType;
    result.getVersion = getVersion;
    result.getClass = getClass;
    return result;
}

}  // namespace

CPluginManager::CPluginManager() {
    // The record arrays have no initialisers, and the scan below finds free slots by their null
    // handles, so they are cleared first.
    std::memset(m_inputs, 0, sizeof m_inputs);
    std::memset(m_outputs, 0, sizeof m_outputs);
    ScanOutputPlugins();
}

CPluginManager::~CPluginManager() {
    ReleaseInputRecords();
    ReleaseOutputRecords();
}

void CPluginManager::ReleaseInputRecords() { Release(m_inputs); }

void CPluginManager::ReleaseOutputRecords() { Release(m_outputs); }

void CPluginManager::ScanInputPlugins() {
    // Loading adds to the records already held. The visit goes on while a slot is free, so the
    // file that fills record 63 is the last one tried.
    ForEachPluginFile(kInputFolder, [this](const char* path) {
        LoadInputPlugin(path, nullptr);
        return FindFreeInputSlot() >= 0;
    });
}

void CPluginManager::ScanInputPluginsByName(const char* name) {
    // Dropping the old records first leaves only what this scan accepts; pointers got earlier from
    // FindInputPlugin then read a cleared or refilled slot.
    ReleaseInputRecords();
    ForEachPluginFile(kInputFolder, [this, name](const char* path) {
        LoadInputPlugin(path, name);
        return FindFreeInputSlot() >= 0;
    });
}

void CPluginManager::ScanOutputPlugins() {
    ForEachPluginFile(kOutputFolder, [this](const char* path) {
        LoadOutputPlugin(path, nullptr);
        return FirstFree(m_outputs) >= 0;
    });
}

void CPluginManager::ScanOutputPluginsByName(const char* name) {
    ReleaseOutputRecords();
    ForEachPluginFile(kOutputFolder, [this, name](const char* path) {
        LoadOutputPlugin(path, name);
        return FirstFree(m_outputs) >= 0;
    });
}

int CPluginManager::LoadInputPlugin(const char* path, const char* wantedName) {
    // The slot is picked before anything is loaded, so with a full table no module is loaded at
    // all.
    const int slot = FirstFree(m_inputs);
    if (path == nullptr || slot < 0)
        return 0;
    std::string rejection;
    const CCheckedModule checked = LoadChecked(path, kPluginTypeInput, rejection, kMissingSourceExport);
    if (checked.module == nullptr) {
        Report(rejection);
        return 0;
    }
    // GetClass returns an untyped pointer; the type code checked in LoadChecked is what the cast
    // relies on.
    auto* object = static_cast<CSourcePlugin*>(checked.getClass());
    if (object == nullptr) {
        // Nothing could be asked of a module that makes no object.
        FreeLibrary(checked.module);
        Report(kMissingSourceExport);
        return 0;
    }
    const char* name = object->GetName();
    // The name is compared first, so an object with another name is not probed; a probe result of
    // 0 refuses the module.
    if (NameDiffers(name, wantedName) || object->Probe(nullptr) == 0) {
        // The object goes before its module, because Destroy runs code inside it.
        object->Destroy(1);
        FreeLibrary(checked.module);
        return 0;
    }
    // The name pointer came from the object, so it is copied into the record before the object
    // ends; the module stays loaded for the record.
    FillRecord(m_inputs[slot], checked.module, checked.getType, checked.getVersion, checked.getClass, name);
    object->Destroy(1);
    return 1;
}

int CPluginManager::LoadOutputPlugin(const char* path, const char* wantedName) {
    const int slot = FirstFree(m_outputs);
    if (path == nullptr || slot < 0)
        return 0;
    std::string rejection;
    const CCheckedModule checked = LoadChecked(path, kPluginTypeOutput, rejection, kMissingOutputExport);
    if (checked.module == nullptr) {
        Report(rejection);
        return 0;
    }
    auto* object = static_cast<COutputPlugin*>(checked.getClass());
    if (object == nullptr) {
        FreeLibrary(checked.module);
        Report(kMissingOutputExport);
        return 0;
    }
    const char* name = object->GetName();
    // Outputs are probed by opening them with the null owner window; a result of 0 refuses the
    // module.
    if (NameDiffers(name, wantedName) || object->Open(m_probeOwner) == 0) {
        object->Destroy(1);
        FreeLibrary(checked.module);
        return 0;
    }
    FillRecord(m_outputs[slot], checked.module, checked.getType, checked.getVersion, checked.getClass, name);
    object->Destroy(1);
    return 1;
}

// The operator learns why a module that looked like a plug-in was refused;
// silent rejections (wrong type, no type export) pass an empty text.
void CPluginManager::Report(const std::string& text) {
    if (!text.empty())
        MessageBoxA(nullptr, text.c_str(), kErrorCaption, MB_OK | MB_ICONERROR);
}

int CPluginManager::FindFreeOutputSlot() const {
    const int slot = FirstFree(m_outputs);
    return slot < 0 ? 0 : slot;
}

int CPluginManager::FindFreeInputSlot() const { return FirstFree(m_inputs); }

const CInputPluginRecord* CPluginManager::FindInputPlugin(const char* name) const { return FindByName(m_inputs, name); }

const COutputPluginRecord* CPluginManager::FindOutputPlugin(const char* name) const {
    return FindByName(m_outputs, name);
}
