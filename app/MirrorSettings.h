// The multicast mirror's settings, as the preferences found them before the
// operator changed them: what decides whether the sender must be opened again.
#pragma once

#include <string>

class CAppSettings;

struct CMirrorSettings {
    bool enabled = false;
    std::string address;
    int port = 0;
    int interfaceIndex = -1;

    static CMirrorSettings Of(const CAppSettings& settings);
    // The same group, port and interface: the open socket still fits.
    bool SameSocket(const CMirrorSettings& other) const;
};
