/*
 * Keeps the table of registered resource modules and answers the Win32-style find, load, size and
 * string calls from it. Each registration object appends one module and indexes its entries under
 * a normalised "type|name" key. A find call resolves the handle to a module, then the key to an
 * entry, and hands out the entry's address as the HRSRC; LoadResource and SizeofResource accept
 * that address back only if it lies in a registered table. String loads find a block the same way
 * and walk it. One non-recursive mutex guards the module list, so no helper may call another that
 * locks while holding it.
 */
#include "platform/res/Resource.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Kernel.h"
#include "platform/base/Module.h"
#include "platform/base/SystemProfile.h"
#include "platform/base/VirtualModules.h"

HINSTANCE MarlevoResources_user32();
HINSTANCE MarlevoResources_shell32();
HINSTANCE MarlevoResources_comdlg32();

namespace {

constexpr WORD kEnglishUs = 0x0409;
constexpr UINT kStringsPerBlock = 16;

// The entry table is borrowed, not copied: both entries and the index point into it, so it must
// outlive the module.
struct ResourceModule {
    std::string name;
    const ResourceEntry* entries = nullptr;
    size_t count = 0;
    bool executable = false;
    // "type|name" (ids as #n, text upper case) -> entries of every language
    std::unordered_map<std::string, std::vector<const ResourceEntry*>> index;
};

std::string UpperAscii(LPCSTR text)
{
    std::string out(text);
    for (char& c : out) {
        // Only a-z is changed, without the C locale, so the bytes of multi-byte characters pass
        // through intact.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// The key of a type or name given by a caller; "#123" is the id 123.
std::string KeyOf(LPCSTR nameOrId)
{
    // This test must come first: an integer id travels in the pointer value and must not be
    // dereferenced.
    if (IS_INTRESOURCE(nameOrId)) return "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(nameOrId)));
    if (nameOrId[0] == '#' && nameOrId[1] != '\0') {
        unsigned id = 0;
        for (LPCSTR p = nameOrId + 1; *p != '\0'; ++p) {
            // The range is tested before the next digit is added, so id stays small and cannot
            // overflow. "#0010" becomes "#10", the key of id 10, while "#70000" is out of range
            // and stays a text name.
            if (*p < '0' || *p > '9' || id > 0xFFFF) return UpperAscii(nameOrId);
            id = id * 10 + static_cast<unsigned>(*p - '0');
        }
        if (id <= 0xFFFF) return "#" + std::to_string(id);
    }
    return UpperAscii(nameOrId);
}

// Builds the key of a compiled entry. It must produce the same form as the overload for callers'
// names, or lookups would miss.
std::string KeyOf(LPCSTR text, WORD id)
{
    return text != nullptr ? UpperAscii(text) : "#" + std::to_string(id);
}

// Registered before main, read afterwards; the lock covers registration
// from modules loaded later.
struct ModuleTable {
    std::mutex lock;
    std::deque<ResourceModule> modules;  // addresses stay put: they are the handles
};

ModuleTable& Modules()
{
    // Created on first use, so registration objects in any source file can run during static
    // initialisation, in whatever order.
    static ModuleTable table;
    return table;
}

// Null means no handle has been set; AfxGetResourceHandle then answers with the executable's.
std::atomic<HINSTANCE> g_resourceHandle{nullptr};

HMODULE ExecutableHandle()
{
    static const HMODULE handle = GetModuleHandleA(nullptr);
    return handle;
}

// Returns the first module registered as executable. The pointer stays usable after the lock is
// released because appending to a deque does not move its elements and nothing here removes them.
ResourceModule* ExecutableModule()
{
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    for (ResourceModule& module : table.modules) {
        if (module.executable) return &module;
    }
    return nullptr;
}

// A built-in system module ("user32.dll") has the resources of the compiled module of its base name.
std::string BuiltInResourceName(HMODULE handle)
{
    // Empty for a handle that is not a virtual module, which ModuleOf takes as "no name to
    // compare". "user32.dll" gives "USER32".
    const char* name = IsVirtualModule(handle) ? VirtualModuleName(handle) : nullptr;
    if (name == nullptr) return {};
    MarlevoResources_user32();  // the built-in modules' resources are linked in with the look-up
    MarlevoResources_shell32();
    MarlevoResources_comdlg32();
    std::string base(name);
    const size_t dot = base.rfind('.');
    return UpperAscii(dot == std::string::npos ? base.c_str() : base.substr(0, dot).c_str());
}

ResourceModule* ModuleOf(HMODULE handle)
{
    if (handle == nullptr || handle == ExecutableHandle()) return ExecutableModule();
    const std::string builtIn = BuiltInResourceName(handle);
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    for (ResourceModule& module : table.modules) {
        // The handle is only compared with the modules' addresses, never dereferenced here, so an
        // unknown one ends in null.
        if (reinterpret_cast<HMODULE>(&module) == handle) return &module;
        if (!builtIn.empty() && UpperAscii(module.name.c_str()) == builtIn) return &module;
    }
    return nullptr;
}

// Checks that the HRSRC lies within a registered table before a caller reads through it; null
// otherwise. ModuleOf has released the lock by the time it is taken again below.
const ResourceEntry* EntryOf(HMODULE handle, HRSRC resource)
{
    const auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
    const ResourceModule* module = ModuleOf(handle);
    const auto inModule = [&](const ResourceModule& m) { return entry >= m.entries && entry < m.entries + m.count; };
    if (module != nullptr && inModule(*module)) return entry;
    // A resource found through one handle may be loaded through another.
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    for (const ResourceModule& m : table.modules) {
        if (inModule(m)) return entry;
    }
    return nullptr;
}

// Prefers the exact language, then, if any language will do, US English, then the entry registered
// first. With entries for 0x0407 and 0x0409, a neutral request gets 0x0409.
const ResourceEntry* Find(const ResourceModule& module, LPCSTR type, LPCSTR name, bool anyLanguage, WORD language)
{
    const auto found = module.index.find(KeyOf(type) + "|" + KeyOf(name));
    if (found == module.index.end()) return nullptr;
    const std::vector<const ResourceEntry*>& candidates = found->second;
    for (const ResourceEntry* entry : candidates) {
        if (entry->language == language) return entry;
    }
    if (!anyLanguage) return nullptr;
    for (const ResourceEntry* entry : candidates) {
        if (entry->language == kEnglishUs) return entry;
    }
    // A key exists in the index only because an entry was pushed under it, so the list is not
    // empty.
    return candidates.front();
}

HRSRC FindIn(HMODULE handle, LPCSTR type, LPCSTR name, bool anyLanguage, WORD language)
{
    if (type == nullptr || name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const ResourceModule* module = ModuleOf(handle);
    if (module == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // A withheld id fails with the same error as an absent one, whatever its type, so the caller
    // sees no difference.
    if (IS_INTRESOURCE(name) && IsResourceWithheld(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)))) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const ResourceEntry* entry = Find(*module, type, name, anyLanguage, language);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

// The UTF-16 text of a string id: a view into the string block.
bool FindString(HINSTANCE instance, UINT id, const char16_t** text, int* length)
{
    // Sixteen strings share a block and blocks count from 1: id 100 is in block (100 >> 4) + 1 =
    // 7, slot 100 & 15 = 4.
    const WORD block = static_cast<WORD>((id >> 4) + 1);
    HRSRC resource = FindResourceA(instance, MAKEINTRESOURCE(block), RT_STRING);
    if (resource == nullptr) return false;
    const auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
    const BYTE* p = entry->data;
    const BYTE* end = entry->data + entry->size;
    for (UINT i = 0; i < kStringsPerBlock; ++i) {
        // Each slot is a little-endian 16-bit length and that many UTF-16 units, with no
        // terminator. Slots can only be reached by stepping over the earlier ones, so both parts
        // are checked against the end before use.
        if (end - p < 2) return false;
        const UINT count = static_cast<UINT>(p[0] | (p[1] << 8));
        p += 2;
        if (static_cast<size_t>(end - p) < count * 2u) return false;
        if (i == (id & 15u)) {
            // A zero length marks an unused slot, reported as no text.
            if (count == 0) return false;
            *text = reinterpret_cast<const char16_t*>(p);
            *length = static_cast<int>(count);
            return true;
        }
        p += count * 2u;
    }
    return false;
}

}  // namespace

ResourceModuleRegistration::ResourceModuleRegistration(LPCSTR moduleName, const ResourceEntry* entries, size_t count,
                                                       bool executable)
{
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    ResourceModule& module = table.modules.emplace_back();
    module.name = moduleName != nullptr ? moduleName : "";
    module.entries = entries;
    module.count = count;
    module.executable = executable;
    for (size_t i = 0; i < count; ++i) {
        const ResourceEntry& entry = entries[i];
        // Entries that differ only in language share a key and keep their table order, which
        // decides the last fallback in Find.
        module.index[KeyOf(entry.typeName, entry.typeId) + "|" + KeyOf(entry.name, entry.nameId)].push_back(&entry);
    }
}

HINSTANCE GetResourceModule(LPCSTR moduleName)
{
    if (moduleName == nullptr) return nullptr;
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    for (ResourceModule& module : table.modules) {
        // This match is exact, including case, unlike the upper-cased comparison in ModuleOf.
        if (module.name == moduleName) return reinterpret_cast<HINSTANCE>(&module);
    }
    return nullptr;
}

// Name comes before type here but after it in FindResourceExA; FindIn takes the type first.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) { return FindIn(module, type, name, true, LANG_NEUTRAL); }

HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language)
{
    // Only a neutral request may fall back to another language; a specific one must match exactly
    // or fail.
    return FindIn(module, type, name, language == LANG_NEUTRAL, language);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    const ResourceEntry* entry = EntryOf(module, resource);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // The handle is the address of the compiled data itself. The const is dropped for the API's
    // sake only; callers must not write through it.
    return const_cast<BYTE*>(entry->data);
}

LPVOID LockResource(HGLOBAL resourceData) { return resourceData; }

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    const ResourceEntry* entry = EntryOf(module, resource);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    return entry->size;
}

// Nothing was allocated by LoadResource, so there is nothing to release; FALSE is this call's
// documented success value.
BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax)
{
    if (buffer == nullptr) return 0;
    const char16_t* text = nullptr;
    int length = 0;
    if (!FindString(instance, id, &text, &length)) {
        if (bufferMax > 0) buffer[0] = u'\0';
        return 0;
    }
    // Here buffer is really the address of a pointer. The text it receives has no terminator, so
    // the caller must use the returned length.
    if (bufferMax == 0) {
        *reinterpret_cast<const char16_t**>(buffer) = text;
        return length;
    }
    // One unit is kept for the terminator: 10 units into a buffer of 6 copies 5.
    const int copied = std::min(length, bufferMax - 1);
    std::memcpy(buffer, text, static_cast<size_t>(copied) * 2);
    buffer[copied] = u'\0';
    return copied;
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax)
{
    if (buffer == nullptr || bufferMax <= 0) return 0;
    const char16_t* text = nullptr;
    int length = 0;
    buffer[0] = '\0';
    if (!FindString(instance, id, &text, &length)) return 0;
    std::u16string units(static_cast<size_t>(length), u'\0');
    std::memcpy(units.data(), text, units.size() * 2);  // the block need not be aligned
    const std::string utf8 = Utf16ToUtf8(units);
    // bufferMax counts bytes. For "aé" (61 C3 A9) and a buffer of 3, copied starts at 2; byte 2 is
    // a continuation byte, so it drops to 1 and the result is "a".
    size_t copied = std::min(utf8.size(), static_cast<size_t>(bufferMax - 1));
    // Never cut inside a multi-byte character.
    while (copied > 0 && copied < utf8.size() && (static_cast<BYTE>(utf8[copied]) & 0xC0) == 0x80) --copied;
    std::memcpy(buffer, utf8.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

HINSTANCE AfxGetInstanceHandle() { return reinterpret_cast<HINSTANCE>(ExecutableHandle()); }

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE handle = g_resourceHandle.load();
    return handle != nullptr ? handle : AfxGetInstanceHandle();
}

// Storing null restores the default, the executable's module.
void AfxSetResourceHandle(HINSTANCE instance) { g_resourceHandle.store(instance); }

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type)
{
    HINSTANCE current = AfxGetResourceHandle();
    if (FindResourceA(current, name, type) != nullptr) return current;
    if (FindResourceA(AfxGetInstanceHandle(), name, type) != nullptr) return AfxGetInstanceHandle();
    std::vector<HINSTANCE> others;
    {
        // The handles are copied first and the lock released, because FindResourceA takes the same
        // mutex and would deadlock.
        ModuleTable& table = Modules();
        std::lock_guard<std::mutex> guard(table.lock);
        for (ResourceModule& module : table.modules) others.push_back(reinterpret_cast<HINSTANCE>(&module));
    }
    for (HINSTANCE other : others) {
        if (FindResourceA(other, name, type) != nullptr) return other;
    }
    // Nothing was found, yet the current handle is returned, so a non-null result does not prove
    // that the resource exists.
    return current;
}
