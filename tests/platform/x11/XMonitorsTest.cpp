/*
 * Checks the two sources of the screen's DPI, the text of the X resources and the physical size,
 * where 0 stands for no usable answer.
 */
#include <gtest/gtest.h>

#include "platform/x11/XMonitors.h"

using marlevo::x11::DpiFromPhysicalSize;
using marlevo::x11::DpiFromResources;

TEST(XMonitors, TheDesktopsXftDpiResourceIsTheDpi)
{
    struct Case {
        const char* resources;
        int dpi;
    } cases[] = {
        {"Xft.dpi:\t120\n", 120},
        {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.antialias:\t1\n", 144},
        {"Xft.dpi: 96.4\n", 96},
        {"*.dpi: 120\n", 120},           // a wildcard resource applies too
        {"Xft.antialias:\t1\n", 0},      // none set
        {"Xft.dpi:\tlarge\n", 0},        // unreadable
        {"Xft.dpi:\t-96\n", 0},          // impossible
        {"Xft.dpi:\t100000\n", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DpiFromResources(c.resources), c.dpi) << c.resources;
}

TEST(XMonitors, WithoutTheResourceTheScreensPhysicalSizeGivesTheDpi)
{
    // The arguments are pixels and millimetres: 508 / 25.4 is 20 inches, and 1920 / 20 is 96.
    EXPECT_EQ(DpiFromPhysicalSize(1920, 508), 96);   // 20 inches across
    // 677 mm are about 26.65 inches, giving 144.07, which becomes 144.
    EXPECT_EQ(DpiFromPhysicalSize(3840, 677), 144);
    EXPECT_EQ(DpiFromPhysicalSize(1920, 0), 0);      // size unknown
    EXPECT_EQ(DpiFromPhysicalSize(1920, 1), 0);      // a nonsense size
}
