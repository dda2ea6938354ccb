/*
 * Holds one process-wide description of the pretended system and answers the version calls and
 * withholding lookups from it. Setters and getters take the profile's lock and copy values in or
 * out, so no caller keeps a reference to shared state. The version calls copy the version through
 * GetProfileVersion, then fill or compare without the lock. Module names pass through
 * SystemModuleKey both when withheld and when looked up, so different spellings meet in one key.
 */
#include "platform/base/SystemProfile.h"
#include "platform/base/SystemProfileCursors.h"

#include <cstring>
#include <mutex>
#include <set>

#include "platform/base/GraphicsProfile.h"
#include "platform/base/Kernel.h"
#include "platform/base/Locale.h"

namespace {

constexpr LCID kEnglishUs = 0x0409;
constexpr NTSTATUS kStatusInvalidParameter = static_cast<NTSTATUS>(0xC000000D);

struct Profile {
    std::mutex lock;
    SystemVersion version;
    LCID locale = kEnglishUs;
    std::set<std::string> withheld;  // "module" or "module!export", module folded
    std::set<WORD> withheldCursors;  // system cursor ids LoadCursor answers null for
    bool animationManager = false;   // the system animation manager's classes are offered
    std::set<WORD> withheldResources;
};

Profile& TheProfile()
{
    // Built on first use, and the language makes that construction thread-safe, so static
    // initialisers elsewhere can reach the profile before main.
    static Profile profile;
    return profile;
}

}  // namespace

// The order of the steps matters: the path goes first, then ASCII letters are folded, and the
// suffix last, so that ".DLL" is matched too. "D:/x/Gdi32.DLL" becomes "Gdi32.DLL", "gdi32.dll"
// and then "gdi32". Null gives an empty key.
std::string SystemModuleKey(const char* module)
{
    std::string key = module != nullptr ? module : "";
    const size_t slash = key.find_last_of("\\/");
    if (slash != std::string::npos) key.erase(0, slash + 1);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // The size must exceed four, so a bare ".dll" keeps its name instead of becoming an empty key.
    if (key.size() > 4 && key.compare(key.size() - 4, 4, ".dll") == 0) key.resize(key.size() - 4);
    return key;
}

SystemVersion GetProfileVersion()
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    return p.version;
}

void SetProfileVersion(const SystemVersion& version)
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    p.version = version;
}

LCID GetProfileLocale()
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    return p.locale;
}

void SetProfileLocale(LCID locale)
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    p.locale = locale;
}

void WithholdExport(const char* module, const char* exportName)
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    std::string key = SystemModuleKey(module);
    // The export name keeps its case, unlike the module's: "GDI32.dll" with "LineTo" is stored as
    // "gdi32!LineTo", while a null or empty export stores plain "gdi32".
    if (exportName != nullptr && *exportName != '\0') key += std::string("!") + exportName;
    p.withheld.insert(key);
}

bool IsExportWithheld(const char* module, const char* exportName)
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    const std::string key = SystemModuleKey(module);
    // A withheld module hides each of its exports, so this test comes before the one for a single
    // name.
    if (p.withheld.count(key) != 0) return true;
    return exportName != nullptr && p.withheld.count(key + "!" + exportName) != 0;
}

void WithholdResource(WORD id)
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    p.withheldResources.insert(id);
}

bool IsResourceWithheld(WORD id)
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    return p.withheldResources.count(id) != 0;
}

void WithholdSystemCursor(WORD id)
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    p.withheldCursors.insert(id);
}

bool IsSystemCursorWithheld(WORD id)
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    return p.withheldCursors.count(id) != 0;
}

bool IsProfileAnimationManagerOn()
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    return p.animationManager;
}

void SetProfileAnimationManager(bool on)
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    p.animationManager = on;
}

void ResetSystemProfile()
{
    Profile& p = TheProfile();
    std::lock_guard<std::mutex> guard(p.lock);
    p.version = SystemVersion{};
    p.locale = kEnglishUs;
    p.withheld.clear();
    p.withheldResources.clear();
    p.withheldCursors.clear();
    p.animationManager = false;
    // These run while the profile's lock is held, and std::mutex is not recursive, so neither may
    // call back into a function here that takes it.
    ResetLocaleOverrides();
    ResetGraphicsProfile();
}

