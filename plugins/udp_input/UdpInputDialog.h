// The "UDP Input" settings: the address to receive on, the port and the
// interface a multicast group is joined on, checked when OK is pressed.
#pragma once

#include "engine/DeviceParameters.h"
#include "plugins/common/PluginDialog.h"

class CUdpInputDialog final : public CPluginDialog {
public:
    // OK writes the fields into `parameters`; Cancel leaves them.
    explicit CUdpInputDialog(CDeviceParameters& parameters);
    int Run(HWND owner);

private:
    void Fill() override;
    bool Take() override;

    CDeviceParameters& m_parameters;
};
