/*
 * Implements per-thread COM initialisation, a registry of class factories, the task allocator and
 * the text form of GUIDs. The initialisation counts are thread-local and need no lock, while the
 * registry is shared by all threads under a mutex. CoCreateInstance joins the two: it requires a
 * count on the calling thread, then finds the factory and calls it.
 */
#include "platform/com/ComBase.h"
#include "platform/com/SystemClasses.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace {

constexpr HRESULT kInvalidClassString = static_cast<HRESULT>(0x800401F3);  // CO_E_CLASSSTRING

struct ThreadApartment {
    int count = 0;         // successful initialisations not yet undone
    // Meaningful while `count` is above 0; the next first initialisation overwrites it.
    DWORD model = 0;       // COINIT_* concurrency bits of the first one
    int oleCount = 0;      // of them, made by OleInitialize
};

thread_local ThreadApartment t_apartment;

struct ClassEntry {
    CLSID clsid;
    ComClassFactoryFunction factory;
};

struct ClassRegistry {
    std::mutex lock;
    std::vector<ClassEntry> classes;
};

// Starts with the classes the system itself offers.
ClassRegistry& Classes()
{
    static ClassRegistry registry;
    static std::once_flag seeded;
    // Seeding happens once, before any caller gets the registry, so it needs no lock and a class
    // taken out later does not come back.
    std::call_once(seeded, [] {
        for (const SystemComClass& entry : SystemComClasses()) registry.classes.push_back({entry.clsid, entry.factory});
    });
    return registry;
}

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

HRESULT CoInitializeEx(LPVOID, DWORD coInit)
{
    // Keeps just the apartment bit, so other flags cannot cause a mismatch: 0x6 (apartment with
    // COINIT_DISABLE_OLE1DDE) gives 0x2, the same as plain 0x2.
    const DWORD model = coInit & COINIT_APARTMENTTHREADED;
    if (t_apartment.count > 0) {
        // A refused call leaves the count alone and must not be paired with CoUninitialize.
        if (t_apartment.model != model) return RPC_E_CHANGED_MODE;
        ++t_apartment.count;
        return S_FALSE;
    }
    t_apartment.count = 1;
    t_apartment.model = model;
    return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize()
{
    if (t_apartment.count > 0) --t_apartment.count;
}

HRESULT OleInitialize(LPVOID reserved)
{
    const HRESULT result = CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
    // S_FALSE counts as success too, so nested calls each need their own OleUninitialize.
    if (SUCCEEDED(result)) ++t_apartment.oleCount;
    return result;
}

void OleUninitialize()
{
    // Without this, an unmatched call would use up an initialisation made by plain CoInitialize.
    if (t_apartment.oleCount == 0) return;
    --t_apartment.oleCount;
    CoUninitialize();
}

namespace marlevo::com {
bool IsOleInitialized() { return t_apartment.oleCount > 0; }
}  // namespace marlevo::com

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD, REFIID iid, LPVOID* object)
{
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (t_apartment.count == 0) return CO_E_NOTINITIALIZED;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    ComClassFactoryFunction factory = nullptr;
    {
        ClassRegistry& registry = Classes();
        std::lock_guard<std::mutex> guard(registry.lock);
        for (const ClassEntry& entry : registry.classes) {
            if (entry.clsid == clsid) factory = entry.factory;
        }
    }
    if (factory == nullptr) return REGDB_E_CLASSNOTREG;
    // Called after the registry lock is released, so a factory may itself create or register
    // classes.
    return factory(iid, object);
}

// Replaces the factory in place when the class is known, so registering again adds no second
// entry.
void RegisterComClass(REFCLSID clsid, ComClassFactoryFunction factory)
{
    ClassRegistry& registry = Classes();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (ClassEntry& entry : registry.classes) {
        if (entry.clsid == clsid) {
            entry.factory = factory;
            return;
        }
    }
    registry.classes.push_back({clsid, factory});
}

bool UnregisterComClass(REFCLSID clsid)
{
    ClassRegistry& registry = Classes();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (size_t i = 0; i < registry.classes.size(); ++i) {
        if (registry.classes[i].clsid == clsid) {
            registry.classes.erase(registry.classes.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

// Zero bytes becomes one, because malloc(0) may return null and look like a failed allocation.
LPVOID CoTaskMemAlloc(SIZE_T bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }
// Here a size of zero could free the block instead of resizing it. If the call fails, the old
// block still belongs to the caller.
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T bytes) { return std::realloc(block, bytes == 0 ? 1 : bytes); }
void CoTaskMemFree(LPVOID block) { std::free(block); }

int StringFromGUID2(REFGUID guid, LPWSTR text, int maxChars)
{
    // Two braces, 32 digits, 4 hyphens and the terminator, which the copy loop below includes.
    constexpr int kLength = 39;
    if (text == nullptr || maxChars < kLength) return 0;
    char narrow[kLength + 1];
    std::snprintf(narrow, sizeof narrow, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    for (int i = 0; i < kLength; ++i) text[i] = static_cast<WCHAR>(narrow[i]);
    return kLength;
}

// Parses into a local array first, so `*clsid` is untouched when the text is rejected.
HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid)
{
    if (clsid == nullptr) return E_INVALIDARG;
    // {8-4-4-4-12}
    static const int kGroups[] = {8, 4, 4, 4, 12};
    if (text == nullptr || text[0] != u'{') return kInvalidClassString;
    unsigned char bytes[16] = {};
    size_t byte = 0;
    const WCHAR* p = text + 1;
    for (int group = 0; group < 5; ++group) {
        for (int i = 0; i < kGroups[group]; i += 2) {
            const int high = HexDigit(p[0]);
            // The second digit is read only after a valid first one, so parsing stops at the
            // terminator of a short string.
            const int low = high < 0 ? -1 : HexDigit(p[1]);
            if (high < 0 || low < 0) return kInvalidClassString;
            bytes[byte++] = static_cast<unsigned char>(high * 16 + low);
            p += 2;
        }
        if (group < 4 && *p++ != u'-') return kInvalidClassString;
    }
    if (p[0] != u'}' || p[1] != u'\0') return kInvalidClassString;
    // Bytes are in text order, so shifting gives the value on any byte order: "12345678" yields
    // 0x12345678.
    clsid->Data1 = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                   (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
    clsid->Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    clsid->Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    // The last two groups, 2 and 6 bytes, fill Data4 in the order written.
    for (int i = 0; i < 8; ++i) clsid->Data4[i] = bytes[8 + i];
    return S_OK;
}
