// "Configure Input" (template 162): the input's name, its unique ID, its
// input plug-in with the plug-in's own device parameters ("Configure"), and
// whether it is enabled. The dialog edits a copy; the input changes only when
// OK passes every check, so a cancelled dialog leaves it as it was, whatever
// the plug-in's dialog confirmed. Its own plug-in manager scans the input
// plug-ins for the list and frees them with the dialog.
//
// Thread contract: user-interface thread; the uniqueness check reads the
// application's inputs list under the lists lock.
#pragma once

#include <string>
#include <vector>

#include "engine/DeviceParameters.h"
#include "engine/PluginManager.h"
#include "platform/afxdlg/CDialog.h"
#include "platform/afxwin/CComboBox.h"

class CMarlevoApp;
class CTSInputContainer;

class CInputSettingsDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 162;
    static constexpr int kEnabledId = 1074;
    static constexpr int kNameId = 1042;
    static constexpr int kIdId = 1052;
    static constexpr int kPluginId = 1043;
    static constexpr int kConfigureId = 1044;

    CInputSettingsDialog(CTSInputContainer& input, CMarlevoApp& app, CWnd* parent = nullptr);
    ~CInputSettingsDialog() override;

    BOOL OnInitDialog() override;
    // The plug-in names offered, in record order.
    std::vector<std::string> PluginNames() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnConfigurePlugin();
    DECLARE_MESSAGE_MAP()

private:
    // What the dialog edits until OK stores it.
    struct CDraft {
        std::string name;
        int id = -1;
        bool enabled = true;
        std::string pluginName;
        std::string pluginPath;
    };

    bool ReadId(int& id);
    bool IdTakenByAnother(int id) const;
    void Store(const CDraft& draft);
    bool IsListed() const;  // a new input is not, and nothing names it yet
    const CInputPluginRecord* SelectedRecord() const;

    CTSInputContainer& m_input;
    CMarlevoApp& m_app;
    CPluginManager m_plugins;
    std::vector<int> m_recordOfEntry;  // list entry -> input record index
    CComboBox m_pluginList;
    CDeviceParameters m_parameters{};  // the input's, as "Configure" changed them
};
