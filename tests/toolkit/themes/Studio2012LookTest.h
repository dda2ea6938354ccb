// Tests of the 2012 studio look in the modern system colours: a style and
// accent chosen for the looks made next, the class-wide settings given back
// afterwards.
#pragma once

#include "ThemeTestSupport.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace themetest {

constexpr COLORREF kStudio2012Accent = RGB(0, 122, 204);

class Studio2012LookTest : public ModernColorsTest {
protected:
    using Look = CKTVisualManagerVS2012;
    void TearDown() override
    {
        Look::m_Style = Look::VS2012_Light;
        Look::m_AccentColorType = 0;
        Look::m_clrAccent = kStudio2012Accent;
        ModernColorsTest::TearDown();
    }
    static void Choose(Look::VS2012Style style, COLORREF accent = kStudio2012Accent)
    {
        Look::m_Style = style;
        Look::m_AccentColorType = Look::kKeepAccent;
        Look::m_clrAccent = accent;
    }
};

}  // namespace themetest
