#include "ThemeTestSupport.h"

#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/registry/RegistryStore.h"
#include "platform/user/SystemProfile.h"
#include "toolkit/core/KTGlobalData.h"

namespace themetest {

void RestoreSystem()
{
    ResetSystemProfile();
    marlevo::user::ResetUserProfile();
    CRegistryStore::Instance().Reset();
    marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
    KTRebuildGlobalDataForTest();
}

void UseDistinctColors()
{
    RestoreSystem();
    INT indexes[COLOR_MENUBAR + 1];
    COLORREF values[COLOR_MENUBAR + 1];
    for (int index = 0; index <= COLOR_MENUBAR; ++index) {
        indexes[index] = index;
        values[index] = RGB(40 + index * 7, 200 - index * 5, 60 + index * 6);
    }
    SetSysColors(COLOR_MENUBAR + 1, indexes, values);
    KTRebuildGlobalDataForTest();
}

void UseScreen(int dpi, int bitsPerPixel)
{
    marlevo::display::ScreenConfig config;
    config.monitors[0].dpi = dpi;
    config.bitsPerPixel = bitsPerPixel;
    marlevo::display::Screen::instance().configure(config);
    KTRebuildGlobalDataForTest();
}

void UseHighContrast()
{
    marlevo::user::UserProfile profile;
    profile.highContrast = true;
    marlevo::user::SetUserProfile(profile);
    KTRebuildGlobalDataForTest();
}

}  // namespace themetest
