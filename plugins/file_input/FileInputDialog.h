// The "File Input" settings: the file, whether it loops, and a fixed bitrate
// the input states for it, checked when OK is pressed.
#pragma once

#include "engine/DeviceParameters.h"
#include "plugins/common/PluginDialog.h"

class CFileInputDialog final : public CPluginDialog {
public:
    static constexpr int kLowestBitrate = 1000;         // bit/s
    static constexpr int kHighestBitrate = 1000000000;  // bit/s

    // OK writes the fields into `parameters`; Cancel leaves them.
    explicit CFileInputDialog(CDeviceParameters& parameters);
    int Run(HWND owner);

private:
    void Fill() override;
    bool Take() override;
    void OnCommand(int id, int code) override;

    CDeviceParameters& m_parameters;
};
