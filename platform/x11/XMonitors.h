// The monitors of an X screen (RandR monitors, else its CRTCs, else the
// whole screen) and the DPI the system reports: the Xft.dpi resource when the
// desktop sets one, else the screen's physical size.
#pragma once

#include <string>
#include <vector>

#include "platform/display/Screen.h"

typedef struct _XDisplay Display;

namespace marlevo::x11 {

// The value of "Xft.dpi" in a resource-database text (RESOURCE_MANAGER); 0 when absent or unusable.
int DpiFromResources(const std::string& resources);
// Dots per inch of `pixels` over `millimetres`, 0 when the size is unknown.
int DpiFromPhysicalSize(int pixels, int millimetres);

int ReadDpi(Display* display);
// Monitors in root-window coordinates, the primary one flagged (the first when
// none is), each with its work area: the desktop's _NET_WORKAREA clipped to it,
// else the whole monitor.
std::vector<display::Monitor> ReadMonitors(Display* display, int dpi);

}  // namespace marlevo::x11
