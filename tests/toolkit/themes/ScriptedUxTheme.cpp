/*
 * Stands in for the UxTheme.dll exports while a ScriptedUxTheme lives. The constructor publishes
 * the fixture through g_active and registers the free functions, which forward to it; the
 * destructor registers the platform's functions again. A handle is a number into the fixture's
 * list of opened classes, so drawing and colour calls first turn it back into class and DPI
 * through Lookup. One fixture may live at a time, since all the functions share g_active.
 */
#include "ScriptedUxTheme.h"

#include "platform/base/VirtualModules.h"

namespace {

ScriptedUxTheme* g_active = nullptr;

// Keeps the low byte of each character, which is enough for ASCII class names; null gives an empty
// name.
std::string Narrow(LPCWSTR text)
{
    std::string result;
    for (; text != nullptr && *text != 0; ++text) result += static_cast<char>(*text);
    return result;
}

HTHEME ScriptOpen(HWND, LPCWSTR className) { return g_active->Open(className, 0); }
HTHEME ScriptOpenForDpi(HWND, LPCWSTR className, UINT dpi) { return g_active->Open(className, static_cast<int>(dpi)); }

// Counts closes without retiring the handle: its entry stays in the list, so numbers are never
// reused.
HRESULT ScriptClose(HTHEME theme)
{
    // A look made while the script was installed may close its handles after it has gone.
    if (theme != nullptr && g_active != nullptr) ++g_active->closed;
    return S_OK;
}

HRESULT ScriptDraw(HTHEME theme, HDC dc, int part, int state, LPCRECT rect, LPCRECT clip)
{
    const auto* entry = g_active->Lookup(theme);
    if (entry == nullptr || rect == nullptr) return E_HANDLE;
    // The log holds the full rectangle even when the fill below is cut to the clip; only the flag
    // tells that a clip was given. Calls with an unknown handle return earlier and leave no entry.
    g_active->draws.push_back({entry->first, part, state, *rect, entry->second, clip != nullptr});
    RECT fill = *rect;
    if (clip != nullptr) IntersectRect(&fill, rect, clip);
    HBRUSH brush = CreateSolidBrush(ScriptedUxTheme::FillFor(entry->first, part, state));
    FillRect(dc, &fill, brush);
    DeleteObject(brush);
    return S_OK;
}

// Matches class, part, state and property exactly, the class with its case. An unscripted
// combination fails instead of falling back to state 0.
HRESULT ScriptColor(HTHEME theme, int part, int state, int property, COLORREF* color)
{
    const auto* entry = g_active->Lookup(theme);
    if (entry == nullptr || color == nullptr) return E_HANDLE;
    const auto found = g_active->colors.find({entry->first, part, state, property});
    if (found == g_active->colors.end()) return E_FAIL;
    *color = found->second;
    return S_OK;
}

COLORREF ScriptSysColor(HTHEME, int index) { return GetSysColor(index); }

HRESULT ScriptThemeName(LPWSTR file, int fileChars, LPWSTR color, int colorChars, LPWSTR, int)
{
    if (g_active->nameFails) return E_FAIL;
    auto copy = [](const std::u16string& text, LPWSTR out, int chars) {
        if (out == nullptr || chars <= 0) return;
        // One place is kept for the terminator: with room for 4 characters, "NormalColor" comes
        // out as "Nor".
        const size_t count = std::min(text.size(), static_cast<size_t>(chars - 1));
        for (size_t i = 0; i < count; ++i) out[i] = text[i];
        out[count] = 0;
    };
    copy(g_active->themeFile, file, fileChars);
    copy(g_active->colorName, color, colorChars);
    return S_OK;
}

HRESULT ScriptPartSize(HTHEME theme, HDC, int, int, LPCRECT, int, SIZE* size)
{
    if (g_active->Lookup(theme) == nullptr || size == nullptr) return E_HANDLE;
    *size = SIZE{13, 13};
    return S_OK;
}

template <typename Fn>
void Export(const char* name, Fn function)
{
    RegisterVirtualExport("UxTheme.dll", name, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function)));
}

}  // namespace

