// The "UDP Output" settings: the destination address and port, the interface
// multicast leaves by and the packets per datagram, checked when OK is pressed.
#pragma once

#include "engine/DeviceParameters.h"
#include "plugins/common/PluginDialog.h"

class CUdpOutputDialog final : public CPluginDialog {
public:
    // OK writes the fields into `parameters`; Cancel leaves them.
    explicit CUdpOutputDialog(CDeviceParameters& parameters);
    int Run(HWND owner);

private:
    void Fill() override;
    bool Take() override;

    CDeviceParameters& m_parameters;
};
