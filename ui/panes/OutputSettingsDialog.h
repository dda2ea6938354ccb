// "Configure Output" (template 257): the output's name, its unique ID, its
// output plug-in with the plug-in's own device parameters ("Configure"), and
// whether it is enabled. The list shows the output plug-ins the application's
// manager loaded. The dialog edits a copy; the output changes only when OK
// passes every check.
//
// Thread contract: user-interface thread; the uniqueness check reads the
// application's outputs list under the lists lock.
#pragma once

#include <string>
#include <vector>

#include "engine/DeviceParameters.h"
#include "engine/PluginRecord.h"
#include "platform/afxdlg/CDialog.h"
#include "platform/afxwin/CComboBox.h"

class CDVBOutputContainer;
class CMarlevoApp;

class COutputSettingsDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 257;
    static constexpr int kEnabledId = 1074;
    static constexpr int kNameId = 1238;
    static constexpr int kIdId = 1239;
    static constexpr int kPluginId = 1240;
    static constexpr int kConfigureId = 1241;

    COutputSettingsDialog(CDVBOutputContainer& output, CMarlevoApp& app, CWnd* parent = nullptr);
    ~COutputSettingsDialog() override;

    BOOL OnInitDialog() override;
    std::vector<std::string> PluginNames() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnConfigurePlugin();
    DECLARE_MESSAGE_MAP()

private:
    bool IdTakenByAnother(int id) const;
    const COutputPluginRecord* SelectedRecord() const;

    CDVBOutputContainer& m_output;
    CMarlevoApp& m_app;
    std::vector<int> m_recordOfEntry;  // list entry -> output record index
    CComboBox m_pluginList;
    CDeviceParameters m_parameters{};  // the output's, as "Configure" changed them
};
