// A visual-style library for tests, installed over the built-in one for the
// fixture's lifetime: classes open as scripted (per DPI too), names, colours
// and part sizes answer from the script, and every background drawing is
// logged and fills its rectangle with a colour made from class, part and state.
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <windows.h>

#include "platform/theme/Theme.h"

struct ThemeDrawCall {
    std::string className;
    int part = 0;
    int state = 0;
    RECT rect{};
    int dpi = 0;  // 0: the handle was opened without a DPI
    bool clipped = false;

    bool operator==(const ThemeDrawCall& other) const
    {
        return className == other.className && part == other.part && state == other.state &&
               EqualRect(&rect, &other.rect) && dpi == other.dpi;
    }
};

class ScriptedUxTheme {
public:
    ScriptedUxTheme();
    ~ScriptedUxTheme();
    ScriptedUxTheme(const ScriptedUxTheme&) = delete;
    ScriptedUxTheme& operator=(const ScriptedUxTheme&) = delete;

    static ScriptedUxTheme* Active();
    // The fill a drawn part gets.
    static COLORREF FillFor(const std::string& className, int part, int state);

    // Classes that open (all when empty) and DPIs the per-DPI call opens for (all when empty).
    std::set<std::string> openClasses;
    std::set<int> openDpis;
    std::u16string themeFile = u"C:\\Windows\\Resources\\Themes\\Aero\\Aero.msstyles";
    std::u16string colorName = u"NormalColor";
    bool nameFails = false;
    // (class, part, state, property) -> colour.
    std::map<std::tuple<std::string, int, int, int>, COLORREF> colors;

    std::vector<ThemeDrawCall> draws;
    int opened = 0;
    int closed = 0;

    // Internals used by the installed functions.
    HTHEME Open(LPCWSTR className, int dpi);
    const std::pair<std::string, int>* Lookup(HTHEME theme) const;

private:
    std::vector<std::pair<std::string, int>> m_handles;  // class and DPI by handle - 1
};

// The blue standard scheme with its button, window and task pane colours.
void ScriptBlueScheme(ScriptedUxTheme& theme);
