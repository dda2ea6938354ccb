/*
 * Fills the dialog from one output and writes the edits back together once the checks in OnOK have
 * passed. OnInitDialog builds the visible plug-in list and m_recordOfEntry side by side, and
 * SelectedRecord uses that vector to get from the chosen entry back to the manager's record.
 * OnConfigurePlugin changes only m_parameters, which OnOK copies to the output, so cancelling the
 * dialog drops device changes as well.
 */
#include "ui/panes/OutputSettingsDialog.h"

#include <mutex>

#include "app/MarlevoApp.h"
#include "engine/DVBOutputContainer.h"
#include "engine/PluginObject.h"
#include "platform/afxdlg/DataExchange.h"
#include "platform/base/Module.h"
#include "ui/panes/PluginConfigure.h"
#include "ui/panes/SettingsChecks.h"

BEGIN_MESSAGE_MAP(COutputSettingsDialog, CDialog)
    ON_COMMAND(COutputSettingsDialog::kConfigureId, OnConfigurePlugin)
END_MESSAGE_MAP()

COutputSettingsDialog::COutputSettingsDialog(CDVBOutputContainer& output, CMarlevoApp& app, CWnd* parent)
    : CDialog(kTemplateId, parent), m_output(output), m_app(app)
{
}

COutputSettingsDialog::~COutputSettingsDialog() = default;

void COutputSettingsDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kPluginId, m_pluginList);
}

BOOL COutputSettingsDialog::OnInitDialog()
{
    // The base call comes first because its data exchange attaches m_pluginList to the combo box;
    // the AddString and SetCurSel calls below need that window.
    CDialog::OnInitDialog();
    SetDlgItemText(kNameId, m_output.m_name.c_str());
    SetDlgItemText(kIdId, std::to_string(m_output.m_id).c_str());
    const CPluginManager& plugins = m_app.PluginManager();
    m_recordOfEntry.clear();
    for (int index = 0; index < CPluginManager::kMaxPlugins; ++index) {
        const COutputPluginRecord& record = plugins.GetOutputRecord(index);
        // An empty slot is skipped, so list positions and record indexes drift apart. With modules
        // in records 0 and 3 only, m_recordOfEntry becomes {0, 3} and list entry 1 means record 3.
        // This holds only while the combo box keeps the order of insertion.
        if (record.module == nullptr)
            continue;
        m_pluginList.AddString(record.name);
        m_recordOfEntry.push_back(index);
    }
    const int match = m_pluginList.FindStringExact(-1, m_output.m_pluginName.c_str());
    // An output whose plug-in is not in the list shows the first entry instead, and OK then stores
    // that one. With no plug-in loaded there is nothing to select, and SelectedRecord returns
    // null.
    m_pluginList.SetCurSel(match >= 0 ? match : 0);
    CheckDlgButton(kEnabledId, m_output.m_enabled != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_parameters = m_output.m_parameters;
    return TRUE;
}

std::vector<std::string> COutputSettingsDialog::PluginNames() const
{
    std::vector<std::string> names;
    for (int index : m_recordOfEntry)
        names.emplace_back(m_app.PluginManager().GetOutputRecord(index).name);
    return names;
}

bool COutputSettingsDialog::IdTakenByAnother(int id) const
{
    // The output under edit is excluded by address, not by ID, so confirming the dialog with its
    // ID unchanged is accepted.
    CLockHold lock(m_app.ListsLock());
    for (const auto& other : m_app.Outputs())
        if (other.get() != &m_output && other->m_id == id)
            return true;
    return false;
}

void COutputSettingsDialog::OnOK()
{
    CString text;
    GetDlgItemText(kNameId, text);
    const std::string name = static_cast<const char*>(text);
    if (const auto refusal = settingschecks::CheckName(name, "Output Name")) {
        AfxMessageBox(refusal->c_str());
        return;
    }
    GetDlgItemText(kIdId, text);
    const settingschecks::CIdReading reading = settingschecks::ReadId(static_cast<const char*>(text));
    if (!reading.refusal.empty()) {
        AfxMessageBox(reading.refusal.c_str());
        return;
    }
    const int id = reading.id;
    if (IdTakenByAnother(id)) {
        MessageBox("Please specify a unique ID for this output!", "Error:", MB_OK | MB_ICONERROR);
        return;
    }
    std::string pluginName;
    // Starts from the stored path, which survives when no plug-in is selected or its module gives
    // no file name. The plug-in name has no such fallback and becomes empty without a selection.
    std::string pluginPath = m_output.m_pluginPath;
    if (const COutputPluginRecord* record = SelectedRecord()) {
        pluginName = record->name;
        // The whole path of the plug-in's file, however long its folder.
        if (const std::string path = PluginModuleFileName(record->module); !path.empty())
            pluginPath = path;
    }
    // From here on nothing can refuse, so the output never ends up with only some of the new
    // values. A new check belongs above this line.
    m_output.m_name = name;
    m_output.m_id = id;
    m_output.m_pluginName = pluginName;
    m_output.m_pluginPath = pluginPath;
    m_output.m_enabled = IsDlgButtonChecked(kEnabledId) == BST_CHECKED ? 1 : 0;
    m_output.m_parameters = m_parameters;
    EndDialog(IDOK);
}

const COutputPluginRecord* COutputSettingsDialog::SelectedRecord() const
{
    const int selected = m_pluginList.GetCurSel();
    // A negative index means that no entry is selected; it is tested before the cast to an
    // unsigned type.
    if (selected < 0 || size_t(selected) >= m_recordOfEntry.size())
        return nullptr;
    return &m_app.PluginManager().GetOutputRecord(m_recordOfEntry[size_t(selected)]);
}

// Another plug-in than the output's starts from its first device.
void COutputSettingsDialog::OnConfigurePlugin()
{
    const COutputPluginRecord* record = SelectedRecord();
    if (record == nullptr)
        return;
    if (m_output.m_pluginName != record->name)
        m_parameters.Actdevice = 0;
    pluginconfigure::RunPluginDialog<COutputPlugin>(*record, m_parameters, m_hWnd);
}
