/*
 * Reads and writes two flags as REG_DWORD values under one HKEY_CURRENT_USER key, keeping no copy
 * between calls. The setter reads the stored pair through the getter, writes both values and
 * closes the key before it notifies, so a window that asks for the set while handling the message
 * finds the new values.
 */
#include "platform/user/ColorSet.h"

#include "platform/registry/Registry.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

constexpr const char* kPersonalizeKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const char* kLightTheme = "AppsUseLightTheme";
constexpr const char* kPrevalence = "ColorPrevalence";
// The section name windows compare against (without regard to case).
constexpr const char* kSection = "ImmersiveColorSet";

// A failed query, including one for data larger than a DWORD, and a value of another type both
// give the caller's default. Nonzero counts as set, so a stored 2 reads as true.
bool ReadFlag(HKEY key, const char* name, bool missing)
{
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return missing;
    return value != 0;
}

bool WriteFlag(HKEY key, const char* name, bool flag)
{
    const DWORD value = flag ? 1 : 0;
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

}  // namespace

ColorSet GetColorSet()
{
    ColorSet colors;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kPersonalizeKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return colors;
    colors.appsUseLightTheme = ReadFlag(key, kLightTheme, true);
    colors.accentOnTitleBars = ReadFlag(key, kPrevalence, false);
    RegCloseKey(key);
    return colors;
}

bool SetColorSet(const ColorSet& colors)
{
    // Read ahead of the write: afterwards the stored set would equal the new one and no change
    // would show.
    const ColorSet before = GetColorSet();
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kPersonalizeKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The second value is written only once the first was accepted.
    const bool written = WriteFlag(key, kLightTheme, colors.appsUseLightTheme) &&
                         WriteFlag(key, kPrevalence, colors.accentOnTitleBars);
    RegCloseKey(key);
    if (!written)
        return false;
    if (before.appsUseLightTheme != colors.appsUseLightTheme || before.accentOnTitleBars != colors.accentOnTitleBars)
        for (HWND window : TopLevelWindows())
            SendMessageA(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kSection));
    return true;
}

}  // namespace marlevo::user
