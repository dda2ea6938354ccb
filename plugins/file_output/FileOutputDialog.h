// The "File Output" settings: the file the stream is written to, checked
// when OK is pressed (its folder must exist and take the file).
#pragma once

#include "engine/DeviceParameters.h"
#include "plugins/common/PluginDialog.h"

class CFileOutputDialog final : public CPluginDialog {
public:
    // OK writes the field into `parameters`; Cancel leaves them.
    explicit CFileOutputDialog(CDeviceParameters& parameters);
    int Run(HWND owner);

private:
    void Fill() override;
    bool Take() override;
    void OnCommand(int id, int code) override;

    CDeviceParameters& m_parameters;
};