ScriptedUxTheme::ScriptedUxTheme()
{
    // Set before the exports, because the functions behind them use g_active without a check,
    // ScriptClose excepted.
    g_active = this;
    Export("OpenThemeData", &ScriptOpen);
    Export("OpenThemeDataForDpi", &ScriptOpenForDpi);
    Export("CloseThemeData", &ScriptClose);
    Export("DrawThemeBackground", &ScriptDraw);
    Export("GetThemeColor", &ScriptColor);
    Export("GetThemeSysColor", &ScriptSysColor);
    Export("GetCurrentThemeName", &ScriptThemeName);
    Export("GetThemePartSize", &ScriptPartSize);
}

ScriptedUxTheme::~ScriptedUxTheme()
{
    // The platform's own calls come back: nothing opens, nothing is named.
    Export("OpenThemeData", &::OpenThemeData);
    Export("OpenThemeDataForDpi", &::OpenThemeDataForDpi);
    Export("CloseThemeData", &::CloseThemeData);
    Export("DrawThemeBackground", &::DrawThemeBackground);
    Export("GetThemeColor", &::GetThemeColor);
    Export("GetThemeSysColor", &::GetThemeSysColor);
    Export("GetCurrentThemeName", &::GetCurrentThemeName);
    // The plus turns the lambda into a plain function pointer, which the casts in Export need.
    Export("GetThemePartSize", +[](HTHEME, HDC, int, int, LPCRECT, int, SIZE*) -> HRESULT { return E_NOTIMPL; });
    g_active = nullptr;
}

ScriptedUxTheme* ScriptedUxTheme::Active() { return g_active; }

// The same class, part and state give the same colour, so tests can compute the expected pixel.
// Class "A" (hash 65), part 1, state 1 gives RGB(85, 37, 34).
COLORREF ScriptedUxTheme::FillFor(const std::string& className, int part, int state)
{
    unsigned hash = 0;
    for (char c : className) hash = hash * 31u + static_cast<unsigned char>(c);
    return RGB(hash % 200 + 20, (part * 37) % 256, (state * 23 + 11) % 256);
}

HTHEME ScriptedUxTheme::Open(LPCWSTR className, int dpi)
{
    const std::string name = Narrow(className);
    if (!openClasses.empty() && openClasses.count(name) == 0) return nullptr;
    // DPI 0 marks a plain open, which the DPI list never refuses.
    if (dpi != 0 && !openDpis.empty() && openDpis.count(dpi) == 0) return nullptr;
    m_handles.emplace_back(name, dpi);
    ++opened;
    // The number is the list size after adding, so the first handle is 1 and null stays free to
    // mean failure.
    return reinterpret_cast<HTHEME>(static_cast<uintptr_t>(m_handles.size()));
}

// The pointer goes into a vector, so a later Open may invalidate it; use it at once.
const std::pair<std::string, int>* ScriptedUxTheme::Lookup(HTHEME theme) const
{
    const auto index = reinterpret_cast<uintptr_t>(theme);
    if (index == 0 || index > m_handles.size()) return nullptr;
    return &m_handles[index - 1];
}

// Adds to or overwrites the scripted colours and keeps other entries. Call it before the look
// reads its colours.
void ScriptBlueScheme(ScriptedUxTheme& theme)
{
    theme.themeFile = u"C:\\Themes\\Luna\\Luna.msstyles";
    theme.colorName = u"NormalColor";
    theme.colors[{"WINDOW", 1, 0, 3823}] = 0;
    theme.colors[{"BUTTON", 1, 0, 3823}] = RGB(255, 213, 140);
    theme.colors[{"BUTTON", 2, 0, 3823}] = RGB(255, 244, 204);
    theme.colors[{"BUTTON", 1, 5, 3823}] = RGB(106, 140, 203);
    theme.colors[{"BUTTON", 2, 0, 3822}] = RGB(0, 60, 116);
    theme.colors[{"WINDOW", 18, 0, 3821}] = RGB(255, 171, 63);
    // The task pane's background, group and special-group colours.
    theme.colors[{"EXPLORERBAR", 0, 0, 3810}] = RGB(123, 162, 231);
    theme.colors[{"EXPLORERBAR", 0, 0, 3811}] = RGB(99, 117, 214);
    theme.colors[{"EXPLORERBAR", 5, 0, 3802}] = RGB(214, 223, 247);
    theme.colors[{"EXPLORERBAR", 12, 0, 3802}] = RGB(0, 73, 181);
    theme.colors[{"EXPLORERBAR", 9, 0, 3821}] = RGB(239, 243, 255);
    theme.colors[{"EXPLORERBAR", 5, 0, 3801}] = RGB(255, 255, 255);
}
