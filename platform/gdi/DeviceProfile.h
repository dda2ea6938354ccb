// What the display reports about itself to GDI: the screen size, its DPI and
// the bits per pixel that GetDeviceCaps answers (surfaces stay 32-bit even
// when a profile reports fewer, as a display driver with a palette would).
#pragma once

namespace marlevo::gdi {

struct DeviceProfile {
    int screenWidth = 1920;
    int screenHeight = 1080;
    int dpi = 96;
    int bitsPerPixel = 32;
    int refreshRate = 60;
};

const DeviceProfile& GetDeviceProfile();
void SetDeviceProfile(const DeviceProfile& profile);

}  // namespace marlevo::gdi