NTSTATUS RtlGetVersion(PRTL_OSVERSIONINFOW info)
{
    if (info == nullptr || info->dwOSVersionInfoSize < sizeof(RTL_OSVERSIONINFOW)) return kStatusInvalidParameter;
    const SystemVersion version = GetProfileVersion();
    info->dwMajorVersion = version.major;
    info->dwMinorVersion = version.minor;
    info->dwBuildNumber = version.build;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return STATUS_SUCCESS;
}

BOOL GetVersionExA(LPOSVERSIONINFOA info)
{
    if (info == nullptr || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const SystemVersion version = GetProfileVersion();
    info->dwMajorVersion = version.major;
    info->dwMinorVersion = version.minor;
    info->dwBuildNumber = version.build;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}

namespace {

constexpr int kConditionBits = 3;

// Turns the type bit into its position and reads the three bits stored there. VER_BUILDNUMBER is
// 4, so index is 2 and the condition sits in bits 6 to 8.
BYTE ConditionFor(ULONGLONG mask, DWORD typeBit)
{
    int index = 0;
    while (typeBit > 1) {
        typeBit >>= 1;
        ++index;
    }
    return static_cast<BYTE>((mask >> (index * kConditionBits)) & 0x7);
}

bool Holds(long long have, long long want, BYTE condition)
{
    switch (condition) {
    case VER_EQUAL: return have == want;
    case VER_GREATER: return have > want;
    case VER_GREATER_EQUAL: return have >= want;
    case VER_LESS: return have < want;
    case VER_LESS_EQUAL: return have <= want;
    // Zero lands here too, so a type tested without a condition set for it does not hold.
    default: return false;
    }
}

}  // namespace

// Ors the condition in, so set a type once, starting from a zero mask: VER_EQUAL followed by
// VER_LESS would read back as 5, VER_LESS_EQUAL. VER_MAJORVERSION with VER_GREATER_EQUAL adds 3 <<
// 3, or 24.
ULONGLONG VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition)
{
    for (int index = 0; index < 8; ++index)
        if ((typeMask & (1u << index)) != 0)
            conditionMask |= static_cast<ULONGLONG>(condition & 0x7) << (index * kConditionBits);
    return conditionMask;
}

BOOL VerifyVersionInfoA(LPOSVERSIONINFOEXA wanted, DWORD typeMask, ULONGLONG conditionMask)
{
    if (wanted == nullptr || typeMask == 0 || conditionMask == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const SystemVersion version = GetProfileVersion();
    // Major, minor and service pack compare as one number, most significant first.
    const auto packed = [](long long major, long long minor, long long pack) {
        // A higher major outweighs the minor: 10.0 is greater than 6.1 although 0 is less than 1.
        return (major << 32) | (minor << 16) | pack;
    };
    const DWORD versionBits = VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR;
    bool holds = true;
    if ((typeMask & versionBits) != 0) {
        // The packed number takes one condition, that of the most significant part asked for;
        // conditions set for the lesser parts are not read.
        const DWORD first = (typeMask & VER_MAJORVERSION) ? VER_MAJORVERSION
                            : (typeMask & VER_MINORVERSION) ? VER_MINORVERSION
                                                            : VER_SERVICEPACKMAJOR;
        // Parts not asked for are zero on both sides, so they cannot tip the comparison.
        const long long have = packed((typeMask & VER_MAJORVERSION) ? version.major : 0,
                                      (typeMask & VER_MINORVERSION) ? version.minor : 0, 0);
        const long long want = packed((typeMask & VER_MAJORVERSION) ? wanted->dwMajorVersion : 0,
                                      (typeMask & VER_MINORVERSION) ? wanted->dwMinorVersion : 0,
                                      (typeMask & VER_SERVICEPACKMAJOR) ? wanted->wServicePackMajor : 0);
        holds = Holds(have, want, ConditionFor(conditionMask, first));
    }
    // Build and platform are separate tests with their own conditions, and a failed earlier test
    // skips them.
    if (holds && (typeMask & VER_BUILDNUMBER) != 0)
        holds = Holds(version.build, wanted->dwBuildNumber, ConditionFor(conditionMask, VER_BUILDNUMBER));
    if (holds && (typeMask & VER_PLATFORMID) != 0)
        holds = Holds(VER_PLATFORM_WIN32_NT, wanted->dwPlatformId, ConditionFor(conditionMask, VER_PLATFORMID));
    if (!holds) SetLastError(ERROR_OLD_WIN_VERSION);
    return holds ? TRUE : FALSE;
}
