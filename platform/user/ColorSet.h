// The user's colour set: whether applications use the light or the dark
// theme, and whether the accent colour shows on title bars. It is kept where
// programs read it, the current user's Personalize values
// (SOFTWARE\Microsoft\Windows\CurrentVersion\Themes\Personalize:
// "AppsUseLightTheme", "ColorPrevalence"), and a change is announced to every
// top-level window as WM_SETTINGCHANGE with the section "ImmersiveColorSet".
// A missing value reads as the light theme without accent.
#pragma once

namespace marlevo::user {

struct ColorSet {
    bool appsUseLightTheme = true;
    bool accentOnTitleBars = false;
};

ColorSet GetColorSet();
// Stores the set and, when it differs from the stored one, sends the
// notification (synchronously, from the calling thread). Returns false when
// the registry refused the values.
bool SetColorSet(const ColorSet& colors);

}  // namespace marlevo::user
